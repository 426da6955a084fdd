/*
 * Draws the report's three kinds of plot as HTML fragments on top of Graphique: the Elo estimate
 * and its interval game after game, the SPRT's LLR against its two bounds, and a histogram of one
 * player's thinking times. Each function fills a TTrace and hands it to DeuxTailles, which draws
 * it at its own size and again 380 wide, for the page's style to show one of the two. Elo and Sprt
 * read the last point, so they need at least one point. Reflexion reads its first and last bars,
 * so it needs at least one bar.
 */
#include "rapport/RapportGraphiques.h"

#include <algorithm>
#include <cmath>

#include "rapport/Graphique.h"
#include "rapport/Typographie.h"

namespace RapportGraphiques {

namespace {

using Typographie::TTypo;
constexpr TTypo kPage = TTypo::Page;
// A phone's page leaves about this much width to a plot.
constexpr double kLargeurEtroite = 380;

// The plot for a wide page, then the same for a narrow one.
template <typename F>
std::string DeuxTailles(Graphique::TTrace t, double hauteurEtroite, F dessine) {
  // The wide plot is drawn before the width and height change. t is a copy, so the narrow plot
  // reuses everything else as it stands.
  const std::string large = dessine(t);
  t.Largeur = kLargeurEtroite;
  t.Hauteur = hauteurEtroite;
  return "<div class=\"large\">" + large + "</div><div class=\"etroit\">" + dessine(t) + "</div>";
}

std::string Legende(const std::string& texte) {
  return "<p class=\"legende\">" + texte + "</p>";
}

// The games from which the early estimates, too wide to say much, may run past the axis.
std::int64_t Depuis(const std::vector<TCourbe::TPoint>& points) {
  // n is the last point's game count. With n = 500 the axis ignores the points before game 50,
  // with n = 40 those before game 10, and with n = 6 all but the last point.
  const std::int64_t n = points.back().Trinome.Parties();
  return std::min<std::int64_t>(n, std::max<std::int64_t>(10, n / 10));
}

// The axis of Elo: zero, the estimates and their intervals from Depuis on, with some room.
Graphique::TAxe AxeElo(const std::vector<TCourbe::TPoint>& points) {
  double bas = 0, haut = 0;
  const auto retiens = [&](double v) {
    // Infinite and NaN values are skipped so they cannot stretch the axis; Graphique draws
    // infinite ones at its edge. Since bas and haut start at 0, zero stays on the axis.
    if (std::isfinite(v)) bas = std::min(bas, v), haut = std::max(haut, v);
  };
  for (const TCourbe::TPoint& p : points) {
    if (p.Trinome.Parties() < Depuis(points)) continue;
    const Stats::TEstimation e = Stats::Estime(p.Trinome);
    retiens(e.Elo);
    retiens(e.EloBas);
    retiens(e.EloHaut);
  }
  // A span under 50 is widened by 25 on each side, then 8 % is added to each end. From −10 to 20
  // the axis becomes −35 to 45, then −41.4 to 51.4.
  if (haut - bas < 50) bas -= 25, haut += 25;
  const double marge = (haut - bas) * 0.08;
  return {bas - marge, haut + marge, "Elo logistique de A", false};
}

// The games up to the last of the first ones whose estimate is infinite, 0 when there is none:
// while one player has won every game.
std::size_t Infinis(const std::vector<TCourbe::TPoint>& points) {
  std::size_t k = 0;
  while (k < points.size() && std::isinf(Stats::Estime(points[k].Trinome).Elo)) ++k;
  return k;
}

}  // namespace

std::string Elo(const std::vector<TCourbe::TPoint>& points) {
  Graphique::TTrace t;
  t.Titre =
      "Estimation de l'Elo logistique de A et son intervalle à 95 % selon le nombre de "
      "parties";
  // X runs from 0 to the last point's game count and is graduated in whole numbers only.
  t.X = {0, static_cast<double>(points.back().Trinome.Parties()), "parties jouées", false, true};
  t.Y = AxeElo(points);
  const std::size_t infinis = Infinis(points);
  Graphique::TSerie fini, infini;
  fini.Classe = "elo";
  infini.Classe = "elo infini";
  bool deborde = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Stats::TEstimation e = Stats::Estime(points[i].Trinome);
    const double x = static_cast<double>(points[i].Trinome.Parties());
    // The dashed stretch along the edge runs up to the first finite estimate.
    if (i <= infinis && infinis > 0) {
      infini.X.push_back(x);
      // With infinis = 3, points 0 to 2 keep their own ±∞. Point 3 takes point 2's value rather
      // than its own finite one, so the dash stays on the edge up to where the solid line starts.
      infini.Y.push_back(i < infinis ? e.Elo : Stats::Estime(points[infinis - 1].Trinome).Elo);
    }
    if (i < infinis) continue;
    fini.X.push_back(x);
    fini.Y.push_back(e.Elo);
    fini.Bas.push_back(e.EloBas);
    fini.Haut.push_back(e.EloHaut);
    // The legend warns only when an interval crosses the axis AxeElo computed, and that axis
    // already leaves the early points out.
    deborde = deborde || e.EloBas < t.Y.Min || e.EloHaut > t.Y.Max;
  }
  t.Series = {fini, infini};
  t.Horizontaux.push_back({0, "", "zero"});
  std::string legende =
      "Le trait est l'estimation après chaque partie, la bande son intervalle de confiance à "
      "95 % ; le tireté gris marque 0, la force égale.";
  if (deborde) {
    legende += " Au début, l'intervalle est trop large pour le cadre : il en touche les bords.";
  }
  if (infinis > 0) {
    const Stats::TEstimation e = Stats::Estime(points[infinis - 1].Trinome);
    // The sign of the last infinite estimate tells whether A won or lost everything. The note is
    // placed below its point when it is +∞, since that point sits on the top edge.
    const bool gagne = e.Elo > 0;
    const std::string jusqua =
        infinis == points.size()
            ? std::string("pendant tout le match")
            : "jusqu'à la partie " +
                  Typographie::Entier(points[infinis - 1].Trinome.Parties(), kPage);
    // The note stands at the first point's game count, where the infinite stretch begins.
    t.Notes.push_back(
        {static_cast<double>(points.front().Trinome.Parties()), e.Elo,
         std::string(gagne ? "+∞ : A a gagné" : "−∞ : A a perdu") + " toutes ses parties", "infini",
         gagne});
    legende +=
        " Tant qu'un joueur gagne toutes les parties, l'estimation est infinie et sans "
        "intervalle : " +
        jusqua + ", A a " + (gagne ? "gagné" : "perdu") +
        " toutes ses parties, et le tireté longe le bord " + (gagne ? "haut" : "bas") +
        " du graphique.";
  }
  return "<section><h2>Elo de A au fil des parties</h2>" +
         DeuxTailles(t, 300, [](const Graphique::TTrace& x) { return Graphique::Courbes(x); }) +
         Legende(legende) + "</section>";
}

std::string Sprt(const std::vector<TCourbe::TPoint>& points, const Stats::TSprt& sprt) {
  Graphique::TTrace t;
  t.Titre =
      "Logarithme du rapport de vraisemblance du SPRT selon le nombre de parties, et ses deux "
      "bornes";
  t.Hauteur = 260;
  t.X = {0, static_cast<double>(points.back().Trinome.Parties()), "parties jouées", false, true};
  // The axis spans both bounds and every LLR reached, so the curve and both lines always fit.
  double bas = sprt.BorneBasse(), haut = sprt.BorneHaute();
  Graphique::TSerie s;
  s.Classe = "llr";
  for (const TCourbe::TPoint& p : points) {
    s.X.push_back(static_cast<double>(p.Trinome.Parties()));
    s.Y.push_back(p.LLR);
    bas = std::min(bas, p.LLR), haut = std::max(haut, p.LLR);
  }
  // Room above and below the bounds for their labels.
  const double marge = (haut - bas) * 0.12;
  t.Y = {bas - marge, haut + marge, "LLR", false};
  t.Series.push_back(std::move(s));
  const std::string hautTexte = Typographie::Decimal(sprt.BorneHaute(), 2, kPage);
  const std::string basTexte = Typographie::Decimal(sprt.BorneBasse(), 2, kPage);
  // The upper bound's label goes above its line and the lower one's below it, each into the 12 %
  // of extra room.
  t.Horizontaux.push_back({sprt.BorneHaute(), "H1 acceptée à " + hautTexte, "h1", false});
  t.Horizontaux.push_back({sprt.BorneBasse(), "H0 acceptée à " + basTexte, "h0", true});
  const std::string legende =
      "Après chaque paire, le test compare les deux hypothèses par le logarithme du rapport de "
      "vraisemblance (LLR) : H1, « " +
      Typographie::H1(sprt, kPage) + " », contre H0, « " + Typographie::H0(sprt, kPage) +
      " ». Il accepte H1 dès que le LLR atteint " + hautTexte + ", H0 dès qu'il descend à " +
      basTexte + " ; ces bornes viennent des risques d'erreur choisis : accepter H1 à tort " +
      Typographie::Pourcent(sprt.Alpha, kPage) + ", H0 à tort " +
      Typographie::Pourcent(sprt.Beta, kPage) + ".";
  return "<section><h2>SPRT : H0 contre H1, en " + std::string(Typographie::Unite(sprt.Modele)) +
         "</h2>" +
         DeuxTailles(t, 260, [](const Graphique::TTrace& x) { return Graphique::Courbes(x); }) +
         Legende(legende) + "</section>";
}

std::string Reflexion(const THistogramme& h, const std::string& nom, const std::string& classe) {
  Graphique::TTrace t;
  t.Titre = "Répartition des temps de réflexion par coup de " + nom;
  t.Largeur = 460, t.Hauteur = 240;
  std::vector<Graphique::TBarre> barres;
  double plus = 0;
  std::uint64_t montres = 0;
  // The rare slowest moves would squeeze the rest into a corner: the table gives the max.
  for (const THistogramme::TBarre& b : h.Barres(36, h.Quantile(0.999))) {
    // Bounds are divided by 1000 to give the axis's µs; each bar's count becomes its height.
    barres.push_back({b.Bas / 1000, b.Haut / 1000, static_cast<double>(b.Nombre)});
    plus = std::max(plus, static_cast<double>(b.Nombre));
    // montres counts the moves inside the drawn bars, so what h.Nombre() holds beyond it lies past
    // the cut.
    montres += b.Nombre;
  }
  std::string legende;
  if (montres < h.Nombre()) {
    // With 10 000 moves and 9 990 drawn, the legend counts 10 slower moves and gives the maximum.
    const auto lents = static_cast<std::int64_t>(h.Nombre() - montres);
    legende = Legende(Typographie::Accorde(lents, "coup", kPage) +
                      (lents > 1 ? " plus lents" : " plus lent") + ", jusqu'à " +
                      Typographie::Decimal(static_cast<double>(h.Max()) / 1000, 1, kPage) +
                      "\u00A0µs, hors du graphique.");
  }
  // X is logarithmic from the first bar's lower bound to the last one's upper bound. Y leaves 12 %
  // of room above the tallest bar.
  t.X = {barres.front().Bas, barres.back().Haut, "µs par coup (échelle logarithmique)", true};
  t.Y = {0, plus * 1.12, "coups", false};
  t.Verticaux.push_back({static_cast<double>(h.Quantile(0.5)) / 1000, "médiane", "mediane"});
  t.Verticaux.push_back({static_cast<double>(h.Quantile(0.99)) / 1000, "99ᵉ centile", "p99"});
  // The lambda holds barres and classe by reference; both calls run inside DeuxTailles, before
  // they go out of scope.
  return DeuxTailles(t, 240,
                     [&barres, &classe](const Graphique::TTrace& x) {
                       return Graphique::Barres(x, barres, classe);
                     }) +
         legende;
}

}  // namespace RapportGraphiques
