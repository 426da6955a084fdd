#!/usr/bin/env python3
"""Glouton en Python : le même joueur que glouton.c, qui parle au jeu par des lignes.

Il joue le coup qui gagne le plus de pions (les pions adverses qu'il prend, plus un pour une
copie), et départage les coups égaux avec le même petit générateur que glouton.c, repartant
de la même graine dans chaque partie : il joue exactement les coups de la bibliothèque.
"""
import sys

NOM = "Glouton (Python)"
TAILLE = 7
graine = 0x9E3779B9  # un processus par partie : chaque partie repart de cette graine


def hasard():
    """xorshift32, comme glouton.c."""
    global graine
    graine ^= (graine << 13) & 0xFFFFFFFF
    graine ^= graine >> 17
    graine ^= (graine << 5) & 0xFFFFFFFF
    return graine


def case(col, lig):
    """Le nom d'une case dans la notation du jeu : la lettre de sa ligne, le chiffre de sa colonne."""
    return "ABCDEFG"[lig] + str(col + 1)


def voisins(plateau, col, lig, couleur):
    """Les pions de cette couleur autour de (col, lig), diagonales comprises."""
    return sum(1 for c in range(col - 1, col + 2) for l in range(lig - 1, lig + 2)
               if 0 <= c < TAILLE and 0 <= l < TAILLE and plateau[c * TAILLE + l] == couleur)


def coup(plateau, moi):
    lui = 3 - moi
    meilleur, meilleur_gain, egaux = None, -1, 0
    for cd in range(TAILLE):
        for ld in range(TAILLE):
            if plateau[cd * TAILLE + ld] != 0:
                continue
            prises = voisins(plateau, cd, ld, lui)
            for cs in range(cd - 2, cd + 3):
                for ls in range(ld - 2, ld + 3):
                    if not (0 <= cs < TAILLE and 0 <= ls < TAILLE):
                        continue
                    if plateau[cs * TAILLE + ls] != moi:
                        continue
                    gain = prises + (abs(cs - cd) <= 1 and abs(ls - ld) <= 1)
                    # Parmi les coups égaux, chacun des k vus jusqu'ici est gardé avec la probabilité 1/k.
                    if gain > meilleur_gain:
                        meilleur_gain, egaux = gain, 0
                    elif gain < meilleur_gain:
                        continue
                    egaux += 1
                    if hasard() % egaux == 0:
                        meilleur = case(cs, ls) + "->" + case(cd, ld)
    return meilleur  # le jeu ne demande un coup que s'il en existe un


for ligne in sys.stdin:
    mots = ligne.split()
    if mots[0] == "vorpex":  # vorpex 1 : la poignée de main
        print("nom", NOM, flush=True)
    elif mots[0] == "coup":  # coup PLATEAU COULEUR MS PARTIE
        print(coup([int(c) for c in mots[1]], int(mots[2])), flush=True)
    elif mots[0] == "fin":  # fin GAGNANT RAISON : rien à répondre
        break
