// A class's roster as spreadsheets export it: read whatever the separator, the quotes and the
// encoding, and every fault said with its line, nothing dropped.
#include "arena/Auteurs.h"

#include <gtest/gtest.h>

namespace {

// One entry as read, with the line it starts on; the defaulted == lets a whole list be checked in
// one EXPECT_EQ.
struct TLu {
  std::string Fichier, Auteur, Groupe;
  int Ligne;
  bool operator==(const TLu&) const = default;
};

// Keeps only the file, author, group and line of each entry, in the list's order, so the expected
// values need name nothing else that TAuteur holds.
std::vector<TLu> Lus(const Auteurs::TListe& l) {
  std::vector<TLu> lus;
  for (const Auteurs::TAuteur& a : l.Auteurs)
    lus.push_back({a.Fichier, a.Auteur, a.Groupe, a.Ligne});
  return lus;
}

}  // namespace

TEST(Auteurs, ReadsWhatSpreadsheetsWrite) {
  const struct {
    const char* nom;
    std::string texte;
    std::vector<TLu> attendus;
  } cas[] = {
      {"virgules",
       "fichier,auteur,groupe\nfarid.so,Farid Benali,TP1\nchloe.so,Chloé Martin\n",
       {{"farid.so", "Farid Benali", "TP1", 2}, {"chloe.so", "Chloé Martin", "", 3}}},
      // A French spreadsheet: a BOM, semicolons, CRLF, trailing empty cells, a blank line,
      // quotes around a name that holds the separator and a line end.
      {"tableur",
       "\xEF\xBB\xBF"
       "Fichier;Auteur;Groupe;;\r\n\r\nfarid.so;\"Benali; Farid\";TP1;;\r\n"
       "zoe.so;\"Zoé\nDurand\";;\r\n",
       {{"farid.so", "Benali; Farid", "TP1", 3}, {"zoe.so", "Zoé\nDurand", "", 4}}},
      {"windows-1252", "fichier\tauteur\nzoe.so\tZo\xE9\n", {{"zoe.so", "Zoé", "", 2}}},
      {"sans en-tête", "a.so,Anna\n", {{"a.so", "Anna", "", 1}}},
  };
  for (const auto& c : cas) {
    const Auteurs::TListe l = Auteurs::Lit(c.texte);
    EXPECT_TRUE(l.Erreurs.empty()) << c.nom << " : " << l.Erreurs.front();
    EXPECT_EQ(Lus(l), c.attendus) << c.nom;
  }
  // The Windows-1252 case is read again for its remark: its text is not valid UTF-8, so it is
  // decoded as Windows-1252 and exactly one remark says so.
  EXPECT_EQ(
      Auteurs::Lit("fichier\tauteur\nzoe.so\tZo\xE9\n").Remarques,
      (std::vector<std::string>{"ce fichier n'est pas en UTF-8 : il est lu en Windows-1252"}));
}

TEST(Auteurs, SaysEveryFaultWithItsLine) {
  const Auteurs::TListe l = Auteurs::Lit(
      "fichier,auteur\na.so,Anna\nb.so\n,Bob\nc.so,Chloé,TP1,en trop\na.so,Anna bis\nd.so,\"Dan\n");
  EXPECT_EQ(l.Erreurs,
            (std::vector<std::string>{
                "ligne 3 : il faut le fichier de la bibliothèque, puis son auteur",
                "ligne 4 : il faut le fichier de la bibliothèque, puis son auteur",
                "ligne 5 : 4 colonnes, pour 3 au plus (fichier, auteur, groupe) : un nom qui "
                "contient le séparateur s'écrit entre guillemets",
                "ligne 6 : a.so est déjà à la ligne 2",
                "ligne 7 : guillemets mal placés (un champ entre guillemets s'ouvre et se ferme "
                "par « \" », et un guillemet dans un champ s'écrit « \"\" »)"}));
}

// A list row matches a player by its full label ("alice/j.so"), or by a bare file name ("k.so" for
// "bob/k.so"). The copy copie/j.so matches neither, so it keeps no author. The unused row z.so is
// reported with its own line, 4.
TEST(Auteurs, MatchesPlayersByTheirLabelOrTheirFileAlone) {
  const Auteurs::TListe l = Auteurs::Lit("f,a,g\nalice/j.so,Alice,TP1\nk.so,Karim,TP2\nz.so,Zoé\n");
  TTournoi t;
  t.Joueurs = {{"alice/j.so", "J", "h1"}, {"bob/k.so", "K", "h2"}, {"x.so", "X", "h3"}};
  t.Joueurs[1].Copies = {{"copie/j.so"}};
  std::vector<std::string> remarques;
  Auteurs::Attribue(l, t, remarques);
  EXPECT_EQ(t.Joueurs[0].Auteur, "Alice");
  EXPECT_EQ(t.Joueurs[0].Groupe, "TP1");
  EXPECT_EQ(t.Joueurs[1].Auteur, "Karim");
  EXPECT_EQ(t.Joueurs[2].Auteur, "");
  EXPECT_EQ(t.Joueurs[1].Copies[0].Auteur, "");
  EXPECT_EQ(remarques,
            (std::vector<std::string>{
                "copie/j.so n'est pas dans la liste des auteurs : il est nommé par son "
                "fichier",
                "x.so n'est pas dans la liste des auteurs : il est nommé par son fichier",
                "ligne 4 de la liste des auteurs : z.so (Zoé) ne répond à aucun joueur "
                "du tournoi (bibliothèque absente, ou écartée plus haut)"}));
}
