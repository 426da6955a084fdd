/*
 * Turns errno values into French messages meant for a user, with a fallback that gives the number.
 * Related codes share one message, such as EACCES with EPERM and EMFILE with ENFILE. The overloads
 * add a prefix naming the operation that failed, or take the errno value from a std::error_code.
 */
#include "platform/ErreurSysteme.h"

#include <cerrno>

std::string ErreurSysteme(int code) {
  switch (code) {
    case ENOENT:
      return "ce fichier ou l'un de ses dossiers n'existe pas";
    case EACCES:
    case EPERM:
      return "accès refusé";
    case EEXIST:
      return "ce fichier existe déjà";
    case EISDIR:
      return "c'est un dossier";
    case ENOTDIR:
      return "un élément du chemin n'est pas un dossier";
    case ENOSPC:
      return "plus de place sur le disque";
    case EROFS:
      return "système de fichiers en lecture seule";
    case ENAMETOOLONG:
      return "nom de fichier trop long";
    case EMFILE:
    case ENFILE:
      return "trop de fichiers ouverts";
    case EFBIG:
      return "fichier trop grand";
    case EIO:
      return "erreur d'entrée-sortie";
    case EXDEV:
      return "le fichier ne peut pas changer de système de fichiers";
    case ENOMEM:
      return "plus assez de mémoire";
    case EAGAIN:
      return "ressource momentanément indisponible";
    case EINVAL:
      return "argument invalide";
    case ENOSYS:
      return "appel inconnu de ce système";
    case EBADF:
      return "descripteur de fichier invalide";
    case ESRCH:
      return "aucun processus de ce numéro";
    case EBUSY:
      return "ressource occupée";
    default:
      // Example: an unlisted code such as 9999 gives "erreur du système n° 9999".
      return "erreur du système n° " + std::to_string(code);
  }
}

std::string ErreurSysteme(const std::string& quoi, int code) {
  // Example: ("seccomp", EPERM) gives "seccomp : accès refusé".
  return quoi + " : " + ErreurSysteme(code);
}

std::string ErreurSysteme(const std::error_code& code) {
  // The generic condition carries an errno value whatever the system's own codes are.
  return ErreurSysteme(code.default_error_condition().value());
}
