/*
 * Converts between a match's or tournament's records and the JSON lines of its file. Entete and
 * LigneEntete build the header, and LitEntete reads it back; Ligne writes a game, and LitPartie
 * reads one. Each reader checks its fields through Champs. The first bad field throws
 * TMauvaisChamp, which LitEntete and LitPartie catch and turn into `erreur`. Values that can be
 * derived, such as paire, cote1, score_a, plis and the time totals, are written alongside the data
 * they come from and recomputed when read, so a file that disagrees with itself is refused. Ecarts
 * compares two identities by building both headers and listing the paths at which they differ.
 */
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

// These prefixes tell which of Isolement and IsolementPartiel the header's single text carries;
// Entete adds one, and LitEntete splits on it.
constexpr std::string_view kSansIsolement = "aucun : ", kIsolementPartiel = "partiel : ";

// Holds one player's measurements. The move count, total and maximum are written next to the
// per-move times they come from, and LitMesures recomputes them to check.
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

// A move as the arena writes it: upper-case letters only.
std::optional<TCoup> Coup(const json& v) {
  if (!v.is_string()) return std::nullopt;
  const std::string& texte = v.get_ref<const std::string&>();
  // A move is six characters, as in "A1->B2". A lower-case letter sorts after 'Z', so "a1->B2" is
  // refused here, whatever LitNotation would make of it.
  if (texte.size() != 6 || texte[0] > 'Z' || texte[4] > 'Z') return std::nullopt;
  return Regles::LitNotation(texte);
}

int Joueur(const Champs::TObjet& o, const char* cle) {
  // "A" gives 0 and "B" gives 1, the values of kA and kB.
  return o.Choix(cle, {"A", "B"});
}

void LitJoueurs(const Champs::TObjet& match, TIdentite& id) {
  const Champs::TObjet joueurs = match.Objet("joueurs");
  for (int j : {kA, kB}) {
    const Champs::TObjet joueur = joueurs.Objet(kCotes[j]);
    id.Joueurs[static_cast<std::size_t>(j)] = {joueur.Texte("fichier", 4096),
                                               joueur.Texte("nom", 4096)};
  }
}

// Who wrote a file and their group, when the roster gave them.
void LitAuteur(const Champs::TObjet& o, std::string& auteur, std::string& groupe) {
  // A missing key leaves the string as it was, empty for a new player.
  if (o.Contient("auteur")) auteur = o.Texte("auteur", 4096);
  if (o.Contient("groupe")) groupe = o.Texte("groupe", 4096);
}

// The same written: nothing when the roster gave nothing.
void EcritAuteur(ordered_json& o, const std::string& auteur, const std::string& groupe) {
  if (!auteur.empty()) o["auteur"] = auteur;
  if (!groupe.empty()) o["groupe"] = groupe;
}

// Every player, told apart by its file, and a schedule whose games a file can number.
void LitTournoi(const Champs::TObjet& tournoi, TIdentite& id) {
  TTournoi t;
  const json& joueurs = tournoi.Tableau("joueurs", Limites::kJoueurs);
  for (std::size_t i = 0; i < joueurs.size(); ++i) {
    // Each element is named by its index, such as "tournoi.joueurs[3]", so an error inside it
    // points to it.
    const Champs::TObjet joueur(joueurs[i], tournoi.Nom("joueurs") + "[" + std::to_string(i) + "]");
    t.Joueurs.push_back({joueur.Texte("fichier", 4096),
                         joueur.Texte("nom", 4096),
                         joueur.Texte("empreinte", 64),
                         {},
                         {},
                         {}});
    LitAuteur(joueur, t.Joueurs.back().Auteur, t.Joueurs.back().Groupe);
    if (joueur.Contient("copies")) {
      const json& copies = joueur.Tableau("copies", Limites::kJoueurs);
      for (std::size_t k = 0; k < copies.size(); ++k) {
        const Champs::TObjet copie(copies[k], joueur.Nom("copies") + "[" + std::to_string(k) + "]");
        // A copy records only its file name, author and group; it has no name or fingerprint.
        TTournoi::TCopie c{copie.Texte("fichier", 4096)};
        LitAuteur(copie, c.Auteur, c.Groupe);
        t.Joueurs.back().Copies.push_back(std::move(c));
      }
    }
    // A player is told apart by its file, so a repeated file name is refused. With at most
    // kJoueurs players, this pairwise check stays bounded.
    for (std::size_t k = 0; k < i; ++k) {
      if (t.Joueurs[k].Fichier == t.Joueurs[i].Fichier)
        Champs::Refuse(joueur.Nom("fichier"), "nomme un joueur déjà inscrit");
    }
  }
  // Fewer than two players leaves no pairing to play.
  if (t.Joueurs.size() < 2) Champs::Refuse(tournoi.Nom("joueurs"), "compte moins de deux joueurs");
  const Champs::TObjet calendrier = tournoi.Objet("calendrier");
  // The text's index in the list is cast to TFormat, so the list's order must follow the enum's.
  t.Format = static_cast<TFormat>(calendrier.Choix("format", {"toutes-rondes", "gauntlet"}));
  t.PartiesParAppariement =
      static_cast<int>(calendrier.Entier("parties_par_appariement", 2, Limites::kParties));
  // An odd count is refused because each pairing plays whole pairs.
  if (t.PartiesParAppariement % 2) {
    Champs::Refuse(calendrier.Nom("parties_par_appariement"),
                   "est impair : un appariement joue des paires");
  }
  // The schedule decides how many games there are, and the file's "parties" must equal it. The int
  // cast further down is done only once that value is known to lie within [2, kParties].
  const long long parties = t.Calendrier().NbParties();
  if (calendrier.Entier("parties", 2, Limites::kParties) != parties) {
    Champs::Refuse(calendrier.Nom("parties"),
                   "ne compte pas les parties du calendrier, qui en a " + std::to_string(parties));
  }
  id.Parties = static_cast<int>(parties);
  id.Tournoi = std::move(t);
}

std::optional<Stats::TSprt> LitSprt(const Champs::TObjet& match) {
  // The "sprt" key must be present; null means the match has none. Valeur throws if the key is
  // missing.
  if (match.Valeur("sprt").is_null()) return std::nullopt;
  const Champs::TObjet o = match.Objet("sprt");
  Stats::TSprt s{o.Reel("elo0"), o.Reel("elo1"), o.Reel("alpha"), o.Reel("beta")};
  // Files written before the model was named are in logistic Elo.
  if (o.Contient("modele")) {
    s.Modele = static_cast<Stats::TModele>(o.Choix("modele", {"logistique", "normalise"}));
  }
  // Stats::Valide checks the four values together, and its reason is added to the field's message.
  if (std::string faute; !Stats::Valide(s, faute)) {
    Champs::Refuse(match.Nom("sprt"), "est faux : " + faute);
  }
  return s;
}

Partie::TReflexion LitMesures(const Champs::TObjet& m, std::uint64_t& rechargement) {
  Partie::TReflexion r;
  // The bound is the line limit: a line that was read cannot hold more elements than it has bytes.
  const json& ns = m.Tableau("ns", kLigneMax);
  r.Ns.reserve(ns.size());
  for (std::size_t i = 0; i < ns.size(); ++i) {
    // The name of the element is made only when it is wrong: a file holds millions.
    if (!ns[i].is_number_unsigned())
      Champs::Naturel(ns[i], m.Nom("ns") + "[" + std::to_string(i) + "]");
    r.Ns.push_back(ns[i].get<std::uint64_t>());
  }
  // Each stored summary must equal the value recomputed from the times; with two times, "coups"
  // must be 2.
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
  // A move's largest cycle count cannot exceed the game's total.
  if (r.CyclesMax > r.CyclesTotal) Champs::Refuse(m.Nom("cycles_max"), "dépasse « cycles_total »");
  rechargement = m.Naturel("rechargement_ns");
  return r;
}

// The final board's counts and the moves that led to it.
void LitFin(const Champs::TObjet& l, Partie::TResultat& r) {
  // Each count lies in [0, Taille²], so the uint8_t cast keeps it whole. The three counts must add
  // up to every square of the board.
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
    // Each move is checked by Coup; the first bad one is refused with its index and its value.
    const std::optional<TCoup> coup = Coup(coups[i]);
    if (!coup) {
      Champs::Refuse("coups[" + std::to_string(i) + "]",
                     "vaut " + Champs::Extrait(coups[i]) + " : il faut un coup de la forme A1->B2");
    }
    r.Coups.push_back(*coup);
  }
  // "plis" must equal the number of moves read.
  if (static_cast<std::size_t>(l.Entier("plis", 0, INT_MAX)) != r.Coups.size()) {
    Champs::Refuse("plis", "ne compte pas les coups de « coups »");
  }
}

}  // namespace

namespace {

// A clock for the game, when the match has one: written only then, so that a file without one
// reads as it always did.
void Pendule(const TIdentite& id, ordered_json& reglages) {
  // A match without a clock writes neither key. LitEntete then leaves TempsPartieMs at 0 and
  // refuses an increment written without a clock.
  if (id.TempsPartieMs <= 0) return;
  reglages["temps_partie_ms"] = id.TempsPartieMs;
  reglages["increment_ms"] = id.IncrementMs;
}

}  // namespace

// ordered_json keeps keys in the order written. A tournament puts its players, schedule and
// settings under "tournoi", and a match puts its players and settings under "match". The "tranche"
// and isolement keys come last, and each is written only when needed.
ordered_json Entete(const TIdentite& id) {
  ordered_json ouvertures;
  if (id.FichierOuvertures.empty()) {
    ouvertures = {{"graine", id.Graine}, {"plis", id.PlisOuverture}};
  } else {
    ouvertures = {{"fichier", id.FichierOuvertures}, {"nombre", id.NbOuvertures}};
  }
  // The format number, which LitEntete requires to be 1.
  ordered_json entete = {{"vorpex_arene", 1}};
  if (id.Tournoi) {
    ordered_json joueurs = ordered_json::array();
    for (const TTournoi::TInscrit& j : id.Tournoi->Joueurs) {
      ordered_json joueur = {{"fichier", j.Fichier}, {"nom", j.Nom}, {"empreinte", j.Empreinte}};
      EcritAuteur(joueur, j.Auteur, j.Groupe);
      if (!j.Copies.empty()) {
        ordered_json copies = ordered_json::array();
        for (const TTournoi::TCopie& c : j.Copies) {
          ordered_json copie = {{"fichier", c.Fichier}};
          EcritAuteur(copie, c.Auteur, c.Groupe);
          copies.push_back(copie);
        }
        joueur["copies"] = copies;
      }
      joueurs.push_back(joueur);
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
      joueurs[kCotes[j]] = {{"fichier", id.Joueurs[static_cast<std::size_t>(j)].Fichier},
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
  // A whole run writes no "tranche", so LitEntete keeps the default shard 0 of 1.
  if (!id.Tranche.Entiere()) {
    entete["tranche"] = {{"indice", id.Tranche.Indice}, {"nombre", id.Tranche.Nombre}};
  }
  // When both texts are set, Isolement takes precedence and the partial text is not written.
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
  // Joins paths: "" and "a" give "a", "a" and "b" give "a.b". Array elements add "[i]".
  const auto sous = [&chemin](const std::string& cle) {
    return chemin.empty() ? cle : chemin + "." + cle;
  };
  if (a.is_object() && b.is_object()) {
    // A key present on only one side is listed once, from whichever side has it.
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

// The first line as the comparison sees it. Who wrote a library, and which other files are
// copies of it, say who the players are, not what their games are.
json Comparable(TIdentite id, const TComparaison& c) {
  // Without RaisonDuBac, a refused sandbox compares by its presence only: the reason text becomes
  // a fixed word and the partial list is emptied. An empty Isolement and a set one still differ.
  if (!c.RaisonDuBac && !id.Isolement.empty()) id.Isolement = "refusé";
  if (!c.RaisonDuBac) id.IsolementPartiel.clear();
  // Authors, groups and copies are cleared, so two headers that differ only in their roster
  // compare equal.
  if (id.Tournoi) {
    for (TTournoi::TInscrit& j : id.Tournoi->Joueurs)
      j.Auteur.clear(), j.Groupe.clear(), j.Copies.clear();
  }
  json entete = Entete(id);
  // Without c.Tranche, two shards of one match compare equal.
  if (!c.Tranche) entete.erase("tranche");
  return entete;
}

}  // namespace

// When both sides are of the same kind, the settings are compared without their "match." or
// "tournoi." prefix, giving paths such as "parties". A match compared with a tournament keeps both
// objects and reports them as keys missing on one side.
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
  // dump(-1) writes one line with no indentation. The replace handler substitutes invalid UTF-8
  // instead of throwing, so a player's odd name cannot stop the write.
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
    // A header that holds both "tournoi" and "match" is read as a match.
    const bool tournoi = e.Contient("tournoi") && !e.Contient("match");
    const Champs::TObjet match = e.Objet(tournoi ? "tournoi" : "match");
    if (tournoi) {
      LitTournoi(match, id);
    } else {
      LitJoueurs(match, id);
      id.Parties = static_cast<int>(match.Entier("parties", 2, Limites::kParties));
      // An odd count is refused because the games come in pairs of one opening played from each
      // side.
      if (id.Parties % 2)
        Champs::Refuse(match.Nom("parties"), "est impair : un match joue des paires");
      id.Sprt = LitSprt(match);
    }
    const Champs::TObjet ouvertures = match.Objet("ouvertures");
    if (ouvertures.Contient("fichier")) {
      id.FichierOuvertures = ouvertures.Texte("fichier", 4096);
      // An openings file is named together with its count, which must be at least 1.
      id.NbOuvertures = static_cast<int>(ouvertures.Entier("nombre", 1, INT_MAX));
    } else {
      id.Graine = ouvertures.Naturel("graine");
      id.PlisOuverture = static_cast<int>(ouvertures.Entier("plis", 0, Limites::kPlisOuverture));
    }
    // The desktop game's own files have no limit: the largest int says so.
    id.CoupsMax = static_cast<int>(match.Entier("coups_max", 1, INT_MAX));
    // The same INT_MAX bound as coups_max.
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
      // Nombre is read first because it bounds Indice: with nombre 4, indice must lie in 0 to 3.
      id.Tranche.Nombre = static_cast<int>(t.Entier("nombre", 1, Limites::kTranches));
      id.Tranche.Indice = static_cast<int>(t.Entier("indice", 0, id.Tranche.Nombre - 1));
    }
    // The text must start with one of the two prefixes, and the rest of it is kept. For instance,
    // "partiel : X" sets IsolementPartiel to "X".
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

// `identite` may be null. Then, as in a match, the line names no players or fingerprints. update
// appends the remaining keys after "partie" and any tournament keys, in the order listed.
std::string Ligne(const TPartieJouee& partie, const TIdentite* identite) {
  const Partie::TResultat& r = partie.Resultat;
  ordered_json coups = ordered_json::array();
  for (TCoup c : r.Coups) coups.push_back(Regles::Notation(c));
  ordered_json ligne = {{"partie", partie.Numero}};
  if (identite && identite->Tournoi) {
    const auto& inscrits = identite->Tournoi->Joueurs;
    const auto& a = inscrits[static_cast<std::size_t>(partie.Joueurs[kA])];
    const auto& b = inscrits[static_cast<std::size_t>(partie.Joueurs[kB])];
    ligne["joueurs"] = {{"A", a.Fichier}, {"B", b.Fichier}};
    // Which version of each library played it, so that a resubmission replays its games only.
    ligne["empreintes"] = {{"A", a.Empreinte}, {"B", b.Empreinte}};
  }
  ligne.update(ordered_json{
      {"paire", partie.Paire()},
      {"ouverture", partie.Ouverture},
      {"cote1", kCotes[partie.JoueurCote(1)]},
      {"gagnant", kCotes[partie.JoueurCote(r.Gagnant)]},
      {"score_a", partie.ScoreA()},
      {"raison", Partie::Nom(r.Raison)},
      {"fautif", r.Fautif ? ordered_json(kCotes[partie.JoueurCote(r.Fautif)]) : nullptr},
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
    // The pair is recomputed from the number: game 7 is in pair (7 + 1) / 2 = 4.
    if (l.Entier("paire", 1, Limites::kParties) != partie.Paire()) {
      Champs::Refuse("paire", "n'est pas celle de la partie " + std::to_string(partie.Numero) +
                                  ", la paire " + std::to_string(partie.Paire()));
    }
    // Allows 7 characters per ply of the opening, for six-character moves and a separator each.
    partie.Ouverture = l.Texte("ouverture", 7 * Limites::kPlisOuverture);
    if (!Ouvertures::DepuisTexte(partie.Ouverture)) {
      Champs::Refuse("ouverture", "n'est pas écrite en notation du jeu (A1->B2 G7->F5 …)");
    }
    // The side must follow the number's parity: game 7 is odd, so A is on side 1.
    if (Joueur(l, "cote1") != partie.JoueurCote(1)) {
      Champs::Refuse("cote1",
                     std::string("ne va pas avec le numéro : au camp 1, A joue les parties ") +
                         "impaires et B les paires");
    }
    Partie::TResultat& r = partie.Resultat;
    // The letter is turned into a side; score_a is then recomputed from that side and compared
    // exactly with the stored value.
    r.Gagnant = static_cast<std::uint8_t>(partie.CoteDe(Joueur(l, "gagnant")));
    if (l.Reel("score_a") != partie.ScoreA()) {
      Champs::Refuse("score_a", "ne va pas avec « gagnant »");
    }
    if (!Partie::DepuisNom(l.Texte("raison", 16), r.Raison)) {
      Champs::Refuse("raison", "n'est pas une raison de fin connue");
    }
    if (!l.Valeur("fautif").is_null()) {
      // A null "fautif" leaves Fautif as constructed.
      r.Fautif = static_cast<std::uint8_t>(partie.CoteDe(Joueur(l, "fautif")));
    }
    if (!l.Valeur("detail").is_null()) r.Detail = l.Texte("detail", 65536);
    LitFin(l, r);
    const Champs::TObjet mesures = l.Objet("mesures");
    for (int j : {kA, kB}) {
      // Measurements are stored by side. In game 2, A is on side 2, so A's times go to
      // Reflexion[1].
      r.Reflexion[static_cast<std::size_t>(partie.CoteDe(j) - 1)] =
          LitMesures(mesures.Objet(kCotes[j]), partie.RechargementNs[static_cast<std::size_t>(j)]);
    }
    return partie;
  } catch (const Champs::TMauvaisChamp& e) {
    erreur = e.what();
    return std::nullopt;
  }
}

}  // namespace Journal
