#pragma once

#include <QColor>
#include <QWidget>

// A rectangle filled with a brush colour and outlined in black.
class TForme : public QWidget {
  Q_OBJECT
 public:
  explicit TForme(QWidget* parent = nullptr) : QWidget(parent) {}
  QColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(const QColor& couleur);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor FBrushColor = Qt::white;
};

// A panel on the button face with a lowered outer bevel and a raised inner one.
class TPanneau : public QWidget {
  Q_OBJECT
 public:
  explicit TPanneau(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
