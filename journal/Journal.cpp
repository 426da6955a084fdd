#include "Journal.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Regles.h"

namespace Journal {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

const char* const kJoueurs[2] = {"A", "B"};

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

int JoueurDe(const json& lettre) {
  if (lettre == "A") return kA;
  if (lettre == "B") return kB;
  return -1;
}

std::string MessageSysteme(const std::string& chemin) {
  return chemin + " : " + std::strerror(errno);
}

}  // namespace

ordered_json Entete(const TIdentite& id) {
  ordered_json joueurs;
  for (int j : {kA, kB}) {
    joueurs[kJoueurs[j]] = {{"fichier", id.Joueurs[static_cast<std::size_t>(j)].Fichier},
                            {"nom", id.Joueurs[static_cast<std::size_t>(j)].Nom}};
  }
  ordered_json ouvertures;
  if (id.FichierOuvertures.empty()) {
    ouvertures = {{"graine", id.Graine}, {"plis", id.PlisOuverture}};
  } else {
    ouvertures = {{"fichier", id.FichierOuvertures}, {"nombre", id.NbOuvertures}};
  }
  ordered_json match = {
      {"joueurs", joueurs},       {"ouvertures", ouvertures},      {"parties", id.Parties},
      {"coups_max", id.CoupsMax}, {"temps_max_ms", id.TempsMaxMs}, {"sprt", nullptr}};
  if (id.Sprt) {
    match["sprt"] = {{"elo0", id.Sprt->Elo0},
                     {"elo1", id.Sprt->Elo1},
                     {"alpha", id.Sprt->Alpha},
                     {"beta", id.Sprt->Beta}};
  }
  ordered_json entete = {{"vorpex_arene", 1}, {"match", match}};
  if (!id.Tranche.Entiere()) {
    entete["tranche"] = {{"indice", id.Tranche.Indice}, {"nombre", id.Tranche.Nombre}};
  }
  return entete;
}

std::optional<TIdentite> LitEntete(const json& entete, std::string& erreur) {
  try {
    TIdentite id;
    if (entete.at("vorpex_arene") != 1) throw std::out_of_range("version du format");
    const json& match = entete.at("match");
    for (int j : {kA, kB}) {
      const json& joueur = match.at("joueurs").at(kJoueurs[j]);
      id.Joueurs[static_cast<std::size_t>(j)] = {joueur.at("fichier").get<std::string>(),
                                                 joueur.at("nom").get<std::string>()};
    }
    const json& ouvertures = match.at("ouvertures");
    if (ouvertures.contains("fichier")) {
      id.FichierOuvertures = ouvertures.at("fichier").get<std::string>();
      id.NbOuvertures = ouvertures.at("nombre").get<int>();
    } else {
      id.Graine = ouvertures.at("graine").get<std::uint64_t>();
      id.PlisOuverture = ouvertures.at("plis").get<int>();
    }
    id.Parties = match.at("parties").get<int>();
    id.CoupsMax = match.at("coups_max").get<int>();
    id.TempsMaxMs = match.at("temps_max_ms").get<int>();
    if (const json& sprt = match.at("sprt"); !sprt.is_null()) {
      id.Sprt = Stats::TSprt{sprt.at("elo0").get<double>(), sprt.at("elo1").get<double>(),
                             sprt.at("alpha").get<double>(), sprt.at("beta").get<double>()};
    }
    if (entete.contains("tranche")) {
      id.Tranche = {entete["tranche"].at("indice").get<int>(),
                    entete["tranche"].at("nombre").get<int>()};
    }
    if (id.Parties < 0 || id.Parties % 2 || id.Tranche.Nombre < 1 || id.Tranche.Indice < 0 ||
        id.Tranche.Indice >= id.Tranche.Nombre) {
      throw std::out_of_range("parties ou tranche");
    }
    return id;
  } catch (const std::exception& e) {
    erreur = e.what();
    return std::nullopt;
  }
}

std::string Ligne(const TPartieJouee& partie) {
  const Partie::TResultat& r = partie.Resultat;
  ordered_json coups = ordered_json::array();
  for (TCoup c : r.Coups) coups.push_back(Regles::Notation(c));
  ordered_json ligne = {
      {"partie", partie.Numero},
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
  };
  return ligne.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<TPartieJouee> LitPartie(const json& ligne, std::string& erreur) {
  try {
    TPartieJouee partie;
    partie.Numero = ligne.at("partie").get<int>();
    if (partie.Numero < 1) throw std::out_of_range("numéro de partie");
    partie.Ouverture = ligne.at("ouverture").get<std::string>();
    Partie::TResultat& r = partie.Resultat;
    if (JoueurDe(ligne.at("cote1")) != partie.JoueurCote(1)) throw std::out_of_range("cote1");
    const int gagnant = JoueurDe(ligne.at("gagnant"));
    if (gagnant < 0) throw std::out_of_range("gagnant");
    r.Gagnant = static_cast<std::uint8_t>(partie.CoteDe(gagnant));
    if (!Partie::DepuisNom(ligne.at("raison").get<std::string>(), r.Raison)) {
      throw std::out_of_range("raison");
    }
    const json& fautif = ligne.at("fautif");
    if (!fautif.is_null()) {
      if (JoueurDe(fautif) < 0) throw std::out_of_range("fautif");
      r.Fautif = static_cast<std::uint8_t>(partie.CoteDe(JoueurDe(fautif)));
    }
    if (!ligne.at("detail").is_null()) r.Detail = ligne.at("detail").get<std::string>();
    const json& pions = ligne.at("pions");
    r.Pions = {pions.at("vides").get<std::uint8_t>(), pions.at("cote1").get<std::uint8_t>(),
               pions.at("cote2").get<std::uint8_t>()};
    for (const json& c : ligne.at("coups")) {
      const auto coup = Regles::LitNotation(c.get<std::string>());
      if (!coup) throw std::out_of_range("coups");
      r.Coups.push_back(*coup);
    }
    for (int j : {kA, kB}) {
      const json& m = ligne.at("mesures").at(kJoueurs[j]);
      Partie::TReflexion& reflexion = r.Reflexion[static_cast<std::size_t>(partie.CoteDe(j) - 1)];
      reflexion.Ns = m.at("ns").get<std::vector<std::uint64_t>>();
      reflexion.CyclesTotal = m.at("cycles_total").get<std::uint64_t>();
      reflexion.CyclesMax = m.at("cycles_max").get<std::uint64_t>();
      partie.RechargementNs[static_cast<std::size_t>(j)] =
          m.at("rechargement_ns").get<std::uint64_t>();
    }
    return partie;
  } catch (const std::exception& e) {
    erreur = e.what();
    return std::nullopt;
  }
}

TLecteur::TLecteur(const std::string& chemin) : FChemin(chemin), FEntree(chemin, std::ios::binary) {
  if (!FEntree) {
    FErreur = MessageSysteme(chemin);
    return;
  }
  const std::optional<json> entete = Objet([](const json& o, std::string& raison) {
    raison = "ce n'est pas l'en-tête d'un match";
    return o.contains("match");
  });
  if (entete) FEntete = *entete;
}

std::optional<json> TLecteur::Objet(const std::function<bool(const json&, std::string&)>& bonne) {
  std::string ligne;
  if (!FErreur.empty() || FDechire || !std::getline(FEntree, ligne)) return std::nullopt;
  ++FLigne;
  const bool entiere = !FEntree.eof();
  json objet = json::parse(ligne, nullptr, false);
  std::string raison = "ce n'est pas du JSON";
  if (!objet.is_discarded() && bonne(objet, raison) && entiere) {
    FLongueur += ligne.size() + 1;
    return objet;
  }
  // Only the last line can have been cut short by a run that was killed.
  if (FEntree.peek() == std::char_traits<char>::eof()) {
    FDechire = true;
  } else {
    FErreur = FChemin + ", ligne " + std::to_string(FLigne) + " : " + raison;
  }
  return std::nullopt;
}

std::optional<TPartieJouee> TLecteur::Suivante() {
  std::optional<TPartieJouee> partie;
  Objet([&partie](const json& o, std::string& raison) {
    std::string erreur;
    partie = LitPartie(o, erreur);
    raison = "ce n'est pas une partie (" + erreur + ")";
    return partie.has_value();
  });
  // A game is handed over only once its line is known to be whole.
  if (FDechire || !FErreur.empty()) partie.reset();
  if (partie) ++FParties;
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
  if (ec) erreur = chemin + " : " + ec.message();
  if (!ec && !FFichier) erreur = MessageSysteme(chemin);
  return FFichier != nullptr;
}

bool TFichier::Ecrit(const std::string& ligne) {
  return std::fputs(ligne.c_str(), FFichier) >= 0 && std::fputc('\n', FFichier) != EOF &&
         std::fflush(FFichier) == 0;
}

}  // namespace Journal
