// A file that starts like a Windows image, as anyone could have made it: read and checked
// without running it, in bounded time and with bounded findings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "verif/ControlesPe.h"
#include "verif/PeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const PeFile image(std::vector<std::uint8_t>(Data, Data + Size));
  const std::vector<Verif::TConstat> constats = Verif::ConstatsPe(image);
  if (constats.empty()) std::abort();
  for (const Verif::TConstat& c : constats) {
    if (c.Detail.size() > 64) std::abort();
    for (const std::string& ligne : c.Detail) {
      if (ligne.size() > 1000) std::abort();
    }
  }
  return 0;
}
