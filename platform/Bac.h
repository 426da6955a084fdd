#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The sandbox of a player's host: made once per host, inherited by every process the host
// makes. It is a list of what the player is given, never a list of what it may not do:
//   - an empty root, a small read-only tmpfs entered with pivot_root, that holds read-only
//     binds of the system's programs and libraries (/usr and the links to it), of the few
//     files of /etc that the loader and interpreters read, of /dev/null, /dev/zero and
//     /dev/urandom, and of the player's own file or folder; and a /proc of the host's PID
//     namespace in which a process sees itself alone. No working folder, no home, no match
//     file;
//   - an identity that is no one's outside: uid and gid 0 inside are the caller's own ids
//     outside, or nobody's (65534) when the caller is root, with no supplementary group;
//   - namespaces of its own for users, mounts, PIDs, network (there is none), IPC and the
//     host name;
//   - Landlock where the kernel has it, as a second wall: files may be read and run, and
//     /dev/null alone written.
// Each game's process then gives itself what is its own alone (Confine).
namespace Bac {

// What a player reads, besides the system's files.
struct TContenu {
  // Each bound at its own path, read through its links: a library, or a program's description
  // and the files and folders its command names.
  std::vector<std::string> Fichiers;
  // The working folder, made in the root, where it shows only what Fichiers binds in it: a
  // program finds its own files there, and none of the other players' beside them.
  std::string Dossier;
};

// What the kernel gave, piece by piece.
struct TEtat {
  bool Espaces = false;   // without namespaces there is no sandbox at all
  bool Racine = false;    // the empty root
  bool Identite = false;  // uid 0 inside is not root outside
  bool Landlock = false;
  // Why each missing piece is missing, in French: "pas de Landlock (…)".
  std::vector<std::string> Refus;

  // The reasons in one line; empty when every piece is there.
  std::string Texte() const;
};

// Makes the sandbox around the calling process, which has a single thread and has not yet
// read any file of the player's. The calling process stays outside, waits for the one in the
// sandbox and ends as it ends: only the sandboxed one, the first of a new PID namespace,
// returns. Where the kernel refuses namespaces, the caller returns, with TEtat::Espaces false.
// Descriptors above 2 pass into the sandbox; the process outside keeps none of them.
TEtat Entre(const TContenu& contenu);

// In the sandbox: a descriptor that ends (reads as end of file) when the process outside is
// gone, to watch with the others; -1 without a sandbox.
int Exterieur();
// In the sandbox: the next process made in its PID namespace, whichever made it, gets number
// `dernier` + 1 (or the next free one), so that how many processes a game made tells nothing
// to the next one. False where the system does not let the host say it.
bool Renumerote(int dernier);

// What a game's process, just made by the host and not yet running any of the player's code,
// gives itself; all the rest it inherits from the host.
struct TLimites {
  int Processeur = -1;           // the processor it runs on, and all it starts; -1: any
  std::uint64_t MemoireMax = 0;  // bytes of address space over what it maps now; 0: none
  int Processus = 64;            // processes and threads of the host's player in all
  // A Landlock domain of its own: a process that runs a program becomes traceable again (the
  // system resets that at exec), and its siblings must neither see it nor reach it.
  bool Cloison = false;
};

// What the host, in its sandbox and still alone, does once for itself and all it will make:
// a session of its own, no core dump, no process of the same user that may trace it, no
// privilege to gain by any exec, and the host's filter of system calls, which refuses what
// would let successive games of a player share something or reach another process. It keeps
// the capabilities it holds in its namespace, which making a game's process needs. False,
// with what failed, when something did.
bool PrepareHote(std::string& erreur);
bool FiltreHote(std::string& erreur);
// The filter that each game's process adds for itself, made once by the host: the list of
// the calls a player is given, every other one failing as absent (ENOSYS).
struct TFiltre {
  std::vector<std::uint64_t> Instructions;  // the kernel's program; empty: none could be made
};
TFiltre FiltreJoueur();
bool Applique(const TFiltre& filtre);
// Landlock on the calling process: read and run whatever its root holds, write /dev/null
// alone, no network, no signal nor abstract socket outside its domain. False, with why,
// where the kernel has none.
bool Landlock(std::string& erreur);
// A Landlock domain of the calling process's own, nested in the host's, with the same rights
// (TLimites::Cloison). True where the kernel has no Landlock: there is nothing to add to.
bool Cloisonne(std::string& erreur);

// A process group of its own, death with its parent, its processor, its limits, no
// capability, and the player's filter. False, with what failed, when something did.
bool Confine(const TLimites& limites, const TFiltre& filtre, std::string& erreur);
// The host's processes that count with a player's under TLimites::Processus: the one outside
// the sandbox, the host, the next game's process, and one still ending.
inline constexpr int kProcessusDeLHote = 4;

}  // namespace Bac
