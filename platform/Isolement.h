#pragma once

#include <cstdint>
#include <string>

// The sandbox a player runs in, made by the kernel rather than checked by us: namespaces of
// its own, limits, and a filter of system calls. Its processes are those of Processus.h.
namespace Isolement {

// Shuts the calling process, which has a single thread, into user, mount, network and IPC
// namespaces of its own: it is the superuser there and nobody outside, has no network, and
// sees every file read-only. False when the system refuses, with what it refused.
bool EntreDansLeBac(std::string& erreur);

// What a child of Divise does to itself before it runs code it does not trust.
struct TConfinement {
  bool Espaces = false;  // it has its namespaces of Divise: it mounts its own /proc
  // Bytes of private memory per process, over what it holds when confined; 0: no limit.
  std::uint64_t MemoireMax = 0;
};
// Done once by the process that makes the children, which has a single thread, for itself and
// all it will make (what a child inherits costs it nothing): a session of its own, no core
// dump, no way to gain a privilege by any exec, and a filter of system calls that refuses
// what would let successive games of a player share something (sockets, the kernel's
// keyrings, System V and POSIX IPC) or leave its session. It keeps the capabilities it holds,
// which making namespaces needs. False, with what failed, when something did.
bool Prepare(std::string& erreur);
// Takes the child, and all it will start, out of reach of everything else for good: it has a
// process group of its own in its parent's session, dies with its parent, sees its own
// processes in /proc, holds no capability, and has its memory
// limit. A crash near the memory limit ends it as TFin::Memoire says; the first process of
// namespaces, which its own signals cannot end, still ends by a crash's signal as any process
// does. False, with what failed, when something did.
bool Confine(const TConfinement& confinement, std::string& erreur);

}  // namespace Isolement
