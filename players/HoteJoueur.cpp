/*
 * Gives each player library file one shared host, and runs a move on a thread of its own. Prend
 * keeps weak references to the hosts it hands out, so a second side naming the same file gets the
 * live host, which is destroyed when the last shared pointer goes. TCoupEnAttente copies the board
 * and starts the waiting thread. It publishes the reply through FArrive with release ordering, so
 * a reader that sees Arrive() true also sees FRecu.
 */
#include "players/HoteJoueur.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace HoteJoueur {

THote::TReglages& Reglages() {
  // Built once, on the first call; every later call returns the same object, which callers may
  // change through the reference.
  static THote::TReglages reglages = [] {
    THote::TReglages r;
    r.Sortie = 2;
    r.LimiteChargement = std::chrono::seconds(5);
    return r;
  }();
  return reglages;
}

std::shared_ptr<THote> Prend(const std::string& chemin, std::string& erreur) {
  // Like the system's loader, which knows a file it holds under any of its names.
  static std::vector<std::weak_ptr<THote>> tenus;
  // Released hosts are dropped first, so the list grows only with hosts still held.
  std::erase_if(tenus, [](const std::weak_ptr<THote>& h) { return h.expired(); });
  for (const std::weak_ptr<THote>& tenu : tenus) {
    std::shared_ptr<THote> hote = tenu.lock();
    std::error_code erreur;
    // equivalent compares the files, not the strings, so a relative path and an absolute one to
    // the same library match. An error, such as a path that no longer exists, counts as no match.
    if (std::filesystem::equivalent(hote->Bibliotheque(), chemin, erreur)) return hote;
  }
  auto hote = std::make_shared<THote>(chemin, Reglages());
  if (!hote->Jugement().Utilisable) {
    // The message names only the file, not its folder.
    erreur = std::filesystem::path(chemin).filename().string() +
             " ne peut pas jouer : " + hote->Jugement().Raison;
    return nullptr;
  }
  // Only usable hosts are remembered. A refused one is freed when this returns.
  tenus.push_back(hote);
  return hote;
}

}  // namespace HoteJoueur

TCoupEnAttente::TCoupEnAttente(std::shared_ptr<THote> hote, const TPlateau& plateau,
                               std::uint8_t couleur, std::function<void()> surReponse)
    : FHote(std::move(hote)) {
  // A stopped host is restarted here, on the constructing thread. If that fails, the reply is set
  // at once as a crash and no thread starts, so Attends later returns immediately.
  if (!FHote->EnMarche() && !FHote->Recharge()) {
    FRecu.Statut = THote::TStatut::Plantage;
    FRecu.Detail = "ne se recharge pas : " + FHote->Erreur();
    FArrive.store(true, std::memory_order_release);
    return;
  }
  TPlateau copie;
  // The board is copied into the lambda, so the caller's board may change or go away while the
  // host thinks.
  std::memcpy(copie, plateau, sizeof copie);
  FAttente = std::thread([this, copie, couleur, surReponse = std::move(surReponse)] {
    FRecu = FHote->Joue(copie, couleur, HoteJoueur::kSansLimite, &FAbandon);
    FArrive.store(true, std::memory_order_release);
    // The callback runs after FArrive is set, so it can already read the reply through Arrive()
    // and Recu().
    if (surReponse) surReponse();
  });
}

TCoupEnAttente::~TCoupEnAttente() {
  Attends();
}

void TCoupEnAttente::Attends() {
  if (!FAttente.joinable()) return;
  // The flag is raised before the join, so a Joue still waiting stops instead of leaving the join
  // blocked.
  FAbandon.store(true);
  FAttente.join();
}

void TCoupEnAttente::Abandonne() {
  Attends();
  // The host goes with the player's process, at once: a new one starts with the next move
  // asked of the library.
  FHote->Tue();
  // Reset only after the join, so no thread still writes FRecu. Any reply that came in is replaced
  // by Abandon.
  FRecu = {};
  FRecu.Statut = THote::TStatut::Abandon;
  FRecu.Detail = "abandon";
  FArrive.store(true, std::memory_order_release);
}
