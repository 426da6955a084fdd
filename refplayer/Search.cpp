#include "Search.h"

#include <algorithm>
#include <climits>

#include "Bitboard.h"

namespace Ferrox {

namespace {

constexpr int NoMove = -127;
// Gains run from 0 (a jump that converts nothing) to 8.
constexpr int MaxGain = 8;
// The least a reply can score when its side has a move: gain 0, best next move 8.
constexpr int LeastReply = -1 - MaxGain;

// The third ply: the best gain of the side to move, which depends on the board alone. A copy
// gains one more than a jump into the same square, so a square's value is 1 if a piece
// touches it, plus the enemies around it. Exact when below `enough`, otherwise some value
// at least `enough`.
int LastPly(Bitboard mover, Bitboard other, Bitboard empty, int enough) {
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

// The reply's pieces that keep the side of the third ply in play whatever the reply: each
// sees two empty squares, and a reply fills one square and converts only its neighbours.
struct Survivors {
  Bitboard Pieces = 0;
  bool Always = false;  // two of them too far apart for one reply to convert both

  Survivors(Bitboard pieces, Bitboard empty) {
    for (Bitboard b = pieces & Dilate2(empty); b;) {
      const int s = PopLowest(b);
      if (Count(Reach2[s] & empty) < 2) continue;
      Pieces |= Bit(s);
      if (Pieces & ~Reach2[std::countr_zero(Pieces)] & ~Bit(std::countr_zero(Pieces))) {
        Always = true;
        return;
      }
    }
  }
  bool After(int dest) const { return Always || (Pieces & ~Ring1[dest]) != 0; }
};

// The second ply, for `mover` against `other`: its exact best score, unless that is proven
// above `beta`, in which case some value above `beta`.
class Reply {
 public:
  Reply(Bitboard mover, Bitboard other, Bitboard empty)
      : FMover(mover), FOther(other), FEmpty(empty), FSurvivors(other, empty) {}

  int Best(int beta) {
    const Bitboard reach = Dilate2(FMover) & FEmpty;
    const Bitboard copy = Dilate1(FMover) & FEmpty;
    std::uint8_t byGain[MaxGain + 1][Squares];
    int count[MaxGain + 1] = {};
    for (Bitboard b = reach; b;) {
      const int d = PopLowest(b);
      const int gain = Count(FOther & Ring1[d]) + ((copy & Bit(d)) ? 1 : 0);
      byGain[gain][count[gain]++] = static_cast<std::uint8_t>(d);
    }
    // The highest gains first: they raise the best score soonest. Once a gain can no longer
    // beat it, neither can any lower one, unless a reply leaves the third ply without a move.
    for (int gain = MaxGain; gain >= 0; --gain) {
      if (FSurvivors.Always && FBest >= gain - 1) break;
      for (int i = 0; i < count[gain]; ++i) {
        const int d = byGain[gain][i];
        if (Destination(d, gain, (copy & Bit(d)) != 0, beta) > beta) return FBest;
      }
    }
    return FBest;
  }

 private:
  int Destination(int d, int gain, bool copy, int beta) {
    const Bitboard captured = FOther & Ring1[d];
    const Bitboard left = FOther & ~captured;
    const Bitboard taken = FMover | captured | Bit(d);
    const Bitboard filled = FEmpty & ~Bit(d);
    // Only a score above the best counts, which needs the third ply below `enough`.
    const int enough = gain - 1 - FBest;
    const bool survives = FSurvivors.After(d);
    if (enough <= 0 && survives) return FBest;
    // A jump leaves the same board plus one empty square and one piece fewer, which changes
    // the third ply by at most one: a copy into the square scores at least as well.
    if (copy) return Score(gain, enough, left, taken, filled);
    for (Bitboard b = FMover & Ring2[d]; b;) {
      const int s = PopLowest(b);
      Score(gain, gain - 1 - FBest, left, taken & ~Bit(s), filled | Bit(s));
      if (FBest > beta || (gain - 1 - FBest <= 0 && survives)) break;
    }
    return FBest;
  }

  int Score(int gain, int enough, Bitboard next, Bitboard other, Bitboard empty) {
    const int last = LastPly(next, other, empty, enough);
    if (last < enough) FBest = gain - 1 - last;
    return FBest;
  }

  Bitboard FMover, FOther, FEmpty;
  Survivors FSurvivors;
  int FBest = NoMove;
};

int BestReply(Bitboard mover, Bitboard other, Bitboard empty, int beta) {
  if (!(Dilate2(mover) & empty)) return NoMove;
  if (beta < LeastReply) return LeastReply;
  return Reply(mover, other, empty).Best(beta);
}

// The moves of the top ply grouped by the board they lead to: all copies into a square
// lead to the same one, each jump to its own.
struct Group {
  std::uint8_t Dest, Source;  // Source == Dest for the copies
  std::uint8_t Gain;
};

// One copy group and up to 16 jumps per destination.
constexpr int MaxGroups = Squares * 17;

struct Groups {
  Group List[MaxGroups];
  int Size = 0;

  // In scan order of destinations; for each, the copies first, then the jumps by source.
  Groups(Bitboard own, Bitboard opp, Bitboard empty) {
    const Bitboard copy = Dilate1(own) & empty;
    for (Bitboard b = Dilate2(own) & empty; b;) {
      const int d = PopLowest(b);
      const int converted = Count(opp & Ring1[d]);
      if (copy & Bit(d)) Add(d, d, converted + 1);
      for (Bitboard j = own & Ring2[d]; j;) Add(d, PopLowest(j), converted);
    }
  }
  void Add(int d, int s, int gain) {
    List[Size++] = {static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(s),
                    static_cast<std::uint8_t>(gain)};
  }
};

constexpr int Pruned = INT_MIN;

// Scores every group exactly, except those proven below the best score found so far, which
// therefore cannot tie with the final best. Highest gains first, to find a high best early.
int ScoreGroups(const Groups& groups, Bitboard own, Bitboard opp, Bitboard empty, int* scores) {
  int order[MaxGroups];
  int start[MaxGain + 2] = {};
  for (int i = 0; i < groups.Size; ++i) ++start[MaxGain - groups.List[i].Gain + 1];
  for (int g = 1; g <= MaxGain + 1; ++g) start[g] += start[g - 1];
  for (int i = 0; i < groups.Size; ++i) order[start[MaxGain - groups.List[i].Gain]++] = i;

  int best = Pruned;
  for (int k = 0; k < groups.Size; ++k) {
    const Group& g = groups.List[order[k]];
    const Bitboard captured = opp & Ring1[g.Dest];
    Bitboard mine = own | captured | Bit(g.Dest);
    Bitboard free = empty & ~Bit(g.Dest);
    if (g.Source != g.Dest) {
      mine &= ~Bit(g.Source);
      free |= Bit(g.Source);
    }
    // A reply above beta puts this group below the best so far.
    const int beta = best == Pruned ? INT_MAX : g.Gain - 1 - best;
    const int reply = BestReply(opp & ~captured, mine, free, beta);
    if (reply > beta) {
      scores[order[k]] = Pruned;
      continue;
    }
    scores[order[k]] = g.Gain - 1 - reply;
    best = std::max(best, scores[order[k]]);
  }
  return best;
}

// Every move whose group scores `best`, in scan order.
void CollectTies(const Groups& groups, const int* scores, int best, Bitboard own, TTies& ties) {
  ties.TieCount = 0;
  for (int i = 0; i < groups.Size;) {
    const int d = groups.List[i].Dest;
    const int copyScore = groups.List[i].Source == d ? scores[i++] : Pruned;
    for (Bitboard b = own & Reach2[d]; b;) {
      const int s = PopLowest(b);
      const int score = (Ring1[d] & Bit(s)) ? copyScore : scores[i++];
      if (score != best) continue;
      ties.Moves[ties.TieCount++] =
          TCoupFait(static_cast<std::uint8_t>(s / Side), static_cast<std::uint8_t>(s % Side),
                    static_cast<std::uint8_t>(d / Side), static_cast<std::uint8_t>(d % Side));
    }
  }
}

}  // namespace

int Search(const std::uint8_t* board, std::uint8_t colour, TTies& ties) {
  Bitboard own = 0, opp = 0, empty = 0;
  for (int s = 0; s < Squares; ++s) {
    if (board[s] == 0) empty |= Bit(s);
    if (board[s] == colour) own |= Bit(s);
    if (board[s] == 3 - colour) opp |= Bit(s);
  }
  ties.TieCount = 0;
  const Groups groups(own, opp, empty);
  if (groups.Size == 0) return NoMove;
  int scores[MaxGroups];
  const int best = ScoreGroups(groups, own, opp, empty, scores);
  CollectTies(groups, scores, best, own, ties);
  return best;
}

}  // namespace Ferrox
