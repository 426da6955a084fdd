// The binary stored form as any bytes: shown as text, or refused with EFilerError. Text that
// was shown reads back to a form that shows the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/FormStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const QByteArray binary(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  QString text;
  try {
    text = PropertiesToText(binary);
  } catch (const EFilerError&) {
    return 0;
  }
  // Anything thrown from here on escapes and stops the fuzzer.
  if (PropertiesToText(PropertiesFromText(text)) != text) std::abort();
  return 0;
}
