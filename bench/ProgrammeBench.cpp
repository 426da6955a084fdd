// What a player that is a program costs beside a library of the same strategy, in the hosts of
// the arena (hote/Hote.h), each game in a fresh process, against a local opponent that plays
// the first legal move:
//   coup   each move's time as the runner measures it, median and 99th centile, for the
//          example player as a library, as the same C code made a program that speaks the line
//          protocol (the protocol's cost alone), and as the Python program (the interpreter's
//          too);
//   entre  from one game's end to the next game's first request: the process of the game that
//          ended gone, and the next game's made ready, which for a program is its start-up
//          (made ahead, it starts the program only between games).
// At one game at a time, then at one per processor.
//
//   build/bench/programme_bench [PARTIES]     (30 by default, by thread and by figure)
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hote/Hote.h"
#include "platform/Processus.h"
#include "regles/Ouvertures.h"
#include "regles/Regles.h"

namespace {

namespace fs = std::filesystem;
using Montre = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct TJoueur {
  const char* Nom;
  std::string Chemin;
};

// The players, each in a folder of its own as an author would have it.
std::vector<TJoueur> Joueurs(const fs::path& dossier) {
  fs::create_directories(dossier / "lignes");
  fs::create_directories(dossier / "python");
  fs::copy_file(VORPEX_LIGNES, dossier / "lignes" / "glouton-lignes",
                fs::copy_options::overwrite_existing);
  std::ofstream(dossier / "lignes" / "Glouton-lignes.joueur") << "commande = ./glouton-lignes\n";
  for (const char* f : {"glouton.py", "Glouton-py.joueur"}) {
    fs::copy_file(fs::path(VORPEX_EXEMPLE) / f, dossier / "python" / f,
                  fs::copy_options::overwrite_existing);
  }
  return {{"bibliothèque", VORPEX_GLOUTON},
          {"lignes (C)", (dossier / "lignes" / "Glouton-lignes.joueur").string()},
          {"Python", (dossier / "python" / "Glouton-py.joueur").string()}};
}

// The opponent: the first legal move, copies before jumps.
TCoup Premier(const TPlateau& p, std::uint8_t couleur) {
  for (int distance = 1; distance <= 2; ++distance) {
    for (std::uint8_t a = 0; a < VORPEX_NB_CASES; ++a) {
      for (std::uint8_t d = 0; d < VORPEX_NB_CASES; ++d) {
        const int dc = std::abs(d / 7 - a / 7), dl = std::abs(d % 7 - a % 7);
        const TCoup coup =
            TCoupFait(static_cast<std::uint8_t>(d / 7), static_cast<std::uint8_t>(d % 7),
                      static_cast<std::uint8_t>(a / 7), static_cast<std::uint8_t>(a % 7));
        if (std::max(dc, dl) == distance && Regles::EstLegal(p, coup, couleur)) return coup;
      }
    }
  }
  return 0;
}

struct TMesures {
  std::vector<std::uint64_t> Coups;   // ns
  std::vector<std::uint64_t> Entres;  // ns
};

// One thread's games: the player on side 1 from random openings, the gap before each game's
// first request and each move's time.
TMesures Parties(const std::string& chemin, int parties, int fil) {
  TMesures m;
  THote::TReglages reglages;
  reglages.Programme = VORPEX_HOTE;
  THote hote(chemin, reglages);
  if (!hote.Jugement().Utilisable) return m;
  Montre::time_point finie = Montre::now();
  for (int g = 0; g < parties; ++g) {
    const Ouvertures::TOuverture ouverture =
        Ouvertures::Aleatoire(static_cast<std::uint64_t>(fil) + 1, static_cast<std::size_t>(g), 4);
    Ouvertures::TPosition pos = *Ouvertures::Joue(ouverture);
    hote.LanceRecharge();
    if (!hote.Recharge()) return m;
    bool premier = true;
    for (int plis = 0; !pos.Finie && plis < 200; ++plis) {
      TCoup coup;
      if (pos.Trait == 1) {
        if (premier)
          m.Entres.push_back(static_cast<std::uint64_t>((Montre::now() - finie).count()));
        premier = false;
        const THote::TCoupRecu r = hote.Joue(pos.Plateau, 1, 10s);
        if (r.Statut != THote::TStatut::Ok) return m;
        m.Coups.push_back(r.Ns);
        coup = r.Coup;
      } else {
        coup = Premier(pos.Plateau, pos.Trait);
      }
      Regles::AppliqueCoup(pos.Plateau, coup, pos.Trait);
      const Regles::TSuite suite = Regles::ApresCoup(pos.Plateau, pos.Trait);
      pos.Trait = suite.Trait;
      pos.Finie = suite.Finie;
    }
    finie = Montre::now();
    hote.AnnonceFin(1, "fin");
    hote.Libere();
  }
  return m;
}

TMesures SurK(int k, const std::string& chemin, int parties) {
  const std::vector<int> processeurs = Processus::Processeurs();
  TMesures total;
  std::mutex verrou;
  std::vector<std::thread> fils;
  for (int i = 0; i < k; ++i) {
    fils.emplace_back([&, i] {
      Processus::FixeSurProcesseur(processeurs[static_cast<std::size_t>(i) % processeurs.size()]);
      TMesures m = Parties(chemin, parties, i);
      const std::lock_guard garde(verrou);
      total.Coups.insert(total.Coups.end(), m.Coups.begin(), m.Coups.end());
      // The first game's process is the judged one: its gap is no reload's.
      if (!m.Entres.empty())
        total.Entres.insert(total.Entres.end(), m.Entres.begin() + 1, m.Entres.end());
    });
  }
  for (std::thread& f : fils) f.join();
  return total;
}

double Quantile(std::vector<std::uint64_t> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return static_cast<double>(v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))]);
}

double Moyenne(const std::vector<std::uint64_t>& v) {
  double s = 0;
  for (std::uint64_t x : v) s += static_cast<double>(x);
  return v.empty() ? 0 : s / static_cast<double>(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int parties = argc > 1 ? std::max(2, std::atoi(argv[1])) : 30;
  const int tous = static_cast<int>(Processus::Processeurs().size());
  const fs::path dossier = fs::temp_directory_path() / ("vorpex-bench-" + std::to_string(getpid()));
  const std::vector<TJoueur> joueurs = Joueurs(dossier);
  std::printf(
      "%d processeurs ; Glouton (côté 1) contre le premier coup légal, %d parties par fil\n\n",
      tous, parties);
  std::printf("%-14s %4s %12s %12s %16s %16s\n", "joueur", "K", "coup méd. µs", "coup 99e µs",
              "entre moy. ms", "entre méd. ms");
  for (int k : {1, tous}) {
    for (const TJoueur& j : joueurs) {
      const TMesures m = SurK(k, j.Chemin, parties);
      std::printf("%-14s %4d %12.1f %12.1f %16.2f %16.2f\n", j.Nom, k, Quantile(m.Coups, 0.5) / 1e3,
                  Quantile(m.Coups, 0.99) / 1e3, Moyenne(m.Entres) / 1e6,
                  Quantile(m.Entres, 0.5) / 1e6);
      std::fflush(stdout);
    }
  }
  std::error_code ec;
  fs::remove_all(dossier, ec);
}
