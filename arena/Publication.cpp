#include "arena/Publication.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "arena/Progression.h"
#include "platform/ErreurSysteme.h"
#include "rapport/BilanJson.h"
#include "rapport/BilanTexte.h"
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
  return std::string(date) + " (UTC" + z.substr(0, 3) + ":" + z.substr(3) + ")";
}

bool Ecrit(const std::string& chemin, const std::string& contenu) {
  errno = 0;
  std::ofstream sortie(chemin, std::ios::binary);
  sortie << contenu;
  sortie.flush();
  if (!sortie) {
    Dit(chemin + " : écriture impossible (" + ErreurSysteme(errno ? errno : EIO) + ")");
  }
  return static_cast<bool>(sortie);
}

}  // namespace

bool Publie(const TBilan& bilan, const TIdentite& identite, TPublication publication) {
  TDeroulement& d = publication.Deroulement;
  d.Date = Maintenant();
  const TSommaire sommaire(bilan, identite, d);
  std::fputs(BilanTexte::Texte(sommaire).c_str(), stdout);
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
  return ecrits;
}
