// A window with two row grids, to look at: the tournament's shape, and a small sortable grid
// with a marked row. With a file name as argument it saves the window as an image and ends.
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/Application.h"
#include "rowgrid/UC_RowGrid.h"

namespace {

// Gives the grid eleven columns, a blank-named label column of 67 pixels and ten game columns of
// 65, then four labelled rows of computed numbers.
void FillTournament(TRowGrid& grid) {
  QStringList names{""};
  for (int i = 1; i <= 10; ++i) names << QString("Partie %1").arg(i);
  grid.SetColNames(names);
  grid.SetColWidths({67, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65});
  const QStringList labels{"Pions 1", "Pions 2", "Mcycles 1", "Mcycles 2"};
  grid.SetRowCount(0);
  grid.SetRowCount(static_cast<int32_t>(labels.size()));
  for (int32_t r = 0; r < labels.size(); ++r) {
    grid.SetDataRow(r);
    grid.SetCell(0, labels[r]);
    // Every value is a multiple of 7 below 49: for row 1 and column 2, (1 + 3) * 2 * 7 = 56, and
    // 56 % 49 gives 7.
    for (int32_t c = 1; c <= 10; ++c) grid.SetCell(c, QString::number((r + 3) * c * 7 % 49));
  }
}

void FillSortable(TRowGrid& grid) {
  grid.ColNames().Add("Nom");
  grid.ColNames().Add("Une colonne au nom bien trop long");
  grid.ColNames().Add("Valeur");
  grid.SetSortEnable(true);
  // Sorting is switched on, and the format handler changes HAlign for column 2 only, the value
  // column; the other columns keep the grid's default.
  grid.OnGetCellFormat = [](TRowGrid*, TDrawCellInfo& infos) {
    if (infos.Col == 2) infos.HAlign = 1;
  };
  const QStringList rows{"Ferrox", "Humain", "Aléatoire", "Glouton", "Prudent",
                         "Vorace", "Lent",   "Rapide",    "Dernier"};
  grid.SetRowCount(static_cast<int32_t>(rows.size()));
  for (int32_t r = 0; r < rows.size(); ++r) {
    grid.SetDataRow(r);
    grid.SetCell(0, rows[r]);
    grid.SetCell(1, QString("texte %1").arg(r));
    grid.SetCell(2, QString::number(r * 11));
  }
  // Row 2 gets the marked flag set directly on its row and is repainted, and row 4 becomes
  // current, so the saved image shows a marked row and a current row at once.
  grid.RowRef(2)->Flags |= RowMarkedFlag;
  grid.PaintRow(2);
  grid.GoToRow(4);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Application::InstallFontSubstitutions();
  QWidget window;
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  // The font is set on the window, so both grids, as its children, draw with it.
  window.setFont(font);
  auto* layout = new QVBoxLayout(&window);
  auto* tournament = new TRowGrid(&window);
  tournament->setFixedSize(721, 145);
  auto* sortable = new TRowGrid(&window);
  sortable->setFixedSize(420, 150);
  layout->addWidget(tournament);
  layout->addWidget(sortable);
  window.show();
  FillTournament(*tournament);
  FillSortable(*sortable);
  window.activateWindow();
  sortable->setFocus();
  // With a file name, a single-shot timer grabs the window 200 milliseconds after the event loop
  // starts, saves the image and quits; the lambda holds the window by reference, which stays valid
  // because the window lives until exec() returns.
  if (argc > 1) {
    const QString file = argv[1];
    QTimer::singleShot(200, &app, [&window, file] {
      window.grab().save(file);
      QApplication::quit();
    });
  }
  return app.exec();
}
