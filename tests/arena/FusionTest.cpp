// A match played in shards and merged: the same games and the same figures as in one run.
#include <map>

#include "tests/common/Arene.h"

using namespace arene;

namespace {

// The summary as JSON without what was measured.
json SansTemps(json bilan) {
  // Only the per-player timing fields are dropped, so scores and counts from separate runs must
  // still be identical.
  for (const char* j : {"A", "B"}) {
    bilan["joueurs"][j].erase("reflexion_ns");
    bilan["joueurs"][j].erase("rechargement_ns");
  }
  return bilan;
}

// The summary table up to the thinking times.
std::string SansTemps(const std::string& tableau) {
  // If the marker is absent, find gives npos and substr keeps the whole table.
  return tableau.substr(0, tableau.find("\nRéflexion par coup"));
}

// The game lines of a match file, without the measures, by number.
std::map<int, std::string> Parties(const fs::path& fichier) {
  std::map<int, std::string> parties;
  const auto lignes = Lignes(fichier);
  for (std::size_t n = 1; n < lignes.size(); ++n) {
    parties[json::parse(lignes[n])["partie"].get<int>()] = SansMesures(lignes[n]);
  }
  return parties;
}

// FMatch is the base command line. A test may replace it before calling Avec or JoueTranches.
class Tranches : public Arene {
 protected:
  std::vector<std::string> Avec(std::vector<std::string> plus) const {
    plus.insert(plus.begin(), FMatch.begin(), FMatch.end());
    return plus;
  }

  // Plays the shards of the match, each into its file; the files in reverse order.
  std::vector<std::string> JoueTranches(int n, const std::string& prefixe) {
    // i counts down, so the result is reversed: for n = 3 it is [p2, p1, p0], and fichiers[k]
    // holds shard n-1-k. A failing shard is reported with EXPECT, so the remaining shards still
    // run.
    std::vector<std::string> fichiers;
    for (int i = n - 1; i >= 0; --i) {
      const std::string tranche = std::to_string(i) + "/" + std::to_string(n);
      fichiers.push_back(Ici(prefixe + std::to_string(i) + ".jsonl"));
      const TExecution e = Execute(Avec({"--tranche", tranche, "--sortie", fichiers.back()}));
      EXPECT_EQ(e.Code, 0) << tranche << e.Erreurs;
    }
    return fichiers;
  }

  // Builds "fusion", then the input files, then the options, in that order.
  TExecution Fusionne(std::vector<std::string> fichiers, std::vector<std::string> options) {
    fichiers.insert(fichiers.begin(), "fusion");
    fichiers.insert(fichiers.end(), options.begin(), options.end());
    return Execute(fichiers);
  }

  // 26 games run two at a time, as the reference for every split.
  std::vector<std::string> FMatch = {kNaif,           kVarie, "--parties",   "26",
                                     "--concurrence", "2",    "--silencieux"};
};

}  // namespace

// One unsharded run gives the reference: its 26 game lines, its table and its JSON summary.
TEST_F(Tranches, TheShardsHoldTheMatchsGamesAndMergeIntoItsFiguresAndItsFile) {
  const TExecution seul =
      Execute(Avec({"--sortie", Ici("seul.jsonl"), "--bilan-json", Ici("seul.json")}));
  ASSERT_EQ(seul.Code, 0) << seul.Erreurs;
  const auto attendues = Parties(Ici("seul.jsonl"));
  ASSERT_EQ(attendues.size(), 26u);
  const json entete = json::parse(Lignes(Ici("seul.jsonl"))[0]);
  // Only a shard's header carries "tranche", so an unsharded run must not.
  EXPECT_FALSE(entete.contains("tranche"));

  for (const int n : {1, 2, 3}) {
    const std::string nom = std::string("n").append(std::to_string(n));
    const std::vector<std::string> fichiers = JoueTranches(n, nom + "-");
    std::map<int, std::string> reunies;
    for (const std::string& fichier : fichiers) {
      const json tete = json::parse(Lignes(fichier)[0]);
      EXPECT_EQ(tete["match"], entete["match"]) << fichier;
      // With n = 1, the header has no "tranche", so the index is taken as 0.
      const int i = n > 1 ? tete["tranche"]["indice"].get<int>() : 0;
      EXPECT_EQ(tete.contains("tranche"), n > 1) << fichier;
      if (n > 1) {
        EXPECT_EQ(tete["tranche"]["nombre"], n) << fichier;
      }
      for (const auto& [numero, ligne] : Parties(fichier)) {
        // Games go to shards by pair: pair = (number-1)/2, shard = pair % n. With n = 3, game 7 is
        // pair 3, shard 0, and game 3 is pair 1, shard 1.
        EXPECT_EQ((numero - 1) / 2 % n, i) << fichier << " " << numero;
        // emplace fails if another shard already held this game number.
        EXPECT_TRUE(reunies.emplace(numero, ligne).second) << numero << " twice";
      }
    }
    // Together the shards hold exactly the reference's games, measures aside.
    EXPECT_EQ(reunies, attendues) << n;

    const TExecution fusion =
        Fusionne(fichiers, {"--sortie", Ici(nom + ".jsonl"), "--bilan-json", Ici(nom + ".json")});
    ASSERT_EQ(fusion.Code, 0) << fusion.Erreurs;
    // After the merge, the table, the summary and the merged file must each equal the single
    // run's, timings and measures aside.
    EXPECT_EQ(SansTemps(fusion.Sortie), SansTemps(seul.Sortie)) << n;
    EXPECT_EQ(SansTemps(json::parse(Contenu(Ici(nom + ".json")))),
              SansTemps(json::parse(Contenu(Ici("seul.json")))))
        << n;
    EXPECT_EQ(SansMesures(Lignes(Ici(nom + ".jsonl"))), SansMesures(Lignes(Ici("seul.jsonl"))))
        << n;
    EXPECT_EQ(fusion.Erreurs, "") << n;
  }
}

TEST_F(Tranches, TheSprtOfShardsIsDecidedAtTheirMergeAtTheSamePairAsInOneRun) {
  // Hypotheses either side of an even score, so that the first pairs, all alike, decide
  // nothing.
  FMatch = {kNaif, kVarie, "--parties", "200",  "--sprt",
            "-50", "50",   "0.01",      "0.01", "--silencieux"};
  const TExecution seul =
      Execute(Avec({"--sortie", Ici("seul.jsonl"), "--bilan-json", Ici("seul.json")}));
  ASSERT_EQ(seul.Code, 0) << seul.Erreurs;
  ASSERT_NE(seul.Sortie.find("H1 acceptée"), std::string::npos) << seul.Sortie;
  // The single run stops at the SPRT decision, so its game count minus the header is the deciding
  // game, which must be under 100.
  const std::size_t decisive = Lignes(Ici("seul.jsonl")).size() - 1;
  ASSERT_LT(decisive, 100u);

  const std::vector<std::string> fichiers = JoueTranches(2, "t");
  for (const std::string& fichier : fichiers) {
    // A shard cannot know when the match is decided: it plays all its pairs.
    EXPECT_EQ(Lignes(fichier).size(), 101u) << fichier;
  }
  const TExecution fusion =
      Fusionne(fichiers, {"--sortie", Ici("tout.jsonl"), "--bilan-json", Ici("tout.json")});
  ASSERT_EQ(fusion.Code, 0) << fusion.Erreurs;
  EXPECT_EQ(SansTemps(fusion.Sortie), SansTemps(seul.Sortie));
  EXPECT_EQ(SansTemps(json::parse(Contenu(Ici("tout.json")))),
            SansTemps(json::parse(Contenu(Ici("seul.json")))));
  EXPECT_EQ(SansMesures(Lignes(Ici("tout.jsonl"))), SansMesures(Lignes(Ici("seul.jsonl"))));
  // The merge finds the same deciding game and reports the games played past it. For example, if
  // game 40 decides, the message says 160.
  EXPECT_NE(fusion.Erreurs.find("Le SPRT a conclu à la partie " + std::to_string(decisive) +
                                " (H1 acceptée) ; les " + std::to_string(200 - decisive) +
                                " parties jouées après elle"),
            std::string::npos)
      << fusion.Erreurs;
}

TEST_F(Tranches, AMergeRefusesFilesThatDoNotMakeOneMatchAndWritesNothing) {
  FMatch = {kFerrox, kNaif, "--parties", "8", "--silencieux"};
  const std::vector<std::string> tranches = JoueTranches(2, "t");  // t1, t0
  // The second match differs only by its seed. [1] is its shard 0, since JoueTranches returns
  // files in reverse.
  FMatch.insert(FMatch.end(), {"--graine", "2"});
  const std::string autre = JoueTranches(2, "autre")[1];
  const std::string t0 = tranches[1], t1 = tranches[0];
  const auto copie = [&](const std::string& nom, const std::string& contenu) {
    std::ofstream(Ici(nom), std::ios::binary) << contenu;
    return Ici(nom);
  };
  const std::string t0bis = copie("t0bis.jsonl", Contenu(t0));
  // Dropping the last 40 bytes of t1 leaves a final line without its end.
  const std::string dechire =
      copie("dechire.jsonl", Contenu(t1).substr(0, Contenu(t1).size() - 40));
  const auto lignes = Lignes(t0);
  const std::string double_ =
      copie("double.jsonl", lignes[0] + "\n" + lignes[1] + "\n" + lignes[1] + "\n");
  const std::string vide = copie("vide.jsonl", "");
  // A game whose winner was turned round by hand, its score with it.
  json retournee = json::parse(lignes[1]);
  retournee["gagnant"] = retournee["gagnant"] == "A" ? "B" : "A";
  retournee["score_a"] = 1 - retournee["score_a"].get<double>();
  const std::string truquee =
      copie("truquee.jsonl", lignes[0] + "\n" + retournee.dump() + "\n" + lignes[2] + "\n");

  const struct {
    std::vector<std::string> fichiers;
    std::string message;
  } cas[] = {
      {{t0, autre},
       autre + " : ce fichier est d'un autre match que " + t0 +
           " (ils diffèrent par : ouvertures)"},
      {{t0, t1, t0bis}, "la partie 1 est à la fois dans " + t0 + " et dans " + t0bis},
      {{t0, dechire}, dechire + " : sa dernière ligne est incomplète"},
      {{double_, t1}, double_ + ", ligne 3 : la partie 1 y est deux fois"},
      {{truquee, t1},
       truquee + ", ligne 2 : la partie 1 ne se rejoue pas : le fichier donne la victoire"},
      {{t0, vide}, vide + " : ce n'est pas un fichier de match de vorpex-arene"},
      {{t0, Ici("absent.jsonl")}, Ici("absent.jsonl").string() + " : ce fichier ou l'un de ses "},
  };
  // Each refusal exits with code 1 and prints nothing on stdout. It leaves none of the outputs
  // behind, nor the .en-cours working file.
  for (const auto& c : cas) {
    const TExecution e = Fusionne(c.fichiers, {"--sortie", Ici("tout.jsonl"), "--rapport",
                                               Ici("r.html"), "--bilan-json", Ici("b.json")});
    EXPECT_EQ(e.Code, 1) << c.message;
    EXPECT_NE(e.Erreurs.find(c.message), std::string::npos) << e.Erreurs;
    EXPECT_EQ(e.Sortie, "");
    for (const char* rien : {"tout.jsonl", "tout.jsonl.en-cours", "r.html", "b.json"}) {
      EXPECT_FALSE(fs::exists(Ici(rien))) << rien << " after: " << c.message;
    }
  }

  // An output path that is also one of the inputs is refused.
  const TExecution surUneTranche = Fusionne({t0, t1}, {"--sortie", t1});
  EXPECT_EQ(surUneTranche.Code, 1);
  EXPECT_NE(surUneTranche.Erreurs.find(t1 + " : c'est l'un des fichiers à réunir"),
            std::string::npos)
      << surUneTranche.Erreurs;
  EXPECT_EQ(Contenu(t1).size(), Contenu(tranches[0]).size());
}

TEST_F(Tranches, AShardIsNamedRightAndResumesOnlyItself) {
  // Each spec is malformed: the index is not below N, N is zero, the index is negative, the
  // separator is missing, the parts are not numbers, or there are three parts. Each is a usage
  // error, code 2.
  for (const char* faux : {"4/4", "1/0", "-1/2", "1", "a/b", "1/2/3"}) {
    const TExecution e = Execute({kFerrox, kNaif, "--tranche", faux});
    EXPECT_EQ(e.Code, 2) << faux;
    EXPECT_NE(e.Erreurs.find("--tranche attend I/N"), std::string::npos) << e.Erreurs;
  }
  FMatch = {kFerrox, kNaif, "--parties", "8", "--silencieux"};
  const std::string t0 = JoueTranches(2, "t")[1];
  // A shard's file resumes only as that same shard. Resumed as 1/2, t0 is another match; as 0/2,
  // all 4 of its games are already there.
  const TExecution autre = Execute(Avec({"--tranche", "1/2", "--sortie", t0, "--reprendre"}));
  EXPECT_EQ(autre.Code, 1);
  EXPECT_NE(autre.Erreurs.find("celui d'un autre match"), std::string::npos) << autre.Erreurs;
  const TExecution meme = Execute(Avec({"--tranche", "0/2", "--sortie", t0, "--reprendre"}));
  EXPECT_EQ(meme.Code, 0) << meme.Erreurs;
  EXPECT_NE(meme.Sortie.find("Parties : 4 sur 4, tranche 0/2 d'un match de 8"), std::string::npos)
      << meme.Sortie;
}

TEST_F(Tranches, AMissingShardFailsTheMergeUnlessAPartialResultIsAskedFor) {
  // 12 games make six pairs; shard i plays pairs i and i+3. Leaving out t1 (fichiers[1]) loses
  // games 3, 4, 9 and 10: 4 missing, the first being 3.
  FMatch = {kFerrox, kNaif, "--parties", "12", "--silencieux"};
  std::vector<std::string> fichiers = JoueTranches(3, "t");  // t2, t1, t0
  fichiers.erase(fichiers.begin() + 1);                      // no t1: pairs 2 and 5
  const std::vector<std::string> sorties = {"--sortie",    Ici("tout.jsonl"), "--bilan-json",
                                            Ici("b.json"), "--rapport",       Ici("r.html")};
  const TExecution refus = Fusionne(fichiers, sorties);
  EXPECT_EQ(refus.Code, 1);
  EXPECT_NE(refus.Erreurs.find("il manque 4 parties au match (la première : la partie 3)"),
            std::string::npos)
      << refus.Erreurs;
  // The refusal names the option that would accept the gap.
  EXPECT_NE(refus.Erreurs.find("--partiel"), std::string::npos) << refus.Erreurs;
  for (const char* rien : {"tout.jsonl", "b.json", "r.html"}) EXPECT_FALSE(fs::exists(Ici(rien)));

  std::vector<std::string> partiel = sorties;
  // With --partiel, the merge succeeds on 8 of 12. The summary records the gap, and the file holds
  // the header plus 8 lines, 9 in all.
  partiel.insert(partiel.end(), {"--partiel", "--silencieux"});
  const TExecution e = Fusionne(fichiers, partiel);
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  EXPECT_NE(e.Sortie.find("Résultat partiel : 8 parties sur 12, il en manque 4."),
            std::string::npos)
      << e.Sortie;
  const json bilan = json::parse(Contenu(Ici("b.json")));
  EXPECT_EQ(bilan["partiel"], json({{"manquantes", 4}, {"premiere", 3}}));
  EXPECT_NE(Contenu(Ici("r.html")).find("Résultat partiel : il manque 4 parties"),
            std::string::npos);
  EXPECT_EQ(Lignes(Ici("tout.jsonl")).size(), 9u);
}
