#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

// The fields of a JSON object that came from a file, which may hold anything: each value is
// found by its key, its type and its range checked before it is converted, so that no
// conversion can overflow. The first fault is thrown as a TMauvaisChamp whose message, in
// French, names the field by its path ("mesures.A.ns").
namespace Champs {

struct TMauvaisChamp : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TObjet {
 public:
  // `nom`: the object's path, empty for a line's own object.
  explicit TObjet(const nlohmann::json& objet, std::string nom = {});

  bool Contient(const char* cle) const { return FObjet.contains(cle); }
  // The value of a key that must be there.
  const nlohmann::json& Valeur(const char* cle) const;
  TObjet Objet(const char* cle) const;
  // An array of at most `max` elements.
  const nlohmann::json& Tableau(const char* cle, std::size_t max) const;

  std::int64_t Entier(const char* cle, std::int64_t min, std::int64_t max) const;
  std::uint64_t Naturel(const char* cle) const;  // from 0 to 2⁶⁴ - 1
  double Reel(const char* cle) const;            // finite
  std::string Texte(const char* cle, std::size_t max) const;
  // One of the texts of `choix`, by its index.
  int Choix(const char* cle, std::initializer_list<const char*> choix) const;

  // The path of a key of this object.
  std::string Nom(const char* cle) const;

 private:
  const nlohmann::json& FObjet;
  std::string FNom;
};

// The same checks on any value, an element of an array for instance.
std::int64_t Entier(const nlohmann::json& v, const std::string& nom, std::int64_t min,
                    std::int64_t max);
std::uint64_t Naturel(const nlohmann::json& v, const std::string& nom);
std::string Texte(const nlohmann::json& v, const std::string& nom, std::size_t max);

// Throws a TMauvaisChamp: « nom » then what is wrong.
[[noreturn]] void Refuse(const std::string& nom, const std::string& raison);

// The value as the file wrote it, cut short when long.
std::string Extrait(const nlohmann::json& v);

// The deepest nesting of arrays and objects in a JSON text, counted without parsing it;
// stops counting once past `max`.
int Profondeur(std::string_view texte, int max);

}  // namespace Champs
