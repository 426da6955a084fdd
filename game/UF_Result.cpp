/*
 * Builds and fills the end-of-game dialog. The constructor lays out fixed labels and a close
 * button. Remplit writes the winner's name in capitals on its side colour, and one line per side
 * from LigneResultat. showEvent then centres the winner's label, so Remplit must run before the
 * dialog is shown: the centring uses the width that adjustSize gave the filled label.
 */
#include "game/UF_Result.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "game/UF_Vorpex.h"
#include "platform/Ansi.h"
#include "platform/Apparence.h"

TEcrResultat* EcrResultat = nullptr;

namespace {

QFont Arial(int hauteur, bool gras = false) {
  return Police(QStringLiteral("Arial"), hauteur, gras);
}

}  // namespace

TEcrResultat::TEcrResultat(QWidget* parent) : TDialogueFixe(parent) {
  setObjectName(QStringLiteral("EcrResultat"));
  setWindowTitle(QStringLiteral("Bravo !"));
  setFont(Arial(11));
  setFixedSize(336, 196);
  move(246, 196);

  Bevel1 = new QFrame(this);
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setGeometry(16, 80, 305, 73);

  auto label = [this](const QString& texte, int x, int y, const QFont& font) {
    auto* l = new QLabel(texte, this);
    l->setFont(font);
    l->move(x, y);
    l->adjustSize();
    return l;
  };
  Label1 = label(QStringLiteral("Gagnant :"), 119, 8, Arial(21, true));
  lblGagnant = label(QStringLiteral("lblGagnant"), 120, 48, Arial(21, true));
  lblGagnant->setAlignment(Qt::AlignCenter);
  Label3 = label(QStringLiteral(" Temps moyen de réflexion par coup :"), 32, 88, Arial(11));
  lblJ1 = label(QStringLiteral("lblJ1"), 24, 112, Arial(11));
  lblJ2 = label(QStringLiteral("lblJ2"), 24, 128, Arial(11));

  Button1 = new QPushButton(QStringLiteral("Fermer"), this);
  Button1->setGeometry(16, 160, 305, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TEcrResultat::Remplit(int gagnant) {
  lblGagnant->setText(Ansi::MajusculesAscii(Joueurs[gagnant].Nom));
  ColoreFond(lblGagnant, CouleursJoueurs(gagnant));
  lblGagnant->adjustSize();
  lblJ1->setText(LigneResultat(1));
  lblJ1->adjustSize();
  lblJ2->setText(LigneResultat(2));
  lblJ2->adjustSize();
}

void TEcrResultat::FormShow() {
  // The label is centred from its own width: a 120-pixel name in the 336-pixel dialog goes to x =
  // 108.
  lblGagnant->move((width() - lblGagnant->width()) / 2, 48);
}

void TEcrResultat::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

QString LigneResultat(int side) {
  const TJoueur& J = Joueurs[side];
  // A library failure is reported instead of times, and a side with no move returns before any
  // division, so NbCoups is never zero below.
  if (!J.Panne.isEmpty()) return J.Nom + QStringLiteral(" : ") + J.Panne;
  if (J.NbCoups == 0) return J.Nom + QStringLiteral(" : n'a pas eu à jouer !");
  // The cycle mean is printed with no decimals: 1500 cycles over 4 moves gives "375 cycles".
  const long double cycles = static_cast<long double>(J.Cycles) / J.NbCoups;
  return J.Nom + QStringLiteral(" : ") + QString::number(J.TempsMs / J.NbCoups) +
         QStringLiteral(" ms (") + QString::asprintf("%.0Lf", cycles) + QStringLiteral(" cycles)");
}
