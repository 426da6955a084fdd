// vorpex-arene: headless matches between two player libraries, each in a process of its own.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <regex>
#include <thread>

#include "Fusion.h"
#include "Match.h"

namespace {

// A whole number no smaller than `minimum`, said in French when it is not.
CLI::Validator Entier(long long minimum) {
  return CLI::Validator(
      [minimum](std::string& texte) -> std::string {
        std::size_t lus = 0;
        long long valeur = 0;
        try {
          valeur = std::stoll(texte, &lus);
        } catch (const std::exception&) {
          lus = 0;
        }
        if (lus == 0 || lus != texte.size() || valeur < minimum) {
          return "« " + texte + " » n'est pas un entier au moins égal à " + std::to_string(minimum);
        }
        return {};
      },
      "");
}

CLI::Validator Reel() {
  return CLI::Validator(
      [](std::string& texte) -> std::string {
        std::size_t lus = 0;
        try {
          std::stod(texte, &lus);
        } catch (const std::exception&) {
          lus = 0;
        }
        return lus == 0 || lus != texte.size() ? "« " + texte + " » n'est pas un nombre"
                                               : std::string();
      },
      "");
}

void Francise(CLI::App& app) {
  auto formats = app.get_formatter();
  formats->label("Usage", "Usage");
  formats->label("OPTIONS", "OPTIONS");
  formats->label("Positionals", "Arguments");
  formats->label("Options", "Options");
  formats->label("REQUIRED", "(obligatoire)");
  formats->label("Excludes", "Exclut");
  formats->label("Needs", "Demande");
  formats->label("SUBCOMMAND", "COMMANDE");
  formats->label("SUBCOMMANDS", "COMMANDES");
  formats->column_width(34);
  app.option_defaults()->group("Options");
  app.set_help_flag("-h,--help", "Affiche cette aide et s'arrête");
}

// CLI11's message, with a French head for the usual mistakes.
std::string Explique(const CLI::ParseError& e, const CLI::App& app) {
  const std::string nom = e.get_name();
  if (nom == "RequiredError") {
    return app.got_subcommand("fusion") ? "fusion : il faut au moins un fichier à réunir"
                                        : "il faut deux bibliothèques de joueurs, A et B";
  }
  // A subcommand's extras carry its name instead of the error's.
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    std::string reste;
    for (const std::string& r : app.remaining()) reste += " " + r;
    for (const CLI::App* sous : app.get_subcommands()) {
      for (const std::string& r : sous->remaining()) reste += " " + r;
    }
    return "argument inattendu :" + reste;
  }
  if (nom == "ExcludesError") return "options incompatibles (" + std::string(e.what()) + ")";
  if (nom == "RequiresError") return "option incomplète (" + std::string(e.what()) + ")";
  if (nom == "ArgumentMismatch")
    return "nombre de valeurs incorrect (" + std::string(e.what()) + ")";
  return e.what();
}

// What the command line fills: the match, and the values that need a look before use.
struct TCommande {
  Match::TConfiguration Config;
  std::vector<double> Sprt;
  std::string Tranche;
  double AttenteUs = 0;
  Fusion::TConfiguration Fusion;
};

// The players, the number of games and the openings.
void DecritLeMatch(CLI::App& app, TCommande& c) {
  Match::TConfiguration& m = c.Config;
  // Required unless the command is another one: checked once the line is read.
  app.add_option("JOUEUR_A", m.JoueurA, "Bibliothèque du joueur testé")->type_name("FICHIER");
  app.add_option("JOUEUR_B", m.JoueurB, "Bibliothèque de son adversaire")->type_name("FICHIER");
  app.add_option("--parties", m.Parties, "Nombre de parties, arrondi à des paires entières")
      ->type_name("N")
      ->check(Entier(1))
      ->capture_default_str();
  auto* plis = app.add_option("--ouvertures", m.PlisOuverture,
                              "Coups joués au hasard depuis la position de départ avant que les "
                              "joueurs prennent la main (0 : la position de départ)")
                   ->type_name("P")
                   ->check(Entier(0))
                   ->capture_default_str();
  auto* graine = app.add_option("--graine", m.Graine, "Graine du tirage des ouvertures")
                     ->type_name("S")
                     ->check(Entier(0))
                     ->capture_default_str();
  app.add_option("--fichier-ouvertures", m.FichierOuvertures,
                 "Lit les ouvertures dans F, une par ligne, en notation du jeu "
                 "(A1->B2 G7->F5 ...) ; les paires les prennent dans l'ordre")
      ->type_name("F")
      ->excludes(plis)
      ->excludes(graine);
}

// The limits, the concurrency, the SPRT and where the results go.
void DecritLaConduite(CLI::App& app, TCommande& c) {
  Match::TConfiguration& m = c.Config;
  app.add_option("--coups-max", m.CoupsMax,
                 "Longueur maximale d'une partie en coups, ouverture comprise ; au-delà les "
                 "pions la décident (raison « limite »)")
      ->type_name("M")
      ->check(Entier(1))
      ->capture_default_str();
  app.add_option("--temps-max", m.TempsMaxMs,
                 "Temps maximal d'un coup en millisecondes ; au-delà le joueur perd la partie")
      ->type_name("MS")
      ->check(Entier(1))
      ->capture_default_str();
  app.add_option("--memoire-max", m.MemoireMaxMo,
                 "Mémoire privée maximale de chaque processus d'un joueur, en Mio ; un joueur "
                 "qui plante à cette limite perd la partie (raison « memoire ») ; 0 : sans limite")
      ->type_name("MO")
      ->check(Entier(0))
      ->capture_default_str();
  app.add_option("--concurrence", m.Concurrence,
                 "Parties jouées en même temps (par défaut le nombre de cœurs)")
      ->type_name("K")
      ->check(Entier(1));
  app.add_option("--sprt", c.Sprt,
                 "Test séquentiel (SPRT) de H0 : Elo = ELO0 contre H1 : Elo = ELO1 sur les paires, "
                 "risques ALPHA et BETA (0.05 par défaut) ; le match s'arrête dès qu'une "
                 "hypothèse est acceptée")
      ->option_text("ELO0 ELO1 [ALPHA BETA]")
      ->expected(2, 4)
      ->check(Reel());
  auto* sortie = app.add_option("--sortie", m.Sortie,
                                "Écrit chaque partie dans F, un objet JSON par ligne, dès sa fin")
                     ->type_name("F.jsonl");
  app.add_option("--bilan-json", m.BilanJson, "Écrit le bilan du match en JSON dans F")
      ->type_name("F");
  app.add_option("--rapport", m.Rapport,
                 "Écrit le rapport du match dans F, une page HTML autonome : chiffres, courbes "
                 "de l'Elo et du SPRT, temps de réflexion")
      ->type_name("F.html");
  app.add_option("--tranche", c.Tranche,
                 "Ne joue que la tranche I d'un match partagé en N : les paires dont le numéro, "
                 "compté depuis 0, vaut I modulo N ; « vorpex-arene fusion » réunit les "
                 "tranches")
      ->type_name("I/N");
  app.add_flag("--reprendre", m.Reprendre,
               "Complète le fichier de --sortie : les parties qui y sont ne sont pas rejouées")
      ->needs(sortie);
  app.add_flag("--silencieux", m.Silencieux, "N'affiche pas l'avancement");
  app.add_option("--attente-active", c.AttenteUs,
                 "Microsecondes pendant lesquelles l'arène guette la réponse d'un joueur, et "
                 "un joueur la demande suivante, avant de s'endormir (réglage fin)")
      ->type_name("US")
      ->check(Reel())
      ->capture_default_str();
}

// The SPRT's values once parsed; an error message when they make no test.
std::string LitSprt(const std::vector<double>& valeurs, std::optional<Stats::TSprt>& sprt) {
  if (valeurs.empty()) return {};
  if (valeurs.size() == 3) return "--sprt attend ELO0 ELO1, ou ELO0 ELO1 ALPHA BETA";
  Stats::TSprt s{valeurs[0], valeurs[1], 0.05, 0.05};
  if (valeurs.size() == 4) s.Alpha = valeurs[2], s.Beta = valeurs[3];
  if (!(s.Elo0 < s.Elo1) || !(s.Alpha > 0 && s.Alpha < 1) || !(s.Beta > 0 && s.Beta < 1)) {
    return "--sprt veut ELO0 < ELO1 et des risques entre 0 et 1";
  }
  sprt = s;
  return {};
}

// The shard "I/N"; an error message when it is not one.
std::string LitTranche(const std::string& texte, TTranche& tranche) {
  if (texte.empty()) return {};
  const std::string erreur =
      "--tranche attend I/N, deux entiers avec 0 ≤ I < N (par exemple 0/4), et non « " + texte +
      " »";
  std::smatch m;
  if (!std::regex_match(texte, m, std::regex("([0-9]{1,9})/([0-9]{1,9})"))) return erreur;
  tranche = {std::stoi(m[1]), std::stoi(m[2])};
  return tranche.Nombre >= 1 && tranche.Indice < tranche.Nombre ? std::string() : erreur;
}

CLI::App* DecritLaFusion(CLI::App& app, Fusion::TConfiguration& f) {
  CLI::App* fusion = app.add_subcommand(
      "fusion",
      "Réunit les fichiers de --sortie des tranches d'un match (--tranche) : les parties dans "
      "leur ordre, le bilan et le rapport, ceux du match joué d'un seul tenant ; avec --sprt, "
      "le test y est décidé sur les parties dans leur ordre");
  Francise(*fusion);
  fusion->group("Commandes");
  fusion->add_option("FICHIERS", f.Fichiers, "Les fichiers de --sortie des tranches")
      ->type_name("F.jsonl")
      ->required();
  fusion->add_option("--sortie", f.Sortie, "Écrit toutes les parties dans F, dans leur ordre")
      ->type_name("F.jsonl");
  fusion->add_option("--bilan-json", f.BilanJson, "Écrit le bilan du match en JSON dans F")
      ->type_name("F");
  fusion->add_option("--rapport", f.Rapport, "Écrit le rapport du match dans F (HTML)")
      ->type_name("F.html");
  return fusion;
}

// The command as it was typed, words with spaces or quotes quoted, for the report.
std::string Commande(int argc, char** argv) {
  std::string commande = "vorpex-arene";
  for (int i = 1; i < argc; ++i) {
    const std::string mot = argv[i];
    const bool simple =
        !mot.empty() && std::regex_match(mot, std::regex("[A-Za-z0-9_./=:,+@%^-]+"));
    commande += " ";
    if (simple) {
      commande += mot;
      continue;
    }
    commande += "'";
    for (char ch : mot) commande += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    commande += "'";
  }
  return commande;
}

}  // namespace

int main(int argc, char** argv) {
  TCommande c;
  c.Config.Concurrence = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  c.AttenteUs = std::chrono::duration<double, std::micro>(c.Config.AttenteActive).count();

  CLI::App app(
      "Joue un match entre deux joueurs virtuels, chacun dans un processus à part, et en donne "
      "les statistiques du point de vue de A.",
      "vorpex-arene");
  Francise(app);
  DecritLeMatch(app, c);
  DecritLaConduite(app, c);
  CLI::App* fusion = DecritLaFusion(app, c.Fusion);
  try {
    app.parse(argc, argv);
    if (fusion->parsed()) {
      c.Fusion.Commande = Commande(argc, argv);
      return Fusion::Fusionne(c.Fusion);
    }
    if (c.Config.JoueurB.empty()) throw CLI::RequiredError("JOUEUR_B");
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    return Match::kFini;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "vorpex-arene : %s\nvorpex-arene --help décrit les options.\n",
                 Explique(e, app).c_str());
    return Match::kMauvaiseCommande;
  }
  std::string erreur = LitSprt(c.Sprt, c.Config.Sprt);
  if (erreur.empty()) erreur = LitTranche(c.Tranche, c.Config.Tranche);
  if (!erreur.empty()) {
    std::fprintf(stderr, "vorpex-arene : %s\n", erreur.c_str());
    return Match::kMauvaiseCommande;
  }
  c.Config.AttenteActive = std::chrono::nanoseconds(static_cast<long long>(c.AttenteUs * 1000));
  c.Config.Commande = Commande(argc, argv);
  return Match::Joue(c.Config);
}
