#pragma once
// vorpex-arene run as people run it, for the tests: its output in files of a folder of the
// test's own, and helpers to read the match files it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "Processus.h"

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
  Processus::TProcessus Lance(const std::vector<std::string>& arguments) {
    Processus::TDescripteur sortie(
        ::open(Ici("sortie.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    Processus::TDescripteur erreurs(
        ::open(Ici("erreurs.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    std::string erreur;
    auto p = Processus::TProcessus::Lance(VORPEX_ARENE, arguments,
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

  TExecution Execute(const std::vector<std::string>& arguments) {
    auto p = Lance(arguments);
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
