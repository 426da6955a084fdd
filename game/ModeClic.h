#pragma once

#include <functional>
#include <utility>

#include "platform/TDrawGrid.h"

// Gives the board a click handler for as long as it lives, then gives back the one before:
// what a click on the board does follows the command that runs.
class TModeClic {
 public:
  TModeClic(TDrawGrid* grille, std::function<void()> gestionnaire)
      : FGrille(grille), FAvant(std::exchange(grille->OnClick, std::move(gestionnaire))) {}
  ~TModeClic() { FGrille->OnClick = std::move(FAvant); }
  TModeClic(const TModeClic&) = delete;
  TModeClic& operator=(const TModeClic&) = delete;

 private:
  TDrawGrid* FGrille;
  std::function<void()> FAvant;
};
