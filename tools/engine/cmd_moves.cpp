// `halfboard-engine moves [POSITION]`: the legal steps and captures of the side to act.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "command.h"
#include "rules/moves.h"
#include "rules/notation.h"

namespace {

// Turns positions into lists of legal moves, in one of two modes. With a position on the command
// line, its words are joined back into one text, parsed, and the moves are printed one per line.
// Without one, standard input is read line by line and each position yields one line of moves.
// Both modes go through the same parser and move list, and a position that fails to parse ends the
// run with status 2.
std::string joinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

// Keeps the order of the possible-move list; a side with no step or capture gives an empty vector,
// which is not an error.
std::vector<std::string> legalMoves(const hb::BoardTable& board) {
    hb::PossibleMoveList list;
    hb::listPossibleMoves(board, list);
    std::vector<std::string> moves;
    // The list counts from 1: a totalCount of 3 reads at(1), at(2) and at(3), and 0 skips the
    // loop.
    for (int k = 1; k <= list.totalCount; ++k) {
        const hb::PossibleMove& m = list.at(k);
        // The action's last field is the capture flag, the opposite of isNoProgressMove: true
        // there writes c2-c3, false writes c2xc4.
        moves.push_back(hb::formatAction(
            {{m.rowBefore, m.colBefore}, {m.rowAfter, m.colAfter}, !m.isNoProgressMove}));
    }
    return moves;
}

hb::engine::RegisterCommand movesCommand(
    "moves", "List the legal steps and captures of the side to act", [](CLI::App& sub) {
        // A vector, because an unquoted position reaches the program split at its spaces: the
        // board part and the "r" after it arrive as two words.
        auto words = std::make_shared<std::vector<std::string>>();
        sub.add_option("position", *words,
                       "A position in the text notation, e.g. \"K......./......../......../"
                       ".......k r\". Without it, positions are read from standard input, one "
                       "per line, and each gives one line of moves separated by spaces (empty "
                       "when there are none).");
        sub.footer(
            "Moves are listed in the order of the possible-move list: cells in row-major order, "
            "then the directions row - 1, row + 1, column - 1, column + 1. A step is written "
            "c2-c3, a capture c2xc4. Uncovers are always open while a piece lies face down and "
            "are not listed.");
        return [words]() {
            hb::BoardTable board;
            std::string error;
            if (!words->empty()) {
                if (!hb::parsePosition(joinWords(*words), board, error)) {
                    std::cerr << "moves: bad position: " << error << "\n";
                    return 2;
                }
                for (const std::string& move : legalMoves(board)) std::cout << move << "\n";
                return 0;
            }
            std::string line;
            long lineNumber = 0;
            // One output line per input line, blank when there are no moves, so a caller can pair
            // the two by number. Blank input lines are not skipped but go to the parser like the
            // others.
            while (std::getline(std::cin, line)) {
                ++lineNumber;
                if (!hb::parsePosition(line, board, error)) {
                    // Pushes out the answers to the earlier lines before the error is written, so
                    // they appear first when both streams share a terminal.
                    std::cout.flush();
                    std::cerr << "moves: line " << lineNumber << ": bad position: " << error
                              << "\n";
                    return 2;
                }
                std::cout << joinWords(legalMoves(board)) << "\n";
            }
            return 0;
        };
    });

}  // namespace
