// Whole match files for the desktop game: written in one go, summed up, one game found and
// played again, and every file that is not one refused in words.
#include "journal/Fichiers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "journal/Journal.h"
#include "journal/Recit.h"
#include "tests/journal/Parties.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a temporary folder named after the process id, so runs side by side do not share
// files. TearDown removes it. The identity describes a six-game match between a.so and b.so over
// two openings.
class Fichiers : public ::testing::Test {
 protected:
  void SetUp() override {
    FDossier = fs::temp_directory_path() / ("vorpex-fichiers-" + std::to_string(getpid()));
    fs::create_directories(FDossier);
    FIdentite.Joueurs[kA] = {"a.so", "Alpha"};
    FIdentite.Joueurs[kB] = {"b.so", "Bêta"};
    FIdentite.Parties = 6;
    // Openings of the tests' own choosing: a match reads them from a file.
    FIdentite.FichierOuvertures = "ouvertures.txt";
    FIdentite.NbOuvertures = 2;
  }
  void TearDown() override { fs::remove_all(FDossier); }

  std::string Ici(const std::string& nom) const { return (FDossier / nom).string(); }
  void Ecrit(const std::string& nom, const std::string& contenu) const {
    // Binary mode writes the content byte for byte, so a truncated last line stays truncated.
    std::ofstream(Ici(nom), std::ios::binary) << contenu;
  }

  fs::path FDossier;
  TIdentite FIdentite;
};

}  // namespace

TEST_F(Fichiers, AFileWrittenIsReadBackGameByGame) {
  // Game 5 ends on a Plantage fault, with detail "signal 11", which the file must keep.
  TPartieJouee faute = parties::Joue(5, "A1->B2", 1, 8, Partie::TRaison::Plantage);
  faute.Resultat.Detail = "signal 11";
  const std::vector<TPartieJouee> jouees = {parties::Joue(2, "A1->B2", 1), faute,
                                            parties::Joue(6, "", 2)};
  std::string erreur;
  ASSERT_TRUE(Journal::EcritFichier(Ici("m.jsonl"), FIdentite, jouees, erreur)) << erreur;
  // Written again over itself, whole.
  ASSERT_TRUE(Journal::EcritFichier(Ici("m.jsonl"), FIdentite, jouees, erreur));
  EXPECT_FALSE(fs::exists(Ici("m.jsonl.en-cours")));

  // Fautes lists the game number, the player at fault and their opponent. Here that is {5, kA,
  // kB}.
  const auto inventaire = Journal::Inventaire(Ici("m.jsonl"), erreur);
  ASSERT_TRUE(inventaire) << erreur;
  EXPECT_EQ(inventaire->Numeros, (std::vector<int>{2, 5, 6}));
  // Game 5, odd, has A on side 1; its fault falls at ply 8, side 1's.
  EXPECT_EQ(inventaire->Fautes, (std::vector<Journal::TInventaire::TFaute>{{5, kA, kB}}));
  EXPECT_EQ(inventaire->Identite.Joueurs[kB].Nom, "Bêta");

  // The game read back matches the written one line for line and header for header. Its replay
  // holds 8 plies, one of them from the opening.
  const auto lue = Journal::PartieDuFichier(Ici("m.jsonl"), 5, erreur);
  ASSERT_TRUE(lue) << erreur;
  EXPECT_EQ(Journal::Ligne(lue->Partie), Journal::Ligne(faute));
  EXPECT_EQ(Journal::Entete(lue->Identite), Journal::Entete(FIdentite));
  EXPECT_EQ(lue->Rejouee.Plis.size(), 8u);
  EXPECT_EQ(lue->Rejouee.PlisOuverture, 1u);
}

TEST_F(Fichiers, RefusesWhatIsNotAGameOfAMatchFile) {
  std::string erreur;
  const std::vector<TPartieJouee> jouees = {parties::Joue(1), parties::Joue(2, "", 1)};
  ASSERT_TRUE(Journal::EcritFichier(Ici("m.jsonl"), FIdentite, jouees, erreur));
  // The raw lines are the header, game 1 and game 2, and the damaged files below are built from
  // them.
  std::ifstream entree(Ici("m.jsonl"));
  std::string entete, premiere, seconde;  // the file's lines
  std::getline(entree, entete);
  std::getline(entree, premiere);
  std::getline(entree, seconde);
  // Game 2 with a move of game 1: its moves break the rules from there.
  TPartieJouee triche = jouees[1];
  // Coups[4] is the fifth move, which the error reports as "le coup 5". Game 1 stays intact in the
  // same file, so it still reads.
  triche.Resultat.Coups[4] = TCoupFait(0, 0, 0, 3);
  Ecrit("triche.jsonl", entete + "\n" + premiere + "\n" + Journal::Ligne(triche) + "\n");
  Ecrit("texte.jsonl", "Bonjour\n");
  Ecrit("vide.jsonl", "");
  Ecrit("entete.jsonl", entete + "\n");
  // The second game is cut to 40 characters with no newline, which counts as an incomplete last
  // line rather than a game.
  Ecrit("dechire.jsonl", entete + "\n" + premiere + "\n" + seconde.substr(0, 40));
  Ecrit("abime.jsonl", entete + "\n{\"partie\":1}\n" + seconde + "\n");

  const struct {
    std::string fichier;
    int numero;
    std::string attendu;
  } cas[] = {
      {"triche.jsonl", 2,
       "triche.jsonl, ligne 3 : la partie 2 ne se rejoue pas : le coup 5 (A1->D1)"},
      {"triche.jsonl", 1, ""},
      {"texte.jsonl", 1, "texte.jsonl : ce n'est pas un fichier de match de Vorpex"},
      {"vide.jsonl", 1, "vide.jsonl : ce n'est pas un fichier de match de Vorpex"},
      {"absent.jsonl", 1, "absent.jsonl"},
      {"entete.jsonl", 1,
       "entete.jsonl : la partie 1 n'est pas dans ce fichier, qui n'en "
       "contient aucune"},
      {"m.jsonl", 3, "m.jsonl : la partie 3 n'est pas dans ce fichier, qui en contient 2 autres"},
      {"dechire.jsonl", 2,
       "la partie 2 n'est pas dans ce fichier, qui en contient 1 autre et "
       "une dernière ligne incomplète"},
      {"abime.jsonl", 2, "abime.jsonl, ligne 2 : ce n'est pas une partie"},
  };
  // An empty expected text means the read must succeed. find("") always returns 0, so its error
  // check passes trivially.
  for (const auto& c : cas) {
    erreur.clear();
    const auto lue = Journal::PartieDuFichier(Ici(c.fichier), c.numero, erreur);
    EXPECT_EQ(lue.has_value(), c.attendu.empty()) << c.fichier;
    // Messages are matched as substrings, so a full path before the file name does not matter.
    EXPECT_NE(erreur.find(c.attendu), std::string::npos) << c.fichier << ": " << erreur;
  }
  // Inventaire refuses a header-only file outright, where PartieDuFichier reported that the file
  // contains no game.
  EXPECT_FALSE(Journal::Inventaire(Ici("entete.jsonl"), erreur));
  EXPECT_NE(erreur.find("ne contient encore aucune partie"), std::string::npos) << erreur;
  // The folder "nulle-part" is never created, so the write fails.
  EXPECT_FALSE(Journal::EcritFichier(Ici("nulle-part/m.jsonl"), FIdentite, jouees, erreur));
  EXPECT_NE(erreur.find("écriture impossible"), std::string::npos) << erreur;
}

TEST_F(Fichiers, ATournamentsGamesAreReadWithTheirOwnPlayers) {
  // Three players, two of one name; the round robin's first pairing is the last two players.
  TIdentite id = FIdentite;
  TTournoi t;
  // "Double" and "DOUBLE" differ only in case, so the players' names in the story carry their
  // files.
  t.Joueurs = {{"a.so", "Alpha", ""}, {"d1.so", "Double", ""}, {"d2.so", "DOUBLE", ""}};
  t.PartiesParAppariement = 4;
  id.Tournoi = t;
  id.Parties = 12;
  std::string erreur;
  // A tournament file with no games can be written, but its inventory is refused in the
  // tournament's own words.
  ASSERT_TRUE(Journal::EcritFichier(Ici("vide.jsonl"), id, {}, erreur)) << erreur;
  EXPECT_FALSE(Journal::Inventaire(Ici("vide.jsonl"), erreur));
  EXPECT_NE(erreur.find("ce fichier de tournoi ne contient encore aucune partie"),
            std::string::npos)
      << erreur;

  // Game 7, the first of that pairing's second round: side 1, its A, faults at once.
  TPartieJouee septieme = parties::Joue(7, "", 1, 0);
  // Joueurs indexes t.Joueurs, so {1, 2} is d1.so against d2.so.
  septieme.Joueurs = {1, 2};
  septieme.Tour = 1;
  TPartieJouee cinquieme = parties::Joue(5, "", 2);  // Alpha against d1.so's Double
  cinquieme.Joueurs = {0, 1};
  cinquieme.Tour = 0;
  ASSERT_TRUE(Journal::EcritFichier(Ici("t.jsonl"), id, {cinquieme, septieme}, erreur)) << erreur;
  const auto inventaire = Journal::Inventaire(Ici("t.jsonl"), erreur);
  ASSERT_TRUE(inventaire) << erreur;
  EXPECT_EQ(inventaire->Numeros, (std::vector<int>{5, 7}));
  EXPECT_EQ(inventaire->Fautes, (std::vector<Journal::TInventaire::TFaute>{{7, 1, 2}}));

  const auto lue = Journal::PartieDuFichier(Ici("t.jsonl"), 7, erreur);
  ASSERT_TRUE(lue) << erreur;
  // With the identity passed, the line is written and compared in the tournament's terms.
  EXPECT_EQ(Journal::Ligne(lue->Partie, &lue->Identite), Journal::Ligne(septieme, &id));
  EXPECT_EQ(Journal::Entete(lue->Identite), Journal::Entete(id));
  EXPECT_EQ(Recit::Joueur(lue->Identite, lue->Partie, 1), "Double (d1.so) (A, côté 1)");
  EXPECT_EQ(Recit::Fin(lue->Identite, lue->Partie, lue->Rejouee),
            "DOUBLE (d2.so) (B, côté 2) gagne.\nDouble (d1.so) (A, côté 1) a planté.\n0 coups.");

  // A game that the schedule gives to other players is not taken for one of the file.
  cinquieme.Joueurs = {1, 2};
  ASSERT_TRUE(Journal::EcritFichier(Ici("autres.jsonl"), id, {cinquieme}, erreur));
  // The reread is refused because the schedule puts a.so in game 5, not the players the line
  // names.
  EXPECT_FALSE(Journal::PartieDuFichier(Ici("autres.jsonl"), 5, erreur));
  EXPECT_NE(erreur.find("n'est pas a.so, que le calendrier y met"), std::string::npos) << erreur;
}
