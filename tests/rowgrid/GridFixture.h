#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QTest>
#include <memory>

#include "rowgrid/UC_RowGrid.h"

inline void PrintTo(const QColor& c, std::ostream* os) {
  *os << c.name().toStdString();
}

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

// A palette colour as a pixel of the surface holds it.
inline QColor Exact(const QColor& c) {
  return QColor(c.rgb());
}

// The pixels of a rectangle that differ from a background colour.
inline QRect Ink(const TRowGrid& g, const TRect& area, const QColor& background) {
  QRect ink;
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      if (QColor(g.Image().pixel(x, y)) != background) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// The grid's fixed colours.
namespace RowColours {
inline const QColor Odd(240, 240, 255);
inline const QColor CurRow(192, 192, 255);
inline const QColor CurCell(128, 128, 255);
inline const QColor Marked(192, 255, 255);
inline const QColor Silver(192, 192, 192);
}  // namespace RowColours

// A shown grid with a fixed font and a client area of a chosen size (the sunken border takes
// two pixels on each side).
class GridTest : public ::testing::Test {
 protected:
  std::unique_ptr<TRowGrid> grid;

  void SetUp() override { grid = MakeGrid(); }

  template <typename Grid = TRowGrid>
  std::unique_ptr<Grid> MakeGrid(int clientWidth = 400, int clientHeight = 150) {
    auto g = std::make_unique<Grid>();
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    g->setFont(font);
    g->resize(clientWidth + 4, clientHeight + 4);
    g->show();
    return g;
  }

  // Columns named C0, C1, ... sharing the width, and data rows holding "r<row>c<col>".
  static void Fill(TRowGrid& g, int32_t cols, int32_t rows) {
    for (int32_t c = 0; c < cols; ++c) g.ColNames().Add(QString("C%1").arg(c));
    g.SetRowCount(rows);
    for (int32_t r = 0; r < rows; ++r) {
      g.SetDataRow(r);
      for (int32_t c = 0; c < cols; ++c) g.SetCell(c, QString("r%1c%2").arg(r).arg(c));
    }
  }

  static QColor Pixel(const TRowGrid& g, int x, int y) { return QColor(g.Image().pixel(x, y)); }
  static int ScrollBarExtent() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  }

  // A point inside a cell's fill, clear of its text and of the focus rectangle.
  static QPoint FillPoint(const TRowGrid& g, int32_t row, int32_t col) {
    const TRect r = g.CellRect(row, col);
    return {r.Left + 1, r.Top + 1};
  }
  static QColor CellColour(const TRowGrid& g, int32_t row, int32_t col) {
    const QPoint p = FillPoint(g, row, col);
    return Pixel(g, p.x(), p.y());
  }
  // Whether the surface shows some text in a cell, inside its focus rectangle.
  static bool ShowsText(const TRowGrid& g, int32_t row, int32_t col) {
    const TRect r = g.CellRect(row, col);
    return !Ink(g, {r.Left + 2, r.Top + 2, r.Right - 3, r.Bottom - 1}, CellColour(g, row, col))
                .isEmpty();
  }

  // Widget coordinates of a client point, for mouse events.
  static QPoint At(const TRowGrid& g, int x, int y) {
    return g.ClientRect().topLeft() + QPoint(x, y);
  }
  static QPoint CellCentre(const TRowGrid& g, int32_t row, int32_t col) {
    const TRect r = g.CellRect(row, col);
    return At(g, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  static void Click(TRowGrid& g, QPoint widgetPos, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(&g, Qt::LeftButton, mods, widgetPos);
  }
  // A move as the system sends it, with or without the left button held.
  static void MoveTo(TRowGrid& g, QPoint widgetPos, bool leftHeld) {
    QMouseEvent move(QEvent::MouseMove, widgetPos, g.mapToGlobal(widgetPos), Qt::NoButton,
                     leftHeld ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&g, &move);
  }
  static void Key(TRowGrid& g, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(&g, key, mods);
  }

  static void Focus(TRowGrid& g) {
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.setFocus();
    ASSERT_TRUE(g.hasFocus());
  }
};
