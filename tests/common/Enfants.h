#pragma once

// The host processes that the test program has started and not reaped yet.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

// Their process ids, zombies included.
inline std::set<int> HotesEnfants() {
  std::set<int> pids;
  for (const auto& entree : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entree.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entree.path() / "stat");
    std::string ligne;
    std::getline(stat, ligne);
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const auto debut = ligne.find('('), fin = ligne.rfind(')');
    if (debut == std::string::npos || fin == std::string::npos) continue;
    std::istringstream reste(ligne.substr(fin + 1));
    char etat = 0;
    int parent = 0;
    reste >> etat >> parent;
    if (parent == getpid() && ligne.substr(debut + 1, fin - debut - 1) == "vorpex-hote") {
      pids.insert(std::stoi(pid));
    }
  }
  return pids;
}
