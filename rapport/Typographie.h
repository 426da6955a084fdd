#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stats/Stats.h"

// The figures of a match put into French words, the same for the summary on a terminal and
// for the report's page; only the typography differs. A figure the data cannot give is said
// to be undetermined, with the reason, never printed as a number.
namespace Typographie {

// Terminal: "1234.5", "-3.0", "92.3 %". Page: "1 234,5" with a thin space that does not
// break, "−3,0" with a true minus, "92,3 %" with a space that does not break.
enum class TTypo { Terminal, Page };

std::string Decimal(double x, int decimales, TTypo typo);
std::string Entier(std::int64_t n, TTypo typo);
std::string Pourcent(double fraction, TTypo typo);  // one decimal
// Signed, one decimal: "+12.3", "+0.0", "+∞", "−∞"; "indéterminé" for NaN.
std::string Elo(double elo, TTypo typo);

// "Elo logistique", "Elo normalisé".
const char* Unite(Stats::TModele modele);

// Why the estimate is not a finite figure with an interval; empty when it is one. `paires`:
// made from pairs rather than games.
std::string Indetermination(const Stats::TEstimation& e, bool paires);
// "+88.2 (IC 95 % : +50.3 à +130.9)", or the estimate and why it goes no further:
// "+∞ (A a gagné toutes les parties : pas de valeur finie)", "indéterminé (aucune partie)".
std::string Estimation(const Stats::TEstimation& e, bool paires, TTypo typo);
// "IC 95 % : +50.3 à +130.9"; empty when there is no interval.
std::string Intervalle(const Stats::TEstimation& e, TTypo typo);
// "97.2 %", ">99.9 %" and "<0.1 %" beyond those, or "indéterminée (aucune partie décisive)".
std::string Los(double los, TTypo typo);

// "3 paires à 0 point, 12 paires à ½ point, …, 5 paires à 2 points".
std::string Paires(const Stats::TPentanome& p, TTypo typo);
// The two hypotheses in plain words: "A est plus fort que B d'au moins 10 Elo logistique".
std::string H0(const Stats::TSprt& sprt, TTypo typo);
std::string H1(const Stats::TSprt& sprt, TTypo typo);

// The same word in the singular or the plural: Accorde(2, "paire") is "2 paires".
std::string Accorde(std::int64_t n, const std::string& mot, TTypo typo);

// Text lined up on a terminal: the characters of a UTF-8 text, and the text cut to `largeur`
// characters, then padded with spaces on the right, or on the left when `aDroite`.
std::size_t Largeur(const std::string& texte);
std::string Cadre(std::string texte, std::size_t largeur, bool aDroite = false);

}  // namespace Typographie
