#include "hote/Protocole.h"

#include <nlohmann/json.hpp>

#include "platform/Partage.h"

namespace Protocole {

namespace {

// The finaliser of splitmix64: every bit of the input moves every bit of the output.
std::uint64_t Melange(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The name's bytes are Windows-1252, not UTF-8: they cross as hexadecimal.
std::string Hexa(const std::string& octets) {
  static const char chiffres[] = "0123456789abcdef";
  std::string h;
  for (unsigned char o : octets) {
    h += chiffres[o >> 4];
    h += chiffres[o & 15];
  }
  return h;
}

std::string DeHexa(const std::string& h) {
  std::string octets;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) {
    octets += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  }
  return octets;
}

nlohmann::json VersJson(const Examen::TNomEcrit& n) {
  return {{"nom", Hexa(n.Nom)},
          {"au_dela_du_compte", n.AuDelaDuCompte},
          {"au_dela_des_256", n.AuDelaDes256}};
}

Examen::TNomEcrit NomDepuis(const nlohmann::json& j) {
  return {DeHexa(j.at("nom").get<std::string>()), j.at("au_dela_du_compte").get<bool>(),
          j.at("au_dela_des_256").get<bool>()};
}

}  // namespace

std::string Message(std::string_view mot, std::initializer_list<std::string_view> arguments) {
  std::string ligne(mot);
  for (std::string_view a : arguments) (ligne += ' ') += a;
  return ligne;
}

std::optional<std::string> Arguments(std::string_view ligne, std::string_view mot) {
  if (ligne.size() <= mot.size() || !ligne.starts_with(mot) || ligne[mot.size()] != ' ') {
    return std::nullopt;
  }
  return std::string(ligne.substr(mot.size() + 1));
}

std::string LigneVerdict(const Examen::TJugement& jugement) {
  const Examen::TExamen& e = jugement.Examen;
  const nlohmann::json j = {
      {"verdict", static_cast<int>(e.Verdict)},
      {"detail", e.Detail},
      {"taille", e.Taille},
      {"nom", VersJson(e.Nom)},
      {"compute_move", e.AComputeMove},
      {"nom_sur_fond",
       jugement.NomSurFond ? VersJson(*jugement.NomSurFond) : nlohmann::json(nullptr)},
      {"gardee", jugement.Gardee},
      {"refus", jugement.Raison},
  };
  return Message(kVerdict, {j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

std::optional<Examen::TJugement> LitVerdict(const std::string& ligne) {
  const std::optional<std::string> texte = Arguments(ligne, kVerdict);
  if (!texte) return std::nullopt;
  try {
    const auto j = nlohmann::json::parse(*texte);
    Examen::TJugement jugement;
    Examen::TExamen& e = jugement.Examen;
    const int verdict = j.at("verdict").get<int>();
    if (verdict < 0 || verdict > static_cast<int>(Examen::TVerdict::NomDebordant)) return {};
    e.Verdict = static_cast<Examen::TVerdict>(verdict);
    e.Detail = j.at("detail").get<std::string>();
    e.Taille = j.at("taille").get<std::int32_t>();
    e.Nom = NomDepuis(j.at("nom"));
    e.AComputeMove = j.at("compute_move").get<bool>();
    if (!j.at("nom_sur_fond").is_null()) jugement.NomSurFond = NomDepuis(j.at("nom_sur_fond"));
    jugement.Gardee = j.at("gardee").get<bool>();
    jugement.Raison = j.at("refus").get<std::string>();
    jugement.Utilisable = jugement.Raison.empty();
    return jugement;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string LigneFin(const Processus::TFin& fin) {
  if (fin.Memoire) return std::string(kFinMemoire);
  return Message(fin.ParSignal ? kFinSignal : kFinCode, {std::to_string(fin.Code)});
}

std::optional<Processus::TFin> LitFin(const std::string& texte) {
  if (texte == kFinMemoire) return Processus::TFin{false, Processus::kCodeMemoire, true};
  for (const std::string_view genre : {kFinCode, kFinSignal}) {
    if (const std::optional<std::string> code = Arguments(texte, genre)) {
      try {
        return Processus::TFin{genre == kFinSignal, std::stoi(*code)};
      } catch (const std::exception&) {
        return std::nullopt;
      }
    }
  }
  return std::nullopt;
}

std::uint64_t Controle(const TReponse& r, std::uint64_t cle) {
  std::uint64_t h = Melange(cle ^ r.Sequence);
  h = Melange(h ^ r.Ns);
  h = Melange(h ^ r.Cycles);
  return Melange(h ^ (std::uint64_t{r.Drapeaux} << 32 | r.Coup));
}

void Poste(TZone& z, std::uint32_t etat) {
  if (z.Etat.exchange(etat, std::memory_order_acq_rel) & kDort) Reveil::Reveille(z.Etat);
}

bool Attends(TZone& z, std::uint32_t tantQue, std::chrono::nanoseconds spin,
             std::chrono::steady_clock::time_point echeance) {
  using Horloge = std::chrono::steady_clock;
  const auto finSpin = Horloge::now() + spin;
  // The spin gives the processor away at each turn: the side that has work may be waiting
  // for this very processor, and then gets it without a wake-up.
  while (spin.count() > 0 && EtatDe(z) == tantQue) {
    if (Horloge::now() >= finSpin) break;
    Reveil::Cede();
  }
  for (;;) {
    std::uint32_t mot = z.Etat.load(std::memory_order_acquire);
    if ((mot & ~kDort) != tantQue) return true;
    const auto reste = echeance - Horloge::now();
    if (reste <= Horloge::duration::zero()) return false;
    if (!(mot & kDort)) {
      if (!z.Etat.compare_exchange_weak(mot, mot | kDort, std::memory_order_acq_rel)) continue;
      mot |= kDort;
    }
    Reveil::Dors(z.Etat, mot, reste);
  }
}

}  // namespace Protocole
