#pragma once

#include <optional>

// The single-byte code page of the player libraries' names, without Qt: what the host,
// which links no Qt, needs of it.
namespace Windows1252 {

// The character of a byte; a byte that the code page leaves undefined stands for itself.
char16_t VersUnicode(unsigned char octet);
// The byte of a character, if the code page has one.
std::optional<char> DepuisUnicode(char32_t point);

}  // namespace Windows1252
