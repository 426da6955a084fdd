/*
 * Writes and reads back a match record in JSON lines: the first line is the header from Entete,
 * and each later line is one game from Ligne. Relit checks every line through LitPartie, hands
 * whole games to a callback and tolerates a torn last line. It returns the length of the good
 * lines, which TFichier::Continue truncates to before appending further games with Ecrit.
 */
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
  // ns_total and ns_max are written for readers, but LitPartie reads back only the per-move times.
  m["coups"] = r.Ns.size();
  m["ns_total"] = r.NsTotal();
  m["ns_max"] = r.NsMax();
  m["cycles_total"] = r.CyclesTotal;
  m["cycles_max"] = r.CyclesMax;
  m["ns"] = r.Ns;
  m["rechargement_ns"] = partie.RechargementNs[static_cast<std::size_t>(joueur)];
  return m;
}

// Any other value, a non-string included, gives -1, which every caller rejects.
int JoueurDe(const json& lettre) {
  if (lettre == "A") return kA;
  if (lettre == "B") return kB;
  return -1;
}

std::string MessageSysteme(const std::string& chemin) {
  // Reads errno, so it must follow the failing call with nothing in between.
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
  // Random openings record their seed and plies; openings from a file record the file and how many
  // it holds.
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
  return {{"vorpex_arene", 1}, {"match", match}};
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
  // Written with no indentation, so each game takes exactly one line. Invalid UTF-8, as in a
  // detail text, is replaced instead of throwing.
  return ligne.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<TPartieJouee> LitPartie(const json& ligne, std::string& erreur) {
  // Missing keys and wrong types throw from at() and get(), and each such failure becomes the
  // message in erreur.
  try {
    TPartieJouee partie;
    partie.Numero = ligne.at("partie").get<int>();
    if (partie.Numero < 1) throw std::out_of_range("numéro de partie");
    partie.Ouverture = ligne.at("ouverture").get<std::string>();
    Partie::TResultat& r = partie.Resultat;
    // The recorded side-1 player must agree with the assignment JoueurCote gives for this game.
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
      // Measures are keyed by player in the line but stored by side, at CoteDe(j) - 1.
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

TContenu Relit(const std::string& chemin, const std::function<void(TPartieJouee&&)>& parPartie) {
  TContenu contenu;
  std::ifstream entree(chemin, std::ios::binary);
  if (!entree) {
    contenu.Erreur = MessageSysteme(chemin);
    return contenu;
  }
  std::string ligne;
  for (int numero = 1; std::getline(entree, ligne); ++numero) {
    // getline stops at end of file on a last line without a newline, so such a line may have been
    // cut mid-write.
    const bool entiere = !entree.eof();
    const json objet = json::parse(ligne, nullptr, false);
    std::string pourquoi = "ce n'est pas du JSON";
    bool bonne = !objet.is_discarded();
    if (bonne && numero == 1) {
      bonne = objet.contains("match");
      contenu.Entete = objet;
      pourquoi = "ce n'est pas l'en-tête d'un match";
    } else if (bonne) {
      std::string erreur;
      auto partie = LitPartie(objet, erreur);
      bonne = partie.has_value();
      pourquoi = "ce n'est pas une partie (" + erreur + ")";
      // A game is handed over only once its line is known to be whole.
      if (bonne && entiere) {
        ++contenu.Parties;
        parPartie(std::move(*partie));
      }
    }
    if (!bonne || !entiere) {
      // Only the last line can have been cut short by a run that was killed.
      if (entree.peek() == std::char_traits<char>::eof()) {
        if (numero == 1) contenu.Entete = nullptr;
        contenu.Dechire = true;
        return contenu;
      }
      contenu.Erreur = chemin + ", ligne " + std::to_string(numero) + " : " + pourquoi;
      return contenu;
    }
    // The +1 counts the newline, so Longueur is the byte offset just after the last good line.
    contenu.Longueur += ligne.size() + 1;
  }
  return contenu;
}

TFichier::~TFichier() {
  if (FFichier) std::fclose(FFichier);
}

bool TFichier::Cree(const std::string& chemin, std::string& erreur) {
  // The x mode makes opening fail when the file exists, so an earlier record is never overwritten.
  FFichier = std::fopen(chemin.c_str(), "wx");
  if (!FFichier) erreur = MessageSysteme(chemin);
  return FFichier != nullptr;
}

bool TFichier::Continue(const std::string& chemin, std::uintmax_t longueur, std::string& erreur) {
  std::error_code ec;
  // Truncating to the length Relit accepted drops a torn last line before appending.
  std::filesystem::resize_file(chemin, longueur, ec);
  FFichier = ec ? nullptr : std::fopen(chemin.c_str(), "ab");
  if (ec) erreur = chemin + " : " + ec.message();
  if (!ec && !FFichier) erreur = MessageSysteme(chemin);
  return FFichier != nullptr;
}

bool TFichier::Ecrit(const std::string& ligne) {
  // A flush after each line means a killed run leaves at most one partial line, which Relit
  // reports as torn.
  return std::fputs(ligne.c_str(), FFichier) >= 0 && std::fputc('\n', FFichier) != EOF &&
         std::fflush(FFichier) == 0;
}

}  // namespace Journal
