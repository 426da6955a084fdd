#pragma once

#include <QString>
#include <QStringList>

// What the program is asked on its command line: nothing, or a game of a match or tournament
// file to replay (Vorpex --revoir F.jsonl --partie N).
struct TArguments {
  QString Revoir;  // the file; empty: play as usual
  int Partie = 0;
  bool Aide = false;
  QString Erreur;  // in French; the program then starts nothing
};

// The arguments after the program's name, those of Qt already taken out.
TArguments LitArguments(const QStringList& arguments);

// How to call the program.
QString UsageVorpex();
