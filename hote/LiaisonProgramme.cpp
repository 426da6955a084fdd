// What TLiaison does for a player that is a program (Description.h) rather than a library: its
// requests are lines on the program's standard input, its answers lines on its standard output
// (Lignes.h), each timed here and believed only as far as the protocol lets an answer be.
//
// Its next game's process is made as soon as a game starts, and waits, before it runs any of
// the program, until its handshake's line is written. That is done between games, once the
// process of the game that ended is gone with all it started and its host is to play again:
// nothing of the game before reaches the program, which never runs while its opponent is on
// turn, and a host kept for a later game holds no interpreter meanwhile. The handshake is done
// before the game's first request, and is not counted against the player.
#include <cstring>
#include <functional>

#include "hote/Liaison.h"
#include "hote/Lignes.h"
#include "platform/Horloge.h"

namespace {

using Montre = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How often a wait for a line looks whether the process, its host or the caller have given up.
constexpr auto kTranche = 2ms;
// How long a program whose output has ended is given to end, before that is its fault.
constexpr auto kFinApresFermeture = 200ms;

std::string Requete() {
  const std::string poignee = Lignes::Poignee();
  return "« " + poignee.substr(0, poignee.size() - 1) + " »";
}

// The judge's calls on a program: its handshake stands for the load and gives the name; its
// board is the protocol's, and nothing of it stays loaded.
class TAppelsProgramme : public Examen::TAppels {
 public:
  TAppelsProgramme(TLiaison& liaison, TLiaison::TEnfant& enfant)
      : FLiaison(liaison), FEnfant(enfant) {}

  std::optional<Examen::TChargement> Charge() override {
    if (FChargement) return FChargement;
    Examen::TChargement c;
    c.Programme = true;
    if (!FEnfant.Descripteur) {
      // The host could not make it: it said why.
      c.Erreur = FLiaison.DitParLHote().empty() ? FLiaison.Erreur() : FLiaison.DitParLHote();
      return FChargement = c;
    }
    std::string nom;
    const TLiaison::TCoupRecu recu =
        FLiaison.Poignee(FEnfant, FLiaison.Reglages().LimiteChargement, nom);
    if (!FLiaison.HoteEnMarche()) {
      FLiaison.NotePanne(Appel::kChargement, recu);
      return std::nullopt;
    }
    const std::string& donne = FLiaison.DescriptionLue()->Nom;
    std::string erreur;
    const std::optional<std::string> ansi =
        Description::NomAnsi(donne.empty() ? nom : donne, erreur);
    if (recu.Statut != Appel::TStatut::Ok) {
      c.Erreur = recu.Detail;
    } else if (!ansi) {
      c.Erreur = (donne.empty() ? "le nom qu'il donne : " : "le nom de sa description : ") + erreur;
    } else {
      c.Chargee = c.ANom = c.ATaille = c.ACalcul = true;
      FNom = *ansi;
    }
    return FChargement = c;
  }
  std::optional<std::int32_t> Taille() override { return VORPEX_TAILLE; }
  std::optional<Examen::TNomEcrit> Nom(unsigned char) override { return Examen::TNomEcrit{FNom}; }
  std::optional<bool> Decharge() override { return false; }

 private:
  TLiaison& FLiaison;
  TLiaison::TEnfant& FEnfant;
  std::optional<Examen::TChargement> FChargement;
  std::string FNom;
};

}  // namespace

std::unique_ptr<Examen::TAppels> TLiaison::AppelsProgramme(TEnfant& enfant) {
  return std::make_unique<TAppelsProgramme>(*this, enfant);
}

void TLiaison::PrendsPipes(TEnfant& enfant, Processus::TCanal::TMessage& message) {
  enfant.Entree = std::move(message.Descripteurs[1]);
  enfant.Sortie = std::move(message.Descripteurs[2]);
  // Nothing the program does can keep this side waiting on a write or a read.
  Processus::SansAttente(enfant.Entree.Fd());
  Processus::SansAttente(enfant.Sortie.Fd());
}

void TLiaison::LanceProgramme(TEnfant& enfant) {
  enfant.Lance = true;
  Processus::EcritTout(enfant.Entree.Fd(), Lignes::Poignee());
}

std::optional<TLiaison::TCoupRecu> TLiaison::SansLigne(TEnfant& e, const TRequete& requete,
                                                       const std::atomic<bool>* abandon, bool fini,
                                                       bool parti,
                                                       const std::function<void()>& arrete) {
  if (fini) {
    // Its output is closed: by its end, or by itself, which is its fault.
    std::vector<bool> pret;
    Processus::AttendsLecture({e.Descripteur.Fd()}, pret, kFinApresFermeture);
    parti = !pret.empty() && pret[0];
    if (!parti && !e.Fin) {
      arrete();
      return Perdu(TStatut::Reponse, "a fermé sa sortie standard");
    }
  }
  std::optional<TCoupRecu> perte;
  if (parti || e.Fin) {
    arrete();
    return Parti(e, "s'est arrêté");
  } else if (!Releve()) {
    perte = Perdu(TStatut::Plantage, "l'hôte s'est arrêté");
  } else if (abandon && abandon->load()) {
    perte = Perdu(TStatut::Abandon, "abandon");
  } else if (Montre::now() >= requete.Debut + requete.Limite) {
    perte =
        Perdu(TStatut::Temps, "ne répond pas en " + std::to_string(requete.Limite.count()) + " ms");
  }
  if (perte) arrete();
  return perte;
}

TLiaison::TCoupRecu TLiaison::AttendsLigne(TEnfant& e, const TRequete& requete,
                                           const std::atomic<bool>* abandon, std::string& ligne) {
  const auto arrete = [&e] { e.Groupe.Arrete(); };
  const auto echeance = requete.Debut + requete.Limite;
  std::string faute;
  bool fini = false;
  Lignes::TLecture lecture = Lignes::Extrait(e.Lu, ligne, faute);
  while (lecture == Lignes::TLecture::Incomplete) {
    std::vector<bool> pret;
    const auto reste = std::chrono::ceil<std::chrono::milliseconds>(echeance - Montre::now());
    Processus::AttendsLecture({e.Sortie.Fd(), e.Descripteur.Fd()}, pret,
                              std::clamp<std::chrono::milliseconds>(reste, 0ms, kTranche));
    if (!pret.empty() && pret[0]) fini = !Processus::LitMorceau(e.Sortie.Fd(), e.Lu);
    lecture = Lignes::Extrait(e.Lu, ligne, faute);
    if (lecture != Lignes::TLecture::Incomplete) break;
    if (std::optional<TCoupRecu> perte =
            SansLigne(e, requete, abandon, fini, pret.size() > 1 && pret[1], arrete)) {
      return *perte;
    }
  }
  // Measured here, as soon as the line is seen.
  const auto ns = std::chrono::nanoseconds(Montre::now() - requete.Debut);
  const std::uint64_t cycles = Horloge::Cycles() - requete.Cycles;
  arrete();
  if (lecture == Lignes::TLecture::Faute) return Perdu(TStatut::Reponse, faute);
  TCoupRecu recu;
  recu.Ns = static_cast<std::uint64_t>(ns.count());
  recu.Cycles = cycles;
  if (ns > requete.Limite) {
    recu.Statut = TStatut::Temps;
    recu.Detail = "réfléchi " + std::to_string(ns / 1ms) + " ms, au-delà de " +
                  std::to_string(requete.Limite.count()) + " ms";
  }
  return recu;
}

TLiaison::TCoupRecu TLiaison::EnTrop(const TEnfant& e) {
  if (e.Lu.empty()) return {};
  const std::string_view reste = std::string_view(e.Lu).substr(0, e.Lu.find('\n'));
  return Perdu(TStatut::Reponse,
               "a écrit plus d'une ligne pour une seule demande : " + Lignes::Cite(reste));
}

TLiaison::TCoupRecu TLiaison::Demande(TEnfant& e, const std::string& ligne,
                                      std::chrono::milliseconds limite,
                                      const std::atomic<bool>* abandon, std::string& reponse) {
  // What it wrote before it was asked is no answer to the question.
  if (e.Lu.empty()) Processus::LitMorceau(e.Sortie.Fd(), e.Lu);
  if (!e.Lu.empty()) {
    return Perdu(TStatut::Reponse,
                 "a écrit " + Lignes::Cite(e.Lu) + " avant qu'une question lui soit posée");
  }
  // What the host said meanwhile, while the next game's process is being made.
  if (FReserve && !FReserve->Descripteur) Releve();
  TRequete requete;
  requete.Limite = limite;
  requete.Debut = Montre::now();
  requete.Cycles = Horloge::Cycles();
  ++e.Demandes;
  if (!Processus::EcritTout(e.Entree.Fd(), ligne)) {
    if (e.Fin) return Parti(e, "s'est arrêté");
    return Perdu(TStatut::Reponse, "ne lit pas son entrée standard");
  }
  e.Groupe.Reprends();
  return AttendsLigne(e, requete, abandon, reponse);
}

TLiaison::TCoupRecu TLiaison::Poignee(TEnfant& e, std::chrono::milliseconds limite,
                                      std::string& nom) {
  if (!e.Lance) LanceProgramme(e);
  TRequete requete;
  requete.Limite = limite;
  requete.Debut = Montre::now();
  requete.Cycles = Horloge::Cycles();
  e.Groupe.Reprends();
  std::string ligne;
  TCoupRecu recu = AttendsLigne(e, requete, nullptr, ligne);
  if (recu.Statut == TStatut::Temps) {
    recu.Detail = "ne répond pas à " + Requete() + " en " + std::to_string(limite.count()) + " ms";
  } else if (recu.Statut == TStatut::Plantage && recu.Fin) {
    recu.Detail = "s'est arrêté avant de répondre à " + Requete() + " (" + recu.Fin->Texte() + ")";
  }
  if (recu.Statut != TStatut::Ok) return recu;
  std::string faute;
  const std::optional<std::string> donne = Lignes::LitNom(ligne, faute);
  if (!donne) return Perdu(TStatut::Reponse, faute);
  if (const TCoupRecu trop = EnTrop(e); trop.Statut != TStatut::Ok) return trop;
  e.Repondu = true;
  nom = *donne;
  // Not the player's time: what the wait took is the start-up that was not hidden.
  recu.Statut = TStatut::Ok;
  return recu;
}

bool TLiaison::RechargeProgramme() {
  // The judged process, which has answered its handshake and nothing else, plays this game.
  if (FJoueur && FJoueur->Repondu && FJoueur->Demandes == 0 && EnMarche()) {
    FDureeRechargement = {};
    if (!FReserve) FReserve = Nouveau(0);
    return true;
  }
  if ((!FProcessus.Lance() || FProcessus.Fin() || !FCanal) && !Demarre(false)) return false;
  if (!FReserve) FReserve = Nouveau(0);
  if (!FReserve || !AttendsPret(*FReserve, FReglages.LimiteChargement)) {
    if (!FDitParLHote.empty()) FErreur = FDitParLHote;
    Congedie(FReserve);
    return false;
  }
  std::string nom;
  const TCoupRecu recu = Poignee(*FReserve, FReglages.LimiteChargement, nom);
  if (recu.Statut != TStatut::Ok) {
    FErreur = recu.Detail;
    if (recu.Statut == TStatut::Reponse) FEchecRecharge = TStatut::Reponse;
    Congedie(FReserve);
    return false;
  }
  FDureeRechargement = std::chrono::nanoseconds(recu.Ns);
  FJoueur = std::move(FReserve);
  // The next game's process is made while this one plays.
  FReserve = Nouveau(0);
  return true;
}

TLiaison::TCoupRecu TLiaison::JoueProgramme(const TPlateau& plateau, std::uint8_t couleur,
                                            std::chrono::milliseconds limite,
                                            const std::atomic<bool>* abandon,
                                            std::optional<std::chrono::milliseconds> partie) {
  std::string reponse;
  TCoupRecu recu =
      Demande(*FJoueur, Lignes::Coup(plateau, couleur, limite, partie), limite, abandon, reponse);
  if (recu.Statut == TStatut::Ok) {
    std::string faute;
    if (const std::optional<TCoup> coup = Lignes::LitCoup(reponse, faute)) {
      recu.Coup = *coup;
      if (const TCoupRecu trop = EnTrop(*FJoueur); trop.Statut != TStatut::Ok) recu = trop;
    } else {
      recu = Perdu(TStatut::Reponse, faute);
    }
  }
  if (recu.Statut != TStatut::Ok) Congedie(FJoueur);
  return recu;
}

void TLiaison::AnnonceFin(std::uint8_t gagnant, std::string_view raison) {
  if (!Programme() || !FJoueur || !FJoueur->Entree || !FJoueur->Groupe) return;
  // Between games: it may read its last line before it is stopped for good.
  if (Processus::EcritTout(FJoueur->Entree.Fd(), Lignes::Fin(gagnant, raison))) {
    FJoueur->Groupe.Reprends();
  }
}
