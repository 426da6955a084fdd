// The commands that read and write match files: "Revoir une partie…" (of a match's or a
// tournament's file), "Enregistrer la partie…" and the tournament window's "Enregistrer…".
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

#include "game/Revue.h"
#include "game/UF_Vorpex.h"
#include "journal/Appellations.h"
#include "journal/Fichiers.h"
#include "players/Decouverte.h"
#include "windows/UF_Tournoi.h"

namespace {

// Both dialogs show match files first; a save typed without a suffix gets .jsonl added by
// Enregistrement.
const QString kFiltre = QStringLiteral("Fichiers de match (*.jsonl);;Tous les fichiers (*)");
// How many games, or pairings, the question lists at most: a tournament's take a line each.
constexpr std::size_t kListeMatch = 12, kListeTournoi = 8;

// A modal box with the program's name as its title and no icon; it returns once dismissed.
void Dit(QWidget* parent, const QString& texte) {
  QMessageBox message(QMessageBox::NoIcon, QStringLiteral("Vorpex !"), texte, QMessageBox::Ok,
                      parent);
  message.exec();
}

// A tournament's players as its lists call them.
QStringList Noms(const TIdentite& identite) {
  QStringList noms;
  for (const TIdentite::TJoueur& j : Journal::Inscrits(identite)) {
    noms.append(QString::fromStdString(j.Nom));
  }
  return noms;
}

// Which players a tournament's numbers mean: every round plays one pair of games of each
// pairing, in the same order, so the first round tells them all.
QString Appariements(const TIdentite& identite, const QStringList& noms) {
  // Round one lists each pairing in order with two games apiece: pairing p (counted from 0) plays
  // games 2p+1 and 2p+2, so the third pairing is games 5 and 6.
  const TCalendrier calendrier = identite.Tournoi->Calendrier();
  const std::vector<TCalendrier::TAppariement>& liste = calendrier.Appariements();
  QString texte = QStringLiteral("\nTournoi entre %1 joueurs ; au premier tour :")
                      .arg(identite.Tournoi->Joueurs.size());
  for (std::size_t p = 0; p < std::min(liste.size(), kListeTournoi); ++p) {
    texte += QStringLiteral("\n  parties %1 et %2 : %3 contre %4")
                 .arg(QString::number(2 * p + 1), QString::number(2 * p + 2),
                      noms[liste[p].Premier], noms[liste[p].Second]);
  }
  // Past eight pairings only the total is given: 10 pairings show eight lines, then '(10
  // appariements en tout)'.
  if (liste.size() > kListeTournoi) {
    texte += QStringLiteral("\n  … (%1 appariements en tout)").arg(liste.size());
  }
  // With more than two games per pairing, each later round spans twice the pairing count: 6
  // pairings give rounds of 12 games.
  if (calendrier.PartiesParAppariement() > 2) {
    texte += QStringLiteral("\nChaque tour suivant, de %1 parties, reprend cet ordre.")
                 .arg(2 * liste.size());
  }
  return texte;
}

// The first games lost by a fault: their numbers for a match, with who lost them to whom
// for a tournament.
QString Fautes(const Journal::TInventaire& inventaire) {
  // No fault gives no text, and the question goes straight from the game list to the prompt.
  if (inventaire.Fautes.empty()) return {};
  if (!inventaire.Identite.Tournoi) {
    QStringList fautes;
    // A match lists up to twelve numbers on one line, then an ellipsis if more games were lost by
    // a fault.
    for (std::size_t i = 0; i < std::min(inventaire.Fautes.size(), kListeMatch); ++i) {
      fautes.append(QString::number(inventaire.Fautes[i].Numero));
    }
    if (inventaire.Fautes.size() > kListeMatch) fautes.append(QStringLiteral("…"));
    return QStringLiteral("\nPerdues par une faute : ") + fautes.join(QStringLiteral(", "));
  }
  const QStringList noms = Noms(inventaire.Identite);
  QString texte = QStringLiteral("\nPerdues par une faute :");
  // A tournament gives one line per fault, up to eight, naming the faulting player and the
  // opponent by their indices in the list of entrants.
  for (std::size_t i = 0; i < std::min(inventaire.Fautes.size(), kListeTournoi); ++i) {
    const Journal::TInventaire::TFaute& f = inventaire.Fautes[i];
    texte += QStringLiteral("\n  %1 : %2, contre %3")
                 .arg(QString::number(f.Numero), noms[f.Fautif], noms[f.Adversaire]);
  }
  if (inventaire.Fautes.size() > kListeTournoi) texte += QStringLiteral("\n  …");
  return texte;
}

// The games the file holds, which players a number means in a tournament, the first games
// lost by a fault, then the question.
QString Question(const Journal::TInventaire& inventaire) {
  // Takes the lowest and highest numbers whatever their order in the file: {3, 7, 5} gives
  // 'numérotées de 3 à 7'.
  const auto [bas, haut] =
      std::minmax_element(inventaire.Numeros.begin(), inventaire.Numeros.end());
  QString texte = inventaire.Numeros.size() == 1
                      ? QStringLiteral("Le fichier contient une partie, la partie %1.").arg(*bas)
                      : QStringLiteral("Le fichier contient %1 parties, numérotées de %2 à %3.")
                            .arg(inventaire.Numeros.size())
                            .arg(*bas)
                            .arg(*haut);
  if (inventaire.Identite.Tournoi)
    texte += Appariements(inventaire.Identite, Noms(inventaire.Identite));
  return texte + Fautes(inventaire) + QStringLiteral("\nNuméro de la partie à revoir :");
}

// Proposes the file name in the current directory; a cancelled dialog returns an empty path, which
// callers take as no save.
QString Enregistrement(QWidget* parent, const QString& titre, const QString& nom) {
  QString chemin =
      QFileDialog::getSaveFileName(parent, titre, QDir::current().filePath(nom), kFiltre);
  // Only a name with no suffix gets one: 'partie' becomes 'partie.jsonl', while 'partie.txt' stays
  // as typed.
  if (!chemin.isEmpty() && QFileInfo(chemin).suffix().isEmpty()) chemin += QStringLiteral(".jsonl");
  return chemin;
}

bool Ecrit(const QString& chemin, const Carnet::TFichier& fichier, QString& erreur) {
  std::string raison;
  const bool ecrit =
      Journal::EcritFichier(chemin.toStdString(), fichier.Identite, fichier.Parties, raison);
  // erreur receives the writer's reason on success too, so callers read it only when false comes
  // back.
  erreur = QString::fromStdString(raison);
  return ecrit;
}

}  // namespace

// Sides 1 and 2 fill slots 0 and 1; a virtual player's file is looked up by name in the discovered
// list, and a human's stays empty.
std::array<TIdentite::TJoueur, 2> TEcrPrin::JoueursDesCotes() const {
  std::array<TIdentite::TJoueur, 2> joueurs;
  for (int s = 1; s <= 2; ++s) {
    const QString fichier =
        Joueurs[s].EstVirtuel() ? Decouverte::FichierDe(ListeJoueurs, Joueurs[s].Nom) : QString();
    joueurs[static_cast<std::size_t>(s - 1)] = {fichier.toStdString(),
                                                Joueurs[s].Nom.toStdString()};
  }
  return joueurs;
}

void TEcrPrin::Revoit(const QString& chemin, const Journal::TPartieLue& partie) {
  // The lambda holds its own copies of the path and the game; the new TRevue is built before the
  // assignment destroys any previous one.
  CommandeDeJeu(
      [this, chemin, partie] { FRevue = std::make_unique<TRevue>(*this, chemin, partie); });
}

void TEcrPrin::MJ_RevoirClick() {
  const QString chemin = QFileDialog::getOpenFileName(this, QStringLiteral("Revoir une partie"),
                                                      QDir::currentPath(), kFiltre);
  if (chemin.isEmpty()) return;
  std::string erreur;
  const std::optional<Journal::TInventaire> inventaire =
      Journal::Inventaire(chemin.toStdString(), erreur);
  // An unreadable file is reported with the reader's reason, and nothing else happens.
  if (!inventaire) return Dit(this, QString::fromStdString(erreur));
  bool ok = false;
  // The proposed number is the first game lost by a fault if there is one, else the first number
  // listed.
  const int premiere =
      inventaire->Fautes.empty() ? inventaire->Numeros.front() : inventaire->Fautes.front().Numero;
  const int numero = QInputDialog::getInt(this, QStringLiteral("Revoir une partie"),
                                          Question(*inventaire), premiere, 1, INT_MAX, 1, &ok);
  // Cancel leaves everything as it is.
  if (!ok) return;
  const std::optional<Journal::TPartieLue> partie =
      Journal::PartieDuFichier(chemin.toStdString(), numero, erreur);
  if (!partie) return Dit(this, QString::fromStdString(erreur));
  Revoit(chemin, *partie);
}

// Picks what 'Enregistrer la partie' saves: a game under review first, even while another is being
// played; otherwise it refuses a running game, then an empty record, and finally takes the last
// finished game.
std::optional<Carnet::TFichier> TEcrPrin::PartieAEnregistrer(QString& erreur) const {
  // The reviewed game is saved alone, under its own file's identity.
  if (FRevue) return Carnet::TFichier{FRevue->Partie().Identite, {FRevue->Partie().Partie}};
  if (FPartieEnCours) {
    erreur = QStringLiteral(
        "La partie en cours n'est pas finie : elle pourra être enregistrée "
        "à sa fin.");
  } else if (!FCarnet.Derniere()) {
    erreur = QStringLiteral("Aucune partie à enregistrer : jouez-en une d'abord.");
  } else {
    return Carnet::FichierDePartie(*FCarnet.Derniere());
  }
  return std::nullopt;
}

bool TEcrPrin::EnregistrePartie(const QString& chemin, QString& erreur) {
  const std::optional<Carnet::TFichier> fichier = PartieAEnregistrer(erreur);
  // Ecrit runs only once a game is found; erreur holds the reason from whichever step failed.
  return fichier && Ecrit(chemin, *fichier, erreur);
}

void TEcrPrin::MJ_EnregistrerClick() {
  QString erreur;
  const std::optional<Carnet::TFichier> fichier = PartieAEnregistrer(erreur);
  if (!fichier) return Dit(this, erreur);
  // A reviewed game suggests its number, e.g. 'partie-7.jsonl' for game 7; anything else suggests
  // 'partie.jsonl'.
  const QString nom = FRevue ? QStringLiteral("partie-%1.jsonl").arg(FRevue->Partie().Partie.Numero)
                             : QStringLiteral("partie.jsonl");
  const QString chemin = Enregistrement(this, QStringLiteral("Enregistrer la partie"), nom);
  // An empty path means the dialog was cancelled: no write and no message.
  if (!chemin.isEmpty() && !Ecrit(chemin, *fichier, erreur)) Dit(this, erreur);
}

std::optional<Carnet::TFichier> TEcrPrin::TournoiAEnregistrer(QString& erreur) const {
  std::string raison;
  std::optional<Carnet::TFichier> fichier = Carnet::FichierDeTournoi(FPartiesTournoi, raison);
  // The collector's reason is wrapped into one sentence for the message box.
  if (!fichier)
    erreur = QStringLiteral("Rien à enregistrer : %1.").arg(QString::fromStdString(raison));
  return fichier;
}

bool TEcrPrin::EnregistreTournoi(const QString& chemin, QString& erreur) {
  const std::optional<Carnet::TFichier> fichier = TournoiAEnregistrer(erreur);
  return fichier && Ecrit(chemin, *fichier, erreur);
}

void TEcrPrin::EnregistreTournoiClick() {
  QString erreur;
  const std::optional<Carnet::TFichier> fichier = TournoiAEnregistrer(erreur);
  // The messages and the dialog belong to the tournament window, where the command was given.
  if (!fichier) return Dit(EcrTournoi(), erreur);
  const QString chemin =
      Enregistrement(EcrTournoi(), QStringLiteral("Enregistrer les parties du tournoi"),
                     QStringLiteral("tournoi.jsonl"));
  if (!chemin.isEmpty() && !Ecrit(chemin, *fichier, erreur)) Dit(EcrTournoi(), erreur);
}
