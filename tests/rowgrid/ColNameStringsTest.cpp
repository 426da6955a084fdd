// The column-name list over the grid's column records.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rowgrid/ColNameStrings.h"

namespace {

// The list wraps a grid model and calls the given callback on each change that notifies; notified
// counts those calls.
class ColNames : public ::testing::Test {
 protected:
  TRowGridModel model;
  int notified = 0;
  // Declared after model and notified so both already exist when the list is built from them.
  TColNameStrings names{model, [this] { ++notified; }};

  void Name(const QStringList& list) {
    for (const QString& n : list) names.Add(n);
    // Resets the count so a test sees only the notifications from its own steps.
    notified = 0;
  }
  std::vector<float> Fractions() const {
    std::vector<float> f;
    for (const TColumn& c : model.Columns()) f.push_back(c.Fraction);
    return f;
  }
};

int objA, objB, objC;

}  // namespace

TEST_F(ColNames, firstAddNamesTheExistingColumnAndLaterOnesShareTheWidthEqually) {
  // A fresh model already has one unnamed column; the first Add names it instead of adding
  // another, returning index 0.
  EXPECT_EQ(names.Add("A"), 0);
  EXPECT_EQ(names.Count(), 1);
  EXPECT_EQ(model.ColCount(), 1);
  names.Add("B");
  names.Add("C");
  EXPECT_EQ(names.Add("D"), 3);
  EXPECT_EQ(names.Strings(), (QStringList{"A", "B", "C", "D"}));
  // Four columns sharing the width equally get 0.25 each.
  for (float f : Fractions()) EXPECT_NEAR(f, 0.25f, 1e-6);
  EXPECT_EQ(notified, 4);
}

TEST_F(ColNames, insertMovesWholeRecordsAndTheNewNameKeepsTheShareOfItsPlace) {
  Name({"A", "B", "C"});
  names.PutObject(1, &objB);
  names.PutObject(2, &objC);
  model.Columns()[0].Fraction = 0.2f;
  model.Columns()[1].Fraction = 0.3f;
  model.Columns()[2].Fraction = 0.5f;

  // Each share is scaled by 3/4: 0.2 becomes 0.15, 0.3 becomes 0.225 and 0.5 becomes 0.375, and X
  // takes the scaled share of B, whose place it takes, 0.225.
  names.Insert(1, "X");
  EXPECT_EQ(names.Strings(), (QStringList{"A", "X", "B", "C"}));
  // Objects travel with their whole column records; the new column has none.
  EXPECT_EQ(names.GetObject(1), nullptr);
  EXPECT_EQ(names.GetObject(2), &objB);
  EXPECT_EQ(names.GetObject(3), &objC);
  const std::vector<float> expected = {0.15f, 0.225f, 0.225f, 0.375f};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(Fractions()[i], expected[i]);
  EXPECT_EQ(notified, 1);
}

TEST_F(ColNames, deleteMovesNamesLeftWhileCellsStayAndTheLastCellGoes) {
  Name({"A", "B", "C"});
  model.ResizeRows(1);
  model.SetDataRow(0);
  for (int32_t col = 0; col < 3; ++col) model.StoreCell(col, QString("cell %1").arg(col));

  // Names shift left but row cells stay where they are, so the row loses only its last cell and
  // "cell 1" now sits under C.
  names.Delete(1);
  EXPECT_EQ(names.Strings(), (QStringList{"A", "C"}));
  ASSERT_EQ(model.RowRef(0)->Cells.size(), 2u);
  EXPECT_EQ(model.CellText(0, 1), "cell 1");
  EXPECT_EQ(notified, 1);
}

TEST_F(ColNames, deletingTheOnlyNamedColumnLeavesItUnnamedButCounted) {
  Name({"A"});
  // The model keeps its only column; the name is emptied but still counted.
  names.Delete(0);
  EXPECT_EQ(model.ColCount(), 1);
  EXPECT_EQ(names.Count(), 1);
  EXPECT_EQ(names[0], "");
}

TEST_F(ColNames, clearLeavesOneUnnamedColumnAndDoesNothingWithoutNames) {
  // With no names there is nothing to clear, so no notification.
  names.Clear();
  EXPECT_EQ(notified, 0);
  Name({"A", "B", "C"});
  names.PutObject(0, &objA);
  // Back to a single unnamed column with no object, with one notification.
  names.Clear();
  EXPECT_EQ(names.Count(), 0);
  EXPECT_EQ(model.ColCount(), 1);
  EXPECT_EQ(model.Column(0).ColName, "");
  EXPECT_EQ(model.Column(0).Obj, nullptr);
  EXPECT_EQ(notified, 1);
}

TEST_F(ColNames, assignTakesNamesAndObjectsSilentlyAndAnEmptyListClears) {
  // Assigning a list of names with objects does not notify; assigning an empty list clears, and
  // that does notify.
  names.Assign({"A", "B", "C"}, {&objA, nullptr, &objC});
  EXPECT_EQ(names.Strings(), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(names.GetObject(0), &objA);
  EXPECT_EQ(names.GetObject(2), &objC);
  EXPECT_EQ(notified, 0);

  TRowGridModel otherModel;
  TColNameStrings other(otherModel, {});
  // Assigning from another list copies the objects along with the names.
  other.Assign(names);
  EXPECT_EQ(other.Strings(), names.Strings());
  EXPECT_EQ(other.GetObject(0), &objA);

  names.Assign(QStringList{});
  EXPECT_EQ(names.Count(), 0);
  EXPECT_EQ(notified, 1);
}

TEST_F(ColNames, putBeyondTheLastColumnAddsColumnsWithoutDefiningNames) {
  // Writing past the last column grows the model with unnamed columns; Count stays 0, and the
  // grown name list notifies once while PutObject growing the model does not.
  names.Put(2, "C");
  EXPECT_EQ(model.ColCount(), 3);
  EXPECT_EQ(names.Count(), 0);
  EXPECT_EQ(model.Column(2).ColName, "C");
  EXPECT_EQ(notified, 1);
  names.PutObject(4, &objA);
  EXPECT_EQ(model.ColCount(), 5);
  EXPECT_EQ(notified, 1);
}

TEST_F(ColNames, badIndicesRaiseTheListErrorAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(TColNameStrings&)> op;
  };
  // Valid indices: Get and GetObject 0..Count-1, Insert 0..Count, Delete 0..ColCount-1; each
  // failure throws the list error and leaves names and columns as they were.
  const std::vector<Case> cases = {
      {"Get(-1)", [](TColNameStrings& n) { n.Get(-1); }},
      {"Get(Count)", [](TColNameStrings& n) { n.Get(2); }},
      {"GetObject(Count)", [](TColNameStrings& n) { n.GetObject(2); }},
      {"Put(-1)", [](TColNameStrings& n) { n.Put(-1, "x"); }},
      {"PutObject(-1)", [](TColNameStrings& n) { n.PutObject(-1, &objA); }},
      {"Insert(-1)", [](TColNameStrings& n) { n.Insert(-1, "x"); }},
      {"Insert(Count+1)", [](TColNameStrings& n) { n.Insert(3, "x"); }},
      {"Delete(-1)", [](TColNameStrings& n) { n.Delete(-1); }},
      {"Delete(ColCount)", [](TColNameStrings& n) { n.Delete(2); }},
  };
  Name({"A", "B"});
  for (const Case& c : cases) {
    try {
      c.op(names);
      ADD_FAILURE() << c.what << " raised nothing";
    } catch (const ERowGridColNamesError& e) {
      EXPECT_STREQ(e.what(), "RowGrid.ColNames[] error") << c.what;
    }
    EXPECT_EQ(names.Strings(), (QStringList{"A", "B"})) << c.what;
    EXPECT_EQ(model.ColCount(), 2) << c.what;
  }
  EXPECT_EQ(notified, 0);
}

TEST_F(ColNames, unnamedColumnIsNotReadableAlthoughItExists) {
  // The model's one column exists but carries no defined name, so Count is 0 and Get(0) throws.
  EXPECT_THROW(names.Get(0), ERowGridColNamesError);
  EXPECT_EQ(model.ColCount(), 1);
}

TEST_F(ColNames, anUpdateNotifiesOnceAtTheEndOfTheOutermostLevel) {
  Name({"Old"});
  // How a stored layout rebuilds the names.
  names.BeginUpdate();
  // Update levels nest: notifications are held until the outermost EndUpdate, which sends a single
  // one.
  names.BeginUpdate();
  names.Clear();
  for (const char* n : {"A", "B", "C"}) names.Insert(names.Count(), n);
  names.EndUpdate();
  EXPECT_EQ(notified, 0);
  names.EndUpdate();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(names.Strings(), (QStringList{"A", "B", "C"}));
  // The three rebuilt columns share the width equally, 1/3 each.
  for (float f : Fractions()) EXPECT_NEAR(f, 1.0f / 3, 1e-6);
}
