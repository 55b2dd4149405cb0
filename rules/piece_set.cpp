// The piece set is constant data in types.h; this unit keeps the library non-empty.
#include "rules/types.h"

namespace hb {
static_assert(kindOfPieceIndex(1) == PieceKind::king);
static_assert(kindOfPieceIndex(3) == PieceKind::advisor);
static_assert(kindOfPieceIndex(11) == PieceKind::cannon);
static_assert(kindOfPieceIndex(16) == PieceKind::pawn);
}  // namespace hb
