// The process layer on real children: the descriptors they get, how they end, waiting with a
// time limit, and lines read from a pipe with one.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Isolement.h"
#include "platform/Processus.h"

namespace {

using namespace std::chrono_literals;

Processus::TProcessus Shell(const std::string& script, const Processus::TProcessus::THeritage& h) {
  std::string erreur;
  auto p = Processus::TProcessus::Lance("/bin/sh", {"-c", script}, h, erreur);
  EXPECT_TRUE(p) << erreur;
  return p ? std::move(*p) : Processus::TProcessus();
}

}  // namespace

TEST(Processus, AChildGetsTheDescriptorsHandedOverUnderTheirNumbersAndNoOther) {
  std::string erreur;
  auto tube = Processus::Tube(erreur);
  ASSERT_TRUE(tube) << erreur;
  // A descriptor of ours that is not handed over, at a number the child could write to.
  Processus::TDescripteur garde(::fcntl(tube->Ecriture.Fd(), F_DUPFD, 6));
  const std::string script =
      "echo ici >&5; echo " + std::to_string(garde.Fd()) + " >&" + std::to_string(garde.Fd());
  auto enfant = Shell(script, {{5, tube->Ecriture.Fd()}});
  const auto fin = enfant.Attends(10s);
  ASSERT_TRUE(fin);
  EXPECT_FALSE(fin->ParSignal);
  EXPECT_NE(fin->Code, 0);
  tube->Ecriture.Ferme();
  garde.Ferme();
  std::string tampon;
  EXPECT_EQ(Processus::LitLigne(tube->Lecture.Fd(), tampon, 10s), "ici");
  EXPECT_EQ(Processus::LitLigne(tube->Lecture.Fd(), tampon, 1s), std::nullopt);
}

// Out of our session: our terminal is not its terminal, and the scheduler shares the
// processor between its session and ours.
TEST(Processus, AChildLeadsASessionOfItsOwn) {
  std::string erreur;
  auto tube = Processus::Tube(erreur);
  ASSERT_TRUE(tube) << erreur;
  auto enfant = Shell(
      "read -r pid comm etat parent groupe session reste < /proc/self/stat; "
      "echo \"$pid $session\" >&5",
      {{5, tube->Ecriture.Fd()}});
  ASSERT_TRUE(enfant.Attends(10s));
  tube->Ecriture.Ferme();
  std::string tampon;
  const auto ligne = Processus::LitLigne(tube->Lecture.Fd(), tampon, 10s);
  ASSERT_TRUE(ligne);
  const std::string pid = ligne->substr(0, ligne->find(' '));
  EXPECT_EQ(*ligne, pid + " " + pid);
  EXPECT_NE(pid, std::to_string(::getsid(0)));
}

TEST(Processus, TellsHowAChildEnded) {
  const struct {
    const char* script;
    const char* texte;
  } cas[] = {
      {"exit 3", "code 3"},
      {"kill -SEGV $$", "signal 11 (SIGSEGV)"},
  };
  for (const auto& c : cas) {
    auto enfant = Shell(c.script, {});
    const auto fin = enfant.Attends(10s);
    ASSERT_TRUE(fin) << c.script;
    EXPECT_EQ(fin->Texte(), c.texte);
  }
}

TEST(Processus, WaitsNoLongerThanTheLimitAndKillsOnDemand) {
  auto enfant = Shell("sleep 30", {});
  EXPECT_EQ(enfant.Attends(20ms), std::nullopt);
  EXPECT_EQ(enfant.Fin(), std::nullopt);
  EXPECT_EQ(enfant.Tue().Texte(), "signal 9 (SIGKILL)");
}

TEST(Processus, ReadsLinesAsTheyComeAndGivesUpAtTheLimit) {
  std::string erreur;
  auto tube = Processus::Tube(erreur);
  ASSERT_TRUE(tube) << erreur;
  ASSERT_TRUE(Processus::EcritTout(tube->Ecriture.Fd(), "un\ndeux\ntr"));
  std::string tampon;
  EXPECT_EQ(Processus::LitLigne(tube->Lecture.Fd(), tampon, 1s), "un");
  EXPECT_EQ(Processus::LitLigne(tube->Lecture.Fd(), tampon, 1s), "deux");
  EXPECT_EQ(Processus::LitLigne(tube->Lecture.Fd(), tampon, 30ms), std::nullopt);
  EXPECT_EQ(tampon, "tr");
}

TEST(Processus, WritingToAPipeWithoutReaderFailsWithoutASignal) {
  std::string erreur;
  auto tube = Processus::Tube(erreur);
  ASSERT_TRUE(tube) << erreur;
  tube->Lecture.Ferme();
  EXPECT_FALSE(Processus::EcritTout(tube->Ecriture.Fd(), "perdu\n"));
}

// A child confined as a player is: the first and only process it sees, nothing it can write,
// no socket, and all that it starts ends with it.
TEST(Processus, AConfinedChildSeesOnlyItselfAndTakesAllItStartedWithIt) {
  std::string erreur;
  auto tube = Processus::Tube(erreur);
  ASSERT_TRUE(tube) << erreur;
  // The sandbox wants a process of a single thread: a child of the test's.
  const pid_t bac = ::fork();
  if (bac == 0) {
    if (!Isolement::EntreDansLeBac(erreur)) ::_exit(100);
    const Isolement::TConfinement confinement{true, 0};
    if (!Isolement::Prepare(erreur)) ::_exit(101);
    auto enfant = Processus::TProcessus::Divise(true, erreur);
    if (!enfant) ::_exit(102);
    if (enfant->EstCeluiCi()) {
      if (!Isolement::Confine(confinement, erreur)) ::_exit(103);
      int fautes = 0;
      if (::getpid() != 1) fautes |= 1;
      if (::open("/tmp/vorpex-isolement", O_WRONLY | O_CREAT, 0600) >= 0 || errno != EROFS) {
        fautes |= 2;
      }
      // Nothing that could outlive it for the next game to find: no socket, no System V IPC.
      if (::socket(AF_UNIX, SOCK_STREAM, 0) >= 0 || errno != EPERM) fautes |= 4;
      if (::shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600) >= 0 || errno != EPERM) fautes |= 4;
      if (::setsid() >= 0 || errno != EPERM) fautes |= 4;
      int visibles = 0;
      DIR* proc = ::opendir("/proc");
      while (const dirent* e = proc ? ::readdir(proc) : nullptr)
        visibles += std::atoi(e->d_name) > 0;
      if (visibles != 1) fautes |= 8;
      // The C library knows the thread it runs on: a player's abort() ends it by SIGABRT.
      static volatile sig_atomic_t recu = 0;
      ::signal(SIGUSR1, [](int) { recu = 1; });
      pthread_attr_t attributs;
      const bool fil = ::pthread_getattr_np(::pthread_self(), &attributs) == 0;
      if (fil) ::pthread_attr_destroy(&attributs);
      if (::raise(SIGUSR1) != 0 || !recu || !fil) fautes |= 16;
      // A child that would sleep long, and holds the pipe while it lives.
      if (::fork() == 0) {
        ::sleep(300);
        ::_exit(0);
      }
      ::_exit(fautes);
    }
    tube->Ecriture.Ferme();
    const auto fin = enfant->Attends(std::chrono::seconds(30));
    ::_exit(fin && !fin->ParSignal ? fin->Code : 104);
  }
  tube->Ecriture.Ferme();
  int statut = 0;
  ::waitpid(bac, &statut, 0);
  if (WIFEXITED(statut) && WEXITSTATUS(statut) == 100) GTEST_SKIP() << "no namespaces here";
  ASSERT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 0)
      << "faults, one bit each: pid, write, socket/IPC/session, /proc, thread";
  // Its child is gone with it: nobody holds the pipe any more.
  std::string tampon;
  EXPECT_FALSE(Processus::LitDisponible(tube->Lecture.Fd(), tampon));
}
