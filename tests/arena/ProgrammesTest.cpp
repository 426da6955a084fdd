// Players that are programs, run as people run them: the Python example against the reference
// player and in tournaments with libraries, and hostile programs, each of which loses its own
// games and leaves nothing behind.
#include <set>

#include "tests/common/Arene.h"

using namespace arene;

namespace {

const fs::path kExemple = fs::path(VORPEX_SDK_DIR) / "exemple";

class Programmes : public Arene {
 protected:
  // The Python example, copied into a folder of the test's as an author would have it.
  std::string Glouton(const std::string& dossier) {
    fs::create_directories(Ici(dossier));
    for (const char* f : {"glouton.py", "Glouton-py.joueur"}) {
      fs::copy_file(kExemple / f, Ici(dossier) / f, fs::copy_options::overwrite_existing);
    }
    return (Ici(dossier) / "Glouton-py.joueur").string();
  }
  // A description of the hostile program in one of its modes, beside it.
  std::string Hostile(const std::string& mode) {
    const fs::path dossier = Ici("hostiles");
    fs::create_directories(dossier);
    fs::copy_file(fs::path(VORPEX_PROGRAMMES_DIR) / "hostile.py", dossier / "hostile.py",
                  fs::copy_options::skip_existing);
    std::ofstream(dossier / (mode + ".joueur")) << "commande = python3 hostile.py " << mode << "\n";
    return (dossier / (mode + ".joueur")).string();
  }
};

std::vector<json> Parties(const fs::path& fichier) {
  std::vector<json> parties;
  const std::vector<std::string> lignes = Lignes(fichier);
  for (std::size_t i = 1; i < lignes.size(); ++i) parties.push_back(json::parse(lignes[i]));
  return parties;
}

}  // namespace

// The program plays the C example's moves exactly, so its games are the library's, whatever
// the concurrency.
TEST_F(Programmes, APythonPlayerPlaysTheLibrarysGamesAgainstFerroxAtAnyConcurrency) {
  const std::string glouton = Glouton("glouton");
  for (const char* concurrence : {"1", "2"}) {
    const TExecution e =
        Execute({glouton, kFerrox, "--parties", "6", "--concurrence", concurrence, "--sortie",
                 Ici(std::string("c") + concurrence + ".jsonl"), "--silencieux"});
    ASSERT_EQ(e.Code, 0) << e.Erreurs;
  }
  ASSERT_EQ(Execute({GLOUTON_MODULE, kFerrox, "--parties", "6", "--sortie", Ici("so.jsonl"),
                     "--silencieux"})
                .Code,
            0);
  const std::vector<std::string> c1 = Lignes(Ici("c1.jsonl")), c2 = Lignes(Ici("c2.jsonl"));
  EXPECT_EQ(SansMesures(c1), SansMesures(c2));
  const json a = json::parse(c1.at(0))["match"]["joueurs"]["A"];
  EXPECT_EQ(a, json({{"fichier", "Glouton-py.joueur"}, {"nom", "Glouton (Python)"}}));
  const std::vector<std::string> so = SansMesures(Lignes(Ici("so.jsonl")));
  ASSERT_EQ(so.size(), 7u);
  ASSERT_EQ(c1.size(), 7u);
  for (std::size_t i = 1; i < so.size(); ++i) EXPECT_EQ(SansMesures(c1[i]), so[i]);
  for (const json& p : Parties(Ici("c1.jsonl"))) EXPECT_EQ(p["raison"], "fin") << p;
}

TEST_F(Programmes, ATournamentMixesProgramsAndLibrariesAndKnowsAProgramByWhatItRuns) {
  const std::string alice = Glouton("alice"), bob = Glouton("bob"), carol = Glouton("carol");
  std::ofstream(Ici("carol") / "glouton.py", std::ios::app) << "# carol\n";
  // One in a folder of players, beside a library: the folder's listing finds it.
  Glouton("dossier");
  fs::copy_file(Fixture("ferrox/naif.so"), Ici("dossier") / "naif.so");
  const TExecution e = Execute({"tournoi", alice, bob, carol, kVarie, "--dossier", Ici("dossier"),
                                "--parties", "2", "--sortie", Ici("t.jsonl"), "--silencieux"});
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  // bob's is alice's program, file for file; carol's is not, by one line of its script.
  EXPECT_NE(e.Erreurs.find(bob + " : même contenu que " + alice), std::string::npos) << e.Erreurs;
  EXPECT_EQ(e.Erreurs.find(carol + " : même contenu"), std::string::npos) << e.Erreurs;
  std::vector<std::string> fichiers;
  std::set<std::string> empreintes;
  const json entete = json::parse(Lignes(Ici("t.jsonl")).at(0));
  for (const json& j : entete["tournoi"]["joueurs"]) {
    fichiers.push_back(j["fichier"]);
    empreintes.insert(j["empreinte"]);
  }
  EXPECT_EQ(fichiers, (std::vector<std::string>{"alice/Glouton-py.joueur",
                                                "carol/Glouton-py.joueur", "varie.so", "naif.so"}));
  EXPECT_EQ(empreintes.size(), 4u);
  for (const json& p : Parties(Ici("t.jsonl"))) {
    EXPECT_TRUE(p["raison"] == "fin" || p["raison"] == "limite") << p;
  }
}

TEST_F(Programmes, EachHostileProgramLosesItsOwnGamesAndLeavesNothingBehind) {
  const struct {
    const char* mode;
    const char* raison;
    const char* detail;  // its start
  } cas[] = {
      {"ecrit", "plantage", "s'est arrêté (code 1)"},
      {"socket", "plantage", "s'est arrêté (code 1)"},
      {"dormeur", "reponse", "répond « dormez bien »"},
      {"muet", "temps", "ne répond pas en 300 ms"},
      {"charabia", "reponse", "répond « bonjour » au lieu d'un coup"},
      {"avance", "reponse", "a écrit plus d'une ligne pour une seule demande"},
      {"flot", "reponse", "a écrit une ligne de plus de 4096 octets"},
      {"utf8", "reponse", "a écrit une ligne qui n'est pas de l'UTF-8 : « A1->B2\\xff »"},
      {"ferme", "reponse", "a fermé sa sortie standard"},
      {"sort", "plantage", "s'est arrêté (code 0)"},
      // It sees no other process, its next game's included, nor a file its command does not
      // name: then it exits with 7.
      {"espion", "plantage", "s'est arrêté (code 7)"},
  };
  std::ofstream(Ici("hostiles") / "autre.py") << "print()\n";
  for (const auto& c : cas) {
    const fs::path sortie = Ici(std::string(c.mode) + ".jsonl");
    const TExecution e = Execute({Hostile(c.mode), kNaif, "--parties", "2", "--temps-max", "300",
                                  "--concurrence", "1", "--sortie", sortie, "--silencieux"});
    ASSERT_EQ(e.Code, 0) << c.mode << "\n" << e.Erreurs;
    const std::vector<json> parties = Parties(sortie);
    ASSERT_EQ(parties.size(), 2u) << c.mode;
    for (const json& p : parties) {
      EXPECT_EQ(p["raison"], c.raison) << c.mode << " " << p;
      EXPECT_EQ(p["fautif"], "A") << c.mode;
      EXPECT_TRUE(p["detail"].get<std::string>().starts_with(c.detail)) << c.mode << " " << p;
    }
  }
  EXPECT_FALSE(fs::exists(Ici("hostiles") / "trace"));
  EXPECT_FALSE(fs::exists("/tmp/vorpex-trace"));
  EXPECT_TRUE(PlusAucun("vorpex-dormeur"));

  // Among others, side by side: the games of the others are those they play without them.
  const auto entre = [&](const std::string& fichier, std::vector<std::string> joueurs) {
    joueurs.insert(joueurs.begin(), "tournoi");
    joueurs.insert(joueurs.end(), {"--parties", "4", "--temps-max", "300", "--concurrence", "3",
                                   "--sortie", Ici(fichier), "--silencieux"});
    EXPECT_EQ(Execute(joueurs).Code, 0);
    std::multiset<std::string> coups;
    for (const json& p : Parties(Ici(fichier))) {
      if (p["joueurs"]["A"] == "naif.so" && p["joueurs"]["B"] == "varie.so") {
        coups.insert(p["coups"].dump() + p["gagnant"].dump());
      }
    }
    return coups;
  };
  const auto seuls = entre("seuls.jsonl", {kNaif, kVarie});
  EXPECT_EQ(seuls.size(), 4u);
  EXPECT_EQ(entre("avec.jsonl", {kNaif, kVarie, Hostile("dormeur"), Hostile("flot"),
                                 Hostile("muet"), Hostile("espion")}),
            seuls);
  EXPECT_TRUE(PlusAucun("vorpex-dormeur"));
}

// A clock for the game, for both kinds: a library that sleeps 150 ms a move runs out of 600 ms
// at its fourth move, and not with 200 ms more for each; a program is told its time.
TEST_F(Programmes, EachSideHasItsClockForTheGameAndAProgramIsToldWhatIsLeft) {
  const std::string lent = Fixture("arene/lent.so");
  for (const char* increment : {"0", "200"}) {
    const fs::path sortie = Ici(std::string("lent") + increment + ".jsonl");
    ASSERT_EQ(Execute({lent, kNaif, "--parties", "2", "--temps-partie", "600", "--increment",
                       increment, "--coups-max", "16", "--sortie", sortie, "--silencieux"})
                  .Code,
              0);
    const json entete = json::parse(Lignes(sortie).at(0))["match"];
    EXPECT_EQ(entete["temps_partie_ms"], 600);
    EXPECT_EQ(entete["increment_ms"], std::atoi(increment));
    for (const json& p : Parties(sortie)) {
      if (std::string(increment) == "0") {
        EXPECT_EQ(p["raison"], "temps") << p;
        EXPECT_TRUE(p["detail"].get<std::string>().ends_with("ms qui restaient de sa partie")) << p;
        EXPECT_EQ(p["mesures"]["A"]["coups"], 4) << p;
      } else {
        EXPECT_NE(p["raison"], "temps") << p;
      }
    }
  }
  const struct {
    std::vector<std::string> options;
    int partieMin, partieMax;
  } cas[] = {{{}, -1, -1}, {{"--temps-partie", "5000", "--increment", "100"}, 4000, 5200}};
  for (const auto& c : cas) {
    std::vector<std::string> arguments = {Hostile("pendule"), kNaif,  "--parties", "2",
                                          "--temps-max",      "1000", "--sortie",  Ici("p.jsonl"),
                                          "--silencieux"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    fs::remove(Ici("p.jsonl"));
    ASSERT_EQ(Execute(arguments).Code, 0);
    for (const json& p : Parties(Ici("p.jsonl"))) {
      int coup = 0, partie = 0;
      ASSERT_EQ(
          std::sscanf(p["detail"].get<std::string>().c_str(), "répond « vu %d %d", &coup, &partie),
          2)
          << p;
      EXPECT_TRUE(partie >= c.partieMin && partie <= c.partieMax) << p;
      EXPECT_EQ(coup, partie < 0 ? 1000 : std::min(1000, partie)) << p;
    }
  }
}

// A program the host cannot start, or that does not answer its handshake as the protocol
// says, is left out of a tournament with its reason, in the checker's words.
TEST_F(Programmes, AProgramThatDoesNotStartIsLeftOutWithItsReason) {
  const struct {
    const char* fichier;
    const char* texte;
    const char* raison;
  } cas[] = {
      {"absent.joueur", "commande = python4 hostile.py\n",
       "ne démarre pas : le programme « python4 » est introuvable"},
      {"precoce.joueur", "commande = python3 hostile.py precoce\n",
       "ne démarre pas : répond « A1->B2 » à « vorpex 1 »"},
      {"faute.joueur", "comande = python3 hostile.py\n",
       "ne démarre pas : sa description, ligne 1 : clé inconnue « comande »"},
  };
  Hostile("charabia");
  std::vector<std::string> arguments = {"tournoi", kNaif, kVarie};
  for (const auto& c : cas) {
    std::ofstream(Ici("hostiles") / c.fichier) << c.texte;
    arguments.push_back((Ici("hostiles") / c.fichier).string());
  }
  arguments.insert(arguments.end(), {"--parties", "2", "--silencieux"});
  const TExecution e = Execute(arguments);
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  for (const auto& c : cas) {
    EXPECT_NE(e.Erreurs.find((Ici("hostiles") / c.fichier).string() + " : " + c.raison),
              std::string::npos)
        << e.Erreurs;
  }
}
