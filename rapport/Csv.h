#pragma once

#include <string>
#include <vector>

#include "rapport/Sommaire.h"

// A tournament's results for a gradebook: the rating list and the crosstable as CSV files
// that a French spreadsheet opens with a double click. UTF-8 with a byte order mark (without
// it, a spreadsheet takes the authors' accents for another encoding), semicolons between
// fields and a decimal comma (a French spreadsheet reads "72,1" as a number and splits
// fields on ";"), lines ended by CR LF. Every text is quoted, and one that a spreadsheet would
// take for a formula (=, +, -, @, a tab or a return first) starts with an apostrophe instead.
namespace Csv {

// The field as written: a text quoted and made harmless, as above.
std::string Texte(const std::string& texte);
// A number with a decimal comma and `decimales` digits after it; empty when it is not finite.
std::string Nombre(double x, int decimales);
// One line of fields already written, with its end.
std::string Ligne(const std::vector<std::string>& champs);

// classement.csv: one line per player, in the list's order.
std::string Classement(const TSommaire& s);
// tableau-croise.csv: the wins of each row's player against each column's.
std::string TableauCroise(const TSommaire& s);

}  // namespace Csv
