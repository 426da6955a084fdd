/*
 * Keeps an RGB32 image the size of the client area, drawn on through FCanvas. Canvas changes are
 * queued in FAChanger as widget-space areas and scheduled for update. paintEvent first lets
 * BeforePaint redraw, then copies the image into the client area and draws the frame.
 */
#include "platform/TSurface.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/Couleurs.h"

TSurface::TSurface(QWidget* parent) : QFrame(parent), FCanvas(FImage) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  FCanvas.OnChanged = [this](const QRect& area) {
    // Areas drawn during BeforePaint are not queued, since that paint copies the image right
    // after.
    if (FInPaint) return;
    const QRect zone = area.translated(ClientRect().topLeft());
    FAChanger |= zone;
    update(zone);
  };
  FollowClientSize();
}

void TSurface::FollowClientSize() {
  const QSize size = ClientRect().size().expandedTo(QSize(1, 1));
  if (FImage.size() == size) return;
  QImage image(size, QImage::Format_RGB32);
  image.fill(Couleurs::clWindow());
  // Old pixels are copied at the top-left, so a grown image shows the window colour in the new
  // strip.
  if (!FImage.isNull()) {
    QPainter p(&image);
    p.drawImage(0, 0, FImage);
  }
  FImage.swap(image);
}

void TSurface::SetClientMargins(const QMargins& margins) {
  if (margins == FClientMargins) return;
  FClientMargins = margins;
  FollowClientSize();
  update();
}

void TSurface::resizeEvent(QResizeEvent* event) {
  FollowClientSize();
  QFrame::resizeEvent(event);
}

void TSurface::paintEvent(QPaintEvent* event) {
  FollowClientSize();
  FInPaint = true;
  BeforePaint();
  FInPaint = false;
  FAChanger = QRect();
  QPainter p(this);
  const QRect client = ClientRect();
  p.setClipRect(event->rect() & client);
  p.drawImage(client.topLeft(), FImage);
  p.setClipping(false);
  if (frameWidth() > 0) drawFrame(&p);
}

void TSurface::Flush() {
  if (!FAChanger.isEmpty()) repaint(FAChanger);
}
