#pragma once

#include <QColor>
#include <QIcon>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/Carnet.h"
#include "platform/TDrawGrid.h"
#include "players/HoteJoueur.h"
#include "players/Joueur.h"
#include "regles/Regles.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class TForme;
class TPanneau;
class TEcrTournoi;
class TRevue;
namespace Journal {
struct TPartieLue;
}

// The game's state, shared by the main window's commands, the game loop and the board view.
extern TPlateau Damier;
extern std::uint8_t JoueurCourant;  // 0 before the first game; the winner after a game
extern TCoup CoupCourant;           // the move of the turn; its source holds the selection
extern bool AttenteHumain;
extern bool Selection;
extern Regles::TComptes NbPions;
extern TJoueur Joueurs[3];  // sides 1 and 2; entry 0 is unused
extern int TailleCase;
extern int Marge;
// A move that broke the rules, marked on the board by a replay that ends on it.
extern std::optional<TCoup> CoupRefuse;

// Empty square, side 1, side 2, rejected move.
QColor CouleursJoueurs(int code);

// The program's icon: a piece of each side on the board.
QIcon IconeVorpex();

// The main window: the board, the information panel and the menus; it runs the games.
class TEcrPrin : public QMainWindow {
  Q_OBJECT
 public:
  explicit TEcrPrin(QWidget* parent = nullptr);
  ~TEcrPrin() override;

  // Controls, named as designed.
  QMenu* M_Jeu;
  QAction* MJ_NouvPartie;
  QAction* MJ_Tournoi;
  QAction* MJ_Revoir;
  QAction* MJ_Enregistrer;
  QAction* MJ_Random;
  QAction* MJ_Quitter;
  QMenu* M_J1;
  QAction* MJ1_Hum;
  QMenu* M_J2;
  QAction* MJ2_Hum;
  QMenu* APropos1;
  QAction* Apropos2;
  TDrawGrid* Plateau;
  TPanneau* Infos;
  QLabel* lblJ1;
  QLabel* Total1;
  QLabel* lblJ2;
  QLabel* Total2;
  QListWidget* Coups;
  TForme* AQuiLeTour;

  // The libraries that discovery found usable, as "name=file".
  QStringList ListeJoueurs;

  TEcrTournoi* EcrTournoi() const { return FEcrTournoi.get(); }

  // Commands.
  void MJ_NouvPartieClick();
  void MJ_TournoiClick();
  void MJ_RevoirClick();
  void MJ_EnregistrerClick();
  // The tournament window's "Enregistrer…": the run's finished games, as one file.
  void EnregistreTournoiClick();
  void MJ_RandomClick();
  void MJ_QuitterClick();
  void Apropos2Click();

  // Players.
  void ChercheJoueurs();
  void MJ_JoueurClick(QAction* item);
  void ChoisitJoueur(QMenu* menu, const QString& texte);

  // The game.
  void JouePartie();
  void LancerTournoi();
  bool PartieEnCours() const { return FPartieEnCours; }

  // Recorded games: a replay of a match file's game, and the games saved in that format.
  void Revoit(const QString& chemin, const Journal::TPartieLue& partie);
  TRevue* Revue() const { return FRevue.get(); }
  // The game on the board: the one replayed, or else the last one played to its end.
  bool EnregistrePartie(const QString& chemin, QString& erreur);
  bool EnregistreTournoi(const QString& chemin, QString& erreur);
  const Carnet::TCarnet& CarnetDePartie() const { return FCarnet; }

  // The two piece counts of the information panel, from NbPions.
  void AfficheComptes();

  // The board view and the move list.
  void PlateauDrawCell(int col, int row, const TRect& rect);
  void DessineCase(int gc, int gr);
  void PoseCase(int col, int lig, std::uint8_t valeur);
  void JoueCoup(TCoup coup);
  void AjouteCoup(TCoup coup, std::uint8_t code);

  // Human input on the board.
  void PlateauMouseMove(int x, int y);
  void PlateauClick();

  void FormResize();
  // The area below the menu bar, which the board and the information panel share.
  int ClientWidth() const;
  int ClientHeight() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreeMenus();
  void CreeControles();
  QAction* AjouteJoueurMenu(QMenu* menu, const QString& caption);
  void FormCreate();
  void FormDestroy();
  void SetClientSize(int width, int height);
  void AfficheResultat();
  // The players of the two sides, as a match file names them.
  std::array<TIdentite::TJoueur, 2> JoueursDesCotes() const;
  // What Enregistrer writes; nothing, with the reason, when there is nothing to write.
  std::optional<Carnet::TFichier> PartieAEnregistrer(QString& erreur) const;
  std::optional<Carnet::TFichier> TournoiAEnregistrer(QString& erreur) const;
  // Runs a command that starts games; while a game runs, that game is ended first and the
  // command runs once it has unwound, so that no game loop ever runs inside another.
  void CommandeDeJeu(std::function<void()> commande);
  bool PartieAbandonnee() const { return FAbandon; }
  // The move of the side to move, from its library or from the mouse, with its time; a
  // player chosen for the side meanwhile plays the turn instead. Panne: the library failed,
  // as `echec` says.
  enum class TTour { Coup, Panne, Abandon };
  TTour DemandeCoup(std::uint8_t s, const TPlateau& copie, THote::TCoupRecu& echec);
  void PerdSurPanne(std::uint8_t s, const THote::TCoupRecu& echec);
  // A program plays one game per process: both sides' are made ready before the game's first
  // move, so that none starts up while the other side is on turn; and the game's end is told
  // to them, and their processes go, as the game is noted.
  void PrepareProgrammes();
  void FinitPartie();
  // The side's library thinks while the windows stay alive; given up with the game.
  THote::TCoupRecu AttendsLibrairie(std::uint8_t s, const TPlateau& copie);
  // The busy cursor over the playing surface, while a library thinks longer than a moment.
  void MontreReflexion(bool visible);

  QWidget* FClient;
  std::unique_ptr<TEcrTournoi> FEcrTournoi;
  bool FPartieEnCours = false;
  bool FAbandon = false;
  bool FCentree = false;
  std::function<void()> FCommandeEnAttente;
  Carnet::TCarnet FCarnet;
  std::vector<Carnet::TPartie> FPartiesTournoi;
  std::unique_ptr<TRevue> FRevue;
  // The move a library is thinking of, and its side, while the game waits for it.
  TCoupEnAttente* FReflexion = nullptr;
  std::uint8_t FCoteReflexion = 0;
  bool FReflexionVisible = false;
};
