// vorpex-arene as people run it: real libraries, real host processes, real files and signals.
#include "Arene.h"

using namespace arene;

TEST_F(Arene, FerroxBeatsTheNaivePlayerAndTheFileDoesNotDependOnConcurrency) {
  std::vector<std::vector<std::string>> fichiers;
  for (const char* concurrence : {"1", "3"}) {
    const std::string fichier = Ici(std::string("k") + concurrence + ".jsonl");
    const TExecution e = Execute({kFerrox, kNaif, "--parties", "7", "--concurrence", concurrence,
                                  "--sortie", fichier, "--bilan-json", Ici("bilan.json")});
    ASSERT_EQ(e.Code, 0) << e.Erreurs;
    EXPECT_NE(e.Sortie.find("Résultats de A : 8 victoires, 0 nulles, 0 défaites"),
              std::string::npos)
        << e.Sortie;
    const json bilan = json::parse(Contenu(Ici("bilan.json")));
    EXPECT_EQ(bilan["resultats"]["victoires"], 8);
    EXPECT_EQ(bilan["pentanomial"], json::array({0, 0, 0, 0, 4}));

    const std::vector<std::string> lignes = Lignes(fichier);
    ASSERT_EQ(lignes.size(), 9u);
    const json entete = json::parse(lignes[0]);
    EXPECT_EQ(entete["match"]["joueurs"]["A"]["nom"], "Ferrox (V1.1)");
    EXPECT_EQ(entete["match"]["ouvertures"]["graine"], 1);
    EXPECT_EQ(entete["match"]["parties"], 8);
    for (int n = 1; n <= 8; ++n) {
      const json partie = json::parse(lignes[static_cast<std::size_t>(n)]);
      EXPECT_EQ(partie["partie"], n);
      EXPECT_EQ(partie["paire"], (n + 1) / 2);
      EXPECT_EQ(partie["cote1"], n % 2 ? "A" : "B");
      EXPECT_EQ(partie["gagnant"], "A");
      EXPECT_EQ(partie["raison"], "fin");
      EXPECT_EQ(partie["coups"].size(), partie["plis"]);
      const json& a = partie["mesures"]["A"];
      EXPECT_EQ(a["ns"].size(), a["coups"]);
      EXPECT_GT(a["ns_total"], 0);
      EXPECT_GT(a["cycles_total"], 0);
    }
    fichiers.push_back(SansMesures(lignes));
  }
  EXPECT_EQ(fichiers[0], fichiers[1]);
}

TEST_F(Arene, EachGameStartsEachPlayerFromAFreshLoad) {
  // From the start position, games with the same colours are the same game, though these
  // players carry state from one move to the next; the system keeps the second loaded.
  for (const char* joueur : {"ferrox/Ferrox.so", "arene/varie.so", "arene/tenace.so"}) {
    const std::string fichier = Ici(fs::path(joueur).stem().string() + ".jsonl");
    const TExecution e = Execute({Fixture(joueur), kFerrox, "--parties", "4", "--ouvertures", "0",
                                  "--concurrence", "1", "--sortie", fichier});
    ASSERT_EQ(e.Code, 0) << e.Erreurs;
    const auto lignes = Lignes(fichier);
    ASSERT_EQ(lignes.size(), 5u);
    const auto coups = [&](int n) {
      return json::parse(lignes[static_cast<std::size_t>(n)])["coups"];
    };
    EXPECT_EQ(coups(1), coups(3)) << joueur;
    EXPECT_EQ(coups(2), coups(4)) << joueur;
    EXPECT_GT(coups(1).size(), 4u);
  }
}

TEST_F(Arene, APlayerThatFailsLosesEachGameWithTheReasonAndTheRunGoesOn) {
  const struct {
    const char* joueur;
    const char* raison;
  } cas[] = {
      {"arene/plante.so", "plantage"},
      {"arene/boucle.so", "temps"},
      {"arene/corrompt.so", "reponse"},
      {"arene/illegal.so", "illegal"},
  };
  for (const auto& c : cas) {
    const std::string fichier = Ici(fs::path(c.joueur).stem().string() + ".jsonl");
    const TExecution e =
        Execute({Fixture(c.joueur), kNaif, "--parties", "4", "--temps-max", "200", "--concurrence",
                 "2", "--sortie", fichier, "--rapport", Ici("rapport.html")});
    ASSERT_EQ(e.Code, 0) << c.joueur << e.Erreurs;
    const auto lignes = Lignes(fichier);
    ASSERT_EQ(lignes.size(), 5u) << c.joueur;
    for (std::size_t n = 1; n < lignes.size(); ++n) {
      const json partie = json::parse(lignes[n]);
      EXPECT_EQ(partie["raison"], c.raison) << lignes[n];
      EXPECT_EQ(partie["fautif"], "A") << lignes[n];
      EXPECT_EQ(partie["gagnant"], "B") << lignes[n];
      EXPECT_TRUE(partie["detail"].is_string()) << lignes[n];
    }
    EXPECT_NE(e.Sortie.find("0 victoires, 0 nulles, 4 défaites"), std::string::npos) << e.Sortie;
    // The report gives each lost game the command that replays it.
    EXPECT_NE(Contenu(Ici("rapport.html")).find("Vorpex --revoir " + fichier + " --partie 4"),
              std::string::npos)
        << c.joueur;
  }
}

TEST_F(Arene, APlayerThatCannotBeUsedStopsTheRunBeforeTheFirstGame) {
  const struct {
    std::string a, b;
    const char* message;
  } cas[] = {
      {Fixture("divers/y.so"), kNaif, "divers/y.so : ne se charge pas ("},
      {kFerrox, Fixture("divers/absent.so"), "divers/absent.so : ne se charge pas ("},
      {kFerrox, Fixture("divers/taille8.so"), "taille8.so : GetBoardSize rend 8 au lieu de 7"},
      {Fixture("divers/sanscalcul.so"), kNaif, "sanscalcul.so : n'exporte pas ComputeMove"},
  };
  for (const auto& c : cas) {
    const TExecution e = Execute({c.a, c.b, "--sortie", Ici("rien.jsonl")});
    EXPECT_EQ(e.Code, 2) << c.message;
    EXPECT_NE(e.Erreurs.find(c.message), std::string::npos) << e.Erreurs;
    EXPECT_FALSE(fs::exists(Ici("rien.jsonl")));
  }
}

TEST_F(Arene, ARunKilledOrInterruptedResumesIntoTheUninterruptedFile) {
  const std::vector<std::string> match = {kFerrox,        kFerrox, "--parties",     "1500",
                                          "--ouvertures", "2",     "--concurrence", "2",
                                          "--silencieux"};
  const auto avec = [&match](std::vector<std::string> plus) {
    plus.insert(plus.begin(), match.begin(), match.end());
    return plus;
  };
  const TExecution reference = Execute(avec({"--sortie", Ici("reference.jsonl")}));
  ASSERT_EQ(reference.Code, 0) << reference.Erreurs;
  const auto attendu = SansMesures(Lignes(Ici("reference.jsonl")));
  ASSERT_EQ(attendu.size(), 1501u);

  for (const bool tue : {true, false}) {
    const fs::path fichier = Ici(tue ? "tue.jsonl" : "interrompu.jsonl");
    auto p = Lance(avec({"--sortie", fichier}));
    AttendsLignes(fichier, 100);
    if (tue) {
      EXPECT_EQ(p.Tue().Texte(), "signal 9 (SIGKILL)");
    } else {
      p.Interromps();
      const TExecution e = Termine(p);
      EXPECT_EQ(e.Code, 130) << e.Erreurs;
      EXPECT_NE(e.Sortie.find("Parties : "), std::string::npos) << e.Sortie;
      // What an interrupted run leaves is whole: every line is a game, in order.
      const auto lignes = Lignes(fichier);
      ASSERT_LT(lignes.size(), attendu.size());
      for (std::size_t n = 1; n < lignes.size(); ++n) {
        EXPECT_EQ(SansMesures(lignes[n]), attendu[n]) << n;
      }
    }
    ASSERT_LT(Lignes(fichier).size(), attendu.size()) << "the run ended before it was stopped";
    const TExecution reprise = Execute(avec({"--sortie", fichier, "--reprendre"}));
    ASSERT_EQ(reprise.Code, 0) << reprise.Erreurs;
    EXPECT_EQ(SansMesures(Lignes(fichier)), attendu) << (tue ? "tué" : "interrompu");
    EXPECT_NE(reprise.Sortie.find("Parties : 1500 sur 1500"), std::string::npos);
  }
}

TEST_F(Arene, ATornLastLineIsLeftOutAndItsGamePlayedAgain) {
  const std::vector<std::string> match = {kFerrox, kNaif,      "--parties",
                                          "6",     "--sortie", Ici("m.jsonl")};
  ASSERT_EQ(Execute(match).Code, 0);
  const std::string entier = Contenu(Ici("m.jsonl"));
  const auto attendu = SansMesures(Lignes(Ici("m.jsonl")));
  // Cut in the middle of the last line, as a run killed while writing it leaves it.
  fs::resize_file(Ici("m.jsonl"), entier.size() - 40);

  auto reprise = match;
  reprise.push_back("--reprendre");
  const TExecution e = Execute(reprise);
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  EXPECT_NE(e.Erreurs.find("sa dernière ligne, incomplète, est retirée"), std::string::npos);
  EXPECT_EQ(SansMesures(Lignes(Ici("m.jsonl"))), attendu);
}

TEST_F(Arene, TheSprtStopsAtTheSamePairWhateverTheConcurrency) {
  std::vector<std::vector<std::string>> fichiers;
  for (const char* concurrence : {"1", "2"}) {
    const std::string fichier = Ici(std::string("s") + concurrence + ".jsonl");
    const TExecution e = Execute({kFerrox, kNaif, "--parties", "200", "--sprt", "0", "50",
                                  "--concurrence", concurrence, "--sortie", fichier});
    ASSERT_EQ(e.Code, 0) << e.Erreurs;
    EXPECT_NE(e.Sortie.find("H1 acceptée"), std::string::npos) << e.Sortie;
    fichiers.push_back(SansMesures(Lignes(fichier)));
    EXPECT_LT(fichiers.back().size(), 201u);
  }
  EXPECT_EQ(fichiers[0], fichiers[1]);
}

TEST_F(Arene, OpeningsComeFromAFileInTurnAndABadLineStopsTheRun) {
  std::ofstream(Ici("ouvertures.txt")) << "A1->B2 G1->F2\nG7->E5\n";
  const TExecution e = Execute({kFerrox, kNaif, "--parties", "6", "--fichier-ouvertures",
                                Ici("ouvertures.txt"), "--sortie", Ici("o.jsonl")});
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  const auto lignes = Lignes(Ici("o.jsonl"));
  ASSERT_EQ(lignes.size(), 7u);
  const char* attendues[] = {"A1->B2 G1->F2", "A1->B2 G1->F2", "G7->E5",
                             "G7->E5",        "A1->B2 G1->F2", "A1->B2 G1->F2"};
  for (std::size_t n = 1; n < lignes.size(); ++n) {
    EXPECT_EQ(json::parse(lignes[n])["ouverture"], attendues[n - 1]);
  }
  EXPECT_EQ(json::parse(lignes[0])["match"]["ouvertures"]["nombre"], 2);

  std::ofstream(Ici("faux.txt")) << "A1->B2\nA1->B9\n";
  const TExecution faux = Execute(
      {kFerrox, kNaif, "--fichier-ouvertures", Ici("faux.txt"), "--sortie", Ici("f.jsonl")});
  EXPECT_EQ(faux.Code, 1);
  EXPECT_NE(faux.Erreurs.find("faux.txt, ligne 2 : « A1->B9 » n'est pas un coup"),
            std::string::npos)
      << faux.Erreurs;
  EXPECT_FALSE(fs::exists(Ici("f.jsonl")));
}

TEST_F(Arene, ABadCommandLineOrAFileOfAnotherMatchIsRefusedAndTouchesNothing) {
  std::ofstream(Ici("autre.jsonl")) << "{\"vorpex_arene\":1,\"match\":{\"parties\":2}}\n";
  const std::string autre = Contenu(Ici("autre.jsonl"));
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cas[] = {
      {{kFerrox}, "il faut deux bibliothèques de joueurs"},
      {{kFerrox, kNaif, "--parties", "0"}, "« 0 » n'est pas un entier au moins égal à 1"},
      {{kFerrox, kNaif, "--sprt", "0", "5", "0.05"}, "--sprt attend ELO0 ELO1"},
      {{kFerrox, kNaif, "--reprendre"}, "--reprendre"},
      {{kFerrox, kNaif, "--ouvertures", "2", "--fichier-ouvertures", "x"}, "incompatibles"},
      {{kFerrox, kNaif, "--sortie", Ici("autre.jsonl")}, "existe déjà"},
      {{kFerrox, kNaif, "--sortie", Ici("autre.jsonl"), "--reprendre"}, "celui d'un autre match"},
  };
  for (const auto& c : cas) {
    const TExecution e = Execute(c.arguments);
    EXPECT_EQ(e.Code, 1) << c.message;
    EXPECT_NE(e.Erreurs.find(c.message), std::string::npos) << e.Erreurs;
  }
  EXPECT_EQ(Contenu(Ici("autre.jsonl")), autre);

  const TExecution aide = Execute({"--help"});
  EXPECT_EQ(aide.Code, 0);
  EXPECT_NE(aide.Sortie.find("--temps-max"), std::string::npos);
  EXPECT_NE(aide.Sortie.find("Temps maximal d'un coup"), std::string::npos);
}
