#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class THote;

// One side's player: its name, the host of the library that plays it (none for the mouse),
// and the thinking time it spent in the current game.
struct TJoueur {
  QString Nom;
  // Shared with the other side when both chose the same file, as one loaded copy would be.
  std::shared_ptr<THote> HLib;
  std::int32_t TempsMs = 0;
  std::int64_t Cycles = 0;
  std::int32_t NbCoups = 0;
  // Why the side's library lost the current game by failing (crash, exit, garbage), in
  // French; empty otherwise.
  QString Panne;
  // What the library's moves took beyond the whole milliseconds of TempsMs, in nanoseconds,
  // so that many short moves add up.
  std::uint32_t ResteNs = 0;

  bool EstVirtuel() const { return HLib != nullptr; }

  // Lets the side's library go, if any.
  void Libere();
  // Takes the library at that path for this side. A library that does not load, or lacks
  // ComputeMove, leaves the side without one.
  void Charge(const QString& chemin);

  // The start of a game: no time, no move, no failure.
  void NouvellePartie();
  // Adds the thinking time of one move as the host measured it around ComputeMove.
  void AjouteReflexion(std::uint64_t ns, std::uint64_t cycles);
};
