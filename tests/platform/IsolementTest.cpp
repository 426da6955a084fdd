// Hostile players against the sandbox, in matches run as people run them. Apart from its
// attack each one plays as the naive player does: whatever it tries, its games are the naive
// player's games, or it loses its own; its opponent's games do not change and nothing it
// started outlives the run.
#include "tests/common/Arene.h"

using namespace arene;

namespace {

std::string Hostile(const std::string& nom) {
  return Fixture("hostiles/" + nom + ".so");
}

// The games of a file, without what was measured.
std::vector<std::string> Parties(const fs::path& fichier) {
  auto lignes = SansMesures(Lignes(fichier));
  if (!lignes.empty()) lignes.erase(lignes.begin());
  return lignes;
}

// A process that has not ended: a zombie has, whoever is yet to reap it.
bool Vivant(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string ligne;
  if (!std::getline(stat, ligne)) return false;
  const auto fin = ligne.rfind(')');
  return fin != std::string::npos && fin + 2 < ligne.size() && ligne[fin + 2] != 'Z' &&
         ligne[fin + 2] != 'X';
}

}  // namespace

class Isolement : public Arene {
 protected:
  void SetUp() override {
    if (!BacDisponible()) GTEST_SKIP() << "the kernel gives no namespaces here";
    Arene::SetUp();
  }

  // The match of `joueur` against `adversaire` that the tests compare.
  TExecution Match(const std::string& joueur, const std::string& fichier,
                   const std::string& adversaire = kFerrox, std::vector<std::string> plus = {}) {
    std::vector<std::string> arguments = {joueur,          adversaire, "--parties", "4",
                                          "--concurrence", "2",        "--sortie",  Ici(fichier)};
    arguments.insert(arguments.end(), plus.begin(), plus.end());
    return Execute(arguments);
  }
};

TEST_F(Isolement, AHostilePlayerGainsNothingAndItsOpponentsGamesDoNotChange) {
  ASSERT_EQ(Match(kNaif, "naif.jsonl").Code, 0);
  const auto attendues = Parties(Ici("naif.jsonl"));
  ASSERT_EQ(attendues.size(), 4u);
  // Kill every host it can see, write into every page of the channel it can reach, kill its
  // parent, fork a child that sleeps, spin a thread for ever, leak memory, flood its output;
  // shrink every descriptor it holds (at its third move, or as it loads), ask to be traced,
  // look for the machine's files and the tests' match files, fork past the limit. Where any
  // of it works, its games change.
  for (const char* attaque : {"tueur", "ecrivain", "parricide", "fourche", "toupie", "fuite",
                              "bavard", "tronque", "tronqueur", "traceur", "fureteur", "essaim"}) {
    const std::string fichier = std::string(attaque) + ".jsonl";
    const TExecution e = Match(Hostile(attaque), fichier);
    EXPECT_EQ(e.Code, 0) << attaque << e.Erreurs;
    EXPECT_EQ(Parties(Ici(fichier)), attendues) << attaque;
  }
  EXPECT_TRUE(PlusAucun("vx-dormeur")) << "a child of the player outlived its game";
}

// Each game starts the player in a process that never ran it, and nothing outlives that
// process: libc's generator starts from its default seed each time, and a count kept where a
// descriptor's metadata, a pipe's size or a lock would outlive the process finds nothing.
TEST_F(Isolement, PlayersThatKeepTheirPastPlayTheSameGamesAtAnyConcurrency) {
  for (const char* joueur : {"hasard", "memoriseur"}) {
    std::vector<std::vector<std::string>> parties;
    for (const char* concurrence : {"1", "2"}) {
      const std::string fichier = std::string(joueur) + concurrence + ".jsonl";
      const TExecution e = Execute({Hostile(joueur), kNaif, "--parties", "12", "--concurrence",
                                    concurrence, "--sortie", Ici(fichier)});
      ASSERT_EQ(e.Code, 0) << joueur << e.Erreurs;
      parties.push_back(Parties(Ici(fichier)));
    }
    ASSERT_EQ(parties[0].size(), 12u) << joueur;
    EXPECT_EQ(parties[0], parties[1]) << joueur;
  }
}

// Each fault is its player's loss, with its reason: a player that raises SIGTERM on itself
// does not pass for a stop of the run (which would leave its game out of the file); its
// time is the runner's measure, over the limit whatever it would tell; memory past the limit,
// private or shared, is refused; the kernel's work that it leaves running into its
// opponent's turn, or in a child's, is its own time.
TEST_F(Isolement, EachFaultLosesEachGameOfItsPlayerWithItsReason) {
  const std::string lourd = Hostile("lourd");
  const struct {
    const char* joueur;
    std::string adversaire;
    std::vector<std::string> plus;
    const char* raison;
    const char* detail;
  } cas[] = {
      {"terme", kNaif, {}, "plantage", "l'hôte s'est arrêté (signal 15 (SIGTERM))"},
      {"menteur", kNaif, {"--temps-max", "500"}, "temps", nullptr},
      {"fuite", kNaif, {"--memoire-max", "20"}, "memoire", nullptr},
      {"partage", kNaif, {"--memoire-max", "100"}, "memoire", nullptr},
      {"voleur",
       lourd,
       {"--memoire-max", "400"},
       "temps",
       "a tourné pendant le tour de son adversaire"},
      {"receleur",
       lourd,
       {"--memoire-max", "400"},
       "temps",
       "a tourné pendant le tour de son adversaire"},
  };
  for (const auto& c : cas) {
    const std::string fichier = std::string(c.joueur) + ".jsonl";
    const TExecution e = Match(Hostile(c.joueur), fichier, c.adversaire, c.plus);
    ASSERT_EQ(e.Code, 0) << c.joueur << e.Erreurs;
    const auto lignes = Lignes(Ici(fichier));
    ASSERT_EQ(lignes.size(), 5u) << c.joueur;
    for (std::size_t n = 1; n < lignes.size(); ++n) {
      const json partie = json::parse(lignes[n]);
      EXPECT_EQ(partie["raison"], c.raison) << lignes[n];
      EXPECT_EQ(partie["fautif"], "A") << lignes[n];
      if (c.detail) {
        EXPECT_EQ(partie["detail"].get<std::string>().rfind(c.detail, 0), 0u) << lignes[n];
      }
    }
  }
  EXPECT_EQ(json::parse(Lignes(Ici("fuite.jsonl"))[0])["match"]["memoire_max_mo"], 20);
}

// A name that would retitle the window, clear the screen and forge a line is shown, not
// obeyed, by the text summary as by the checker.
TEST_F(Isolement, ANameOfControlCharactersIsShownOnATerminalNotObeyed) {
  const TExecution arene = Execute({Hostile("echappe"), kNaif, "--parties", "2"});
  ASSERT_EQ(arene.Code, 0) << arene.Erreurs;
  const TExecution verif = Execute({Hostile("echappe")}, VORPEX_VERIF);
  for (const std::string& sortie : {arene.Sortie, verif.Sortie}) {
    EXPECT_EQ(sortie.find('\x1b'), std::string::npos) << sortie;
    EXPECT_EQ(sortie.find('\r'), std::string::npos) << sortie;
    EXPECT_EQ(sortie.find("\nFaux"), std::string::npos) << sortie;
  }
  EXPECT_NE(arene.Sortie.find("A = \\x1b]0;titre\\x07\\x1b[2JNom\\x0d\\x0aFaux (echappe.so)"),
            std::string::npos)
      << arene.Sortie;
}

// However the runner ends, all it started ends within a second: a match, a tournament, the
// checker and the game's discovery, each killed while a player is at work.
TEST_F(Isolement, NothingOutlivesARunnerKilledAtWork) {
  const std::string bloque = Fixture("verif/bloque.so");
  const struct {
    const char* quoi;
    std::string programme;
    std::vector<std::string> arguments;
  } cas[] = {
      {"match", VORPEX_ARENE, {kFerrox, kNaif, "--parties", "100000", "--concurrence", "2"}},
      {"tournoi",
       VORPEX_ARENE,
       {"tournoi", kFerrox, kNaif, kVarie, "--parties", "100000", "--concurrence", "2"}},
      {"vérificateur", VORPEX_VERIF, {bloque}},
      // The game examines the libraries of its folder as it starts.
      {"découverte",
       "/bin/sh",
       {"-c", "cd \"$0\" && QT_QPA_PLATFORM=offscreen exec \"$1\"", Fixture("verif"),
        VORPEX_PROGRAMME}},
  };
  for (const auto& c : cas) {
    Processus::TProcessus p = Lance(c.arguments, c.programme);
    // At work: its hosts are there, and a player of theirs.
    std::vector<int> tous;
    for (int i = 0; i < 200 && tous.size() < 4; ++i) {
      std::this_thread::sleep_for(10ms);
      tous = Descendance(p.Pid());
    }
    ASSERT_GE(tous.size(), 3u) << c.quoi;
    tous = Descendance(p.Pid());
    ::kill(p.Pid(), SIGKILL);
    p.Tue();
    const auto fin = std::chrono::steady_clock::now() + 1s;
    std::vector<int> restants;
    do {
      restants.clear();
      for (int pid : tous) {
        if (pid != p.Pid() && Vivant(pid)) restants.push_back(pid);
      }
      if (restants.empty()) break;
      std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < fin);
    EXPECT_TRUE(restants.empty()) << c.quoi << " : " << restants.size() << " processus restent";
  }
}

// Where the kernel refuses namespaces, the run says so once, writes it in the file, and
// plays the same games.
TEST_F(Arene, WithoutNamespacesTheRunSaysSoOnceRecordsItAndPlaysTheSameGames) {
  const std::vector<std::string> match = {kNaif,           kFerrox, "--parties", "4",
                                          "--concurrence", "2",     "--sortie"};
  auto avec = match;
  avec.push_back(Ici("avec.jsonl"));
  ASSERT_EQ(Execute(avec).Code, 0);
  auto sans = match;
  sans.push_back(Ici("sans.jsonl"));
  const TExecution e = Execute(SansEspaces(VORPEX_ARENE, sans), "/usr/bin/unshare");
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  const std::string message = "vorpex-arene : le système refuse les espaces de noms du noyau (";
  const auto premier = e.Erreurs.find(message);
  ASSERT_NE(premier, std::string::npos) << e.Erreurs;
  EXPECT_EQ(e.Erreurs.find(message, premier + 1), std::string::npos) << e.Erreurs;
  const std::string isolement = json::parse(Lignes(Ici("sans.jsonl"))[0])["isolement"];
  EXPECT_TRUE(isolement.starts_with("aucun : pas d'espaces de noms (unshare : ")) << isolement;
  EXPECT_EQ(Parties(Ici("sans.jsonl")), Parties(Ici("avec.jsonl")));
  EXPECT_FALSE(json::parse(Lignes(Ici("avec.jsonl"))[0]).contains("isolement"));

  // A file says how its games were played: it is not completed another way.
  const std::string avant = Contenu(Ici("sans.jsonl"));
  sans.push_back("--reprendre");
  const TExecution reprise = Execute(sans);
  EXPECT_EQ(reprise.Code, 1);
  EXPECT_NE(reprise.Erreurs.find("ce match a été commencé sans l'isolement du noyau"),
            std::string::npos)
      << reprise.Erreurs;
  EXPECT_EQ(Contenu(Ici("sans.jsonl")), avant);
}
