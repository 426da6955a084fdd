// The cross-built 32-bit Windows player as a Windows host and loader would see it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "verif/PeFile.h"

namespace {

class WindowsDll : public testing::Test {
 protected:
  // An empty FERROX_DLL means the build has no cross compiler. The member PeFile has already been
  // built from that empty path before the skip, so Valid is only asserted once a path exists.
  void SetUp() override {
    if (std::string(FERROX_DLL).empty()) GTEST_SKIP() << "no MinGW cross compiler";
    ASSERT_TRUE(Dll.Valid()) << FERROX_DLL;
  }
  PeFile Dll{FERROX_DLL};
};

// Exports are keyed by name, so each name must appear once and carry its ordinal from 1 to 3.
TEST_F(WindowsDll, ExportsTheThreeFunctionsByNameWithTheirOrdinals) {
  EXPECT_EQ(Dll.Machine(), 0x14C);  // i386
  EXPECT_EQ(Dll.ModuleName(), "Ferrox.dll");
  const auto exports = Dll.Exports();
  ASSERT_EQ(exports.size(), 3u);
  const std::pair<const char*, std::uint32_t> attendus[] = {
      {"GetPlayerName", 1}, {"GetBoardSize", 2}, {"ComputeMove", 3}};
  for (const auto& [nom, ordinal] : attendus) {
    ASSERT_EQ(exports.count(nom), 1u) << nom;
    EXPECT_EQ(exports.at(nom).Ordinal, ordinal) << nom;
  }
}

// Standard calling convention: each function removes its own arguments, 4 bytes per slot.
TEST_F(WindowsDll, EachFunctionRemovesItsArguments) {
  if (std::string(FERROX_OBJDUMP).empty()) GTEST_SKIP() << "no MinGW objdump";
  const auto exports = Dll.Exports();
  const std::pair<const char*, const char*> attendus[] = {
      {"GetPlayerName", "ret    $0x4"}, {"GetBoardSize", "ret"}, {"ComputeMove", "ret    $0x8"}};
  for (const auto& [nom, retour] : attendus) {
    ASSERT_EQ(exports.count(nom), 1u) << nom;
    // objdump addresses the loaded image, so the start is the image base plus the export's RVA,
    // and 256 bytes are disassembled from there.
    const std::uint32_t debut = Dll.ImageBase() + exports.at(nom).Rva;
    const std::string commande = std::string(FERROX_OBJDUMP) + " -d --no-show-raw-insn" +
                                 " --start-address=" + std::to_string(debut) +
                                 " --stop-address=" + std::to_string(debut + 256) + " " +
                                 FERROX_DLL;
    // pclose as the deleter closes the pipe on every way out, including an ASSERT that returns
    // early.
    std::unique_ptr<FILE, int (*)(FILE*)> sortie(popen(commande.c_str(), "r"), pclose);
    ASSERT_TRUE(sortie);
    std::string premier;
    char ligne[512];
    // Only the first line holding a tab followed by "ret" is kept, taken from the "ret" to its
    // last character that is neither a space nor a newline. "  401a3c:\tret    $0x8\n" gives "ret
    // $0x8", which is 8 bytes for ComputeMove's two 4-byte arguments.
    while (premier.empty() && std::fgets(ligne, sizeof ligne, sortie.get())) {
      const std::string l(ligne);
      const auto ret = l.find("\tret");
      if (ret != std::string::npos) premier = l.substr(ret + 1, l.find_last_not_of(" \n") - ret);
    }
    EXPECT_EQ(premier, retour) << nom;
  }
}

// The compiler's runtime is linked in: nothing to ship beside the DLL.
TEST_F(WindowsDll, ImportsOnlyWhatEveryWindowsHas) {
  for (std::string nom : Dll.Imports()) {
    // Import names are uppercased so that the comparison ignores the case the linker wrote them
    // in.
    for (char& c : nom) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(nom == "KERNEL32.DLL" || nom == "MSVCRT.DLL") << nom;
  }
}

TEST_F(WindowsDll, CarriesTheFrenchVersionResource) {
  const PeFile::Version v = Dll.VersionResource(0x040C);
  ASSERT_TRUE(v.Found);
  ASSERT_GE(v.Fixed.size(), 6u);
  // 0xFEEF04BD is the signature that opens a fixed version block.
  EXPECT_EQ(v.Fixed[0], 0xFEEF04BDu);
  EXPECT_EQ(v.Fixed[2], 0x00010001u);  // file version 1.1.
  EXPECT_EQ(v.Fixed[3], 0x00000000u);  // .0.0
  EXPECT_EQ(v.Fixed[4], 0x00010001u);  // product version 1.1.
  EXPECT_EQ(v.Fixed[5], 0x00000000u);  // .0.0
  const std::string textes = "StringFileInfo/040C04E4/";
  EXPECT_EQ(v.Values.at(textes + "FileDescription"), "Joueur Virtuel Vorpex !");
  EXPECT_EQ(v.Values.at(textes + "FileVersion"), "1.1.0.0");
  EXPECT_EQ(v.Values.at(textes + "InternalName"), "Ferrox");
  EXPECT_EQ(v.Values.at(textes + "ProductVersion"), "1.0.0.0");
  // The two little-endian 16-bit words 040C and 04E4, the same pair that names the StringFileInfo
  // table above.
  EXPECT_EQ(v.Values.at("VarFileInfo/Translation"), std::string("\x0C\x04\xE4\x04", 4));
}

}  // namespace
