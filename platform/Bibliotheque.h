#pragma once

#include <string>

// One use of a shared library, loaded by path. The system counts uses: loading a file that
// the process already holds gives the same handle and one more use. Each Bibliotheque
// releases its own use exactly once, when it is released, replaced or destroyed.
class Bibliotheque {
 public:
  Bibliotheque() = default;
  explicit Bibliotheque(const std::string& chemin);
  ~Bibliotheque();
  Bibliotheque(Bibliotheque&& other) noexcept;
  Bibliotheque& operator=(Bibliotheque&& other) noexcept;
  Bibliotheque(const Bibliotheque&) = delete;
  Bibliotheque& operator=(const Bibliotheque&) = delete;

  bool Chargee() const { return FHandle != nullptr; }
  // Why the last load by this object failed, in the system loader's words; empty otherwise.
  const std::string& Erreur() const { return FErreur; }
  explicit operator bool() const { return Chargee(); }
  // The system's handle, null when nothing is loaded.
  void* Handle() const { return FHandle; }

  // The export of that exact, case-sensitive name, or null.
  void* Symbole(const char* nom) const;
  template <typename F>
  F Fonction(const char* nom) const {
    return reinterpret_cast<F>(Symbole(nom));
  }

  void Libere();

  // Whether this process still holds the file loaded, through any use: after the last use
  // is released, a library that the system keeps is not loaded afresh by the next load.
  static bool Presente(const std::string& chemin);

  // The suffix of shared libraries on this system: ".so", ".dll" or ".dylib".
  static const char* Suffixe();

 private:
  void* FHandle = nullptr;
  std::string FErreur;
};
