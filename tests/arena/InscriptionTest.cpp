// The entries of a tournament: files found in a folder, told apart by their labels, and
// grouped by content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "arena/Inscription.h"

namespace fs = std::filesystem;

// A label takes as many trailing folders as needed to tell files apart. A name found once stays
// bare ("autre.so"). Three j.so need their parents, and two "eleve/j.so" need one more level.
TEST(Inscription, LabelsTakeAsManyFoldersAsItTakesToTellFilesApart) {
  const struct {
    std::vector<std::string> chemins, etiquettes;
  } cas[] = {
      {{"/c/a/joueur.so", "/c/b/joueur.so", "/c/autre.so"},
       {"a/joueur.so", "b/joueur.so", "autre.so"}},
      {{"/x/eleve/j.so", "/y/eleve/j.so", "/y/j.so"}, {"x/eleve/j.so", "y/eleve/j.so", "y/j.so"}},
      {{"/a/un.so", "/a/deux.so"}, {"un.so", "deux.so"}},
  };
  for (const auto& c : cas) EXPECT_EQ(Inscription::Etiquettes(c.chemins), c.etiquettes);
}

// The first file with a given content is the submission, and later identical ones are its
// Doublons: 0 with 2 and 5. The empty contents at 3 and 4 each stand alone, giving 4 submissions.
TEST(Inscription, FilesOfOneContentAreOneSubmission) {
  const std::vector<Inscription::TSoumission> s =
      Inscription::Regroupe({"h1", "h2", "h1", "", "", "h1"});
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].Fichier, 0u);
  EXPECT_EQ(s[0].Doublons, (std::vector<std::size_t>{2, 5}));
  EXPECT_EQ(s[1].Fichier, 1u);
  EXPECT_TRUE(s[1].Doublons.empty());
  // Contents that could not be read are not taken for one another.
  EXPECT_EQ(s[2].Fichier, 3u);
  EXPECT_EQ(s[3].Fichier, 4u);
}

TEST(Inscription, AFoldersLibrariesAreFoundHashedAndNamedOnce) {
  // The pid keeps concurrent runs apart; remove_all clears what an earlier run left.
  const fs::path dossier =
      fs::temp_directory_path() / ("vorpex-inscription-" + std::to_string(getpid()));
  fs::remove_all(dossier);
  // A folder named sous.so is listed like a library, and lisez-moi.txt is not. The listing comes
  // back sorted by name.
  fs::create_directories(dossier / "sous.so");
  for (const char* nom : {"b.so", "a.so", "lisez-moi.txt"}) std::ofstream(dossier / nom) << "abc";

  std::string erreur;
  const std::vector<std::string> chemins =
      Inscription::Dossier(dossier.string(), erreur).value_or(std::vector<std::string>{});
  EXPECT_EQ(erreur, "");
  ASSERT_EQ(chemins.size(), 3u);
  EXPECT_EQ(fs::path(chemins[0]).filename(), "a.so");
  EXPECT_EQ(fs::path(chemins[1]).filename(), "b.so");
  EXPECT_EQ(fs::path(chemins[2]).filename(), "sous.so");

  // The same file named twice, once through another path, is one entry.
  const std::string detour = (dossier / "sous.so" / ".." / "a.so").string();
  // The detour resolves to a.so, so it is dropped; the first two keep their order.
  EXPECT_EQ(Inscription::Distincts({chemins[0], chemins[1], detour}),
            (std::vector<std::string>{chemins[0], chemins[1]}));

  EXPECT_EQ(Inscription::Empreinte(chemins[0], erreur),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // sous.so is a folder, so it has no digest, and the error names it.
  EXPECT_FALSE(Inscription::Empreinte(chemins[2], erreur));
  EXPECT_NE(erreur.find("sous.so : impossible de lire"), std::string::npos) << erreur;

  // A missing folder yields no list and an error naming the path.
  EXPECT_FALSE(Inscription::Dossier((dossier / "absent").string(), erreur));
  EXPECT_NE(erreur.find("absent : ce dossier est introuvable"), std::string::npos) << erreur;
  fs::remove_all(dossier);
}
