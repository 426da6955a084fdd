#pragma once

#include <optional>
#include <string>

#include "platform/Processus.h"

// A call into a player library, made in its player process and seen from the client: the
// names by which the judge announces the calls that are not the library's own functions, and
// how a call can end.
namespace Appel {

inline constexpr const char* kChargement = "chargement";
inline constexpr const char* kDechargement = "déchargement";

enum class TStatut {
  Ok,
  Plantage,  // the host died (Detail: how), or there is none
  Temps,     // no reply within the limit: the host is killed
  Reponse,   // the reply is not one the host wrote for this request: the host is killed
  Abandon,   // the caller gave up the wait: the host is killed
  Memoire,   // the player crashed at its memory limit (THote::TReglages::MemoireMax)
};

// How the host failed while it judged a library.
struct TPanne {
  std::string Appel;  // the call into the library under way (kChargement, "GetBoardSize",
                      // "GetPlayerName", kDechargement); empty when none was
  TStatut Statut = TStatut::Plantage;  // or Temps: that call overran its limit; or Reponse:
                                       // the host answered nonsense
  std::optional<Processus::TFin> Fin;  // how the host ended, when it did
};

}  // namespace Appel
