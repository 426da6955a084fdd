#pragma once

#include <memory>

#include "game/UF_Result.h"
#include "game/UF_Vorpex.h"
#include "windows/UF_APropos.h"

// The program's windows, created in their order at start (the main window first, then the
// about and result windows) and destroyed in the reverse order at the end.
class TProgramme {
 public:
  TProgramme();
  ~TProgramme();
  TEcrPrin& EcrPrin() { return *FEcrPrin; }

 private:
  std::unique_ptr<TEcrPrin> FEcrPrin;
  std::unique_ptr<TEcrApropos> FEcrApropos;
  std::unique_ptr<TEcrResultat> FEcrResultat;
};

// Application-wide settings made once at start: title, version and fonts.
void InitialiseApplication();
