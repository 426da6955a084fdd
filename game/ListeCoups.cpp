// The move list: rows in the colour of the side that played them.
#include "game/ListeCoups.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include "game/UF_Vorpex.h"
#include "platform/Ansi.h"
#include "platform/Couleurs.h"

namespace {

class TDessinCoups : public QStyledItemDelegate {
 public:
  explicit TDessinCoups(QListWidget* liste) : QStyledItemDelegate(liste), FListe(liste) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QString texte = index.data(Qt::DisplayRole).toString();
    const int code = texte.isEmpty() ? 0 : texte.at(0).unicode();
    painter->save();
    painter->fillRect(option.rect, CouleursJoueurs(code));
    painter->setPen(code == 1 ? Couleurs::clBlack() : Couleurs::clWhite());
    painter->setFont(FListe->font());
    painter->drawText(option.rect.left() + 2,
                      option.rect.top() + 1 + QFontMetrics(FListe->font()).ascent(), texte.mid(1));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {FListe->viewport()->width(), 16};
  }

 private:
  QListWidget* FListe;
};

}  // namespace

QListWidget* CreeListeCoups(QWidget* parent) {
  auto* liste = new QListWidget(parent);
  liste->setObjectName(QStringLiteral("Coups"));
  liste->setSelectionMode(QAbstractItemView::SingleSelection);
  liste->setUniformItemSizes(true);
  liste->setItemDelegate(new TDessinCoups(liste));
  liste->setFocusPolicy(Qt::NoFocus);
  // Rows are as wide as the list: never a horizontal bar, even when a whole game is listed at
  // once and the vertical one appears after.
  liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return liste;
}

QString TexteCoup(TCoup coup, std::uint8_t code) {
  return Ansi::VersQString(static_cast<char>(code) + Regles::Notation(coup));
}

void TEcrPrin::AjouteCoup(TCoup coup, std::uint8_t code) {
  Coups->addItem(TexteCoup(coup, code));
  Coups->setCurrentRow(Coups->count() - 1);
  Coups->scrollToItem(Coups->item(Coups->count() - 1));
}
