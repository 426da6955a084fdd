#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

#include "platform/TRect.h"

enum class TPenMode { Copy, Not };
enum class TBrushStyle { Solid, Clear };

struct TPen {
  QColor Color = Qt::black;
  TPenMode Mode = TPenMode::Copy;
};

struct TBrush {
  QColor Color = Qt::white;
  TBrushStyle Style = TBrushStyle::Solid;
};

// Immediate drawing onto a control's own image, with the pen, brush and font of the moment.
// Every operation changes the image at once and reports the area it touched, so the owner
// can bring it to the screen. Coordinates are the control's client pixels; rectangles
// exclude their right and bottom edges, lines do not set their end point.
class TCanvas {
 public:
  explicit TCanvas(QImage& surface) : FSurface(surface) {}

  TPen Pen;
  TBrush Brush;
  QFont Font;
  QColor FontColor = Qt::black;

  // Called with every area that an operation changed.
  std::function<void(const QRect&)> OnChanged;

  // Filled with the brush (unless clear) and outlined with the pen; covers Left..Right-1.
  void Rectangle(int left, int top, int right, int bottom);
  void Ellipse(int left, int top, int right, int bottom);
  void FillRect(const TRect& rect);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(const std::vector<QPoint>& points);

  // Text whose cell's top-left corner is (x, y), on the brush colour unless the brush is clear.
  void TextOut(int x, int y, const QString& text);
  // Fills rect with the brush and writes text at (x, y), clipped to rect.
  void TextRect(const TRect& rect, int x, int y, const QString& text);
  // One line, vertically centred, left aligned, cut with an ellipsis when it does not fit.
  void DrawTextEllipsis(const TRect& rect, const QString& text);
  int TextWidth(const QString& text) const;
  int TextHeight(const QString& text) const;

  // A raised (or sunken) two-pixel edge; soft uses the lighter outer highlight, middle
  // fills the inside with the button face.
  void DrawEdge(const TRect& rect, bool raised, bool soft, bool middle);
  // The dotted focus rectangle, drawn by inverting: drawing it twice removes it.
  void DrawFocusRect(const TRect& rect);

  QColor Pixel(int x, int y) const;
  QImage& Surface() { return FSurface; }

 private:
  void Plot(int x, int y, const QColor& colour, TPenMode mode);
  void Line(int x0, int y0, int x1, int y1);
  void EcritTexte(const QRect& fond, const QRect& clip, int x, int y, const QString& text);
  void Changed(const QRect& area);

  QImage& FSurface;
  QPoint FPenPos;
};
