/*
 * Examines a 32-bit Windows DLL from its file without running it: its headers, its export table,
 * the machine code at its exports, its imported DLLs and its version resource. ConstatsPe checks
 * the format first and gives only that finding if the file is not an i386 DLL. Otherwise it
 * reports, in order: the exports by name, extra decorated names, ordinals, the stdcall returns,
 * the imports and the version. Each missing contract export is explained by searching the export
 * map for a C-decorated or other form of its name. RuntimeAbsent and DllDuSysteme classify
 * imported DLL names without regard to case.
 */
#include "verif/ControlesPe.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>

#include "verif/Contrat.h"
#include "verif/X86.h"

namespace Verif {

namespace {

constexpr std::uint16_t MachineI386 = 0x14C;

// Each byte is cast to unsigned char first, since std::tolower needs a non-negative value for
// bytes above 0x7F.
std::string Minuscules(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// A separator goes before a part only once the text is non-empty: {"a","b"} with " ; " gives "a ;
// b".
std::string Joint(const std::vector<std::string>& parties, const char* separateur) {
  std::string t;
  for (const std::string& p : parties) t += (t.empty() ? "" : separateur) + p;
  return t;
}

// An unknown machine field is shown as four hex digits, for example 0x1234 as « la machine 0x1234
// ».
std::string NomMachine(std::uint16_t machine) {
  switch (machine) {
    case 0x8664:
      return "x86-64";
    case 0xAA64:
      return "ARM64";
    case 0x1C0:
    case 0x1C4:
      return "ARM";
    default:
      char hexa[16];
      std::snprintf(hexa, sizeof hexa, "0x%04X", machine);
      return std::string("la machine ") + hexa;
  }
}

// The checks run in order: a readable PE header, then 32-bit i386, then the DLL flag. The first
// that fails is the only finding, and nullopt means the format passed.
std::optional<TConstat> Format(const PeFile& dll) {
  const char* const AFaire =
      "construisez une DLL pour Windows 32 bits : i686-w64-mingw32-gcc -shared, ou la "
      "plateforme Win32 (x86) de Visual C++.";
  if (!dll.Valid()) {
    return TConstat{"format",
                    TEtat::Echoue,
                    "le fichier commence comme un programme Windows (MZ) mais n'a pas d'en-tête "
                    "PE lisible : abîmé ou tronqué.",
                    AFaire,
                    {}};
  }
  // A 64-bit image fails here whatever its machine field says.
  if (dll.Is64() || dll.Machine() != MachineI386) {
    return TConstat{"format",
                    TEtat::Echoue,
                    "DLL pour " + NomMachine(dll.Machine()) +
                        " : le jeu ne charge que des DLL Windows 32 bits (i386).",
                    AFaire,
                    {}};
  }
  if (!dll.IsDll()) {
    return TConstat{"format",
                    TEtat::Echoue,
                    "c'est un programme Windows 32 bits, pas une DLL : le jeu ne peut pas le "
                    "charger.",
                    AFaire,
                    {}};
  }
  return std::nullopt;
}

// How a function the contract names was exported instead of by its exact name.
struct TExportManque {
  // The contract name looked for; Decore and Cpp both stay empty when no other form of it is
  // exported.
  std::string Nom;
  std::string Decore;  // "_ComputeMove@8": the compiler's stdcall decoration
  std::string Cpp;     // "?ComputeMove@@YGIPBEI@Z": a C++ name
};

// "_Nom@8", "Nom@8" or "_Nom": the C decorations of a stdcall or cdecl function.
bool EstDecorationC(const std::string& exporte, const std::string& nom) {
  // An optional leading _ or @, an identifier, then an optional @ and digits. "_GetBoardSize@0"
  // matches with GetBoardSize as group 1. The exact name is excluded, so it is never its own
  // decoration. Static, so the pattern is built once.
  static const std::regex forme(R"(^[_@]?([A-Za-z_][A-Za-z0-9_]*)(@[0-9]+)?$)");
  std::smatch m;
  return std::regex_match(exporte, m, forme) && m[1] == nom && exporte != nom;
}

// Walks the map in key order. Decore keeps the last decorated match; Cpp keeps the first other
// name that contains nom.
TExportManque Manque(const std::map<std::string, PeFile::Export>& exports, const char* nom) {
  TExportManque manque{nom, "", ""};
  for (const auto& [exporte, e] : exports) {
    // Most names cannot be one: the pattern is only tried on those that hold the name.
    if (exporte.find(nom) == std::string::npos) continue;
    if (EstDecorationC(exporte, nom)) {
      manque.Decore = exporte;
    } else if (manque.Cpp.empty()) {
      manque.Cpp = exporte;
    }
  }
  return manque;
}

// One check over the functions of the contract in [premier, dernier).
TConstat Exports(const std::map<std::string, PeFile::Export>& exports, const char* controle,
                 std::size_t premier, std::size_t dernier, const std::string& consequence,
                 const std::string& reussite) {
  std::vector<std::string> raisons;
  std::vector<std::string> aFaire;
  // Each piece of advice is added once, so two decorated exports give a single .def advice.
  const auto conseil = [&aFaire](const std::string& c) {
    if (std::find(aFaire.begin(), aFaire.end(), c) == aFaire.end()) aFaire.push_back(c);
  };
  // Indices into ExportsDuContrat. ConstatsPe passes [0, 2) for the two discovery functions and
  // [2, 3) for ComputeMove.
  for (std::size_t i = premier; i < dernier; ++i) {
    const char* nom = ExportsDuContrat[i].Nom;
    if (exports.count(nom)) continue;
    const TExportManque m = Manque(exports, nom);
    // A decorated form takes precedence over another form when both are exported.
    if (!m.Decore.empty()) {
      raisons.push_back(m.Nom + " est exportée sous le nom décoré « " + m.Decore + " »");
      conseil(
          "exportez les noms sans décoration par un fichier .def (EXPORTS GetPlayerName @1, "
          "GetBoardSize @2, ComputeMove @3) ; avec MinGW, liez aussi avec -Wl,--kill-at.");
    } else if (!m.Cpp.empty()) {
      raisons.push_back(m.Nom + " est exportée sous le nom C++ « " + m.Cpp + " »");
      conseil(
          "déclarez les fonctions extern \"C\" (VORPEX_JOUEUR_API de vorpex_joueur.h) et "
          "exportez-les par un fichier .def.");
    } else {
      raisons.push_back(m.Nom + " n'est pas exportée");
      conseil(AFaireExport);
    }
  }
  if (raisons.empty()) return {controle, TEtat::Reussi, reussite, "", {}};
  // All the reasons form one sentence, with the consequence stated once at its end.
  return {
      controle, TEtat::Echoue, Joint(raisons, " ; ") + " : " + consequence, Joint(aFaire, " "), {}};
}

// Decorated names beside the exact ones, as a .def file without --kill-at leaves them.
std::optional<TConstat> ExportsEnTrop(const std::map<std::string, PeFile::Export>& exports) {
  std::vector<std::string> enTrop;
  // Only names exported exactly are considered, so a decorated twin beside them is extra and has
  // no effect.
  for (const TExport& e : ExportsDuContrat) {
    if (!exports.count(e.Nom)) continue;
    const TExportManque m = Manque(exports, e.Nom);
    if (!m.Decore.empty()) enTrop.push_back(m.Decore);
  }
  if (enTrop.empty()) return std::nullopt;
  return TConstat{"exports",
                  TEtat::Information,
                  "exporte aussi " + Joint(enTrop, ", ") +
                      " : sans effet, le jeu ne cherche que les noms exacts.",
                  "avec MinGW, -Wl,--kill-at les retire.",
                  {}};
}

std::optional<TConstat> Ordinaux(const std::map<std::string, PeFile::Export>& exports) {
  std::vector<std::string> ordinaux;
  // Stays true only if every contract function found by name has the contract's ordinal.
  bool commeFerrox = true;
  for (const TExport& e : ExportsDuContrat) {
    const auto it = exports.find(e.Nom);
    if (it == exports.end()) continue;
    ordinaux.push_back(std::string(e.Nom) + " @" + std::to_string(it->second.Ordinal));
    commeFerrox &= it->second.Ordinal == e.Ordinal;
  }
  // Nothing is reported when no contract function is exported by its exact name.
  if (ordinaux.empty()) return std::nullopt;
  return TConstat{"ordinaux",
                  TEtat::Information,
                  Joint(ordinaux, ", ") +
                      (commeFerrox ? " : ceux de Ferrox." : " : le jeu lie par nom, peu importe."),
                  "",
                  {}};
}

// Zero bytes prints as a bare « ret »; 8 gives « ret 8 ».
std::string Ret(std::uint16_t octets) {
  return octets ? "« ret " + std::to_string(octets) + " »" : "« ret »";
}

TConstat Stdcall(const PeFile& dll, const std::map<std::string, PeFile::Export>& exports) {
  std::vector<std::string> lus, faux, illisibles;
  for (const TExport& e : ExportsDuContrat) {
    const auto it = exports.find(e.Nom);
    if (it == exports.end()) continue;
    // The bytes popped by the returns found from the export's RVA. A verdict needs exactly one
    // value, so none or several mark the function as unreadable.
    const X86::Returns r = X86::FunctionReturns(dll, it->second.Rva);
    if (r.Popped.size() != 1) {
      illisibles.push_back(e.Nom);
    } else if (*r.Popped.begin() != e.OctetsArguments) {
      faux.push_back(std::string(e.Nom) + " finit par " + Ret(*r.Popped.begin()) + " au lieu de " +
                     Ret(e.OctetsArguments));
    } else {
      lus.push_back(std::string(e.Nom) + " " + Ret(e.OctetsArguments));
    }
  }
  // A wrong pop count outranks unreadable ones. Unreadable functions alone make the check
  // informational, never a pass.
  if (!faux.empty()) {
    return {"stdcall",
            TEtat::Echoue,
            Joint(faux, " ; ") +
                " : la convention stdcall veut que chaque fonction retire exactement ses "
                "arguments de la pile ; autrement la pile du jeu est faussée à chaque appel.",
            "déclarez les trois fonctions __stdcall, avec VORPEX_APPEL de vorpex_joueur.h, et "
            "avec les arguments de ce fichier.",
            {}};
  }
  if (!illisibles.empty()) {
    return {"stdcall",
            TEtat::Information,
            "le retour de " + Joint(illisibles, ", ") + " ne se lit pas dans le code ; " +
                (lus.empty() ? "rien à en dire." : Joint(lus, ", ") + " comme il faut."),
            "",
            {}};
  }
  return {"stdcall",
          TEtat::Reussi,
          Joint(lus, ", ") + " : chacune retire ses arguments de la pile.",
          "",
          {}};
}

TConstat Imports(const PeFile& dll) {
  std::vector<std::string> absentes, autres;
  const std::vector<std::string> imports = dll.Imports();
  // Each import falls into one class: a runtime missing from plain Windows, a DLL outside the
  // system list that must be shipped, or a system DLL. The missing runtimes take precedence.
  for (const std::string& import : imports) {
    const std::string pourquoi = RuntimeAbsent(import);
    if (!pourquoi.empty()) {
      absentes.push_back(import + " (" + pourquoi + ")");
    } else if (!DllDuSysteme(import)) {
      autres.push_back(import);
    }
  }
  if (!absentes.empty()) {
    return {"imports",
            TEtat::Echoue,
            "dépend de " + Joint(absentes, ", ") +
                (absentes.size() > 1 ? ", absentes" : ", absente") +
                " d'un Windows ordinaire : la DLL ne s'y chargera pas.",
            "liez le runtime dans la DLL : -static-libgcc, et -static-libstdc++ en C++ "
            "(MinGW) ; /MT en Release (Visual C++, ou MSVC_RUNTIME_LIBRARY MultiThreaded avec "
            "CMake).",
            {}};
  }
  if (!autres.empty()) {
    return {"imports",
            TEtat::Information,
            "dépend de " + Joint(autres, ", ") + ", qui ne vient pas avec Windows.",
            "livrez-la avec votre DLL, dans le dossier du jeu.",
            {}};
  }
  return {"imports",
          TEtat::Reussi,
          imports.empty() ? "n'importe aucune DLL."
                          : "n'importe que des DLL de tout Windows : " + Joint(imports, ", ") + ".",
          "",
          {}};
}

// Two words give four parts, high half first: 0x00010002 and 0x00030004 give 1.2.3.4. Needs i + 1
// within fixe.
std::string Version(const std::vector<std::uint32_t>& fixe, std::size_t i) {
  return std::to_string(fixe[i] >> 16) + "." + std::to_string(fixe[i] & 0xFFFF) + "." +
         std::to_string(fixe[i + 1] >> 16) + "." + std::to_string(fixe[i + 1] & 0xFFFF);
}

// The resource's texts are UTF-16 read as single bytes; shown as Latin-1, control characters
// as the replacement character.
std::string Latin1(const std::string& octets) {
  std::string t;
  for (unsigned char c : octets) {
    if (c < 0x20 || c == 0x7F) {
      t += "\uFFFD";
    } else if (c < 0x80) {
      t += static_cast<char>(c);
    } else {
      t += static_cast<char>(0xC0 | c >> 6);
      t += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return t;
}

// Reads byte pairs as little-endian 16-bit words: 09 04 B0 04 gives "0409 04B0". A trailing odd
// byte is dropped.
std::string Hexa(const std::string& octets) {
  std::string t;
  for (std::size_t i = 0; i + 1 < octets.size(); i += 2) {
    char mot[8];
    std::snprintf(mot, sizeof mot, "%s%04X", t.empty() ? "" : " ",
                  static_cast<unsigned char>(octets[i]) | static_cast<unsigned char>(octets[i + 1])
                                                              << 8);
    t += mot;
  }
  return t;
}

TConstat Version(const PeFile& dll) {
  const PeFile::Version v = dll.VersionResource();
  if (!v.Found) {
    return {"version",
            TEtat::Information,
            "pas de ressource de version (elle est facultative).",
            "",
            {}};
  }
  TConstat c{"version", TEtat::Information, "", "", {}};
  char langue[8];
  std::snprintf(langue, sizeof langue, "%04X", v.Language);
  c.Raison = std::string("ressource de version, langue ") + langue;
  // The first fixed word must equal the signature. Words 2 to 5 hold the file and product
  // versions, so at least six words are needed.
  if (v.Fixed.size() >= 6 && v.Fixed[0] == 0xFEEF04BDu) {
    c.Raison += ", fichier " + Version(v.Fixed, 2) + ", produit " + Version(v.Fixed, 4);
  }
  c.Raison += ".";
  // A resource is free text: a few lines of reasonable length say what it holds.
  constexpr std::size_t kLignes = 32, kLargeur = 160;
  for (const auto& [cle, valeur] : v.Values) {
    // At most 32 lines; when the 33rd value comes up, a count of the remaining values replaces the
    // rest.
    if (c.Detail.size() == kLignes) {
      c.Detail.push_back("… et " + std::to_string(v.Values.size() - kLignes) + " autres valeurs");
      break;
    }
    std::string ligne =
        Latin1(cle) + " = " + (cle.starts_with("VarFileInfo/") ? Hexa(valeur) : Latin1(valeur));
    // Cut at 160 bytes, backing up over UTF-8 continuation bytes so no character is split; the
    // note gives the raw value's size.
    if (ligne.size() > kLargeur) {
      std::size_t fin = kLargeur;
      while (fin > 0 && (static_cast<unsigned char>(ligne[fin]) & 0xC0) == 0x80) --fin;
      ligne = ligne.substr(0, fin) + "… (" + std::to_string(valeur.size()) + " octets)";
    }
    c.Detail.push_back(std::move(ligne));
  }
  return c;
}

}  // namespace

std::string RuntimeAbsent(const std::string& dll) {
  static const std::regex mingw(
      R"(^lib(gcc_s_.*|stdc\+\+-.*|winpthread-.*|gomp-.*|ssp-.*|quadmath-.*|atomic-.*)\.dll$)");
  static const std::regex debogage(
      R"(^(msvc[pr]\d+|vcruntime\d+(_\d+)?|concrt\d+|vcomp\d+|mfc\d+u?|ucrtbase)d\.dll$)");
  static const std::regex redistribuable(
      R"(^(msvc[pr]\d+(_\w+)?|vcruntime\d+(_\d+)?|concrt\d+|vcomp\d+|mfc\d+u?)\.dll$)");
  static const std::regex posix(R"(^(cygwin1|msys-2\.0)\.dll$)");
  // The name is lowered, so "MSVCP140D.DLL" matches as a debug runtime and msvcp140.dll as a
  // redistributable. ucrtbase.dll matches none of these and is left to DllDuSysteme.
  const std::string nom = Minuscules(dll);
  if (std::regex_match(nom, mingw)) return "runtime de MinGW";
  if (std::regex_match(nom, debogage)) return "runtime de débogage de Visual C++";
  if (std::regex_match(nom, redistribuable)) return "redistribuable Visual C++";
  if (std::regex_match(nom, posix)) return "runtime de Cygwin ou MSYS";
  return {};
}

bool DllDuSysteme(const std::string& dll) {
  static const char* const Systeme[] = {
      "advapi32", "bcrypt",   "comctl32", "comdlg32", "crypt32", "dbghelp",  "gdi32",
      "imm32",    "kernel32", "msvcrt",   "ntdll",    "ole32",   "oleaut32", "psapi",
      "rpcrt4",   "secur32",  "setupapi", "shell32",  "shlwapi", "ucrtbase", "user32",
      "userenv",  "uxtheme",  "version",  "winmm",    "ws2_32",  "wsock32"};
  const std::string nom = Minuscules(dll);
  // API-set names count as system DLLs whatever their suffix; other names must equal a listed base
  // name plus ".dll".
  if (nom.starts_with("api-ms-win-") || nom.starts_with("ext-ms-win-")) return true;
  return std::any_of(std::begin(Systeme), std::end(Systeme),
                     [&nom](const char* s) { return nom == std::string(s) + ".dll"; });
}

std::vector<TConstat> ConstatsPe(const PeFile& dll) {
  // If the format fails, that finding is the only one returned.
  if (const auto faute = Format(dll)) return {*faute};
  std::vector<TConstat> constats{{"format", TEtat::Reussi, "DLL Windows 32 bits (i386).", "", {}}};
  // One export map, keyed by name, shared by every export check below.
  const auto exports = dll.Exports();
  constats.push_back(Exports(exports, "exports", 0, 2, "la découverte du jeu ignore la DLL.",
                             "GetPlayerName et GetBoardSize sont exportées."));
  constats.push_back(Exports(exports, "ComputeMove", 2, 3,
                             "le jeu liste le joueur mais ne peut pas le faire jouer.",
                             "exportée."));
  if (auto enTrop = ExportsEnTrop(exports)) constats.push_back(*enTrop);
  if (auto ordinaux = Ordinaux(exports)) constats.push_back(*ordinaux);
  // Stdcall only runs when at least one contract function is exported under its exact name, since
  // it reads code only at such exports.
  if (std::any_of(std::begin(ExportsDuContrat), std::end(ExportsDuContrat),
                  [&exports](const TExport& e) { return exports.count(e.Nom) > 0; })) {
    constats.push_back(Stdcall(dll, exports));
  }
  constats.push_back(Imports(dll));
  constats.push_back(Version(dll));
  return constats;
}

}  // namespace Verif
