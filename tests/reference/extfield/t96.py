#!/usr/bin/env python3
"""Tsyganenko 1996 (T96_01) model and its modules at the reference points of
the tests.

An evaluation of the published formulas in double precision, written apart
from the library: the Region-1 system (high-latitude and plasma-sheet
expansions in dipoles, loops and conical harmonics, interpolated across the
transition layers) and the Region-2 system (inner, sheet and outer fields
blended by the shell parameter), each with its shielding field; the ring
current and tail modes 2 and 3 on the bent and warped sheet, with their
shielding fields; the dipole shielding and interconnection fields; and the
entry's amplitudes, pressure scaling and magnetopause. Coefficient tables
from the project's data/tsyganenko folder; the shorter tables, given in full
in the model's description, are written out here. Bessel functions J0, J1 and
the elliptic integrals by the polynomial approximations of Abramowitz and
Stegun (9.4.1, 9.4.3, 9.4.4, 9.4.6; 17.3.34, 17.3.36), as the model takes
them. Positions in Earth radii, tilt in radians in the modules and degrees at
the entry, fields in nT.

Prints the rows of the reference tests of tests/extfield/test_tsyganenko96.cpp.

Run: python3 tests/reference/extfield/t96.py
"""
import math
import os
import struct

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "data", "tsyganenko")


def table(name):
    out = [None]
    with open(os.path.join(DATA, name + ".txt")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            out.extend(float(w) for w in line.split())
    return out


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


R1_SHEET = table("t96_r1_sheet_coef")
R1_SHIELD = table("t96_r1_shield_par")
R2_BX, R2_BY, R2_BZ = table("t96_r2_sheet_bx_coef"), table("t96_r2_sheet_by_coef"), table("t96_r2_sheet_bz_coef")
R2_BX[7] = f32(R2_BX[7])  # published as a single-precision constant
SH_RC, SH_T2, SH_T3 = table("t96_shield_ring_current"), table("t96_shield_tail_mode2"), table("t96_shield_tail_mode3")

R1_HILAT = [None, -0.000911582, -0.00376654, -0.00727423, -0.00270084, -0.00123899, -0.00154387, -0.0034004,
            -0.0191858, -0.0518979, 0.0635061, 0.44068, -0.39657, 0.00561238, 0.00160938, -0.00451229, -0.0025181,
            -0.00151599, -0.00133665, -0.000962089, -0.0272085, -0.0524319, 0.0717024, 0.523439, -0.405015,
            -89.5587, 23.2806]
R2_SHIELD = [None, -111.6371348, 124.5402702, 110.3735178, -122.0095905, 111.9448247, -129.1957743, -110.7586562,
             126.5649012, -0.7865034384, -0.2483462721, 0.8026023894, 0.2531397188, 10.72890902, 0.8483902118,
             -10.96884315, -0.8583297219, 13.85650567, 14.905545, 10.21914434, 10.09021632, 6.34038246, 14.40432686,
             12.71023437, 12.83966657]


def add(*vs):
    return tuple(sum(v[i] for v in vs) for i in range(3))


def mul(k, v):
    return tuple(k * c for c in v)


# ---- Elementary fields -------------------------------------------------------------------
def dipxyz(x, y, z):
    r2 = x * x + y * y + z * z
    q = 30574.0 / (r2 * r2 * math.sqrt(r2))
    q3 = 3.0 * q
    return ((q * (3 * x * x - r2), q3 * x * y, q3 * x * z), (q3 * x * y, q * (3 * y * y - r2), q3 * y * z),
            (q3 * x * z, q3 * y * z, q * (3 * z * z - r2)))


def circle(x, y, z, rl):
    rho2 = x * x + y * y
    rho = math.sqrt(rho2)
    r22 = z * z + (rho + rl) ** 2
    r2 = math.sqrt(r22)
    r12 = r22 - 4.0 * rho * rl
    r32 = 0.5 * (r12 + r22)
    k2 = 1.0 - r12 / r22
    m1 = 1.0 - k2
    dl = math.log(1.0 / m1)
    K = (1.38629436112 + m1 * (0.09666344259 + m1 * (0.03590092383 + m1 * (0.03742563713 + m1 * 0.01451196212)))
         + dl * (0.5 + m1 * (0.12498593597 + m1 * (0.06880248576 + m1 * (0.03328355346 + m1 * 0.00441787012)))))
    E = (1.0 + m1 * (0.44325141463 + m1 * (0.0626060122 + m1 * (0.04757383546 + m1 * 0.01736506451)))
         + dl * m1 * (0.2499836831 + m1 * (0.09200180037 + m1 * (0.04069697526 + m1 * 0.00526449639))))
    if rho > 0.000001:
        brho = z / (rho2 * r2) * (r32 / r12 * E - K)
    else:
        brho = math.pi * rl / r2 * (rl - rho) / r12 * z / (r32 - rho2)
    return brho * x, brho * y, (K - E * (r32 - 2.0 * rl * rl) / r12) / r2


def crosslp(x, y, z, xc, rl, al):
    ca, sa = math.cos(al), math.sin(al)
    y1, z1 = y * ca - z * sa, y * sa + z * ca
    y2, z2 = y * ca + z * sa, -y * sa + z * ca
    b1, b2 = circle(x - xc, y1, z1, rl), circle(x - xc, y2, z2, rl)
    return (b1[0] + b2[0], (b1[1] + b2[1]) * ca + (b1[2] - b2[2]) * sa, -(b1[1] - b2[1]) * sa + (b1[2] + b2[2]) * ca)


def loops4(x, y, z, xc, yc, zc, r, theta, phi):
    ct, st, cp, sp = math.cos(theta), math.sin(theta), math.cos(phi), math.sin(phi)
    dx = x - xc
    loops = [(dx * cp + (y - yc) * sp, (y - yc) * cp - dx * sp, z - zc),
             (dx * cp - (y + yc) * sp, (y + yc) * cp + dx * sp, z - zc),
             (-dx * cp + (y + yc) * sp, -(y + yc) * cp - dx * sp, z + zc),
             (-dx * cp - (y - yc) * sp, -(y - yc) * cp + dx * sp, z + zc)]
    out = (0.0, 0.0, 0.0)
    for q, (xs, yss, zs) in enumerate(loops):
        xss, zss = xs * ct - zs * st, zs * ct + xs * st
        bxss, bys, bzss = circle(xss, yss, zss, r)
        bxs = bxss * ct + bzss * st
        bz = bzss * ct - bxss * st
        bx, by = ((bxs * cp - bys * sp, bxs * sp + bys * cp), (bxs * cp + bys * sp, -bxs * sp + bys * cp),
                  (-bxs * cp - bys * sp, bxs * sp - bys * cp), (-bxs * cp + bys * sp, -bxs * sp - bys * cp))[q]
        out = add(out, (bx, by, bz))
    return out


def dipdistr(x, y, z, mode):
    rho2 = x * x + y * y
    r2 = rho2 + z * z
    r3 = r2 * math.sqrt(r2)
    if mode == 0:
        return (z / rho2 ** 2 * (r2 * (y * y - x * x) - rho2 * x * x) / r3, -x * y * z / rho2 ** 2 * (2 * r2 + rho2) / r3,
                x / r3)
    return z / rho2 ** 2 * (y * y - x * x), -2 * x * y * z / rho2 ** 2, x / rho2


def bconic(x, y, z, nmax):
    rho = math.sqrt(x * x + y * y)
    cf, sf = x / rho, y / rho
    r = math.sqrt(rho * rho + z * z)
    c, s = z / r, rho / r
    ch, sh = math.sqrt(0.5 * (1 + c)), math.sqrt(0.5 * (1 - c))
    t = sh / ch
    u = 1.0 / t
    out = []
    for m in range(1, nmax + 1):
        cm, sm = math.cos(m * math.atan2(sf, cf)), math.sin(m * math.atan2(sf, cf))
        bt = m * cm / (r * s) * (t ** m + u ** m)
        bf = -0.5 * m * sm / r * (t ** (m - 1) / ch ** 2 - u ** (m - 1) / sh ** 2)
        out.append((bt * c * cf - bf * sf, bt * c * sf + bf * cf, -bt * s))
    return out


# ---- Region 1 ----------------------------------------------------------------------------
def hinged(d, ps):
    H, W = 9.0, 4.0
    s = math.sin(ps) / d * (math.sqrt((d + H) ** 2 + W * W) - math.sqrt((d - H) ** 2 + W * W)) / \
        (math.sqrt((H + 1) ** 2 + W * W) - math.sqrt((H - 1) ** 2 + W * W))
    return s, math.sqrt(1.0 - s * s)


def diploop1(x, y, z, ps):
    s = math.sin(ps)
    hx = [-11, -7, -7, -3, -3, 1, 1, 1, 5, 5, 9, 9]
    hy = [2, 0, 4, 2, 6, 0, 4, 8, 2, 6, 0, 4]
    cols = [None] * 27
    for i in range(12):
        xd0, yd0 = 1.12541 * hx[i], 0.945719 * hy[i]
        S, C = hinged(math.sqrt(xd0 * xd0 + yd0 * yd0), ps)
        xd, yd, zd = xd0 * C, yd0, -xd0 * S
        X1, _, Z1 = dipxyz(x - xd, y - yd, z - zd)
        if abs(yd) > 1e-10:
            X2, _, Z2 = dipxyz(x - xd, y + yd, z - zd)
        else:
            X2, Z2 = (0.0, 0.0, 0.0), (0.0, 0.0, 0.0)
        cols[i + 1] = add(Z1, Z2)
        cols[i + 13] = mul(s, add(X1, X2))
    back = lambda b, S, C: (b[0] * C + b[2] * S, b[1], -b[0] * S + b[2] * C)
    d = abs(2.28397 + 1.86106)
    S, C = hinged(d, ps)
    cols[25] = back(crosslp(x * C - z * S, y, x * S + z * C, 2.28397, 1.86106, 1.00891), S, C)
    d = abs(7.83281 - (-5.60831))
    S, C = hinged(d, ps)
    cols[26] = back(circle(x * C - z * S - (-5.60831), y, x * S + z * C, 7.83281), S, C)
    return cols


def condip1(x, y, z, ps):
    s, c = math.sin(ps), math.cos(ps)
    R = lambda v: (v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c)
    cols = [None] * 80
    for m, b in enumerate(bconic(x * c - z * s + 0.16, y, z * c + x * s, 5)):
        cols[m + 1] = R(b)
    xs, zs = x * c - z * s, z * c + x * s
    dx = [-10, -7, -4, -4, 0, 4, 4, 7, 10]
    dy = [3, 6, 3, 9, 6, 3, 9, 6, 3]
    dz = [20, 20, 4, 20, 4, 4, 20, 20, 20, 2, 3, 4.5, 7, 10]
    for i in range(1, 10):
        f = 0.08 if i in (3, 5, 6) else 0.4
        xd, yd, zd = f * dx[i - 1], f * dy[i - 1], dz[i - 1]
        X1, Y1, Z1 = dipxyz(xs - xd, y - yd, zs - zd)
        X2, Y2, Z2 = dipxyz(xs - xd, y + yd, zs - zd)
        X3, Y3, Z3 = dipxyz(xs - xd, y - yd, zs + zd)
        X4, Y4, Z4 = dipxyz(xs - xd, y + yd, zs + zd)
        j = 3 * i + 3
        comb = lambda a, b, e, g, sb, se, sg: tuple(a[k] + sb * b[k] + se * e[k] + sg * g[k] for k in range(3))
        cols[j] = R(comb(X1, X2, X3, X4, 1, -1, -1))
        cols[j + 1] = R(comb(Y1, Y2, Y3, Y4, -1, -1, 1))
        cols[j + 2] = R(comb(Z1, Z2, Z3, Z4, 1, 1, 1))
        cols[j + 27] = mul(s, R(comb(X1, X2, X3, X4, 1, 1, 1)))
        cols[j + 28] = mul(s, R(comb(Y1, Y2, Y3, Y4, -1, 1, -1)))
        cols[j + 29] = mul(s, R(comb(Z1, Z2, Z3, Z4, 1, -1, -1)))
    for i in range(1, 6):
        zd = dz[8 + i]
        X1, _, Z1 = dipxyz(xs, y, zs - zd)
        X2, _, Z2 = dipxyz(xs, y, zs + zd)
        j = 58 + 2 * i
        cols[j] = R(add(X1, mul(-1, X2)))
        cols[j + 1] = R(add(Z1, Z2))
        cols[j + 10] = mul(s, R(add(X1, X2)))
        cols[j + 11] = mul(s, R(add(Z1, mul(-1, Z2))))
    return cols


def expansion(coef, cols, n):
    out = (0.0, 0.0, 0.0)
    for i in range(1, n + 1):
        out = add(out, mul(coef[i], cols[i]))
    return out


def shield(par, N, ps, x, y, z):
    """The Region-1 (N = 4) and Region-2 (N = 2) shielding sums."""
    cps, sps = math.cos(ps), math.sin(ps)
    s3 = 4 * cps * cps - 1
    p, r = par[1 + 4 * N * N:1 + 4 * N * N + N], par[1 + 4 * N * N + N:1 + 4 * N * N + 2 * N]
    q, s = par[1 + 4 * N * N + 2 * N:1 + 4 * N * N + 3 * N], par[1 + 4 * N * N + 3 * N:1 + 4 * N * N + 4 * N]
    out = (0.0, 0.0, 0.0)
    l = 0
    for m in (1, 2):
        for i in range(N):
            for k in range(N):
                for n in (1, 2):
                    if m == 1:
                        a = math.sqrt(1 / p[i] ** 2 + 1 / r[k] ** 2)
                        ea = math.exp(a * x)
                        h = (-a * ea * math.cos(y / p[i]) * math.sin(z / r[k]),
                             ea / p[i] * math.sin(y / p[i]) * math.sin(z / r[k]),
                             -ea / r[k] * math.cos(y / p[i]) * math.cos(z / r[k]))
                        if n == 2:
                            h = mul(cps, h)
                    else:
                        b = math.sqrt(1 / q[i] ** 2 + 1 / s[k] ** 2)
                        eb = math.exp(b * x)
                        h = mul(sps, (-b * eb * math.cos(y / q[i]) * math.cos(z / s[k]),
                                      eb / q[i] * math.sin(y / q[i]) * math.cos(z / s[k]),
                                      eb / s[k] * math.cos(y / q[i]) * math.sin(z / s[k])))
                        if n == 2:
                            h = mul(s3, h)
                    l += 1
                    out = add(out, mul(par[l], h))
    return out


def birk1tot(ps, x, y, z):
    tn = (90.0 - 78.0) * 0.01745329
    ts = 3.141592654 - tn
    dt = (78.0 - 70.0) * 0.01745329
    r = math.sqrt(x * x + y * y + z * z)
    r3 = r * r * r
    s, c = hinged(r, ps)
    xas, zas = x * c - z * s, x * s + z * c
    pas = 0.0 if xas == 0.0 and y == 0.0 else math.atan2(y, xas)
    tas = math.atan2(math.sqrt(xas * xas + y * y), zas)
    f = math.sin(tas) / (math.sin(tas) ** 6 * (1 - r3) + r3) ** 0.1666666667
    tet0 = math.asin(f)
    if tas > 1.5707963:
        tet0 = 3.141592654 - tet0
    dtet = dt * math.sin(pas * 0.5) ** 2
    tN, tS = tn + dtet, ts - dtet
    h = 0.034906
    zone = None
    if tet0 < tN - h or tet0 > tS + h:
        zone = 1
    if tet0 > tN + h and tet0 < tS - h:
        zone = 2
    if tN - h <= tet0 <= tN + h:
        zone = 3
    if tS - h <= tet0 <= tS + h:
        zone = 4
    hilat = lambda p: expansion(R1_HILAT, diploop1(p[0], p[1], p[2], ps), 26)
    sheet = lambda p: expansion(R1_SHEET, condip1(p[0], p[1], p[2], ps), 79)
    if zone == 1:
        B = hilat((x, y, z))
    elif zone == 2:
        B = sheet((x, y, z))
    else:
        t1, t2 = (tN - h, tN + h) if zone == 3 else (tS - h, tS + h)
        pts = []
        for t in (t1, t2):
            st = math.sqrt(r) / (r3 + 1.0 / math.sin(t) ** 6 - 1.0) ** 0.1666666716337204
            ct = math.sqrt(1 - st * st) * (1 if zone == 3 else -1)
            xb, yb, zb = r * st * math.cos(pas), r * st * math.sin(pas), r * ct
            pts.append((xb * c + zb * s, yb, -xb * s + zb * c))
        P1, P2 = pts
        B1 = hilat(P1) if zone == 3 else sheet(P1)
        B2 = sheet(P2) if zone == 3 else hilat(P2)
        dist = lambda a, b: math.sqrt(sum((a[k] - b[k]) ** 2 for k in range(3)))
        frac = dist((x, y, z), P1) / dist(P2, P1)
        B = tuple(B1[k] * (1 - frac) + B2[k] * frac for k in range(3))
    return zone, add(B, shield(R1_SHIELD, 4, ps, x, y, z))


# ---- Region 2 ----------------------------------------------------------------------------
def xksi(x, y, z):
    r = math.sqrt(x * x + y * y + z * z)
    xr, yr, zr = x / r, y / r, z / r
    p = 0.0 if r < 1.21563 else math.sqrt((r - 1.21563) ** 2 + 7.50937 ** 2) - 7.50937
    f = x + p * (0.305662 - 0.383593 * xr + 0.2677733 * xr * xr - 0.097656 * yr * yr - 0.636034 * zr * zr)
    g = y + p * (-0.359862 * yr + 0.424706 * xr * yr)
    h = z + p * (-0.126366 * zr + 0.292578 * xr * zr)
    q = f * f + g * g
    if q < 0.00001:
        return -1.0
    a = q / math.sqrt(f * f + g * g + h * h) ** 3
    theta = 0.3665191 + 0.5 * 0.09599309 * (1 - f / math.sqrt(q))
    return a - math.sin(theta) ** 2


def r2inner(x, y, z):
    c = bconic(x, y, z, 5)
    l = loops4(x, y, z, -8.1902, 6.5239, 5.504, 7.7815, 0.8573, 3.0986)
    d0 = dipdistr(x - 0.0774, y, z, 0)
    d1 = dipdistr(x + 0.038, y, z, 1)
    amp = (154.185, -2.12446, 0.0601735, -0.00153954, 0.0000355077, 29.9996, 262.886, 99.9132)
    return add(*[mul(a, v) for a, v in zip(amp, c + [d0, d1, l])])


def r2outer(x, y, z):
    k1 = crosslp(x, y, z, 0.55, 0.694, 0.0031)
    k2 = crosslp(x, y, z, 1.55, 2.8, 0.1375)
    k3 = crosslp(x, y, z, -0.7, 0.2, 0.9625)
    e = circle(x + 2.994, y, z, 2.925)
    l = loops4(x, y, z, -1.775, 4.3, -0.275, 2.7, 0.4312, 1.55)
    amp = (-34.105, -2.00019, 628.639, 73.4847, 12.5162)
    return add(*[mul(a, v) for a, v in zip(amp, (k1, k2, k3, e, l))])


SHAPE = {"x": (-19.0969, -9.28828, -0.129687, 5.58594, 22.5055, 0.048375, 0.0396953, 0.0579023),
         "y": (-13.675, -6.70625, 2.31875, 11.4062, 20.4562, 0.047875, 0.036375, 0.05675),
         "z": (-16.7125, -16.4625, -0.1625, 5.1, 23.7125, 0.0355625, 0.031875, 0.053875)}


def fexp(s, a):
    e = 2.718281828459
    return math.sqrt(-2 * a * e) * s * math.exp(a * s * s) if a < 0 else s * math.exp(a * (s * s - 1))


def fexp1(s, a):
    return math.exp(a * s * s) if a <= 0 else math.exp(a * (s * s - 1))


def r2sheet(x, y, z):
    k = xksi(x, y, z)
    rho = math.sqrt(x * x + y * y)
    r = math.sqrt(rho * rho + z * z)
    phi = math.atan2(y / rho, x / rho)
    ct = z / r
    out = []
    for comp, coef in (("x", R2_BX), ("y", R2_BY), ("z", R2_BZ)):
        sh = SHAPE[comp]
        w1, w2, w3 = sh[5:8]
        T = (1.0, k / math.sqrt(k * k + w1 * w1), w2 ** 3 / math.sqrt(k * k + w2 * w2) ** 3,
             k / math.sqrt(k * k + w3 * w3) ** 5 * 3.493856 * w3 ** 4)
        az = ([math.sin(phi), math.sin(2 * phi), math.sin(3 * phi), math.sin(4 * phi)] if comp == "y"
              else [1.0, math.cos(phi), math.cos(2 * phi), math.cos(3 * phi)])
        total = 0.0
        for j in range(5):
            P = fexp1(ct, sh[j]) if comp == "z" else fexp(ct, sh[j])
            for h in range(4):
                for m in range(4):
                    total += coef[16 * j + 4 * h + m + 1] * P * az[h] * T[m]
        out.append(total)
    return tuple(out)


def tksi(k, k0, dk):
    c3 = 2.0 * dk ** 3
    t = 1.0 if k - k0 >= dk else 0.0
    if k0 - dk <= k < k0:
        b = (k - k0 + dk) ** 3
        t = 1.5 * b / (c3 + b)
    if k0 <= k < k0 + dk:
        b = (k - k0 - dk) ** 3
        t = 1.0 + 1.5 * b / (c3 - b)
    return t


def r2_birk(x, y, z, ps):
    c, s = math.cos(ps), math.sin(ps)
    xs, ys, zs = x * c - z * s, y, z * c + x * s
    k = xksi(xs, ys, zs)
    d0, d1 = 0.03, 0.015
    if k < -(d0 + d1):
        B = mul(-0.02, r2outer(xs, ys, zs))
    elif k < d1 - d0:
        w2 = -0.02 * tksi(k, -d0, d1)
        B = add(mul(-0.02 - w2, r2outer(xs, ys, zs)), mul(w2, r2sheet(xs, ys, zs)))
    elif k < d0 - d1:
        B = mul(-0.02, r2sheet(xs, ys, zs))
    elif k < d0 + d1:
        w1 = -0.02 * tksi(k, d0, d1)
        B = add(mul(w1, r2inner(xs, ys, zs)), mul(-0.02 - w1, r2sheet(xs, ys, zs)))
    else:
        B = mul(-0.02, r2inner(xs, ys, zs))
    return B[0] * c + B[2] * s, B[1], B[2] * c - B[0] * s


def birk2tot(ps, x, y, z):
    return add(shield(R2_SHIELD, 2, ps, x, y, z), r2_birk(x, y, z, ps))


# ---- Tail and ring current -----------------------------------------------------------------
def shlcar3x3(a, x, y, z, sps):
    cps = math.sqrt(1 - sps * sps)
    s3 = 4 * cps * cps - 1
    out = (0.0, 0.0, 0.0)
    l = 0
    for m in (1, 2):
        for i in range(3):
            for k in range(3):
                for n in (1, 2):
                    l += 1
                    if m == 1:
                        p, r = a[37 + i], a[40 + k]
                        S = math.sqrt(1 / p ** 2 + 1 / r ** 2)
                        E = math.exp(x * S)
                        h = (-S * E * math.cos(y / p) * math.sin(z / r), E / p * math.sin(y / p) * math.sin(z / r),
                             -E / r * math.cos(y / p) * math.cos(z / r))
                        if n == 2:
                            h = mul(cps, h)
                    else:
                        q, s = a[43 + i], a[46 + k]
                        S = math.sqrt(1 / q ** 2 + 1 / s ** 2)
                        E = math.exp(x * S)
                        h = mul(sps, (-S * E * math.cos(y / q) * math.cos(z / s),
                                      E / q * math.sin(y / q) * math.cos(z / s),
                                      E / s * math.cos(y / q) * math.sin(z / s)))
                        if n == 2:
                            h = mul(s3, h)
                    out = add(out, mul(a[l], h))
    return out


def sheet_sum(w, x, y, z, zs, dzs, xr, terms):
    rho = math.sqrt(xr * xr + y * y)
    if rho < 1e-5:
        drho = (0.0, 1.0 if y >= 0 else -1.0, 0.0)
    else:
        drho = (xr * w["dxb"][0] / rho, (xr * w["dxb"][1] + y) / rho, xr * w["dxb"][2] / rho)
    bx = by = bz = 0.0
    for F, b in terms:
        s1 = math.sqrt((zs + b) ** 2 + (rho + b) ** 2)
        s2 = math.sqrt((zs + b) ** 2 + (rho - b) ** 2)
        ds1 = [(zs + b) / s1 * dzs[i] + (rho + b) / s1 * drho[i] for i in range(3)]
        ds2 = [(zs + b) / s2 * dzs[i] + (rho - b) / s2 * drho[i] for i in range(3)]
        P, S = s1 * s2, s1 + s2
        f1 = math.sqrt(S * S - (2 * b) ** 2)
        A = f1 / (P * S * S)
        t = 1.0 / (P * S * f1)
        f2 = A / (S * S)
        dA1 = t - f2 / s1 * (s2 * s2 + s1 * (3 * s1 + 4 * s2))
        dA2 = t - f2 / s2 * (s1 * s1 + s2 * (3 * s2 + 4 * s1))
        dA = [dA1 * ds1[i] + dA2 * ds2[i] for i in range(3)]
        bx += F * ((2 * A + y * dA[1]) * w["sb"] - xr * dA[2] + A * w["qb"] * (y * y * w["cb"] + z * w["zn"]))
        by -= F * y * (A * w["qb"] * w["xb"] + dA[2] * w["cb"] + dA[0] * w["sb"])
        bz += F * ((2 * A + y * dA[1]) * w["cb"] + xr * dA[0] - A * w["qb"] * (x * w["zn"] + y * y * w["sb"]))
    return bx, by, bz


def tail87(w, x, z):
    d, hpi = 3.0, 1.5707963
    xn, x1, x2, b0, b1, b2 = -10.0, -1.261, -0.663, 0.391734, 5.89715, 24.6833
    nu, eta, lam = 76.37, -0.1071, 0.13238005
    zs, zp, zm = z - w["hs"] + w["wf"], z - 40.0, z + 40.0
    nx, u1, u2 = xn - x, x - x1, x - x2
    r2 = u2 * eta
    v = {}
    for key, zk in (("s", zs), ("p", zp), ("m", zm)):
        B = zk * zk + d * d
        beta = math.sqrt(B)
        a1, a2 = u1 * u1 + B, 1.0 / (u2 * u2 + B)
        N, F = nx * nx + B, B - u2 * u2
        L1 = math.log(nu / N)
        L2 = L1 + lam
        S0 = (math.atan(nx / beta) + hpi) / beta
        v[key] = {"z": zk, "L1": L1, "S0": S0, "S1": (0.5 * L1 + u1 * S0) / a1,
                  "S2": (u2 * a2 * L2 - eta - F * a2 * S0) * a2, "G1": (B * S0 - 0.5 * u1 * L1) / a1,
                  "G2": ((0.5 * F * L2 + 2 * S0 * B * u2) * a2 + r2) * a2}
    comb = lambda q: v["s"]["z"] * v["s"][q] - 0.5 * (v["p"]["z"] * v["p"][q] + v["m"]["z"] * v["m"][q])
    combz = lambda q: v["s"][q] - 0.5 * (v["p"][q] + v["m"][q])
    bx = b0 * comb("S0") + b1 * comb("S1") + b2 * comb("S2")
    bz = b0 * 0.25 * (v["p"]["L1"] + v["m"]["L1"] - 2 * v["s"]["L1"]) + b1 * combz("G1") + b2 * combz("G2")
    return bx, bz


def tailrc96(sps, x, y, z):
    Rh, dR, G, D0, dD = 9.0, 4.0, 10.0, 2.0, 10.0
    c11, c12 = math.sqrt((1 + Rh) ** 2 + dR ** 2), math.sqrt((1 - Rh) ** 2 + dR ** 2)
    c1 = c11 - c12
    hs = 0.5 * (c11 + c12) * sps
    r = math.sqrt(x * x + y * y + z * z)
    q1, q2 = math.sqrt((r + Rh) ** 2 + dR ** 2), math.sqrt((r - Rh) ** 2 + dR ** 2)
    C, Cp = q1 - q2, (r + Rh) / q1 - (r - Rh) / q2
    sb = (sps / c1) / r * C
    cb = math.sqrt(1 - sb * sb)
    u = y / (y ** 4 + 1e4)
    wv, wp = u * y ** 3, 4e4 * y * u * u
    wf = G * sps * wv
    qb = sps / (r * r) * (Cp * r - C) / math.sqrt((r * c1) ** 2 - (C * sps) ** 2)
    xb, zn = x * cb - z * sb, z * cb + x * sb
    zb = zn + wf
    dxb = (cb - x * zn * qb, -y * zn * qb, -sb - z * zn * qb)
    dzb = (sb + x * xb * qb, xb * y * qb + G * sps * wp, cb + z * xb * qb)
    D = D0 + dD * (y / 20.0) ** 2
    dDy = dD * y * 0.005
    zeta = math.sqrt(zb * zb + D * D)
    dzeta = (zb * dzb[0] / zeta, (zb * dzb[1] + D * dDy) / zeta, zb * dzb[2] / zeta)
    w = {"cb": cb, "sb": sb, "qb": qb, "hs": hs, "wf": wf, "xb": xb, "zn": zn, "dxb": dxb}
    zsr = math.sqrt(zn * zn + 4.0)
    dzsr = (zn * dzb[0] / zsr, zn * (xb * y * qb) / zsr, zn * dzb[2] / zsr)
    ring = sheet_sum(w, x, y, z, zsr, dzsr, xb, ((569.895366, 2.722188), (-1603.386993, 3.766875)))
    disk = sheet_sum(w, x, y, z, zeta, dzeta, xb - 4.5, ((-745796.7338, 7.925), (1176470.141, 8.085),
                                                        (-444610.529, 8.47125), (-57508.01028, 27.895)))
    t3x, t3z = tail87(w, x, z)
    return (add(shlcar3x3(SH_RC, x, y, z, sps), ring), add(shlcar3x3(SH_T2, x, y, z, sps), disk),
            add(shlcar3x3(SH_T3, x, y, z, sps), (t3x, 0.0, t3z)))


# ---- Dipole shielding and interconnection ----------------------------------------------------
def bes0(x):
    if abs(x) < 3.0:
        t = (x / 3.0) ** 2
        return (1 + t * (-2.2499997 + t * (1.2656208 + t * (-0.3163866 + t * (0.0444479 + t * (-0.0039444
                + t * 0.00021))))))
    u = 3.0 / x
    f0 = 0.79788456 + u * (-0.00000077 + u * (-0.0055274 + u * (-0.00009512 + u * (0.00137237 + u * (-0.00072805
                                                                                                  + u * 0.00014476)))))
    t0 = x - 0.78539816 + u * (-0.04166397 + u * (-0.00003954 + u * (0.00262573 + u * (-0.00054125 + u * (
        -0.00029333 + u * 0.00013558)))))
    return f0 * math.cos(t0) / math.sqrt(x)


def bes1(x):
    if abs(x) < 3.0:
        t = (x / 3.0) ** 2
        return x * (0.5 + t * (-0.56249985 + t * (0.21093573 + t * (-0.03954289 + t * (0.00443319 + t * (
            -0.00031761 + t * 0.00001109))))))
    u = 3.0 / x
    f1 = 0.79788456 + u * (0.00000156 + u * (0.01659667 + u * (0.00017105 + u * (-0.00249511 + u * (0.00113653
                                                                                                 - u * 0.00020033)))))
    t1 = x - 2.35619449 + u * (0.12499612 + u * (0.0000565 + u * (-0.00637879 + u * (0.00074348 + u * (
        0.00079824 - u * 0.00029166)))))
    return f1 * math.cos(t1) / math.sqrt(x)


PERP = (0.24777, -27.003, -0.46815, 7.0637, -1.5918, -0.090317, 57.522, 13.757, 2.01, 10.458, 4.5798, 2.1695)
PAR = (-0.65385, -18.061, -0.40457, -5.0995, 1.2846, 0.078231, 39.592, 13.291, 1.997, 10.062, 4.514, 2.1558)


def cylharm(x, y, z):
    rho = math.sqrt(y * y + z * z)
    if rho < 1e-8:
        sf, cf, rho = 1.0, 0.0, 1e-8
    else:
        sf, cf = z / rho, y / rho
    s2, d = sf * sf, sf * sf - cf * cf
    bx = by = bz = 0.0
    for i in range(6):
        l = PERP[i + 6]
        zeta, xi = rho / l, x / l
        j0, j1, e = bes0(zeta), bes1(zeta), math.exp(xi)
        if i < 3:
            bx -= PERP[i] * j1 * e * sf
            by += PERP[i] * (2 * j1 / zeta - j0) * e * sf * cf
            bz += PERP[i] * (j1 / zeta * d - j0 * s2) * e
        else:
            br = (xi * j0 - (zeta * zeta + xi - 1) * j1 / zeta) * e * sf
            bf = (j0 + j1 / zeta * (xi - 1)) * e * cf
            bx += PERP[i] * (zeta * j0 + xi * j1) * e * sf
            by += PERP[i] * (br * cf - bf * sf)
            bz += PERP[i] * (br * sf + bf * cf)
    return bx, by, bz


def cylhar1(x, y, z):
    rho = math.sqrt(y * y + z * z)
    if rho < 1e-10:
        sf, cf = 1.0, 0.0
    else:
        sf, cf = z / rho, y / rho
    bx = by = bz = 0.0
    for i in range(6):
        l = PAR[i + 6]
        zeta, xi = rho / l, x / l
        j0, j1, e = bes0(zeta), bes1(zeta), math.exp(xi)
        if i < 3:
            br = j1 * e
            bx -= PAR[i] * j0 * e
        else:
            br = (zeta * j0 + xi * j1) * e
            bx += PAR[i] * (zeta * j1 - j0 * (xi + 1)) * e
        by += PAR[i] * br * cf
        bz += PAR[i] * br * sf
    return bx, by, bz


def dipshld(ps, x, y, z):
    return add(mul(math.cos(ps), cylharm(x, y, z)), mul(math.sin(ps), cylhar1(x, y, z)))


IC = (-8.411078731, 5932254.951, -9073284.93, -11.68794634, 6027598.824, -9218378.368, -6.508798398, -11824.42793,
      18015.66212)
IP, IR = (7.99754043, 13.9669886, 90.24475036), (16.75728834, 1015.645781, 1553.493216)


def intercon(x, y, z):
    out = (0.0, 0.0, 0.0)
    for i in range(3):
        for k in range(3):
            p, r = IP[i], IR[k]
            s = math.sqrt(1 / p ** 2 + 1 / r ** 2)
            e = math.exp(x * s)
            h = (-s * e * math.cos(y / p) * math.sin(z / r), e / p * math.sin(y / p) * math.sin(z / r),
                 -e / r * math.cos(y / p) * math.cos(z / r))
            out = add(out, mul(IC[3 * i + k], h))
    return out


def dipole(ps, x, y, z):
    sps, cps = math.sin(ps), math.cos(ps)
    p, u, v, t = x * x, z * z, 3 * z * x, y * y
    q = 30574.0 / math.sqrt(p + t + u) ** 5
    return q * ((t + u - 2 * p) * sps - v * cps), -3 * y * q * (x * sps + z * cps), q * ((p + t - 2 * u) * cps - v * sps)


def t96(parmod, tilt, x, y, z):
    ps = tilt * (4 * math.atan(1.0)) / 180.0
    pdyn, dst, by, bz = parmod
    ds = f32(0.8) * dst - 13 * math.sqrt(pdyn)
    bt = math.sqrt(by * by + bz * bz)
    if by == 0.0 and bz == 0.0:
        theta = 0.0
    else:
        theta = math.atan2(by, bz)
        if theta <= 0:
            theta += 8 * math.atan(1.0)
    ct, st = math.cos(theta), math.sin(theta)
    eps = 718.5 * math.sqrt(pdyn) * bt * math.sin(theta / 2)
    fe, fp = eps / 3630.7 - 1, math.sqrt(pdyn / 2) - 1
    a_rc = -(1.162 * ds)
    a_t2 = 22.344 + 18.5 * fp + 2.602 * fe
    a_t3 = 6.903 + 5.287 * fp
    a_r1 = 0.579 + 0.4462 * fe
    a_r2 = 20 * a_r1
    a_ic = 0.785 * bt
    kappa = (pdyn / 2) ** 0.14
    ys, zs = y * ct - z * st, z * ct + y * st
    f = math.exp(x / 20 - (ys / 10) ** 2)
    O = (0.0, 0.785 * by * f, 0.785 * bz * f)
    X, Y, Z = kappa * x, kappa * y, kappa * z
    x0, a = 5.48 / kappa, 70.0 / kappa
    m = max(a + x - x0, 0.0)
    A = a * a + y * y + z * z + m * m
    sigma = math.sqrt((A + math.sqrt(A * A - 4 * a * a * m * m)) / (2 * a * a))
    if sigma >= 1.08 + 0.005:
        return tuple(O[i] - dipole(ps, x, y, z)[i] for i in range(3))
    C = dipshld(ps, X, Y, Z)
    RC, T2, T3 = tailrc96(math.sin(ps), X, Y, Z)
    R1 = birk1tot(ps, X, Y, Z)[1]
    R2 = birk2tot(ps, X, Y, Z)
    ix, iys, izs = intercon(X, kappa * ys, kappa * zs)
    I = (ix, iys * ct + izs * st, izs * ct - iys * st)
    F = add(mul(kappa ** 3, C), mul(a_rc, RC), mul(a_t2, T2), mul(a_t3, T3), mul(a_r1, R1), mul(a_r2, R2),
            mul(a_ic, I))
    if sigma < 1.08 - 0.005:
        return F
    fint, fext = 0.5 * (1 - (sigma - 1.08) / 0.005), 0.5 * (1 + (sigma - 1.08) / 0.005)
    Q = dipole(ps, x, y, z)
    return tuple((F[i] + Q[i]) * fint + O[i] * fext - Q[i] for i in range(3))


def show(label, b):
    print("  %-40s {%.17g, %.17g, %.17g}" % (label, b[0], b[1], b[2]))


if __name__ == "__main__":
    print("Region 1 with shielding: tilt (rad), scaled GSM point, zone")
    for ps, x, y, z in ((0.2, 2.6, -2.9, 5.3), (0.2, -4.8, 2.7, -0.3), (-0.3, -7.8, 1.3, 2.1), (0.2, -5.9, 0.4, -2.7)):
        zone, b = birk1tot(ps, x, y, z)
        show("%g (%g, %g, %g) zone %d" % (ps, x, y, z, zone), b)
    print("Region 2 with shielding: tilt (rad), scaled GSM point, shell parameter")
    for ps, x, y, z in ((0.2, -5.9, 0.4, -2.7), (-0.3, -4.9, -3.0, 1.2), (0.2, -4.8, 2.7, -0.3), (0.45, 3.4, 4.2, 0.1),
                        (-0.3, -3.1, -2.5, -0.6)):
        c, s = math.cos(ps), math.sin(ps)
        show("%g (%g, %g, %g) k %.4f" % (ps, x, y, z, xksi(x * c - z * s, y, z * c + x * s)), birk2tot(ps, x, y, z))
    print("ring current, tail modes 2 and 3: sin(tilt), scaled GSM point")
    for sps, x, y, z in ((0.3, -6.0, 1.0, 1.5), (-0.4, -15.0, 5.0, -3.0), (0.5, -30.0, -8.0, 6.0), (0.0, 4.0, -3.0, 1.0)):
        for name, b in zip(("ring", "mode 2", "mode 3"), tailrc96(sps, x, y, z)):
            show("%g (%g, %g, %g) %s" % (sps, x, y, z, name), b)
    print("whole model: parmod, GSM point, tilt (degrees)")
    for p, x, y, z, tilt in (((2.0, -20.0, 3.0, -5.0), -10.0, 3.0, 2.0, 10.0),
                             ((5.5, -80.0, -7.0, -9.0), -4.0, -1.5, 3.5, -25.0),
                             ((0.7, 15.0, 2.0, 6.0), -35.0, 10.0, -4.0, 30.0),
                             ((2.0, -30.0, -2.0, -3.0), 11.0, 0.5, 0.3, 5.0),
                             ((2.0, -30.0, 0.0, 4.0), 12.0, 1.0, -1.0, -5.0)):
        show("%s (%g, %g, %g) %g" % (p, x, y, z, tilt), t96(p, tilt, x, y, z))
