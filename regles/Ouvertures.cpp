/*
 * Builds, reads and replays openings as lists of moves from the start position. JoueUn is the
 * single step that every path uses: it applies the move, lets ApresCoup decide who moves next and
 * whether the game has ended, and counts the ply. Random openings come from a splitmix64 stream
 * seeded per pair. Text is parsed strictly, so that only what Texte writes is read back.
 */
#include "regles/Ouvertures.h"

#include <cstring>
#include <sstream>

#include "regles/Regles.h"

namespace Ouvertures {

namespace {

// splitmix64: a small generator whose output is the same everywhere.
struct TAlea {
  std::uint64_t Etat;
  std::uint64_t Suivant() {
    std::uint64_t z = (Etat += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};

void JoueUn(TPosition& pos, TCoup coup) {
  Regles::AppliqueCoup(pos.Plateau, coup, pos.Trait);
  const Regles::TSuite suite = Regles::ApresCoup(pos.Plateau, pos.Trait);
  pos.Trait = suite.Trait;
  pos.Finie = suite.Finie;
  ++pos.Plis;
}

TPosition Depart() {
  TPosition pos;
  Regles::PositionDepart(pos.Plateau);
  return pos;
}

}  // namespace

std::string Texte(const TOuverture& ouverture) {
  std::string texte;
  for (TCoup c : ouverture) {
    if (!texte.empty()) texte += ' ';
    texte += Regles::Notation(c);
  }
  return texte;
}

std::optional<TOuverture> DepuisTexte(std::string_view texte) {
  TOuverture ouverture;
  while (!texte.empty()) {
    // An empty text gives an empty opening rather than nothing.
    const std::size_t espace = texte.find(' ');
    const std::optional<TCoup> coup = Regles::LitNotation(texte.substr(0, espace));
    // Reading a word and writing it back must give the same word, which refuses any spelling that
    // LitNotation accepts but Texte would not write.
    if (!coup || Regles::Notation(*coup) != texte.substr(0, espace)) return std::nullopt;
    ouverture.push_back(*coup);
    if (espace == std::string_view::npos) break;
    texte.remove_prefix(espace + 1);
    if (texte.empty()) return std::nullopt;  // a space at the end
  }
  return ouverture;
}

std::optional<TPosition> Joue(const TOuverture& ouverture) {
  TPosition pos = Depart();
  for (TCoup c : ouverture) {
    if (pos.Finie || !Regles::EstLegal(pos.Plateau, c, pos.Trait)) return std::nullopt;
    JoueUn(pos, c);
  }
  return pos;
}

TOuverture Aleatoire(std::uint64_t graine, std::uint64_t paire, int plis) {
  // The pair number, times an odd constant, is mixed into the seed, so that each pair starts its
  // own stream from the same seed.
  TAlea alea{graine ^ (paire * 0xD1B54A32D192ED03ull)};
  TPosition pos = Depart();
  TOuverture ouverture;
  for (int i = 0; i < plis; ++i) {
    const std::vector<TCoup> coups = Regles::CoupsLegaux(pos.Plateau, pos.Trait);
    // pos is never a finished position here, because a ply that finishes the game breaks the loop
    // before pos takes it.
    const TCoup coup = coups[alea.Suivant() % coups.size()];
    TPosition apres = pos;
    JoueUn(apres, coup);
    // The ply that would end the game is dropped, so the opening can hold fewer than `plis` plies.
    if (apres.Finie) break;
    pos = apres;
    ouverture.push_back(coup);
  }
  return ouverture;
}

std::optional<std::vector<TOuverture>> Lit(std::istream& entree, std::string& erreur) {
  std::vector<TOuverture> ouvertures;
  std::string ligne;
  for (int numero = 1; std::getline(entree, ligne); ++numero) {
    // Strips the carriage return left by files with CRLF line ends.
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    std::istringstream mots(ligne);
    std::string mot;
    TOuverture ouverture;
    TPosition pos = Depart();
    const std::string ici = "ligne " + std::to_string(numero) + " : ";
    // A line with no word counts as blank, and a first word that begins with '#' skips the whole
    // line.
    if (!(mots >> mot) || mot[0] == '#') continue;
    do {
      const std::optional<TCoup> coup = Regles::LitNotation(mot);
      if (!coup) {
        erreur = ici + "« " + mot + " » n'est pas un coup de la forme A1->B2";
        return std::nullopt;
      }
      if (pos.Finie || !Regles::EstLegal(pos.Plateau, *coup, pos.Trait)) {
        erreur = ici + "le coup « " + mot + " » n'est pas légal";
        return std::nullopt;
      }
      JoueUn(pos, *coup);
      ouverture.push_back(*coup);
    } while (mots >> mot);
    // An opening after which the game is already over leaves nothing to play, so the whole file is
    // refused.
    if (pos.Finie) {
      erreur = ici + "la partie est finie après ces coups";
      return std::nullopt;
    }
    ouvertures.push_back(std::move(ouverture));
  }
  if (ouvertures.empty()) {
    erreur = "aucune ouverture dans le fichier";
    return std::nullopt;
  }
  return ouvertures;
}

}  // namespace Ouvertures
