/*
 * Checks the values of a parsed JSON document one field at a time and reports the first bad one by
 * throwing TMauvaisChamp. The message names the field by its dotted path and quotes its value, cut
 * to about 40 bytes. TObjet wraps an object together with its path. Each accessor finds its key
 * through Valeur, which throws when the key is missing, then hands the value and the path
 * "parent.key" to the free checker of its type. Objet nests a TObjet for a sub-object, so paths
 * grow with depth. Profondeur measures nesting on the raw text.
 */
#include "journal/Champs.h"

#include <cmath>

namespace Champs {

namespace {

using nlohmann::json;

std::string Guillemets(const std::string& nom) {
  return "« " + nom + " »";
}

// Never returns, because Refuse always throws.
[[noreturn]] void Vaut(const json& v, const std::string& nom, const std::string& attendu) {
  Refuse(nom, "vaut " + Extrait(v) + " : il faut " + attendu);
}

}  // namespace

void Refuse(const std::string& nom, const std::string& raison) {
  throw TMauvaisChamp(Guillemets(nom) + " " + raison);
}

std::string Extrait(const json& v) {
  // The replace handler turns invalid UTF-8 into U+FFFD, so building an error message cannot
  // itself throw.
  std::string texte = v.dump(-1, ' ', false, json::error_handler_t::replace);
  constexpr std::size_t kMax = 40;
  if (texte.size() > kMax) {
    // Not inside a character of several bytes.
    std::size_t fin = kMax;
    while (fin > 0 && (static_cast<unsigned char>(texte[fin]) & 0xC0) == 0x80) --fin;
    texte = texte.substr(0, fin) + "…";
  }
  return texte;
}

std::int64_t Entier(const json& v, const std::string& nom, std::int64_t min, std::int64_t max) {
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    // Compared as uint64 first, so with a non-negative max a value above INT64_MAX is refused
    // before the cast could wrap.
    if (u <= static_cast<std::uint64_t>(max) && static_cast<std::int64_t>(u) >= min) {
      return static_cast<std::int64_t>(u);
    }
  } else if (v.is_number_integer()) {
    const std::int64_t i = v.get<std::int64_t>();
    if (i >= min && i <= max) return i;
  }
  Vaut(v, nom, "un entier de " + std::to_string(min) + " à " + std::to_string(max));
}

std::uint64_t Naturel(const json& v, const std::string& nom) {
  // Only numbers parsed as unsigned pass: -1 is refused, and so is 3.0, which parses as a float.
  if (!v.is_number_unsigned()) Vaut(v, nom, "un entier de 0 à 2⁶⁴ - 1");
  return v.get<std::uint64_t>();
}

std::string Texte(const json& v, const std::string& nom, std::size_t max) {
  // The bound counts bytes, not characters.
  if (!v.is_string() || v.get_ref<const std::string&>().size() > max) {
    Vaut(v, nom, "un texte d'au plus " + std::to_string(max) + " octets");
  }
  return v.get<std::string>();
}

TObjet::TObjet(const json& objet, std::string nom) : FObjet(objet), FNom(std::move(nom)) {
  if (!FObjet.is_object()) {
    // An empty name stands for the document's root.
    if (FNom.empty()) throw TMauvaisChamp("ce n'est pas un objet JSON");
    Vaut(FObjet, FNom, "un objet");
  }
}

std::string TObjet::Nom(const char* cle) const {
  // "a" with key "b" gives "a.b", and the root gives just "b".
  return FNom.empty() ? cle : FNom + "." + cle;
}

const json& TObjet::Valeur(const char* cle) const {
  const auto it = FObjet.find(cle);
  if (it == FObjet.end()) throw TMauvaisChamp("il manque " + Guillemets(Nom(cle)));
  return *it;
}

TObjet TObjet::Objet(const char* cle) const {
  return TObjet(Valeur(cle), Nom(cle));
}

const json& TObjet::Tableau(const char* cle, std::size_t max) const {
  const json& v = Valeur(cle);
  if (!v.is_array()) Vaut(v, Nom(cle), "un tableau");
  if (v.size() > max) {
    Refuse(Nom(cle), "a " + std::to_string(v.size()) + " éléments, plus que les " +
                         std::to_string(max) + " possibles");
  }
  return v;
}

std::int64_t TObjet::Entier(const char* cle, std::int64_t min, std::int64_t max) const {
  return Champs::Entier(Valeur(cle), Nom(cle), min, max);
}

std::uint64_t TObjet::Naturel(const char* cle) const {
  return Champs::Naturel(Valeur(cle), Nom(cle));
}

double TObjet::Reel(const char* cle) const {
  const json& v = Valeur(cle);
  // Integers are accepted and converted to double.
  if (!v.is_number() || !std::isfinite(v.get<double>())) Vaut(v, Nom(cle), "un nombre fini");
  return v.get<double>();
}

std::string TObjet::Texte(const char* cle, std::size_t max) const {
  return Champs::Texte(Valeur(cle), Nom(cle), max);
}

int TObjet::Choix(const char* cle, std::initializer_list<const char*> choix) const {
  const json& v = Valeur(cle);
  int i = 0;
  std::string liste;
  for (const char* c : choix) {
    // Gives the index of the first match in list order; a value that is not a string never
    // matches.
    if (v.is_string() && v.get_ref<const std::string&>() == c) return i;
    liste += std::string(i++ ? ", " : "") + Guillemets(c);
  }
  // With a single choice there is no separator, so the message names that choice alone.
  Vaut(v, Nom(cle), liste.find(',') == std::string::npos ? liste : "l'un de " + liste);
}

// Counts bracket nesting while skipping strings and their escapes. In [{"[":1}], the quoted
// bracket is ignored and the result is 2.
int Profondeur(std::string_view texte, int max) {
  int profondeur = 0, plus = 0;
  bool chaine = false, echappe = false;
  for (const char c : texte) {
    if (chaine) {
      if (echappe) {
        echappe = false;
      } else if (c == '\\') {
        echappe = true;
      } else if (c == '"') {
        chaine = false;
      }
    } else if (c == '"') {
      chaine = true;
    } else if (c == '[' || c == '{') {
      plus = std::max(plus, ++profondeur);
      // Stopping here means a result above max only shows that the text is too deep, not how deep
      // it is.
      if (plus > max) break;
    } else if (c == ']' || c == '}') {
      --profondeur;
    }
  }
  return plus;
}

}  // namespace Champs
