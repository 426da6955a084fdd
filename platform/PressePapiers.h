#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The system clipboard: a text that any program can paste, and blocks under formats that
// programs register by name.
namespace PressePapiers {

// How the clipboard spells a format registered under Nom.
QString FormatEnregistre(const QString& Nom);

// Replaces what the clipboard holds by the text and the block under its format, together.
void Depose(const QString& Texte, const QString& Format, const QByteArray& Bloc);
// The block under a format, when the clipboard holds one.
std::optional<QByteArray> Bloc(const QString& Format);

}  // namespace PressePapiers
