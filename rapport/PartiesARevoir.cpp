/*
 * Builds the page section that lists the games lost by a fault and, for each one, the shell
 * command that replays it from the match file. Section escapes every text cell except the player's
 * name, which arrives as HTML already. It adds the replay column only when a file name is given.
 * CommandeRevoir passes that name through PourShell, so the command can be pasted into a POSIX
 * shell as it stands.
 */
#include "rapport/PartiesARevoir.h"

#include "rapport/Graphique.h"

namespace PartiesARevoir {

namespace {

// A word for a POSIX shell: as it is when it holds nothing the shell reads, in single quotes
// otherwise.
std::string PourShell(const std::string& mot) {
  // Only letters, digits and these marks pass bare. An empty word is quoted as well, since a shell
  // drops an empty bare word and would shift the arguments after it.
  if (!mot.empty() && mot.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789_./:+,=@%-") == std::string::npos) {
    return mot;
  }
  std::string cite = "'";
  // Inside single quotes only the quote itself is special, so each quote closes the string, adds
  // an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (char c : mot) cite += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return cite + "'";
}

}  // namespace

std::string CommandeRevoir(const std::string& fichier, int numero) {
  return "Vorpex --revoir " + PourShell(fichier) + " --partie " + std::to_string(numero);
}

std::string Section(const std::vector<TPartieFautive>& parties, std::int64_t total,
                    const std::string& fichier, const std::string& quoi) {
  // With nothing to list the page gets no section at all, not even its heading.
  if (parties.empty()) return {};
  using Graphique::Echappe;
  std::string html =
      "<section><h2>Parties perdues sur une faute</h2><p class=\"legende\">" +
      (fichier.empty()
           ? "Ce " + quoi + " n'a pas écrit de fichier (--sortie) : ses parties ne se revoient pas."
           : "Chacune se revoit coup par coup dans la fenêtre du jeu, par la commande donnée.") +
      "</p><table class=\"revoir\"><thead><tr><th class=\"n\">partie</th><th>perdue "
      "par</th><th>raison</th>"
      "<th>détail</th>" +
      (fichier.empty() ? "" : "<th>pour la revoir</th>") + "</tr></thead>";
  for (const TPartieFautive& p : parties) {
    html += "<tr><td class=\"n\">" + std::to_string(p.Numero) + "</td><td>" + p.Joueur +
            "</td><td>" + Echappe(p.Raison) + "</td><td>" + Echappe(p.Detail) + "</td>";
    // The replay column needs a file to read the game from, matching the extra header cell above.
    if (!fichier.empty())
      html += "<td><code>" + Echappe(CommandeRevoir(fichier, p.Numero)) + "</code></td>";
    html += "</tr>";
  }
  html += "</table>";
  // Fewer games listed than lost leaves a line counting the rest: with a total of 12 and 5 listed
  // it reads "… et 7 autres". A tournament's line also points to the players' sheets.
  if (total > static_cast<std::int64_t>(parties.size())) {
    html += "<p class=\"legende\">… et " +
            std::to_string(total - static_cast<std::int64_t>(parties.size())) +
            " autres, que le fichier du " + quoi + " donne" +
            (quoi == "tournoi" ? ", et la fiche de chaque joueur (--fiches) avec son damier" : "") +
            ".</p>";
  }
  return html + "</section>";
}

}  // namespace PartiesARevoir
