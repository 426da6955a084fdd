#pragma once
// vorpex-arene run as people run it, for the tests: its output in files of a folder of the
// test's own, and helpers to read the match files it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/Processus.h"

namespace arene {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;

inline std::string Fixture(const std::string& chemin) {
  return std::string(VORPEX_FIXTURES_DIR) + "/" + chemin;
}

inline const std::string kFerrox = Fixture("ferrox/Ferrox.so");
inline const std::string kNaif = Fixture("ferrox/naif.so");
// A player of a different legal move at each call: the naive player beats it often, not always.
inline const std::string kVarie = Fixture("arene/varie.so");

// Whether this machine gives the kernel's sandbox to the hosts. The hostile players run only
// inside it: outside, as the superuser, one of them would kill the machine's processes.
inline bool BacDisponible() {
  const pid_t enfant = ::fork();
  if (enfant == 0) ::_exit(::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET | CLONE_NEWIPC));
  int statut = 0;
  ::waitpid(enfant, &statut, 0);
  return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

// The command that runs `programme` where the kernel refuses new user namespaces, as some
// containers do: in a user namespace of its own whose limit of namespaces is 0.
inline std::vector<std::string> SansEspaces(const std::string& programme,
                                            std::vector<std::string> arguments) {
  arguments.insert(
      arguments.begin(),
      {"--user", "--map-root-user", "/bin/sh", "-c",
       "echo 0 > /proc/sys/user/max_user_namespaces && exec \"$0\" \"$@\"", programme});
  return arguments;
}

// Whether no process of comm `nom` is left on the machine within `limite`: the tests run side
// by side, and another's may still be ending its own.
inline bool PlusAucun(const std::string& nom, std::chrono::milliseconds limite = 2s);

// The processes whose comm is `nom`, over the whole machine.
inline int Nombre(const std::string& nom) {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream comm(e.path() / "comm");
    std::string c;
    if (std::getline(comm, c) && c == nom) ++n;
  }
  return n;
}

// `pid` and all the processes that descend from it, as /proc shows them now.
inline std::vector<int> Descendance(int pid) {
  std::multimap<int, int> enfants;
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    std::string ligne;
    if (!std::getline(stat, ligne)) continue;
    // pid (comm) state ppid: the name may hold spaces and parentheses.
    std::istringstream apres(ligne.substr(ligne.rfind(')') + 2));
    char etat;
    int parent = 0;
    if (apres >> etat >> parent) enfants.emplace(parent, std::atoi(e.path().filename().c_str()));
  }
  std::vector<int> tous = {pid};
  for (std::size_t i = 0; i < tous.size(); ++i) {
    const auto [debut, fin] = enfants.equal_range(tous[i]);
    for (auto it = debut; it != fin; ++it) tous.push_back(it->second);
  }
  return tous;
}

inline std::string Contenu(const fs::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> Lignes(const fs::path& chemin) {
  std::vector<std::string> lignes;
  std::ifstream f(chemin);
  for (std::string l; std::getline(f, l);) lignes.push_back(l);
  return lignes;
}

// A game's line without what was measured, which alone may differ between two runs.
inline std::string SansMesures(const std::string& ligne) {
  return ligne.substr(0, ligne.find(",\"mesures\":"));
}

inline std::vector<std::string> SansMesures(const std::vector<std::string>& lignes) {
  std::vector<std::string> r;
  for (const auto& l : lignes) r.push_back(SansMesures(l));
  return r;
}

struct TExecution {
  int Code = -1;
  std::string Sortie, Erreurs;
};

inline bool PlusAucun(const std::string& nom, std::chrono::milliseconds limite) {
  const auto fin = std::chrono::steady_clock::now() + limite;
  while (Nombre(nom) > 0) {
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class Arene : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    FDossier = fs::temp_directory_path() /
               ("vorpex-arene-" + std::string(test->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
  }
  void TearDown() override { fs::remove_all(FDossier); }

  fs::path Ici(const std::string& nom) const { return FDossier / nom; }

  // Starts the program with its output going to files of the test's folder.
  Processus::TProcessus Lance(const std::vector<std::string>& arguments,
                              const std::string& programme = VORPEX_ARENE) {
    Processus::TDescripteur sortie(
        ::open(Ici("sortie.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    Processus::TDescripteur erreurs(
        ::open(Ici("erreurs.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    std::string erreur;
    auto p = Processus::TProcessus::Lance(programme, arguments,
                                          {{1, sortie.Fd()}, {2, erreurs.Fd()}}, erreur);
    EXPECT_TRUE(p) << erreur;
    return p ? std::move(*p) : Processus::TProcessus();
  }

  TExecution Termine(Processus::TProcessus& p) {
    TExecution e;
    const auto fin = p.Attends(120s);
    EXPECT_TRUE(fin && !fin->ParSignal) << (fin ? fin->Texte() : "toujours en marche");
    if (fin) e.Code = fin->ParSignal ? 128 + fin->Code : fin->Code;
    e.Sortie = Contenu(Ici("sortie.txt"));
    e.Erreurs = Contenu(Ici("erreurs.txt"));
    return e;
  }

  TExecution Execute(const std::vector<std::string>& arguments,
                     const std::string& programme = VORPEX_ARENE) {
    auto p = Lance(arguments, programme);
    return Termine(p);
  }

  // Waits until the file holds at least n lines.
  void AttendsLignes(const fs::path& chemin, std::size_t n) {
    const auto limite = std::chrono::steady_clock::now() + 60s;
    while (Lignes(chemin).size() < n && std::chrono::steady_clock::now() < limite) {
      std::this_thread::sleep_for(5ms);
    }
  }

  fs::path FDossier;
};

}  // namespace arene
