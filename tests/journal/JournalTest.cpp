// Match files read back: real games played under the rules, written, then damaged one thing
// at a time; the reader hands over only what holds together, and names the line and the fault.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "journal/Journal.h"
#include "regles/Partie.h"
#include "regles/Regles.h"

namespace {

using nlohmann::json;

// Every test here builds on this header: eight games and a 60-move cap, with the seed and opening
// plies left at their defaults. With the players below, that cap is low enough for some games to
// stop at the limit, which the first test requires.
TIdentite Identite() {
  TIdentite id;
  id.Joueurs[kA] = {"a.so", "A"};
  id.Joueurs[kB] = {"b.so", "B"};
  id.Parties = 8;
  id.CoupsMax = 60;
  return id;
}

// A side that plays the legal move at a place that changes with the ply; in game 4 side 2
// crashes at its third move, in game 6 side 1 plays a move off the rules at its second.
Partie::TJoueur Joueur(int numero, int cote) {
  // The counter sits behind a shared pointer so every copy of the returned function advances the
  // same count. Each call to Joueur makes a new counter, so each side counts only its own moves,
  // not the game's plies.
  auto plis = std::make_shared<int>(0);
  return [numero, cote, plis](const TPlateau& p, std::uint8_t couleur) {
    Partie::TReponse r;
    // Think times run 1000, 1001, 1002… per side, so every recorded time differs and a changed one
    // is noticed.
    r.Ns = 1000 + static_cast<std::uint64_t>(*plis);
    ++*plis;
    // The counter has already been incremented, so the value 3 marks this side's third call.
    if (numero == 4 && cote == 2 && *plis == 3) {
      r.Faute = Partie::TRaison::Plantage;
      r.Detail = "signal 11";
      return r;
    }
    // The move index is (moves so far × 7 + game number) modulo the legal count. For example, the
    // first move of game 3 has count 1, and 1×7+3 = 10 picks index 10 when there are twelve legal
    // moves.
    const std::vector<TCoup> coups = Regles::CoupsLegaux(p, couleur);
    r.Coup = numero == 6 && cote == 1 && *plis == 2
                 ? TCoupFait(0, 0, 6, 6)
                 : coups[static_cast<std::size_t>(*plis * 7 + numero) % coups.size()];
    return r;
  };
}

// The header, then the eight games of the match, each line as the arena writes it.
const std::vector<std::string>& Fichier() {
  // Built once and shared by every test. Tests that alter lines copy the vector first, so the
  // fixture itself stays unchanged.
  static const std::vector<std::string> lignes = [] {
    const TIdentite id = Identite();
    std::vector<std::string> l = {Journal::Entete(id).dump()};
    for (int n = 1; n <= id.Parties; ++n) {
      TPartieJouee partie;
      partie.Numero = n;
      // The opening comes from the header's seed and the game's pair, less one, so games of the
      // same pair are given the same opening.
      const auto ouverture = Ouvertures::Aleatoire(id.Graine, partie.Paire() - 1, id.PlisOuverture);
      partie.Ouverture = Ouvertures::Texte(ouverture);
      partie.Resultat =
          Partie::Joue(*Ouvertures::Joue(ouverture), Joueur(n, 1), Joueur(n, 2), id.CoupsMax);
      l.push_back(Journal::Ligne(partie));
    }
    return l;
  }();
  return lignes;
}

// Each line, the last included, gets a newline, so the text ends the way a finished file does. A
// complete line is one that ends with that newline.
std::string Texte(const std::vector<std::string>& lignes) {
  std::string t;
  for (const std::string& l : lignes) t += l + "\n";
  return t;
}

// Everything one full read yields: the games handed over, the error text (empty when there is
// none) and whether the last line was torn.
struct TLu {
  std::vector<TPartieJouee> Parties;
  std::string Erreur;
  bool Dechire = false;
};

// Games are taken until the reader gives none, and only then are its error and torn flag read. The
// name passed here opens every error message the tests expect.
TLu Lit(const std::string& texte) {
  Journal::TLecteur lecteur(std::make_unique<std::istringstream>(texte), "m.jsonl");
  TLu lu;
  while (auto p = lecteur.Suivante()) lu.Parties.push_back(std::move(*p));
  // Read after the loop, because the reader stops at the first fault, so these reflect where it
  // stopped.
  lu.Erreur = lecteur.Erreur();
  lu.Dechire = lecteur.Dechire();
  return lu;
}

}  // namespace

TEST(Journal, TheGamesOfAFileReadBackAsTheyWereWritten) {
  const std::vector<std::string>& lignes = Fichier();
  // The fixture covers every way a game ends here.
  std::set<std::string> raisons;
  // Starts at 1 to skip the header line, which has no "raison".
  for (std::size_t i = 1; i < lignes.size(); ++i) raisons.insert(json::parse(lignes[i])["raison"]);
  EXPECT_EQ(raisons, (std::set<std::string>{"fin", "limite", "plantage", "illegal"}));

  // Rewriting each game read must give back its line exactly. This shows that reading loses
  // nothing and that writing the same game always gives the same text.
  const TLu lu = Lit(Texte(lignes));
  ASSERT_EQ(lu.Erreur, "");
  ASSERT_EQ(lu.Parties.size(), 8u);
  for (std::size_t i = 0; i < lu.Parties.size(); ++i) {
    EXPECT_EQ(Journal::Ligne(lu.Parties[i]), lignes[i + 1]);
  }
}

TEST(Journal, OnlyTheLastLineCanBeTornAnyOtherFaultIsNamedWithItsLine) {
  const std::string entier = Texte(Fichier());
  // Dropping 30 characters removes the final newline and part of game 8, so only the last line is
  // incomplete. That counts as torn, not as an error, and the seven whole games before it are
  // still handed over.
  const TLu dechire = Lit(entier.substr(0, entier.size() - 30));
  EXPECT_TRUE(dechire.Dechire);
  EXPECT_EQ(dechire.Erreur, "");
  EXPECT_EQ(dechire.Parties.size(), 7u);

  // A whole line is what was written: when it is not JSON, the file was damaged.
  const TLu abime = Lit(entier + "{\"partie\":9,\n");
  EXPECT_FALSE(abime.Dechire);
  EXPECT_EQ(abime.Erreur,
            "m.jsonl, ligne 10 : cette ligne complète n'est pas du JSON : le "
            "fichier a été abîmé");
}

TEST(Journal, ALineIsRefusedForAnyFieldOutOfItsTypeOrRangeOrAResultItsMovesDoNotGive) {
  using TRetouche = std::function<void(json&)>;
  // Builds an alteration that replaces one top-level field of a game line with the given value.
  const auto remplace = [](const char* cle, json valeur) {
    return TRetouche([cle, valeur](json& l) { l[cle] = valeur; });
  };
  // The first game that ends by the rules; game 4 ends by side 2's crash, game 6 by side 1's
  // illegal move.
  int fin = 1;
  while (json::parse(Fichier()[static_cast<std::size_t>(fin)])["raison"] != "fin") ++fin;
  // Each case changes one thing in one game line: a field's type or range, or a value the replayed
  // moves contradict. The game is searched from index 1 because line indices equal game numbers,
  // and the first test guarantees some game ends by the rules.
  const struct {
    int partie;
    TRetouche retouche;
    const char* message;
  } cas[] = {
      {fin, [](json& l) { l["pions"]["vides"] = 1e300; },
       "« pions.vides » vaut 1e+300 : il faut un entier de 0 à 49"},
      {fin, remplace("partie", json::parse("18446744073709551616")), "« partie » vaut 1.8446744"},
      {fin, remplace("partie", -1), "« partie » vaut -1 : il faut un entier de 1 à"},
      {fin, remplace("paire", 4), "« paire » n'est pas celle de la partie "},
      {fin, [](json& l) { l["mesures"]["A"]["ns"][0] = -5; }, "« mesures.A.ns[0] » vaut -5"},
      {fin, [](json& l) { l["mesures"]["B"]["ns_total"] = 3; }, "« mesures.B.ns_total » vaut 3"},
      {fin, [](json& l) { l.erase("raison"); }, "il manque « raison »"},
      {fin, remplace("raison", "abandon"), "« raison » n'est pas une raison de fin connue"},
      {fin, remplace("gagnant", "C"), "« gagnant » vaut \"C\" : il faut l'un de « A », « B »"},
      {fin, remplace("score_a", 0.5), "« score_a » ne va pas avec « gagnant »"},
      {fin, remplace("coups", "A1->B2"), "« coups » vaut \"A1->B2\" : il faut un tableau"},
      {fin, remplace("ouverture", "A1->B9"), "« ouverture » n'est pas écrite en notation du jeu"},
      {fin,
       [](json& l) {
         // Winner and score are flipped together so that they still agree with each other. The
         // only fault left is with the replay. A score of 1 becomes 0 and a score of 0 becomes 1.
         l["gagnant"] = l["gagnant"] == "A" ? "B" : "A";
         l["score_a"] = 1 - l["score_a"].get<double>();
       },
       "ne se rejoue pas : le fichier donne la victoire au côté"},
      {fin,
       [](json& l) {
         // One empty square moves to side 1, so the total stays 49 and the range checks pass. Only
         // the replayed count disagrees.
         l["pions"]["cote1"] = l["pions"]["cote1"].get<int>() + 1,
         l["pions"]["vides"] = l["pions"]["vides"].get<int>() - 1;
       },
       "ne se rejoue pas : le fichier compte"},
      {fin,
       [](json& l) {
         // The ply count is set to the shortened move list, so the line stays consistent with
         // itself and only the rules show that the game goes on.
         l["coups"].erase(l["coups"].size() - 1);
         l["plis"] = l["coups"].size();
       },
       "ne se rejoue pas : le fichier la dit finie, mais les règles la poursuivent"},
      {fin, [](json& l) { l["coups"][3] = "A1->A1"; }, "(A1->A1) n'est pas légal pour le côté"},
      {fin, remplace("ouverture", "A1->B2"), "n'est pas celle que la graine 1 donne à la paire"},
      {fin, remplace("fautif", "A"), "le fichier nomme un fautif pour une partie finie"},
      {4, remplace("fautif", nullptr), "le fichier ne dit pas quel côté a commis la faute"},
      {4, [](json& l) { l["fautif"] = l["fautif"] == "A" ? "B" : "A"; }, "mais c'était au côté"},
      {6,
       [](json& l) {
         // Game 6 side B gets one extra think time. Its move count and total are kept in step with
         // the times, so only the comparison with the moves side B actually played fails.
         l["mesures"]["B"]["ns"].push_back(7);
         l["mesures"]["B"]["coups"] = l["mesures"]["B"]["ns"].size();
         l["mesures"]["B"]["ns_total"] = l["mesures"]["B"]["ns_total"].get<std::uint64_t>() + 7;
       },
       "temps de réflexion pour le côté"},
  };
  for (const auto& c : cas) {
    // A copy, so the damage of one case never reaches the shared fixture or the next case.
    std::vector<std::string> lignes = Fichier();
    json ligne = json::parse(lignes[static_cast<std::size_t>(c.partie)]);
    c.retouche(ligne);
    lignes[static_cast<std::size_t>(c.partie)] = ligne.dump();
    const TLu lu = Lit(Texte(lignes));
    EXPECT_EQ(lu.Parties.size(), static_cast<std::size_t>(c.partie - 1)) << c.message;
    const std::string attendu = "m.jsonl, ligne " + std::to_string(c.partie + 1) + " : ";
    EXPECT_TRUE(lu.Erreur.starts_with(attendu)) << lu.Erreur;
    EXPECT_NE(lu.Erreur.find(c.message), std::string::npos) << lu.Erreur;
  }
}

TEST(Journal, ALineTooLongOrTooDeepOrOutOfOrderIsRefusedWithoutReadingItAll) {
  const std::vector<std::string>& f = Fichier();
  // The long line is refused on its length alone, before any depth check. The reordered and
  // duplicated files reuse the fixture's own games, so only their order or repetition is at fault.
  const struct {
    std::string texte;
    std::string message;
  } cas[] = {
      {f[0] + "\n" + std::string(Journal::kLigneMax + 10, '[') + "\n",
       "ligne 2 : ligne de plus de 8 Mo"},
      {f[0] + "\n" + std::string(100, '[') + std::string(100, ']') + "\n",
       "ligne 2 : plus de 8 niveaux de tableaux et d'objets imbriqués"},
      {f[0] + "\n" + f[2] + "\n" + f[1] + "\n",
       "ligne 3 : la partie 1 vient après la partie 2 ; les parties d'un fichier de match sont "
       "dans l'ordre"},
      {f[0] + "\n" + f[1] + "\n" + f[1] + "\n", "ligne 3 : la partie 1 y est deux fois"},
      {"{\"vorpex_arene\":1}\n",
       "ligne 1 : ce n'est pas l'en-tête d'un match de vorpex-arene "
       "(il manque « match »)"},
  };
  for (const auto& c : cas) {
    // The read is run a second time only to print the error when the expectation fails.
    EXPECT_NE(Lit(c.texte).Erreur.find(c.message), std::string::npos) << Lit(c.texte).Erreur;
  }
}

TEST(Journal, AHeaderIsCheckedFieldByFieldAndItsSprtMustMakeATest) {
  // A header the reader accepts. Each case below copies it and breaks one field.
  const json bon = json::parse(Fichier()[0]);
  const struct {
    std::function<void(json&)> retouche;
    const char* message;
  } cas[] = {
      {[](json& e) { e["vorpex_arene"] = 2; },
       "« vorpex_arene » vaut 2 : ce programme lit le format 1"},
      {[](json& e) { e["match"]["parties"] = 7; }, "« match.parties » est impair"},
      {[](json& e) { e["match"]["coups_max"] = 1e300; }, "« match.coups_max » vaut 1e+300"},
      {[](json& e) { e["match"]["ouvertures"]["graine"] = -1; },
       "« match.ouvertures.graine » vaut -1"},
      {[](json& e) {
         e["match"]["sprt"] = {{"elo0", 0}, {"elo1", 10}, {"alpha", 0.6}, {"beta", 0.6}};
       },
       "« match.sprt » est faux : ALPHA et BETA doivent être strictement entre 0 et 0.5"},
      {[](json& e) {
         e["match"]["sprt"] = {{"elo0", 0}, {"elo1", nullptr}, {"alpha", 0.05}, {"beta", 0.05}};
       },
       "« match.sprt.elo1 » vaut null : il faut un nombre fini"},
      {[](json& e) {
         e["tranche"] = {{"indice", 2}, {"nombre", 2}};
       },
       "« tranche.indice » vaut 2"},
      {[](json& e) { e["match"]["memoire_max_mo"] = 0; }, "« match.memoire_max_mo » vaut 0"},
      {[](json& e) { e["isolement"] = "complet"; },
       "« isolement » ne commence pas par « aucun : »"},
  };
  for (const auto& c : cas) {
    json entete = bon;
    c.retouche(entete);
    std::string erreur;
    EXPECT_FALSE(Journal::LitEntete(entete, erreur));
    EXPECT_NE(erreur.find(c.message), std::string::npos) << erreur;
  }
  // A header written before the SPRT named its model is in logistic Elo.
  json ancien = bon;
  // This sprt object has no model field, so reading it must fall back to logistic Elo.
  ancien["match"]["sprt"] = {{"elo0", 0}, {"elo1", 10}, {"alpha", 0.05}, {"beta", 0.05}};
  std::string erreur;
  const auto id = Journal::LitEntete(ancien, erreur);
  ASSERT_TRUE(id) << erreur;
  EXPECT_EQ(id->Sprt->Modele, Stats::TModele::Logistique);
  // The memory limit and a run without the sandbox come back as they were written.
  TIdentite limite = Identite();
  // A memory limit and a failed-sandbox note are set on the identity, written as a header line and
  // read back. Comparing the two headers shows that no other field changes on the way.
  limite.MemoireMaxMo = 512;
  limite.Isolement = "unshare : Operation not permitted";
  const auto relue = Journal::LitEntete(json::parse(Journal::LigneEntete(limite)), erreur);
  ASSERT_TRUE(relue) << erreur;
  EXPECT_EQ(relue->MemoireMaxMo, 512);
  EXPECT_EQ(relue->Isolement, limite.Isolement);
  EXPECT_EQ(Journal::Entete(*relue), Journal::Entete(limite));
}

TEST(Journal, TwoRunsAreOneMatchUnlessAFieldDiffersAndEachFieldThatDiffersIsNamed) {
  using V = std::vector<std::string>;
  // The cases show which differences are named and which a comparison leaves out. Leaving out the
  // tranche or the sandbox's reason hides only that one difference. Comparing the default identity
  // with one whose sandbox failed still names "isolement" when the reason is ignored, and a
  // tournament changes both "match" and "tournoi".
  const TIdentite id = Identite();
  TIdentite autre = id;
  autre.Joueurs[kB].Nom = "C";
  autre.Graine = 7;
  TIdentite tranche = id;
  tranche.Tranche = {1, 4};
  TIdentite sansBac = id, autreRaison = id;
  sansBac.Isolement = "unshare : accès refusé";
  autreRaison.Isolement = "mount / : accès refusé";
  TIdentite tournoi = id;
  tournoi.Tournoi = TTournoi{{{"a.so", "A", ""}, {"b.so", "B", ""}}, TFormat::ToutesRondes, 8};
  const struct {
    const TIdentite &a, &b;
    Journal::TComparaison comparaison;
    V ecarts;
  } cas[] = {
      {id, id, {}, {}},
      {id, autre, {}, {"joueurs.B.nom", "ouvertures.graine"}},
      {id, tranche, {}, {"tranche"}},
      {id, tranche, {.Tranche = false}, {}},
      {sansBac, autreRaison, {}, {"isolement"}},
      {sansBac, autreRaison, {.RaisonDuBac = false}, {}},
      {id, sansBac, {.RaisonDuBac = false}, {"isolement"}},
      {id, tournoi, {}, {"match", "tournoi"}},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Journal::Ecarts(c.a, c.b, c.comparaison), c.ecarts)
        << Journal::LigneEntete(c.a) << "\n"
        << Journal::LigneEntete(c.b);
  }
}
