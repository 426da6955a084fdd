#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Just enough of a 32-bit Windows image, read from disk, to check what the host and the
// system will see of it: its exports, the libraries it imports and its version resource.
class PeFile {
 public:
  explicit PeFile(const std::string& path);
  bool Valid() const { return FOptional != 0; }

  std::uint16_t Machine() const;
  std::uint32_t ImageBase() const;

  struct Export {
    std::uint32_t Ordinal;
    std::uint32_t Rva;
  };
  std::string ModuleName() const;
  std::map<std::string, Export> Exports() const;
  std::vector<std::string> Imports() const;

  // The version resource of that language: its fixed part, and every value by the path of
  // its keys ("StringFileInfo/040C04E4/FileDescription"), texts read as single bytes.
  struct Version {
    bool Found = false;
    std::vector<std::uint32_t> Fixed;
    std::map<std::string, std::string> Values;
  };
  Version VersionResource(std::uint16_t language) const;

 private:
  std::uint32_t U16(std::uint32_t offset) const;
  std::uint32_t U32(std::uint32_t offset) const;
  // File offset of an address of the loaded image, 0 when no section holds it.
  std::uint32_t Offset(std::uint32_t rva) const;
  std::uint32_t Directory(int index) const;
  std::string Text(std::uint32_t rva) const;
  void ReadVersionNode(std::uint32_t node, const std::string* path, Version& v) const;

  std::vector<std::uint8_t> FBytes;
  std::uint32_t FOptional = 0, FSections = 0, FSectionCount = 0;
};
