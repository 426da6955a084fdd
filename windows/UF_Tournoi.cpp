/*
 * A tool window kept above the others, for choosing a tested player and a reference player from
 * two editable lists and showing ten games between them in a grid. The constructor places every
 * control at fixed pixel positions. It loads the grid's column widths from text-form stored
 * properties between BeginLoad and EndLoad. The buttons leave the work to the owner: Go calls OnGo
 * (or closes the window when none is set), Enregistrer calls OnEnregistre if it is set, and
 * Quitter closes. The lists stay empty until RemplitJoueurs fills them.
 */
#include "windows/UF_Tournoi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Apparence.h"
#include "rowgrid/UC_RowGrid.h"

namespace {

QComboBox* ListeJoueurs(QWidget* parent, const QRect& place) {
  auto* liste = new QComboBox(parent);
  // A name can be typed, but NoInsert keeps a typed name from being added to the list.
  liste->setEditable(true);
  liste->setInsertPolicy(QComboBox::NoInsert);
  liste->setGeometry(place);
  return liste;
}

// A right-aligned label sized to its text: it keeps its right edge and grows to the left.
QLabel* Etiquette(QWidget* parent, const QString& texte, const QRect& place) {
  auto* label = new QLabel(texte, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  label->adjustSize();
  // Example: place {16,12,76,13} has right() 91. A text needing 90 px gives a width of 90 and x =
  // 91+1-90 = 2, so the right edge stays at 91.
  const int largeur = std::max(place.width(), label->width());
  label->setGeometry(place.right() + 1 - largeur, place.top(), largeur, place.height());
  return label;
}

QPushButton* Bouton(QWidget* parent, const QString& texte, const QRect& place) {
  auto* bouton = new QPushButton(texte, parent);
  bouton->setGeometry(place);
  return bouton;
}

}  // namespace

TEcrTournoi::TEcrTournoi(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | BordureFixe) {
  setObjectName(QStringLiteral("EcrTournoi"));
  setWindowTitle(QStringLiteral("EcrTournoi"));
  setFont(Police(QStringLiteral("MS Sans Serif"), 11));
  setFixedSize(724, 209);
  move(14, 133);

  lblJoueur = Etiquette(this, QStringLiteral("Joueur à tester :"), {16, 12, 76, 13});
  cbSelJoueur = ListeJoueurs(this, {96, 8, 177, 21});
  Label1 = Etiquette(this, QStringLiteral("Référence"), {314, 12, 50, 13});
  cbSelRef = ListeJoueurs(this, {368, 8, 177, 21});
  btnGo = Bouton(this, QStringLiteral("Go !"), {560, 8, 75, 25});
  btnQuitte = Bouton(this, QStringLiteral("Quitter"), {648, 8, 75, 25});
  connect(btnGo, &QPushButton::clicked, this, [this] { btnGoClick(); });
  connect(btnQuitte, &QPushButton::clicked, this, [this] { btnQuitteClick(); });
  // Below the grid, under "Quitter": the run's games as a match file.
  btnEnregistre = Bouton(this, QStringLiteral("Enregistrer…"), {648, 186, 75, 21});
  connect(btnEnregistre, &QPushButton::clicked, this, [this] { btnEnregistreClick(); });

  Resultats = new TRowGrid(this);
  Resultats->setObjectName(QStringLiteral("Resultats"));
  Resultats->setGeometry(0, 40, 721, 145);
  Resultats->setCursor(Qt::ArrowCursor);
  Resultats->setFocusPolicy(Qt::ClickFocus);
  Resultats->SetReadOnly(false);
  Resultats->SetSortEnable(false);
  // The column names and widths as the window's stored layout holds them.
  Resultats->BeginLoad();
  // An empty name for the first column, then "Partie 1" to "Partie 10": 11 columns, matching the
  // 11 widths below.
  QStringList noms = {QString()};
  for (int partie = 1; partie <= 10; ++partie) noms.append(QStringLiteral("Partie %1").arg(partie));
  Resultats->SetColNames(noms);
  // 67 pixels for the first column and 65 for each game column.
  TReader stockage(PropertiesFromText(
      QStringLiteral("ColWidths = (67, 65, 65, 65, 65, 65, 65, 65, 65, 65, 65)")));
  stockage.ReadProperties(*Resultats);
  Resultats->EndLoad();

  Label2 =
      new QLabel(QStringLiteral("Pour copier les résultats dans le presse papier : Ctrl-Clic "
                                "sur les lignes à copier, puis Ctrl-C. Collez où vous voulez !"),
                 this);
  Label2->move(8, 192);
  Label2->adjustSize();

  // The Tab key goes from the player list to Go, then Quitter, the reference list and Enregistrer,
  // so the two lists are not next to each other.
  setTabOrder(cbSelJoueur, btnGo);
  setTabOrder(btnGo, btnQuitte);
  setTabOrder(btnQuitte, cbSelRef);
  setTabOrder(cbSelRef, btnEnregistre);
}

void TEcrTournoi::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The grid takes the focus each time the window is shown, after the base handling.
  Resultats->setFocus();
}

void TEcrTournoi::RemplitJoueurs(const QStringList& noms) {
  for (QComboBox* liste : {cbSelJoueur, cbSelRef}) {
    liste->clear();
    liste->addItems(noms);
    // Index -1 and empty edit text leave both lists showing no name until the user picks or types
    // one.
    liste->setCurrentIndex(-1);
    liste->setEditText(QString());
  }
}

void TEcrTournoi::btnGoClick() {
  // With no OnGo handler set, Go only closes the window.
  if (OnGo) {
    OnGo(this);
  } else {
    close();
  }
}

void TEcrTournoi::btnQuitteClick() {
  close();
}

void TEcrTournoi::btnEnregistreClick() {
  // Does nothing when no handler is set.
  if (OnEnregistre) OnEnregistre(this);
}
