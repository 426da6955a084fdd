// The sandbox of Bac.h: namespaces, an empty root of read-only binds, an identity that is no
// one's outside, and Landlock (BacLandlock.cpp). Nothing here looks at what a player does: the
// kernel keeps it where it is.
#include "platform/Bac.h"

#include <fcntl.h>
#include <glob.h>
#include <grp.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ErreurSysteme.h"
#include "platform/Processus.h"

namespace Bac {

namespace {

// The root of the sandbox while it is built: a tmpfs mounted over /tmp in the new mount
// namespace, which nobody outside sees.
constexpr const char* kChantier = "/tmp";
// Outside ids of the sandbox's uid and gid 0 when the caller is root.
constexpr unsigned kPersonne = 65534;

int gExterieur = -1;
int gDernierPid = -1;  // the PID namespace's last number, to set

// What the system said of a call, in French.
std::string Systeme(const std::string& quoi, int code = errno) {
  return ErreurSysteme(quoi, code);
}

bool EcritFichier(const std::string& chemin, const std::string& texte, std::string& erreur) {
  const int fd = ::open(chemin.c_str(), O_WRONLY | O_CLOEXEC);
  const bool ok =
      fd >= 0 && ::write(fd, texte.data(), texte.size()) == static_cast<ssize_t>(texte.size());
  if (!ok) erreur = Systeme(chemin);
  if (fd >= 0) ::close(fd);
  return ok;
}

// The maps of a user namespace: its 0 is `uid`/`gid` outside.
bool EcritCorrespondances(const std::string& processus, unsigned uid, unsigned gid,
                          std::string& erreur) {
  return EcritFichier(processus + "/setgroups", "deny", erreur) &&
         EcritFichier(processus + "/uid_map", "0 " + std::to_string(uid) + " 1", erreur) &&
         EcritFichier(processus + "/gid_map", "0 " + std::to_string(gid) + " 1", erreur);
}

// One source of the root: its path, and a descriptor that names it whatever the sandbox's
// identity may later read of the path to it.
struct TSource {
  std::string Chemin;
  int Fd = -1;
  bool Dossier = false;
  std::string Lien;  // a symbolic link, made again as it is
};

// `suivie`: a link is read through, its target bound at its path: a player's own file may be
// a link to where it was built.
TSource Source(const std::string& chemin, bool suivie = false) {
  TSource s;
  s.Chemin = chemin;
  char cible[4096];
  const ssize_t n = suivie ? 0 : ::readlink(chemin.c_str(), cible, sizeof cible - 1);
  if (n > 0) {
    s.Lien.assign(cible, static_cast<std::size_t>(n));
    return s;
  }
  s.Fd = ::open(chemin.c_str(), O_PATH | O_CLOEXEC);
  struct stat st {};
  s.Dossier = s.Fd >= 0 && ::fstat(s.Fd, &st) == 0 && S_ISDIR(st.st_mode);
  return s;
}

// What the system's programs and libraries need, and the player's own.
std::vector<TSource> Sources(const TContenu& contenu) {
  std::vector<std::string> chemins = {"/usr",   "/bin",   "/sbin",  "/lib",
                                      "/lib32", "/lib64", "/libx32"};
  // The loader's cache and what interpreters read of /etc, nothing else of it.
  for (const char* e : {"/etc/ld.so.cache", "/etc/ld.so.conf", "/etc/ld.so.conf.d",
                        "/etc/alternatives", "/etc/localtime"}) {
    chemins.emplace_back(e);
  }
  for (const char* motif : {"/etc/python3*", "/etc/java-*"}) {
    glob_t trouves{};
    if (::glob(motif, 0, nullptr, &trouves) == 0) {
      for (std::size_t i = 0; i < trouves.gl_pathc; ++i) chemins.emplace_back(trouves.gl_pathv[i]);
    }
    ::globfree(&trouves);
  }
  for (const char* d : {"/dev/null", "/dev/zero", "/dev/urandom", "/dev/random"}) {
    chemins.emplace_back(d);
  }
  std::vector<TSource> sources;
  for (const std::string& c : chemins) {
    TSource s = Source(c);
    if (s.Fd >= 0 || !s.Lien.empty()) sources.push_back(std::move(s));
  }
  for (const std::string& f : contenu.Fichiers) {
    TSource s = Source(f, true);
    if (s.Fd >= 0) sources.push_back(std::move(s));
  }
  return sources;
}

// Makes the folders of `chemin` in the root being built.
void Dossiers(const std::filesystem::path& chemin) {
  std::filesystem::path p = kChantier;
  for (const auto& partie : chemin.relative_path()) {
    p /= partie;
    ::mkdir(p.c_str(), 0755);
  }
}

// The flags of a mount that a read-only bind of it must keep: the kernel refuses to drop
// those that were set before the namespace was made.
unsigned long DrapeauxDe(int fd) {
  struct statvfs s {};
  if (::fstatvfs(fd, &s) != 0) return MS_NOSUID | MS_NODEV;
  unsigned long d = 0;
  if (s.f_flag & ST_NOSUID) d |= MS_NOSUID;
  if (s.f_flag & ST_NODEV) d |= MS_NODEV;
  if (s.f_flag & ST_NOEXEC) d |= MS_NOEXEC;
  if (s.f_flag & ST_NOATIME) d |= MS_NOATIME;
  if (s.f_flag & ST_NODIRATIME) d |= MS_NODIRATIME;
  if (s.f_flag & ST_RELATIME) d |= MS_RELATIME;
  return d;
}

bool Lie(const TSource& s, std::string& erreur) {
  const std::filesystem::path ici = std::string(kChantier) + s.Chemin;
  Dossiers(std::filesystem::path(s.Chemin).parent_path());
  if (!s.Lien.empty()) {
    if (::symlink(s.Lien.c_str(), ici.c_str()) != 0 && errno != EEXIST) {
      erreur = Systeme("symlink " + s.Chemin);
      return false;
    }
    return true;
  }
  if (s.Dossier) {
    ::mkdir(ici.c_str(), 0755);
  } else {
    const int fd = ::open(ici.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0444);
    if (fd >= 0) ::close(fd);
  }
  const std::string source = "/proc/self/fd/" + std::to_string(s.Fd);
  if (::mount(source.c_str(), ici.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
    erreur = Systeme("mount --bind " + s.Chemin);
    return false;
  }
  const unsigned long garde = DrapeauxDe(s.Fd);
  if (::mount(nullptr, ici.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | garde,
              nullptr) != 0) {
    erreur = Systeme("mount -o remount,ro " + s.Chemin);
    return false;
  }
  return true;
}

bool EcritDansLaRacine(const char* chemin, const std::string& texte) {
  const std::string ici = std::string(kChantier) + chemin;
  const int fd = ::open(ici.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0444);
  const bool ok =
      fd >= 0 && ::write(fd, texte.data(), texte.size()) == static_cast<ssize_t>(texte.size());
  if (fd >= 0) ::close(fd);
  return ok;
}

// The root: a read-only tmpfs of binds, entered with pivot_root, the old root let go.
bool Racine(const std::vector<TSource>& sources, const TContenu& contenu, std::string& erreur) {
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    erreur = Systeme("mount --make-rprivate /");
    return false;
  }
  if (::mount("tmpfs", kChantier, "tmpfs", MS_NOSUID | MS_NODEV,
              "mode=0755,size=1m,nr_inodes=4k") != 0) {
    erreur = Systeme("mount tmpfs");
    return false;
  }
  for (const TSource& s : sources) {
    if (!Lie(s, erreur)) return false;
  }
  if (!contenu.Dossier.empty()) Dossiers(contenu.Dossier);
  // Names for the player's identity, so that asking who it is gets an answer.
  Dossiers("/etc");
  EcritDansLaRacine("/etc/passwd", "joueur:x:0:0:joueur:/:/usr/sbin/nologin\n");
  EcritDansLaRacine("/etc/group", "joueur:x:0:\n");
  Dossiers("/dev");
  for (const auto& [nom, cible] : {std::pair{"fd", "/proc/self/fd"},
                                   {"stdin", "/proc/self/fd/0"},
                                   {"stdout", "/proc/self/fd/1"},
                                   {"stderr", "/proc/self/fd/2"}}) {
    ::symlink(cible, (std::string(kChantier) + "/dev/" + nom).c_str());
  }
  Dossiers("/proc");
  // A process sees in it only what it may trace, that is itself: every process of the host is
  // left undumpable.
  if (::mount("proc", (std::string(kChantier) + "/proc").c_str(), "proc",
              MS_NOSUID | MS_NODEV | MS_NOEXEC | MS_RDONLY, "hidepid=invisible,subset=pid") != 0) {
    erreur = Systeme("mount proc");
    return false;
  }
  if (::mount(nullptr, kChantier, nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
              "mode=0755,size=1m,nr_inodes=4k") != 0) {
    erreur = Systeme("mount -o remount,ro tmpfs");
    return false;
  }
  if (::chdir(kChantier) != 0 || ::syscall(SYS_pivot_root, ".", ".") != 0) {
    erreur = Systeme("pivot_root");
    return false;
  }
  if (::umount2(".", MNT_DETACH) != 0) {
    erreur = Systeme("umount ancienne racine");
    return false;
  }
  const std::string travail = contenu.Dossier.empty() ? "/" : contenu.Dossier;
  if (::chdir(travail.c_str()) != 0) {
    erreur = Systeme("chdir " + travail);
    return false;
  }
  return true;
}

// A mount point as /proc/self/mountinfo writes it, with its escapes (\040 for a space...).
std::string SansEchappement(const std::string& texte) {
  std::string clair;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] == '\\' && i + 3 < texte.size()) {
      int code = 0;
      for (std::size_t k = i + 1; k <= i + 3; ++k) code = code * 8 + (texte[k] - '0');
      clair += static_cast<char>(code);
      i += 3;
    } else {
      clair += texte[i];
    }
  }
  return clair;
}

// The flags of a mount that a remount must keep: the system refuses to drop those that were
// set before the namespace was made.
unsigned long DrapeauxAGarder(const std::string& options) {
  static const struct {
    const char* nom;
    unsigned long drapeau;
  } kOptions[] = {{"nosuid", MS_NOSUID},         {"nodev", MS_NODEV},
                  {"noexec", MS_NOEXEC},         {"noatime", MS_NOATIME},
                  {"nodiratime", MS_NODIRATIME}, {"relatime", MS_RELATIME}};
  unsigned long drapeaux = 0;
  std::istringstream liste(options);
  for (std::string option; std::getline(liste, option, ',');) {
    for (const auto& o : kOptions) {
      if (option == o.nom) drapeaux |= o.drapeau;
    }
  }
  return drapeaux;
}

// Every mount of this namespace read-only, so that nothing a player can name is writable.
std::string ToutEnLectureSeule() {
  std::ifstream montages("/proc/self/mountinfo");
  if (!montages) return "/proc/self/mountinfo : illisible";
  for (std::string ligne; std::getline(montages, ligne);) {
    std::istringstream champs(ligne);
    std::string id, parent, numeros, racine, point, options;
    champs >> id >> parent >> numeros >> racine >> point >> options;
    if (options == "ro" || options.starts_with("ro,")) continue;
    const std::string chemin = SansEchappement(point);
    const unsigned long drapeaux = MS_REMOUNT | MS_BIND | MS_RDONLY | DrapeauxAGarder(options);
    // A mount hidden under another cannot be named, by us or by a player.
    if (::mount(nullptr, chemin.c_str(), nullptr, drapeaux, nullptr) != 0 && errno != ENOENT &&
        errno != EACCES) {
      return Systeme("mount " + chemin, errno);
    }
  }
  return {};
}

// No capability after any exec, and no way to gain one: what a process passes on to all the
// processes it makes. What it holds itself is for SansCapacite.
std::string SansPrivilegeAHeriter() {
  ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED | SECBIT_NO_SETUID_FIXUP |
                                 SECBIT_NO_SETUID_FIXUP_LOCKED | SECBIT_KEEP_CAPS_LOCKED);
  for (int cap = 0; cap <= CAP_LAST_CAP + 32; ++cap) {
    if (::prctl(PR_CAPBSET_DROP, cap) != 0 && errno == EINVAL) break;
  }
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
    return Systeme("PR_SET_NO_NEW_PRIVS", errno);
  }
  return {};
}

// The identity outside: a helper process, still root where it was made, writes the maps of
// the namespace that its parent enters, which a namespace's own process may not do for an id
// other than its own.
class TAide {
 public:
  explicit TAide(bool utile) {
    if (!utile || ::pipe2(FAller, O_CLOEXEC) != 0 || ::pipe2(FRetour, O_CLOEXEC) != 0) return;
    const pid_t parent = ::getpid();
    FPid = ::fork();
    if (FPid != 0) return;
    // It ends with its parent, whenever that goes: its parent's end of the pipe is the only
    // one left, and the parent-death signal covers a parent gone before the read.
    ::close(FAller[1]);
    ::close(FRetour[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    char c = 0;
    std::string erreur;
    const bool ok =
        ::read(FAller[0], &c, 1) == 1 &&
        EcritCorrespondances("/proc/" + std::to_string(::getppid()), kPersonne, kPersonne, erreur);
    const char r = ok ? 'o' : 'n';
    (void)!::write(FRetour[1], &r, 1);
    ::_exit(0);
  }
  // Has the maps written, and the helper's end reaped.
  bool Ecrit() {
    char c = 'g', r = 0;
    const bool ok = FPid > 0 && ::write(FAller[1], &c, 1) == 1 && ::read(FRetour[0], &r, 1) == 1;
    if (FPid > 0) ::waitpid(FPid, nullptr, 0);
    FPid = -1;
    return ok && r == 'o';
  }
  ~TAide() {
    if (FPid > 0) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
    }
    for (int fd : {FAller[0], FAller[1], FRetour[0], FRetour[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }

 private:
  pid_t FPid = -1;
  int FAller[2] = {-1, -1}, FRetour[2] = {-1, -1};
};

// Root of the machine itself, not of a user namespace that made it root: only that one can map
// the sandbox's ids to another's, and drop groups of its own.
bool RacineDuSysteme() {
  if (::geteuid() != 0) return false;
  std::ifstream correspondances("/proc/self/uid_map");
  unsigned long dedans = 1, dehors = 1, nombre = 0;
  correspondances >> dedans >> dehors >> nombre;
  return dedans == 0 && dehors == 0 && nombre == 4294967295ul;
}

// The process outside: it keeps nothing of the caller's, and ends as the sandboxed one does.
[[noreturn]] void AttendsLInterieur(pid_t interieur, int vie) {
  // It holds `vie` alone, whose end tells the sandboxed one that it is gone.
  if (vie != 3) ::dup2(vie, 3);
  ::syscall(SYS_close_range, 4, ~0u, 0);
  int statut = 0;
  while (::waitpid(interieur, &statut, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(statut)) {
    ::signal(WTERMSIG(statut), SIG_DFL);
    ::kill(::getpid(), WTERMSIG(statut));
  }
  ::_exit(WIFEXITED(statut) ? WEXITSTATUS(statut) : 127);
}

}  // namespace

TEtat Entre(const TContenu& contenu) {
  TEtat etat;
  const unsigned uid = ::geteuid(), gid = ::getegid();
  const bool racine = RacineDuSysteme();
  const pid_t parent = ::getppid();
  // Root's supplementary groups would still open files of those groups outside.
  if (racine && ::setgroups(0, nullptr) != 0) {
    etat.Refus.push_back(Systeme("setgroups"));
    return etat;
  }
  TAide aide(racine);
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID | CLONE_NEWNET | CLONE_NEWIPC |
                CLONE_NEWUTS) != 0) {
    // ENOSPC: the system's count of namespaces of its user is spent, or set to none.
    etat.Refus.push_back("pas d'espaces de noms (" +
                         (errno == ENOSPC ? std::string("unshare : plus aucun n'est permis, "
                                                        "user.max_user_namespaces")
                                          : Systeme("unshare")) +
                         ")");
    return etat;
  }
  etat.Espaces = true;
  std::string erreur;
  const bool maps = racine ? aide.Ecrit() : EcritCorrespondances("/proc/self", uid, gid, erreur);
  if (!maps) {
    // Without a map the namespace is of no use: nothing can be made in it.
    etat.Espaces = false;
    etat.Refus.push_back("pas d'espace de noms d'utilisateurs (" +
                         (erreur.empty() ? std::string("correspondances refusées") : erreur) + ")");
    return etat;
  }
  // Named while the caller's identity still reads every folder on the way to them.
  const std::vector<TSource> sources = Sources(contenu);
  if (racine && (::setresgid(0, 0, 0) != 0 || ::setresuid(0, 0, 0) != 0)) {
    etat.Refus.push_back(Systeme("setresuid"));
    return etat;
  }
  etat.Identite = true;
  int vie[2];
  if (::pipe2(vie, O_CLOEXEC) != 0) {
    etat.Refus.push_back(Systeme("pipe"));
    return etat;
  }
  const pid_t interieur = ::fork();
  if (interieur < 0) {
    etat.Refus.push_back(Systeme("fork"));
    return etat;
  }
  if (interieur > 0) {
    // A change of identity forgets the parent-death signal: it is asked for again, and the
    // parent may have gone in between.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(1);
    ::close(vie[0]);
    AttendsLInterieur(interieur, vie[1]);
  }
  ::close(vie[1]);
  gExterieur = vie[0];
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // No user namespace inside: a player could otherwise be root of one of its own.
  EcritFichier("/proc/sys/user/max_user_namespaces", "0", erreur);
  // Kept before the root hides the system's settings: it names the namespace of the process
  // that writes it, this one's.
  gDernierPid = ::open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
  if (Racine(sources, contenu, erreur)) {
    etat.Racine = true;
  } else {
    etat.Refus.push_back("pas de racine vide (" + erreur + ")");
    // The machine's files, then, but none of them writable.
    if (const std::string e = ToutEnLectureSeule(); !e.empty()) {
      etat.Espaces = false;
      etat.Refus.push_back(e);
    }
  }
  for (const TSource& s : sources) {
    if (s.Fd >= 0) ::close(s.Fd);
  }
  if (Landlock(erreur)) {
    etat.Landlock = true;
  } else {
    etat.Refus.push_back(erreur);
  }
  return etat;
}

int Exterieur() {
  return gExterieur;
}

bool Renumerote(int dernier) {
  const std::string texte = std::to_string(dernier);
  return gDernierPid >= 0 &&
         ::pwrite(gDernierPid, texte.data(), texte.size(), 0) == static_cast<ssize_t>(texte.size());
}

std::string TEtat::Texte() const {
  std::string texte;
  for (const std::string& r : Refus) texte += (texte.empty() ? "" : " ; ") + r;
  return texte;
}

bool PrepareHote(std::string& erreur) {
  // A session of its own, for it and its players: one that Lance started has it already.
  if (::getsid(0) != ::getpid() && ::setsid() < 0) {
    erreur = Systeme("setsid");
    return false;
  }
  // No other process of the same user may trace it, read its memory or reach its
  // descriptors, nor any it makes; none leaves a core dump.
  ::prctl(PR_SET_DUMPABLE, 0);
  const rlimit zero{0, 0};
  ::setrlimit(RLIMIT_CORE, &zero);
  if (std::string e = SansPrivilegeAHeriter(); !e.empty()) {
    erreur = e;
    return false;
  }
  return FiltreHote(erreur);
}

}  // namespace Bac
