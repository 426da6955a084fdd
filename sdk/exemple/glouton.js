// Glouton en JavaScript (Node.js) : le même joueur que glouton.c, qui parle au jeu par des
// lignes. Il joue le coup qui gagne le plus de pions (les pions adverses qu'il prend, plus un
// pour une copie), et départage les coups égaux avec le même petit générateur que glouton.c,
// repartant de la même graine dans chaque partie : il joue exactement les coups de la
// bibliothèque.
"use strict";

const readline = require("readline");

const NOM = "Glouton (JavaScript)";
const TAILLE = 7;
let graine = 0x9e3779b9; // un processus par partie : chaque partie repart de cette graine

// xorshift32, comme glouton.c ; >>> 0 garde les 32 bits sans signe.
function hasard() {
  graine = (graine ^ (graine << 13)) >>> 0;
  graine = (graine ^ (graine >>> 17)) >>> 0;
  graine = (graine ^ (graine << 5)) >>> 0;
  return graine;
}

// Le nom d'une case dans la notation du jeu : la lettre de sa ligne, le chiffre de sa colonne.
function kase(col, lig) {
  return "ABCDEFG"[lig] + (col + 1);
}

// Les pions de cette couleur autour de (col, lig), diagonales comprises.
function voisins(plateau, col, lig, couleur) {
  let n = 0;
  for (let c = col - 1; c <= col + 1; ++c)
    for (let l = lig - 1; l <= lig + 1; ++l)
      if (c >= 0 && c < TAILLE && l >= 0 && l < TAILLE && plateau[c * TAILLE + l] === couleur) ++n;
  return n;
}

function coup(plateau, moi) {
  const lui = 3 - moi;
  let meilleur = null, meilleurGain = -1, egaux = 0;
  for (let cd = 0; cd < TAILLE; ++cd)
    for (let ld = 0; ld < TAILLE; ++ld) {
      if (plateau[cd * TAILLE + ld] !== 0) continue;
      const prises = voisins(plateau, cd, ld, lui);
      for (let cs = cd - 2; cs <= cd + 2; ++cs)
        for (let ls = ld - 2; ls <= ld + 2; ++ls) {
          if (cs < 0 || cs >= TAILLE || ls < 0 || ls >= TAILLE) continue;
          if (plateau[cs * TAILLE + ls] !== moi) continue;
          const copie = Math.abs(cs - cd) <= 1 && Math.abs(ls - ld) <= 1 ? 1 : 0;
          const gain = prises + copie;
          // Parmi les coups égaux, chacun des k vus jusqu'ici est gardé avec la probabilité 1/k.
          if (gain > meilleurGain) {
            meilleurGain = gain;
            egaux = 0;
          } else if (gain < meilleurGain) {
            continue;
          }
          if (hasard() % ++egaux === 0) meilleur = kase(cs, ls) + "->" + kase(cd, ld);
        }
    }
  return meilleur; // le jeu ne demande un coup que s'il en existe un
}

readline.createInterface({ input: process.stdin }).on("line", (ligne) => {
  const mots = ligne.trim().split(/\s+/);
  if (mots[0] === "vorpex") {
    // vorpex 1 : la poignée de main
    process.stdout.write("nom " + NOM + "\n");
  } else if (mots[0] === "coup") {
    // coup PLATEAU COULEUR MS PARTIE
    process.stdout.write(coup(Array.from(mots[1], Number), Number(mots[2])) + "\n");
  } else if (mots[0] === "fin") {
    // fin GAGNANT RAISON : rien à répondre
    process.exit(0);
  }
});
