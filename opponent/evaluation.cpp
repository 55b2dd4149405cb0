// Position measures of the computer opponent.
#include "opponent/evaluation.h"

#include <algorithm>
#include <cstdlib>

#include "opponent/move_gen.h"

namespace hb {

using fast::dirCol;
using fast::dirRow;
using fast::onBoard;

// Reads the running total without scanning the board. makeMove changes it by the victim's
// pieceScore only under the capture bookkeeping, so after a piecesOnly capture it still holds the
// earlier material.
int64_t getBoardScore(const BoardTable& board) {
    return board.totalScore;
}

// Tries the four diagonal neighbours, each of which fixes one 2 x 2 block. The cell itself is not
// tested, and empty cells count as not covered. A board corner has one block to try, an inner cell
// four.
bool isInFreeArea(const BoardTable& board, int row, int col) {
    for (int dr = -1; dr <= 1; dr += 2) {
        for (int dc = -1; dc <= 1; dc += 2) {
            const int r = row + dr, c = col + dc;
            if (!onBoard(r, c)) continue;
            if (!isCoveredColor(board.at(r, col).pieceColor) &&
                !isCoveredColor(board.at(row, c).pieceColor) &&
                !isCoveredColor(board.at(r, c).pieceColor)) {
                return true;
            }
        }
    }
    return false;
}

// Compares the strongest own neighbour with the strongest opposite one on a single scale: 1000 for
// a pawn, 0 for a cannon, otherwise pieceScore. Own and opposite come from the side to move, so
// the turn must belong to the piece's owner.
int getNeighbourProtection(const BoardTable& board, int row, int col) {
    const Cell& piece = board.at(row, col);
    const PieceColor own = board.currentPlayerPieceColor;
    const PieceColor opposite = board.currentOppositePieceColor;

    // Needs a full pass of its own before the guards are weighed, because the king may come
    // earlier in the direction order than the opposite pawn that rules it out.
    bool pawnFacesPawn = false;
    if (piece.pieceName == PieceKind::pawn) {
        for (int d = 0; d < 4; ++d) {
            const int r = row + dirRow[d], c = col + dirCol[d];
            if (!onBoard(r, c)) continue;
            const Cell& n = board.at(r, c);
            if (n.pieceColor == opposite && n.pieceName == PieceKind::pawn) pawnFacesPawn = true;
        }
    }

    int guard = 0, threat = 0;
    for (int d = 0; d < 4; ++d) {
        const int r = row + dirRow[d], c = col + dirCol[d];
        if (!onBoard(r, c)) continue;
        const Cell& n = board.at(r, c);
        if (n.pieceColor == own) {
            if (n.pieceName == PieceKind::king && pawnFacesPawn) continue;
            int count;
            // A guard whose rank number is above the piece's own counts for nothing. This test
            // comes first, so it also overrides the pawn's 1000.
            if (piece.pieceRank < n.pieceRank) {
                count = 0;
            } else if (n.pieceName == PieceKind::pawn) {
                count = 1000;
            } else if (n.pieceName == PieceKind::cannon) {
                count = 0;
            } else {
                count = n.pieceScore;
            }
            guard = std::max(guard, count);
        } else if (n.pieceColor == opposite) {
            // Unlike guards, threats get no rank test: an opposite neighbour counts even where it
            // could not capture this piece.
            int count;
            if (n.pieceName == PieceKind::pawn) {
                count = 1000;
            } else if (n.pieceName == PieceKind::cannon) {
                count = 0;
            } else {
                count = n.pieceScore;
            }
            threat = std::max(threat, count);
        }
    }
    // A tie goes to the guard: 1000 against 1000 returns 1000, while a threat of 1001 would return
    // 0.
    return threat <= guard ? guard : 0;
}

// Takes the best of three sources: an own cannon behind a screen, the neighbours and, before a
// move, a pawn beside the opposite king. As in getNeighbourProtection, the side to move must own
// the piece.
int getProtectionScore(const BoardTable& board, int row, int col, bool beforeMove) {
    const Cell& piece = board.at(row, col);
    const PieceColor own = board.currentPlayerPieceColor;
    const PieceColor opposite = board.currentOppositePieceColor;

    // A king beside an opposite pawn returns 0 at once, so no cannon or neighbour can make up for
    // it.
    if (piece.pieceName == PieceKind::king) {
        for (int d = 0; d < 4; ++d) {
            const int r = row + dirRow[d], c = col + dirCol[d];
            if (!onBoard(r, c)) continue;
            const Cell& n = board.at(r, c);
            if (n.pieceColor == opposite && n.pieceName == PieceKind::pawn) return 0;
        }
    }

    int score = 0;
    for (int d = 0; d < 4; ++d) {
        const int nr = row + dirRow[d], nc = col + dirCol[d];
        if (!onBoard(nr, nc)) continue;
        const Cell& n = board.at(nr, nc);
        // A line whose neighbour can take the piece outright is not worth a cannon behind it.
        if (n.pieceColor == opposite && fast::canCaptureByRank(n, piece)) continue;
        int r, c;
        // The screen may be the adjacent piece or one further off, of either side or face down;
        // only the next occupied cell must hold the own cannon.
        if (fast::cellBeyondScreen(board, row, col, dirRow[d], dirCol[d], r, c)) {
            const Cell& x = board.at(r, c);
            if (x.pieceColor == own && x.pieceName == PieceKind::cannon) {
                score = fullProtectionScore;
            }
        }
    }

    score = std::max(score, getNeighbourProtection(board, row, col));

    // Applies only while the piece has yet to move, since the neighbouring pawn is looked up
    // around its present cell.
    if (beforeMove && fast::isNextToOppositeKing(board, row, col)) {
        for (int d = 0; d < 4; ++d) {
            const int r = row + dirRow[d], c = col + dirCol[d];
            if (!onBoard(r, c)) continue;
            const Cell& n = board.at(r, c);
            if (n.pieceColor == own && n.pieceName == PieceKind::pawn) {
                score = fullProtectionScore;
                break;
            }
        }
    }
    return score;
}

// Gives 5 points per empty orthogonal neighbour, plus for player 2 and minus for player 1;
// captures and cannon jumps add nothing. Three free sides for player 2 and one for player 1 make
// 15 - 5 = 10.
int getAllPiecesMobilityScore(const BoardTable& board) {
    int score = 0;
    for (int row = 1; row <= boardRows; ++row) {
        for (int col = 1; col <= boardColumns; ++col) {
            const PieceColor color = board.at(row, col).pieceColor;
            int sign;
            if (color == board.player2PieceColor) {
                sign = 1;
            } else if (color == board.player1PieceColor) {
                sign = -1;
            } else {
                // Empty and face-down cells belong to neither side.
                continue;
            }
            for (int d = 0; d < 4; ++d) {
                const int r = row + dirRow[d], c = col + dirCol[d];
                if (onBoard(r, c) && board.at(r, c).pieceColor == pieceColorNone) score += 5 * sign;
            }
        }
    }
    return score;
}

namespace {
constexpr double connectionN = 2049.0;       // 2^11 + 1, 11 = rows + columns - 1
constexpr double connectionB = 536870912.0;  // 2^29
}  // namespace

// Sums, over player 1's face-up pieces with the same areaIndex, a reward for closeness to those
// this piece can capture and a loss for those that can capture it. The loss is subtracted once per
// attacker, so several add up.
double getPieceConnectionScore(const BoardTable& board, int row, int col, bool captureLanding,
                               int capturedScore, bool isDangerous,
                               bool chaseOppositeWeakPiecesFirst) {
    const Cell& me = board.at(row, col);
    const int area = me.areaIndex;
    const bool computerToMove = board.currentPlayerPieceColor == board.player2PieceColor;
    const double ownLoss = connectionB * me.pieceScore / 100;
    double term = 0;
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& x = board.at(r, c);
            if (x.areaIndex != area) continue;
            if (r == row && c == col) {
                if (captureLanding) {
                    // The extra 1 keeps the landing bonus positive even when capturedScore is 0.
                    term += connectionB * capturedScore / 100 + 1;
                    if (isDangerous) term -= ownLoss;
                }
                continue;
            }
            if (x.pieceColor != board.player1PieceColor) continue;
            // The two weightings run in opposite directions over pieceIndex and meet at 8, where
            // both give 2^22. Index 3 weighs 2^27 normally and 2^17 with the flag set.
            const double weight = chaseOppositeWeakPiecesFirst ? std::ldexp(1.0, x.pieceIndex + 14)
                                                               : std::ldexp(1.0, 30 - x.pieceIndex);
            const int dr = std::abs(r - row), dc = std::abs(c - col);
            const int d = dr + dc;
            // Roughly halves with each further step: 1025 at distance 1, 513 at 2, 3 at 10.
            // Divided by connectionN it stays below 1.
            const double near = std::ldexp(1.0, 11 - d) + 1;
            double shape;
            // Even distances give 1.6 for offsets such as (1, 1) or (1, 3) and 1.4 for (0, 2) or
            // (2, 2). Odd ones run from 1.55 at (0, 1) down to 1.25 at (0, 7).
            if (d % 2 == 0) {
                shape = (dr == 1 || dc == 1) ? 1.6 : 1.4;
            } else {
                shape = 1.2 + (8 - std::abs(dr - dc)) / 20.0;
            }
            // Added whatever the rank test below decides. It carries no weight factor, so it is
            // about 1 at distance 1 and tiny beside the weighted terms.
            if (me.pieceName == PieceKind::cannon && x.pieceName != PieceKind::pawn &&
                x.pieceName != PieceKind::cannon) {
                term += near * 2 / connectionN;
            }
            if (fast::canCaptureByRank(me, x)) {
                // For prey that can strike back, the loss replaces the closeness reward, but only
                // with the computer to move; otherwise the reward stands.
                if (computerToMove && fast::canMoveTo(board, r, c, row, col, true)) {
                    term -= ownLoss;
                } else if (me.pieceRank == x.pieceRank) {
                    term += near * 1.2 * shape * weight / connectionN;
                } else {
                    term += near * 1.5 * shape * weight / connectionN;
                }
            } else if (fast::canMoveTo(board, r, c, row, col, true)) {
                term -= ownLoss;
            }
        }
    }
    return term;
}

// The board must already show the move played: the landing bonus is added only if a player 2 piece
// worth more than 0 stands on (row, col).
int64_t getAllPiecesConnectionScore(const BoardTable& board, int row, int col,
                                    bool isNoProgressMove, int capturedScore, bool isDangerous,
                                    bool chaseOppositeWeakPiecesFirst) {
    double sum = 0;
    for (int r = 1; r <= boardRows; ++r) {
        for (int c = 1; c <= boardColumns; ++c) {
            const Cell& x = board.at(r, c);
            if (x.pieceColor != board.player2PieceColor || x.pieceScore <= 0) continue;
            const bool landing = !isNoProgressMove && r == row && c == col;
            sum += getPieceConnectionScore(board, r, c, landing, capturedScore, isDangerous,
                                           chaseOppositeWeakPiecesFirst);
        }
    }
    // A sum of 25 becomes 3 and -25 becomes -2, as halves go up.
    return roundHalfUp(sum / 10);
}

}  // namespace hb
