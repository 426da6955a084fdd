/*
 * Reads a player description file into a checked TDescription and answers questions about it. Lit
 * checks the file's size and encoding and hands each meaningful line to LitLigne, which splits the
 * command with Mots and checks the name with NomAnsi. Lit then calls Nomme, which records the
 * command words that name files under the description's folder and refuses words that lead out of
 * it. Programme and Contenu work from a TDescription that Lit returned: Programme finds the
 * program to run, and Contenu lists the files that make up the player, starting from Nommes.
 */
#include "hote/Description.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Utf8.h"
#include "platform/Windows1252.h"

namespace Description {

namespace fs = std::filesystem;

namespace {

// A description is a few lines; a larger file is not one.
constexpr std::uintmax_t kTailleMax = 64 * 1024;
// The files a player's content is read from, in all.
constexpr std::size_t kFichiersMax = 10'000;

// Only spaces and tabs count as blanks, both when lines are trimmed and when the command is split;
// any other whitespace character stays inside a word.
constexpr std::string_view kBlancs = " \t";
// What a shell would act on outside quotes; the command passes through none.
constexpr std::string_view kDuShell = "|&;<>()$`*?[]~";

// Trims spaces and tabs from both ends, so "  nom = X \t" becomes "nom = X"; an empty or all-blank
// text gives an empty string.
std::string Rogne(std::string_view texte) {
  const std::size_t debut = texte.find_first_not_of(kBlancs);
  if (debut == std::string_view::npos) return {};
  const std::size_t fin = texte.find_last_not_of(kBlancs);
  return std::string(texte.substr(debut, fin - debut + 1));
}

std::string DuShell(char c) {
  return std::string("le caractère « ") + c +
         " » n'a de sens que pour un shell, et la commande n'en passe par aucun : mettez-le "
         "entre guillemets s'il fait partie d'un mot";
}

// True when `dossier` is a strict prefix of `chemin`, compared element by element rather than as
// text: with dossier /a/b, the path /a/b/c is inside, while /a/b itself and /a/bc are not. Both
// paths must be spelled alike, both normalized or both canonical, for the answer to mean anything.
bool Dedans(const fs::path& chemin, const fs::path& dossier) {
  const auto [fin, ici] =
      std::mismatch(dossier.begin(), dossier.end(), chemin.begin(), chemin.end());
  return fin == dossier.end() && ici != chemin.end();
}

// Where the sandbox shows the system's own files.
bool DuSysteme(const fs::path& chemin) {
  for (const char* racine :
       {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/etc", "/dev", "/proc"}) {
    // A path counts when it is one of these roots or lies under one, e.g. /usr/bin/python3.
    if (chemin == racine || Dedans(chemin, racine)) return true;
  }
  return false;
}

// A file that someone may run: the system says more at exec, where its answer is relayed.
bool Executable(const fs::path& chemin) {
  std::error_code ec;
  // fs::status follows links and reports failure through ec; the status is then not a regular file
  // and the result is false. Any one of the three execute bits is enough.
  const fs::file_status etat = fs::status(chemin, ec);
  constexpr fs::perms kExecution =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  return fs::is_regular_file(etat) && (etat.permissions() & kExecution) != fs::perms::none;
}

// Each word that names a file or a folder of the description's folder: what the sandbox
// shows the program. A word that leads out of the folder is refused, since the program would
// not find it there; so is the folder itself, which may hold other players' files.
bool Nomme(TDescription& d, std::string& erreur) {
  const fs::path dossier = d.Dossier;
  for (std::size_t i = 0; i < d.Commande.size(); ++i) {
    const std::string& mot = d.Commande[i];
    // The program's own name is looked for in PATH unless it holds a slash.
    if (i == 0 && mot.find('/') == std::string::npos) continue;
    // lexically_normal folds "." and "..", so a word such as ../autre/x.py is judged by where it
    // really leads, which is outside the folder.
    const fs::path chemin = (dossier / mot).lexically_normal();
    std::error_code ec;
    // Words that name nothing on disk, such as options and numbers (--profondeur, 3), are not
    // paths and pass unchecked.
    if (mot.empty() || !fs::exists(chemin, ec)) continue;
    // weakly_canonical resolves links, so a link inside the folder that points elsewhere is judged
    // by its target.
    const fs::path vrai = fs::weakly_canonical(chemin, ec);
    if (vrai == dossier) {
      erreur = "la commande nomme « " + mot +
               " », le dossier de la description tout entier, qui peut tenir d'autres joueurs : "
               "nommez les fichiers ou le sous-dossier de votre programme";
      return false;
    }
    // Both paths must lie inside the folder. The lexical one is the path the program uses, and the
    // resolved one is where the content really is. A path outside the folder is still accepted
    // when it resolves into a system root, but it is not added to Nommes.
    if (Dedans(vrai, dossier) && Dedans(chemin, dossier)) {
      // A file named twice is recorded once, so Contenu reads it once.
      if (std::find(d.Nommes.begin(), d.Nommes.end(), chemin.string()) == d.Nommes.end()) {
        d.Nommes.push_back(chemin.string());
      }
    } else if (!DuSysteme(vrai)) {
      erreur = "la commande nomme « " + mot +
               " », hors du dossier de la description : le programme ne l'y verrait pas ; "
               "placez ce fichier dans le dossier de la description";
      return false;
    }
  }
  return true;
}

bool LitLigne(const std::string& ligne, TDescription& d, bool& aCommande, bool& aNom,
              std::string& erreur) {
  const std::size_t egal = ligne.find('=');
  if (egal == std::string::npos) {
    erreur = "« " + ligne + " » n'est pas de la forme « clé = valeur »";
    return false;
  }
  const std::string cle = Rogne(std::string_view(ligne).substr(0, egal));
  const std::string valeur = Rogne(std::string_view(ligne).substr(egal + 1));
  // The reference is picked before the key is checked; an unknown key is refused just below,
  // before `deja` is used.
  bool& deja = cle == "commande" ? aCommande : aNom;
  if (cle != "commande" && cle != "nom") {
    erreur = "clé inconnue « " + cle + " » : une description n'a que « commande » et « nom »";
    return false;
  }
  if (deja) {
    erreur = "« " + cle + " » est donnée deux fois";
    return false;
  }
  deja = true;
  // The name is kept in UTF-8 as written. NomAnsi only checks here that it can be converted, and
  // its converted result is discarded.
  if (cle == "nom") {
    d.Nom = valeur;
    if (!NomAnsi(valeur, erreur)) return false;
    return true;
  }
  std::optional<std::vector<std::string>> mots = Mots(valeur, erreur);
  if (!mots) return false;
  d.Commande = std::move(*mots);
  return true;
}

}  // namespace

// The path must be strictly longer than the suffix, so a file named just ".joueur" is not a
// description.
bool EstDescription(std::string_view chemin) {
  return chemin.size() > kSuffixe.size() && chemin.ends_with(kSuffixe);
}

// Walks the command once and builds the current word in `mot`. `dansUnMot` records that a word has
// started, so an empty quoted pair ('' or "") still yields an empty word. Quoted and unquoted
// pieces with no blank between them join into one word: a"b c"d gives the single word ab cd, and
// python3 'mon joueur.py' -p 3 gives four words.
std::optional<std::vector<std::string>> Mots(std::string_view commande, std::string& erreur) {
  std::vector<std::string> mots;
  std::string mot;
  bool dansUnMot = false;
  for (std::size_t i = 0; i < commande.size(); ++i) {
    const char c = commande[i];
    if (kBlancs.find(c) != std::string_view::npos) {
      if (dansUnMot) mots.push_back(std::move(mot));
      mot.clear();
      dansUnMot = false;
      continue;
    }
    dansUnMot = true;
    // Outside quotes, a backslash takes the next character literally, including a blank or a
    // quote.
    if (c == '\\') {
      if (++i == commande.size()) {
        erreur = "la commande finit par une barre oblique inverse qui n'échappe rien";
        return std::nullopt;
      }
      mot += commande[i];
    } else if (c == '\'' || c == '"') {
      // Single quotes take everything up to the closing quote literally. Double quotes do the
      // same, apart from the escapes handled below.
      std::size_t k = i + 1;
      for (; k < commande.size() && commande[k] != c; ++k) {
        // Within double quotes a backslash escapes only what a shell lets it escape there.
        if (c == '"' && commande[k] == '\\' && k + 1 < commande.size() &&
            std::string_view("\"\\$`").find(commande[k + 1]) != std::string_view::npos) {
          ++k;
        }
        mot += commande[k];
      }
      if (k == commande.size()) {
        erreur = std::string("un guillemet ") + (c == '"' ? "double" : "simple") +
                 " ouvert n'est pas refermé";
        return std::nullopt;
      }
      // Goes on after the closing quote, which the loop's ++i steps over.
      i = k;
    } else if (kDuShell.find(c) != std::string_view::npos || (c == '#' && mot.empty())) {
      erreur = DuShell(c);
      return std::nullopt;
    } else {
      mot += c;
    }
  }
  if (dansUnMot) mots.push_back(std::move(mot));
  // A command of blanks alone gives no word at all.
  if (mots.empty()) {
    erreur = "la commande est vide";
    return std::nullopt;
  }
  return mots;
}

std::optional<TDescription> Lit(const std::string& chemin, std::string& erreur) {
  const std::string nom = fs::path(chemin).filename().string();
  std::error_code ec;
  // The size is read before the file is opened. Its error is tested with the others below, so a
  // missing file gets the same message as an unreadable one.
  const auto taille = fs::file_size(chemin, ec);
  std::ifstream f(chemin, std::ios::binary);
  if (ec || !fs::is_regular_file(chemin, ec) || !f) {
    erreur = "cette description est introuvable ou illisible";
    return std::nullopt;
  }
  // Checked before the read, so an oversized file is never loaded into memory.
  if (taille > kTailleMax) {
    erreur = "plus de " + std::to_string(kTailleMax / 1024) +
             " Kio, ce n'est pas une description de joueur";
    return std::nullopt;
  }
  const std::string texte{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  // A NUL byte is refused as well, because it passes as valid UTF-8 but is not text.
  if (!Utf8::Valide(texte) || texte.find('\0') != std::string::npos) {
    erreur = "ce n'est pas du texte en UTF-8";
    return std::nullopt;
  }
  TDescription d;
  // The folder is made absolute and link-free once, here, so Nomme, Programme and Contenu all
  // compare against the same spelling. Chemin is rebuilt under it from the file's own name.
  d.Dossier = fs::weakly_canonical(fs::absolute(chemin).parent_path(), ec).string();
  d.Chemin = (fs::path(d.Dossier) / nom).string();
  bool aCommande = false, aNom = false;
  std::istringstream lignes(texte);
  int numero = 0;
  // numero counts every line, blank and comment lines included, so the message points at the line
  // as it appears in an editor.
  for (std::string ligne; std::getline(lignes, ligne);) {
    ++numero;
    // Drops a trailing carriage return left by CRLF line endings before the line is trimmed.
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    const std::string propre = Rogne(ligne);
    if (propre.empty() || propre.front() == '#') continue;
    if (!LitLigne(propre, d, aCommande, aNom, erreur)) {
      erreur = "ligne " + std::to_string(numero) + " : " + erreur;
      return std::nullopt;
    }
  }
  if (!aCommande) {
    erreur = "il manque la ligne « commande = … », le programme à lancer";
    return std::nullopt;
  }
  // Runs only after every line is read, since it needs both Dossier and the final Commande. A
  // missing `nom` is allowed and leaves Nom empty.
  if (!Nomme(d, erreur)) return std::nullopt;
  return d;
}

std::optional<std::string> Programme(const TDescription& d, const std::string& chemins,
                                     std::string& erreur) {
  // Lit guarantees at least one word, so front() exists for any TDescription it returned.
  const std::string& mot = d.Commande.front();
  if (mot.find('/') != std::string::npos) {
    // With operator/, an absolute word replaces the folder, so /usr/bin/x stays as it is. A
    // relative word is taken from the description's folder, not from the current directory.
    const fs::path chemin = (fs::path(d.Dossier) / mot).lexically_normal();
    if (Executable(chemin)) return chemin.string();
    erreur = "le programme « " + mot + " » " +
             (fs::exists(chemin) ? "n'est pas un fichier exécutable (chmod +x)"
                                 : "n'est pas dans le dossier de la description");
    return std::nullopt;
  }
  std::string vus;
  // An empty PATH falls back to a fixed list of the usual folders.
  std::istringstream dossiers(chemins.empty() ? "/usr/local/bin:/usr/bin:/bin" : chemins);
  for (std::string dossier; std::getline(dossiers, dossier, ':');) {
    std::error_code ec;
    // Empty and relative PATH entries are skipped rather than read as the current directory.
    // Folders that do not exist are neither searched nor listed in the message.
    if (dossier.empty() || dossier.front() != '/' || !fs::is_directory(dossier, ec)) continue;
    if (Executable(fs::path(dossier) / mot)) return (fs::path(dossier) / mot).string();
    vus += (vus.empty() ? "" : ", ") + dossier;
  }
  erreur = "le programme « " + mot + " » est introuvable dans les dossiers de PATH que le bac " +
           "montre (" + (vus.empty() ? std::string("aucun") : vus) +
           ") ; du système, le bac ne montre que /usr";
  return std::nullopt;
}

std::optional<std::vector<std::string>> Contenu(const TDescription& d, std::string& erreur) {
  // The description itself always comes first.
  std::vector<std::string> fichiers = {d.Chemin};
  for (const std::string& nomme : d.Nommes) {
    std::error_code ec;
    if (!fs::is_directory(nomme, ec)) {
      fichiers.push_back(nomme);
      continue;
    }
    std::vector<std::string> dedans;
    // Any filesystem error quietly ends the walk of this folder and keeps what was found so far.
    for (auto it = fs::recursive_directory_iterator(nomme, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      // is_regular_file follows links, so the symlink test is what leaves out links, even links to
      // regular files.
      if (it->is_regular_file(ec) && !it->is_symlink(ec)) dedans.push_back(it->path().string());
      // The walk stops as soon as the total passes the limit, so a huge tree is never listed in
      // full; the check after the loop then reports it.
      if (dedans.size() + fichiers.size() > kFichiersMax) break;
    }
    // Directory iteration order is unspecified, so the sort makes the list the same from one run
    // to the next.
    std::sort(dedans.begin(), dedans.end());
    fichiers.insert(fichiers.end(), dedans.begin(), dedans.end());
  }
  if (fichiers.size() > kFichiersMax) {
    erreur = "la commande nomme plus de " + std::to_string(kFichiersMax) + " fichiers";
    return std::nullopt;
  }
  return fichiers;
}

std::optional<std::string> NomAnsi(std::string_view utf8, std::string& erreur) {
  const std::optional<std::u32string> points = Utf8::Decode(utf8);
  if (!points) {
    erreur = "le nom n'est pas écrit en UTF-8";
    return std::nullopt;
  }
  // The limit counts code points, not bytes: 255 accented letters take 510 bytes in UTF-8 and are
  // still accepted.
  if (points->size() > 255) {
    erreur = "le nom a " + std::to_string(points->size()) + " caractères, plus que 255";
    return std::nullopt;
  }
  for (char32_t p : *points) {
    // Refuses the C0 controls below 0x20, DEL, and the C1 range from 0x80 to 0x9F.
    if (p < 0x20 || (p >= 0x7F && p <= 0x9F)) {
      erreur = "le nom contient un caractère de contrôle";
      return std::nullopt;
    }
  }
  // Each code point becomes exactly one byte, so the result has as many bytes as the name has
  // characters.
  std::string ansi;
  for (char32_t p : *points) {
    const std::optional<char> octet = Windows1252::DepuisUnicode(p);
    if (!octet) {
      erreur =
          "le nom contient un caractère que Windows-1252, le jeu de caractères des noms du "
          "jeu, n'a pas";
      return std::nullopt;
    }
    ansi.push_back(*octet);
  }
  return ansi;
}

}  // namespace Description
