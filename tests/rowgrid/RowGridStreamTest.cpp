// The column widths in the stored form of a grid's window.
#include "tests/rowgrid/GridFixture.h"

namespace {

QStringList Names(int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) names << QString("C%1").arg(i);
  return names;
}

// Loads a grid as a window's stored form does: names first, then the grid's own properties.
void Load(TRowGrid& g, const QStringList& names, const QString& stored) {
  g.BeginLoad();
  g.SetColNames(names);
  TReader reader(PropertiesFromText(stored));
  reader.ReadProperties(g);
  g.EndLoad();
}

std::vector<float> Fractions(const TRowGrid& g) {
  std::vector<float> fractions;
  for (int32_t c = 0; c < g.ColCount(); ++c) fractions.push_back(g.Column(c).Fraction);
  return fractions;
}

}  // namespace

TEST_F(GridTest, theTournamentsStoredWidthsComeBackExactlyAndAreStoredAgainAsTheyWere) {
  const QString stored = "ColWidths = (67, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65)";
  auto g = MakeGrid(717, 141);
  int changes = 0;
  g->OnChange = [&](TRowGrid*) { ++changes; };
  QStringList names{""};
  for (int i = 1; i <= 10; ++i) names << QString("Partie %1").arg(i);
  Load(*g, names, stored);
  const std::vector<int32_t> widths = {67, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65};
  EXPECT_EQ(g->ColWidths(), widths);
  EXPECT_EQ(changes, 0);
  // The header shows the layout: the border of the first column is at 67.
  EXPECT_NE(Pixel(*g, 66, 5), Pixel(*g, 60, 5));

  TWriter writer;
  writer.WriteProperties(*g);
  QByteArray binary = QByteArray("\x09") + "ColWidths" + QByteArray("\x01\x02\x43");
  for (int i = 0; i < 10; ++i) binary += QByteArray("\x02\x41");
  binary += QByteArray(2, '\0');
  EXPECT_EQ(writer.Buffer(), binary);
  EXPECT_EQ(PropertiesToText(writer.Buffer()), stored);

  // At twice the width, the same proportions.
  auto wide = MakeGrid(1434, 141);
  Load(*wide, names, stored);
  EXPECT_EQ(wide->ColWidths(),
            (std::vector<int32_t>{134, 130, 130, 130, 130, 130, 130, 130, 130, 130, 130}));
}

TEST_F(GridTest, storedWidthsGiveProportionsWithATenPixelMinimumAfterTheFirst) {
  struct Case {
    int cols;
    const char* stored;
    std::vector<float> fractions;
  };
  const std::vector<Case> cases = {
      {5,
       "ColWidths = (3, 50, 50, 50, 3)",
       {3 / 163.f, 50 / 163.f, 50 / 163.f, 50 / 163.f, 10 / 163.f}},
      {3, "ColWidths = (3, 3, 0)", {3 / 23.f, 10 / 23.f, 10 / 23.f}},
      {1, "ColWidths = (250)", {1.f}},
      // Widths that add up to nothing give equal shares.
      {1, "ColWidths = (0)", {1.f}},
      // A negative width counts as nothing.
      {2, "ColWidths = (-30, 5)", {0.f, 1.f}},
      {2, "ColWidths = (-5, 10)", {0.f, 1.f}},
      {2, "ColWidths = (-2147483600, 2147483647)", {0.f, 1.f}},
  };
  for (const Case& c : cases) {
    auto g = MakeGrid();
    Load(*g, Names(c.cols), c.stored);
    const std::vector<float> fractions = Fractions(*g);
    ASSERT_EQ(fractions.size(), c.fractions.size()) << c.stored;
    for (std::size_t i = 0; i < fractions.size(); ++i) {
      EXPECT_FLOAT_EQ(fractions[i], c.fractions[i]) << c.stored << " " << i;
    }
    EXPECT_EQ(g->Column(c.cols - 1).Right, 400) << c.stored;
    for (int32_t width : g->ColWidths()) EXPECT_GE(width, 0) << c.stored;
  }
  // One column is stored as the whole client width.
  auto one = MakeGrid();
  Load(*one, Names(1), "ColWidths = (250)");
  TWriter writer;
  writer.WriteProperties(*one);
  EXPECT_EQ(PropertiesToText(writer.Buffer()), "ColWidths = (400)");
}

TEST_F(GridTest, widthsThatDoNotMatchTheColumnsAreRefusedAndChangeNothing) {
  grid->ColNames().Add("A");
  grid->ColNames().Add("B");
  grid->ColNames().Add("C");
  grid->SetColWidths({100, 200, 100});
  for (const char* stored : {"ColWidths = (1, 2)", "ColWidths = (1, 2, 3, 4)",
                             "ColWidths = ((1), 2, 3)", "ColWidths = 7", "ColWidths = ()"}) {
    TReader reader(PropertiesFromText(stored));
    EXPECT_THROW(reader.ReadProperties(*grid), EReadError) << stored;
    EXPECT_EQ(grid->ColWidths(), (std::vector<int32_t>{100, 200, 100})) << stored;
  }
}
