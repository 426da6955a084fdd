// The reading of Windows images: the x86 decoder against the toolchain's own disassembler,
// and damaged images read without a crash or a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "tests/verif/PeFabrique.h"
#include "verif/ControlesPe.h"
#include "verif/PeFile.h"
#include "verif/X86.h"

namespace {

std::vector<std::uint8_t> Octets(const std::string& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every instruction objdump lists in the code sections, as (address, length); the length
// is the distance to the next one in the same section.
std::vector<std::pair<std::uint32_t, std::uint32_t>> InstructionsObjdump(const std::string& dll) {
  const std::string commande =
      std::string(OBJDUMP) + " -d -z -w --no-show-raw-insn " + dll + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> sortie(popen(commande.c_str(), "r"), pclose);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> instructions;
  std::uint32_t precedente = 0;
  bool dansSection = false;
  char ligne[1024];
  while (sortie && std::fgets(ligne, sizeof ligne, sortie.get())) {
    const std::string l(ligne);
    if (l.starts_with("Disassembly of section")) dansSection = false;
    unsigned adresse = 0;
    char suite[512] = {};
    if (std::sscanf(ligne, " %x:\t%511[^\n]", &adresse, suite) != 2) continue;
    if (dansSection && !instructions.empty() && instructions.back().second != 0) {
      instructions.back().second = adresse - precedente;
    }
    // Bytes that decode to nothing, or whose instruction a symbol cuts short.
    const bool mauvaise = std::string(suite).find("(bad)") != std::string::npos ||
                          std::string(suite).starts_with(".byte");
    instructions.push_back({adresse, mauvaise ? 0 : ~0u});
    precedente = adresse;
    dansSection = true;
  }
  return instructions;
}

TEST(X86, MeasuresEveryInstructionAsTheDisassemblerDoes) {
  if (std::string(OBJDUMP).empty()) GTEST_SKIP() << "no MinGW objdump";
  for (const std::string dll : {FERROX_DLL, GLOUTON_DLL}) {
    const PeFile image(dll);
    ASSERT_TRUE(image.Valid()) << dll;
    const auto instructions = InstructionsObjdump(dll);
    ASSERT_GT(instructions.size(), 1000u) << dll;
    int comparees = 0;
    for (const auto& [adresse, longueur] : instructions) {
      if (longueur == 0 || longueur == ~0u) continue;  // not an instruction, or a section's last
      const auto ins = X86::Decode(image.Code(adresse - image.ImageBase()));
      ASSERT_TRUE(ins) << dll << std::hex << " at 0x" << adresse;
      ASSERT_EQ(ins->Length, longueur) << dll << std::hex << " at 0x" << adresse;
      ++comparees;
    }
    EXPECT_GT(comparees, 1000) << dll;
  }
}

TEST(X86, FollowsBranchesAndJumpsToEveryReturn) {
  // cmp; je +3; ret 4; jmp -5 (back to the ret 4): one return reached two ways.
  const std::vector<std::uint8_t> code = {0x83, 0xF8, 0x00, 0x74, 0x03,
                                          0xC2, 0x04, 0x00, 0xEB, 0xFB};
  const auto cmp = X86::Decode(code);
  ASSERT_TRUE(cmp);
  EXPECT_EQ(cmp->Length, 3u);
  const auto je = X86::Decode(std::span(code).subspan(3));
  ASSERT_TRUE(je);
  EXPECT_EQ(je->Kind, X86::Flow::Branch);
  EXPECT_EQ(je->Target, 3);
  const auto ret = X86::Decode(std::span(code).subspan(5));
  ASSERT_TRUE(ret);
  EXPECT_EQ(ret->Kind, X86::Flow::Return);
  EXPECT_EQ(ret->Popped, 4);
  EXPECT_FALSE(X86::Decode(std::span(code).subspan(5, 2))) << "cut short";
  EXPECT_FALSE(X86::Decode(std::vector<std::uint8_t>{0xC5, 0xF8, 0x77})) << "VEX";
}

// Cut and scrambled copies of a real DLL: every reading ends, with or without findings.
TEST(PeFile, ReadsDamagedImagesWithoutFault) {
  if (std::string(FERROX_DLL).empty()) GTEST_SKIP() << "no MinGW cross compiler";
  const std::vector<std::uint8_t> dll = Octets(FERROX_DLL);
  ASSERT_GT(dll.size(), 4096u);
  std::mt19937 rng(20240611);
  for (int variante = 0; variante < 400; ++variante) {
    std::vector<std::uint8_t> abime = dll;
    if (variante % 4 == 0) {
      abime.resize(rng() % dll.size());
    } else {
      // Most of the structure sits in the headers and the small data sections.
      const std::size_t zone = variante % 2 ? 1024 : abime.size();
      for (int i = 0; i < 8; ++i) abime[rng() % zone] = static_cast<std::uint8_t>(rng());
    }
    const PeFile image(std::move(abime));
    const std::vector<Verif::TConstat> constats = Verif::ConstatsPe(image);
    EXPECT_FALSE(constats.empty());
  }
}

// A version resource of thousands of leaves, each claiming a value of 64 K characters, over a
// tail of non-zero bytes: each value is read within its own node, and few are shown.
TEST(PeFile, AVersionResourceKeepsEachValueInsideItsNodeAndShowsAFew) {
  std::vector<std::uint8_t> version;
  const auto texte = [&version](const std::string& t) {
    for (char c : t) Mot(version, static_cast<std::uint8_t>(c), 2);
    Mot(version, 0, 2);
    while (version.size() % 4) version.push_back(0);
  };
  constexpr int kFeuilles = 3000;
  Mot(version, 40 + 20 * kFeuilles, 2);
  Mot(version, 0, 2);
  Mot(version, 0, 2);
  texte("VS_VERSION_INFO");
  for (int i = 0; i < kFeuilles; ++i) {
    Mot(version, 20, 2);      // the node's length
    Mot(version, 0xFFFF, 2);  // the value it claims
    Mot(version, 1, 2);
    texte({static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26),
           static_cast<char>('a' + i / 676)});
    version.insert(version.end(), {'x', 0, 'y', 0});
  }
  version.insert(version.end(), 140000, 'z');

  TPeFabrique pe;
  const std::uint32_t donnees = pe.Place(version);
  std::vector<std::uint8_t> arbre;
  for (const auto& [id, suite] :
       {std::pair{16u, 0x80000018u}, {1u, 0x80000030u}, {0x040Cu, 0x48u}}) {
    Mot(arbre, 0, 12);
    Mot(arbre, 1, 4);  // no named entry, one by id
    Mot(arbre, id, 4);
    Mot(arbre, suite, 4);
  }
  Mot(arbre, donnees, 4);
  Mot(arbre, static_cast<std::uint32_t>(version.size()), 4);
  Mot(arbre, 0, 8);
  pe.Repertoire(2, pe.Place(arbre), static_cast<std::uint32_t>(arbre.size()));

  const PeFile image(pe.Image());
  const PeFile::Version v = image.VersionResource();
  ASSERT_TRUE(v.Found);
  EXPECT_EQ(v.Language, 0x040C);
  EXPECT_EQ(v.Values.size(), 256u);
  for (const auto& [cle, valeur] : v.Values) EXPECT_EQ(valeur, "xy") << cle;
  const auto constats = Verif::ConstatsPe(image);
  const auto it = std::find_if(constats.begin(), constats.end(),
                               [](const Verif::TConstat& c) { return c.Controle == "version"; });
  ASSERT_NE(it, constats.end());
  EXPECT_EQ(it->Detail.size(), 33u);
  EXPECT_EQ(it->Detail.back(), "… et 224 autres valeurs");
  for (const std::string& ligne : it->Detail) EXPECT_LE(ligne.size(), 200u) << ligne;
}

// A million export names, all pointing to one long name: read up to what 16-bit ordinals
// reach, each name only as far as a check needs.
TEST(PeFile, ExportNamesAreReadUpToWhatOrdinalsReachAndAsFarAsAChecksNeeds) {
  constexpr std::uint32_t kNoms = 1'000'000;
  TPeFabrique pe;
  const std::uint32_t nom = pe.Place(std::string(5000, 'N'));
  const std::uint32_t fonctions = pe.Place(std::vector<std::uint8_t>{0, 0x10, 0, 0});
  std::vector<std::uint8_t> noms, ordinaux(2 * kNoms, 0);
  for (std::uint32_t i = 0; i < kNoms; ++i) Mot(noms, nom, 4);
  const std::uint32_t tableNoms = pe.Place(noms), tableOrdinaux = pe.Place(ordinaux);
  std::vector<std::uint8_t> repertoire;
  Mot(repertoire, 0, 12);
  Mot(repertoire, nom, 4);
  Mot(repertoire, 1, 4);      // the first ordinal
  Mot(repertoire, 1, 4);      // functions
  Mot(repertoire, kNoms, 4);  // names
  Mot(repertoire, fonctions, 4);
  Mot(repertoire, tableNoms, 4);
  Mot(repertoire, tableOrdinaux, 4);
  pe.Repertoire(0, pe.Place(repertoire), 40);

  const PeFile image(pe.Image());
  const auto exports = image.Exports();
  ASSERT_EQ(exports.size(), 1u);
  EXPECT_EQ(exports.begin()->first, std::string(512, 'N'));
  const auto constats = Verif::ConstatsPe(image);
  EXPECT_TRUE(std::any_of(constats.begin(), constats.end(), [](const Verif::TConstat& c) {
    return c.Controle == "exports" && c.Etat == Verif::TEtat::Echoue;
  }));
}

TEST(ControlesPe, TellsTheRuntimesThatWindowsLacks) {
  const std::pair<const char*, bool> cas[] = {
      {"libgcc_s_dw2-1.dll", true},
      {"libstdc++-6.dll", true},
      {"libwinpthread-1.dll", true},
      {"MSVCP140D.dll", true},
      {"ucrtbased.dll", true},
      {"VCRUNTIME140.dll", true},
      {"vcruntime140_1.dll", true},
      {"msvcr120.dll", true},
      {"cygwin1.dll", true},
      {"msvcrt.dll", false},
      {"KERNEL32.dll", false},
      {"ucrtbase.dll", false},
      {"api-ms-win-crt-runtime-l1-1-0.dll", false},
      {"zlib1.dll", false},
  };
  for (const auto& [dll, absent] : cas) {
    EXPECT_EQ(!Verif::RuntimeAbsent(dll).empty(), absent) << dll;
  }
  EXPECT_TRUE(Verif::DllDuSysteme("api-ms-win-crt-heap-l1-1-0.dll"));
  EXPECT_TRUE(Verif::DllDuSysteme("USER32.dll"));
  EXPECT_FALSE(Verif::DllDuSysteme("zlib1.dll"));
}

}  // namespace
