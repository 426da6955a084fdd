#pragma once

#include <string>

#include "rapport/Tableaux.h"

// The rating list and the crosstable as sections of the report page: the list with each
// rating's interval drawn on one scale, and the crosstable as a grid coloured by score, each
// cell with its pairs by points.
namespace TableauxHtml {

std::string Html(const Tableaux::TDonnees& d);
std::string HtmlCroise(const Tableaux::TDonnees& d, bool grille);
// The page's style for them.
extern const char* const kStyle;

}  // namespace TableauxHtml
