/*
 * A fixed-size about dialog, built entirely in its constructor: a title band, a centred read-only
 * text, and two contact lines along the bottom. The dialog installs itself as event filter on the
 * three labels and on the text's viewport. A mouse release on any of them reaches eventFilter,
 * which calls Quitter to reject the dialog. A change to the text also calls Quitter, through
 * textChanged.
 */
#include "windows/UF_APropos.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>

#include "platform/Apparence.h"
#include "platform/Couleurs.h"

// Starts null, and nothing here assigns it.
TEcrApropos* EcrApropos = nullptr;

namespace {

QFont Police(int hauteur, bool gras = false, bool italique = false) {
  return ::Police(QStringLiteral("MS Sans Serif"), hauteur, gras, italique);
}

// Each entry is one displayed line: the entries are joined by newlines, with wrapping and
// scrollbars off, so each must fit the 409-pixel width unaided.
const char* const kTexte[] = {
    "Ce programme est une adaptation libre d'un jeu de pions",
    "sur un damier de 7 × 7 cases. Tout le mérite du",
    "principe de ce jeu revient à ses créateurs.",
    "",
    "NOTE :",
    "ce programme ne propose qu'un plateau pour deux joueurs,",
    "avec un algorithme expérimental pour jouer contre le PC.",
    "Les règles ne sont pas expliquées ici :",
    "à vous de les deviner en jouant !",
    "Chaque camp peut aussi être confié à un joueur virtuel.",
    "",
    "Bonne partie !",
    "",
    "Le carré en bas à droite indique la couleur du joueur qui doit jouer.",
    "Les deux nombres au dessus indiquent le nombre de pions de chacun.",
    "Ctrl-X permet à tout moment de quitter le jeu, sauf quand le PC réfléchit.",
};

}  // namespace

TEcrApropos::TEcrApropos(QWidget* parent) : TDialogueFixe(parent) {
  setObjectName(QStringLiteral("EcrApropos"));
  setWindowTitle(QStringLiteral("A propos de moi :"));
  setFont(Police(11));
  // The bottom labels are placed from this height: Label3 at 293-16=277 and Label2 at 293-32=261.
  // The text area ends at 40+217=257, just above them.
  setFixedSize(443, 293);

  Label1 = new QLabel(QStringLiteral("VORPEX V 2.2"), this);
  Label1->setGeometry(0, 0, 443, 29);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setFont(Police(24, true, true));
  ColoreFond(Label1, Couleurs::clAqua(), Couleurs::clWindowText());

  Memo1 = new QTextEdit(this);
  Memo1->setGeometry(17, 40, 409, 217);
  Memo1->setReadOnly(true);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setWordWrapMode(QTextOption::NoWrap);
  QStringList lignes;
  for (const char* ligne : kTexte) lignes.append(QString::fromUtf8(ligne));
  Memo1->setPlainText(lignes.join(QLatin1Char('\n')));
  // setAlignment acts on the paragraphs the cursor covers, so selecting all first centres every
  // line. Moving to the start then drops the selection.
  Memo1->selectAll();
  Memo1->setAlignment(Qt::AlignHCenter);
  Memo1->moveCursor(QTextCursor::Start);
  Memo1->setFocus();

  Label3 = new QLabel(QStringLiteral("D'autres programmes : https://vorpex.example"), this);
  Label3->setGeometry(0, 293 - 16, 443, 16);
  Label3->setAlignment(Qt::AlignCenter);
  Label2 =
      new QLabel(QStringLiteral("Pour plus d'informations : email  contact@vorpex.example"), this);
  Label2->setGeometry(0, 293 - 32, 443, 16);
  Label2->setAlignment(Qt::AlignCenter);

  for (QObject* texte : {static_cast<QObject*>(Label1), static_cast<QObject*>(Label2),
                         static_cast<QObject*>(Label3), static_cast<QObject*>(Memo1->viewport())}) {
    texte->installEventFilter(this);
  }
  // Connected only after setPlainText, so filling the text does not close the dialog.
  connect(Memo1, &QTextEdit::textChanged, this, &TEcrApropos::Quitter);

  CentreSurEcran(this);
}

void TEcrApropos::Quitter() {
  reject();
}

bool TEcrApropos::eventFilter(QObject* watched, QEvent* event) {
  // Only releases are consumed; returning true keeps them from the label or viewport. Presses and
  // all other events go through the normal filtering.
  if (event->type() == QEvent::MouseButtonRelease) {
    Quitter();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
