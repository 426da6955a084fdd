#include "hote/Examen.h"

#include <algorithm>
#include <vector>

#include "platform/Bibliotheque.h"

namespace Examen {

namespace {

constexpr std::size_t kTailleGardee = 16384;
constexpr unsigned char kGarde = 0xA5;

}  // namespace

TNomEcrit LitNom(TGetPlayerName getPlayerName, unsigned char fond) {
  std::vector<unsigned char> tampon(kTailleGardee, kGarde);
  std::fill_n(tampon.begin(), VORPEX_TAILLE_NOM, fond);
  getPlayerName(reinterpret_cast<char*>(tampon.data()));

  TNomEcrit ecrit;
  const std::size_t longueur = tampon[0];
  ecrit.Nom.assign(reinterpret_cast<const char*>(tampon.data()) + 1, longueur);
  const auto debutReste = tampon.begin() + 1 + static_cast<std::ptrdiff_t>(longueur);
  const auto fin256 = tampon.begin() + VORPEX_TAILLE_NOM;
  ecrit.AuDelaDuCompte =
      std::any_of(debutReste, fin256, [fond](unsigned char o) { return o != fond; });
  ecrit.AuDelaDes256 =
      std::any_of(fin256, tampon.end(), [](unsigned char o) { return o != kGarde; });
  return ecrit;
}

TExamen Examine(const Bibliotheque& lib, const TAnnonce& annonce) {
  TExamen examen;
  if (!lib) {
    examen.Detail = lib.Erreur();
    return examen;
  }
  const auto nom = lib.Fonction<TGetPlayerName>("GetPlayerName");
  const auto taille = lib.Fonction<TGetBoardSize>("GetBoardSize");
  examen.AComputeMove = lib.Symbole("ComputeMove") != nullptr;
  if (!nom || !taille) {
    examen.Verdict = TVerdict::SansExport;
    examen.Detail = !nom && !taille ? "GetPlayerName, GetBoardSize"
                    : !nom          ? "GetPlayerName"
                                    : "GetBoardSize";
    return examen;
  }
  if (annonce) annonce("GetBoardSize");
  examen.Taille = taille();
  if (examen.Taille != VORPEX_TAILLE) {
    examen.Verdict = TVerdict::MauvaiseTaille;
    return examen;
  }
  if (annonce) annonce("GetPlayerName");
  examen.Nom = LitNom(nom);
  examen.Verdict = examen.Nom.AuDelaDes256 ? TVerdict::NomDebordant : TVerdict::Utilisable;
  return examen;
}

TExamen Examine(const std::string& chemin) {
  const Bibliotheque lib(chemin);
  return Examine(lib);
}

std::string TExamen::Raison() const {
  switch (Verdict) {
    case TVerdict::Utilisable:
      return {};
    case TVerdict::NeSeChargePas:
      return "ne se charge pas (" + Detail + ")";
    case TVerdict::SansExport:
      return "n'exporte pas " + Detail;
    case TVerdict::MauvaiseTaille:
      return "GetBoardSize rend " + std::to_string(Taille) + " au lieu de 7";
    case TVerdict::NomDebordant:
      return "GetPlayerName écrit au-delà des 256 octets de son tampon";
  }
  return {};
}

}  // namespace Examen
