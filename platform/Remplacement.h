#pragma once

#include <string>

// A file written whole or not at all: the content goes to a new file beside it, which then
// takes its name, so that a reader (a browser reloading a page, a spreadsheet) never sees it
// half written, and a link in its place is replaced rather than followed.
bool Remplace(const std::string& chemin, const std::string& contenu, std::string& erreur);
