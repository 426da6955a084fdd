/*
 * Puts a text and one block under a format on the system clipboard as a single QMimeData, and
 * reads the block back; on Windows a registered name takes Qt's Windows MIME spelling.
 */
#include "platform/PressePapiers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

namespace PressePapiers {

QString FormatEnregistre(const QString& Nom) {
#ifdef Q_OS_WIN
  return QString("application/x-qt-windows-mime;value=\"%1\"").arg(Nom);
#else
  return Nom;
#endif
}

void Depose(const QString& Texte, const QString& Format, const QByteArray& Bloc) {
  auto donnees = std::make_unique<QMimeData>();
  donnees->setData(Format, Bloc);
  donnees->setText(Texte);
  // The clipboard owns the data from here on.
  QGuiApplication::clipboard()->setMimeData(donnees.release());
}

std::optional<QByteArray> Bloc(const QString& Format) {
  const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
  // No data, or data without the format, gives nothing rather than an empty block.
  if (!donnees || !donnees->hasFormat(Format)) return std::nullopt;
  return donnees->data(Format);
}

}  // namespace PressePapiers
