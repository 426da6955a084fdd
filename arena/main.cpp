// vorpex-arene: headless matches between two player libraries, each in a process of its own.
#include <CLI/CLI.hpp>
#include <climits>
#include <cmath>
#include <cstdio>
#include <regex>
#include <thread>

#include "arena/Fusion.h"
#include "arena/Match.h"
#include "arena/Progression.h"
#include "platform/LigneDeCommande.h"

namespace {

using LigneDeCommande::Entier;
using LigneDeCommande::Reel;

// The parser's message in French, with what is missing said for this program.
std::string Explique(const CLI::ParseError& e, const CLI::App& app) {
  // A RequiredError comes either from fusion's required FICHIERS or from main, which throws one
  // itself when JOUEUR_B is empty; got_subcommand tells the two apart, so each message names what
  // is missing.
  if (dynamic_cast<const CLI::RequiredError*>(&e)) {
    if (app.got_subcommand("fusion")) return "fusion : il faut au moins un fichier à réunir";
    return "il faut deux joueurs, A et B : des bibliothèques ou des descriptions (.joueur)";
  }
  // Every other parse error keeps the shared wording of LigneDeCommande.
  return LigneDeCommande::Explique(e, app);
}

// What the command line fills: the match, and the values that need a look before use.
struct TCommande {
  // One configuration serves both the match and the tournoi subcommand, whose options write into
  // the same fields; main fills Joueurs and the values read after parsing.
  Match::TConfiguration Config;
  std::string JoueurA, JoueurB;
  // Raw text, turned by LitAncre after parsing into Config.Ancre or Fusion.Ancre, depending on
  // which command ran.
  std::string Ancre;  // NOM=ELO
  // Kept as a name, which the tournament's --format checks against the two names, and turned into
  // TFormat in main; this default covers the match, which has no --format.
  std::string Format = NomFormat(TFormat::ToutesRondes);
  // Two to four numbers as typed; LitSprt rejects three and builds the test from the others.
  std::vector<double> Sprt;
  bool Normalise = false;
  // Text "I/N", checked by LitTranche only after parsing.
  std::string Tranche;
  // Microseconds as a double for the command line; main seeds it from Config.AttenteActive before
  // the options are declared, so capture_default_str shows the real default, and converts it back
  // to nanoseconds at the end.
  double AttenteUs = 0;
  // Filled only by the fusion subcommand, which runs on its own and never reaches Config.
  Fusion::TConfiguration Fusion;
};

// The number of games and the openings; `parties` says what the number counts.
void DecritLesParties(CLI::App& app, TCommande& c, const std::string& parties) {
  // The same fields back both the match and the tournament options, so only the help text of
  // --parties differs between them.
  Match::TConfiguration& m = c.Config;
  app.add_option("--parties", m.Parties, parties)
      ->type_name("N")
      ->check(Entier(1, Limites::kParties - 1))
      ->capture_default_str();
  auto* plis = app.add_option("--ouvertures", m.PlisOuverture,
                              "Coups joués au hasard depuis la position de départ avant que les "
                              "joueurs prennent la main (0 : la position de départ)")
                   ->type_name("P")
                   ->check(Entier(0, Limites::kPlisOuverture))
                   ->capture_default_str();
  auto* graine = app.add_option("--graine", m.Graine, "Graine du tirage des ouvertures")
                     ->type_name("S")
                     ->check(Entier(0, LLONG_MAX))
                     ->capture_default_str();
  // Reading openings from a file excludes the random ones: --fichier-ouvertures with --ouvertures
  // or --graine is a parse error.
  app.add_option("--fichier-ouvertures", m.FichierOuvertures,
                 "Lit les ouvertures dans F, une par ligne, en notation du jeu "
                 "(A1->B2 G7->F5 ...) ; les paires les prennent dans l'ordre")
      ->type_name("F")
      ->excludes(plis)
      ->excludes(graine);
}

// The SPRT, which stops a match.
void DecritLeSprt(CLI::App& app, TCommande& c) {
  // expected(2, 4) also lets three values through, since the parser cannot say two or four;
  // LitSprt rejects that count. The range check applies to every value, ALPHA and BETA included,
  // whose own limits are left to Stats::Valide.
  auto* sprt =
      app.add_option("--sprt", c.Sprt,
                     "Test séquentiel (SPRT) de H0 : Elo = ELO0 contre H1 : Elo = ELO1, en Elo "
                     "logistique, sur les paires ; risques ALPHA et BETA (0.05 par défaut, "
                     "chacun sous 0.5) ; le match s'arrête dès qu'une hypothèse est acceptée")
          ->option_text("ELO0 ELO1 [ALPHA BETA]")
          ->expected(2, 4)
          ->check(Reel(-1e6, 1e6));
  // needs(sprt) makes this flag without --sprt a parse error.
  app.add_flag("--sprt-normalise", c.Normalise,
               "ELO0 et ELO1 de --sprt en Elo normalisé : l'écart du score à 50 % en écarts "
               "types du score d'une partie, fois 800 / ln 10, comme d'autres outils de test "
               "le comptent par défaut")
      ->needs(sprt);
}

// The limits, the concurrency and where the results go.
void DecritLaConduite(CLI::App& app, TCommande& c) {
  Match::TConfiguration& m = c.Config;
  app.add_option("--coups-max", m.CoupsMax,
                 "Longueur maximale d'une partie en coups, ouverture comprise ; au-delà les "
                 "pions la décident (raison « limite »)")
      ->type_name("M")
      ->check(Entier(1, Limites::kCoups))
      ->capture_default_str();
  app.add_option("--temps-max", m.TempsMaxMs,
                 "Temps maximal d'un coup en millisecondes ; au-delà le joueur perd la partie")
      ->type_name("MS")
      ->check(Entier(1, Limites::kTempsMs))
      ->capture_default_str();
  // Kept as a pointer so that --increment can need it; unlike the limits around it, no default is
  // captured.
  auto* partie =
      app.add_option("--temps-partie", m.TempsPartieMs,
                     "Temps de chaque joueur pour toute sa partie, en millisecondes : un coup a "
                     "au plus ce qui en reste (et --temps-max) ; au-delà le joueur perd la "
                     "partie (raison « temps »)")
          ->type_name("MS")
          ->check(Entier(1, Limites::kTempsPartieMs));
  app.add_option("--increment", m.IncrementMs,
                 "Avec --temps-partie : millisecondes ajoutées au temps d'un joueur à chaque coup "
                 "qu'il joue")
      ->type_name("MS")
      ->check(Entier(0, Limites::kTempsPartieMs))
      ->needs(partie);
  app.add_option("--memoire-max", m.MemoireMaxMo,
                 "Mémoire maximale de chaque processus d'un joueur, partagée comprise, en Mio ; "
                 "un joueur qui plante à cette limite perd la partie (raison « memoire ») ; 0 : "
                 "sans limite")
      ->type_name("MO")
      ->check(Entier(0, Limites::kMemoireMo))
      ->capture_default_str();
  // No default is captured: main sets Concurrence from the processor count before the options are
  // declared, and the help text says so.
  app.add_option("--concurrence", m.Concurrence,
                 "Parties jouées en même temps (par défaut le nombre de cœurs)")
      ->type_name("K")
      ->check(Entier(1, 4096));
  // Kept so that --reprendre can need it: --reprendre without --sortie is a parse error.
  auto* sortie = app.add_option("--sortie", m.Sortie,
                                "Écrit chaque partie dans F, un objet JSON par ligne, dès sa fin")
                     ->type_name("F.jsonl");
  app.add_option("--bilan-json", m.BilanJson, "Écrit le bilan en JSON dans F")->type_name("F");
  app.add_option("--rapport", m.Rapport,
                 "Écrit le rapport dans F, une page HTML autonome : pour un match, chiffres, "
                 "courbes de l'Elo et du SPRT, temps de réflexion ; pour un tournoi, classement, "
                 "tableau croisé et fautes")
      ->type_name("F.html");
  // Only the text is taken here; LitTranche checks its form and bounds after parsing.
  app.add_option("--tranche", c.Tranche,
                 "Ne joue que la tranche I d'un match ou d'un tournoi partagé en N : les paires "
                 "dont le numéro, compté depuis 0, vaut I modulo N ; « vorpex-arene fusion » "
                 "réunit les tranches")
      ->type_name("I/N");
  app.add_flag("--reprendre", m.Reprendre,
               "Complète le fichier de --sortie : les parties qui y sont ne sont pas rejouées, "
               "sauf celles d'une bibliothèque de tournoi remplacée depuis, seules rejouées")
      ->needs(sortie);
  app.add_flag("--silencieux", m.Silencieux, "N'affiche pas l'avancement");
  // Reel, not Entier: fractions of a microsecond are accepted, and kept to the nanosecond when
  // main converts the value.
  app.add_option("--attente-active", c.AttenteUs,
                 "Microsecondes pendant lesquelles l'arène guette la réponse d'un joueur avant "
                 "de s'endormir (réglage fin, de 0 à 1000000)")
      ->type_name("US")
      ->check(Reel(0, 1e6))
      ->capture_default_str();
}

// What a tournament gives its class: CSV for the gradebook, a sheet per player.
void DecritLesSorties(CLI::App& app, std::string& csv, std::string& fiches) {
  // Used by both tournoi and fusion; the destinations are passed in so each subcommand fills its
  // own configuration.
  app.add_option("--csv", csv,
                 "Écrit classement.csv et tableau-croise.csv dans le dossier D, pour un "
                 "tableur : UTF-8 avec BOM, « ; » entre les champs, virgule décimale")
      ->type_name("D");
  app.add_option("--fiches", fiches,
                 "Écrit dans le dossier D une fiche par joueur, page HTML autonome et texte : "
                 "son rang, ses résultats, chaque partie perdue sur une faute et ce qu'il faut "
                 "faire")
      ->type_name("D");
}

// The SPRT's values once parsed; an error message when they make no test.
std::string LitSprt(const TCommande& c, std::optional<Stats::TSprt>& sprt) {
  const std::vector<double>& valeurs = c.Sprt;
  // No --sprt: no test, no error, and sprt stays as it was.
  if (valeurs.empty()) return {};
  // Three values cannot be split into ELO0 ELO1 plus a pair of risks, and the option alone lets
  // them through.
  if (valeurs.size() == 3) return "--sprt attend ELO0 ELO1, ou ELO0 ELO1 ALPHA BETA";
  // Both risks default to 0.05: --sprt 0 5 gives ELO0 0, ELO1 5, ALPHA 0.05, BETA 0.05.
  Stats::TSprt s{valeurs[0], valeurs[1], 0.05, 0.05};
  // With four values the last two replace the defaults: --sprt 0 5 0.1 0.2 sets ALPHA 0.1 and BETA
  // 0.2.
  if (valeurs.size() == 4) s.Alpha = valeurs[2], s.Beta = valeurs[3];
  if (c.Normalise) s.Modele = Stats::TModele::Normalise;
  // Stats::Valide judges the whole test, model included, and its reason is returned prefixed with
  // the option's name.
  if (std::string faute; !Stats::Valide(s, faute)) return "--sprt : " + faute;
  // sprt is set only once valid, so on any error it keeps its earlier value.
  sprt = s;
  return {};
}

// The shard "I/N"; an error message when it is not one.
std::string LitTranche(const std::string& texte, TTranche& tranche) {
  // No --tranche: the whole match is played and tranche is left untouched.
  if (texte.empty()) return {};
  const std::string erreur =
      "--tranche attend I/N, deux entiers avec 0 ≤ I < N (par exemple 0/4), et non « " + texte +
      " »";
  std::smatch m;
  if (!std::regex_match(texte, m, std::regex("([0-9]{1,9})/([0-9]{1,9})"))) return erreur;
  // Assigned before the bounds are checked, so tranche may hold refused values; the caller stops
  // on the returned error.
  tranche = {std::stoi(m[1]), std::stoi(m[2])};
  return tranche.Nombre >= 1 && tranche.Nombre <= Limites::kTranches &&
                 tranche.Indice < tranche.Nombre
             ? std::string()
             : erreur;
}

// Added to both tournoi and fusion, writing the same c.Ancre; main decides which configuration
// receives it.
void DecritLAncre(CLI::App& app, TCommande& c) {
  app.add_option("--ancre", c.Ancre,
                 "Fixe l'échelle du classement : le joueur NOM (son fichier ou son nom) à ELO ; "
                 "par défaut, la moyenne des joueurs cotés est 0")
      ->type_name("NOM=ELO");
}

// The subcommand writes into the same TCommande as the match, and the returned pointer lets main
// ask whether it was parsed.
CLI::App* DecritLeTournoi(CLI::App& app, TCommande& c) {
  Match::TConfiguration& m = c.Config;
  CLI::App* tournoi = app.add_subcommand(
      "tournoi",
      "Joue un tournoi entre les joueurs donnés et ceux des dossiers de --dossier, chacun dans "
      "un processus à part, et les classe : Elo logistique au maximum de vraisemblance sur "
      "toutes les parties, avec ses intervalles à 95 %, tableau croisé. Un joueur "
      "refusé est écarté avec sa raison ; deux fichiers de même contenu jouent une fois. "
      "Les appariements sont entrelacés : un tournoi interrompu reste équilibré");
  LigneDeCommande::Francise(*tournoi, 34);
  tournoi->group("Commandes");
  // Not required here: main refuses a tournament only when both JOUEURS and --dossier are empty.
  tournoi
      ->add_option("JOUEURS", m.Joueurs,
                   "Les joueurs : bibliothèques, ou descriptions de programmes (.joueur) (pour "
                   "gauntlet, le premier est celui qui rencontre tous les autres)")
      ->type_name("FICHIER");
  // One folder per occurrence, every occurrence kept, and no extra arguments taken, so words after
  // --dossier D go back to JOUEURS.
  tournoi
      ->add_option("--dossier", m.Dossiers,
                   "Inscrit toutes les bibliothèques et descriptions (.joueur) du dossier D, "
                   "dans l'ordre de leurs noms ; répétable")
      ->type_name("D")
      ->expected(1)
      ->take_all()
      ->allow_extra_args(false);
  tournoi
      ->add_option("--auteurs", m.Auteurs,
                   "Liste des auteurs, en CSV : une ligne d'en-tête, puis par bibliothèque son "
                   "fichier, son auteur et, au choix, son groupe ; chaque joueur est alors nommé "
                   "par son auteur")
      ->type_name("F.csv");
  DecritLesSorties(*tournoi, m.Csv, m.Fiches);
  // IsMember limits the text to the two names, which lets main dereference FormatDeNom without a
  // check.
  tournoi
      ->add_option("--format", c.Format,
                   "toutes-rondes : chaque joueur rencontre chacun des autres ; gauntlet : "
                   "le premier joueur rencontre chacun des autres")
      ->type_name("F")
      ->check(CLI::IsMember({NomFormat(TFormat::ToutesRondes), NomFormat(TFormat::Gauntlet)}))
      ->capture_default_str();
  DecritLesParties(*tournoi, c, "Nombre de parties par appariement, arrondi à des paires entières");
  DecritLaConduite(*tournoi, c);
  DecritLAncre(*tournoi, c);
  return tournoi;
}

// "NOM=ELO"; an error message when it is not one.
std::string LitAncre(const std::string& texte, std::optional<TAncreDemandee>& ancre) {
  // No --ancre: nothing is fixed and ancre stays empty.
  if (texte.empty()) return {};
  // The last '=' splits, so a name may itself hold '=': a=b=1500 gives the name a=b and Elo 1500.
  const std::size_t egal = texte.rfind('=');
  std::size_t lus = 0;
  double elo = 0;
  try {
    // Parsing is tried only with a non-empty name; std::stod throws on an empty or non-numeric
    // tail and on an out-of-range value, and the catch turns both into lus = 0.
    if (egal != std::string::npos && egal > 0) elo = std::stod(texte.substr(egal + 1), &lus);
  } catch (const std::exception&) {
    lus = 0;
  }
  // lus must cover the whole tail, so Ferrox=12x is refused (2 of 3 characters read); isfinite
  // refuses inf and nan, which std::stod accepts.
  if (egal == std::string::npos || egal == 0 || lus == 0 || lus != texte.size() - egal - 1 ||
      !std::isfinite(elo) || std::abs(elo) > 1e6) {
    return "--ancre attend NOM=ELO, un joueur et un Elo (par exemple Ferrox=0), et non « " + texte +
           " »";
  }
  ancre = TAncreDemandee{texte.substr(0, egal), elo};
  return {};
}

// Fills its own Fusion::TConfiguration, apart from the match's; FICHIERS being required is what
// makes Explique's fusion case reachable.
CLI::App* DecritLaFusion(CLI::App& app, Fusion::TConfiguration& f) {
  CLI::App* fusion = app.add_subcommand(
      "fusion",
      "Réunit les fichiers de --sortie des tranches d'un match ou d'un tournoi (--tranche) : "
      "les parties dans leur ordre, le bilan et le rapport, ceux du match ou du tournoi joué "
      "d'un seul tenant ; avec --sprt, "
      "le test y est décidé sur les parties dans leur ordre. Chaque partie y est rejouée selon "
      "les règles : une ligne dont le résultat ne suit pas de ses coups est refusée");
  LigneDeCommande::Francise(*fusion, 34);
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
  fusion->add_flag("--partiel", f.Partiel,
                   "Réunit même si des parties manquent (une tranche absente ou inachevée) ; "
                   "le bilan et le rapport disent que le résultat est partiel. Sans elle, il "
                   "manque des parties : aucun fichier n'est écrit et le code de sortie est 1");
  fusion->add_flag("--silencieux", f.Silencieux, "N'affiche pas l'avancement de la lecture");
  DecritLesSorties(*fusion, f.Csv, f.Fiches);
  fusion
      ->add_option("--auteurs", f.Auteurs,
                   "Liste des auteurs d'un tournoi, en CSV, comme pour « tournoi » ; elle prime "
                   "sur celle des fichiers")
      ->type_name("F.csv");
  return fusion;
}

// The command as it was typed, words with spaces or quotes quoted, for the report.
std::string Commande(int argc, char** argv) {
  // argv[0] is replaced by the fixed program name, so the report shows the same name however the
  // program was started.
  std::string commande = "vorpex-arene";
  for (int i = 1; i < argc; ++i) {
    const std::string mot = argv[i];
    // A word made only of these characters is pasted as is; an empty word does not match and comes
    // out as ''.
    const bool simple =
        !mot.empty() && std::regex_match(mot, std::regex("[A-Za-z0-9_./=:,+@%^-]+"));
    commande += " ";
    if (simple) {
      commande += mot;
      continue;
    }
    commande += "'";
    // Inside single quotes a quote is written as '\'' (close, escaped quote, reopen), so it's
    // becomes 'it'\''s'.
    for (char ch : mot) commande += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    commande += "'";
  }
  return commande;
}

}  // namespace

int main(int argc, char** argv) {
  TCommande c;
  // hardware_concurrency may return 0 when the count is unknown; max keeps at least one game at a
  // time.
  c.Config.Concurrence = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Set before the options are declared so that --attente-active captures this value, in
  // microseconds, as its default.
  c.AttenteUs = std::chrono::duration<double, std::micro>(c.Config.AttenteActive).count();

  CLI::App app(
      "Joue un match entre deux joueurs virtuels, chacun dans un processus à part, et en donne "
      "les statistiques du point de vue de A. Le jeu n'a pas de nulle : à égalité de pions, y "
      "compris à la limite de coups, le camp 2 gagne. Les Elo sont logistiques, sauf "
      "--sprt-normalise. Code de sortie : 0 fini, 1 fichier illisible ou incorrect, 2 ligne de "
      "commande incorrecte, 3 joueur inutilisable, 130 interrompu. « vorpex-arene tournoi "
      "--aide » décrit les tournois.",
      "vorpex-arene");
  LigneDeCommande::Francise(app, 34);
  // Required unless the command is another one: checked once the line is read.
  app.add_option("JOUEUR_A", c.JoueurA,
                 "Le joueur testé : sa bibliothèque, ou la description de son programme (.joueur)")
      ->type_name("FICHIER");
  // Neither player is required by the parser, since tournoi and fusion need none; positionals fill
  // in order, so a single word goes to A, and checking B below covers both.
  app.add_option("JOUEUR_B", c.JoueurB, "Son adversaire, de même")->type_name("FICHIER");
  DecritLesParties(app, c, "Nombre de parties, arrondi à des paires entières");
  DecritLaConduite(app, c);
  DecritLeSprt(app, c);
  // --ancre is added to fusion here, apart from DecritLaFusion, because that function sees only
  // the fusion configuration while the option writes into c.
  CLI::App* tournoi = DecritLeTournoi(app, c);
  CLI::App* fusion = DecritLaFusion(app, c.Fusion);
  DecritLAncre(*fusion, c);
  try {
    // May throw CLI::CallForHelp or a ParseError, both handled below, as are the ValidationError
    // and RequiredError thrown by hand inside this block.
    LigneDeCommande::Analyse(app, argc, argv);
    // Fusion returns its own exit code before any match check, so missing players never matter to
    // it; its --ancre goes into Fusion.Ancre.
    if (fusion->parsed()) {
      c.Fusion.Commande = Commande(argc, argv);
      if (const std::string erreur = LitAncre(c.Ancre, c.Fusion.Ancre); !erreur.empty()) {
        Dit(erreur);
        return Match::kMauvaiseCommande;
      }
      return Fusion::Fusionne(c.Fusion);
    }
    c.Config.Tournoi = tournoi->parsed();
    // Thrown as a parse error so it is printed and given the same exit code as the parser's own
    // errors.
    if (c.Config.Tournoi && c.Config.Joueurs.empty() && c.Config.Dossiers.empty()) {
      throw CLI::ValidationError(
          "il faut des joueurs : des bibliothèques ou des descriptions, ou --dossier");
    }
    // Explique turns this RequiredError into the message asking for two players.
    if (!c.Config.Tournoi && c.JoueurB.empty()) throw CLI::RequiredError("JOUEUR_B");
  } catch (const CLI::CallForHelp&) {
    // Help goes to standard output and counts as a finished run.
    std::fputs(app.help().c_str(), stdout);
    return Match::kFini;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "vorpex-arene : %s\nvorpex-arene --aide décrit les options.\n",
                 Explique(e, app).c_str());
    return Match::kMauvaiseCommande;
  }
  // A match becomes a two-player list, A first, so Match::Joue receives players the same way for
  // both commands.
  if (!c.Config.Tournoi) c.Config.Joueurs = {c.JoueurA, c.JoueurB};
  c.Config.Format = *FormatDeNom(c.Format);
  // Each reader runs only while no error is found, so the first faulty option is the one reported.
  std::string erreur = LitSprt(c, c.Config.Sprt);
  if (erreur.empty()) erreur = LitTranche(c.Tranche, c.Config.Tranche);
  if (erreur.empty()) erreur = LitAncre(c.Ancre, c.Config.Ancre);
  if (!erreur.empty()) {
    Dit(erreur);
    return Match::kMauvaiseCommande;
  }
  // Microseconds back to nanoseconds, truncated: 2.5 gives 2500 ns, 0.0004 gives 0.
  c.Config.AttenteActive = std::chrono::nanoseconds(static_cast<long long>(c.AttenteUs * 1000));
  c.Config.Commande = Commande(argc, argv);
  // The match's result code becomes the process exit code.
  return Match::Joue(c.Config);
}
