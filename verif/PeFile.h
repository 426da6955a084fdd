#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Just enough of a Windows image, read from disk, to check what the host and the system will
// see of it: its kind, its exports, the libraries it imports and its version resource. Any
// file may be given: whatever lies outside the file or past a sane count reads as absent.
class PeFile {
 public:
  explicit PeFile(const std::string& path);
  explicit PeFile(std::vector<std::uint8_t> bytes);
  // The file starts with the "MZ" of every Windows image.
  bool HasMz() const { return FBytes.size() >= 2 && FBytes[0] == 'M' && FBytes[1] == 'Z'; }
  // It has a PE header and an optional header of 32 or 64 bits.
  bool Valid() const { return FOptional != 0; }
  bool Is64() const { return FMagic == 0x20B; }

  std::uint16_t Machine() const;
  std::uint16_t Characteristics() const;
  bool IsDll() const { return Characteristics() & 0x2000; }
  std::uint32_t ImageBase() const;

  struct Export {
    std::uint32_t Ordinal;
    std::uint32_t Rva;
  };
  std::string ModuleName() const;
  // The named exports, at most as many as 16-bit ordinals can reach, their names cut at a few
  // hundred bytes.
  std::map<std::string, Export> Exports() const;
  std::vector<std::string> Imports() const;

  // The bytes of the image from that address to the end of its section's data, empty when
  // the address lies in no section or in one that holds no code.
  std::span<const std::uint8_t> Code(std::uint32_t rva) const;

  // The version resource of that language, or of the first one found: its fixed part, and
  // every value by the path of its keys ("StringFileInfo/040C04E4/FileDescription"), texts
  // read as single bytes. A value is read within its node, and a few hundred values of at
  // most a thousand characters are kept.
  struct Version {
    bool Found = false;
    std::uint16_t Language = 0;
    std::vector<std::uint32_t> Fixed;
    std::map<std::string, std::string> Values;
  };
  Version VersionResource(std::optional<std::uint16_t> language = std::nullopt) const;

 private:
  void ReadHeaders();
  std::uint32_t U16(std::uint32_t offset) const;
  std::uint32_t U32(std::uint32_t offset) const;
  // File offset of an address of the loaded image, 0 when no section holds it.
  std::uint32_t Offset(std::uint32_t rva) const;
  std::uint32_t Section(std::uint32_t rva) const;
  std::uint32_t Directory(int index) const;
  std::string Text(std::uint32_t rva, std::uint32_t max) const;
  void ReadVersionNode(std::uint32_t node, const std::string* path, int depth, Version& v) const;

  std::vector<std::uint8_t> FBytes;
  std::uint32_t FOptional = 0, FMagic = 0, FSections = 0, FSectionCount = 0;
};
