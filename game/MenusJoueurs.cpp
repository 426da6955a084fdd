// The two side menus: discovery of the players and the choice of a side's player.
#include <QActionGroup>
#include <QDir>
#include <QLabel>
#include <QMenu>

#include "game/UF_Vorpex.h"
#include "players/Decouverte.h"

QAction* TEcrPrin::AjouteJoueurMenu(QMenu* menu, const QString& caption) {
  // One exclusive group per menu, made with its first player entry and found again after, so
  // checking one player unchecks the side's others.
  auto* groupe = menu->findChild<QActionGroup*>();
  if (!groupe) groupe = new QActionGroup(menu);
  auto* item = new QAction(caption, this);
  item->setCheckable(true);
  item->setActionGroup(groupe);
  menu->addAction(item);
  connect(item, &QAction::triggered, this, [this, item] { MJ_JoueurClick(item); });
  return item;
}

void TEcrPrin::ChercheJoueurs() {
  // Every discovered entry is offered in both menus, so both sides can pick the same player.
  ListeJoueurs = Decouverte::ListeJoueurs(QDir::currentPath());
  for (const QString& entree : ListeJoueurs) {
    AjouteJoueurMenu(M_J1, Decouverte::NomEntree(entree));
    AjouteJoueurMenu(M_J2, Decouverte::NomEntree(entree));
  }
}

void TEcrPrin::MJ_JoueurClick(QAction* item) {
  item->setChecked(true);
  const bool cote1 = M_J1->actions().contains(item);
  // The side number comes from the menu's Tag property.
  const int side = (cote1 ? M_J1 : M_J2)->property("Tag").toInt();
  TJoueur& joueur = Joueurs[side];
  // A library thinking for this side gives the turn up to the side's new player.
  if (FReflexion && FCoteReflexion == side) FReflexion->Abandonne();
  joueur.Libere();
  QString nom = item->text();
  // Only the first '&' is dropped: '&Humain' shows and matches as 'Humain'.
  const qsizetype esperluette = nom.indexOf(QLatin1Char('&'));
  if (esperluette >= 0) nom.remove(esperluette, 1);
  joueur.Nom = nom;
  (side == 1 ? lblJ1 : lblJ2)->setText(nom);
  // A human loads nothing, and a name with no discovered file leaves the side released with no
  // library loaded.
  if (nom == QStringLiteral("Humain")) return;
  const QString fichier = Decouverte::FichierDe(ListeJoueurs, nom);
  if (!fichier.isEmpty()) joueur.Charge(QDir::current().filePath(fichier));
}

void TEcrPrin::ChoisitJoueur(QMenu* menu, const QString& texte) {
  const QList<QAction*> items = menu->actions();
  // Index 0 is never matched, so the menu's first action can't be chosen this way.
  for (qsizetype i = 1; i < items.size(); ++i) {
    if (items[i]->text() == texte) {
      MJ_JoueurClick(items[i]);
      return;
    }
  }
}
