#include "verif/PeFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Bounds that no sane image reaches, so that a damaged count cannot make a reader loop for
// long or recurse deep.
constexpr std::uint32_t kMaxText = 4096;
constexpr std::uint32_t kMaxImports = 4096;
// Ordinals are 16 bits wide; the names a check looks for are short.
constexpr std::uint32_t kMaxExports = 65536;
constexpr std::uint32_t kMaxExportName = 512;
constexpr int kMaxVersionDepth = 8;
constexpr std::size_t kMaxVersionValues = 256;
constexpr std::uint32_t kMaxVersionValue = 1024;
constexpr std::uint32_t kMaxSections = 96;  // what the Windows loader has long accepted

}  // namespace

PeFile::PeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  FBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  ReadHeaders();
}

PeFile::PeFile(std::vector<std::uint8_t> bytes) : FBytes(std::move(bytes)) {
  ReadHeaders();
}

void PeFile::ReadHeaders() {
  if (FBytes.size() < 0x40 || !HasMz()) return;
  const std::uint32_t pe = U32(0x3C);
  if (pe > FBytes.size() || U32(pe) != 0x00004550) return;
  const std::uint32_t magic = U16(pe + 24);
  if (magic != 0x10B && magic != 0x20B) return;
  FMagic = magic;
  FSectionCount = std::min(U16(pe + 6), kMaxSections);
  FSections = pe + 24 + U16(pe + 20);
  FOptional = pe + 24;
}

std::uint32_t PeFile::U16(std::uint32_t o) const {
  return std::uint64_t{o} + 2 <= FBytes.size() ? FBytes[o] | FBytes[o + 1] << 8 : 0;
}

std::uint32_t PeFile::U32(std::uint32_t o) const {
  return std::uint64_t{o} + 4 <= FBytes.size() ? U16(o) | U16(o + 2) << 16 : 0;
}

std::uint16_t PeFile::Machine() const {
  return static_cast<std::uint16_t>(U16(FOptional - 20));
}

std::uint16_t PeFile::Characteristics() const {
  return static_cast<std::uint16_t>(U16(FOptional - 2));
}

std::uint32_t PeFile::ImageBase() const {
  return Is64() ? 0 : U32(FOptional + 28);
}

std::uint32_t PeFile::Section(std::uint32_t rva) const {
  for (std::uint32_t i = 0; i < FSectionCount; ++i) {
    const std::uint32_t s = FSections + 40 * i;
    const std::uint64_t debut = U32(s + 12), taille = U32(s + 16);
    if (rva >= debut && rva < debut + taille) return s;
  }
  return 0;
}

std::uint32_t PeFile::Offset(std::uint32_t rva) const {
  const std::uint32_t s = Section(rva);
  return s ? U32(s + 20) + (rva - U32(s + 12)) : 0;
}

std::span<const std::uint8_t> PeFile::Code(std::uint32_t rva) const {
  const std::uint32_t s = Section(rva);
  if (!s || !(U32(s + 36) & (0x20 | 0x20000000))) return {};
  const std::uint64_t debut = Offset(rva);
  const std::uint64_t fin =
      std::min<std::uint64_t>(FBytes.size(), std::uint64_t{U32(s + 20)} + U32(s + 16));
  if (debut >= fin) return {};
  return {FBytes.data() + debut, static_cast<std::size_t>(fin - debut)};
}

std::uint32_t PeFile::Directory(int index) const {
  return U32(FOptional + (Is64() ? 112 : 96) + 8 * index);
}

std::string PeFile::Text(std::uint32_t rva, std::uint32_t max) const {
  const std::uint32_t debut = Offset(rva);
  if (!debut || debut >= FBytes.size()) return {};
  const auto* octets = reinterpret_cast<const char*>(FBytes.data()) + debut;
  const std::size_t n = std::min<std::size_t>(FBytes.size() - debut, max);
  const void* fin = std::memchr(octets, 0, n);
  return {octets, fin ? static_cast<std::size_t>(static_cast<const char*>(fin) - octets) : n};
}

std::string PeFile::ModuleName() const {
  return Text(U32(Offset(Directory(0)) + 12), kMaxText);
}

std::map<std::string, PeFile::Export> PeFile::Exports() const {
  std::map<std::string, Export> exports;
  const std::uint32_t dir = Offset(Directory(0));
  if (!dir) return exports;
  const std::uint32_t base = U32(dir + 16), nbFonctions = U32(dir + 20);
  const std::uint32_t noms =
      std::min<std::uint64_t>({U32(dir + 24), FBytes.size() / 4, kMaxExports});
  const std::uint32_t fonctions = Offset(U32(dir + 28));
  const std::uint32_t tableNoms = Offset(U32(dir + 32)), ordinaux = Offset(U32(dir + 36));
  for (std::uint32_t i = 0; i < noms; ++i) {
    const std::uint32_t index = U16(ordinaux + 2 * i);
    if (index >= nbFonctions) continue;
    exports[Text(U32(tableNoms + 4 * i), kMaxExportName)] = {base + index,
                                                             U32(fonctions + 4 * index)};
  }
  return exports;
}

std::vector<std::string> PeFile::Imports() const {
  std::vector<std::string> noms;
  const std::uint32_t dir = Offset(Directory(1));
  for (std::uint32_t d = dir; d && U32(d + 12) != 0 && noms.size() < kMaxImports; d += 20) {
    noms.push_back(Text(U32(d + 12), kMaxText));
  }
  return noms;
}

// Resource tree: type, then name, then language; each level a directory of entries whose
// high bit marks a further directory.
PeFile::Version PeFile::VersionResource(std::optional<std::uint16_t> language) const {
  Version v;
  const std::uint32_t racine = Offset(Directory(2));
  if (!racine) return v;
  // The entry of that id, or the first one; returns its id too.
  const auto entree = [&](std::uint32_t dir, std::optional<std::uint32_t> id,
                          std::uint32_t& trouve) -> std::uint32_t {
    const std::uint32_t n = U16(dir + 12) + U16(dir + 14);
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t e = dir + 16 + 8 * i;
      if (!id || U32(e) == *id) {
        trouve = U32(e);
        return U32(e + 4);
      }
    }
    return 0;
  };
  std::uint32_t id = 0;
  const std::uint32_t types = entree(racine, 16, id);
  if (!(types & 0x80000000u)) return v;
  const std::uint32_t noms = entree(racine + (types & 0x7FFFFFFF), std::nullopt, id);
  if (!(noms & 0x80000000u)) return v;
  const std::uint32_t langue = entree(racine + (noms & 0x7FFFFFFF), language, id);
  if (!langue || (langue & 0x80000000u)) return v;
  v.Found = true;
  v.Language = static_cast<std::uint16_t>(id);
  ReadVersionNode(Offset(U32(racine + langue)), nullptr, 0, v);
  return v;
}

// A node: length, value length, type (1 text, 0 binary), key in UTF-16, padding to four
// bytes, value, padding, children up to the node's length.
void PeFile::ReadVersionNode(std::uint32_t node, const std::string* path, int depth,
                             Version& v) const {
  if (depth > kMaxVersionDepth) return;
  const std::uint32_t fin = node + U16(node), longueur = U16(node + 2), texte = U16(node + 4);
  std::string cle;
  std::uint32_t p = node + 6;
  for (; p < fin && U16(p); p += 2) cle += static_cast<char>(U16(p));
  p = (p + 2 + 3) & ~3u;
  // The root's key names the resource, not a value: its children's paths start after it.
  const std::string chemin = !path ? "" : path->empty() ? cle : *path + "/" + cle;
  if (!path) {
    for (std::uint32_t i = 0; i < longueur / 4; ++i) v.Fixed.push_back(U32(p + 4 * i));
  } else if (longueur && v.Values.size() < kMaxVersionValues) {
    // The value lies within its node, whatever its length claims.
    std::string valeur;
    const std::uint32_t n = std::min(texte ? longueur : longueur / 2, kMaxVersionValue);
    for (std::uint32_t i = 0; i < n && p + 2 * i + 2 <= fin; ++i) {
      const std::uint32_t c = U16(p + 2 * i);
      if (texte && !c) break;
      valeur += static_cast<char>(c & 0xFF);
      if (!texte) valeur += static_cast<char>(c >> 8);
    }
    v.Values[chemin] = valeur;
  }
  p = (p + (texte ? 2 * longueur : longueur) + 3) & ~3u;
  // A child lies within its parent, so that each level reads each byte at most once.
  while (p + 6 <= fin && U16(p) && p + U16(p) <= fin) {
    ReadVersionNode(p, &chemin, depth + 1, v);
    p = (p + U16(p) + 3) & ~3u;
  }
}
