#!/usr/bin/env python3
"""Mead, Tsyganenko 1987 (short and long tail), Tsyganenko 1989, Olson-Pfitzer
quiet and Olson-Pfitzer dynamic external fields at the reference points of the
tests.

An evaluation of the published formulas in double precision, written apart
from the library: each field as the sums of monomials, current sheets and
basis fields the models define, with the coefficient sets read from the
project's data/ folder (the Mead coefficients, given in full in the model's
description, are written out here). Positions in Earth radii (SM for Mead and
the Olson-Pfitzer models, GSM for the others), tilt in degrees, field in nT.

Prints the rows of the reference tests in tests/extfield/test_mead.cpp,
test_tsyganenko87.cpp, test_tsyganenko89.cpp, test_olson_pfitzer77.cpp and
test_olson_pfitzer88.cpp, and the Olson-Pfitzer quiet values on the
Sun-Earth line at geostationary distance.

Run: python3 tests/reference/extfield/classic_models.py
"""
import math
import os

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "data")


def numbers(path):
    """All numbers of a data file, in file order, comment lines skipped."""
    out = []
    with open(os.path.join(DATA, path)) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            out.extend(float(w) for w in line.split())
    return out


def tilt_radians(tilt_deg):
    return math.atan(1.0) * (tilt_deg * 4.0) * 0.005555555555555556


# ---- Mead -------------------------------------------------------------------
# c1..c7 (Bz), b1..b3 (By), a1..a7 (Bx) per Kp class.
MEAD = [
    [-9.41, 15.07, 13.16, 8.36, 7.95, 4.55, 0.51, -10.11, -1.98, 0.09, 17.93, -5.79, 2.98, -2.57, -0.3, -1.47, 1.05],
    [-11.96, 17.87, 15.88, 9.77, 9.43, 5.57, 1.53, -11.84, -2.57, -0.28, 21.79, -7.03, 3.02, -2.99, -0.62, -1.22,
     0.95],
    [-19.88, 20.23, 22.72, 13.23, 11.46, 6.33, 0.67, -16.54, -3.08, 0.22, 33.16, -6.39, 4.3, -3.25, -0.44, -1.27,
     0.45],
    [-22.9, 22.7, 26.5, 15.54, 11.0, 7.36, 1.85, -19.1, -3.5, 0.23, 39.48, -2.91, 5.17, -3.86, -1.04, -1.29,
     -1.14],
]


def mead(iopt, tilt, x, y, z):
    c1, c2, c3, c4, c5, c6, c7, b1, b2, b3, a1, a2, a3, a4, a5, a6, a7 = MEAD[iopt - 1]
    X = 0.1 * (x * 0.99756405 - y * 0.06975647)
    Y = 0.1 * (y * 0.99756405 + x * 0.06975647)
    Z = 0.1 * z
    T = 0.1 * tilt
    bx = a1 * Z + a2 * X * Z + T * (a3 + a4 * X + a5 * X * X + a6 * Y * Y + a7 * Z * Z)
    by = b1 * Y * Z + T * (b2 * Y + b3 * X * Y)
    bz = c1 + c2 * X + c3 * X * X + c4 * Y * Y + c5 * Z * Z + T * (c6 * Z + c7 * X * Z)
    return bx, by, bz


# ---- Tsyganenko 1987 ----------------------------------------------------------
T87S = numbers("tsyganenko/t87_short_params.txt")
T87L = numbers("tsyganenko/t87_long_params.txt")


def t87(long_tail, iopt, tilt, x, y, z):
    n = 32 if long_tail else 24
    A = [None] + (T87L if long_tail else T87S)[(iopt - 1) * n:iopt * n]  # A[1..n]
    psi = tilt_radians(tilt)
    s, c = math.sin(psi), math.cos(psi)
    if long_tail:
        B0, B1, B2, amp, Rc, X0, D, DY, RH, XE = A[23], A[24], A[25], A[26], A[27], A[28], A[29], A[30], A[31], A[32]
        XN = 4.0
    else:
        B0, B1, amp, Rc, X0, D, DY, RH, XN, XE = A[15], A[16], A[17], A[18], A[19], A[20], A[21], A[22], A[23], A[24]
        B2 = 0.0
    half_pi = math.atan(1.0) + math.atan(1.0)
    # tail current: the hinged sheet and its two images at z = -+30
    ZS, ZP, ZM = z - s * RH, z - 30.0, z + 30.0
    FY = 0.3183099031 / ((y / DY) ** 2 + 1.0)
    XNX, XC1, N21 = X0 - x, x - XN, (X0 - XN) ** 2
    XC2 = x - 5.0
    XR2 = XC2 / (X0 - 5.0)
    S0, S1, G1, L, S2, G2 = {}, {}, {}, {}, {}, {}
    for k, zk in (("s", ZS), ("p", ZP), ("m", ZM)):
        B2k = zk * zk + D * D
        Bk = math.sqrt(B2k)
        XAk = B2k + XC1 * XC1
        L[k] = math.log(N21 / (B2k + XNX * XNX))
        S0[k] = (math.atan(XNX / Bk) + half_pi) / Bk
        S1[k] = (S0[k] * XC1 + 0.5 * L[k]) / XAk
        G1[k] = (S0[k] * B2k - 0.5 * L[k] * XC1) / XAk
        if long_tail:
            XA2 = 1.0 / (B2k + XC2 * XC2)
            F = B2k - XC2 * XC2
            L2 = L[k] + math.log((X0 - 5.0) ** 2 / (X0 - 4.0) ** 2)
            S2[k] = XA2 * (XC2 * XA2 * L2 - 1.0 / (X0 - 5.0) - F * XA2 * S0[k])
            G2[k] = ((2.0 * S0[k] * B2k * XC2 + 0.5 * F * L2) * XA2 + XR2) * XA2
    Q = lambda v: v["s"] * ZS - 0.5 * (v["m"] * ZM + v["p"] * ZP)
    P = lambda v: v["s"] - 0.5 * (v["p"] + v["m"])
    bx = FY * (B0 * Q(S0) + B1 * Q(S1))
    bz = FY * (B0 * 0.25 * (L["p"] + L["m"] - 2.0 * L["s"]) + B1 * P(G1))
    if long_tail:
        bx += FY * B2 * Q(S2)
        bz += FY * B2 * P(G2)
    # closure field
    y2, z2 = y * y, z * z
    if long_tail:
        E = math.exp(x / XE)
        E2 = E * E
        bx += s * (A[2] * E + (A[4] + A[5] * y2 + A[6] * z2) * E2) + c * z * (A[1] * E + A[3] * E2)
        by = s * y * (A[8] * E + (A[10] + A[11] * y2 + A[12] * z2) * E2) + c * y * z * (A[7] * E + A[9] * E2)
        bz += (s * z * (A[16] * E + (A[20] + A[21] * y2 + A[22] * z2) * E2)
               + c * ((A[13] + A[14] * y2 + A[15] * z2) * E + (A[17] + A[18] * y2 + A[19] * z2) * E2))
    else:
        E = math.exp(x / XE)
        bx += (A[1] * c * z + s * (A[2] + A[3] * y2 + A[4] * z2)) * E
        by = (A[5] * c * y * z + s * y * (A[6] + A[7] * y2 + A[8] * z2)) * E
        bz += (c * (A[9] + A[10] * y2 + A[11] * z2) + s * z * (A[12] + A[13] * y2 + A[14] * z2)) * E
    # ring current: a softened dipole
    C = 4.0 * amp / (Rc * Rc)
    XT, ZT = c * x - s * z, c * z + s * x
    R2 = y * y + XT * XT
    W = ((ZT * ZT + R2) / (Rc * Rc) + 4.0) ** 2.5
    Br = 3.0 * C * ZT / W
    Bzt = C * (8.0 * Rc * Rc + 2.0 * ZT * ZT - R2) / W
    bx += s * Bzt + c * Br * XT
    bz += c * Bzt - s * Br * XT
    by += y * Br
    return bx, by, bz


# ---- Tsyganenko 1989 ----------------------------------------------------------
T89 = numbers("tsyganenko/t89c_params.txt")


def t89(iopt, tilt, x, y, z):
    A = [None] + T89[(iopt - 1) * 30:iopt * 30]
    psi = tilt_radians(tilt)
    s = math.sin(psi)
    c = math.sqrt(1.0 - s * s)
    t = s / c
    XS, ZM = c * x - s * z, c * z + s * x
    y2 = y * y
    rho2 = y2 + XS * XS
    # current-sheet surface
    XR = XS + A[22]
    SR = math.sqrt(XR * XR + 16.0)
    y4 = y2 * y2
    ZS = t / 2.0 * (XR - SR) - A[23] * s * y4 / (y4 + 10000.0)
    dZSdXS = -(t / 2.0) * (XR - SR) / SR
    dZSdy = -40000.0 * A[23] * s * y2 * y / (y4 + 10000.0) ** 2
    dz = ZM - ZS
    K = y * dZSdy + XS * dZSdXS

    def back(bxp, by, bzp):
        return s * bzp + c * bxp, by, c * bzp - s * bxp

    basis = [None] * 18
    # ring current
    Dr = A[20] + A[21] * (1.0 + XS / math.sqrt(XS * XS + 25.0)) / 2.0
    Drp = 12.5 / (XS * XS + 25.0) ** 1.5
    ZR = math.sqrt(dz * dz + Dr * Dr)
    P = ZR + A[19]
    W = (P * P + rho2) ** -2.5
    G = 3.0 * P * W / ZR
    basis[5] = back(G * XS * dz, G * y * dz, G * (dz * K - XS * A[21] * Dr * Drp) + (2.0 * P * P - rho2) * W)
    # tail, two modes
    if abs(A[29]) < 0.000001:
        Dt, Dtp = A[20] + A[26] * y2, 0.0
    else:
        Dt = A[20] + A[26] * y2 + A[29] * (1.0 + XS / math.sqrt(XS * XS + 40.0)) / 2.0
        Dtp = A[29] * 20.0 / (XS * XS + 40.0) ** 1.5
    ZRt = math.sqrt(dz * dz + Dt * Dt)
    u = XS - A[28]
    WX = (1.0 - u / math.sqrt(u * u + 170.0)) / 2.0
    WXp = -85.0 / (u * u + 170.0) ** 1.5
    Q = math.sqrt(math.sqrt(XS * XS + 16.0) - XS)
    Qp = -Q / (2.0 * (Q * Q + XS))
    DY = A[25] + A[27] * Q
    WY = 1.0 / (1.0 + y2 / (DY * DY))
    WXY = WX * WY
    H = XS * (2.0 * A[27] * y2 * WY * WY * Qp * WX / DY ** 3 + WXp * WY) - 2.0 * y2 * WY * WY * WX / (DY * DY)
    E = dz * K - 2.0 * A[26] * y2 * Dt - XS * Dt * Dtp
    xi = ZRt + A[24]
    S = math.sqrt(xi * xi + rho2)
    g1 = WXY / (ZRt * S * (S + xi))
    basis[1] = back(g1 * XS * dz, g1 * y * dz, g1 * E + H / (S + xi) + WXY / S)
    g2 = WXY / (ZRt * S ** 3)
    basis[2] = back(g2 * XS * dz, g2 * y * dz, g2 * E + H / (S * (S + xi)) + WXY * xi / S ** 3)
    basis[16] = tuple(psi * psi * v for v in basis[1])
    basis[17] = tuple(psi * psi * v for v in basis[2])
    # image currents
    WYm = 1.0 / (1.0 + y2 / (A[30] * A[30]))
    v = x - 4.0
    W1 = (1.0 - v / math.sqrt(v * v + 50.0)) / 2.0 * WYm
    dW1dx = -25.0 / (v * v + 50.0) ** 1.5 * WYm
    dW1dy = -2.0 * y * W1 * WYm / (A[30] * A[30])
    g = x * dW1dx + y * dW1dy
    RP = math.sqrt(x * x + y * y + (z + 30.0) ** 2)
    RM = math.sqrt(x * x + y * y + (z - 30.0) ** 2)
    up = (x * W1 / (RP * (z + 30.0 + RP)), y * W1 / (RP * (z + 30.0 + RP)), W1 / RP + g / (z + 30.0 + RP))
    lo = (-x * W1 / (RM * (RM - (z - 30.0))), -y * W1 / (RM * (RM - (z - 30.0))), g / (RM - (z - 30.0)) + W1 / RM)
    basis[3] = tuple(a + b for a, b in zip(up, lo))
    basis[4] = tuple(s * (a - b) for a, b in zip(up, lo))
    # closure
    X = math.exp(x / A[18])
    basis[6] = (z * c * X, 0.0, -z * z * c * X / (2.0 * A[18]))
    basis[7] = (s * X, 0.0, -z * s * X / A[18])
    basis[8] = (y2 * s * X, 0.0, -y2 * z * s * X / A[18])
    basis[9] = (z * z * s * X, 0.0, -z ** 3 * s * X / (3.0 * A[18]))
    basis[10] = (0.0, y * z * c * X, -z * z * c * X / 2.0)
    basis[11] = (0.0, y * s * X, -z * s * X)
    basis[12] = (0.0, y ** 3 * s * X, -3.0 * y2 * z * s * X)
    basis[13] = (0.0, y * z * z * s * X, -z ** 3 * s * X / 3.0)
    basis[14] = (0.0, 0.0, c * X)
    basis[15] = (0.0, 0.0, y2 * c * X)
    return tuple(sum(A[k] * basis[k][i] for k in range(1, 18)) for i in range(3))


# ---- Olson-Pfitzer quiet ----------------------------------------------------------
def op77_table(name):
    v = numbers("olson_pfitzer/op77_%s.txt" % name)
    return [tuple(v[i:i + 7]) for i in range(0, len(v), 7)]  # k a b c parity p q


OP77 = {n: op77_table(n) for n in ("bx_plain", "bx_exp", "by_plain", "by_exp", "bz_plain", "bz_exp")}


def op77(tilt, x, y, z):
    r2 = x * x + y * y + z * z
    if r2 > 225.0 or r2 < 4.0:
        return 0.0, 0.0, 0.0
    F = (r2 - 4.0) * 4.0 / 9.0 if r2 < 6.25 else 1.0
    E = math.exp(-0.06 * r2)

    def coef(row):
        _, _, _, _, parity, p, q = row
        return p + q * tilt * tilt if parity == 1 else p * tilt + q * tilt ** 3

    def series(plain, exp, extra):
        total = 0.0
        for rp, re in zip(OP77[plain], OP77[exp]):
            a, b, c = int(rp[1]), int(rp[2]), int(rp[3])
            total += (coef(rp) + E * coef(re)) * x ** a * y ** (2 * b) * z ** c * extra
        return total

    return F * series("bx_plain", "bx_exp", 1.0), F * series("by_plain", "by_exp", y), \
        F * series("bz_plain", "bz_exp", 1.0)


# ---- Olson-Pfitzer dynamic -------------------------------------------------------------
def op88_table(name):
    v = numbers("olson_pfitzer/op88_%s.txt" % name)
    return {int(v[i]): v[i + 1] for i in range(0, len(v), 2)}  # position -> value


MP, TL, RG = op88_table("magnetopause"), op88_table("tail"), op88_table("ring")


def even_list(x, y, z):
    return [1, x, z ** 2, y ** 2, y ** 2 * z ** 2, x * z ** 2, x * y ** 2, x * y ** 2 * z ** 2, x ** 2,
            x ** 2 * z ** 2, x ** 2 * y ** 2, x ** 3, x ** 3 * z ** 2, x ** 3 * y ** 2, z ** 4, y ** 4, x * z ** 4,
            x * y ** 4, x ** 4]


def by_list(x, y, z):
    return [y * z, x * y * z, y * z ** 3, y ** 3 * z, x * y * z ** 3, x * y ** 3 * z, x ** 2 * y * z, x ** 3 * y * z]


def bx_list(x, y, z):
    return [z, x * z, z ** 3, y ** 2 * z, y ** 2 * z ** 3, x * z ** 3, x * y ** 2 * z, x ** 2 * z, x ** 2 * z ** 3,
            x ** 2 * y ** 2 * z, x ** 3 * z, z ** 5, y ** 4 * z, x ** 4 * z]


def bfmagp(x, y, z):
    M = MP
    bz = sum(M[1 + i + 5 * k + 15 * j] * x ** i * y ** (2 * j) * z ** (2 * k)
             for j in range(3) for k in range(3) for i in range(5))
    bz += sum(M[46 + k + 3 * j] * y ** (2 * j) * z ** (2 * k) for j in range(3) for k in range(3)) / (15.0 - x)
    bz += sum(M[55 + k + 3 * j] * y ** (2 * j) * z ** (2 * k) for j in range(3) for k in range(3)) / (30.0 - x) ** 2
    by = sum(M[64 + i + 5 * k + 15 * j] * x ** i * y ** (2 * j + 1) * z ** (2 * k + 1)
             for j in range(3) for k in range(3) for i in range(5))
    bx = sum(M[109 + i + 5 * k + 15 * j] * x ** i * y ** (2 * j) * z ** (2 * k + 1)
             for j in range(3) for k in range(3) for i in range(5))
    bx += sum(M[154 + k + 3 * j] * y ** (2 * j) * z ** (2 * k + 1)
              for j in range(3) for k in range(3)) / ((x - 2.0) ** 2 + 10.0)
    return bx, by, bz


def bftail(x, y, z):
    T = TL
    r = math.sqrt(x * x + y * y + z * z)
    rho = math.sqrt((22.0 - x) ** 2 + y * y + z * z)
    e1 = math.exp(x / 15.0)
    e2 = math.exp(-(rho - 29.0) ** 2 / 60.0)
    h = math.tanh(z) * (1.0 - math.tanh((8.0 - r) * 0.2))
    m, b = even_list(x, y, z), by_list(x, y, z)
    bz = e1 * sum(T[n + 1] * m[n] for n in range(19)) + e2 * sum(T[20 + n] * m[n] for n in range(19))
    by = e1 * sum(T[40 + n] * b[n] for n in range(8)) + e2 * sum(T[48 + n] * b[n] for n in range(8))
    # the twelve e1 terms: z, xz, y^2 z, x y^2 z, x^2 y^2 z, z^3, y^2 z^3, x z^3, x^2 z^3, x^3 z, y^4 z, x^4 z
    e1_terms = [(58, z), (60, x * z), (63, y * y * z), (67, x * y * y * z), (73, x * x * y * y * z), (74, z ** 3),
                (75, y * y * z ** 3), (76, x * z ** 3), (77, x * x * z ** 3), (79, x ** 3 * z), (84, y ** 4 * z),
                (88, x ** 4 * z)]
    pos = [89, 91, 93, 94, 96, 97, 98, 100, 101, 103, 104, 110, 112, 113, 114, 115, 117, 118, 119]
    bx = e1 * sum(T[p] * v for p, v in e1_terms) + h * sum(T[p] * v for p, v in zip(pos, m))
    return bx, by, bz


def bfring(x, y, z):
    G = RG
    r2 = x * x + y * y + z * z
    r = math.sqrt(r2)
    q = min(r2, 900.0)
    f1, f2 = math.exp(-r / 5.2), math.exp(-q * 0.06)
    m, b, c = even_list(x, y, z), by_list(x, y, z), bx_list(x, y, z)
    bz = f1 * sum(G[1 + n] * m[n] for n in range(19)) + f2 * sum(G[20 + n] * m[n] for n in range(19))
    by = f1 * sum(G[40 + n] * b[n] for n in range(8)) + f2 * sum(G[48 + n] * b[n] for n in range(8))
    bx = f1 * sum(G[57 + n] * c[n] for n in range(14)) + f2 * sum(G[71 + n] * c[n] for n in range(14))
    return bx, by, bz


def op88(dens, vel, dst, x, y, z):
    Rs = 98.0 / (vel * vel * dens) ** (1.0 / 6.0)
    ring = 1.0 + 0.45 * ((10.5 / Rs) ** 3 - 1.0) - 0.03 * dst
    s = 10.5 / Rs
    mp, tl, rg = bfmagp(s * x, s * y, s * z), bftail(s * x, s * y, s * z), bfring(x, y, z)
    return tuple(s ** 3 * mp[i] + ring * rg[i] + s ** 3 * tl[i] for i in range(3))


# ---- The rows of the tests -------------------------------------------------------------
def show(label, b):
    print("  %-44s {%.17g, %.17g, %.17g}" % (label, b[0], b[1], b[2]))


if __name__ == "__main__":
    print("Mead: class, SM position, tilt")
    for r in ((1, -6.2, 3.1, 1.7, -23.0), (2, 9.5, -4.0, -3.3, 12.5), (3, -12.0, -7.5, 5.0, 31.0),
              (4, 3.0, 11.0, -8.0, -35.0)):
        show("%d (%g, %g, %g) %g" % r, mead(r[0], r[4], r[1], r[2], r[3]))
    rows = ((1, -6.6, 2.0, 1.5, -17.0), (3, 4.0, -3.5, -7.0, 28.0), (5, -25.0, 10.0, -4.0, -35.0),
            (8, -2.5, -1.5, 2.0, 11.0))
    print("Tsyganenko 1987 short tail: class, GSM position, tilt")
    for r in rows:
        show("%d (%g, %g, %g) %g" % r, t87(False, r[0], r[4], r[1], r[2], r[3]))
    print("Tsyganenko 1987 long tail: class, GSM position, tilt")
    for r in ((1, -6.6, 2.0, 1.5, -17.0), (3, 4.0, -3.5, -7.0, 28.0), (4, -25.0, 10.0, -4.0, -35.0),
              (6, -2.5, -1.5, 2.0, 11.0), (6, -55.0, -8.0, 12.0, 20.0)):
        show("%d (%g, %g, %g) %g" % r, t87(True, r[0], r[4], r[1], r[2], r[3]))
    print("Tsyganenko 1989: class, GSM position, tilt")
    for r in ((1, -6.6, 2.0, 1.5, -17.0), (3, 4.0, -3.5, -7.0, 28.0), (5, -25.0, 10.0, -4.0, -35.0),
              (7, -2.5, -1.5, 2.0, 11.0), (7, -55.0, -8.0, 12.0, 20.0)):
        show("%d (%g, %g, %g) %g" % r, t89(r[0], r[4], r[1], r[2], r[3]))
    print("Olson-Pfitzer quiet: SM position, tilt")
    for r in ((-6.6, 2.0, 1.5, -17.0), (4.0, -3.5, -7.0, 28.0), (1.3, -1.1, 1.2, 9.0), (-10.0, 8.0, 6.5, -35.0),
              (14.0, -3.0, 4.0, 35.0), (-6.6, 0.0, 0.0, 0.0), (6.6, 0.0, 0.0, 0.0)):
        show("(%g, %g, %g) %g" % r, op77(r[3], r[0], r[1], r[2]))
    print("Olson-Pfitzer dynamic: density, speed, Dst, SM position")
    for r in ((5.0, 300.0, 20.0, -6.6, 2.0, 1.5), (50.0, 500.0, -100.0, 4.0, -3.5, -7.0),
              (12.0, 420.0, -35.0, -25.0, 10.0, -6.0), (8.0, 350.0, 0.0, 8.0, -5.0, 3.0),
              (20.0, 460.0, -60.0, -40.0, 6.0, 3.0), (30.0, 480.0, -80.0, -3.2, -2.1, 2.4)):
        show("%g %g %g (%g, %g, %g)" % r, op88(*r))
