// A program player's description file and its line protocol, read as the outside input they
// are: what each says, and each fault in words.
#include "hote/Description.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "hote/Lignes.h"
#include "regles/Regles.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, named with the process id, holding joueur.py, a joueur
// folder with __main__.py, and autre/dehors.py; TearDown removes all of it.
class Description_ : public ::testing::Test {
 protected:
  void SetUp() override {
    FDossier = fs::temp_directory_path() / ("vorpex-description-" + std::to_string(::getpid()));
    fs::create_directories(FDossier / "joueur");
    Ecrit("joueur.py", "print()\n");
    Ecrit("joueur/__main__.py", "print()\n");
    Ecrit("autre/dehors.py", "print()\n");
  }
  void TearDown() override { fs::remove_all(FDossier); }

  // Writes in binary so \r\n stays as given, creates parent folders, and returns the full path.
  std::string Ecrit(const std::string& nom, const std::string& texte) {
    const fs::path chemin = FDossier / nom;
    fs::create_directories(chemin.parent_path());
    std::ofstream(chemin, std::ios::binary) << texte;
    return chemin.string();
  }

  fs::path FDossier;
};

}  // namespace

// Single quotes keep everything literal; double quotes unescape only \" and keep other backslashes
// and $; a backslash outside quotes escapes the next character; '' gives an empty word. Any
// unquoted operator, $ or *, or a # at the start of a word, is refused with a reason.
TEST(Mots, SplitsAsAShellWouldAndRefusesWhatOnlyAShellWouldDo) {
  const struct {
    const char* commande;
    std::vector<std::string> mots;  // empty: refused
    const char* raison = "";
  } cas[] = {
      {"python3 joueur.py", {"python3", "joueur.py"}},
      {"  java\t-cp  classes Main ", {"java", "-cp", "classes", "Main"}},
      {"prog 'deux mots' \"a \\\"b\\\" \\c\" x\\ y ''",
       {"prog", "deux mots", "a \"b\" \\c", "x y", ""}},
      {"prog '|' \"$HOME\" \\;", {"prog", "|", "$HOME", ";"}},
      {"prog a#b", {"prog", "a#b"}},
      {"prog 'ouvert", {}, "un guillemet simple ouvert"},
      {"prog \"ouvert", {}, "un guillemet double ouvert"},
      {"prog \\", {}, "la commande finit par une barre oblique"},
      {"prog > sortie", {}, "le caractère « > »"},
      {"prog | tee", {}, "le caractère « | »"},
      {"prog $HOME", {}, "le caractère « $ »"},
      {"prog *.py", {}, "le caractère « * »"},
      {"prog #commentaire", {}, "le caractère « # »"},
      {"   ", {}, "la commande est vide"},
  };
  for (const auto& c : cas) {
    std::string erreur;
    const auto mots = Description::Mots(c.commande, erreur);
    // An empty expected list marks a refused command, and the reason is matched by prefix.
    if (c.mots.empty()) {
      EXPECT_FALSE(mots) << c.commande;
      EXPECT_TRUE(erreur.starts_with(c.raison)) << c.commande << " : " << erreur;
    } else {
      ASSERT_TRUE(mots) << c.commande << " : " << erreur;
      EXPECT_EQ(*mots, c.mots) << c.commande;
    }
  }
}

// Comment and blank lines are skipped, \r\n accepted and spaces around keys and values trimmed.
// Nommes lists the command words naming an existing file or folder in the description's folder, in
// order, and Contenu puts the description first, then expands folders into their files.
TEST_F(Description_, ReadsItsKeysAndTheFilesItsCommandNamesInItsFolder) {
  const std::string chemin = Ecrit("a.joueur",
                                   "# mon joueur\r\n\n  commande = python3 joueur.py -v joueur "
                                   "--x  \r\nnom = Élodie (v2)\n");
  std::string erreur;
  const auto d = Description::Lit(chemin, erreur);
  ASSERT_TRUE(d) << erreur;
  // Lit returns resolved paths, so the expected ones go through canonical() too.
  const fs::path dossier = fs::canonical(FDossier);
  EXPECT_EQ(d->Dossier, dossier.string());
  EXPECT_EQ(d->Chemin, (dossier / "a.joueur").string());
  EXPECT_EQ(d->Commande, (std::vector<std::string>{"python3", "joueur.py", "-v", "joueur", "--x"}));
  EXPECT_EQ(d->Nom, "Élodie (v2)");
  EXPECT_EQ(d->Nommes, (std::vector<std::string>{(dossier / "joueur.py").string(),
                                                 (dossier / "joueur").string()}));
  const auto contenu = Description::Contenu(*d, erreur);
  ASSERT_TRUE(contenu);
  EXPECT_EQ(*contenu, (std::vector<std::string>{d->Chemin, (dossier / "joueur.py").string(),
                                                (dossier / "joueur/__main__.py").string()}));
}

// Each fault names its line where one applies and gives a French reason; rfind(reason, 0) == 0 is
// a prefix test.
TEST_F(Description_, RefusesWhatIsNotADescriptionWithTheLineAndTheReason) {
  const struct {
    const char* texte;
    const char* raison;
  } cas[] = {
      {"nom = X\n", "il manque la ligne « commande = … »"},
      {"commande python3 joueur.py\n", "ligne 1 : « commande python3 joueur.py » n'est pas"},
      {"commande = a\ncomande = b\n", "ligne 2 : clé inconnue « comande »"},
      {"commande = a\ncommande = b\n", "ligne 2 : « commande » est donnée deux fois"},
      {"commande = python3 joueur.py > log\n", "ligne 1 : le caractère « > »"},
      {"commande = a\nnom = A\tB\n", "ligne 2 : le nom contient un caractère de contrôle"},
      {"commande = a\nnom = 🐍\n", "ligne 2 : le nom contient un caractère que Windows-1252"},
      {"commande = python3 ../autre/dehors.py\n", "la commande nomme « ../autre/dehors.py », hors"},
      {"commande = java -cp . Main\n", "la commande nomme « . », le dossier de la description"},
      {"commande = \xff\n", "ce n'est pas du texte en UTF-8"},
  };
  // Every case overwrites sous/x.joueur, so ../autre/dehors.py points outside the description's
  // folder.
  for (const auto& c : cas) {
    const std::string chemin = Ecrit("sous/x.joueur", c.texte);
    std::string erreur;
    EXPECT_FALSE(Description::Lit(chemin, erreur)) << c.texte;
    EXPECT_EQ(erreur.rfind(c.raison, 0), 0u) << erreur;
  }
  std::string erreur;
  EXPECT_FALSE(Description::Lit((FDossier / "absent.joueur").string(), erreur));
  EXPECT_EQ(erreur, "cette description est introuvable ou illisible");
  // 70 000 bytes exceed the 64 KiB limit.
  EXPECT_FALSE(Description::Lit(Ecrit("grand.joueur", std::string(70'000, '#')), erreur));
  EXPECT_EQ(erreur.rfind("plus de 64 Kio", 0), 0u) << erreur;
}

// A command with a slash is resolved in the description's folder, a bare name through the given
// PATH string; of relatif:/absent:/usr/bin, the error lists only /usr/bin.
TEST_F(Description_, FindsTheProgramInItsFolderOrInPathAndSaysWhereItLooked) {
  Ecrit("outils/prog", "#!/bin/sh\n");
  // owner_all makes the script executable; non-executable keeps the default mode and is refused.
  fs::permissions(FDossier / "outils/prog", fs::perms::owner_all);
  Ecrit("non-executable", "");
  const auto programme = [&](const std::string& commande, const std::string& chemins,
                             std::string& erreur) {
    const auto d = Description::Lit(Ecrit("p.joueur", "commande = " + commande + "\n"), erreur);
    EXPECT_TRUE(d) << erreur;
    return d ? Description::Programme(*d, chemins, erreur) : std::nullopt;
  };
  std::string erreur;
  EXPECT_EQ(programme("./outils/prog", "", erreur),
            (fs::canonical(FDossier) / "outils/prog").string());
  // A PATH hit comes back as built from the entry, not canonicalised as the ./ form is.
  EXPECT_EQ(programme("prog", "/absent:" + (FDossier / "outils").string(), erreur),
            (FDossier / "outils/prog").string());
  EXPECT_EQ(programme("sh -c true", "/usr/bin:/bin", erreur), "/usr/bin/sh");
  EXPECT_FALSE(programme("./non-executable", "", erreur));
  EXPECT_EQ(erreur, "le programme « ./non-executable » n'est pas un fichier exécutable (chmod +x)");
  EXPECT_FALSE(programme("python4", "relatif:/absent:/usr/bin", erreur));
  EXPECT_EQ(erreur,
            "le programme « python4 » est introuvable dans les dossiers de PATH que le bac montre "
            "(/usr/bin) ; du système, le bac ne montre que /usr");
}

// Each request ends with a newline; Coup writes the time in milliseconds and -1 when the optional
// limit is absent.
TEST(Lignes, WritesTheRequestsTheGuideShows) {
  TPlateau p;
  Regles::PositionDepart(p);
  EXPECT_EQ(Lignes::Poignee(), "vorpex 1\n");
  EXPECT_EQ(Lignes::Coup(p, 2, std::chrono::milliseconds(10000), std::nullopt),
            "coup 1000002000000000000000000000000000000000002000001 2 10000 -1\n");
  EXPECT_EQ(Lignes::Coup(p, 1, std::chrono::milliseconds(250), std::chrono::milliseconds(1500)),
            "coup 1000002000000000000000000000000000000000002000001 1 250 1500\n");
  EXPECT_EQ(Lignes::Fin(1, "temps"), "fin 1 temps\n");
}

// Extrait takes one newline-ended line off the front of the buffer and keeps the rest; with no
// newline it answers Incomplete and keeps the buffer. An empty line, invalid UTF-8, or more than
// 4096 bytes even without a newline is a fault.
TEST(Lignes, TakesOneLineAtATimeAndNamesEachFault) {
  const struct {
    std::string lu;
    Lignes::TLecture lecture;
    const char* ligne;  // or the fault's start
    std::string reste;
  } cas[] = {
      {"A1->B2", Lignes::TLecture::Incomplete, "", "A1->B2"},
      {"A1->B2\n", Lignes::TLecture::Ligne, "A1->B2", ""},
      {"nom Glouton\nA1", Lignes::TLecture::Ligne, "nom Glouton", "A1"},
      {"\nA1->B2\n", Lignes::TLecture::Faute, "a écrit une ligne vide", "A1->B2\n"},
      {"nom \xc3\x28\n", Lignes::TLecture::Faute, "a écrit une ligne qui n'est pas de l'UTF-8", ""},
      {std::string(5000, 'x'), Lignes::TLecture::Faute, "a écrit une ligne de plus de 4096", ""},
      {std::string(4095, 'x') + "\n", Lignes::TLecture::Ligne, "", ""},
  };
  for (const auto& c : cas) {
    std::string tampon = c.lu, ligne, faute;
    const Lignes::TLecture lecture = Lignes::Extrait(tampon, ligne, faute);
    EXPECT_EQ(lecture, c.lecture) << c.lu.substr(0, 20);
    // An empty expected line skips the text check, as in the 4095-byte case.
    if (lecture == Lignes::TLecture::Ligne && *c.ligne) {
      EXPECT_EQ(ligne, c.ligne);
    }
    if (lecture == Lignes::TLecture::Faute) {
      EXPECT_TRUE(faute.starts_with(c.ligne)) << faute;
    }
    // After a fault the buffer is checked only when a rest is given: after an empty line, the next
    // line stays.
    if (lecture != Lignes::TLecture::Faute || c.reste.size()) {
      EXPECT_EQ(tampon, c.reste);
    }
  }
}

TEST(Lignes, ReadsANameAndAMoveAndQuotesWhatIsNeither) {
  std::string faute;
  // "nom" with or without a name is accepted; anything else is quoted back in the fault with its
  // control characters escaped.
  EXPECT_EQ(Lignes::LitNom("nom Glouton (Python)", faute), "Glouton (Python)");
  EXPECT_EQ(Lignes::LitNom("nom", faute), "");
  EXPECT_FALSE(Lignes::LitNom("bonjour\x1b[2J", faute));
  EXPECT_EQ(faute, "répond « bonjour\\x1b[2J » à « vorpex 1 » au lieu de « nom SON_NOM »");
  EXPECT_EQ(Lignes::LitCoup("A1->B2", faute), TCoupFait(0, 0, 1, 1));
  EXPECT_EQ(Lignes::LitCoup("g7->e5", faute), TCoupFait(6, 6, 4, 4));
  // Letters may be in either case, but trailing spaces, \r, other notations and off-board squares
  // are refused.
  for (const char* ligne : {"A1->B2 ", "A1-B2", "16842752", "H1->A1", "A1->B2\r"}) {
    EXPECT_FALSE(Lignes::LitCoup(ligne, faute)) << ligne;
    EXPECT_TRUE(faute.ends_with("au lieu d'un coup en notation du jeu, comme A1->B2")) << faute;
  }
  // Cite keeps the first 60 characters and adds an ellipsis inside the quotes.
  EXPECT_EQ(Lignes::Cite(std::string(100, 'x')), "« " + std::string(60, 'x') + "… »");
}
