#pragma once

#include <QString>
#include <cstdint>

#include "Bibliotheque.h"
#include "vorpex_joueur.h"

// One side's player: its name, the library that plays it (none for the mouse), and the
// thinking time it spent in the current game.
struct TJoueur {
  QString Nom;
  Bibliotheque HLib;  // not loaded: the side is played with the mouse
  TComputeMove CalculeCoup = nullptr;
  std::int32_t TempsMs = 0;
  std::int64_t Cycles = 0;
  std::int32_t NbCoups = 0;

  bool EstVirtuel() const { return HLib.Chargee(); }

  // Releases the side's library, if any.
  void Libere();
  // Loads the library at that path for this side and binds its ComputeMove. A library that
  // does not load, or lacks ComputeMove, leaves the side without a library.
  void Charge(const QString& chemin);
};
