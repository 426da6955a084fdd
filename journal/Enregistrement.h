#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal/Calendrier.h"
#include "regles/Partie.h"
#include "stats/Stats.h"

// What a match file records: the match it belongs to, then one game per line.

// The bounds of a match's settings, the same on the command line and in its files.
namespace Limites {
constexpr int kParties = 2'000'000'000;
constexpr int kCoups = 100'000;  // plies in a game, so that a game's line stays a few MB
constexpr int kTempsMs = 3'600'000;
constexpr int kTempsPartieMs = 86'400'000;  // a game's clock, and its increment
constexpr int kPlisOuverture = 1'000;
constexpr int kTranches = 1'000'000;
constexpr int kJoueurs = 1'000;      // in a tournament
constexpr int kMemoireMo = 1 << 20;  // a player process's memory, in MiB: 1 TiB
}  // namespace Limites

// The two players are A, the tested one, and B; the statistics are A's.
enum TJoueurAB : int { kA = 0, kB = 1 };
inline char LettreDe(int joueur) {
  return joueur == kA ? 'A' : 'B';
}

// A shard of a match: the pairs whose number, counted from 0, is Indice modulo Nombre. Pairs
// stay whole, and a game is the same game whichever shard plays it. Within a shard, its
// games are ranked from 0 in the order of their numbers.
struct TTranche {
  int Indice = 0, Nombre = 1;

  bool Entiere() const { return Nombre == 1; }
  bool ContientPartie(int numero) const { return (numero - 1) / 2 % Nombre == Indice; }
  // How many of a match's games fall in the shard.
  int NbParties(int partiesDuMatch) const {
    const int paires = partiesDuMatch / 2;
    return paires > Indice ? 2 * ((paires - Indice - 1) / Nombre + 1) : 0;
  }
  int Numero(int rang) const { return 2 * (Indice + rang / 2 * Nombre) + 1 + rang % 2; }
  int Rang(int numero) const { return 2 * ((numero - 1) / 2 / Nombre) + (numero - 1) % 2; }
  // "2/4".
  std::string Texte() const { return std::to_string(Indice) + "/" + std::to_string(Nombre); }
};

// A tournament: every player it was run among, and its schedule. Its games are those of the
// schedule's pairings, each one a game of a match between the pairing's first player, A, and
// its second, B, whose pair k is the pairing's round k.
struct TTournoi {
  // Another file of the same content as a player's: copied work, which plays once.
  struct TCopie {
    std::string Fichier;                   // told apart as a player's is
    std::string Auteur = {}, Groupe = {};  // from the roster; empty when it gives none
  };
  struct TInscrit {
    std::string Fichier;    // what tells the library's file apart from the others' (UTF-8)
    std::string Nom;        // the name it gives, in UTF-8
    std::string Empreinte;  // the SHA-256 of its content
    // Who wrote it and their group, from the roster (--auteurs); empty when it gives none.
    std::string Auteur = {}, Groupe = {};
    std::vector<TCopie> Copies = {};
  };
  std::vector<TInscrit> Joueurs;
  TFormat Format = TFormat::ToutesRondes;
  int PartiesParAppariement = 2;  // whole pairs

  TCalendrier Calendrier() const {
    return {Format, static_cast<int>(Joueurs.size()), PartiesParAppariement};
  }
};

// How a match's games are played, as the command line sets it and its file records it.
struct TReglagesDuMatch {
  std::uint64_t Graine = 1;  // of random openings
  int PlisOuverture = 4;
  int CoupsMax = 1000;
  int TempsMaxMs = 10000;
  // A clock for each side's whole game, and what each move made adds to it; 0: none, each
  // move has TempsMaxMs.
  int TempsPartieMs = 0, IncrementMs = 0;
  int MemoireMaxMo = 0;  // the memory of each player process, in MiB; 0: no limit
  std::optional<Stats::TSprt> Sprt;
  // The pairs a run plays. Not part of what makes the match: the shards of one match are
  // merged.
  TTranche Tranche;
};

// What makes two runs the same match: a resumed run, and later a merge of shards, must find
// exactly this in the file (Journal::Ecarts).
struct TIdentite : TReglagesDuMatch {
  struct TJoueur {
    std::string Fichier;  // the library's file name, without its folder
    std::string Nom;      // the name it gives, in UTF-8
  };
  std::array<TJoueur, 2> Joueurs;
  std::string FichierOuvertures;  // without its folder; empty for random openings
  int NbOuvertures = 0;           // read from that file
  int Parties = 0;                // whole pairs
  // A tournament; then Parties counts the games of its whole schedule and Joueurs is unused.
  std::optional<TTournoi> Tournoi;
  // Why the players ran without the kernel's sandbox; empty when they had it.
  std::string Isolement;
  // With it, the pieces of it that the system refused, and why; empty when it gave all.
  std::string IsolementPartiel;
};

// What the run is: "match", "tournoi".
inline const char* Nature(const TIdentite& identite) {
  return identite.Tournoi ? "tournoi" : "match";
}

// Game 2p - 1 of pair p has A on side 1, game 2p has B there; both start from the pair's
// opening.
struct TPartieJouee {
  int Numero = 0;  // from 1
  std::string Ouverture;
  Partie::TResultat Resultat;
  std::array<std::uint64_t, 2> RechargementNs{};  // A's and B's fresh load before the game
  // In a tournament: who A and B are, by their index among its players, and the pair's round
  // in its pairing, which draws the opening as a match's pair number does.
  std::array<int, 2> Joueurs{kA, kB};
  int Tour = -1;

  int Paire() const { return (Numero + 1) / 2; }
  // The pair's rank among those of its match or pairing, from 0: the opening it is drawn.
  int RangOuverture() const { return Tour >= 0 ? Tour : Paire() - 1; }
  int JoueurCote(int cote) const { return (cote == 1) == (Numero % 2 == 1) ? kA : kB; }
  int CoteDe(int joueur) const { return JoueurCote(1) == joueur ? 1 : 2; }
  double ScoreA() const { return JoueurCote(Resultat.Gagnant) == kA ? 1.0 : 0.0; }
  const Partie::TReflexion& Reflexion(int joueur) const {
    return Resultat.Reflexion[static_cast<std::size_t>(CoteDe(joueur) - 1)];
  }
};
