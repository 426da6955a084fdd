// A process that becomes a program: the exec of a player that is one (Processus.h).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ErreurSysteme.h"
#include "platform/Processus.h"

namespace Processus {

std::string Remplace(const std::string& programme, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(programme.c_str(), argv.data());
  return ErreurSysteme(programme, errno);
}

bool SansAttente(int fd) {
  const int drapeaux = ::fcntl(fd, F_GETFL);
  return drapeaux >= 0 && ::fcntl(fd, F_SETFL, drapeaux | O_NONBLOCK) == 0;
}

}  // namespace Processus
