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
  std::string page = Contenu(rapport), echappee;
  for (char c : page) echappee += c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
  std::ofstream(Ici("telephone.html")) << R"(<!DOCTYPE html><html><head><meta charset="utf-8">
</head><body style="margin:0"><iframe id="f" style="width:390px;height:4000px;border:0" srcdoc=")"
                                       << echappee << R"("></iframe><script>
window.onload = () => {
  const d = document.getElementById("f").contentDocument;
  const hauteurs = [...d.querySelectorAll("svg text")]
      .filter(t => t.getClientRects().length > 0).map(t => t.getBoundingClientRect().height);
  document.title = JSON.stringify({largeur: d.defaultView.innerWidth,
      contenu: d.documentElement.scrollWidth, textes: hauteurs.length,
      texte: Math.min(...hauteurs)});
};</script></body></html>)";
  std::string dom;
  ASSERT_EQ(Chromium(Ici("telephone.html"), {"--window-size=800,2000", "--dump-dom"}, &dom), 0);
  const std::size_t debut = dom.find("<title>{"), fin = dom.find("}</title>");
  ASSERT_NE(debut, std::string::npos) << dom.substr(0, 300);
  const json mesure = json::parse(dom.substr(debut + 7, fin + 1 - debut - 7));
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

  // In the list's right-hand column: the perfect score's arrow at the top, the crashing
  // player's at the bottom, and between them the two rated players' intervals, each a line.
  const QRect colonne(kLargeur / 2, 0, kLargeur / 2, 600);
  const TTache plus = Cherche(image, kBorneH1, colonne);
  const TTache moins = Cherche(image, kBorneH0, colonne);
  EXPECT_GT(plus.Pixels, 30);
  EXPECT_GT(moins.Pixels, 30);
  const QRect entre(colonne.left(), plus.Cadre.bottom() + 1, colonne.width(),
                    moins.Cadre.top() - plus.Cadre.bottom() - 1);
  const TTache intervalles = Cherche(image, kTraitElo, entre, 20);
  EXPECT_GT(intervalles.Pixels, 200);
  EXPECT_GT(intervalles.Cadre.height(), 40);

  // Below the list, the grid: the pairings won outright green, those lost red.
  const TTache vert = Cherche(image, qRgb(0xa8, 0xdb, 0xb8), Sous(image, moins.Cadre.bottom()));
  const TTache rouge = Cherche(image, qRgb(0xf0, 0xb3, 0xab), Sous(image, moins.Cadre.bottom()));
  EXPECT_GT(vert.Pixels, 1000);
  EXPECT_GT(rouge.Pixels, 1000);
  // The winner's row is above the loser's.
  EXPECT_LT(vert.Cadre.top(), rouge.Cadre.bottom());
}
