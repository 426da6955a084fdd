#pragma once

#include <optional>
#include <string>
#include <string_view>

// UTF-8 read strictly, as text from outside must be: no overlong form, no surrogate, nothing
// past U+10FFFF, no sequence cut short.
namespace Utf8 {

// The code points of the text; nothing when it is not UTF-8.
std::optional<std::u32string> Decode(std::string_view texte);
inline bool Valide(std::string_view texte) {
  return Decode(texte).has_value();
}

}  // namespace Utf8
