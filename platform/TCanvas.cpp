/*
 * Draws straight into the QImage it was given. Pixels and Bresenham lines go through Plot, while
 * shapes and text go through a QPainter opened for each call, and every operation ends with
 * Changed on the area it touched. MoveTo sets the pen position that LineTo and Polyline continue
 * from. Exclusive right and bottom edges are turned into Qt's forms here.
 */
#include "platform/TCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>

#include "platform/Couleurs.h"

void TCanvas::Changed(const QRect& area) {
  // Empty areas are not reported, and the rest is cut to the image, so OnChanged never gets pixels
  // outside it.
  if (OnChanged && !area.isEmpty()) OnChanged(area.intersected(FSurface.rect()));
}

void TCanvas::Plot(int x, int y, const QColor& colour, TPenMode mode) {
  if (!FSurface.rect().contains(x, y)) return;
  if (mode == TPenMode::Not) {
    // Not mode ignores the colour and flips the RGB bits while keeping the pixel opaque:
    // 0xFF102030 becomes 0xFFEFDFCF.
    FSurface.setPixel(x, y, ~FSurface.pixel(x, y) | 0xFF000000u);
  } else {
    FSurface.setPixel(x, y, colour.rgb());
  }
}

// Bresenham, without the end point, as the system's polylines draw.
void TCanvas::Line(int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  // The loop ends on reaching the end point without plotting it, so a chain of LineTo draws each
  // joint once. From (0,0) to (3,1), with dx 3, dy -1 and err 2, it plots (0,0), (1,0) and (2,1),
  // then stops at (3,1).
  while (x != x1 || y != y1) {
    Plot(x, y, Pen.Color, Pen.Mode);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  // A QRect made from two points includes both, so the reported box also covers the end point that
  // was not drawn.
  Changed(QRect(QPoint(std::min(x0, x1), std::min(y0, y1)),
                QPoint(std::max(x0, x1), std::max(y0, y1))));
}

void TCanvas::MoveTo(int x, int y) {
  FPenPos = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
  Line(FPenPos.x(), FPenPos.y(), x, y);
  FPenPos = QPoint(x, y);
}

void TCanvas::Polyline(const std::vector<QPoint>& points) {
  if (points.empty()) return;
  MoveTo(points.front().x(), points.front().y());
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i].x(), points[i].y());
}

namespace {

// Shapes with a one-pixel pen, no smoothing, so every pixel is exactly where it is asked.
void PrepareShape(QPainter& p, const TPen& pen, const TBrush& brush) {
  p.setRenderHint(QPainter::Antialiasing, false);
  // Width 0 is Qt's cosmetic pen, one pixel wide whatever the transform.
  p.setPen(QPen(pen.Color, 0));
  // The composition mode holds for the whole shape, fill included.
  if (pen.Mode == TPenMode::Not) p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.setBrush(brush.Style == TBrushStyle::Solid ? QBrush(brush.Color) : QBrush(Qt::NoBrush));
}

}  // namespace

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  QPainter p(&FSurface);
  PrepareShape(p, Pen, Brush);
  // A one-pixel outline covers width + 1 pixels, so the QRect is one smaller: left 0 and right 10
  // give width 9, covering pixels 0 to 9.
  p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
  Changed(QRect(left, top, right - left, bottom - top));
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  QPainter p(&FSurface);
  PrepareShape(p, Pen, Brush);
  p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
  Changed(QRect(left, top, right - left, bottom - top));
}

void TCanvas::FillRect(const TRect& rect) {
  // A clear brush fills nothing, so nothing is reported.
  if (rect.IsEmpty() || Brush.Style == TBrushStyle::Clear) return;
  QPainter p(&FSurface);
  p.fillRect(rect.ToQRect(), Brush.Color);
  Changed(rect.ToQRect());
}

int TCanvas::TextWidth(const QString& text) const {
  return QFontMetrics(Font).horizontalAdvance(text);
}

// The height of the font's line, whatever the characters: the text is there to mirror the
// usual interface only.
int TCanvas::TextHeight(const QString&) const {
  return QFontMetrics(Font).height();
}

// Writes text whose cell's top-left corner is (x, y), over the background area filled with
// the brush unless the brush is clear. A valid clip keeps everything inside it.
void TCanvas::EcritTexte(const QRect& fond, const QRect& clip, int x, int y, const QString& text) {
  QPainter p(&FSurface);
  if (clip.isValid()) p.setClipRect(clip);
  if (Brush.Style == TBrushStyle::Solid) p.fillRect(fond, Brush.Color);
  p.setFont(Font);
  p.setPen(FontColor);
  // drawText places the baseline at y, so adding the ascent puts the cell's top at the given y.
  p.drawText(x, y + QFontMetrics(Font).ascent(), text);
  Changed(clip.isValid() ? clip : fond);
}

void TCanvas::TextOut(int x, int y, const QString& text) {
  EcritTexte(QRect(x, y, TextWidth(text), TextHeight(text)), QRect(), x, y, text);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text) {
  if (rect.IsEmpty()) return;
  EcritTexte(rect.ToQRect(), rect.ToQRect(), x, y, text);
}

void TCanvas::DrawTextEllipsis(const TRect& rect, const QString& text) {
  if (rect.IsEmpty()) return;
  const QFontMetrics metrics(Font);
  const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.Width());
  // The line is centred by the font's line height: a rect 24 high with a 16-pixel font gives y =
  // Top + 4.
  const int y = rect.Top + (rect.Height() - metrics.height()) / 2;
  EcritTexte(QRect(rect.Left, y, metrics.horizontalAdvance(shown), metrics.height()),
             rect.ToQRect(), rect.Left, y, shown);
}

void TCanvas::DrawEdge(const TRect& rect, bool raised, bool soft, bool middle) {
  if (rect.IsEmpty()) return;
  // Outer and inner rings, top-left colour then bottom-right colour.
  QColor outerTL, outerBR, innerTL, innerBR;
  if (raised) {
    outerTL = soft ? Couleurs::clBtnHighlight() : Couleurs::cl3DLight();
    innerTL = soft ? Couleurs::cl3DLight() : Couleurs::clBtnHighlight();
    outerBR = Couleurs::cl3DDkShadow();
    innerBR = Couleurs::clBtnShadow();
  } else {
    outerTL = soft ? Couleurs::cl3DDkShadow() : Couleurs::clBtnShadow();
    innerTL = soft ? Couleurs::clBtnShadow() : Couleurs::cl3DDkShadow();
    outerBR = Couleurs::clBtnHighlight();
    innerBR = Couleurs::cl3DLight();
  }
  QPainter p(&FSurface);
  auto ring = [&p](const QRect& r, const QColor& tl, const QColor& br) {
    // The bottom and right lines run full length while the top and left stop one short, so the
    // top-right and bottom-left corners take the bottom-right colour.
    if (r.width() <= 0 || r.height() <= 0) return;
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
  };
  const QRect outer = rect.ToQRect();
  ring(outer, outerTL, outerBR);
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  ring(inner, innerTL, innerBR);
  if (middle) p.fillRect(inner.adjusted(1, 1, -1, -1), Couleurs::clBtnFace());
  Changed(outer);
}

void TCanvas::DrawFocusRect(const TRect& rect) {
  if (rect.IsEmpty()) return;
  // Every other pixel along the border, starting with the top-left corner.
  int step = 0;
  auto dot = [&](int x, int y) {
    // step counts every border pixel, plotted or not, so the dots keep alternating across corners.
    if ((step++ & 1) == 0) Plot(x, y, Qt::black, TPenMode::Not);
  };
  for (int x = rect.Left; x < rect.Right; ++x) dot(x, rect.Top);
  // For a rectangle at least two pixels each way, the sides go clockwise and each starts past the
  // corner the previous one ended on, so no pixel is inverted twice.
  for (int y = rect.Top + 1; y < rect.Bottom; ++y) dot(rect.Right - 1, y);
  for (int x = rect.Right - 2; x >= rect.Left; --x) dot(x, rect.Bottom - 1);
  for (int y = rect.Bottom - 2; y > rect.Top; --y) dot(rect.Left, y);
  Changed(rect.ToQRect());
}

QColor TCanvas::Pixel(int x, int y) const {
  // A point outside the image gives an invalid QColor.
  return FSurface.rect().contains(x, y) ? QColor(FSurface.pixel(x, y)) : QColor();
}
