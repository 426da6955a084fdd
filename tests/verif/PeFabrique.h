#pragma once
// Windows images made byte by byte for the tests: the headers of a 32-bit DLL with one data
// section, into which a test places export tables or a version resource as a crafted file
// would hold them.
#include <cstdint>
#include <string>
#include <vector>

class TPeFabrique {
 public:
  static constexpr std::uint32_t kSection = 0x1000;  // the section's address in the image
  static constexpr std::uint32_t kFichier = 0x200;   // and in the file

  // Appends bytes to the section, four-byte aligned; their address in the image.
  std::uint32_t Place(const std::vector<std::uint8_t>& octets) {
    while (FDonnees.size() % 4) FDonnees.push_back(0);
    const auto rva = kSection + static_cast<std::uint32_t>(FDonnees.size());
    FDonnees.insert(FDonnees.end(), octets.begin(), octets.end());
    return rva;
  }
  std::uint32_t Place(const std::string& texte) {
    std::vector<std::uint8_t> octets(texte.begin(), texte.end());
    octets.push_back(0);
    return Place(octets);
  }
  void Repertoire(int index, std::uint32_t rva, std::uint32_t taille) {
    FRepertoires[static_cast<std::size_t>(index)] = {rva, taille};
  }

  std::vector<std::uint8_t> Image() const {
    std::vector<std::uint8_t> f(kFichier + FDonnees.size());
    Ecrit(f, 0, 'M' | 'Z' << 8, 2);
    Ecrit(f, 0x3C, 0x40, 4);
    Ecrit(f, 0x40, 0x00004550, 4);  // "PE\0\0"
    Ecrit(f, 0x44, 0x14C, 2);       // i386
    Ecrit(f, 0x46, 1, 2);           // one section
    Ecrit(f, 0x54, 0xE0, 2);        // the optional header's size
    Ecrit(f, 0x56, 0x2102, 2);      // a 32-bit executable DLL
    const std::uint32_t o = 0x58;
    Ecrit(f, o, 0x10B, 2);
    Ecrit(f, o + 28, 0x10000000, 4);
    Ecrit(f, o + 92, 16, 4);
    for (std::size_t i = 0; i < FRepertoires.size(); ++i) {
      Ecrit(f, o + 96 + 8 * static_cast<std::uint32_t>(i), FRepertoires[i].first, 4);
      Ecrit(f, o + 100 + 8 * static_cast<std::uint32_t>(i), FRepertoires[i].second, 4);
    }
    const std::uint32_t s = o + 0xE0;
    const auto taille = static_cast<std::uint32_t>(FDonnees.size());
    Ecrit(f, s + 8, taille, 4);
    Ecrit(f, s + 12, kSection, 4);
    Ecrit(f, s + 16, taille, 4);
    Ecrit(f, s + 20, kFichier, 4);
    Ecrit(f, s + 36, 0xC0000040, 4);  // initialised data, read and write
    std::copy(FDonnees.begin(), FDonnees.end(), f.begin() + kFichier);
    return f;
  }

  static void Ecrit(std::vector<std::uint8_t>& f, std::uint32_t o, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
      f[o + static_cast<std::uint32_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }

 private:
  std::vector<std::uint8_t> FDonnees;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> FRepertoires =
      std::vector<std::pair<std::uint32_t, std::uint32_t>>(16);
};

// A little-endian word of n bytes appended to a byte list, zeros past its four.
inline void Mot(std::vector<std::uint8_t>& o, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) o.push_back(i < 4 ? static_cast<std::uint8_t>(v >> (8 * i)) : 0);
}
