// Landlock, the sandbox's second wall: what the kernel lets a process read, run and reach,
// whatever its root holds.
#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/Bac.h"
#include "platform/ErreurSysteme.h"

namespace Bac {

namespace {

// Landlock's rights, as the kernel numbers them (the system's headers may be older than the
// kernel): what a ruleset may handle, by ABI.
namespace Droits {
constexpr std::uint64_t kExecute = 1ull << 0, kEcrit = 1ull << 1, kLit = 1ull << 2,
                        kLitDossier = 1ull << 3, kTousAbi1 = (1ull << 13) - 1, kRefer = 1ull << 13,
                        kTronque = 1ull << 14, kIoctl = 1ull << 15;
constexpr std::uint64_t kTcpLie = 1ull << 0, kTcpConnecte = 1ull << 1;
constexpr std::uint64_t kSocketAbstraite = 1ull << 0, kSignal = 1ull << 1;
}  // namespace Droits

struct TJeuDeRegles {
  std::uint64_t Fichiers = 0, Reseau = 0, Portee = 0;
};

}  // namespace

bool Landlock(std::string& erreur) {
  using namespace Droits;
  const long abi =
      ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 1) {
    erreur = "pas de Landlock dans ce noyau (" + ErreurSysteme(errno) + ")";
    return false;
  }
  TJeuDeRegles jeu;
  jeu.Fichiers =
      kTousAbi1 | (abi >= 2 ? kRefer : 0) | (abi >= 3 ? kTronque : 0) | (abi >= 5 ? kIoctl : 0);
  std::size_t taille = sizeof jeu.Fichiers;
  if (abi >= 4) {
    jeu.Reseau = kTcpLie | kTcpConnecte;
    taille += sizeof jeu.Reseau;
  }
  if (abi >= 6) {
    jeu.Portee = kSocketAbstraite | kSignal;
    taille += sizeof jeu.Portee;
  }
  const int regles = static_cast<int>(::syscall(SYS_landlock_create_ruleset, &jeu, taille, 0));
  if (regles < 0) {
    erreur = ErreurSysteme("landlock_create_ruleset", errno);
    return false;
  }
  bool ok = true;
  const auto permet = [&](const char* chemin, std::uint64_t droits) {
    landlock_path_beneath_attr sous{};
    sous.allowed_access = droits & jeu.Fichiers;
    sous.parent_fd = ::open(chemin, O_PATH | O_CLOEXEC);
    ok = ok && sous.parent_fd >= 0 &&
         ::syscall(SYS_landlock_add_rule, regles, LANDLOCK_RULE_PATH_BENEATH, &sous, 0) == 0;
    if (sous.parent_fd >= 0) ::close(sous.parent_fd);
  };
  permet("/", kExecute | kLit | kLitDossier);
  permet("/dev/null", kEcrit | kTronque | kIoctl);
  ok = ok && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
       ::syscall(SYS_landlock_restrict_self, regles, 0) == 0;
  if (!ok) erreur = ErreurSysteme("landlock", errno);
  ::close(regles);
  return ok;
}

bool Cloisonne(std::string& erreur) {
  const long abi =
      ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  // Without Landlock there is no domain to add to: the host has said so already.
  return abi < 1 || Landlock(erreur);
}

}  // namespace Bac
