/*
 * Turns the examination of a native library into a list of findings, in the order the game meets
 * the library: loading, exports, ComputeMove, board size, then the name. ConstatsNatifs stops at
 * the first verdict that ends the game's discovery, so each later check runs only on a library
 * that passed the earlier ones. The name checks read the bytes GetPlayerName wrote. They report
 * writes past its 256-byte buffer or past its counted name, and they give advice when those bytes
 * read as UTF-8 rather than Windows-1252. ConstatPanne and Defaillance turn a host failure into a
 * sentence whose subject is the failing call, which is looked up by name in Appels.
 */
#include "verif/ControlesNatifs.h"
#include "platform/Visible.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdio>

#include "hote/Appel.h"
#include "platform/Ansi.h"
#include "verif/Contrat.h"

namespace Verif {

namespace {

// One call the host can fail during: the check its failure is reported under, and the words that
// open its sentence.
struct TAppel {
  const char* Nom;  // as the host announces it
  const char* Controle;
  const char* Sujet;  // the call, as the subject of a sentence
};

// Searched by ConstatPanne on TPanne::Appel; a call name absent from this table is reported as an
// isolation failure instead.
constexpr TAppel Appels[] = {
    {Appel::kChargement, "chargement", "le chargement de la bibliothèque"},
    {"GetBoardSize", "taille", "GetBoardSize"},
    {"GetPlayerName", "nom", "GetPlayerName"},
    {Appel::kDechargement, "déchargement", "le déchargement de la bibliothèque"},
};

// Every verdict except NeSeChargePas counts as loaded, SansExport and MauvaiseTaille included,
// since reaching those verdicts needs a loaded library.
TConstat Chargement(const Examen::TExamen& examen) {
  if (examen.Verdict != Examen::TVerdict::NeSeChargePas) {
    return {"chargement", TEtat::Reussi, "la bibliothèque se charge.", "", {}};
  }
  return {"chargement",
          TEtat::Echoue,
          "la bibliothèque ne se charge pas (" + examen.Detail + ") : le jeu l'ignore.",
          "construisez une bibliothèque partagée pour ce système (add_library(… MODULE) avec "
          "CMake) ; le message du chargeur nomme ce qui manque.",
          {}};
}

// Only the SansExport verdict fails, with examen.Detail naming what is missing; ComputeMove is
// judged apart, by AComputeMove.
TConstat Exports(const Examen::TExamen& examen) {
  if (examen.Verdict == Examen::TVerdict::SansExport) {
    return {"exports",
            TEtat::Echoue,
            "n'exporte pas " + examen.Detail + " : la découverte du jeu l'ignore.",
            AFaireExport,
            {}};
  }
  return {"exports", TEtat::Reussi, "GetPlayerName et GetBoardSize sont exportées.", "", {}};
}

// Its failure does not stop ConstatsNatifs, which goes on to the size and the name, since only the
// discovery exports set the verdict.
TConstat ComputeMove(const Examen::TExamen& examen) {
  if (examen.AComputeMove) return {"ComputeMove", TEtat::Reussi, "exportée.", "", {}};
  return {"ComputeMove",
          TEtat::Echoue,
          "ComputeMove n'est pas exportée : le jeu liste le joueur mais ne peut pas le faire "
          "jouer (le camp qui le choisit se joue à la souris).",
          AFaireExport,
          {}};
}

// examen.Taille is only read in the MauvaiseTaille case; the passing text states 7 without reading
// it.
TConstat Taille(const Examen::TExamen& examen) {
  if (examen.Verdict == Examen::TVerdict::MauvaiseTaille) {
    return {"taille",
            TEtat::Echoue,
            "GetBoardSize rend " + std::to_string(examen.Taille) +
                " au lieu de 7 : la découverte du jeu l'ignore.",
            "rendez VORPEX_TAILLE (7).",
            {}};
  }
  return {"taille", TEtat::Reussi, "GetBoardSize rend 7.", "", {}};
}

// A name whose bytes read as UTF-8 with some beyond ASCII: written by a UTF-8 source, which
// the game reads as Windows-1252 ("ChloÃ©" for "Chloé"). The fix, as a C string whose octal
// escapes stop after three digits, whatever follows them.
void NomUtf8(const std::string& octets, std::vector<TConstat>& constats) {
  // Stateless, so no partial sequence is kept between calls; hasError reports any invalid byte
  // sequence in the name.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString voulu = utf8.decode(QByteArrayView(octets.data(), std::ssize(octets)));
  // A pure-ASCII name reads the same in both encodings, so only a name with a byte of 0x80 or more
  // can be misread.
  const bool haut = std::any_of(octets.begin(), octets.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  // Adds nothing when the bytes are not valid UTF-8 or are pure ASCII.
  if (utf8.hasError() || !haut) return;
  // The intended text in Windows-1252; characters that encoding lacks are detected below by
  // converting back and comparing.
  const std::string ansi = Ansi::DepuisQString(voulu);
  std::string c;
  for (unsigned char o : ansi) {
    char code[8];
    // Always three octal digits, so a digit written right after cannot extend the escape: é (0xE9)
    // gives \351. Control characters, the quote and the backslash are escaped too.
    std::snprintf(code, sizeof code,
                  o >= 0x80 || o < 0x20 || o == '"' || o == '\\' ? "\\%03o" : "%c", o);
    c += code;
  }
  // In Pascal, such bytes stand outside the quotes: 'Chlo'#233.
  std::string pascal;
  // True while inside a quoted run. A quote is written whenever a byte's kind equals this flag,
  // which then flips: for "Chloé", C opens the quote, é closes it and appends #233, giving
  // 'Chlo'#233.
  bool cite = false;
  for (unsigned char o : ansi) {
    const bool code = o >= 0x80 || o < 0x20 || o == '\'';
    if (code == cite) pascal += "'", cite = !cite;
    if (code) pascal += '#';
    pascal += code ? std::to_string(o) : std::string(1, static_cast<char>(o));
  }
  // Closes a quote left open by a name that ends in plain characters.
  if (cite) pascal += "'";
  // If converting the Windows-1252 bytes back does not give the decoded name, some characters were
  // lost, and the advice says so.
  const bool perdus = Ansi::VersQString(ansi) != voulu;
  constats.push_back(
      {"nom",
       TEtat::Information,
       "ce nom est écrit en UTF-8 (« " + VisibleSurUneLigne(voulu.toStdString()) +
           " ») ; le jeu lit ses octets en "
           "Windows-1252 et l'affiche « " +
           NomLisible(octets) + " » partout.",
       "écrivez-le en Windows-1252, par exemple en C : \"" + c +
           "\" (les octets en octal), en Pascal : " + pascal +
           (perdus ? " ; les caractères que Windows-1252 n'a pas y deviennent « ? »." : "."),
       {}});
}

}  // namespace

// Each rule is checked on its own, so one name can add several findings. An empty name is only
// informational; « Humain », « = » and « & » fail.
void NomDansLeJeu(const std::string& nom, std::vector<TConstat>& constats) {
  if (nom.empty()) {
    constats.push_back({"nom",
                        TEtat::Information,
                        "le nom est vide : son entrée dans les menus des joueurs sera vide.",
                        "donnez un nom à votre joueur.",
                        {}});
  }
  // An exact, case-sensitive match only.
  if (nom == "Humain") {
    constats.push_back({"nom",
                        TEtat::Echoue,
                        "« Humain » est le nom du joueur à la souris : le choisir ne charge pas "
                        "la bibliothèque.",
                        "choisissez un autre nom.",
                        {}});
  }
  if (nom.find('=') != std::string::npos) {
    constats.push_back({"nom",
                        TEtat::Echoue,
                        "le nom contient « = » : le jeu range le joueur sous le texte qui le "
                        "précède et ne retrouve pas son fichier quand on le choisit.",
                        "retirez « = » du nom.",
                        {}});
  }
  if (nom.find('&') != std::string::npos) {
    constats.push_back({"nom",
                        TEtat::Echoue,
                        "le nom contient « & » : le menu en fait une lettre soulignée et le "
                        "joueur choisi ne retrouve pas son fichier.",
                        "retirez « & » du nom.",
                        {}});
  }
}

namespace {

// A write beyond the 256-byte buffer in either reading is the only name finding, and the function
// returns before the other name checks.
void Nom(const Examen::TExamen& examen, const Examen::TNomEcrit* nomSurFond,
         std::vector<TConstat>& constats) {
  const Examen::TNomEcrit& ecrit = examen.Nom;
  if (ecrit.AuDelaDes256 || (nomSurFond && nomSurFond->AuDelaDes256)) {
    constats.push_back({"nom",
                        TEtat::Echoue,
                        "GetPlayerName écrit au-delà des 256 octets de son tampon : la "
                        "découverte du jeu l'ignore : ce débordement écrase la mémoire de son "
                        "processus.",
                        "écrivez au plus 256 octets : l'octet de longueur n, puis n caractères "
                        "(n ≤ 255).",
                        {}});
    return;
  }
  // The plural s is added only above one character, so an empty name reads « 0 caractère ».
  constats.push_back({"nom",
                      TEtat::Reussi,
                      "« " + NomLisible(ecrit.Nom) + " », " + std::to_string(ecrit.Nom.size()) +
                          " caractère" + (ecrit.Nom.size() > 1 ? "s" : "") + " en Windows-1252.",
                      "",
                      {}});
  NomUtf8(ecrit.Nom, constats);
  // The count shown is the length byte plus the characters: 5 for a four-character name. Writing
  // beyond it but within 256 is only informational.
  if (ecrit.AuDelaDuCompte || (nomSurFond && nomSurFond->AuDelaDuCompte)) {
    constats.push_back({"nom",
                        TEtat::Information,
                        "GetPlayerName écrit après les " + std::to_string(ecrit.Nom.size() + 1) +
                            " octets de son nom compté, dans les 256 : permis, le jeu n'en lit "
                            "rien.",
                        "n'écrivez que l'octet de longueur et les caractères (pas de zéro "
                        "final).",
                        {}});
  }
  NomDansLeJeu(ecrit.Nom, constats);
}

}  // namespace

// auDemarrage picks the ending: a call made at start gets ecartee; any other call gets perdue,
// except a timeout, which says the game would wait without end.
std::string Defaillance(THote::TStatut statut, const std::optional<Processus::TFin>& fin,
                        std::chrono::milliseconds limite, bool auDemarrage) {
  // The game runs each library in a host too: at its start it leaves the library out, and
  // in a game the player loses it, or the game waits for it as long as the user does.
  const std::string ecartee = " : le jeu l'écarterait à son démarrage.";
  const std::string perdue = " : le jeu lui ferait perdre la partie.";
  switch (statut) {
    case THote::TStatut::Temps:
      return "n'a pas rendu la main en " + std::to_string(limite.count()) + " ms" +
             (auDemarrage ? ecartee : " : dans le jeu, la partie l'attendrait sans fin.");
    case THote::TStatut::Reponse:
      return "a écrit dans la mémoire de son processus, où le vérificateur a trouvé une "
             "réponse altérée" +
             (auDemarrage ? ecartee : perdue);
    default:
      // A process that ended without a signal is said to have terminated itself. A signal, or an
      // unknown end, counts as a crash, with the end's text when it is known.
      if (fin && !fin->ParSignal) {
        return "a terminé le processus, " + fin->Texte() + (auDemarrage ? ecartee : perdue);
      }
      return "a planté" + (fin ? ", " + fin->Texte() : std::string()) +
             (auDemarrage ? ecartee : perdue);
  }
}

// Always a failure. Defaillance is called with auDemarrage true for every call in Appels, so the
// ending is always the one where the game sets the library aside.
TConstat ConstatPanne(const THote::TPanne& panne, const std::string& raison,
                      std::chrono::milliseconds limite) {
  const auto appel = std::find_if(std::begin(Appels), std::end(Appels),
                                  [&panne](const TAppel& a) { return panne.Appel == a.Nom; });
  // A call not in the table means the host could not examine the library at all; raison says why.
  if (appel == std::end(Appels)) {
    return {"isolement",
            TEtat::Echoue,
            "la bibliothèque n'a pas pu être examinée à part : " + raison + ".",
            "vérifiez que vorpex-hote est exécutable, à côté de vorpex-verif.",
            {}};
  }
  return {appel->Controle,
          TEtat::Echoue,
          std::string(appel->Sujet) + " " + Defaillance(panne.Statut, panne.Fin, limite, true),
          "reproduisez-le sous un débogueur (gdb) dans un petit programme qui charge la "
          "bibliothèque (dlopen) et fait les mêmes appels.",
          {}};
}

// Decodes the bytes as Windows-1252, then writes each control character (below 0x20, or 0x7F) as
// \xNN so the name stays on one line: a byte 0x0A gives \x0A.
std::string NomLisible(const std::string& octets) {
  std::string lisible;
  for (const QChar c : Ansi::VersQString(octets)) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c.unicode());
      lisible += code;
    } else {
      lisible += QString(c).toStdString();
    }
  }
  return lisible;
}

// Each early return follows a verdict that stops the game's discovery; nomSurFond may be null and
// is only read by the name checks.
std::vector<TConstat> ConstatsNatifs(const Examen::TExamen& examen,
                                     const Examen::TNomEcrit* nomSurFond) {
  std::vector<TConstat> constats{Chargement(examen)};
  if (examen.Verdict == Examen::TVerdict::NeSeChargePas) return constats;
  constats.push_back(Exports(examen));
  constats.push_back(ComputeMove(examen));
  if (examen.Verdict == Examen::TVerdict::SansExport) return constats;
  constats.push_back(Taille(examen));
  if (examen.Verdict == Examen::TVerdict::MauvaiseTaille) return constats;
  Nom(examen, nomSurFond, constats);
  return constats;
}

}  // namespace Verif
