/*
 * Writes a file whole or not at all: the content goes into an exclusively created temporary beside
 * the target, which is renamed over it only once writing and closing both succeed; on failure the
 * temporary is removed and erreur says why.
 */
#include "platform/Remplacement.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/ErreurSysteme.h"

bool Remplace(const std::string& chemin, const std::string& contenu, std::string& erreur) {
  namespace fs = std::filesystem;
  const fs::path cible(chemin);
  // A name of its own, made exclusively: two writers never share one.
  std::FILE* f = nullptr;
  fs::path temporaire;
  std::random_device hasard;
  for (int essai = 0; essai < 16 && !f; ++essai) {
    temporaire = cible;
    temporaire += ".~" + std::to_string(hasard()) + ".tmp";
    f = std::fopen(temporaire.string().c_str(), "wbx");
    // EEXIST means the random name is taken, so another is tried, up to 16 times; any other error
    // stops the search.
    if (!f && errno != EEXIST) break;
  }
  if (!f) {
    erreur = chemin + " : écriture impossible (" + ErreurSysteme(errno ? errno : EIO) + ")";
    return false;
  }
  const bool ecrit = std::fwrite(contenu.data(), 1, contenu.size(), f) == contenu.size();
  const bool ferme = std::fclose(f) == 0;
  std::error_code ec;
  if (ecrit && ferme) fs::rename(temporaire, cible, ec);
  if (!ecrit || !ferme || ec) {
    erreur =
        chemin + " : écriture impossible (" + (ec ? ErreurSysteme(ec) : ErreurSysteme(EIO)) + ")";
    fs::remove(temporaire, ec);
    return false;
  }
  return true;
}
