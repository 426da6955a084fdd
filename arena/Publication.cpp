/*
 * Writes what a run ends with: the text summary on standard output, then each file asked for, all
 * built from one TSommaire, so every output shows the same figures and date. A write failure is
 * reported through Dit and folded into one boolean, and most of the other writes still go ahead.
 * PublieEnCours redoes the HTML report alone, dating a copy of the run's details.
 */
#include "arena/Publication.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "arena/Fiches.h"
#include "arena/Progression.h"
#include "platform/ErreurSysteme.h"
#include "platform/Remplacement.h"
#include "rapport/BilanJson.h"
#include "rapport/BilanTexte.h"
#include "rapport/Csv.h"
#include "rapport/RapportHtml.h"
#include "rapport/Sommaire.h"

namespace {

// "2024-05-17 14:03 (UTC+02:00)": local time, and which.
std::string Maintenant() {
  const std::time_t t = std::time(nullptr);
  const std::tm local = *std::localtime(&t);
  char date[64], decalage[8];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
  std::strftime(decalage, sizeof decalage, "%z", &local);
  const std::string z = decalage;
  // %z gives for instance +0200, split into +02 and 00 to read (UTC+02:00).
  return std::string(date) + " (UTC" + z.substr(0, 3) + ":" + z.substr(3) + ")";
}

bool Ecrit(const std::string& chemin, const std::string& contenu) {
  std::string erreur;
  if (!Remplace(chemin, contenu, erreur)) Dit(erreur);
  // True when no error text came back.
  return erreur.empty();
}

// The folder, made when it is not there yet.
bool Dossier(const std::string& dossier) {
  std::error_code ec;
  std::filesystem::create_directories(dossier, ec);
  if (ec) Dit(dossier + " : " + ErreurSysteme(ec));
  return !ec;
}

}  // namespace

bool Publie(const TBilan& bilan, const TIdentite& identite, TPublication publication) {
  TDeroulement& d = publication.Deroulement;
  d.Date = Maintenant();
  const TSommaire sommaire(bilan, identite, d);
  std::fputs(BilanTexte::Texte(sommaire).c_str(), stdout);
  // Flushed before any file is written, so the summary is out on standard output whatever happens
  // to the files.
  std::fflush(stdout);
  bool ecrits = true;
  if (!publication.BilanJson.empty()) {
    ecrits &= Ecrit(
        publication.BilanJson,
        BilanJson::Json(sommaire).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
            "\n");
  }
  if (!publication.Rapport.empty()) {
    ecrits &= Ecrit(publication.Rapport, RapportHtml::Page(sommaire));
  }
  if (!publication.Csv.empty() && identite.Tournoi) {
    const std::filesystem::path dossier(publication.Csv);
    // Tried only while every earlier write succeeded, and the chain stops at its first failure:
    // the folder, then the ranking, then the cross table.
    ecrits = ecrits && Dossier(publication.Csv) &&
             Ecrit((dossier / "classement.csv").string(), Csv::Classement(sommaire)) &&
             Ecrit((dossier / "tableau-croise.csv").string(), Csv::TableauCroise(sommaire));
  }
  if (!publication.Fiches.empty()) {
    // Fiches::Ecrit comes first in the expression, so the sheets are written even after an earlier
    // failure.
    ecrits = Fiches::Ecrit(sommaire, d.FichierMatch, publication.Fiches) && ecrits;
  }
  return ecrits;
}

bool PublieEnCours(const TBilan& bilan, const TIdentite& identite, const std::string& rapport,
                   TDeroulement d) {
  d.Date = Maintenant();
  return Ecrit(rapport, RapportHtml::Page(TSommaire(bilan, identite, d)));
}
