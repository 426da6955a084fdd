/*
 * Reads an author roster from CSV bytes and hands its entries to a tournament's players. Lit
 * strips a BOM, picks UTF-8 or Windows-1252, and has libcsv cut the text line by line through
 * Decoupe. Decoupe's callbacks, Champ and FinDeRangee, fill a shared TLecture with rows, each
 * tagged with the line it starts on. Lit then checks each row and collects errors and remarks.
 * LitFichier feeds it a file, De finds the entry for a tournament label, and Attribue copies
 * author and group onto every player and copy. Applique chains reading, reporting and assigning,
 * and refuses the roster if any error was found.
 */
#include "arena/Auteurs.h"

#include <csv.h>

#include <QStringDecoder>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "arena/Progression.h"
#include "platform/Ansi.h"
#include "platform/ErreurSysteme.h"

namespace Auteurs {

namespace {

// The separator the header line uses most: a French spreadsheet writes semicolons.
unsigned char Separateur(const std::string& entete) {
  // Counts each candidate in the header, and only a strictly higher count replaces the choice, so
  // ties and a header without any of them keep the comma. Example: "fichier;auteur;groupe" has two
  // semicolons and no comma, giving ';'.
  unsigned char choisi = ',';
  std::ptrdiff_t plus = 0;
  for (unsigned char c : {',', ';', '\t'}) {
    const std::ptrdiff_t n = std::count(entete.begin(), entete.end(), static_cast<char>(c));
    if (n > plus) choisi = c, plus = n;
  }
  return choisi;
}

// Decodes the whole text in one call with no state kept, so an invalid sequence anywhere sets the
// error flag; empty text counts as UTF-8.
bool Utf8(const std::string& octets) {
  QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString texte = d.decode(QByteArrayView(octets.data(), std::ssize(octets)));
  return !d.hasError();
}

// Trims spaces, tabs and carriage returns at both ends, but keeps line ends that a quoted field
// holds inside it.
std::string Nettoye(std::string texte) {
  const auto blanc = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!texte.empty() && blanc(static_cast<unsigned char>(texte.back()))) texte.pop_back();
  std::size_t debut = 0;
  while (debut < texte.size() && blanc(static_cast<unsigned char>(texte[debut]))) ++debut;
  return texte.substr(debut);
}

// The rows as the parser hands them over, each with the line it starts on.
struct TLecture {
  // Decoupe advances Physique before feeding each line, so the callbacks see the number of the
  // line being parsed.
  std::vector<std::string> Ligne;  // the row being read
  std::vector<std::pair<int, std::vector<std::string>>> Rangees;
  int Physique = 0;  // the line being fed
  bool Windows1252 = false;
};

// libcsv calls this once per field with its bytes; in Windows-1252 mode the field is re-encoded to
// UTF-8 before it is kept.
void Champ(void* octets, std::size_t n, void* donnees) {
  auto& l = *static_cast<TLecture*>(donnees);
  std::string champ(static_cast<const char*>(octets), n);
  if (l.Windows1252) champ = Ansi::VersQString(champ).toStdString();
  l.Ligne.push_back(std::move(champ));
}

void FinDeRangee(int, void* donnees) {
  auto& l = *static_cast<TLecture*>(donnees);
  // A quoted field may hold line ends: the row started that many lines before this one.
  int dedans = 0;
  for (const std::string& c : l.Ligne)
    dedans += static_cast<int>(std::count(c.begin(), c.end(), '\n'));
  while (!l.Ligne.empty() && Nettoye(l.Ligne.back()).empty()) l.Ligne.pop_back();
  if (!l.Ligne.empty()) l.Rangees.emplace_back(l.Physique - dedans, std::move(l.Ligne));
  l.Ligne.clear();
}

// The rows of the text, up to a quote that the format does not allow, which is said with its
// line.
void Decoupe(const std::string& texte, TLecture& lecture, std::vector<std::string>& erreurs) {
  // Strict mode makes libcsv stop at a misplaced quote, and the strict finish makes a quote still
  // open at the end an error.
  csv_parser p;
  csv_init(&p, CSV_STRICT | CSV_STRICT_FINI);
  // The separator is chosen from the first line only; substr with npos takes the whole text when
  // there is no line end.
  csv_set_delim(&p, Separateur(texte.substr(0, texte.find('\n'))));
  bool bon = true;
  for (std::size_t debut = 0; debut < texte.size() && bon;) {
    // Cuts one chunk per physical line, its '\n' included; a last line without one runs to the end
    // of the text. csv_parse returns fewer bytes than given when it meets an error, which ends the
    // loop with Physique on that line.
    const std::size_t fin = std::min(texte.find('\n', debut), texte.size() - 1) + 1;
    ++lecture.Physique;
    bon = csv_parse(&p, texte.data() + debut, fin - debut, Champ, FinDeRangee, &lecture) ==
          fin - debut;
    debut = fin;
  }
  // csv_fini flushes a last row that had no line end.
  if (bon) bon = csv_fini(&p, Champ, FinDeRangee, &lecture) == 0;
  if (!bon) {
    erreurs.push_back("ligne " + std::to_string(lecture.Physique) +
                      " : guillemets mal placés (un champ entre guillemets s'ouvre et se ferme "
                      "par « \" », et un guillemet dans un champ s'écrit « \"\" »)");
  }
  csv_free(&p);
}

// Recognises a library file by its extension, which is how a header line is told from a first data
// line.
bool EstBibliotheque(const std::string& fichier) {
  for (const char* suffixe : {".so", ".dll", ".dylib"}) {
    if (fichier.ends_with(suffixe)) return true;
  }
  return false;
}

}  // namespace

// Every row is checked even after a quote error, so all errors come out in one pass. Auteurs keeps
// the rows that passed, even when Erreurs is not empty.
TListe Lit(const std::string& octets) {
  TListe liste;
  std::string texte = octets;
  // The UTF-8 BOM is removed before the encoding test and the parse, so it never becomes part of
  // the header's first field.
  if (texte.starts_with("\xEF\xBB\xBF")) texte.erase(0, 3);
  TLecture lecture;
  lecture.Windows1252 = !Utf8(texte);
  if (lecture.Windows1252) {
    liste.Remarques.push_back("ce fichier n'est pas en UTF-8 : il est lu en Windows-1252");
  }
  // The rows before a misplaced quote are checked too: every fault is said at once.
  std::vector<std::string> guillemets;
  Decoupe(texte, lecture, guillemets);
  std::map<std::string, int> vus;
  for (std::size_t k = 0; k < lecture.Rangees.size(); ++k) {
    auto& [ligne, champs] = lecture.Rangees[k];
    for (std::string& c : champs) c = Nettoye(c);
    const std::string ici = "ligne " + std::to_string(ligne) + " : ";
    // The first kept row is the header unless its first field names a library, in which case it is
    // checked as a player. champs[0] always exists here, since FinDeRangee keeps no empty row.
    if (k == 0 && !EstBibliotheque(champs[0])) continue;  // the header line
    if (k == 0) liste.Remarques.push_back("pas de ligne d'en-tête : la ligne 1 est un joueur");
    if (champs.size() > 3) {
      liste.Erreurs.push_back(
          ici + std::to_string(champs.size()) +
          " colonnes, pour 3 au plus (fichier, auteur, groupe) : un nom qui contient le "
          "séparateur s'écrit entre guillemets");
      continue;
    }
    if (champs.size() < 2 || champs[0].empty() || champs[1].empty()) {
      liste.Erreurs.push_back(ici + "il faut le fichier de la bibliothèque, puis son auteur");
      continue;
    }
    // vus maps each file name to the line it was first seen on; a repeat is an error pointing back
    // to that line and is not added.
    if (const auto [deja, nouveau] = vus.emplace(champs[0], ligne); !nouveau) {
      liste.Erreurs.push_back(ici + champs[0] + " est déjà à la ligne " +
                              std::to_string(deja->second));
      continue;
    }
    liste.Auteurs.push_back({champs[0], champs[1], champs.size() > 2 ? champs[2] : "", ligne});
  }
  // The quote error goes after the row errors, which all come from rows read before it.
  liste.Erreurs.insert(liste.Erreurs.end(), guillemets.begin(), guillemets.end());
  return liste;
}

std::optional<TListe> LitFichier(const std::string& chemin, std::string& erreur) {
  std::error_code ec;
  std::ifstream f;
  // A directory is not opened and is reported with EISDIR; any other failure uses the errno left
  // by the open. Binary mode passes the bytes to Lit unchanged, BOM and carriage returns included.
  if (!std::filesystem::is_directory(chemin, ec)) f.open(chemin, std::ios::binary);
  if (!f.is_open()) {
    erreur =
        chemin + " : " + ErreurSysteme(std::filesystem::is_directory(chemin, ec) ? EISDIR : errno);
    return std::nullopt;
  }
  return Lit({std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()});
}

// An exact label match wins. Otherwise the label's last path component is looked up:
// "alice/joueur.so" finds an entry "joueur.so", but if more than one entry has that name, none is
// returned.
const TAuteur* De(const TListe& liste, const std::string& etiquette) {
  for (const TAuteur& a : liste.Auteurs) {
    if (a.Fichier == etiquette) return &a;
  }
  // An entry without a folder names the file wherever it is.
  const std::string nom = std::filesystem::path(etiquette).filename().string();
  const TAuteur* trouve = nullptr;
  for (const TAuteur& a : liste.Auteurs) {
    if (a.Fichier != nom) continue;
    if (trouve) return nullptr;
    trouve = &a;
  }
  return trouve;
}

// servis records, by address, each entry that some player or copy received. A player with no entry
// keeps its author and group as they were.
void Attribue(const TListe& liste, TTournoi& tournoi, std::vector<std::string>& remarques) {
  std::vector<const TAuteur*> servis;
  const auto attribue = [&](const std::string& fichier, std::string& auteur, std::string& groupe) {
    const TAuteur* a = De(liste, fichier);
    if (!a) {
      remarques.push_back(fichier +
                          " n'est pas dans la liste des auteurs : il est nommé par son "
                          "fichier");
      return;
    }
    auteur = a->Auteur;
    groupe = a->Groupe;
    servis.push_back(a);
  };
  for (TTournoi::TInscrit& j : tournoi.Joueurs) {
    attribue(j.Fichier, j.Auteur, j.Groupe);
    for (TTournoi::TCopie& c : j.Copies) attribue(c.Fichier, c.Auteur, c.Groupe);
  }
  // Entries that no player received are reported with their roster line.
  for (const TAuteur& a : liste.Auteurs) {
    if (std::find(servis.begin(), servis.end(), &a) == servis.end()) {
      remarques.push_back(
          "ligne " + std::to_string(a.Ligne) + " de la liste des auteurs : " + a.Fichier + " (" +
          a.Auteur +
          ") ne répond à aucun joueur du tournoi (bibliothèque absente, ou écartée plus haut)");
    }
  }
}

// Only a tournament has players to name. Remarks are said first, then each error, and a single
// error refuses the whole list before anything is assigned.
bool Applique(const std::string& chemin, TIdentite& identite) {
  if (!identite.Tournoi) {
    Dit("--auteurs nomme les auteurs des joueurs d'un tournoi ; un match n'en a pas");
    return false;
  }
  std::string erreur;
  const std::optional<TListe> liste = LitFichier(chemin, erreur);
  if (!liste) {
    Dit(erreur);
    return false;
  }
  for (const std::string& r : liste->Remarques) Dit(chemin + " : " + r);
  for (const std::string& e : liste->Erreurs) Dit(chemin + ", " + e);
  if (!liste->Erreurs.empty()) {
    Dit(chemin + " : la liste des auteurs n'est pas lue ; corrigez ces lignes, rien n'a été joué");
    return false;
  }
  std::vector<std::string> remarques;
  Attribue(*liste, *identite.Tournoi, remarques);
  for (const std::string& r : remarques) Dit(r);
  return true;
}

}  // namespace Auteurs
