#pragma once

#include <CLI/CLI.hpp>
#include <string>

// The command-line parser in French: its help's labels, --aide beside --help, values checked
// by validators that say what they want, and every parse error told in French, never in the
// parser's own English.
namespace LigneDeCommande {

// French labels, and -h, --help and --aide for the help.
void Francise(CLI::App& app, std::size_t largeur);

// A whole number from `min` to `max`; a real number, finite, from `min` to `max`.
CLI::Validator Entier(long long min, long long max);
CLI::Validator Reel(double min, double max);

// Parses, and first refuses an option given twice, which the parser would only take as a
// wrong number of values. An option that takes a few numbers or more ends its list at the first
// word that is not a number, wherever it stands on the line.
void Analyse(CLI::App& app, int argc, char** argv);

// The error in French, for the usual mistakes: an unknown argument, a missing or bad value,
// options that go together or exclude each other. A missing required argument is left to the
// caller, which knows what it is for.
std::string Explique(const CLI::ParseError& e, const CLI::App& app);

}  // namespace LigneDeCommande
