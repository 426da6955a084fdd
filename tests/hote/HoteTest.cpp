// A player library in its host process, through the client: judged as the game judges it,
// asked for moves, and whatever it does wrong turns into a status.
#include <gtest/gtest.h>

#include <thread>

#include "hote/Hote.h"
#include "regles/Regles.h"
#include "tests/common/Enfants.h"

namespace {

using namespace std::chrono_literals;

// Joins a path relative to the fixtures folder with a plain '/', so "ferrox/Ferrox.so" names a
// file two levels down.
std::string Fixture(const std::string& chemin) {
  return std::string(VORPEX_FIXTURES_DIR) + "/" + chemin;
}

// Every setting keeps its default except Programme, which is the host executable given at compile
// time as VORPEX_HOTE.
THote::TReglages Reglages() {
  THote::TReglages r;
  r.Programme = VORPEX_HOTE;
  return r;
}

// Asks side 1 for a move from the starting position with a 10 s limit. It returns the move even
// when an EXPECT fails, so callers can compare first moves across calls and reloads.
TCoup PremierCoup(THote& hote) {
  TPlateau p;
  Regles::PositionDepart(p);
  const THote::TCoupRecu r = hote.Joue(p, 1, 10s);
  EXPECT_EQ(r.Statut, THote::TStatut::Ok) << r.Detail;
  EXPECT_TRUE(Regles::EstLegal(p, r.Coup, 1));
  return r.Coup;
}

}  // namespace

TEST(Hote, JudgesTheReferencePlayerAndPlaysItsMovesWithTheirTimes) {
  THote hote(Fixture("ferrox/Ferrox.so"), Reglages());
  // The judgement must be usable before any move is asked for. ASSERT stops here with the refusal
  // reason.
  ASSERT_TRUE(hote.Jugement().Utilisable) << hote.Jugement().Raison;
  EXPECT_EQ(hote.Jugement().Nom(), "Ferrox (V1.1)");
  EXPECT_EQ(hote.Jugement().Taille(), 7);

  TPlateau p;
  Regles::PositionDepart(p);
  std::uint8_t trait = 1;
  // Twenty plies from the start. The side to move comes from ApresCoup after each move is applied,
  // so it follows what the rules decide rather than a plain 1/2 alternation.
  for (int pli = 0; pli < 20; ++pli) {
    const THote::TCoupRecu r = hote.Joue(p, trait, 10s);
    ASSERT_EQ(r.Statut, THote::TStatut::Ok) << r.Detail;
    ASSERT_TRUE(Regles::EstLegal(p, r.Coup, trait)) << Regles::Notation(r.Coup);
    // Each move carries a nonzero time and cycle count, and this player never writes into the
    // board it is given.
    EXPECT_GT(r.Ns, 0u);
    EXPECT_GT(r.Cycles, 0u);
    EXPECT_FALSE(r.PlateauEcrit);
    Regles::AppliqueCoup(p, r.Coup, trait);
    trait = Regles::ApresCoup(p, trait).Trait;
  }
}

TEST(Hote, RefusesWhatTheGameRefusesAndALibraryWithoutComputeMove) {
  const struct {
    const char* fichier;
    const char* raison;  // the start of it
  } cas[] = {
      {"divers/y.so", "ne se charge pas ("},
      {"divers/absent.so", "ne se charge pas ("},
      {"divers/taille8.so", "GetBoardSize rend 8 au lieu de 7"},
      {"divers/sansnom.so", "n'exporte pas GetPlayerName"},
      {"divers/sanscalcul.so", "n'exporte pas ComputeMove"},
      {"noms/nom300.so", "GetPlayerName écrit au-delà"},
  };
  // Each case is refused at judgement. No host is left running, and Panne stays empty because a
  // refusal is neither a crash nor a hang.
  for (const auto& c : cas) {
    THote hote(Fixture(c.fichier), Reglages());
    EXPECT_FALSE(hote.Jugement().Utilisable) << c.fichier;
    // rfind with position 0 can only match at the start, so this tests that the reason begins with
    // the expected text.
    EXPECT_EQ(hote.Jugement().Raison.rfind(c.raison, 0), 0u) << hote.Jugement().Raison;
    EXPECT_FALSE(hote.EnMarche()) << c.fichier;
    EXPECT_FALSE(hote.Jugement().Panne) << c.fichier;
  }
}

// The host announces each call into the library before it makes it.
TEST(Hote, BlamesACrashOrAHangWhileJudgingOnTheCallUnderWay) {
  THote::TReglages reglages = Reglages();
  // Long enough for a sanitized host to start on a busy machine: the wait for its first
  // line counts too.
  reglages.LimiteChargement = 2s;
  const struct {
    const char* fichier;
    const char* appel;
    THote::TStatut statut;
    const char* raison;
  } cas[] = {
      {"verif/plante.so", "GetPlayerName", THote::TStatut::Plantage,
       "l'hôte s'est arrêté pendant « GetPlayerName » (signal 11 (SIGSEGV))"},
      {"verif/bloque.so", "GetBoardSize", THote::TStatut::Temps,
       "l'hôte ne répond pas pendant « GetBoardSize » en 2000 ms"},
  };
  // Panne names the library call that was under way and how it failed. The hang's reason quotes
  // 2000 ms, which is the LimiteChargement set above.
  for (const auto& c : cas) {
    THote hote(Fixture(c.fichier), reglages);
    const THote::TJugement& j = hote.Jugement();
    EXPECT_FALSE(j.Utilisable) << c.fichier;
    ASSERT_TRUE(j.Panne) << c.fichier;
    EXPECT_EQ(j.Panne->Appel, c.appel);
    EXPECT_EQ(j.Panne->Statut, c.statut) << c.fichier;
    EXPECT_EQ(j.Raison, c.raison);
    EXPECT_FALSE(hote.EnMarche()) << c.fichier;
  }
}

// The judgement in full: the name read twice, and whether the system keeps the library.
TEST(Hote, TellsTheCheckerWhatDiscoveryWouldFind) {
  // nom256 writes past the name it counts yet stays usable. The second reading, NomSurFond, also
  // stays within the 256 bytes.
  THote nom256(Fixture("noms/nom256.so"), Reglages());
  EXPECT_TRUE(nom256.Jugement().Utilisable) << nom256.Jugement().Raison;
  EXPECT_EQ(nom256.Jugement().Examen.Nom.Nom, "Juste");
  EXPECT_TRUE(nom256.Jugement().Examen.Nom.AuDelaDuCompte);
  ASSERT_TRUE(nom256.Jugement().NomSurFond);
  EXPECT_FALSE(nom256.Jugement().NomSurFond->AuDelaDes256);

  const THote sansCalcul(Fixture("divers/sanscalcul.so"), Reglages());
  EXPECT_TRUE(sansCalcul.Jugement().Examen.Utilisable());
  EXPECT_FALSE(sansCalcul.Jugement().Examen.AComputeMove);

  // Gardee tells whether the system keeps the library after its release: varie is not kept, tenace
  // is.
  EXPECT_FALSE(THote(Fixture("arene/varie.so"), Reglages()).Jugement().Gardee);
  EXPECT_TRUE(THote(Fixture("arene/tenace.so"), Reglages()).Jugement().Gardee);
}

// Discovery's examination alone, of a folder's libraries one after the other: a refusal, a
// crash, an exit or a hang costs only that library's verdict.
TEST(Hote, ExaminesLibrariesInTurnWithAVerdictForEach) {
  THote::TReglages reglages = Reglages();
  reglages.LimiteChargement = 2s;
  const struct {
    const char* fichier;
    const char* raison;  // empty: usable
  } cas[] = {
      {"divers/premier.so", ""},
      {"divers/taille8.so", "GetBoardSize rend 8 au lieu de 7"},
      {"arene/tenace.so", ""},  // stays loaded after its release
      {"verif/plante.so", "l'hôte s'est arrêté pendant « GetPlayerName » (signal 11 (SIGSEGV))"},
      {"defaillances/sort.so", "l'hôte s'est arrêté pendant « chargement » (code 3)"},
      {"verif/bloque.so", "l'hôte ne répond pas pendant « GetBoardSize » en 2000 ms"},
      {"noms/nom256.so", ""},
  };
  std::vector<std::string> chemins;
  for (const auto& c : cas) chemins.push_back(Fixture(c.fichier));
  // One call examines every path and returns one verdict per path in the same order. That is why
  // verdicts and cases are compared by index.
  const std::vector<THote::TJugement> verdicts = THote::Examine(chemins, reglages);
  ASSERT_EQ(verdicts.size(), std::size(cas));
  for (std::size_t i = 0; i < verdicts.size(); ++i) {
    EXPECT_EQ(verdicts[i].Raison, cas[i].raison) << cas[i].fichier;
    // An empty expected reason, whose first character is 0, stands for a usable library.
    EXPECT_EQ(verdicts[i].Utilisable, *cas[i].raison == 0) << cas[i].fichier;
  }
  EXPECT_EQ(verdicts.back().Nom(), "Juste");
  // The first verdict has no second reading of its name, even though that library is usable.
  EXPECT_FALSE(verdicts.front().NomSurFond) << "discovery reads a name once";
  // Even after a crash, an exit and a hang among the cases, no host child process is left.
  EXPECT_TRUE(HotesEnfants().empty());
}

TEST(Hote, SaysWhetherComputeMoveWroteIntoTheBoardItWasGiven) {
  THote hote(Fixture("verif/ecritdamier.so"), Reglages());
  TPlateau p;
  Regles::PositionDepart(p);
  // ecritdamier writes into the board it is given, yet the reply is still Ok and its move is legal
  // on the test's own board.
  const THote::TCoupRecu r = hote.Joue(p, 1, 10s);
  ASSERT_EQ(r.Statut, THote::TStatut::Ok) << r.Detail;
  EXPECT_TRUE(r.PlateauEcrit);
  EXPECT_TRUE(Regles::EstLegal(p, r.Coup, 1));
}

TEST(Hote, EachFaultBecomesItsStatusAndTheNextLoadStartsAFreshHost) {
  const struct {
    const char* fichier;
    THote::TStatut statut;
    const char* detail;
  } cas[] = {
      {"arene/plante.so", THote::TStatut::Plantage, "l'hôte s'est arrêté (signal 11 (SIGSEGV))"},
      {"arene/boucle.so", THote::TStatut::Temps, "pas de réponse en 300 ms"},
      {"arene/corrompt.so", THote::TStatut::Reponse, "réponse altérée"},
  };
  // Each fault is met twice. Each time Recharge must bring up a host again after the previous
  // fault ended one, and the same status and detail must come back. Only a crash carries Fin.
  for (const auto& c : cas) {
    THote hote(Fixture(c.fichier), Reglages());
    ASSERT_TRUE(hote.Jugement().Utilisable) << hote.Jugement().Raison;
    TPlateau p;
    Regles::PositionDepart(p);
    for (int fois = 0; fois < 2; ++fois) {
      ASSERT_TRUE(hote.Recharge()) << hote.Erreur();
      const THote::TCoupRecu r = hote.Joue(p, 1, 300ms);
      EXPECT_EQ(r.Statut, c.statut) << c.fichier;
      // The Temps detail quotes the 300 ms limit passed to Joue.
      EXPECT_EQ(r.Detail, c.detail) << c.fichier;
      EXPECT_EQ(r.Fin.has_value(), c.statut == THote::TStatut::Plantage) << c.fichier;
      EXPECT_FALSE(hote.EnMarche()) << c.fichier;
    }
  }
}

// The time measured around ComputeMove decides, even for a reply that came before the host
// was given up.
TEST(Hote, AMoveMeasuredOverTheLimitLosesOnTime) {
  THote hote(Fixture("arene/lent.so"), Reglages());
  TPlateau p;
  Regles::PositionDepart(p);
  // A 100 ms limit against a slow player gives Temps and ends the host. After Recharge, the same
  // position with 1 s plays normally.
  const THote::TCoupRecu r = hote.Joue(p, 1, 100ms);
  EXPECT_EQ(r.Statut, THote::TStatut::Temps) << r.Detail;
  EXPECT_FALSE(hote.EnMarche());
  ASSERT_TRUE(hote.Recharge()) << hote.Erreur();
  EXPECT_EQ(hote.Joue(p, 1, 1s).Statut, THote::TStatut::Ok);
}

TEST(Hote, AReloadStartsThePlayerAfreshWhetherTheSystemUnloadsItOrKeepsIt) {
  // Two first moves in a row differ because the player keeps state between calls. After Recharge
  // the first move returns, whether the system unloaded the library (varie) or kept it (tenace).
  for (const char* fichier : {"arene/varie.so", "arene/tenace.so"}) {
    THote hote(Fixture(fichier), Reglages());
    ASSERT_TRUE(hote.Recharge()) << hote.Erreur();
    const TCoup premier = PremierCoup(hote);
    EXPECT_NE(PremierCoup(hote), premier) << fichier << ": the player's state moves on";
    ASSERT_TRUE(hote.Recharge()) << hote.Erreur();
    EXPECT_EQ(PremierCoup(hote), premier) << fichier;
  }
}

TEST(Hote, AWaitGivenUpEndsTheHost) {
  THote hote(Fixture("arene/boucle.so"), Reglages());
  std::atomic<bool> abandon{false};
  // The flag is raised after 50 ms, far inside the 10 s limit, so the status must be Abandon and
  // not Temps.
  std::thread arret([&abandon] {
    std::this_thread::sleep_for(50ms);
    abandon = true;
  });
  TPlateau p;
  Regles::PositionDepart(p);
  const THote::TCoupRecu r = hote.Joue(p, 1, 10s, &abandon);
  // The thread is joined before the checks so that it never outlives the flag it writes.
  arret.join();
  EXPECT_EQ(r.Statut, THote::TStatut::Abandon);
  EXPECT_FALSE(hote.EnMarche());
}

TEST(Hote, EachWayAPlayerFailsIsTheReasonItLosesItsGameFor) {
  const struct {
    THote::TStatut statut;
    std::optional<Partie::TRaison> faute;
  } cas[] = {
      {THote::TStatut::Ok, std::nullopt},
      {THote::TStatut::Abandon, std::nullopt},
      {THote::TStatut::Plantage, Partie::TRaison::Plantage},
      {THote::TStatut::Temps, Partie::TRaison::Temps},
      {THote::TStatut::Reponse, Partie::TRaison::Reponse},
      {THote::TStatut::Memoire, Partie::TRaison::Memoire},
  };
  // Ok and Abandon carry no fault, and only Abandon sets the Abandon flag. Each other status maps
  // to the Partie reason of the same name, and the move, time and detail pass through unchanged.
  for (const auto& c : cas) {
    THote::TCoupRecu recu;
    recu.Statut = c.statut;
    recu.Coup = TCoupFait(1, 2, 3, 4);
    recu.Ns = 5;
    recu.Detail = "détail";
    const Partie::TReponse r = recu.PourLaPartie();
    EXPECT_EQ(r.Faute, c.faute) << static_cast<int>(c.statut);
    EXPECT_EQ(r.Abandon, c.statut == THote::TStatut::Abandon);
    EXPECT_EQ(r.Coup, recu.Coup);
    EXPECT_EQ(r.Ns, 5u);
    EXPECT_EQ(r.Detail, "détail");
  }
}
