// A match's report as a real browser shows it: headless chromium takes a picture of the page,
// and the plots are looked for by their colours where the page puts them.
#include <QImage>
#include <QRect>

#include <fcntl.h>

#include "tests/common/Arene.h"

using namespace arene;

namespace {

// The plots' colours, as the page's style gives them.
constexpr QRgb kBandeElo = qRgb(0xcf, 0xe0, 0xf7), kTraitElo = qRgb(0x1f, 0x5f, 0xbf);
constexpr QRgb kTraitLlr = qRgb(0x7a, 0x3f, 0xb0), kBorneH1 = qRgb(0x1e, 0x8a, 0x4c);
constexpr QRgb kBorneH0 = qRgb(0xc0, 0x39, 0x2b), kBarreB = qRgb(0xd9, 0x82, 0x2b);
constexpr int kLargeur = 1000, kHauteur = 2800;

struct TTache {
  int Pixels = 0;
  QRect Cadre;          // around them all
  double X = 0, Y = 0;  // their mean position
};

// The pixels of the colour, give or take a little, within the zone, on the rows that hold at
// least `parRangee` of them: a few pixels of the colour elsewhere, at the edge of another
// shape, do not count.
TTache Cherche(const QImage& image, QRgb couleur, QRect zone, int parRangee = 1) {
  TTache t;
  zone &= image.rect();
  const auto proche = [couleur](QRgb p) {
    return std::abs(qRed(p) - qRed(couleur)) <= 8 && std::abs(qGreen(p) - qGreen(couleur)) <= 8 &&
           std::abs(qBlue(p) - qBlue(couleur)) <= 8;
  };
  for (int y = zone.top(); y <= zone.bottom(); ++y) {
    const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int n = 0;
    double somme = 0;
    for (int x = zone.left(); x <= zone.right(); ++x) {
      if (proche(ligne[x])) ++n, somme += x;
    }
    if (n < parRangee) continue;
    for (int x = zone.left(); x <= zone.right(); ++x) {
      if (proche(ligne[x])) t.Cadre |= QRect(x, y, 1, 1);
    }
    t.Pixels += n;
    t.X += somme;
    t.Y += static_cast<double>(n) * y;
  }
  if (t.Pixels) t.X /= t.Pixels, t.Y /= t.Pixels;
  return t;
}

QRect Sous(const QImage& image, int y) {
  return QRect(0, y, image.width(), image.height() - y);
}

class Navigateur : public Arene {
 protected:
  void SetUp() override {
    Arene::SetUp();
    FChromium = VORPEX_CHROMIUM;
    if (FChromium.empty() || !fs::exists(FChromium)) GTEST_SKIP() << "chromium is not installed";
  }

  // Runs the browser headless on the page with these options; its exit code, and what it
  // wrote on its standard output when asked for.
  int Chromium(const fs::path& page, std::vector<std::string> options,
               std::string* sortie = nullptr) {
    fs::create_directories(Ici("profil"));
    std::vector<std::string> arguments = {"--headless",
                                          "--disable-gpu",
                                          "--hide-scrollbars",
                                          "--no-first-run",
                                          "--disable-background-networking",
                                          "--disable-component-update",
                                          "--disable-sync",
                                          "--user-data-dir=" + Ici("profil").string()};
    if (geteuid() == 0) arguments.insert(arguments.begin(), "--no-sandbox");
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("file://" + page.string());
    Processus::TDescripteur fichier(
        ::open(Ici("chromium.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    std::string erreur;
    auto p = Processus::TProcessus::Lance(FChromium, arguments, {{1, fichier.Fd()}}, erreur);
    EXPECT_TRUE(p) << erreur;
    const int code = p ? Termine(*p).Code : -1;
    if (sortie) *sortie = Contenu(Ici("chromium.txt"));
    return code;
  }

  // The page laid out in a frame `largeur` px wide, measured by a script of the test's own
  // page around it (the pages themselves run none): `mesures`, the body of a function of the
  // frame's document `d`, returns an object, which comes back as JSON.
  json Mesure(const fs::path& page, int largeur, const std::string& mesures) {
    std::string echappee;
    for (char c : Contenu(page)) {
      echappee += c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
    }
    std::ofstream(Ici("cadre.html"))
        << R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body style="margin:0">)"
        << "<iframe id=\"f\" style=\"width:" << largeur << "px;height:4000px;border:0\" srcdoc=\""
        << echappee << R"("></iframe><script>
const mesure = d => {)"
        << mesures << R"(};
window.onload = () => {
  document.title = JSON.stringify(mesure(document.getElementById("f").contentDocument));
};</script></body></html>)";
    std::string dom;
    EXPECT_EQ(Chromium(Ici("cadre.html"), {"--window-size=1400,2000", "--dump-dom"}, &dom), 0);
    const std::size_t debut = dom.find("<title>{"), fin = dom.find("}</title>");
    if (debut == std::string::npos) {
      ADD_FAILURE() << dom.substr(0, 300);
      return json::object();
    }
    return json::parse(dom.substr(debut + 7, fin + 1 - debut - 7));
  }

  // A match whose SPRT runs a while, hypotheses either side of an even score, and its report.
  fs::path Rapport() {
    return Rapport({kNaif, kVarie, "--parties", "400", "--sprt", "-50", "50", "0.01", "0.01"});
  }
  fs::path Rapport(std::vector<std::string> match) {
    match.insert(match.end(), {"--rapport", Ici("rapport.html").string(), "--silencieux"});
    const TExecution e = Execute(match);
    EXPECT_EQ(e.Code, 0) << e.Erreurs;
    return Ici("rapport.html");
  }

  std::string FChromium;
};

}  // namespace

TEST_F(Navigateur, AReportShowsItsFiguresAndPlotsInARealBrowser) {
  const fs::path rapport = Rapport();
  ASSERT_EQ(Chromium(rapport, {"--screenshot=" + Ici("rapport.png").string(),
                               "--window-size=" + std::to_string(kLargeur) + "," +
                                   std::to_string(kHauteur)}),
            0);
  QImage image(QString::fromStdString(Ici("rapport.png").string()));
  ASSERT_FALSE(image.isNull());
  // Kept beside the test for a look by eye.
  image.save("rapport-navigateur.png");
  image = image.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(kLargeur, kHauteur));

  int blancs = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) blancs += image.pixel(x, y) == qRgb(255, 255, 255);
  }
  EXPECT_LT(blancs, image.width() * image.height() * 97 / 100) << "a blank page";

  // The Elo plot: a wide band, its line within it, across most of the page's width.
  const TTache bande = Cherche(image, kBandeElo, image.rect(), 100);
  EXPECT_GT(bande.Pixels, 20000);
  EXPECT_GT(bande.Cadre.width(), kLargeur / 2);
  EXPECT_GT(Cherche(image, kTraitElo, bande.Cadre).Pixels, 300);

  // Below it, the SPRT's ratio between its two bounds, H1's above H0's.
  const TTache llr = Cherche(image, kTraitLlr, Sous(image, bande.Cadre.bottom()));
  EXPECT_GT(llr.Pixels, 300);
  EXPECT_GT(llr.Cadre.width(), kLargeur / 2);
  const QRect rangees(0, llr.Cadre.top() - 150, kLargeur, llr.Cadre.height() + 300);
  const TTache h1 = Cherche(image, kBorneH1, rangees), h0 = Cherche(image, kBorneH0, rangees);
  // Dashed lines across the plot; the ratio's curve ends on the bound it crosses and hides a
  // part of it.
  EXPECT_GT(h1.Pixels, 100);
  EXPECT_GT(h0.Pixels, 100);
  EXPECT_LT(h1.Cadre.center().y(), h0.Cadre.center().y());

  // Below that, each player's thinking times, A's bars on the left and B's on the right.
  const TTache barresA = Cherche(image, kTraitElo, Sous(image, llr.Cadre.bottom() + 40));
  const TTache barresB = Cherche(image, kBarreB, Sous(image, llr.Cadre.bottom() + 40));
  EXPECT_GT(barresA.Pixels, 2000);
  EXPECT_GT(barresB.Pixels, 2000);
  EXPECT_LT(barresA.X, kLargeur / 2);
  EXPECT_GT(barresB.X, kLargeur / 2);
  EXPECT_NEAR(barresA.Y, barresB.Y, 40);
}

// A phone's width: the page is laid out in a frame of 390 px, measured by a script of the
// test's own page around it (the report itself runs none).
TEST_F(Navigateur, AtAPhonesWidthNothingRunsSidewaysAndThePlotsTextStaysReadable) {
  // A player that crashes: the page lists its games with the commands that replay them.
  const fs::path rapport =
      Rapport({Fixture("arene/plante.so"), kNaif, "--parties", "40", "--sprt", "-50", "50",
               "--sortie", Ici("un fichier au nom assez long pour la ligne.jsonl").string()});
  ASSERT_NE(Contenu(rapport).find("Vorpex --revoir"), std::string::npos);
  const json mesure = Mesure(rapport, 390, R"(
    const hauteurs = [...d.querySelectorAll("svg text")]
        .filter(t => t.getClientRects().length > 0).map(t => t.getBoundingClientRect().height);
    return {largeur: d.defaultView.innerWidth, contenu: d.documentElement.scrollWidth,
        textes: hauteurs.length, texte: Math.min(...hauteurs)};)");
  EXPECT_EQ(mesure["largeur"], 390);
  EXPECT_LE(mesure["contenu"].get<int>(), 390) << mesure;
  EXPECT_GT(mesure["textes"].get<int>(), 20) << mesure;
  // 12 px in a plot drawn for 380 px.
  EXPECT_GE(mesure["texte"].get<double>(), 10) << mesure;
}

// On paper: a figure stays with its unit, and the page keeps its words.
TEST_F(Navigateur, PrintedTheFiguresKeepTheirUnitsOnTheirLine) {
  const std::string gs = VORPEX_GS;
  if (gs.empty()) GTEST_SKIP() << "ghostscript is not installed";
  ASSERT_EQ(Chromium(Rapport(),
                     {"--no-pdf-header-footer", "--print-to-pdf=" + Ici("rapport.pdf").string()}),
            0);
  std::string erreur;
  auto p = Processus::TProcessus::Lance(
      gs,
      {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=txtwrite",
       "-sOutputFile=" + Ici("rapport.txt").string(), Ici("rapport.pdf").string()},
      {}, erreur);
  ASSERT_TRUE(p) << erreur;
  ASSERT_EQ(Termine(*p).Code, 0);
  const std::vector<std::string> lignes = Lignes(Ici("rapport.txt"));
  ASSERT_GT(lignes.size(), 50u);
  std::string texte;
  for (const std::string& l : lignes) {
    const std::size_t mot = l.find_first_not_of(' ');
    if (mot == std::string::npos) continue;
    EXPECT_FALSE(l[mot] == '%' || l.compare(mot, 2, "/ ") == 0) << "cut before: " << l;
    texte += l + "\n";
  }
  for (const char* mots : {"H1 acceptée", "Probabilité que A soit", "99ᵉ centile"}) {
    EXPECT_NE(texte.find(mots), std::string::npos) << mots << "\n" << texte;
  }
}

// A tournament's report: each rated player's interval drawn in the list, the crosstable a
// grid from green to red, in a real browser.
TEST_F(Navigateur, ATournamentsReportDrawsItsListAndColoursItsGrid) {
  const TExecution e =
      Execute({"tournoi", kFerrox, kNaif, kVarie, Fixture("arene/plante.so"), "--parties", "10",
               "--rapport", Ici("tournoi.html").string(), "--silencieux"});
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  ASSERT_EQ(Chromium(Ici("tournoi.html"), {"--screenshot=" + Ici("tournoi.png").string(),
                                           "--window-size=" + std::to_string(kLargeur) + ",1400"}),
            0);
  QImage image(QString::fromStdString(Ici("tournoi.png").string()));
  ASSERT_FALSE(image.isNull());
  image.save("tournoi-navigateur.png");
  image = image.convertToFormat(QImage::Format_RGB32);

  // In the list's right-hand column, the rated players' intervals, one line each, one under
  // the other.
  const TTache intervalles =
      Cherche(image, kTraitElo, QRect(kLargeur / 2, 0, kLargeur / 2, 700), 20);
  EXPECT_GT(intervalles.Pixels, 200);
  EXPECT_GT(intervalles.Cadre.height(), 20);
  const TTache moins = intervalles;

  // Below the list, the grid: the pairings won outright green, those lost red.
  const TTache vert = Cherche(image, qRgb(0xa8, 0xdb, 0xb8), Sous(image, moins.Cadre.bottom()));
  const TTache rouge = Cherche(image, qRgb(0xf0, 0xb3, 0xab), Sous(image, moins.Cadre.bottom()));
  EXPECT_GT(vert.Pixels, 1000);
  EXPECT_GT(rouge.Pixels, 1000);
  // The winner's row is above the loser's.
  EXPECT_LT(vert.Cadre.top(), rouge.Cadre.bottom());
}

// A tournament's page on a phone: the rating list keeps its score and its likelihood in
// sight without running sideways, and no score breaks over two lines.
TEST_F(Navigateur, ATournamentsPageOnAPhoneKeepsTheScoreAndTheLosInSight) {
  const TExecution e =
      Execute({"tournoi", kFerrox, kNaif, kVarie, Fixture("arene/plante.so"), "--parties", "20",
               "--rapport", Ici("tournoi.html"), "--silencieux"});
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  const json mesure = Mesure(Ici("tournoi.html"), 390, R"(
    const liste = d.querySelector("table.classement");
    const entetes = [...liste.querySelectorAll("thead th")].filter(t => t.offsetParent);
    const droite = t => Math.round(entetes.find(e => e.textContent == t).getBoundingClientRect().right);
    const scores = [...d.querySelectorAll("td")].filter(c => /^\d+\u00a0–\u00a0\d+$/.test(c.textContent));
    const lignes = c => { const r = d.createRange(); r.selectNodeContents(c); return new Set([...r.getClientRects()].map(x => Math.round(x.top))).size; };
    return {contenu: d.documentElement.scrollWidth, liste: liste.parentElement.scrollWidth,
        vue: liste.parentElement.clientWidth, score: droite("Score"), los: droite("LOS"),
        scores: scores.length, coupes: scores.filter(c => lignes(c) > 1).length};)");
  EXPECT_LE(mesure["contenu"].get<int>(), 390) << mesure;
  EXPECT_LE(mesure["liste"].get<int>(), mesure["vue"].get<int>()) << mesure;
  EXPECT_LE(mesure["los"].get<int>(), 390) << mesure;
  EXPECT_LT(mesure["score"].get<int>(), mesure["los"].get<int>()) << mesure;
  EXPECT_EQ(mesure["scores"], 6) << mesure;
  EXPECT_EQ(mesure["coupes"], 0) << mesure;
}

// A player's sheet in a real browser: each board drawn with both sides' pieces at 1280 px,
// and nothing running sideways at 390 px.
TEST_F(Navigateur, APlayersSheetDrawsItsBoardsAndFitsAPhone) {
  const TExecution e =
      Execute({"tournoi", kNaif, Fixture("arene/illegal.so"), "--parties", "4", "--sortie",
               Ici("t.jsonl"), "--fiches", Ici("fiches"), "--silencieux"});
  ASSERT_EQ(e.Code, 0) << e.Erreurs;
  const fs::path fiche = Ici("fiches") / "illegal.html";
  ASSERT_EQ(
      Chromium(fiche, {"--screenshot=" + Ici("fiche.png").string(), "--window-size=1280,1400"}), 0);
  QImage image(QString::fromStdString(Ici("fiche.png").string()));
  ASSERT_FALSE(image.isNull());
  image.save("fiche-navigateur.png");
  image = image.convertToFormat(QImage::Format_RGB32);
  EXPECT_GT(Cherche(image, kTraitElo, image.rect()).Pixels, 300);
  EXPECT_GT(Cherche(image, kBarreB, image.rect()).Pixels, 300);
  // The illegal move's squares, red.
  EXPECT_GT(Cherche(image, qRgb(0xf0, 0xb3, 0xab), image.rect()).Pixels, 300);
  const json mesure = Mesure(fiche, 390, R"(
    return {contenu: d.documentElement.scrollWidth, damiers: d.querySelectorAll("svg.damier").length};)");
  EXPECT_LE(mesure["contenu"].get<int>(), 390) << mesure;
  EXPECT_EQ(mesure["damiers"], 4) << mesure;
}
