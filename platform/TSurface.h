#pragma once

#include <QFrame>
#include <QImage>

#include "platform/TCanvas.h"

// A control that paints itself at once onto an image of its client area (the frame's
// contents rectangle) through its Canvas; painting the widget only copies that image to the
// screen. Client coordinates start at the contents rectangle's top-left corner.
class TSurface : public QFrame {
  Q_OBJECT
 public:
  explicit TSurface(QWidget* parent = nullptr);

  TCanvas& Canvas() { return FCanvas; }
  const QImage& Image() const { return FImage; }
  // The client area in widget coordinates: the contents rectangle less the client margins.
  QRect ClientRect() const { return contentsRect().marginsRemoved(FClientMargins); }
  int ClientWidth() const { return ClientRect().width(); }
  int ClientHeight() const { return ClientRect().height(); }
  QPoint ClientPos(const QPoint& widgetPos) const { return widgetPos - ClientRect().topLeft(); }
  // Brings what the canvas drew to the screen now, not at the next event.
  void Flush();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Keeps the image the size of the client area; what it held stays where it was.
  void resizeEvent(QResizeEvent* event) override;

 protected:
  // Resizes the image to the client area; call it after changing frame or margins.
  void FollowClientSize();
  // Keeps room inside the frame for children that are not part of the client area, such as
  // a scroll bar, and resizes the image accordingly.
  void SetClientMargins(const QMargins& margins);
  // Runs at the start of every paint, before the image goes to the screen: the place to
  // redraw what was invalidated. What it draws needs no further update.
  virtual void BeforePaint() {}

 private:
  QImage FImage;
  TCanvas FCanvas;
  QMargins FClientMargins;
  QRect FAChanger;  // what the canvas changed since the last paint, in widget coordinates
  bool FInPaint = false;
};
