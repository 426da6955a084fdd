#include "platform/LigneDeCommande.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace LigneDeCommande {

namespace {

// The name an error begins with, as in "--parties: …"; empty when there is none.
std::string NomEnTete(const std::string& texte) {
  const std::size_t fin = texte.find(':');
  if (!texte.starts_with("-") || fin == std::string::npos) return {};
  return texte.substr(0, fin);
}

// The option of that name in the application or in the subcommand it ran.
const CLI::Option* Option(const CLI::App& app, const std::string& nom) {
  if (const CLI::Option* o = app.get_option_no_throw(nom)) return o;
  for (const CLI::App* sous : app.get_subcommands()) {
    if (const CLI::Option* o = sous->get_option_no_throw(nom)) return o;
  }
  return nullptr;
}

std::string Valeurs(const CLI::Option& o) {
  const int min = o.get_expected_min(), max = o.get_expected_max();
  const auto n = [](int k) {
    return k == 1 ? std::string("une valeur") : std::to_string(k) + " valeurs";
  };
  return min == max ? n(min) : std::to_string(min) + " à " + std::to_string(max) + " valeurs";
}

// Whether the word reads whole as a number, as a value of a list of numbers would.
bool EstUnNombre(const char* mot) {
  char* fin = nullptr;
  std::strtod(mot, &fin);
  return fin != mot && *fin == '\0';
}

std::string Nombre(double x) {
  char texte[32];
  std::snprintf(texte, sizeof texte, "%.10g", x);
  return texte;
}

}  // namespace

void Francise(CLI::App& app, std::size_t largeur) {
  auto formats = app.get_formatter();
  formats->label("Usage", "Utilisation");
  formats->label("OPTIONS", "OPTIONS");
  formats->label("Positionals", "Arguments");
  formats->label("Options", "Options");
  formats->label("REQUIRED", "(obligatoire)");
  formats->label("Excludes", "Exclut");
  formats->label("Needs", "Demande");
  formats->label("SUBCOMMAND", "COMMANDE");
  formats->label("SUBCOMMANDS", "COMMANDES");
  formats->column_width(largeur);
  app.option_defaults()->group("Options");
  app.set_help_flag("-h,--help,--aide", "Affiche cette aide et s'arrête");
}

CLI::Validator Entier(long long min, long long max) {
  return CLI::Validator(
      [min, max](std::string& texte) -> std::string {
        std::size_t lus = 0;
        long long valeur = 0;
        try {
          valeur = std::stoll(texte, &lus);
        } catch (const std::exception&) {
          lus = 0;
        }
        if (lus == 0 || lus != texte.size() || valeur < min || valeur > max) {
          return "« " + texte + " » n'est pas un entier de " + std::to_string(min) + " à " +
                 std::to_string(max);
        }
        return {};
      },
      "");
}

CLI::Validator Reel(double min, double max) {
  return CLI::Validator(
      [min, max](std::string& texte) -> std::string {
        std::size_t lus = 0;
        double valeur = NAN;
        try {
          valeur = std::stod(texte, &lus);
        } catch (const std::exception&) {
          lus = 0;
        }
        if (lus == 0 || lus != texte.size() || !std::isfinite(valeur) || valeur < min ||
            valeur > max) {
          return "« " + texte + " » n'est pas un nombre de " + Nombre(min) + " à " + Nombre(max);
        }
        return {};
      },
      "");
}

void Analyse(CLI::App& app, int argc, char** argv) {
  std::map<const CLI::Option*, int> vues;
  // The words in the order the parser gets them: an option with a variable number of values
  // goes last with its values, so that it never takes a positional argument after its numbers
  // ("--sprt 0 10 A.so B.so").
  std::vector<char*> mots{argv[0]}, aLaFin;
  CLI::App* ici = &app;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string mot = argv[i];
    if (mot == "--") break;
    if (!mot.starts_with("-")) {
      const auto sous = ici->get_subcommands([&mot](CLI::App* a) { return a->check_name(mot); });
      if (!sous.empty()) {
        // The moved options belong to the command they were given to: they stay before its
        // subcommand.
        ici = sous.front();
        mots.insert(mots.end(), aLaFin.begin(), aLaFin.end());
        aLaFin.clear();
      }
      mots.push_back(argv[i]);
      continue;
    }
    const std::string nom = mot.substr(0, mot.find('='));
    const CLI::Option* o = ici->get_option_no_throw(nom);
    // An option that takes one value at each of its occurrences is meant to be repeated.
    const bool repetable = o && o->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll &&
                           o->get_type_size_max() > 0 && o->get_expected_max() == 1;
    if (o && !repetable && ++vues[o] == 2) throw CLI::ArgumentMismatch(nom + ": donnée deux fois");
    if (!o || nom != mot || o->get_expected_min() == o->get_expected_max() ||
        o->get_expected_max() >= CLI::detail::expected_max_vector_size) {
      mots.push_back(argv[i]);
      continue;
    }
    aLaFin.push_back(argv[i]);
    for (int n = 0; n < o->get_expected_max() && i + 1 < argc; ++n) {
      if (n >= o->get_expected_min() && !EstUnNombre(argv[i + 1])) break;
      aLaFin.push_back(argv[++i]);
    }
  }
  // After "--" everything is positional: the moved options go before it, which ends their list.
  mots.insert(mots.end(), aLaFin.begin(), aLaFin.end());
  mots.insert(mots.end(), argv + i, argv + argc);
  app.parse(static_cast<int>(mots.size()), mots.data());
}

std::string Explique(const CLI::ParseError& e, const CLI::App& app) {
  const std::string texte = e.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    std::string reste;
    for (const std::string& r : app.remaining()) reste += " " + r;
    for (const CLI::App* sous : app.get_subcommands()) {
      for (const std::string& r : sous->remaining()) reste += " " + r;
    }
    return "argument inattendu :" + reste;
  }
  if (dynamic_cast<const CLI::ValidationError*>(&e)) {
    // Our validators' own words follow the option's name.
    const std::string nom = NomEnTete(texte);
    return nom.empty() ? texte : nom + " : " + texte.substr(nom.size() + 2);
  }
  const std::string nom = NomEnTete(texte);
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    if (texte.ends_with(": donnée deux fois")) return nom + " est donnée deux fois";
    const CLI::Option* o = Option(app, nom);
    if (o) return nom + " attend " + Valeurs(*o);
    return "une option n'a pas le bon nombre de valeurs";
  }
  if (dynamic_cast<const CLI::ConversionError*>(&e)) {
    return "une valeur ne se lit pas" + (nom.empty() ? std::string() : " pour " + nom);
  }
  if (dynamic_cast<const CLI::RequiresError*>(&e)) {
    const std::size_t mot = texte.find(" requires ");
    if (mot != std::string::npos) {
      return texte.substr(0, mot) + " ne va pas sans " + texte.substr(mot + 10);
    }
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&e)) {
    const std::size_t mot = texte.find(" excludes ");
    if (mot != std::string::npos) {
      return "options incompatibles : " + texte.substr(0, mot) + " exclut " +
             texte.substr(mot + 10);
    }
  }
  return "ligne de commande incorrecte";
}

}  // namespace LigneDeCommande
