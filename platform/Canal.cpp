// A channel of messages between two processes, with descriptors alongside.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/ErreurSysteme.h"
#include "platform/Processus.h"

namespace Processus {

// SOCK_SEQPACKET keeps message boundaries, so each Recois returns exactly the text of one Envoie.
// SOCK_CLOEXEC keeps both ends out of any program started with exec.
std::optional<std::pair<TCanal, TCanal>> TCanal::Paire(std::string& erreur) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) {
    erreur = ErreurSysteme("socketpair", errno);
    return std::nullopt;
  }
  return std::pair{TCanal(fds[0]), TCanal(fds[1])};
}

namespace {

// Recois reads at most this many bytes per message, and the socket drops whatever a longer message
// holds beyond them.
constexpr std::size_t kMessageMax = 64 * 1024;
// Both sides reserve control space for this many descriptors per message.
constexpr std::size_t kDescripteursMax = 8;

}  // namespace

bool TCanal::Envoie(std::string_view texte, const std::vector<int>& descripteurs) {
  iovec morceau{const_cast<char*>(texte.data()), texte.size()};
  msghdr m{};
  m.msg_iov = &morceau;
  m.msg_iovlen = 1;
  alignas(cmsghdr) char controle[CMSG_SPACE(sizeof(int) * kDescripteursMax)] = {};
  if (!descripteurs.empty()) {
    // Example: with 10 descriptors, n is 8, so only the first 8 are passed and the control block
    // is sized CMSG_SPACE(32).
    const std::size_t n = std::min(descripteurs.size(), kDescripteursMax);
    m.msg_control = controle;
    m.msg_controllen = CMSG_SPACE(sizeof(int) * n);
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * n);
    std::memcpy(CMSG_DATA(c), descripteurs.data(), sizeof(int) * n);
  }
  ssize_t n;
  // MSG_NOSIGNAL makes a peer that has closed its end produce EPIPE instead of SIGPIPE; an
  // interrupted send is simply tried again.
  do n = ::sendmsg(FFd.Fd(), &m, MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  // Success means the whole text went out as one message.
  return n == static_cast<ssize_t>(texte.size());
}

std::optional<TCanal::TMessage> TCanal::Recois(std::optional<std::chrono::milliseconds> limite,
                                               bool& fini) {
  fini = false;
  if (limite) {
    std::vector<bool> pret;
    // When a limit is given, a timeout or a failed wait returns nothing with fini still false, so
    // the caller can tell a timeout from a closed channel.
    if (!AttendsLecture({FFd.Fd()}, pret, *limite) || pret.empty() || !pret[0]) {
      return std::nullopt;
    }
  }
  // One buffer per thread, filled by the system: nothing to clear at each message.
  thread_local std::vector<char> tampon(kMessageMax);
  iovec morceau{tampon.data(), tampon.size()};
  msghdr m{};
  m.msg_iov = &morceau;
  m.msg_iovlen = 1;
  alignas(cmsghdr) char controle[CMSG_SPACE(sizeof(int) * kDescripteursMax)];
  m.msg_control = controle;
  m.msg_controllen = sizeof controle;
  ssize_t n;
  // MSG_CMSG_CLOEXEC marks every received descriptor close-on-exec from the moment it arrives.
  do n = ::recvmsg(FFd.Fd(), &m, MSG_CMSG_CLOEXEC);
  while (n < 0 && errno == EINTR);
  // Zero means the peer closed its end, and a negative value is an error; both end the channel
  // through fini.
  if (n <= 0) {
    fini = true;
    return std::nullopt;
  }
  TMessage message;
  message.Texte.assign(tampon.data(), static_cast<std::size_t>(n));
  for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    // Example: three descriptors give CMSG_LEN(12) - CMSG_LEN(0) = 12 bytes, and 12 / 4 = 3.
    const std::size_t nombre = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (std::size_t i = 0; i < nombre; ++i) {
      int fd;
      // The data that follows the control header need not be aligned for int, so each descriptor
      // is copied out byte by byte instead of being read through a cast.
      std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
      message.Descripteurs.emplace_back(fd);
    }
  }
  return message;
}

}  // namespace Processus
