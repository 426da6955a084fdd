/*
 * Judges a player library through the TAppels interface, so the same sequence of loads and calls
 * serves whether the library lives in this process or in another one. Juge makes the calls in
 * discovery's order and stops at the first one that gives nothing. PrepareNom and NomLu surround
 * each GetPlayerName call with a guarded buffer. TAppelsLocaux makes the calls directly in this
 * process for Examine.
 */
#include "hote/Examen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Bibliotheque.h"

namespace Examen {

// Every byte is first set to kGarde. The name's first VORPEX_TAILLE_NOM bytes are then overwritten
// with `fond`; a buffer shorter than that is all `fond`.
void PrepareNom(unsigned char* tampon, std::size_t taille, unsigned char fond) {
  std::memset(tampon, kGarde, taille);
  std::memset(tampon, fond, std::min<std::size_t>(taille, VORPEX_TAILLE_NOM));
}

// Reads a counted name: byte 0 is its length, from 0 to 255, so the name's bytes 1 to length
// always fit in the 256. With tampon[0] = 5, the name is bytes 1 to 5, bytes 6 to 255 must still
// equal `fond`, and every byte from 256 on must still be kGarde. The buffer must hold at least
// VORPEX_TAILLE_NOM bytes.
TNomEcrit NomLu(const unsigned char* tampon, std::size_t taille, unsigned char fond) {
  TNomEcrit ecrit;
  const std::size_t longueur = tampon[0];
  ecrit.Nom.assign(reinterpret_cast<const char*>(tampon) + 1, longueur);
  const unsigned char* fin256 = tampon + VORPEX_TAILLE_NOM;
  ecrit.AuDelaDuCompte =
      std::any_of(tampon + 1 + longueur, fin256, [fond](unsigned char o) { return o != fond; });
  ecrit.AuDelaDes256 =
      std::any_of(fin256, tampon + taille, [](unsigned char o) { return o != kGarde; });
  return ecrit;
}

std::optional<TJugement> Juge(TAppels& appels, bool pourJouer) {
  TJugement j;
  TExamen& examen = j.Examen;
  const std::optional<TChargement> chargement = appels.Charge();
  if (!chargement) return std::nullopt;
  examen.AComputeMove = chargement->ACalcul;
  // A failed load keeps the default verdict NeSeChargePas, or becomes NeDemarrePas when a
  // program's handshake failed.
  if (!chargement->Chargee) {
    if (chargement->Programme) examen.Verdict = TVerdict::NeDemarrePas;
    examen.Detail = chargement->Erreur;
  } else if (!chargement->ANom || !chargement->ATaille) {
    examen.Verdict = TVerdict::SansExport;
    examen.Detail = !chargement->ANom && !chargement->ATaille ? "GetPlayerName, GetBoardSize"
                    : !chargement->ANom                       ? "GetPlayerName"
                                                              : "GetBoardSize";
  } else {
    const std::optional<std::int32_t> taille = appels.Taille();
    if (!taille) return std::nullopt;
    examen.Taille = *taille;
    // Set before the comparison, so any size other than VORPEX_TAILLE stays refused and the name
    // is never asked for.
    examen.Verdict = TVerdict::MauvaiseTaille;
    if (examen.Taille == VORPEX_TAILLE) {
      const std::optional<TNomEcrit> nom = appels.Nom(0);
      if (!nom) return std::nullopt;
      examen.Nom = *nom;
      examen.Verdict = nom->AuDelaDes256 ? TVerdict::NomDebordant : TVerdict::Utilisable;
      if (pourJouer) {
        // Over another background, a byte written past the counted name shows whatever it is.
        j.NomSurFond = appels.Nom(0xFF);
        if (!j.NomSurFond) return std::nullopt;
      }
    }
  }
  j.Raison = examen.Raison();
  // Only a loaded library is released; otherwise Gardee stays false.
  if (chargement->Chargee) {
    const std::optional<bool> gardee = appels.Decharge();
    if (!gardee) return std::nullopt;
    j.Gardee = *gardee;
  }
  // Only a library that is usable so far is loaded again. ComputeMove is checked only on this
  // second load, and the library is then left loaded for play.
  if (pourJouer && j.Raison.empty()) {
    const std::optional<TChargement> encore = appels.Charge();
    if (!encore) return std::nullopt;
    if (!encore->Chargee) {
      j.Raison = "ne se charge plus après sa libération (" + encore->Erreur + ")";
    } else if (!encore->ACalcul) {
      j.Raison = "n'exporte pas ComputeMove";
    }
  }
  j.Utilisable = j.Raison.empty();
  return j;
}

namespace {

// The calls made in this process.
class TAppelsLocaux : public TAppels {
 public:
  explicit TAppelsLocaux(std::string chemin) : FChemin(std::move(chemin)) {}
  std::optional<TChargement> Charge() override {
    FLib = Bibliotheque(FChemin);
    TChargement c;
    c.Chargee = static_cast<bool>(FLib);
    c.Erreur = FLib.Erreur();
    c.ANom = FLib && FLib.Symbole("GetPlayerName");
    c.ATaille = FLib && FLib.Symbole("GetBoardSize");
    c.ACalcul = FLib && FLib.Symbole("ComputeMove");
    return c;
  }
  std::optional<std::int32_t> Taille() override {
    return FLib.Fonction<TGetBoardSize>("GetBoardSize")();
  }
  std::optional<TNomEcrit> Nom(unsigned char fond) override {
    // 16384 bytes leave a wide guard zone after the 256, so a write well past the name still lands
    // in the buffer, where NomLu sees it.
    std::vector<unsigned char> tampon(16384);
    PrepareNom(tampon.data(), tampon.size(), fond);
    FLib.Fonction<TGetPlayerName>("GetPlayerName")(reinterpret_cast<char*>(tampon.data()));
    return NomLu(tampon.data(), tampon.size(), fond);
  }
  std::optional<bool> Decharge() override {
    FLib.Libere();
    // Asks, after the release, whether the file is still loaded in this process.
    return Bibliotheque::Presente(FChemin);
  }

 private:
  std::string FChemin;
  Bibliotheque FLib;
};

}  // namespace

TExamen Examine(const std::string& chemin) {
  TAppelsLocaux appels(chemin);
  // Every local call returns a value, so Juge always gives a value here and the dereference always
  // finds one.
  return Juge(appels, false)->Examen;
}

std::string TExamen::Raison() const {
  switch (Verdict) {
    case TVerdict::Utilisable:
      return {};
    case TVerdict::NeSeChargePas:
      return "ne se charge pas (" + Detail + ")";
    case TVerdict::NeDemarrePas:
      return "ne démarre pas : " + Detail;
    case TVerdict::SansExport:
      return "n'exporte pas " + Detail;
    case TVerdict::MauvaiseTaille:
      return "GetBoardSize rend " + std::to_string(Taille) + " au lieu de 7";
    case TVerdict::NomDebordant:
      return "GetPlayerName écrit au-delà des 256 octets de son tampon";
  }
  // Reached only for a value that none of the enumerators hold.
  return {};
}

}  // namespace Examen
