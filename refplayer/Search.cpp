#include "refplayer/Search.h"

#include <algorithm>
#include <climits>

#include "refplayer/Bitboard.h"
#include "refplayer/Plies.h"

namespace Ferrox {

namespace {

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

FERROX_COMPTE_VITE int Search(const std::uint8_t* board, std::uint8_t colour, TTies& ties) {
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
