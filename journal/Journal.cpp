#include "journal/Journal.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "journal/Champs.h"
#include "journal/Rejeu.h"
#include "platform/ErreurSysteme.h"
#include "regles/Ouvertures.h"
#include "regles/Regles.h"

namespace Journal {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

const char* const kJoueurs[2] = {"A", "B"};
constexpr std::string_view kSansIsolement = "aucun : ", kIsolementPartiel = "partiel : ";

ordered_json Mesures(const TPartieJouee& partie, int joueur) {
  const Partie::TReflexion& r = partie.Reflexion(joueur);
  ordered_json m;
  m["coups"] = r.Ns.size();
  m["ns_total"] = r.NsTotal();
  m["ns_max"] = r.NsMax();
  m["cycles_total"] = r.CyclesTotal;
  m["cycles_max"] = r.CyclesMax;
  m["ns"] = r.Ns;
  m["rechargement_ns"] = partie.RechargementNs[static_cast<std::size_t>(joueur)];
  return m;
}

std::string MessageSysteme(const std::string& chemin) {
  return chemin + " : " + ErreurSysteme(errno);
}

// A move as the arena writes it: upper-case letters only.
std::optional<TCoup> Coup(const json& v) {
  if (!v.is_string()) return std::nullopt;
  const std::string& texte = v.get_ref<const std::string&>();
  if (texte.size() != 6 || texte[0] > 'Z' || texte[4] > 'Z') return std::nullopt;
  return Regles::LitNotation(texte);
}

int Joueur(const Champs::TObjet& o, const char* cle) {
  return o.Choix(cle, {"A", "B"});
}

void LitJoueurs(const Champs::TObjet& match, TIdentite& id) {
  const Champs::TObjet joueurs = match.Objet("joueurs");
  for (int j : {kA, kB}) {
    const Champs::TObjet joueur = joueurs.Objet(kJoueurs[j]);
    id.Joueurs[static_cast<std::size_t>(j)] = {joueur.Texte("fichier", 4096),
                                               joueur.Texte("nom", 4096)};
  }
}

// Every player, told apart by its file, and a schedule whose games a file can number.
void LitTournoi(const Champs::TObjet& tournoi, TIdentite& id) {
  TTournoi t;
  const json& joueurs = tournoi.Tableau("joueurs", Limites::kJoueurs);
  for (std::size_t i = 0; i < joueurs.size(); ++i) {
    const Champs::TObjet joueur(joueurs[i], tournoi.Nom("joueurs") + "[" + std::to_string(i) + "]");
    t.Joueurs.push_back(
        {joueur.Texte("fichier", 4096), joueur.Texte("nom", 4096), joueur.Texte("empreinte", 64)});
    for (std::size_t k = 0; k < i; ++k) {
      if (t.Joueurs[k].Fichier == t.Joueurs[i].Fichier)
        Champs::Refuse(joueur.Nom("fichier"), "nomme un joueur déjà inscrit");
    }
  }
  if (t.Joueurs.size() < 2) Champs::Refuse(tournoi.Nom("joueurs"), "compte moins de deux joueurs");
  const Champs::TObjet calendrier = tournoi.Objet("calendrier");
  t.Format = static_cast<TFormat>(calendrier.Choix("format", {"toutes-rondes", "gauntlet"}));
  t.PartiesParAppariement =
      static_cast<int>(calendrier.Entier("parties_par_appariement", 2, Limites::kParties));
  if (t.PartiesParAppariement % 2) {
    Champs::Refuse(calendrier.Nom("parties_par_appariement"),
                   "est impair : un appariement joue des paires");
  }
  const long long parties = t.Calendrier().NbParties();
  if (calendrier.Entier("parties", 2, Limites::kParties) != parties) {
    Champs::Refuse(calendrier.Nom("parties"),
                   "ne compte pas les parties du calendrier, qui en a " + std::to_string(parties));
  }
  id.Parties = static_cast<int>(parties);
  id.Tournoi = std::move(t);
}

std::optional<Stats::TSprt> LitSprt(const Champs::TObjet& match) {
  if (match.Valeur("sprt").is_null()) return std::nullopt;
  const Champs::TObjet o = match.Objet("sprt");
  Stats::TSprt s{o.Reel("elo0"), o.Reel("elo1"), o.Reel("alpha"), o.Reel("beta")};
  // Files written before the model was named are in logistic Elo.
  if (o.Contient("modele")) {
    s.Modele = static_cast<Stats::TModele>(o.Choix("modele", {"logistique", "normalise"}));
  }
  if (std::string faute; !Stats::Valide(s, faute)) {
    Champs::Refuse(match.Nom("sprt"), "est faux : " + faute);
  }
  return s;
}

Partie::TReflexion LitMesures(const Champs::TObjet& m, std::uint64_t& rechargement) {
  Partie::TReflexion r;
  const json& ns = m.Tableau("ns", kLigneMax);
  r.Ns.reserve(ns.size());
  for (std::size_t i = 0; i < ns.size(); ++i) {
    // The name of the element is made only when it is wrong: a file holds millions.
    if (!ns[i].is_number_unsigned())
      Champs::Naturel(ns[i], m.Nom("ns") + "[" + std::to_string(i) + "]");
    r.Ns.push_back(ns[i].get<std::uint64_t>());
  }
  const auto accord = [&m](const char* cle, std::uint64_t attendu) {
    if (m.Naturel(cle) != attendu) {
      Champs::Refuse(m.Nom(cle), "vaut " + Champs::Extrait(m.Valeur(cle)) +
                                     " : ses temps donnent " + std::to_string(attendu));
    }
  };
  accord("coups", r.Ns.size());
  accord("ns_total", r.NsTotal());
  accord("ns_max", r.NsMax());
  r.CyclesTotal = m.Naturel("cycles_total");
  r.CyclesMax = m.Naturel("cycles_max");
  if (r.CyclesMax > r.CyclesTotal) Champs::Refuse(m.Nom("cycles_max"), "dépasse « cycles_total »");
  rechargement = m.Naturel("rechargement_ns");
  return r;
}

// The final board's counts and the moves that led to it.
void LitFin(const Champs::TObjet& l, Partie::TResultat& r) {
  const Champs::TObjet pions = l.Objet("pions");
  int total = 0;
  for (int c = 0; c < 3; ++c) {
    const char* cles[3] = {"vides", "cote1", "cote2"};
    r.Pions[static_cast<std::size_t>(c)] =
        static_cast<std::uint8_t>(pions.Entier(cles[c], 0, Regles::Taille * Regles::Taille));
    total += r.Pions[static_cast<std::size_t>(c)];
  }
  if (total != Regles::Taille * Regles::Taille) {
    Champs::Refuse("pions", "ne compte pas les 49 cases du damier");
  }
  // As many as a line can hold: the match's limit is checked by the replay.
  const json& coups = l.Tableau("coups", kLigneMax);
  r.Coups.reserve(coups.size());
  for (std::size_t i = 0; i < coups.size(); ++i) {
    const std::optional<TCoup> coup = Coup(coups[i]);
    if (!coup) {
      Champs::Refuse("coups[" + std::to_string(i) + "]",
                     "vaut " + Champs::Extrait(coups[i]) + " : il faut un coup de la forme A1->B2");
    }
    r.Coups.push_back(*coup);
  }
  if (static_cast<std::size_t>(l.Entier("plis", 0, INT_MAX)) != r.Coups.size()) {
    Champs::Refuse("plis", "ne compte pas les coups de « coups »");
  }
}

}  // namespace

namespace {

// A clock for the game, when the match has one: written only then, so that a file without one
// reads as it always did.
void Pendule(const TIdentite& id, ordered_json& reglages) {
  if (id.TempsPartieMs <= 0) return;
  reglages["temps_partie_ms"] = id.TempsPartieMs;
  reglages["increment_ms"] = id.IncrementMs;
}

}  // namespace

ordered_json Entete(const TIdentite& id) {
  ordered_json ouvertures;
  if (id.FichierOuvertures.empty()) {
    ouvertures = {{"graine", id.Graine}, {"plis", id.PlisOuverture}};
  } else {
    ouvertures = {{"fichier", id.FichierOuvertures}, {"nombre", id.NbOuvertures}};
  }
  ordered_json entete = {{"vorpex_arene", 1}};
  if (id.Tournoi) {
    ordered_json joueurs = ordered_json::array();
    for (const TTournoi::TInscrit& j : id.Tournoi->Joueurs) {
      joueurs.push_back({{"fichier", j.Fichier}, {"nom", j.Nom}, {"empreinte", j.Empreinte}});
    }
    entete["tournoi"] = {{"joueurs", joueurs},
                         {"calendrier",
                          {{"format", NomFormat(id.Tournoi->Format)},
                           {"parties_par_appariement", id.Tournoi->PartiesParAppariement},
                           {"parties", id.Parties}}},
                         {"ouvertures", ouvertures},
                         {"coups_max", id.CoupsMax},
                         {"temps_max_ms", id.TempsMaxMs}};
    Pendule(id, entete["tournoi"]);
    if (id.MemoireMaxMo > 0) entete["tournoi"]["memoire_max_mo"] = id.MemoireMaxMo;
  } else {
    ordered_json joueurs;
    for (int j : {kA, kB}) {
      joueurs[kJoueurs[j]] = {{"fichier", id.Joueurs[static_cast<std::size_t>(j)].Fichier},
                              {"nom", id.Joueurs[static_cast<std::size_t>(j)].Nom}};
    }
    ordered_json match = {
        {"joueurs", joueurs},       {"ouvertures", ouvertures},      {"parties", id.Parties},
        {"coups_max", id.CoupsMax}, {"temps_max_ms", id.TempsMaxMs}, {"sprt", nullptr}};
    Pendule(id, match);
    if (id.MemoireMaxMo > 0) match["memoire_max_mo"] = id.MemoireMaxMo;
    if (id.Sprt) {
      match["sprt"] = {
          {"elo0", id.Sprt->Elo0},
          {"elo1", id.Sprt->Elo1},
          {"alpha", id.Sprt->Alpha},
          {"beta", id.Sprt->Beta},
          {"modele", id.Sprt->Modele == Stats::TModele::Logistique ? "logistique" : "normalise"}};
    }
    entete["match"] = match;
  }
  if (!id.Tranche.Entiere()) {
    entete["tranche"] = {{"indice", id.Tranche.Indice}, {"nombre", id.Tranche.Nombre}};
  }
  if (!id.Isolement.empty()) {
    entete[kIsolement] = std::string(kSansIsolement) + id.Isolement;
  } else if (!id.IsolementPartiel.empty()) {
    entete[kIsolement] = std::string(kIsolementPartiel) + id.IsolementPartiel;
  }
  return entete;
}

namespace {

// The paths at which two values differ, below `chemin`.
void Differences(const json& a, const json& b, const std::string& chemin,
                 std::vector<std::string>& ecarts) {
  const auto sous = [&chemin](const std::string& cle) {
    return chemin.empty() ? cle : chemin + "." + cle;
  };
  if (a.is_object() && b.is_object()) {
    for (const auto& [cle, valeur] : a.items()) {
      if (!b.contains(cle)) {
        ecarts.push_back(sous(cle));
      } else {
        Differences(valeur, b[cle], sous(cle), ecarts);
      }
    }
    for (const auto& [cle, valeur] : b.items()) {
      if (!a.contains(cle)) ecarts.push_back(sous(cle));
    }
  } else if (a.is_array() && b.is_array() && a.size() == b.size()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      Differences(a[i], b[i], chemin + "[" + std::to_string(i) + "]", ecarts);
    }
  } else if (a != b) {
    ecarts.push_back(chemin);
  }
}

// The first line as the comparison sees it.
json Comparable(TIdentite id, const TComparaison& c) {
  if (!c.RaisonDuBac && !id.Isolement.empty()) id.Isolement = "refusé";
  if (!c.RaisonDuBac) id.IsolementPartiel.clear();
  json entete = Entete(id);
  if (!c.Tranche) entete.erase("tranche");
  return entete;
}

}  // namespace

std::vector<std::string> Ecarts(const TIdentite& a, const TIdentite& b, TComparaison c) {
  json ea = Comparable(a, c), eb = Comparable(b, c);
  std::vector<std::string> ecarts;
  // A match's and a tournament's settings are named within their own object.
  for (const char* quoi : {"match", "tournoi"}) {
    if (ea.contains(quoi) && eb.contains(quoi)) {
      Differences(ea[quoi], eb[quoi], "", ecarts);
      ea.erase(quoi);
      eb.erase(quoi);
    }
  }
  Differences(ea, eb, "", ecarts);
  return ecarts;
}

std::string LigneEntete(const TIdentite& id) {
  return Entete(id).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<TIdentite> LitEntete(const json& entete, std::string& erreur) {
  try {
    const Champs::TObjet e(entete);
    if (e.Valeur("vorpex_arene") != 1) {
      Champs::Refuse("vorpex_arene", "vaut " + Champs::Extrait(e.Valeur("vorpex_arene")) +
                                         " : ce programme lit le format 1");
    }
    TIdentite id;
    const bool tournoi = e.Contient("tournoi") && !e.Contient("match");
    const Champs::TObjet match = e.Objet(tournoi ? "tournoi" : "match");
    if (tournoi) {
      LitTournoi(match, id);
    } else {
      LitJoueurs(match, id);
      id.Parties = static_cast<int>(match.Entier("parties", 2, Limites::kParties));
      if (id.Parties % 2)
        Champs::Refuse(match.Nom("parties"), "est impair : un match joue des paires");
      id.Sprt = LitSprt(match);
    }
    const Champs::TObjet ouvertures = match.Objet("ouvertures");
    if (ouvertures.Contient("fichier")) {
      id.FichierOuvertures = ouvertures.Texte("fichier", 4096);
      id.NbOuvertures = static_cast<int>(ouvertures.Entier("nombre", 1, INT_MAX));
    } else {
      id.Graine = ouvertures.Naturel("graine");
      id.PlisOuverture = static_cast<int>(ouvertures.Entier("plis", 0, Limites::kPlisOuverture));
    }
    // The desktop game's own files have no limit: the largest int says so.
    id.CoupsMax = static_cast<int>(match.Entier("coups_max", 1, INT_MAX));
    id.TempsMaxMs = static_cast<int>(match.Entier("temps_max_ms", 1, INT_MAX));
    if (match.Contient("temps_partie_ms")) {
      id.TempsPartieMs =
          static_cast<int>(match.Entier("temps_partie_ms", 1, Limites::kTempsPartieMs));
      id.IncrementMs = static_cast<int>(match.Entier("increment_ms", 0, Limites::kTempsPartieMs));
    } else if (match.Contient("increment_ms")) {
      Champs::Refuse(match.Nom("increment_ms"), "n'a pas de sens sans « temps_partie_ms »");
    }
    if (match.Contient("memoire_max_mo")) {
      id.MemoireMaxMo = static_cast<int>(match.Entier("memoire_max_mo", 1, Limites::kMemoireMo));
    }
    if (e.Contient("tranche")) {
      const Champs::TObjet t = e.Objet("tranche");
      id.Tranche.Nombre = static_cast<int>(t.Entier("nombre", 1, Limites::kTranches));
      id.Tranche.Indice = static_cast<int>(t.Entier("indice", 0, id.Tranche.Nombre - 1));
    }
    if (e.Contient(kIsolement)) {
      const std::string texte = e.Texte(kIsolement, 4096);
      if (texte.starts_with(kSansIsolement)) {
        id.Isolement = texte.substr(kSansIsolement.size());
      } else if (texte.starts_with(kIsolementPartiel)) {
        id.IsolementPartiel = texte.substr(kIsolementPartiel.size());
      } else {
        Champs::Refuse(kIsolement, "ne commence ni par « " + std::string(kSansIsolement) +
                                       "» ni par « " + std::string(kIsolementPartiel) + "»");
      }
    }
    return id;
  } catch (const Champs::TMauvaisChamp& e) {
    erreur = e.what();
    return std::nullopt;
  }
}

std::string Ligne(const TPartieJouee& partie, const TIdentite* identite) {
  const Partie::TResultat& r = partie.Resultat;
  ordered_json coups = ordered_json::array();
  for (TCoup c : r.Coups) coups.push_back(Regles::Notation(c));
  ordered_json ligne = {{"partie", partie.Numero}};
  if (identite && identite->Tournoi) {
    const auto& inscrits = identite->Tournoi->Joueurs;
    ligne["joueurs"] = {{"A", inscrits[static_cast<std::size_t>(partie.Joueurs[kA])].Fichier},
                        {"B", inscrits[static_cast<std::size_t>(partie.Joueurs[kB])].Fichier}};
  }
  ligne.update(ordered_json{
      {"paire", partie.Paire()},
      {"ouverture", partie.Ouverture},
      {"cote1", kJoueurs[partie.JoueurCote(1)]},
      {"gagnant", kJoueurs[partie.JoueurCote(r.Gagnant)]},
      {"score_a", partie.ScoreA()},
      {"raison", Partie::Nom(r.Raison)},
      {"fautif", r.Fautif ? ordered_json(kJoueurs[partie.JoueurCote(r.Fautif)]) : nullptr},
      {"detail", r.Detail.empty() ? ordered_json(nullptr) : ordered_json(r.Detail)},
      {"pions", {{"vides", r.Pions[0]}, {"cote1", r.Pions[1]}, {"cote2", r.Pions[2]}}},
      {"plis", r.Coups.size()},
      {"coups", coups},
      {"mesures", {{"A", Mesures(partie, kA)}, {"B", Mesures(partie, kB)}}},
  });
  return ligne.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<TPartieJouee> LitPartie(const json& ligne, std::string& erreur) {
  try {
    const Champs::TObjet l(ligne);
    TPartieJouee partie;
    partie.Numero = static_cast<int>(l.Entier("partie", 1, Limites::kParties));
    if (l.Entier("paire", 1, Limites::kParties) != partie.Paire()) {
      Champs::Refuse("paire", "n'est pas celle de la partie " + std::to_string(partie.Numero) +
                                  ", la paire " + std::to_string(partie.Paire()));
    }
    partie.Ouverture = l.Texte("ouverture", 7 * Limites::kPlisOuverture);
    if (!Ouvertures::DepuisTexte(partie.Ouverture)) {
      Champs::Refuse("ouverture", "n'est pas écrite en notation du jeu (A1->B2 G7->F5 …)");
    }
    if (Joueur(l, "cote1") != partie.JoueurCote(1)) {
      Champs::Refuse("cote1",
                     std::string("ne va pas avec le numéro : au camp 1, A joue les parties ") +
                         "impaires et B les paires");
    }
    Partie::TResultat& r = partie.Resultat;
    r.Gagnant = static_cast<std::uint8_t>(partie.CoteDe(Joueur(l, "gagnant")));
    if (l.Reel("score_a") != partie.ScoreA()) {
      Champs::Refuse("score_a", "ne va pas avec « gagnant »");
    }
    if (!Partie::DepuisNom(l.Texte("raison", 16), r.Raison)) {
      Champs::Refuse("raison", "n'est pas une raison de fin connue");
    }
    if (!l.Valeur("fautif").is_null()) {
      r.Fautif = static_cast<std::uint8_t>(partie.CoteDe(Joueur(l, "fautif")));
    }
    if (!l.Valeur("detail").is_null()) r.Detail = l.Texte("detail", 65536);
    LitFin(l, r);
    const Champs::TObjet mesures = l.Objet("mesures");
    for (int j : {kA, kB}) {
      r.Reflexion[static_cast<std::size_t>(partie.CoteDe(j) - 1)] = LitMesures(
          mesures.Objet(kJoueurs[j]), partie.RechargementNs[static_cast<std::size_t>(j)]);
    }
    return partie;
  } catch (const Champs::TMauvaisChamp& e) {
    erreur = e.what();
    return std::nullopt;
  }
}

TLecteur::TLecteur(const std::string& chemin) : FChemin(chemin) {
  std::error_code ec;
  if (std::filesystem::is_directory(chemin, ec)) {
    FErreur = chemin + " : " + ErreurSysteme(EISDIR);
    return;
  }
  auto entree = std::make_unique<std::ifstream>(chemin, std::ios::binary);
  if (!*entree) {
    FErreur = MessageSysteme(chemin);
    return;
  }
  FEntree = std::move(entree);
  LitEnTete();
}

TLecteur::TLecteur(std::unique_ptr<std::istream> entree, std::string nom)
    : FChemin(std::move(nom)), FEntree(std::move(entree)) {
  LitEnTete();
}

void TLecteur::Refuse(const std::string& raison) {
  FErreur = FChemin + ", ligne " + std::to_string(FLigne) + " : " + raison;
}

void TLecteur::LitEnTete() {
  const std::optional<json> entete = Objet();
  if (!entete) return;
  std::string erreur;
  const std::optional<TIdentite> id = LitEntete(*entete, erreur);
  if (!id) {
    Refuse("ce n'est pas l'en-tête d'un match de vorpex-arene (" + erreur + ")");
    return;
  }
  FEntete = *entete;
  FIdentite = *id;
  if (FIdentite.Tournoi) FCalendrier = FIdentite.Tournoi->Calendrier();
}

bool TLecteur::LigneSuivante(std::string& ligne, bool& entiere) {
  ligne.clear();
  entiere = false;
  for (;;) {
    if (FDebut == FFin) {
      FEntree->read(FBloc.data(), static_cast<std::streamsize>(FBloc.size()));
      FDebut = 0;
      FFin = static_cast<std::size_t>(FEntree->gcount());
      if (FFin == 0) return !ligne.empty();
    }
    const char* debut = FBloc.data() + FDebut;
    const auto* fin = static_cast<const char*>(std::memchr(debut, '\n', FFin - FDebut));
    const std::size_t n = fin ? static_cast<std::size_t>(fin - debut) : FFin - FDebut;
    // Past the bound, the rest is not kept: the line is refused anyway.
    ligne.append(debut, std::min(n, kLigneMax + 1 - ligne.size()));
    FDebut += n + (fin ? 1 : 0);
    if (fin) {
      entiere = true;
      return true;
    }
    if (ligne.size() > kLigneMax) return true;
  }
}

std::optional<json> TLecteur::Objet() {
  std::string ligne;
  bool entiere = false;
  if (!FErreur.empty() || FDechire || !LigneSuivante(ligne, entiere)) {
    if (FEntree && FEntree->bad() && FErreur.empty())
      FErreur = FChemin + " : " + ErreurSysteme(EIO);
    return std::nullopt;
  }
  ++FLigne;
  if (ligne.size() > kLigneMax) {
    Refuse("ligne de plus de " + std::to_string(kLigneMax >> 20) +
           " Mo, bien plus longue que celle d'une partie");
  } else if (!entiere) {
    // Only the last line can lack its end: a run killed while writing it left it cut short.
    FDechire = true;
  } else if (Champs::Profondeur(ligne, kProfondeurMax) > kProfondeurMax) {
    Refuse("plus de " + std::to_string(kProfondeurMax) +
           " niveaux de tableaux et d'objets imbriqués, bien plus que dans une partie");
  } else if (json objet = json::parse(ligne, nullptr, false); objet.is_discarded()) {
    Refuse("cette ligne complète n'est pas du JSON : le fichier a été abîmé");
  } else {
    FLongueur += ligne.size() + 1;
    return objet;
  }
  return std::nullopt;
}

std::string TLecteur::Verifie(const TPartieJouee& p) const {
  const int n = p.Numero;
  const std::string partie = "la partie " + std::to_string(n);
  if (n > FIdentite.Parties) {
    return partie + " est hors du match, qui en compte " + std::to_string(FIdentite.Parties);
  }
  if (!FIdentite.Tranche.ContientPartie(n)) {
    return partie + " n'est pas de la tranche " + FIdentite.Tranche.Texte() +
           " qu'annonce l'en-tête";
  }
  if (n == FDerniere) return partie + " y est deux fois";
  if (n < FDerniere) {
    return partie + " vient après la partie " + std::to_string(FDerniere) +
           " ; les parties d'un fichier de match sont dans l'ordre";
  }
  std::string erreur;
  return Rejeu::Recoupe(p, FIdentite, erreur) ? std::string() : erreur;
}

std::string TLecteur::Joueurs(const json& ligne, TPartieJouee& partie) const {
  if (partie.Numero > FIdentite.Parties) return {};  // Verifie says so
  const TCalendrier::TPlace place = FCalendrier->Place(partie.Numero);
  const TCalendrier::TAppariement& a =
      FCalendrier->Appariements()[static_cast<std::size_t>(place.Appariement)];
  partie.Joueurs = {a.Premier, a.Second};
  partie.Tour = place.Tour;
  try {
    const Champs::TObjet joueurs = Champs::TObjet(ligne).Objet("joueurs");
    for (int j : {kA, kB}) {
      const auto& attendu =
          FIdentite.Tournoi->Joueurs[static_cast<std::size_t>(partie.Joueurs[j])].Fichier;
      if (joueurs.Texte(kJoueurs[j], 4096) != attendu) {
        Champs::Refuse(joueurs.Nom(kJoueurs[j]),
                       "n'est pas " + attendu + ", que le calendrier y met");
      }
    }
  } catch (const Champs::TMauvaisChamp& e) {
    return e.what();
  }
  return {};
}

std::optional<TPartieJouee> TLecteur::Suivante() {
  const std::optional<json> objet = Objet();
  if (!objet) return std::nullopt;
  std::string erreur;
  std::optional<TPartieJouee> partie = LitPartie(*objet, erreur);
  if (partie && FCalendrier) erreur = Joueurs(*objet, *partie);
  if (!partie || !erreur.empty()) {
    Refuse("ce n'est pas une partie : " + erreur);
    partie.reset();
  } else if (erreur = Verifie(*partie); !erreur.empty()) {
    Refuse(erreur);
    partie.reset();
  } else {
    FDerniere = partie->Numero;
    ++FParties;
  }
  return partie;
}

TFichier::~TFichier() {
  Ferme();
}

void TFichier::Ferme() {
  if (FFichier) std::fclose(FFichier);
  FFichier = nullptr;
}

bool TFichier::Cree(const std::string& chemin, std::string& erreur) {
  FFichier = std::fopen(chemin.c_str(), "wx");
  if (!FFichier) erreur = MessageSysteme(chemin);
  return FFichier != nullptr;
}

bool TFichier::Continue(const std::string& chemin, std::uintmax_t longueur, std::string& erreur) {
  std::error_code ec;
  std::filesystem::resize_file(chemin, longueur, ec);
  FFichier = ec ? nullptr : std::fopen(chemin.c_str(), "ab");
  if (ec) erreur = chemin + " : " + ErreurSysteme(ec);
  if (!ec && !FFichier) erreur = MessageSysteme(chemin);
  return FFichier != nullptr;
}

bool TFichier::Ecrit(const std::string& ligne) {
  return std::fputs(ligne.c_str(), FFichier) >= 0 && std::fputc('\n', FFichier) != EOF &&
         std::fflush(FFichier) == 0;
}

}  // namespace Journal
