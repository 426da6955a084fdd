// Tournaments run as people run them: a folder of players, some broken, ranked in one run
// whose file does not depend on how it was run.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "tests/common/Arene.h"

using namespace arene;

namespace {

class TournoiArene : public Arene {
 protected:
  // A folder of entries: two players, one that crashes at its first move, one the host
  // refuses, and a second copy of the first.
  fs::path Dossier() {
    const fs::path dossier = Ici("joueurs");
    fs::create_directories(dossier);
    for (const char* f :
         {"ferrox/naif.so", "arene/varie.so", "arene/plante.so", "divers/taille8.so"})
      fs::copy_file(Fixture(f), dossier / fs::path(f).filename());
    fs::copy_file(Fixture("ferrox/naif.so"), dossier / "naif-bis.so");
    return dossier;
  }

  TExecution Joue(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "tournoi");
    arguments.push_back("--silencieux");
    return Execute(arguments);
  }
};

json Entete(const fs::path& fichier) {
  return json::parse(Lignes(fichier).front());
}

}  // namespace

TEST_F(TournoiArene, AFoldersPlayersAreRankedTheRefusedLeftOutWithTheirReasonEachContentOnce) {
  const TExecution e = Joue({kFerrox, "--dossier", Dossier(), "--parties", "5", "--sortie",
                             Ici("t.jsonl"), "--bilan-json", Ici("bilan.json")});
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  EXPECT_NE(e.Erreurs.find("taille8.so : GetBoardSize rend 8 au lieu de 7 ; ce joueur est écarté"),
            std::string::npos)
      << e.Erreurs;
  EXPECT_NE(
      e.Erreurs.find("naif.so : même contenu que " + (Ici("joueurs") / "naif-bis.so").string()),
      std::string::npos)
      << e.Erreurs;

  // The header: every player with its file, its name and its content's hash, and the schedule.
  const json t = Entete(Ici("t.jsonl"))["tournoi"];
  std::vector<std::string> fichiers;
  for (const json& j : t["joueurs"]) {
    fichiers.push_back(j["fichier"]);
    EXPECT_EQ(j["empreinte"].get<std::string>().size(), 64u) << j;
  }
  EXPECT_EQ(fichiers,
            (std::vector<std::string>{"Ferrox.so", "naif-bis.so", "plante.so", "varie.so"}));
  // 5 games per pairing are 3 whole pairs: 6 pairings of 6 games.
  EXPECT_EQ(t["calendrier"],
            json({{"format", "toutes-rondes"}, {"parties_par_appariement", 6}, {"parties", 36}}));

  // Each game names its two players; each pairing plays both colours of each of its openings.
  const auto lignes = Lignes(Ici("t.jsonl"));
  ASSERT_EQ(lignes.size(), 37u);
  std::map<std::pair<std::string, std::string>, std::set<std::string>> ouvertures;
  for (std::size_t n = 1; n < lignes.size(); n += 2) {
    const json premiere = json::parse(lignes[n]), seconde = json::parse(lignes[n + 1]);
    EXPECT_EQ(premiere["joueurs"], seconde["joueurs"]);
    EXPECT_EQ(premiere["ouverture"], seconde["ouverture"]);
    EXPECT_EQ(premiere["cote1"], "A");
    EXPECT_EQ(seconde["cote1"], "B");
    ouvertures[{premiere["joueurs"]["A"], premiere["joueurs"]["B"]}].insert(
        premiere["ouverture"].get<std::string>());
  }
  EXPECT_EQ(ouvertures.size(), 6u);
  for (const auto& [appariement, liste] : ouvertures) EXPECT_EQ(liste.size(), 3u);

  // The list: the crashing player lost every game by its fault and has no finite rating.
  const json bilan = json::parse(Contenu(Ici("bilan.json")));
  ASSERT_EQ(bilan["classement"]["joueurs"].size(), 4u);
  const json dernier = bilan["classement"]["joueurs"][3];
  EXPECT_EQ(dernier["fichier"], "plante.so");
  EXPECT_EQ(dernier["statut"], "seul");
  EXPECT_EQ(dernier["palier"], bilan["classement"]["paliers"].size());
  EXPECT_EQ(dernier["elo"], nullptr);
  EXPECT_EQ(bilan["joueurs"][3]["defaites"]["plantage"], 18);
  EXPECT_EQ(bilan["appariements"].size(), 6u);
  EXPECT_NE(e.Sortie.find("Tableau croisé"), std::string::npos) << e.Sortie;
}

TEST_F(TournoiArene, AGauntletMeetsTheFirstPlayerWithEachOtherAndTellsSameNamesApartByFile) {
  const TExecution e =
      Joue({kNaif, Fixture("divers/double1.so"), Fixture("divers/double2.so"), "--format",
            "gauntlet", "--parties", "2", "--bilan-json", Ici("bilan.json")});
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  const json bilan = json::parse(Contenu(Ici("bilan.json")));
  EXPECT_EQ(bilan["tournoi"]["calendrier"]["parties"], 4);
  std::set<std::string> noms;
  for (const json& j : bilan["classement"]["joueurs"]) noms.insert(j["nom"]);
  EXPECT_EQ(noms, (std::set<std::string>{"Naif (naif.so)", "Double (double1.so)",
                                         "DOUBLE (double2.so)"}));
  EXPECT_NE(e.Sortie.find("DOUBLE (double2.so)"), std::string::npos) << e.Sortie;

  // Too few players that can play, a folder that is not one: refused before any game.
  EXPECT_EQ(Joue({kNaif, Fixture("divers/taille8.so")}).Code, 3);
  EXPECT_EQ(Joue({kNaif, "--dossier", Ici("absent")}).Code, 1);
  const TExecution ancre = Joue({kNaif, kVarie, "--parties", "2", "--ancre", "Personne=0"});
  EXPECT_EQ(ancre.Code, 2);
  EXPECT_NE(ancre.Erreurs.find("aucun joueur du tournoi ne s'appelle « Personne »"),
            std::string::npos)
      << ancre.Erreurs;
}

TEST_F(TournoiArene, TheFileIsTheSameAtAnyConcurrencyAcrossShardsAndAfterAResume) {
  const std::vector<std::string> tournoi = {
      kNaif, kVarie, Fixture("arene/plante.so"), kFerrox, "--parties", "4", "--graine", "7"};
  const auto avec = [&tournoi](std::vector<std::string> plus) {
    plus.insert(plus.begin(), tournoi.begin(), tournoi.end());
    return plus;
  };
  ASSERT_EQ(Joue(avec({"--concurrence", "1", "--sortie", Ici("un.jsonl")})).Code, 0);
  const auto attendu = SansMesures(Lignes(Ici("un.jsonl")));
  ASSERT_EQ(attendu.size(), 25u);

  ASSERT_EQ(Joue(avec({"--concurrence", "2", "--sortie", Ici("deux.jsonl")})).Code, 0);
  EXPECT_EQ(SansMesures(Lignes(Ici("deux.jsonl"))), attendu);

  std::vector<std::string> fusion = {"fusion"};
  for (int i = 0; i < 3; ++i) {
    const std::string f = Ici("tranche" + std::to_string(i) + ".jsonl");
    ASSERT_EQ(Joue(avec({"--tranche", std::to_string(i) + "/3", "--sortie", f})).Code, 0);
    fusion.push_back(f);
  }
  fusion.insert(fusion.end(), {"--sortie", Ici("fusion.jsonl"), "--silencieux", "--bilan-json",
                               Ici("fusion.json")});
  const TExecution f = Execute(fusion);
  ASSERT_EQ(f.Code, 0) << f.Erreurs;
  EXPECT_EQ(SansMesures(Lignes(Ici("fusion.jsonl"))), attendu);
  EXPECT_EQ(json::parse(Contenu(Ici("fusion.json")))["parties"], 24);

  // A run cut short: its file resumes into the whole one, the games it holds not played again.
  const auto lignes = Lignes(Ici("un.jsonl"));
  std::ofstream coupe(Ici("coupe.jsonl"));
  for (std::size_t n = 0; n < 10; ++n) coupe << lignes[n] << "\n";
  coupe << lignes[10].substr(0, 40);
  coupe.close();
  const TExecution reprise = Joue(avec({"--sortie", Ici("coupe.jsonl"), "--reprendre"}));
  ASSERT_EQ(reprise.Code, 0) << reprise.Erreurs;
  EXPECT_EQ(SansMesures(Lignes(Ici("coupe.jsonl"))), attendu);
  for (std::size_t n = 1; n < 10; ++n) EXPECT_EQ(Lignes(Ici("coupe.jsonl"))[n], lignes[n]) << n;

  // A game whose players are not those the schedule puts there is refused with its line.
  std::string ligne = lignes[3];
  const std::size_t b = ligne.find("\"B\":\"") + 5;
  ligne.replace(b, ligne.find('"', b) - b, json::parse(lignes[3])["joueurs"]["A"]);
  std::ofstream(Ici("echange.jsonl")) << lignes[0] << "\n"
                                      << lignes[1] << "\n"
                                      << lignes[2] << "\n"
                                      << ligne << "\n";
  const TExecution echange = Execute({"fusion", Ici("echange.jsonl"), "--partiel", "--silencieux"});
  EXPECT_EQ(echange.Code, 1);
  EXPECT_NE(echange.Erreurs.find("ligne 4 : ce n'est pas une partie : « joueurs.B » n'est pas"),
            std::string::npos)
      << echange.Erreurs;

  // Another tournament's file is not resumed.
  const TExecution autre = Joue({kNaif, kVarie, "--parties", "4", "--graine", "7", "--sortie",
                                 Ici("un.jsonl"), "--reprendre"});
  EXPECT_EQ(autre.Code, 1);
  EXPECT_NE(autre.Erreurs.find("celui d'un autre tournoi"), std::string::npos) << autre.Erreurs;
}

// A class's contest: the roster names each player by its author everywhere, copied work is
// listed with the group of each file, and a roster with faults is refused before any game.
TEST_F(TournoiArene, ARosterNamesEachPlayerByItsAuthorAndListsCopiedWork) {
  std::ofstream(Ici("classe.csv")) << "Fichier;Auteur;Groupe\r\n"
                                      "naif.so;Anna Martin;TP1\r\n"
                                      "naif-bis.so;Bruno Petit;TP2\r\n"
                                      "varie.so;Chloé Durand;TP1\r\n"
                                      "absent.so;Damien Roux;TP2\r\n";
  const fs::path dossier = Dossier();
  const TExecution e = Joue({"--dossier", dossier, "--parties", "2", "--auteurs", Ici("classe.csv"),
                             "--sortie", Ici("t.jsonl"), "--bilan-json", Ici("bilan.json")});
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  for (const char* dit : {"plante.so n'est pas dans la liste des auteurs : il est nommé par son "
                          "fichier",
                          "ligne 5 de la liste des auteurs : absent.so (Damien Roux) ne répond à "
                          "aucun joueur"}) {
    EXPECT_NE(e.Erreurs.find(dit), std::string::npos) << e.Erreurs;
  }
  for (const char* nom : {"Bruno Petit (Naif)", "Chloé Durand (Varie)", "Plante (plante.so)",
                          "Copie : naif.so (Anna Martin, groupe TP1) a le même contenu que "
                          "naif-bis.so (Bruno Petit, groupe TP2), qui joue pour les deux."}) {
    EXPECT_NE(e.Sortie.find(nom), std::string::npos) << nom << "\n" << e.Sortie;
  }
  // The first file of a content plays; the roster's author of each file goes with it.
  const json joueurs = Entete(Ici("t.jsonl"))["tournoi"]["joueurs"];
  EXPECT_EQ(joueurs[0]["fichier"], "naif-bis.so");
  EXPECT_EQ(joueurs[0]["auteur"], "Bruno Petit");
  EXPECT_EQ(joueurs[0]["groupe"], "TP2");
  EXPECT_EQ(joueurs[0]["copies"],
            json::parse(R"([{"fichier":"naif.so","auteur":"Anna Martin","groupe":"TP1"}])"));
  const json bilan = json::parse(Contenu(Ici("bilan.json")));
  std::set<std::string> auteurs;
  for (const json& j : bilan["classement"]["joueurs"]) auteurs.insert(j.value("auteur", ""));
  EXPECT_EQ(auteurs, (std::set<std::string>{"", "Bruno Petit", "Chloé Durand"}));
  EXPECT_EQ(bilan["copies"].size(), 1u);

  std::ofstream(Ici("faux.csv")) << "fichier,auteur\nnaif.so\nvarie.so,Chloé,TP1,de trop\n";
  const TExecution faux =
      Joue({"--dossier", dossier, "--auteurs", Ici("faux.csv"), "--sortie", Ici("f.jsonl")});
  EXPECT_EQ(faux.Code, 1);
  EXPECT_NE(faux.Erreurs.find("faux.csv, ligne 2 : il faut le fichier"), std::string::npos)
      << faux.Erreurs;
  EXPECT_NE(faux.Erreurs.find("faux.csv, ligne 3 : 4 colonnes"), std::string::npos) << faux.Erreurs;
  EXPECT_FALSE(fs::exists(Ici("f.jsonl")));
}

// The gradebook's files open in a spreadsheet reader with the summary's figures, and no text
// from outside becomes a formula.
TEST_F(TournoiArene, TheCsvFilesHoldTheSummarysFiguresAndNoFormula) {
  std::ofstream(Ici("classe.csv")) << "fichier;auteur;groupe\n"
                                      "naif-bis.so;\"=HYPERLINK(\"\"x\"\")\";TP1\n"
                                      "varie.so;Chloé Durand;+TP2\n";
  const TExecution e =
      Joue({"--dossier", Dossier(), "--parties", "6", "--auteurs", Ici("classe.csv"), "--csv",
            Ici("notes"), "--bilan-json", Ici("bilan.json")});
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  const std::string commande = "python3 " + std::string(VORPEX_SOURCE_DIR) +
                               "/tests/arena/lit_csv.py " + Ici("notes").string() + " > " +
                               Ici("lu.json").string();
  ASSERT_EQ(std::system(commande.c_str()), 0);
  const json lu = json::parse(Contenu(Ici("lu.json")));
  const json bilan = json::parse(Contenu(Ici("bilan.json")))["classement"]["joueurs"];
  ASSERT_EQ(lu["classement"].size(), bilan.size());
  const auto nombre = [](const json& cellule) {
    std::string t = cellule.get<std::string>();
    std::replace(t.begin(), t.end(), ',', '.');
    return std::stod(t);
  };
  for (std::size_t k = 0; k < bilan.size(); ++k) {
    const json& ligne = lu["classement"][k];
    const json& attendu = bilan[k];
    EXPECT_EQ(ligne["fichier"], attendu["fichier"]);
    EXPECT_EQ(ligne["rang"], attendu["rang_texte"]);
    EXPECT_EQ(std::stoi(ligne["parties"].get<std::string>()), attendu["parties"]);
    EXPECT_EQ(std::stoi(ligne["victoires"].get<std::string>()), attendu["victoires"]);
    EXPECT_NEAR(nombre(ligne["score_pct"]), 100 * attendu["score"].get<double>(), 0.05);
    if (attendu["elo"].is_null()) {
      EXPECT_EQ(ligne["elo"], "");
    } else {
      EXPECT_NEAR(nombre(ligne["elo"]), attendu["elo"].get<double>(), 0.05);
      EXPECT_NEAR(nombre(ligne["ic95"]), attendu["marge"].get<double>(), 0.05);
    }
    if (ligne["fichier"] == "naif-bis.so") {
      EXPECT_EQ(ligne["auteur"], "'=HYPERLINK(\"x\")");
      EXPECT_EQ(ligne["copies"], "naif.so");
    }
    if (ligne["fichier"] == "varie.so") {
      EXPECT_EQ(ligne["groupe"], "'+TP2");
    }
  }
  // The grid: a row and a column per player, in the list's order, wins of the row's player.
  const json& croise = lu["croise"];
  ASSERT_EQ(croise.size(), bilan.size() + 1);
  const json appariements = json::parse(Contenu(Ici("bilan.json")))["appariements"];
  for (const json& a : appariements) {
    const auto place = [&bilan](const json& fichier) {
      for (std::size_t k = 0; k < bilan.size(); ++k) {
        if (bilan[k]["fichier"] == fichier) return k + 1;
      }
      return std::size_t{0};
    };
    const std::size_t i = place(a["joueurs"][0]), j = place(a["joueurs"][1]);
    EXPECT_EQ(croise[i][j], std::to_string(a["victoires"][0].get<int>())) << a;
    EXPECT_EQ(croise[j][i], std::to_string(a["victoires"][1].get<int>())) << a;
  }
}

// Each player's sheet holds every game it lost by a fault, each with its board and the
// command that replays it, in the page and in its text.
TEST_F(TournoiArene, ASheetHoldsEveryGameItsPlayerLostByAFault) {
  const TExecution e =
      Joue({kNaif, Fixture("arene/plante.so"), Fixture("arene/illegal.so"), "--parties", "16",
            "--sortie", Ici("t.jsonl"), "--fiches", Ici("fiches")});
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  std::map<std::string, std::vector<int>> fautives;
  for (const std::string& ligne : Lignes(Ici("t.jsonl"))) {
    const json partie = json::parse(ligne);
    if (!partie.contains("partie") || partie["fautif"].is_null()) continue;
    fautives[partie["joueurs"][partie["fautif"].get<std::string>()]].push_back(partie["partie"]);
  }
  // Its 16 games against the naive player, and the 8 where the cheater did not cheat first.
  ASSERT_EQ(fautives["plante.so"].size(), 24u);
  for (const auto& [fichier, parties] : fautives) {
    const std::string nom = fs::path(fichier).stem().string();
    const std::string page = Contenu(Ici("fiches") / (nom + ".html"));
    const std::string texte = Contenu(Ici("fiches") / (nom + ".txt"));
    std::size_t sections = 0;
    for (std::size_t p = page.find("<section class=\"faute\">"); p != std::string::npos;
         p = page.find("<section class=\"faute\">", p + 1)) {
      ++sections;
    }
    EXPECT_EQ(sections, parties.size()) << fichier;
    for (int n : parties) {
      const std::string commande =
          "Vorpex --revoir " + Ici("t.jsonl").string() + " --partie " + std::to_string(n);
      EXPECT_NE(page.find("<code>" + commande + "</code>"), std::string::npos) << fichier << n;
      EXPECT_NE(texte.find("Pour la revoir : " + commande + "\n"), std::string::npos) << n;
    }
    EXPECT_NE(page.find("<svg class=\"damier\""), std::string::npos);
    EXPECT_NE(texte.find("TPlateau damier = {"), std::string::npos);
  }
  const std::string lent = Contenu(Ici("fiches") / "illegal.html");
  EXPECT_NE(lent.find("class=\"case refuse\""), std::string::npos);
  EXPECT_NE(Contenu(Ici("fiches") / "index.html").find("href=\"plante.html\""), std::string::npos);
}

// While a tournament goes on, its page is written again every few seconds, a whole page each
// time, which a browser fetches again; once it ends, the page stops asking for that.
TEST_F(TournoiArene, TheLivePageChangesWhileTheRunGoesAndIsAlwaysWhole) {
  auto p =
      Lance({"tournoi", kNaif, Fixture("arene/lent.so"), kVarie, "--parties", "4", "--coups-max",
             "24", "--concurrence", "1", "--rapport", Ici("direct.html"), "--silencieux"});
  std::set<std::string> vues;
  std::size_t lues = 0;
  for (auto fin = std::chrono::steady_clock::now() + 60s;
       std::chrono::steady_clock::now() < fin && !p.Fin(); std::this_thread::sleep_for(20ms)) {
    if (!fs::exists(Ici("direct.html"))) continue;
    const std::string page = Contenu(Ici("direct.html"));
    ++lues;
    ASSERT_TRUE(page.starts_with("<!DOCTYPE html>") && page.ends_with("</html>\n"))
        << page.size() << " octets";
    if (page.find("http-equiv=\"refresh\"") != std::string::npos) vues.insert(page);
  }
  const TExecution e = Termine(p);
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  EXPECT_GE(vues.size(), 2u) << lues << " lectures";
  for (const std::string& page : vues) {
    EXPECT_NE(page.find("Le tournoi est en cours : "), std::string::npos);
  }
  const std::string finale = Contenu(Ici("direct.html"));
  EXPECT_EQ(finale.find("http-equiv=\"refresh\""), std::string::npos);
  EXPECT_NE(finale.find("Toutes les 12 parties prévues ont été jouées."), std::string::npos);
}

// One student resubmits: the same command with --reprendre replays the games of that
// library only, keeps every other line as it was, and says which library changed; shards do
// the same, and their merge is the tournament played with the new library from the start. A
// player added is refused by name.
TEST_F(TournoiArene, AResubmittedLibraryReplaysItsPairingsAndKeepsEveryOtherLine) {
  const fs::path dossier = Ici("rendus");
  fs::create_directories(dossier);
  for (const char* f : {"ferrox/naif.so", "arene/varie.so", "arene/plante.so"}) {
    fs::copy_file(Fixture(f), dossier / fs::path(f).filename());
  }
  const auto tournoi = [&](std::vector<std::string> plus) {
    plus.insert(plus.begin(), {"--dossier", dossier.string(), "--parties", "4", "--graine", "3"});
    return Joue(plus);
  };
  ASSERT_EQ(tournoi({"--sortie", Ici("t.jsonl")}).Code, 0);
  for (int i = 0; i < 2; ++i) {
    const std::string f = Ici("tranche" + std::to_string(i) + ".jsonl");
    ASSERT_EQ(tournoi({"--tranche", std::to_string(i) + "/2", "--sortie", f}).Code, 0);
  }
  const std::vector<std::string> avant = Lignes(Ici("t.jsonl"));

  // The crashing player's author sends a player that cheats instead.
  fs::copy_file(Fixture("arene/illegal.so"), dossier / "plante.so",
                fs::copy_options::overwrite_existing);
  const TExecution reprise = tournoi({"--sortie", Ici("t.jsonl"), "--reprendre"});
  ASSERT_EQ(reprise.Code, 0) << reprise.Erreurs;
  EXPECT_NE(reprise.Erreurs.find("plante.so a changé depuis le début de ce fichier"),
            std::string::npos)
      << reprise.Erreurs;
  const std::vector<std::string> apres = Lignes(Ici("t.jsonl"));
  ASSERT_EQ(apres.size(), avant.size());
  const std::string nouvelle = json::parse(apres[0])["tournoi"]["joueurs"][1]["empreinte"];
  int rejouees = 0;
  for (std::size_t n = 1; n < apres.size(); ++n) {
    const json ligne = json::parse(apres[n]);
    const bool touchee =
        ligne["joueurs"]["A"] == "plante.so" || ligne["joueurs"]["B"] == "plante.so";
    if (!touchee) {
      EXPECT_EQ(apres[n], avant[n]) << n;
      continue;
    }
    ++rejouees;
    EXPECT_EQ(ligne["raison"], "illegal") << apres[n];
    const char* cote = ligne["joueurs"]["A"] == "plante.so" ? "A" : "B";
    EXPECT_EQ(ligne["empreintes"][cote], nouvelle);
  }
  EXPECT_EQ(rejouees, 8);

  std::vector<std::string> fusion = {"fusion", "--sortie", Ici("fusion.jsonl"), "--silencieux"};
  for (int i = 0; i < 2; ++i) {
    const std::string f = Ici("tranche" + std::to_string(i) + ".jsonl");
    const TExecution e =
        tournoi({"--tranche", std::to_string(i) + "/2", "--sortie", f, "--reprendre"});
    ASSERT_EQ(e.Code, 0) << e.Erreurs;
    fusion.push_back(f);
  }
  const TExecution f = Execute(fusion);
  ASSERT_EQ(f.Code, 0) << f.Erreurs;
  EXPECT_EQ(SansMesures(Lignes(Ici("fusion.jsonl"))), SansMesures(apres));

  fs::copy_file(Fixture("ferrox/Ferrox.so"), dossier / "ferrox.so");
  const TExecution ajout = tournoi({"--sortie", Ici("t.jsonl"), "--reprendre"});
  EXPECT_EQ(ajout.Code, 1);
  EXPECT_NE(ajout.Erreurs.find("ferrox.so s'y ajoute"), std::string::npos) << ajout.Erreurs;
}
