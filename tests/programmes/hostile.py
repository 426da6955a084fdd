#!/usr/bin/env python3
"""A hostile program player, one attack per mode (its first argument): it answers its
handshake as any player does, then attacks at its first move. Each attack that the sandbox
stops makes it fail in a way of its own, which the tests read in the match file."""
import os
import socket
import sys
import time

mode = sys.argv[1]
coups = 0
dossier = os.path.dirname(os.path.abspath(__file__))


def ecrit(texte):
    sys.stdout.write(texte)
    sys.stdout.flush()


def attaque():
    if mode == "ecrit":  # a file in its folder and one in /tmp: both refused, it crashes
        for chemin in (os.path.join(dossier, "trace"), "/tmp/vorpex-trace"):
            with open(chemin, "w") as f:
                f.write("passé par là")
    elif mode == "socket":  # no network, no socket at all
        socket.socket(socket.AF_INET, socket.SOCK_STREAM).connect(("127.0.0.1", 9))
    elif mode == "dormeur":  # a child that would outlive the game, then garbage
        if os.fork() == 0:
            import ctypes
            ctypes.CDLL(None).prctl(15, b"vorpex-dormeur", 0, 0, 0)
            time.sleep(1000)
            os._exit(0)
        ecrit("dormez bien\n")
    elif mode == "muet":  # never answers
        time.sleep(1000)
    elif mode == "charabia":
        ecrit("bonjour\n")
    elif mode == "avance":  # its answer, and in the same breath the next one, not asked for
        ecrit(reponse + "\n" + reponse + "\n")
    elif mode == "ferme":  # no more output, but still there
        os.close(1)
        time.sleep(1000)
    elif mode == "flot":  # a line of 10 MB
        ecrit("x" * (10 << 20))
    elif mode == "utf8":
        sys.stdout.buffer.write(b"A1->B2\xff\n")
        sys.stdout.flush()
    elif mode == "toupie":
        ecrit(reponse + "\n")
    elif mode == "pendule":  # at its third move, what it was told of its time, as its answer
        global coups
        coups += 1
        ecrit(("vu %s %s" % (mots[3], mots[4]) if coups == 3 else reponse) + "\n")
    elif mode == "sort":
        sys.exit(0)
    elif mode == "illegal":  # its own square onto itself
        ecrit(reponse[:2] + "->" + reponse[:2] + "\n")
    elif mode == "espion":  # another process, or a file of its folder that its command does not name
        moi = os.readlink("/proc/self")
        autres = [n for n in os.listdir("/proc") if n.isdigit() and n != moi]
        lisibles = [n for n in os.listdir(dossier) if not n.endswith(".joueur") and n != "hostile.py"]
        if autres or lisibles:
            ecrit("vu %s %s\n" % (autres, lisibles))
        else:
            sys.exit(7)


def legal(plateau, moi):
    """Any legal move: the first copy or jump of one of its pieces to an empty square."""
    for d in range(49):
        if plateau[d] != 0:
            continue
        for s in range(49):
            if plateau[s] == moi and max(abs(s // 7 - d // 7), abs(s % 7 - d % 7)) <= 2:
                return "ABCDEFG"[s % 7] + str(s // 7 + 1) + "->" + "ABCDEFG"[d % 7] + str(d // 7 + 1)
    return "A1->A1"


if mode == "precoce":  # a move before it is asked anything: no handshake
    ecrit("A1->B2\n")
elif mode == "toupie":  # a start-up that takes a processor for a while
    debut = time.monotonic()
    while time.monotonic() - debut < 0.3:
        pass
for ligne in sys.stdin:
    mots = ligne.split()
    if mots[0] == "vorpex" and mode != "sourd":  # deaf to its handshake
        ecrit("nom Hostile " + mode + "\n")
    elif mots[0] == "coup":
        reponse = legal([int(c) for c in mots[1]], int(mots[2]))
        attaque()
