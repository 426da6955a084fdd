/*
 * Loads a shared library by path, with LoadLibraryA on Windows and dlopen elsewhere, and keeps the
 * handle together with the loader's message on failure. Libere is the one place that closes the
 * handle and then nulls it; the destructor and move assignment both go through it. A move hands
 * the handle over and leaves the source null, so only one object ever closes it. Symbole and
 * Presente query the loader and never load anything themselves.
 */
#include "platform/Bibliotheque.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#ifndef _WIN32
namespace {

// Always a path: a bare file name is the file of the working folder, never one that the
// loader would look for in the system's folders.
std::string Chemin(const std::string& chemin) {
  // Example: "jeu.so" has no slash and becomes "./jeu.so", read from the working folder;
  // "lib/jeu.so" already has one and is passed to dlopen unchanged.
  return chemin.find('/') == std::string::npos ? "./" + chemin : chemin;
}

}  // namespace
#endif

Bibliotheque::Bibliotheque(const std::string& chemin) {
  // An empty path never reaches the loader: the handle stays null, so Chargee is false, and Erreur
  // explains why.
  if (chemin.empty()) {
    FErreur = "no file name";
    return;
  }
#ifdef _WIN32
  FHandle = reinterpret_cast<void*>(LoadLibraryA(chemin.c_str()));
  if (!FHandle) FErreur = "LoadLibrary error " + std::to_string(GetLastError());
#else
  // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than at its
  // first call; RTLD_LOCAL keeps this library's symbols from resolving those of libraries loaded
  // after it.
  FHandle = dlopen(Chemin(chemin).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) {
    const char* message = dlerror();
    // dlerror can return null, so a fixed message stands in.
    FErreur = message ? message : "dlopen failed";
  }
#endif
}

Bibliotheque::~Bibliotheque() {
  Libere();
}

Bibliotheque::Bibliotheque(Bibliotheque&& other) noexcept
    : FHandle(std::exchange(other.FHandle, nullptr)), FErreur(std::move(other.FErreur)) {}

Bibliotheque& Bibliotheque::operator=(Bibliotheque&& other) noexcept {
  // Without this check a self-move would close the handle it is about to take back.
  if (this != &other) {
    Libere();
    FHandle = std::exchange(other.FHandle, nullptr);
    FErreur = std::move(other.FErreur);
  }
  return *this;
}

void* Bibliotheque::Symbole(const char* nom) const {
  if (!FHandle) return nullptr;
#ifdef _WIN32
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(FHandle), nom));
#else
  return dlsym(FHandle, nom);
#endif
}

void Bibliotheque::Libere() {
  if (!FHandle) return;
#ifdef _WIN32
  FreeLibrary(static_cast<HMODULE>(FHandle));
#else
  dlclose(FHandle);
#endif
  FHandle = nullptr;
}

bool Bibliotheque::Presente(const std::string& chemin) {
#ifdef _WIN32
  return GetModuleHandleA(chemin.c_str()) != nullptr;
#else
  // RTLD_NOLOAD returns a handle only for a library already resident, and that handle counts as
  // one more use, which the dlclose below gives back.
  void* handle = dlopen(Chemin(chemin).c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
#endif
}

const char* Bibliotheque::Suffixe() {
#if defined(_WIN32)
  return ".dll";
#elif defined(__APPLE__)
  return ".dylib";
#else
  return ".so";
#endif
}
