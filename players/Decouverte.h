#pragma once

#include <QString>
#include <QStringList>
#include <iostream>

// Discovery of the virtual players of a folder.
namespace Decouverte {

// Every entry of the folder whose name ends with the system's library suffix (folders and
// hidden entries included) is loaded, asked its board size and then its name, and released,
// in the sandboxed processes of a few hosts side by side; every program's description
// (.joueur) is read and its program started, in a host of its own, and asked its name. Returns
// "name=file" for each library that exports both and plays on 7 × 7, sorted once without regard to
// case by the rules of the user's locale. Each library refused is told to `refus` in one line, in
// the folder's order, with its file and the reason: a library that exits, crashes or hangs while it
// is examined is refused for that. A system that refuses the sandbox is told there too.
QStringList ListeJoueurs(const QString& dossier, std::ostream& refus = std::cerr);

// The caption of an entry: its text before the first "=".
QString NomEntree(const QString& entree);
// The file of the first entry named nom (without regard to case), or an empty text.
QString FichierDe(const QStringList& liste, const QString& nom);

}  // namespace Decouverte
