/* What the fixture players write that their tests compare with. C and C++. */
#ifndef FIXTURE_NOMS_H
#define FIXTURE_NOMS_H

/* The name of FIXTURE_NOM_HAUT: 255 bytes, 0x80 to 0xFF over and over, so that it holds
   every high byte, the five that Windows-1252 leaves undefined among them. */
#define FIXTURE_LONGUEUR_NOM_HAUT 255
static inline unsigned char FixtureOctetNomHaut(int i) {
  return (unsigned char)(0x80 + i % 128);
}

#ifdef __cplusplus
#include <string>
inline std::string FixtureNomHaut() {
  std::string nom;
  for (int i = 0; i < FIXTURE_LONGUEUR_NOM_HAUT; ++i) nom.push_back((char)FixtureOctetNomHaut(i));
  return nom;
}
#endif

#endif
