#pragma once

#include <cstdint>

// What every player library exports, as the checks name it.
namespace Verif {

struct TExport {
  const char* Nom;
  std::uint32_t Ordinal;          // Ferrox's, in its .def file
  std::uint16_t OctetsArguments;  // what the stdcall function removes from the stack
};

inline constexpr TExport ExportsDuContrat[] = {
    {"GetPlayerName", 1, 4},
    {"GetBoardSize", 2, 0},
    {"ComputeMove", 3, 8},
};

inline constexpr const char* AFaireExport =
    "exportez GetPlayerName, GetBoardSize et ComputeMove sous ces noms exacts, en C : "
    "VORPEX_JOUEUR_API et VORPEX_APPEL de vorpex_joueur.h (extern \"C\" en C++).";

}  // namespace Verif
