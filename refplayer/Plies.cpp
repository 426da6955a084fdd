#include "refplayer/Plies.h"

#include <algorithm>

namespace Ferrox {

// A copy gains one more than a jump into the same square, so a square's value is 1 if a
// piece touches it, plus the enemies around it.
FERROX_COMPTE_VITE int LastPly(Bitboard mover, Bitboard other, Bitboard empty, int enough) {
  const Bitboard reach = Dilate2(mover) & empty;
  if (!reach) return NoMove;
  if (enough <= 0) return 0;
  const Bitboard copy = Dilate1(mover) & empty;
  const Bitboard touched = Dilate1(other);
  int best = copy ? 1 : 0;
  for (Bitboard b = copy & touched; b && best < enough;) {
    const int d = PopLowest(b);
    best = std::max(best, 1 + Count(other & Ring1[d]));
  }
  for (Bitboard b = reach & ~copy & touched; b && best < enough;) {
    const int d = PopLowest(b);
    best = std::max(best, Count(other & Ring1[d]));
  }
  return best;
}

namespace {

// The second ply, for `mover` against `other`: its exact best score, unless that is proven
// above `beta`, in which case some value above `beta`.
class Reply {
 public:
  Reply(Bitboard mover, Bitboard other, Bitboard empty)
      : FMover(mover), FOther(other), FEmpty(empty) {}

  // Highest gains first, so that the best rises soonest. A reply that leaves the third ply a
  // move scores at most its gain - 1, so once the best reaches gain - 1 only a reply that
  // leaves it none (gain + 126) could still beat it. None can: such a reply must convert
  // every piece that any other reply converts or leaves a move to, which keeps every reply
  // that leaves a move below this one's gain - 1. So a best of gain - 1 or more came from a
  // reply that leaves no move and gains at least as much, and nothing later beats it.
  // Inlined into BestReply, so that it counts as fast as BestReply does.
  [[gnu::always_inline]] int Best(int beta) {
    const Bitboard copy = Dilate1(FMover) & FEmpty;
    std::uint8_t byGain[MaxGain + 1][Squares];
    int count[MaxGain + 1] = {};
    for (Bitboard b = Dilate2(FMover) & FEmpty; b;) {
      const int d = PopLowest(b);
      const int gain = Count(FOther & Ring1[d]) + ((copy & Bit(d)) ? 1 : 0);
      byGain[gain][count[gain]++] = static_cast<std::uint8_t>(d);
    }
    for (int gain = MaxGain; gain >= 0; --gain) {
      for (int i = 0; i < count[gain] && FBest < gain - 1; ++i) {
        const int d = byGain[gain][i];
        Destination(d, gain, (copy & Bit(d)) != 0);
        if (FBest > beta) return FBest;
      }
    }
    return FBest;
  }

 private:
  void Destination(int d, int gain, bool copy) {
    const Bitboard captured = FOther & Ring1[d];
    const Bitboard left = FOther & ~captured;
    const Bitboard taken = FMover | captured | Bit(d);
    const Bitboard filled = FEmpty & ~Bit(d);
    // A jump leaves the copy's board with one more empty square and one piece fewer, which
    // lowers the third ply by at most one: a copy into the square scores at least as well.
    if (copy) return Score(gain, left, taken, filled);
    for (Bitboard b = FMover & Ring2[d]; b && FBest < gain - 1;) {
      const int s = PopLowest(b);
      Score(gain, left, taken & ~Bit(s), filled | Bit(s));
    }
  }

  // Only a score above the best counts, which needs the third ply below `enough`.
  void Score(int gain, Bitboard next, Bitboard other, Bitboard empty) {
    const int enough = gain - 1 - FBest;
    const int last = LastPly(next, other, empty, enough);
    if (last < enough) FBest = gain - 1 - last;
  }

  Bitboard FMover, FOther, FEmpty;
  int FBest = NoMove;
};

}  // namespace

FERROX_COMPTE_VITE int BestReply(Bitboard mover, Bitboard other, Bitboard empty, int beta) {
  if (!(Dilate2(mover) & empty)) return NoMove;
  if (beta < LeastReply) return LeastReply;
  return Reply(mover, other, empty).Best(beta);
}

}  // namespace Ferrox
