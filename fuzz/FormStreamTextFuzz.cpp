// The text form as any UTF-8: read to the binary form, or refused with EFilerError. A binary
// form that was read shows as text that reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/FormStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  QByteArray binary;
  try {
    binary = PropertiesFromText(text);
  } catch (const EFilerError&) {
    return 0;
  }
  // Anything thrown from here on escapes and stops the fuzzer.
  if (PropertiesFromText(PropertiesToText(binary)) != binary) std::abort();
  return 0;
}
