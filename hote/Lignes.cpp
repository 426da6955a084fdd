/*
 * Builds the runner's request lines and checks the lines a program writes back. Poignee, Coup and
 * Fin each make one request ended by a newline; Extrait takes whole lines out of the bytes read so
 * far and refuses overlong, empty or non-UTF-8 ones before LitNom or LitCoup parse them. Cite
 * quotes offending bytes for the messages those functions put in `faute`, which is set only when
 * they fail.
 */
#include "hote/Lignes.h"

#include <algorithm>
#include <cstdio>

#include "platform/Utf8.h"
#include "platform/Visible.h"
#include "regles/Regles.h"

namespace Lignes {

namespace {

constexpr std::size_t kCitationMax = 60;

}  // namespace

std::string Poignee() {
  return std::string(kPoignee) + " " + std::to_string(kVersion) + "\n";
}

std::string Coup(const TPlateau& plateau, std::uint8_t couleur, std::chrono::milliseconds coup,
                 std::optional<std::chrono::milliseconds> partie) {
  std::string ligne(kCoup);
  ligne += ' ';
  // A square above 2 is sent as 0, so each square is exactly one digit.
  for (std::uint8_t c : plateau) ligne += static_cast<char>('0' + (c <= 2 ? c : 0));
  ligne += ' ' + std::to_string(couleur) + ' ' + std::to_string(coup.count()) + ' ' +
           std::to_string(partie ? partie->count() : -1) + '\n';
  return ligne;
}

std::string Fin(std::uint8_t gagnant, std::string_view raison) {
  return std::string(kFin) + " " + std::to_string(gagnant) + " " + std::string(raison) + "\n";
}

std::string Cite(std::string_view ligne) {
  // Taken from the full length, so a line of 61 bytes or more is quoted with an ellipsis.
  const bool coupee = ligne.size() > kCitationMax;
  std::string vue;
  // Each character that is one, each byte that is not shown by its value, so that the quote
  // is one line of UTF-8 whatever the program wrote.
  for (std::size_t i = 0; i < std::min(ligne.size(), kCitationMax);) {
    std::size_t n = 1;
    while (n <= 4 && i + n <= ligne.size() && !Utf8::Valide(ligne.substr(i, n))) ++n;
    // Newline and tab are valid UTF-8 but are shown by value, so the quote stays on one line.
    if (n <= 4 && i + n <= ligne.size() && ligne[i] != '\n' && ligne[i] != '\t') {
      vue += Visible(ligne.substr(i, n));
      i += n;
    } else {
      char octet[8];
      // A byte 0xff gives the four characters \xff, which fit in `octet` with their zero.
      std::snprintf(octet, sizeof octet, "\\x%02x", static_cast<unsigned char>(ligne[i]));
      vue += octet;
      ++i;
    }
  }
  return "« " + vue + (coupee ? "… »" : " »");
}

TLecture Extrait(std::string& tampon, std::string& ligne, std::string& faute) {
  const std::size_t fin = tampon.find('\n');
  // With no newline yet, a buffer of kLongueurMax bytes can no longer hold a line that fits. With
  // one, the line and its end may take kLongueurMax bytes: a newline at index 4095 is accepted,
  // one at 4096 is not.
  if (fin == std::string::npos ? tampon.size() >= kLongueurMax : fin + 1 > kLongueurMax) {
    faute = "a écrit une ligne de plus de " + std::to_string(kLongueurMax) + " octets";
    return TLecture::Faute;
  }
  if (fin == std::string::npos) return TLecture::Incomplete;
  ligne = tampon.substr(0, fin);
  // The newline goes too; whatever follows stays in the buffer for the next call.
  tampon.erase(0, fin + 1);
  if (ligne.empty()) {
    faute = "a écrit une ligne vide";
    return TLecture::Faute;
  }
  if (!Utf8::Valide(ligne)) {
    faute = "a écrit une ligne qui n'est pas de l'UTF-8 : " + Cite(ligne);
    return TLecture::Faute;
  }
  return TLecture::Ligne;
}

std::optional<std::string> LitNom(const std::string& ligne, std::string& faute) {
  const std::string mot(kNom);
  if (ligne == mot) return std::string();
  // The word must be followed by a space: "nomX" is refused, and a bare "nom" gives an empty name.
  if (ligne.starts_with(mot + " ")) return ligne.substr(mot.size() + 1);
  faute = "répond " + Cite(ligne) + " à « " + Poignee().substr(0, Poignee().size() - 1) +
          " » au lieu de « nom SON_NOM »";
  return std::nullopt;
}

std::optional<TCoup> LitCoup(const std::string& ligne, std::string& faute) {
  if (const std::optional<TCoup> coup = Regles::LitNotation(ligne)) return coup;
  faute = "répond " + Cite(ligne) + " au lieu d'un coup en notation du jeu, comme A1->B2";
  return std::nullopt;
}

}  // namespace Lignes
