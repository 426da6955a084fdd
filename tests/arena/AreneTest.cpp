// vorpex-arene as people run it: real libraries, real host processes, real files and signals.
#include "tests/common/Arene.h"

using namespace arene;

// The same match is run at concurrency 1 and 3, each writing its own file, and the two files are
// compared at the end.
TEST_F(Arene, FerroxBeatsTheNaivePlayerAndTheFileDoesNotDependOnConcurrency) {
  std::vector<std::vector<std::string>> fichiers;
  for (const char* concurrence : {"1", "3"}) {
    const std::string fichier = Ici(std::string("k") + concurrence + ".jsonl");
    // Seven games are asked for, yet eight are expected below: the run plays whole pairs, so 7
    // becomes 4 pairs of 2.
    const TExecution e = Execute({kFerrox, kNaif, "--parties", "7", "--concurrence", concurrence,
                                  "--sortie", fichier, "--bilan-json", Ici("bilan.json")});
    ASSERT_EQ(e.Code, 0) << e.Erreurs;
    EXPECT_NE(e.Sortie.find("Résultats de A : 8 victoires, 0 défaite (pas de nulle dans ce jeu"),
              std::string::npos)
        << e.Sortie;
    const json bilan = json::parse(Contenu(Ici("bilan.json")));
    EXPECT_EQ(bilan["resultats"]["victoires"], 8);
    // All 4 pairs in the last slot: A took both games of every pair.
    EXPECT_EQ(bilan["pentanomial"], json::array({0, 0, 0, 0, 4}));

    const std::vector<std::string> lignes = Lignes(fichier);
    // A header line followed by one line per game: 1 + 8 = 9.
    ASSERT_EQ(lignes.size(), 9u);
    const json entete = json::parse(lignes[0]);
    EXPECT_EQ(entete["match"]["joueurs"]["A"]["nom"], "Ferrox (V1.1)");
    EXPECT_EQ(entete["match"]["ouvertures"]["graine"], 1);
    EXPECT_EQ(entete["match"]["parties"], 8);
    for (int n = 1; n <= 8; ++n) {
      const json partie = json::parse(lignes[static_cast<std::size_t>(n)]);
      EXPECT_EQ(partie["partie"], n);
      // Games 1 and 2 make pair 1, games 3 and 4 pair 2, and so on: (n + 1) / 2 with integer
      // division.
      EXPECT_EQ(partie["paire"], (n + 1) / 2);
      // Within a pair the sides swap: A plays on side 1 in odd games and B in even ones.
      EXPECT_EQ(partie["cote1"], n % 2 ? "A" : "B");
      EXPECT_EQ(partie["gagnant"], "A");
      EXPECT_EQ(partie["raison"], "fin");
      // The move list has one entry per ply the line reports.
      EXPECT_EQ(partie["coups"].size(), partie["plis"]);
      const json& a = partie["mesures"]["A"];
      // One thinking time per move A made.
      EXPECT_EQ(a["ns"].size(), a["coups"]);
      EXPECT_GT(a["ns_total"], 0);
      EXPECT_GT(a["cycles_total"], 0);
    }
    // Timings differ from run to run, so only what is left once they are cut off is compared.
    fichiers.push_back(SansMesures(lignes));
  }
  // Equal files mean lines are written in game order, whatever order the concurrent games finish
  // in.
  EXPECT_EQ(fichiers[0], fichiers[1]);
}

TEST_F(Arene, EachGameStartsEachPlayerFromAFreshLoad) {
  // From the start position, games with the same colours are the same game, though these
  // players carry state from one move to the next; the system keeps the second loaded.
  for (const char* joueur : {"ferrox/Ferrox.so", "arene/varie.so", "arene/tenace.so"}) {
    const std::string fichier = Ici(fs::path(joueur).stem().string() + ".jsonl");
    // With no openings every game starts from the start position; in 4 games, games 1 and 3 have
    // the same colours, as do 2 and 4.
    const TExecution e = Execute({Fixture(joueur), kFerrox, "--parties", "4", "--ouvertures", "0",
                                  "--concurrence", "1", "--sortie", fichier});
    ASSERT_EQ(e.Code, 0) << e.Erreurs;
    const auto lignes = Lignes(fichier);
    ASSERT_EQ(lignes.size(), 5u);
    const auto coups = [&](int n) {
      return json::parse(lignes[static_cast<std::size_t>(n)])["coups"];
    };
    // Identical move lists mean no state a player keeps between moves survived into its next game.
    EXPECT_EQ(coups(1), coups(3)) << joueur;
    EXPECT_EQ(coups(2), coups(4)) << joueur;
    // Longer than a few moves, so that the equality above is not that of two trivially short
    // games.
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
  // Each failing player meets the naive one with a 200 ms limit per move and two games at a time.
  for (const auto& c : cas) {
    const std::string fichier = Ici(fs::path(c.joueur).stem().string() + ".jsonl");
    const TExecution e =
        Execute({Fixture(c.joueur), kNaif, "--parties", "4", "--temps-max", "200", "--concurrence",
                 "2", "--sortie", fichier, "--rapport", Ici("rapport.html")});
    ASSERT_EQ(e.Code, 0) << c.joueur << e.Erreurs;
    const auto lignes = Lignes(fichier);
    // The header and all 4 games: the run went on after each fault.
    ASSERT_EQ(lignes.size(), 5u) << c.joueur;
    for (std::size_t n = 1; n < lignes.size(); ++n) {
      const json partie = json::parse(lignes[n]);
      EXPECT_EQ(partie["raison"], c.raison) << lignes[n];
      EXPECT_EQ(partie["fautif"], "A") << lignes[n];
      EXPECT_EQ(partie["gagnant"], "B") << lignes[n];
      EXPECT_TRUE(partie["detail"].is_string()) << lignes[n];
      // The move over the limit counts among its thinking times: the slowest looks slowest.
      if (std::string(c.raison) == "temps") {
        // A limit of 200 ms is 200e6 ns, so the move that ran over shows a maximum of at least
        // that.
        EXPECT_GE(partie["mesures"]["A"]["ns_max"].get<double>(), 200e6) << lignes[n];
      }
    }
    // Every game is lost by the failing player.
    EXPECT_NE(e.Sortie.find("0 victoire, 4 défaites"), std::string::npos) << e.Sortie;
    // Each game lost by a fault is named, so that it can be found in the file.
    EXPECT_NE(e.Sortie.find(std::string("Parties perdues par A sur une faute : 1 (") + c.raison),
              std::string::npos)
        << e.Sortie;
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
    // Exit code 3 marks an unusable player, apart from 2 for a bad command line and 1 for an
    // unreadable file.
    EXPECT_EQ(e.Code, 3) << c.message;
    EXPECT_NE(e.Erreurs.find(c.message), std::string::npos) << e.Erreurs;
    // The run stops before any output file is created.
    EXPECT_FALSE(fs::exists(Ici("rien.jsonl")));
  }
}

// However the run is stopped, the file holds only whole games, each as the uninterrupted run
// has it, and --reprendre completes it into that run's file. A batch system that cancels a job
// signals every process of it at once, the hosts and their players too: no game in flight is
// written, and none is charged to a player.
TEST_F(Arene, ARunKilledOrStoppedResumesIntoTheUninterruptedFile) {
  // 600 games with 2 openings, two at a time and without progress output, so that there is time to
  // stop it midway.
  const std::vector<std::string> match = {kFerrox,        kFerrox, "--parties",     "600",
                                          "--ouvertures", "2",     "--concurrence", "2",
                                          "--silencieux"};
  const auto avec = [&match](std::vector<std::string> plus) {
    plus.insert(plus.begin(), match.begin(), match.end());
    return plus;
  };
  const TExecution reference = Execute(avec({"--sortie", Ici("reference.jsonl")}));
  ASSERT_EQ(reference.Code, 0) << reference.Erreurs;
  const auto attendu = SansMesures(Lignes(Ici("reference.jsonl")));
  // The header and 600 games.
  ASSERT_EQ(attendu.size(), 601u);

  // Killed outright, interrupted, or every process of the run sent SIGTERM.
  enum TArret { Tue, Interrompu, TermePourTous };
  for (const TArret arret : {Tue, Interrompu, TermePourTous}) {
    const fs::path fichier = Ici("arret" + std::to_string(arret) + ".jsonl");
    auto p = Lance(avec({"--sortie", fichier}));
    // 60 lines is the header and 59 games: the run is well under way but far from its 601 lines.
    AttendsLignes(fichier, 60);
    if (arret == Tue) {
      EXPECT_EQ(p.Tue().Texte(), "signal 9 (SIGKILL)");
    } else {
      if (arret == Interrompu) {
        p.Interromps();
      } else {
        // The players and hosts first, the arena last: the worst order for it.
        const std::vector<int> tous = Descendance(p.Pid());
        for (auto pid = tous.rbegin(); pid != tous.rend(); ++pid) ::kill(*pid, SIGTERM);
      }
      const TExecution e = Termine(p);
      // Termine has already checked that the process exited rather than died of the signal, so 130
      // is the program's own exit code for a stop, here for SIGTERM as well.
      EXPECT_EQ(e.Code, 130) << e.Erreurs;
      EXPECT_NE(e.Sortie.find("Parties : "), std::string::npos) << e.Sortie;
      // What a stopped run leaves is whole: every line is a game, in order.
      const auto lignes = Lignes(fichier);
      // Fewer lines than the reference: the run really was cut short.
      ASSERT_LT(lignes.size(), attendu.size());
      for (std::size_t n = 1; n < lignes.size(); ++n) {
        EXPECT_EQ(SansMesures(lignes[n]), attendu[n]) << n;
      }
    }
    // This holds for all three stops, the kill included, where nothing else of the stopped run is
    // checked.
    ASSERT_LT(Lignes(fichier).size(), attendu.size()) << "the run ended before it was stopped";
    // The same match resumed into the same file must end exactly as the reference.
    const TExecution reprise = Execute(avec({"--sortie", fichier, "--reprendre"}));
    ASSERT_EQ(reprise.Code, 0) << reprise.Erreurs;
    // Line by line, so that a difference shows whole.
    const auto repris = SansMesures(Lignes(fichier));
    EXPECT_EQ(repris.size(), attendu.size()) << arret;
    // The first difference is reported with both lines, then the loop stops so as not to flood the
    // output.
    for (std::size_t n = 0; n < std::min(repris.size(), attendu.size()); ++n) {
      if (repris[n] != attendu[n]) {
        ADD_FAILURE() << arret << ", ligne " << n << " :\n" << repris[n] << "\n" << attendu[n];
        break;
      }
    }
    // The summary counts the games kept from the stopped run together with those just played.
    EXPECT_NE(reprise.Sortie.find("Parties : 600 sur 600"), std::string::npos);
  }
}

TEST_F(Arene, AResumeReplaysATornLastLineOrAMissingGameInOrderButStopsAtADamagedLine) {
  const std::vector<std::string> match = {kFerrox, kNaif,      "--parties",
                                          "6",     "--sortie", Ici("m.jsonl")};
  // A complete run first, whose lines serve as the expected file for every step below.
  ASSERT_EQ(Execute(match).Code, 0);
  const std::string entier = Contenu(Ici("m.jsonl"));
  const auto attendu = SansMesures(Lignes(Ici("m.jsonl")));
  // Cut in the middle of the last line, as a run killed while writing it leaves it.
  fs::resize_file(Ici("m.jsonl"), entier.size() - 40);

  auto reprise = match;
  reprise.push_back("--reprendre");
  const TExecution e = Execute(reprise);
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  // The torn last line is removed and reported on the error output, and the game is played again.
  EXPECT_NE(e.Erreurs.find("sa dernière ligne, incomplète, est retirée"), std::string::npos);
  EXPECT_EQ(SansMesures(Lignes(Ici("m.jsonl"))), attendu);

  // A game missing in the middle is played, and the file stays in the order of the games.
  std::vector<std::string> lignes = Lignes(Ici("m.jsonl"));
  // Index 3 is game 3, since index 0 is the header.
  lignes.erase(lignes.begin() + 3);
  std::string sansLa3;
  for (const std::string& l : lignes) sansLa3 += l + "\n";
  std::ofstream(Ici("m.jsonl"), std::ios::binary) << sansLa3;
  const TExecution trou = Execute(reprise);
  ASSERT_EQ(trou.Code, 0) << trou.Erreurs;
  // The resume reports the gap, and the replayed game is put back in its place.
  EXPECT_NE(trou.Erreurs.find("des parties y manquaient"), std::string::npos) << trou.Erreurs;
  EXPECT_EQ(SansMesures(Lignes(Ici("m.jsonl"))), attendu);

  // A whole line that is not a game is damage, not a torn end: the run stops, the file stays.
  lignes = Lignes(Ici("m.jsonl"));
  // Index 4 holds game 4; it becomes a full line ending in a newline but is not valid JSON.
  lignes[4] = "{\"partie\":4,";
  std::string abime;
  for (const std::string& l : lignes) abime += l + "\n";
  std::ofstream(Ici("m.jsonl"), std::ios::binary) << abime;
  const TExecution refus = Execute(reprise);
  EXPECT_EQ(refus.Code, 1);
  EXPECT_NE(refus.Erreurs.find("m.jsonl, ligne 5 : cette ligne complète n'est pas du JSON"),
            std::string::npos)
      << refus.Erreurs;
  // The damaged file is left byte for byte as it was.
  EXPECT_EQ(Contenu(Ici("m.jsonl")), abime);
}

TEST_F(Arene, TheSprtStopsAtTheSamePairWhateverTheConcurrency) {
  std::vector<std::vector<std::string>> fichiers;
  for (const char* concurrence : {"1", "2"}) {
    const std::string fichier = Ici(std::string("s") + concurrence + ".jsonl");
    // An SPRT between 0 and 50 Elo, with at most 200 games.
    const TExecution e = Execute({kFerrox, kNaif, "--parties", "200", "--sprt", "0", "50",
                                  "--concurrence", concurrence, "--sortie", fichier});
    ASSERT_EQ(e.Code, 0) << e.Erreurs;
    EXPECT_NE(e.Sortie.find("H1 acceptée"), std::string::npos) << e.Sortie;
    fichiers.push_back(SansMesures(Lignes(fichier)));
    // Fewer than 201 lines: the test decided before all 200 games were played.
    EXPECT_LT(fichiers.back().size(), 201u);
  }
  // The same stop at both concurrencies means the decision is taken in pair order, not in the
  // order games finish.
  EXPECT_EQ(fichiers[0], fichiers[1]);

  // The same test on the normalised scale: said in the file, the summary and its JSON.
  const TExecution n =
      Execute({kFerrox, kNaif, "--parties", "200", "--sprt", "0", "50", "--sprt-normalise",
               "--sortie", Ici("n.jsonl"), "--bilan-json", Ici("n.json")});
  ASSERT_EQ(n.Code, 0) << n.Erreurs;
  // The header records which scale the test used.
  EXPECT_EQ(json::parse(Lignes(Ici("n.jsonl"))[0])["match"]["sprt"]["modele"], "normalise");
  EXPECT_NE(n.Sortie.find("SPRT en Elo normalisé : H0 : A n'est pas plus fort que B"),
            std::string::npos)
      << n.Sortie;
  EXPECT_NE(n.Sortie.find("Elo normalisé par paires : "), std::string::npos) << n.Sortie;
  const json bilan = json::parse(Contenu(Ici("n.json")));
  EXPECT_EQ(bilan["sprt"]["unite"], "Elo normalisé");
  EXPECT_EQ(bilan["sprt"]["decision"], "H1");
  // Every game won: the estimate is +inf, told apart from -inf.
  EXPECT_EQ(bilan["elo"]["elo"], "+inf");
  // The plain estimate stays on the logistic scale even when the test is normalised; a score of 1
  // makes it infinite.
  EXPECT_EQ(bilan["elo"]["unite"], "logistique");
}

TEST_F(Arene, OpeningsComeFromAFileInTurnAndABadLineStopsTheRun) {
  // Two openings: the first of two moves, the second of one.
  std::ofstream(Ici("ouvertures.txt")) << "A1->B2 G1->F2\nG7->E5\n";
  const TExecution e = Execute({kFerrox, kNaif, "--parties", "6", "--fichier-ouvertures",
                                Ici("ouvertures.txt"), "--sortie", Ici("o.jsonl")});
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  const auto lignes = Lignes(Ici("o.jsonl"));
  ASSERT_EQ(lignes.size(), 7u);
  // Each pair takes the next opening, and the file starts over when it runs out: pairs 1 and 3 get
  // the first, pair 2 the second.
  const char* attendues[] = {"A1->B2 G1->F2", "A1->B2 G1->F2", "G7->E5",
                             "G7->E5",        "A1->B2 G1->F2", "A1->B2 G1->F2"};
  for (std::size_t n = 1; n < lignes.size(); ++n) {
    EXPECT_EQ(json::parse(lignes[n])["ouverture"], attendues[n - 1]);
  }
  // The header records how many openings the file held.
  EXPECT_EQ(json::parse(lignes[0])["match"]["ouvertures"]["nombre"], 2);

  std::ofstream(Ici("faux.txt")) << "A1->B2\nA1->B9\n";
  const TExecution faux = Execute(
      {kFerrox, kNaif, "--fichier-ouvertures", Ici("faux.txt"), "--sortie", Ici("f.jsonl")});
  EXPECT_EQ(faux.Code, 1);
  // The error names the file and the line, counted from 1.
  EXPECT_NE(faux.Erreurs.find("faux.txt, ligne 2 : « A1->B9 » n'est pas un coup"),
            std::string::npos)
      << faux.Erreurs;
  // A bad opening file stops the run before any output file is created.
  EXPECT_FALSE(fs::exists(Ici("f.jsonl")));
}

TEST_F(Arene, ABadCommandLineOrFileIsRefusedInFrenchAndTouchesNothing) {
  // A header of a match of 2 games, so that a run against kFerrox and kNaif sees a file of another
  // match.
  std::ofstream(Ici("autre.jsonl")) << "{\"vorpex_arene\":1,\"match\":{\"parties\":2}}\n";
  const std::string autre = Contenu(Ici("autre.jsonl"));
  fs::create_directories(Ici("dossier"));
  // 2: the command line makes no match; 1: a file cannot be read, or is another match's.
  const struct {
    std::vector<std::string> arguments;
    int code;
    const char* message;
  } cas[] = {
      {{kFerrox}, 2, "il faut deux joueurs, A et B"},
      {{kFerrox, kNaif, "--parties", "0"}, 2, "--parties : « 0 » n'est pas un entier de 1 à"},
      {{kFerrox, kNaif, "--parties", "2", "--parties", "4"}, 2, "--parties est donnée deux fois"},
      {{kFerrox, kNaif, "--parties"}, 2, "--parties attend une valeur"},
      {{kFerrox, kNaif, "--sprt", "0", "5", "0.05"}, 2, "--sprt attend ELO0 ELO1"},
      {{kFerrox, kNaif, "--sprt", "0", "10", "0.6", "0.6"}, 2, "ALPHA et BETA doivent être"},
      {{kFerrox, kNaif, "--sprt", "10", "0"}, 2, "ELO0 doit être plus petit que ELO1"},
      {{kFerrox, kNaif, "--sprt", "0", "inf"}, 2, "« inf » n'est pas un nombre"},
      {{kFerrox, kNaif, "--sprt-normalise"}, 2, "--sprt-normalise ne va pas sans --sprt"},
      {{kFerrox, kNaif, "--attente-active", "1e300"}, 2, "« 1e300 » n'est pas un nombre de 0 à"},
      {{kFerrox, kNaif, "--attente-active", "-5"}, 2, "« -5 » n'est pas un nombre de 0 à"},
      {{kFerrox, kNaif, "--reprendre"}, 2, "--reprendre ne va pas sans --sortie"},
      {{kFerrox, kNaif, "--ouvertures", "2", "--fichier-ouvertures", "x"}, 2, "exclut"},
      {{kFerrox, kNaif, "--inconnue"}, 2, "argument inattendu : --inconnue"},
      {{kFerrox, kNaif, "--fichier-ouvertures", Ici("absente.txt")}, 1, "n'existe pas"},
      {{kFerrox, kNaif, "--fichier-ouvertures", Ici("dossier")}, 1, "c'est un dossier"},
      {{kFerrox, kNaif, "--sortie", Ici("autre.jsonl")}, 1, "existe déjà"},
      {{kFerrox, kNaif, "--sortie", Ici("autre.jsonl"), "--reprendre"},
       1,
       "ligne 1 : ce n'est pas"},
  };
  for (const auto& c : cas) {
    const TExecution e = Execute(c.arguments);
    EXPECT_EQ(e.Code, c.code) << c.message << "\n" << e.Erreurs;
    EXPECT_NE(e.Erreurs.find(c.message), std::string::npos) << e.Erreurs;
    // The parser's and the system's English stays out.
    for (const char* anglais :
         {"required", "Expected", "expected", "allowed", "such file", "json."}) {
      EXPECT_EQ(e.Erreurs.find(anglais), std::string::npos) << e.Erreurs;
    }
  }
  // No case, not even an existing output file or a resume into it, changed this file.
  EXPECT_EQ(Contenu(Ici("autre.jsonl")), autre);

  for (const char* aide : {"--help", "--aide"}) {
    const TExecution e = Execute({aide});
    EXPECT_EQ(e.Code, 0);
    // Each of the two help options prints the full help and exits with 0.
    EXPECT_NE(e.Sortie.find("Temps maximal d'un coup"), std::string::npos) << aide;
    EXPECT_NE(e.Sortie.find("Le jeu n'a pas de nulle"), std::string::npos) << aide;
    EXPECT_NE(e.Sortie.find("en Elo logistique"), std::string::npos) << aide;
  }
  // The fusion command has a help of its own, listing its own options.
  const TExecution fusion = Execute({"fusion", "--aide"});
  EXPECT_EQ(fusion.Code, 0);
  EXPECT_NE(fusion.Sortie.find("--partiel"), std::string::npos) << fusion.Sortie;
  EXPECT_NE(fusion.Sortie.find("--silencieux"), std::string::npos) << fusion.Sortie;
}
