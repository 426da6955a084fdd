/*
 * Runs the examination of a native library in a child process and reads its findings back in the
 * parent. The child announces each call before making it, prints each finding as one JSON line,
 * then a closing line, each behind a mark. The parent reads those lines under a time limit that
 * starts again with each announcement. When the closing line never comes or the child ends
 * abnormally, the parent blames the last call announced, so a crash, hang or exit inside the
 * library becomes the failure of that one check.
 */
#include "ExamenIsole.h"

#include <QElapsedTimer>
#include <QProcess>
#include <optional>
#include <ostream>

#include "ControlesNatifs.h"
#include "Examen.h"

namespace Verif {

namespace {

// Every line of ours starts with it: the library may print on the same output.
constexpr const char* Marque = "@vorpex-verif ";
// The three kinds of line after the mark: an announced call with its name, a finding as JSON, and
// the end of the findings.
constexpr const char* Appel = "appel ";
constexpr const char* Constat = "constat ";
constexpr const char* Fin = "fin";

// A call the child may announce: the name it announces, the check a failure of it is reported
// under, and how the report names it.
struct TAppel {
  const char* Nom;
  const char* Controle;
  const char* Sujet;  // the call, as the subject of a sentence
};

constexpr TAppel Appels[] = {
    {"chargement", "chargement", "le chargement de la bibliothèque"},
    {"GetBoardSize", "taille", "GetBoardSize"},
    {"GetPlayerName", "nom", "GetPlayerName"},
    {"déchargement", "déchargement", "le déchargement de la bibliothèque"},
};

// The entry whose announced name matches. An unknown name falls back to the first entry, loading,
// the same as when nothing was announced.
const TAppel& AppelNomme(const std::string& nom) {
  for (const TAppel& a : Appels) {
    if (nom == a.Nom) return a;
  }
  return Appels[0];
}

// Names only the signals in the table. For example, 11 gives "11, SIGSEGV" and 10 gives just "10".
std::string Signal(int numero) {
  struct TSignal {
    int Numero;
    const char* Nom;
  };
  constexpr TSignal Signaux[] = {{4, "SIGILL"}, {5, "SIGTRAP"}, {6, "SIGABRT"},  {7, "SIGBUS"},
                                 {8, "SIGFPE"}, {9, "SIGKILL"}, {11, "SIGSEGV"}, {15, "SIGTERM"}};
  for (const TSignal& s : Signaux) {
    if (s.Numero == numero) return std::to_string(numero) + ", " + s.Nom;
  }
  return std::to_string(numero);
}

// Reads the child's lines until it ends or the call in progress overruns its time.
class TLecteur {
 public:
  TLecteur(QProcess& p, std::chrono::milliseconds tempsMax) : FProcessus(p), FTempsMax(tempsMax) {}

  // False when the call in progress took longer than the limit.
  bool Lit() {
    FChrono.start();
    for (;;) {
      while (FProcessus.canReadLine()) Ligne(FProcessus.readLine().toStdString());
      // Once the process has ended, the loop stops and the remaining buffered lines are read
      // below. The method then returns true even if no end line was printed.
      if (FProcessus.state() == QProcess::NotRunning) break;
      // The limit counts from the last announced call, because Ligne restarts the timer on each
      // one. With 2000 ms and a call announced 1500 ms ago, it waits at most 500 ms more.
      const qint64 reste = FTempsMax.count() - FChrono.elapsed();
      if (reste <= 0) return false;
      // The result is not needed: the loop reads whatever arrived, then checks the state and the
      // time again.
      FProcessus.waitForReadyRead(static_cast<int>(reste));
    }
    while (FProcessus.canReadLine()) Ligne(FProcessus.readLine().toStdString());
    return true;
  }

  std::vector<TConstat> Constats;
  std::string AppelEnCours = Appels[0].Nom;
  bool Fini = false;

 private:
  void Ligne(std::string ligne) {
    while (!ligne.empty() && (ligne.back() == '\n' || ligne.back() == '\r')) ligne.pop_back();
    // The library may have left a line unfinished before ours.
    const std::size_t marque = ligne.find(Marque);
    // Lines without the mark are the library's own output and are dropped.
    if (marque == std::string::npos) return;
    const std::string reste = ligne.substr(marque + std::string(Marque).size());
    if (reste.starts_with(Appel)) {
      AppelEnCours = reste.substr(std::string(Appel).size());
      // Each announced call gets the whole limit to itself.
      FChrono.restart();
    } else if (reste.starts_with(Constat)) {
      const auto json =
          nlohmann::ordered_json::parse(reste.substr(std::string(Constat).size()), nullptr, false);
      try {
        // DepuisJson throws when a key holds a value of the wrong type, hence the try.
        if (json.is_object()) Constats.push_back(DepuisJson(json));
      } catch (const nlohmann::ordered_json::exception&) {
        // not one of ours after all: the library printed something that looks like it
      }
    } else if (reste == Fin) {
      // The parent accepts the findings only with this line and a normal exit.
      Fini = true;
    }
  }

  QProcess& FProcessus;
  std::chrono::milliseconds FTempsMax;
  QElapsedTimer FChrono;
};

}  // namespace

int ExamenEnfant(const std::string& chemin, std::ostream& sortie) {
  const auto annonce = [&sortie](const char* fonction) {
    sortie << Marque << Appel << fonction << std::endl;
  };
  // Loading is announced before the library is constructed, so a crash while loading is blamed on
  // loading.
  annonce("chargement");
  Bibliotheque lib(chemin);
  // The examination gets the announcer too, so each call it makes is announced before it happens.
  const Examen::TExamen examen = Examen::Examine(lib, annonce);
  std::optional<Examen::TNomEcrit> surFond;
  // The name is read a second time only when the library was judged usable or its name
  // overflowing. That reading goes to ConstatsNatifs alongside the examination.
  if (examen.Verdict == Examen::TVerdict::Utilisable ||
      examen.Verdict == Examen::TVerdict::NomDebordant) {
    annonce("GetPlayerName");
    surFond = Examen::LitNom(lib.Fonction<TGetPlayerName>("GetPlayerName"), 0xFF);
  }
  // The library is unloaded only when it is loaded, with an announcement first, so a crash in
  // unloading is blamed on unloading.
  if (lib) {
    annonce("déchargement");
    lib.Libere();
  }
  for (const TConstat& c : ConstatsNatifs(examen, surFond ? &*surFond : nullptr)) {
    // dump(-1) keeps each finding on one line, since the parent reads line by line. The replace
    // handler substitutes invalid UTF-8 in the library's words instead of throwing.
    sortie << Marque << Constat
           << VersJson(c).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
           << std::endl;
  }
  sortie << Marque << Fin << std::endl;
  return 0;
}

std::vector<TConstat> ExamenIsole(const std::string& programme, const std::string& chemin,
                                  std::chrono::milliseconds tempsMax) {
  QProcess p;
  // Only standard output is read here; the child's error output goes straight to this process's
  // own.
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QString::fromStdString(programme), {OptionEnfant, QString::fromStdString(chemin)});
  // If the checker cannot start itself, that is a failure of isolation, not of the library.
  if (!p.waitForStarted()) {
    return {{"isolement",
             TEtat::Echoue,
             "impossible de lancer " + programme + " pour examiner la bibliothèque à part.",
             "vérifiez que vorpex-verif est exécutable.",
             {}}};
  }
  TLecteur lecteur(p, tempsMax);
  const bool aTemps = lecteur.Lit();
  // Past the limit the child is killed and waited for, so its exit status is final before it is
  // read.
  if (!aTemps) {
    p.kill();
    p.waitForFinished();
  }
  if (lecteur.Fini && p.exitStatus() == QProcess::NormalExit) return lecteur.Constats;

  // For example, a child that ends on signal 11 after announcing GetBoardSize gives check "taille"
  // and the reason "GetBoardSize a planté (signal 11, SIGSEGV)".
  const TAppel& appel = AppelNomme(lecteur.AppelEnCours);
  std::string raison = std::string(appel.Sujet);
  if (!aTemps) {
    raison += " n'a pas rendu la main en " + std::to_string(tempsMax.count()) +
              " ms : le jeu resterait figé à l'attendre.";
  } else if (p.exitStatus() == QProcess::CrashExit) {
    raison += " a planté (signal " + Signal(p.exitCode()) + ") : le jeu planterait de même.";
  } else {
    raison += " a terminé le processus (code " + std::to_string(p.exitCode()) +
              ") : le jeu se fermerait de même.";
  }
  return {{appel.Controle,
           TEtat::Echoue,
           raison,
           "reproduisez-le sous un débogueur, sans isolement : gdb --args vorpex-verif " +
               std::string(OptionEnfant) + " " + chemin + ".",
           {}}};
}

}  // namespace Verif
