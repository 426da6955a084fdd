/*
 * Loads a side's library through the shared host registry and adds up its thinking time, carrying
 * the remainder below a millisecond from move to move.
 */
#include "players/Joueur.h"

#include <QFile>
#include <iostream>

#include "players/HoteJoueur.h"

void TJoueur::Libere() {
  HLib.reset();
}

void TJoueur::Charge(const QString& chemin) {
  // The old library is let go first, so a failed load leaves the side without one; an empty path
  // means the mouse.
  Libere();
  if (chemin.isEmpty()) return;
  std::string erreur;
  HLib = HoteJoueur::Prend(QFile::encodeName(chemin).toStdString(), erreur);
  if (!HLib) std::cerr << "Vorpex : " << erreur << std::endl;
}

void TJoueur::NouvellePartie() {
  TempsMs = 0;
  Cycles = 0;
  NbCoups = 0;
  Panne.clear();
  ResteNs = 0;
}

void TJoueur::AjouteReflexion(std::uint64_t ns, std::uint64_t cycles) {
  constexpr std::uint64_t kNsParMs = 1'000'000;
  // For example, ResteNs 600000 plus ns 700000 gives 1300000: TempsMs grows by 1 and ResteNs
  // becomes 300000.
  const std::uint64_t total = ResteNs + ns;
  // The sum is taken in 32-bit unsigned arithmetic, which wraps modulo 2^32 rather than
  // overflowing a signed value.
  TempsMs = static_cast<std::int32_t>(static_cast<std::uint32_t>(TempsMs) +
                                      static_cast<std::uint32_t>(total / kNsParMs));
  ResteNs = static_cast<std::uint32_t>(total % kNsParMs);
  Cycles += static_cast<std::int64_t>(cycles);
}
