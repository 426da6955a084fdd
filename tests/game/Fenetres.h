#pragma once

// What the main window's tests share: the program's windows opened in a fixture folder,
// animation pauses counted instead of slept, and modal windows closed as they appear.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>

#include "game/Programme.h"
#include "game/UF_Vorpex.h"
#include "platform/Application.h"
#include "platform/Horloge.h"
#include "platform/TDrawGrid.h"
#include "players/HoteJoueur.h"
#include "tests/common/Enfants.h"

// Geometry in failure messages as numbers, not bytes.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
  *os << "QPoint(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os) {
  *os << "QSize(" << s.width() << " x " << s.height() << ")";
}

// Closes every modal window as soon as it shows, and remembers what it said.
class FermeModales {
 public:
  FermeModales() {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      QWidget* modale = QApplication::activeModalWidget();
      if (!modale) return;
      if (auto* message = qobject_cast<QMessageBox*>(modale)) {
        Textes.append(message->text());
      } else {
        Textes.append(modale->windowTitle());
      }
      modale->close();
    });
    FTimer.start();
  }
  QStringList Textes;

 private:
  QTimer FTimer;
};

// Steps played one per human wait, in order, from a timer that runs during the game.
class Scenario {
 public:
  explicit Scenario(std::deque<std::function<void()>> etapes) : FEtapes(std::move(etapes)) {
    FTimer.setInterval(1);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (!AttenteHumain || FEtapes.empty() || FEnCours) return;
      FEnCours = true;
      auto etape = std::move(FEtapes.front());
      FEtapes.pop_front();
      etape();
      FEnCours = false;
    });
    FTimer.start();
  }
  bool Fini() const { return FEtapes.empty(); }

 private:
  std::deque<std::function<void()>> FEtapes;
  QTimer FTimer;
  bool FEnCours = false;
};

class FenetresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HoteJoueur::Reglages().Programme = VORPEX_HOTE;
    FDormeur = Horloge::RemplaceDormeur([this](int ms) {
      ++Pauses;
      EXPECT_EQ(ms, 10);
    });
  }
  void TearDown() override {
    Programme.reset();
    Horloge::RemplaceDormeur(FDormeur);
    Application::ResetTerminated();
    QDir::setCurrent(FDossierInitial);
  }

  // Opens the program with that fixture folder as its working folder.
  TEcrPrin& Ouvre(const QString& dossier) {
    const QString chemin = QStringLiteral(VORPEX_FIXTURES_DIR "/") + dossier;
    EXPECT_TRUE(QDir(chemin).exists()) << chemin.toStdString();
    QDir::setCurrent(chemin);
    Programme = std::make_unique<TProgramme>();
    Programme->EcrPrin().show();
    return Programme->EcrPrin();
  }

  QAction* Item(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions()) {
      if (a->text() == caption) return a;
    }
    ADD_FAILURE() << "no item " << caption.toStdString();
    return nullptr;
  }

  // A point at the centre of a square (0..6 each) of the board, in widget coordinates.
  static QPoint CentreCase(TDrawGrid* grille, int col, int lig) {
    const TRect r = grille->CellRect(col + 1, lig + 1);
    return grille->contentsRect().topLeft() +
           QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  std::unique_ptr<TProgramme> Programme;
  int Pauses = 0;

 private:
  Horloge::TDormeur FDormeur;
  QString FDossierInitial = QDir::currentPath();
};
