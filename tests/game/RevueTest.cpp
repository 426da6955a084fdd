// Recorded games in the main window: games of the arena's matches and tournaments replayed,
// the window's own games saved and replayed, and everything that must be refused.
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/Controles.h"
#include "game/ListeCoups.h"
#include "game/Revue.h"
#include "journal/Fichiers.h"
#include "journal/Journal.h"
#include "platform/Couleurs.h"
#include "rowgrid/UC_RowGrid.h"
#include "tests/game/Fenetres.h"
#include "windows/UF_Tournoi.h"

namespace {

using nlohmann::json;

const QString kFixtures = QStringLiteral(VORPEX_FIXTURES_DIR "/");

// One temporary folder serves the whole test run: an arena file made by one test is reused by the
// others, and the folder is removed when the program exits.
QTemporaryDir& Dossier() {
  static QTemporaryDir dossier;
  return dossier;
}

// A file that vorpex-arene writes with these arguments, once per run.
QString Arene(const QString& nom, QStringList arguments) {
  // The arena runs only when the file is not there yet, so each file is produced once per run,
  // whichever test asks first.
  const QString chemin = Dossier().filePath(nom);
  if (!QFile::exists(chemin)) {
    QProcess arene;
    arene.setStandardOutputFile(QProcess::nullDevice());
    // The arena's standard output is discarded; its standard error shows up only in a failure
    // message.
    arguments << "--sortie" << chemin << "--silencieux";
    arene.start(VORPEX_ARENE, arguments);
    EXPECT_TRUE(arene.waitForFinished(60000));
    EXPECT_EQ(arene.exitCode(), 0)
        << nom.toStdString() << arene.readAllStandardError().toStdString();
  }
  return chemin;
}
// A match file between two fixture players.
QString Match(const QString& nom, const QString& a, const QString& b, int parties = 2) {
  // Each fixture path is passed whole; with the default of 2 games, match files hold games 1 and
  // 2.
  return Arene(nom, {kFixtures + a, kFixtures + b, "--parties", QString::number(parties)});
}
QString FerroxNaif() {
  return Match("ferrox-naif.jsonl", "ferrox/Ferrox.so", "ferrox/naif.so");
}
QString FerroxIllegal() {
  return Match("ferrox-illegal.jsonl", "ferrox/Ferrox.so", "arene/illegal.so");
}
// A round robin of two rounds among a cheater and two players of one name. The circle method
// pairs the last two first: games 1, 2, 7 and 8 are Double against DOUBLE; the cheater loses
// all of its own.
QString Tournoi() {
  // Three players make three pairings; at four games each the file holds 12 games, six per round,
  // which the menu test reads back.
  return Arene("tournoi.jsonl",
               {"tournoi", kFixtures + "arene/illegal.so", kFixtures + "divers/double1.so",
                kFixtures + "divers/double2.so", "--parties", "4"});
}

// A copy of the file with its first game changed.
QString Altere(const QString& fichier, const QString& nom,
               const std::function<void(json&)>& change) {
  // Only two lines are written, the first line as it was and the first game after the change, so
  // the copy holds game 1 alone.
  const QString copie = Dossier().filePath(nom);
  std::ifstream entree(fichier.toStdString());
  std::ofstream sortie(copie.toStdString());
  std::string l;
  std::getline(entree, l);
  sortie << l << '\n';
  std::getline(entree, l);
  json partie = json::parse(l);
  change(partie);
  sortie << partie.dump() << '\n';
  return copie;
}

// A line without a "partie" key counts as 0, so number 0 returns the file's first line.
json LigneDuFichier(const QString& chemin, int numero) {
  std::ifstream f(chemin.toStdString());
  for (std::string ligne; std::getline(f, ligne);) {
    const json j = json::parse(ligne);
    if (j.value("partie", 0) == numero) return j;
  }
  ADD_FAILURE() << "no game " << numero;
  return {};
}

// What the window must show at the end of a game's line, worked out from the rules alone:
// the board, the move list's rows and the counts.
struct TAttendu {
  TPlateau Plateau;
  QStringList Lignes;
  Regles::TComptes Pions;
  std::optional<TCoup> Refuse;
};
// Plays the opening's words and then the recorded moves from the start position, checking each is
// legal for the side to move and taking the next side from Regles::ApresCoup.
TAttendu Attendu(const json& ligne) {
  TAttendu a;
  Regles::PositionDepart(a.Plateau);
  std::vector<std::string> plis;
  std::istringstream ouverture(ligne["ouverture"].get<std::string>());
  for (std::string mot; ouverture >> mot;) plis.push_back(mot);
  for (const json& c : ligne["coups"]) plis.push_back(c.get<std::string>());
  std::uint8_t trait = 1;
  for (const std::string& pli : plis) {
    const TCoup coup = *Regles::LitNotation(pli);
    EXPECT_TRUE(Regles::EstLegal(a.Plateau, coup, trait)) << pli;
    a.Lignes.append(TexteCoup(coup, trait));
    Regles::AppliqueCoup(a.Plateau, coup, trait);
    trait = Regles::ApresCoup(a.Plateau, trait).Trait;
  }
  // A game lost by an illegal move gets the refused move, read from "detail", as a last row marked
  // 3; it is not applied, so the board and the counts stay as before it.
  if (ligne["raison"] == "illegal") {
    a.Refuse = Partie::LitRefuse(ligne["detail"].get<std::string>());
    a.Lignes.append(TexteCoup(*a.Refuse, 3));
  }
  a.Pions = Regles::Compte(a.Plateau);
  return a;
}

QString Texte(const QString& chemin) {
  QFile f(chemin);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
  return QString::fromUtf8(f.readAll());
}

QStringList Lignes(QListWidget* liste) {
  QStringList lignes;
  for (int i = 0; i < liste->count(); ++i) lignes.append(liste->item(i)->text());
  return lignes;
}

// Answers the dialogs of a command as a user would: the file to open or save, the game's
// number; and closes the messages, keeping what they said.
class Dialogues {
 public:
  // Every 5 ms the active modal is answered by its type: a file dialog gets the file, a number
  // dialog has its question and proposed number kept before the number is set, a message is kept
  // and closed.
  Dialogues(const QString& fichier, int numero) {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this, fichier, numero] {
      QWidget* modale = QApplication::activeModalWidget();
      if (auto* d = qobject_cast<QFileDialog*>(modale)) {
        d->selectFile(fichier);
        QMetaObject::invokeMethod(d, "accept");
      } else if (auto* d = qobject_cast<QInputDialog*>(modale)) {
        Question = d->labelText();
        Propose = d->intValue();
        d->setIntValue(numero);
        d->accept();
      } else if (auto* m = qobject_cast<QMessageBox*>(modale)) {
        Textes.append(m->text());
        m->close();
      }
    });
    FTimer.start();
  }
  QStringList Textes;
  QString Question;
  int Propose = 0;

 private:
  QTimer FTimer;
};

}  // namespace

class Revue : public FenetresTest {
 protected:
  TEcrPrin& Ecr() { return Programme->EcrPrin(); }
  // When the game cannot be read nothing is replayed, and whatever replay the window already holds
  // is returned, possibly null.
  TRevue* Revoit(const QString& fichier, int numero) {
    std::string erreur;
    const auto partie = Journal::PartieDuFichier(fichier.toStdString(), numero, erreur);
    EXPECT_TRUE(partie) << erreur;
    if (partie) Ecr().Revoit(fichier, *partie);
    return Ecr().Revue();
  }
  // The replay plays until it reaches its end.
  static void Joue(TRevue* revue) {
    // The fixture's sleeper never sleeps, so 100000 rounds of events bound the wait; a replay
    // still playing after them fails the check below.
    for (int i = 0; i < 100000 && revue->EnLecture(); ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(revue->EnLecture());
  }
  // A key pressed where the focus is in the main window: on the board.
  void Touche(int touche) { QTest::keyClick(Ecr().Plateau, static_cast<Qt::Key>(touche)); }
  // The board, the list and the counts are those that the rules give.
  void Montre(const TAttendu& a) {
    // The whole board is compared byte for byte with the board the rules give.
    EXPECT_EQ(std::memcmp(Damier, a.Plateau, sizeof Damier), 0);
    EXPECT_EQ(Lignes(Ecr().Coups), a.Lignes);
    EXPECT_EQ(Ecr().Coups->currentRow(), Ecr().Coups->count() - 1);
    EXPECT_EQ(Ecr().Total1->text(), QString::number(a.Pions[1]));
    EXPECT_EQ(Ecr().Total2->text(), QString::number(a.Pions[2]));
    // And so do the screen's squares, those of a refused move on red.
    QApplication::processEvents();
    for (int c = 0; c < 7; ++c) {
      for (int l = 0; l < 7; ++l) {
        const TRect r = Ecr().Plateau->CellRect(c + 1, l + 1);
        // A refused move's start and end squares, when empty, are expected in colour 3; every
        // other square shows the colour of what it holds, sampled at the cell's centre.
        const bool refus =
            a.Refuse && ((TCoupColDep(*a.Refuse) == c && TCoupLigDep(*a.Refuse) == l) ||
                         (TCoupColArr(*a.Refuse) == c && TCoupLigArr(*a.Refuse) == l));
        const std::uint8_t v = Regles::Case(a.Plateau, c, l);
        EXPECT_EQ(Ecr().Plateau->Image().pixelColor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2),
                  CouleursJoueurs(v == VORPEX_VIDE && refus ? 3 : v))
            << Regles::NomCase(c, l);
      }
    }
  }
  // Two pixels inside the cell's top-left corner, away from the piece at the centre, read the
  // square's background.
  QColor Fond(int c, int l) {
    const TRect r = Ecr().Plateau->CellRect(c + 1, l + 1);
    return Ecr().Plateau->Image().pixelColor(r.Left + 2, r.Top + 2);
  }
};

TEST_F(Revue, AnArenaGamePlaysToTheRulesFinalPositionWithoutRunningAPlayer) {
  Ouvre("comptage");
  const QString fichier = FerroxNaif();
  for (int numero : {1, 2}) {
    const json ligne = LigneDuFichier(fichier, numero);
    FermeModales modales;
    TRevue* revue = Revoit(fichier, numero);
    ASSERT_NE(revue, nullptr);
    EXPECT_EQ(Ecr().windowTitle(),
              QStringLiteral("Vorpex ! – ferrox-naif.jsonl, partie %1").arg(numero));
    // Side 1 is A in odd games, B in even ones.
    EXPECT_EQ(Ecr().lblJ1->text(), numero == 1 ? "A : Ferrox (V1.1)" : "B : Naif");
    EXPECT_EQ(Ecr().lblJ2->text(), numero == 1 ? "B : Naif" : "A : Ferrox (V1.1)");
    // The opening is on the board at once, the players' moves come one per animation.
    EXPECT_EQ(Ecr().Coups->count(), 4);
    const int pauses = Pauses;
    Joue(revue);
    EXPECT_EQ(revue->Position(), revue->Fin());
    EXPECT_GT(Pauses - pauses, 0);
    Montre(Attendu(ligne));
    // One end message per game, since each game gets its own FermeModales.
    ASSERT_EQ(modales.Textes.size(), 1);
    EXPECT_TRUE(modales.Textes[0].startsWith("Ferrox (V1.1) (A, côté"))
        << modales.Textes[0].toStdString();
  }
  // Saved while replayed: the match's first line and the game's line, as the arena wrote them.
  const QString copie = Dossier().filePath("copie-arene.jsonl");
  QString erreur;
  ASSERT_TRUE(Ecr().EnregistrePartie(copie, erreur)) << erreur.toStdString();
  const QStringList lignes = Texte(fichier).split('\n'), copiees = Texte(copie).split('\n');
  // Game 2 is the file's third line, after the first line and game 1; the empty last entry comes
  // from the final newline.
  EXPECT_EQ(copiees, (QStringList{lignes[0], lignes[2], ""}));

  // No library of the folder was loaded for a side.
  EXPECT_TRUE(HotesEnfants().empty());
  EXPECT_FALSE(Joueurs[1].EstVirtuel() || Joueurs[2].EstVirtuel());
}

TEST_F(Revue, ATournamentsGameIsReplayedBetweenItsOwnPlayers) {
  Ouvre("comptage");
  const QString fichier = Tournoi();
  // The second round's pair of the first pairing: its second game has B on side 1.
  const json ligne = LigneDuFichier(fichier, 8);
  ASSERT_EQ(ligne["joueurs"], json({{"A", "double1.so"}, {"B", "double2.so"}}));
  FermeModales modales;
  TRevue* revue = Revoit(fichier, 8);
  ASSERT_NE(revue, nullptr);
  EXPECT_EQ(Ecr().windowTitle(), "Vorpex ! – tournoi.jsonl, partie 8");
  // Labels carry the letter and the name with its file, side 1 first.
  EXPECT_EQ(Ecr().lblJ1->text(), "B : DOUBLE (double2.so)");
  EXPECT_EQ(Ecr().lblJ2->text(), "A : Double (double1.so)");
  EXPECT_EQ(Ecr().lblJ1->toolTip(), "DOUBLE (double2.so) (B, côté 1), fichier double2.so");
  Joue(revue);
  Montre(Attendu(ligne));
  ASSERT_EQ(modales.Textes.size(), 1);
  // The winner's side follows the letter: A plays side 2 in game 8, B side 1.
  EXPECT_TRUE(modales.Textes[0].startsWith(ligne["gagnant"] == "A"
                                               ? "Double (double1.so) (A, côté 2) gagne."
                                               : "DOUBLE (double2.so) (B, côté 1) gagne."))
      << modales.Textes[0].toStdString();

  // Saved while replayed: the tournament's first line and the game's line, as the arena wrote
  // them; and that file replays the game again.
  const QString copie = Dossier().filePath("copie-tournoi.jsonl");
  QString erreur;
  ASSERT_TRUE(Ecr().EnregistrePartie(copie, erreur)) << erreur.toStdString();
  const QStringList lignes = Texte(fichier).split('\n');
  // Game n is line n, the first line being 0, so the copy holds the first line and game 8.
  EXPECT_EQ(Texte(copie).split('\n'), (QStringList{lignes[0], lignes[8], ""}));
  std::string raison;
  // Reading the copy alone still finds game 8 under its own number.
  const auto relue = Journal::PartieDuFichier(copie.toStdString(), 8, raison);
  ASSERT_TRUE(relue) << raison;
  EXPECT_EQ(relue->Partie.Joueurs, (std::array<int, 2>{1, 2}));

  EXPECT_TRUE(HotesEnfants().empty());
  EXPECT_FALSE(Joueurs[1].EstVirtuel() || Joueurs[2].EstVirtuel());
}

TEST_F(Revue, TheMenuSaysWhichPlayersATournamentsNumbersMean) {
  Ouvre("ferrox");
  const QString fichier = Tournoi();
  // The number dialog gets 3; its question lists the first round's pairings and every game lost by
  // a fault.
  Dialogues dialogues(fichier, 3);
  Ecr().MJ_RevoirClick();
  EXPECT_EQ(dialogues.Question,
            "Le fichier contient 12 parties, numérotées de 1 à 12.\n"
            "Tournoi entre 3 joueurs ; au premier tour :\n"
            "  parties 1 et 2 : Double (double1.so) contre DOUBLE (double2.so)\n"
            "  parties 3 et 4 : Illegal (illegal.so) contre DOUBLE (double2.so)\n"
            "  parties 5 et 6 : Illegal (illegal.so) contre Double (double1.so)\n"
            "Chaque tour suivant, de 6 parties, reprend cet ordre.\n"
            "Perdues par une faute :\n"
            "  3 : Illegal (illegal.so), contre DOUBLE (double2.so)\n"
            "  4 : Illegal (illegal.so), contre DOUBLE (double2.so)\n"
            "  5 : Illegal (illegal.so), contre Double (double1.so)\n"
            "  6 : Illegal (illegal.so), contre Double (double1.so)\n"
            "  9 : Illegal (illegal.so), contre DOUBLE (double2.so)\n"
            "  10 : Illegal (illegal.so), contre DOUBLE (double2.so)\n"
            "  11 : Illegal (illegal.so), contre Double (double1.so)\n"
            "  12 : Illegal (illegal.so), contre Double (double1.so)\n"
            "Numéro de la partie à revoir :");
  // The number proposed is 3, the first game lost by a fault.
  EXPECT_EQ(dialogues.Propose, 3);
  TRevue* revue = Ecr().Revue();
  ASSERT_NE(revue, nullptr);
  // Game 3 is odd, so A, the cheater, plays side 1.
  EXPECT_EQ(Ecr().lblJ1->text(), "A : Illegal (illegal.so)");
  EXPECT_EQ(Ecr().lblJ2->text(), "B : DOUBLE (double2.so)");
  Joue(revue);
  // The cheater's move in red, and the end told with it.
  const json ligne = LigneDuFichier(fichier, 3);
  Montre(Attendu(ligne));
  ASSERT_EQ(dialogues.Textes.size(), 1);
  // The end message names the winner first, then the fault with the detail text as the arena wrote
  // it.
  EXPECT_TRUE(
      dialogues.Textes[0].startsWith("DOUBLE (double2.so) (B, côté 2) gagne.\nIllegal (illegal.so) "
                                     "(A, côté 1) a joué un coup illégal, " +
                                     QString::fromStdString(ligne["detail"].get<std::string>())))
      << dialogues.Textes[0].toStdString();
}

TEST_F(Revue, KeysAndTheMoveListMoveThroughTheGame) {
  Ouvre("ferrox");
  const QString fichier = FerroxNaif();
  const json ligne = LigneDuFichier(fichier, 1);
  FermeModales modales;
  TRevue* revue = Revoit(fichier, 1);
  // Revoit starts playing at once; this Space stops it so each key's effect can be checked on its
  // own.
  Touche(Qt::Key_Space);
  EXPECT_FALSE(revue->EnLecture()) << "Space pauses";
  const int fin = revue->Fin();

  Touche(Qt::Key_Home);
  EXPECT_EQ(revue->Position(), 0);
  TAttendu depart;
  Regles::PositionDepart(depart.Plateau);
  // Position 0 shows the start position with an empty list: 45 empty squares and 2 pieces per
  // side, side 1 to move.
  depart.Pions = {45, 2, 2};
  Montre(depart);
  EXPECT_EQ(Ecr().AQuiLeTour->BrushColor(), CouleursJoueurs(1));

  int pauses = Pauses;
  // One step forward adds one row and is animated.
  Touche(Qt::Key_Right);
  EXPECT_EQ(revue->Position(), 1);
  EXPECT_GT(Pauses, pauses) << "a move forward is animated";
  EXPECT_EQ(Ecr().Coups->count(), 1);

  Touche(Qt::Key_End);
  EXPECT_EQ(revue->Position(), fin);
  Montre(Attendu(ligne));
  EXPECT_EQ(modales.Textes.size(), 1) << "the end is told";

  pauses = Pauses;
  Touche(Qt::Key_Left);
  EXPECT_EQ(revue->Position(), fin - 1);
  // One step back leaves fin - 1 rows and is drawn without pauses.
  EXPECT_EQ(Ecr().Coups->count(), fin - 1);
  EXPECT_EQ(Pauses, pauses) << "a move back is not animated";

  QListWidget* liste = Ecr().Coups;
  // Clicking the row of index 2 goes to position 3, just after that row's move, and cuts the list
  // to 3 rows.
  QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                    liste->visualItemRect(liste->item(2)).center());
  EXPECT_EQ(revue->Position(), 3);
  EXPECT_EQ(liste->count(), 3);

  Touche(Qt::Key_Space);
  EXPECT_TRUE(revue->EnLecture());
  Joue(revue);
  EXPECT_EQ(revue->Position(), fin);
  // Playing to the end again tells the end a second time.
  EXPECT_EQ(modales.Textes.size(), 2);
  Touche(Qt::Key_Space);
  EXPECT_TRUE(revue->EnLecture()) << "Space at the end plays again from the start";
  EXPECT_EQ(revue->Position(), 0);
}

TEST_F(Revue, AnIllegalMoveIsMarkedUntilANewGameTakesTheBoard) {
  Ouvre("ferrox");
  const QString fichier = FerroxIllegal();
  const json ligne = LigneDuFichier(fichier, 2);
  ASSERT_EQ(ligne["raison"], "illegal");
  FermeModales modales;
  // Game 2 of this match ends on an illegal move; once played through, its two squares are red.
  TRevue* revue = Revoit(fichier, 2);
  Joue(revue);
  Montre(Attendu(ligne));
  const TCoup refuse = *Partie::LitRefuse(ligne["detail"].get<std::string>());
  const int cd = TCoupColDep(refuse), ld = TCoupLigDep(refuse);
  const int ca = TCoupColArr(refuse), la = TCoupLigArr(refuse);
  EXPECT_EQ(Fond(cd, ld), Couleurs::clRed());
  EXPECT_EQ(Fond(ca, la), Couleurs::clRed());
  // Picks a column among 3, 4 and 5 that neither square uses, to check an unrelated square of the
  // start row. Worked: a move from column 3 to column 4 gives 5.
  const int autre = cd != 3 && ca != 3 ? 3 : cd != 4 && ca != 4 ? 4 : 5;
  EXPECT_EQ(Fond(autre, ld), Couleurs::clWindow());
  ASSERT_EQ(modales.Textes.size(), 1);
  EXPECT_NE(
      modales.Textes[0].indexOf(QStringLiteral("Illegal (B, côté 1) a joué un coup illégal, ") +
                                QString::fromStdString(ligne["detail"].get<std::string>())),
      -1)
      << modales.Textes[0].toStdString();
  // One step back from the end removes the mark; End brings the last position back.
  Touche(Qt::Key_Left);
  EXPECT_EQ(Fond(cd, ld), Couleurs::clWindow()) << "only at the end";
  Touche(Qt::Key_End);

  // A new game gives the window back as it was before the replay.
  Item(Ecr().M_J1, "Ferrox (V1.1)")->trigger();
  Item(Ecr().M_J2, "Naif")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Ecr().lblJ1->text(), "B : Illegal") << "the replay keeps its names";
  Ecr().MJ_NouvPartieClick();
  EXPECT_EQ(Ecr().Revue(), nullptr);
  EXPECT_EQ(Ecr().windowTitle(), "Vorpex !");
  EXPECT_EQ(Ecr().lblJ1->text(), "Ferrox (V1.1)");
  EXPECT_EQ(Ecr().lblJ2->text(), "Naif");
  EXPECT_FALSE(CoupRefuse);
  EXPECT_NE(Fond(cd, ld), Couleurs::clRed());
}

TEST_F(Revue, TheMenuRefusesInWordsAndChangesNothing) {
  Ouvre("ferrox");
  const QString fichier = FerroxIllegal();
  // Game 1 with a move of side 1 made illegal, in a match and in a tournament; a tournament's
  // game that names players the schedule does not put there.
  const auto triche = [](json& partie) { partie["coups"][0] = "A1->D4"; };
  const QString trichematch = Altere(fichier, "triche.jsonl", triche);
  const QString trichetournoi = Altere(Tournoi(), "triche-tournoi.jsonl", triche);
  // Game 1's A player is replaced by a file that the schedule does not put there.
  const QString intrus = Altere(Tournoi(), "intrus.jsonl",
                                [](json& partie) { partie["joueurs"]["A"] = "illegal.so"; });
  const QString texte = Dossier().filePath("texte.jsonl");
  // A JSON line with no match header.
  std::ofstream(texte.toStdString()) << "{\"bonjour\":1}\n";
  const struct {
    QString fichier;
    int numero;
    QString attendu;
  } cas[] = {
      {texte, 1, "texte.jsonl : ce n'est pas un fichier de match de Vorpex"},
      {fichier, 9,
       "ferrox-illegal.jsonl : la partie 9 n'est pas dans ce fichier, qui en contient 2 autres"},
      {trichematch, 1, "triche.jsonl, ligne 2 : la partie 1 ne se rejoue pas : le coup 5 (A1->D4)"},
      {Tournoi(), 13,
       "tournoi.jsonl : la partie 13 n'est pas dans ce fichier, qui en contient 12 autres"},
      {trichetournoi, 1,
       "triche-tournoi.jsonl, ligne 2 : la partie 1 ne se rejoue pas : le coup 5 (A1->D4)"},
      {intrus, 1,
       "intrus.jsonl, ligne 2 : ce n'est pas une partie : « joueurs.A » n'est pas double1.so"},
  };
  // Each bad input must give one message containing the expected text and leave the window as at
  // start: no replay, plain title, empty list, JoueurCourant 0.
  for (const auto& c : cas) {
    Dialogues dialogues(c.fichier, c.numero);
    Ecr().MJ_RevoirClick();
    ASSERT_EQ(dialogues.Textes.size(), 1) << c.fichier.toStdString();
    EXPECT_TRUE(dialogues.Textes[0].contains(c.attendu)) << dialogues.Textes[0].toStdString();
    EXPECT_EQ(Ecr().Revue(), nullptr);
    EXPECT_EQ(Ecr().windowTitle(), "Vorpex !");
    EXPECT_EQ(Ecr().Coups->count(), 0);
    EXPECT_EQ(JoueurCourant, 0) << "the board is as the program started";
  }
  // A match file: the question names the games lost by a fault and offers the first.
  Dialogues dialogues(fichier, 2);
  Ecr().MJ_RevoirClick();
  EXPECT_TRUE(dialogues.Question.contains("Perdues par une faute : 1, 2"))
      << dialogues.Question.toStdString();
  EXPECT_EQ(dialogues.Propose, 1);
  ASSERT_NE(Ecr().Revue(), nullptr);
  EXPECT_EQ(Ecr().Revue()->Partie().Partie.Numero, 2);
}

TEST_F(Revue, ProgramRefusesABadCommandLineAndOpensNoWindow) {
  const QString fichier = FerroxNaif();
  const struct {
    QStringList arguments;
    int code;
    QString attendu;
  } cas[] = {
      {{"--revoir", fichier}, 1, "Vorpex : il manque le numéro de la partie à revoir (--partie N)"},
      {{"--partie", "2"}, 1, "Vorpex : --partie ne s'emploie qu'avec --revoir FICHIER"},
      {{"--revoir", fichier, "--partie", "zéro"}, 1, "« zéro » n'est pas un numéro de partie"},
      {{"--revoir=" + fichier, "--partie=5"}, 1, "la partie 5 n'est pas dans ce fichier"},
      {{"--revoir", kFixtures + "ferrox/Ferrox.so", "--partie", "1"},
       1,
       "ce n'est pas un fichier de match de Vorpex"},
      {{"--rejouer"}, 1, "Vorpex : argument inconnu « --rejouer »"},
      {{"--aide"}, 0, "Usage : Vorpex [--revoir FICHIER.jsonl --partie N]"},
      {{"--help"}, 0, "Usage : Vorpex [--revoir FICHIER.jsonl --partie N]"},
  };
  // Each case runs the program as its own process; errors are read on standard error, the help on
  // standard output.
  for (const auto& c : cas) {
    QProcess vorpex;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Help needs no display at all: no platform that could give one.
    if (c.code == 0) env.insert("QT_QPA_PLATFORM", "xcb"), env.remove("DISPLAY");
    vorpex.setProcessEnvironment(env);
    vorpex.start(VORPEX_PROGRAMME, c.arguments);
    ASSERT_TRUE(vorpex.waitForFinished(30000)) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(vorpex.exitCode(), c.code) << c.arguments.join(' ').toStdString();
    const QString dit =
        QString::fromUtf8(c.code ? vorpex.readAllStandardError() : vorpex.readAllStandardOutput());
    EXPECT_TRUE(dit.contains(c.attendu)) << dit.toStdString();
  }
}

TEST_F(Revue, AGamePlayedSavedAndReplayedEndsTheSame) {
  Ouvre("tricheurs");
  QString erreur;
  // Saving before any game has been played fails with that message.
  EXPECT_FALSE(Ecr().EnregistrePartie(Dossier().filePath("rien.jsonl"), erreur));
  EXPECT_EQ(erreur, "Aucune partie à enregistrer : jouez-en une d'abord.");
  const struct {
    const char* cote1;
    const char* cote2;
  } cas[] = {{"Honnete", "Honnete"}, {"Humain", "Tricheur 2"}};
  // With Honnete on side 1 no human waits, so the scenario's step runs only in the second case.
  for (const auto& c : cas) {
    Item(Ecr().M_J1, c.cote1)->trigger();
    Item(Ecr().M_J2, c.cote2)->trigger();
    // The human copies A1 to B2; the cheater then answers onto an occupied square.
    Scenario scenario({[this] {
      for (auto [col, lig] : {std::pair{0, 0}, std::pair{1, 1}}) {
        QTest::mouseClick(Ecr().Plateau, Qt::LeftButton, {}, CentreCase(Ecr().Plateau, col, lig));
      }
    }});
    FermeModales modales;
    Ecr().MJ_NouvPartieClick();
    TPlateau fin;
    std::memcpy(fin, Damier, sizeof fin);
    const QStringList lignes = Lignes(Ecr().Coups);
    // Worked: the first case saves to Honnete-Honnete.jsonl.
    const QString chemin = Dossier().filePath(QStringLiteral("%1-%2.jsonl").arg(c.cote1, c.cote2));
    ASSERT_TRUE(Ecr().EnregistrePartie(chemin, erreur)) << erreur.toStdString();

    // Number 0 gives the first line, number 1 the game.
    const json entete = LigneDuFichier(chemin, 0);
    const json partie = LigneDuFichier(chemin, 1);
    EXPECT_EQ(entete["match"]["joueurs"]["A"]["nom"], c.cote1);
    EXPECT_EQ(entete["match"]["joueurs"]["B"]["fichier"],
              std::string(c.cote2) == "Honnete" ? "honnete.so" : "triche2.so");
    EXPECT_EQ(partie["raison"], std::string(c.cote2) == "Honnete" ? "fin" : "illegal");
    // One time in nanoseconds per move of A.
    EXPECT_EQ(partie["mesures"]["A"]["ns"].size(), partie["mesures"]["A"]["coups"]);
    EXPECT_EQ(partie["mesures"]["A"]["coups"].get<std::size_t>() +
                  partie["mesures"]["B"]["coups"].get<std::size_t>(),
              lignes.size())
        << "a rejected move is timed too";

    // The saved file, replayed to its end, must give the same board and rows as the game played.
    TRevue* revue = Revoit(chemin, 1);
    ASSERT_NE(revue, nullptr);
    Touche(Qt::Key_End);
    EXPECT_EQ(std::memcmp(Damier, fin, sizeof fin), 0) << c.cote2;
    EXPECT_EQ(Lignes(Ecr().Coups), lignes);
    // Saved while replayed: the same game, under the same first line.
    const QString copie = Dossier().filePath("copie.jsonl");
    ASSERT_TRUE(Ecr().EnregistrePartie(copie, erreur));
    // Saving during the replay writes back the same game line and the same first line.
    EXPECT_EQ(LigneDuFichier(copie, 1), partie);
    EXPECT_EQ(LigneDuFichier(copie, 0), entete);
  }
}

TEST_F(Revue, ATournamentsGamesAreSavedAsOneFile) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  Ouvre("ferrox");
  Ecr().MJ_TournoiClick();
  TEcrTournoi* tournoi = Ecr().EcrTournoi();
  tournoi->cbSelJoueur->setEditText("Naif");
  tournoi->cbSelRef->setEditText("Ferrox (V1.1)");
  FermeModales modales;
  // Naif is the player tested, Ferrox the reference; the saved file then holds the tournament's 10
  // games as one match.
  tournoi->btnGo->click();

  const QString chemin = Dossier().filePath("tournoi.jsonl");
  QString erreur;
  ASSERT_TRUE(Ecr().EnregistreTournoi(chemin, erreur)) << erreur.toStdString();
  const json entete = LigneDuFichier(chemin, 0);
  EXPECT_EQ(entete["match"]["joueurs"]["A"]["nom"], "Naif");
  EXPECT_EQ(entete["match"]["parties"], 10);
  TRowGrid* grille = tournoi->Resultats;
  for (int g = 1; g <= 10; ++g) {
    // Games 1 to 5 have the tested player on side 1: odd numbers in a match file.
    const int numero = g <= 5 ? 2 * g - 1 : 2 * (g - 5);
    std::string raison;
    const auto lue = Journal::PartieDuFichier(chemin.toStdString(), numero, raison);
    ASSERT_TRUE(lue) << raison;
    const Regles::TComptes& pions = lue->Partie.Resultat.Pions;
    // Row g shows A's piece count in column 0 and B's in column 1, each taken from the side that
    // player had in that game.
    EXPECT_EQ(grille->CellText(0, g),
              QString::number(pions[static_cast<std::size_t>(lue->Partie.CoteDe(kA))]))
        << "game " << g;
    EXPECT_EQ(grille->CellText(1, g),
              QString::number(pions[static_cast<std::size_t>(lue->Partie.CoteDe(kB))]));
  }
}
