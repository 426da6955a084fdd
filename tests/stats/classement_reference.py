#!/usr/bin/env python3
# The reference values of ClassementTest.cpp: python3 classement_reference.py prints them.
# Bradley-Terry maximum likelihood on the logistic Elo scale, written apart from the C++:
# plain Newton in Elo units with the first rated player held at 0, the covariance under a zero mean
# from a basis of the zero-sum subspace, and under an anchor by dropping its row.
import math

C = math.log(10) / 400
Z = 1.959963984540054

def solve(a, b):
    n = len(a)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                for k in range(c, n + 1):
                    m[r][k] -= f * m[c][k]
    return [m[i][n] / m[i][i] for i in range(n)]

def inv(a):
    n = len(a)
    cols = [solve(a, [1.0 if i == j else 0.0 for i in range(n)]) for j in range(n)]
    return [[cols[j][i] for j in range(n)] for i in range(n)]

def p(d):  # d in Elo
    return 1 / (1 + 10 ** (-d / 400))

def mle(w, core):
    m = len(core)
    r = [0.0] * m
    for _ in range(100):
        g = [0.0] * m
        h = [[0.0] * m for _ in range(m)]
        for a in range(m):
            for b in range(m):
                if a == b: continue
                n = w[core[a]][core[b]] + w[core[b]][core[a]]
                if n == 0: continue
                q = p(r[a] - r[b])
                g[a] += C * (w[core[a]][core[b]] - n * q)
                h[a][b] -= C * C * n * q * (1 - q)
                h[a][a] += C * C * n * q * (1 - q)
        step = solve([row[1:] for row in h[1:]], g[1:])
        r = [0.0] + [r[i + 1] + step[i] for i in range(m - 1)]
        if max(abs(s) for s in step) < 1e-12: break
    return r, h

def info(w, core, r):
    m = len(core)
    h = [[0.0] * m for _ in range(m)]
    for a in range(m):
        for b in range(m):
            if a == b: continue
            n = w[core[a]][core[b]] + w[core[b]][core[a]]
            q = p(r[a] - r[b])
            h[a][b] -= C * C * n * q * (1 - q)
            h[a][a] += C * C * n * q * (1 - q)
    return h

def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(len(b))) for j in range(len(b[0]))] for i in range(len(a))]

def report(w, core, anchor=None):
    m = len(core)
    r, _ = mle(w, core)
    h = info(w, core, r)
    if anchor is None:
        mean = sum(r) / m
        r = [x - mean for x in r]
        # basis of zero-sum vectors: e_i - e_{m-1}
        B = [[(1.0 if i == j else 0.0) - (1.0 if i == m - 1 else 0.0) for j in range(m - 1)] for i in range(m)]
        Bt = [list(x) for x in zip(*B)]
        cov = matmul(matmul(B, inv(matmul(matmul(Bt, h), B))), Bt)
    else:
        k, elo = anchor
        r = [x - r[k] + elo for x in r]
        keep = [i for i in range(m) if i != k]
        sub = inv([[h[i][j] for j in keep] for i in keep])
        cov = [[0.0] * m for _ in range(m)]
        for a, i in enumerate(keep):
            for b, j in enumerate(keep):
                cov[i][j] = sub[a][b]
    order = sorted(range(m), key=lambda i: -r[i])
    for i in order:
        print("player %d elo %.12f marge %.12f" % (core[i], r[i], Z * math.sqrt(max(cov[i][i], 0))))
    for a, b in zip(order, order[1:]):
        var = cov[a][a] + cov[b][b] - 2 * cov[a][b]
        z = (r[a] - r[b]) / math.sqrt(var)
        print("los %d>%d %.12f" % (core[a], core[b], 0.5 * math.erfc(-z / math.sqrt(2))))

def mm_check(w, core):
    # Zermelo's iteration, a different road to the same maximum.
    m = len(core)
    g = [1.0] * m
    for _ in range(20000):
        new = []
        for a in range(m):
            wins = sum(w[core[a]][core[b]] for b in range(m) if b != a)
            den = sum((w[core[a]][core[b]] + w[core[b]][core[a]]) / (g[a] + g[b]) for b in range(m) if b != a)
            new.append(wins / den)
        s = sum(math.log(x) for x in new) / m
        g = [x / math.exp(s) for x in new]
    return [400 * math.log10(x) for x in g]

N = 7
w = [[0] * N for _ in range(N)]
def res(i, j, wi, wj):
    w[i][j] = wi; w[j][i] = wj
res(0,1,6,0); res(0,2,4,0); res(0,3,2,0); res(0,4,2,0); res(0,5,2,0)
res(1,2,7,3); res(1,3,5,5); res(1,4,8,2); res(1,5,4,0)
res(2,3,6,4); res(2,4,3,5); res(2,5,4,0)
res(3,4,9,1); res(3,5,2,0)
res(4,5,2,0)
core = [1, 2, 3, 4]
print("== table 1, mean 0"); report(w, core)
print("mm", mm_check(w, core))
print("== table 1, anchor player 2 at 1500"); report(w, core, (1, 1500.0))

N = 4
w = [[0] * N for _ in range(N)]
res(0,1,5,3); res(0,2,2,6); res(0,3,8,0)
print("== gauntlet, mean 0"); report(w, [0, 1, 2])
print("mm", mm_check(w, [0, 1, 2]))
