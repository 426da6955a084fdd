// The process layer on real children: the descriptors they get, how they end, waiting with a
// time limit, and lines read from a pipe with one.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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
