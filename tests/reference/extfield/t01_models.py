#!/usr/bin/env python3
"""Tsyganenko 2001 and 2004 storm models at the reference points of the tests.

An evaluation of the published formulas in double precision, written apart
from the library: the entries with their pressure scaling, unbending and
magnetopause, amplitudes and boundary layer; the bent and warped tail sheets
with their shielding; the deformed conical Birkeland sheets with their
shielding; the ring-current potentials, quadrupole profiles and shielding
(the axisymmetric and quadrupole fields from t01_ring_current.py beside this
file). Coefficient tables from the project's data/tsyganenko folder.
Positions in Earth radii (GSM), tilt in degrees at the entries and radians in
the modules, fields in nT.

Prints the rows of the reference tests of tests/extfield/test_tsyganenko01.cpp
(whole models, tail modes, Birkeland fields, ring currents).

Run: python3 tests/reference/extfield/t01_models.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import t01_ring_current as rc  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "data", "tsyganenko")


def table(name):
    """A coefficient file as a list numbered from 1 (entry 0 unused)."""
    out = [None]
    with open(os.path.join(DATA, name + ".txt")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            out.extend(float(w) for w in line.split())
    return out


A01, A04 = table("t01_coefficients"), table("t04_coefficients")
SHLCAR3X3 = table("t01_shlcar3x3")
TAIL_SHIELD = (table("t01_tail_shield_1"), table("t01_tail_shield_2"))
CONES = {(n, m): table("t01_birk_cone_r%d_m%d" % (n, m)) for n in (1, 2) for m in (1, 2)}
BIRK_SHIELD = {(n, m): table("t01_birk_shield_r%d_m%d" % (n, m)) for n in (1, 2) for m in (1, 2)}
SHIELD_SRC, SHIELD_PRC = table("t01_shield_src_table"), table("t01_shield_prc_table")


def add(*vs):
    return tuple(sum(v[i] for v in vs) for i in range(3))


def scale(k, v):
    return tuple(k * c for c in v)


# ---- Magnetopause shielding of the dipole ---------------------------------------------
def shlcar3x3(x, y, z, psi):
    a = SHLCAR3X3
    cps, sps = math.cos(psi), math.sin(psi)
    s3ps = 2.0 * cps
    t1, t2 = a[49] * psi, a[50] * psi
    ct1, st1, ct2, st2 = math.cos(t1), math.sin(t1), math.cos(t2), math.sin(t2)
    x1, z1 = x * ct1 - z * st1, x * st1 + z * ct1
    x2, z2 = x * ct2 - z * st2, x * st2 + z * ct2
    p, r, q, s = a[37:40], a[40:43], a[43:46], a[46:49]
    b1 = [0.0, 0.0, 0.0]
    for i in range(3):
        for k in range(3):
            n = 3 * i + k + 1
            g = math.sqrt(1.0 / p[i] ** 2 + 1.0 / r[k] ** 2)
            E = math.exp(g * x1)
            cy, sy = math.cos(y / p[i]), math.sin(y / p[i])
            cz, sz = math.cos(z1 / r[k]), math.sin(z1 / r[k])
            if k < 2:
                fx = -g * E * cy * sz
                hy = E / p[i] * sy * sz
                fz = -E / r[k] * cy * cz
            else:
                fx = -E * cy * (g * z1 * cz + sz / r[2] * (x1 + 1.0 / g))
                hy = E / p[i] * sy * (z1 * cz + x1 * sz / (r[2] * g))
                fz = -E * cy * (cz * (1.0 + x1 / (r[2] ** 2 * g)) - z1 / r[2] * sz)
            hx, hz = fx * ct1 + fz * st1, -fx * st1 + fz * ct1
            amp = a[2 * n - 1] + a[2 * n] * cps
            b1 = [b1[0] + amp * hx, b1[1] + amp * hy, b1[2] + amp * hz]
    b2 = [0.0, 0.0, 0.0]
    for i in range(3):
        for k in range(3):
            n = 3 * i + k + 1
            g = math.sqrt(1.0 / q[i] ** 2 + 1.0 / s[k] ** 2)
            E = math.exp(g * x2)
            cy, sy = math.cos(y / q[i]), math.sin(y / q[i])
            cz, sz = math.cos(z2 / s[k]), math.sin(z2 / s[k])
            fx = -sps * g * E * cy * cz
            hy = sps * E / q[i] * sy * cz
            fz = sps * E / s[k] * cy * sz
            hx, hz = fx * ct2 + fz * st2, -fx * st2 + fz * ct2
            amp = a[17 + 2 * n] + a[18 + 2 * n] * s3ps
            b2 = [b2[0] + amp * hx, b2[1] + amp * hy, b2[2] + amp * hz]
    return add(b1, b2)


# ---- Tail modes ----------------------------------------------------------------------
F_DISK = (-71.09346626, -1014.308601, -1272.939359, -3224.935936, -44546.86232)
B_DISK = (10.90101242, 12.68393898, 13.51791954, 14.86775017, 15.12306404)
C_DISK = (0.7954069972, 0.6716601849, 1.174866319, 2.56524992, 10.0198679)


def taildisk(d0, dx, dy, x, y, z):
    rho = math.sqrt(x * x + y * y)
    drx, dry = x / rho, y / rho
    e = math.exp(x / 7.0)
    D = d0 + dy * (y / 20.0) ** 2 + dx * e
    dDy, dDx = dy * y * 0.005, dx / 7.0 * e
    zeta = math.sqrt(z * z + D * D)
    dzx, dzy, dzz = D * dDx / zeta, D * dDy / zeta, z / zeta
    bx = by = bz = 0.0
    for F, b, c in zip(F_DISK, B_DISK, C_DISK):
        s1 = math.sqrt((rho + b) ** 2 + (zeta + c) ** 2)
        s2 = math.sqrt((rho - b) ** 2 + (zeta + c) ** 2)
        d1r, d2r, d1z, d2z = (rho + b) / s1, (rho - b) / s2, (zeta + c) / s1, (zeta + c) / s2
        s1x, s1y, s1z = d1r * drx + d1z * dzx, d1r * dry + d1z * dzy, d1z * dzz
        s2x, s2y, s2z = d2r * drx + d2z * dzx, d2r * dry + d2z * dzy, d2z * dzz
        P, S = s1 * s2, s1 + s2
        f = math.sqrt(S * S - (2.0 * b) ** 2)
        A = f / (P * S * S)
        dA1 = (1.0 / (f * s2) - A / S * (s2 * s2 + s1 * (3.0 * s1 + 4.0 * s2))) / (s1 * S)
        dA2 = (1.0 / (f * s1) - A / S * (s1 * s1 + s2 * (3.0 * s2 + 4.0 * s1))) / (s2 * S)
        dAx, dAy, dAz = dA1 * s1x + dA2 * s2x, dA1 * s1y + dA2 * s2y, dA1 * s1z + dA2 * s2z
        bx -= F * x * dAz
        by -= F * y * dAz
        bz += F * (2.0 * A + x * dAx + y * dAy)
    return bx, by, bz


def shlcar5x5(a, x, y, z, shift):
    h = [0.0, 0.0, 0.0]
    l = 0
    for i in range(1, 6):
        p = 1.0 / a[50 + i]
        cy, sy = math.cos(y * p), math.sin(y * p)
        for k in range(1, 6):
            q = 1.0 / a[55 + k]
            sz, cz = math.sin(z * q), math.cos(z * q)
            S = math.sqrt(p * p + q * q)
            e = math.exp(x * S)
            d = (-S * e * cy * sz, p * e * sy * sz, -q * e * cy * cz)
            l += 2
            coef = a[l - 1] + a[l] * shift
            h = [h[j] + coef * d[j] for j in range(3)]
    return tuple(h)


def unwarped(rec, x, y, z):
    out = []
    for k, (offset, alpha, dx, shift) in enumerate(((6.0, 1.1, 1.0, rec["shift1"]), (4.0, 0.25, 0.0, rec["shift2"]))):
        xs = (x - offset - shift) * alpha - (-12.0) * (alpha - 1.0)
        F = taildisk(alpha * rec["d0"], dx, rec["dy"], xs, alpha * y, alpha * z)
        H = shlcar5x5(TAIL_SHIELD[k], x, y, z, shift)
        out.append(add(F, H))
    return out


def warped(rec, psi, x, y, z):
    sps = math.sin(psi)
    rho2 = y * y + z * z
    rho = math.sqrt(rho2)
    if y == 0.0 and z == 0.0:
        phi, cphi, sphi = 0.0, 1.0, 0.0
    else:
        phi, cphi, sphi = math.atan2(z, y), y / rho, z / rho
    L4 = 20.0 ** 4
    u = rho / (rho2 * rho2 + L4)
    g = rec["g"]
    F = phi + g * rho2 * u * cphi * sps
    dFdphi = 1.0 - g * rho2 * u * sphi * sps
    dFdrho = g * u * u * (3.0 * L4 - rho2 * rho2) * cphi * sps
    ya, za = rho * math.cos(F), rho * math.sin(F)
    out = []
    for U in unwarped(rec, x, ya, za):
        brp = U[1] * math.cos(F) + U[2] * math.sin(F)
        bfp = -U[1] * math.sin(F) + U[2] * math.cos(F)
        br = brp * dFdphi
        bf = bfp - rho * brp * dFdrho
        out.append((U[0] * dFdphi, br * cphi - bf * sphi, br * sphi + bf * cphi))
    return out


def deformed(rec, psi, x, y, z):
    sps = math.sin(psi)
    r = math.sqrt(x * x + y * y + z * z)
    zr = z / r
    Rh = rec["rh0"] - 5.2 * zr * zr
    dRhdr = -(zr / r) * 2.0 * (-5.2) * zr
    dRhdz = 2.0 * (-5.2) * zr / r
    rrh = r / Rh
    F = 1.0 / (1.0 + rrh ** 3) ** (1.0 / 3.0)
    dFdr = -rrh * rrh * F ** 4 / Rh
    dFdRh = -rrh * dFdr
    sa = sps * F
    ca = math.sqrt(1.0 - sa * sa)
    xa, za = x * ca - z * sa, x * sa + z * ca
    k = sps / ca * (dFdr + dFdRh * dRhdr) / r
    px, py, pz = k * x, k * y, k * z + sps / ca * dFdRh * dRhdz
    dxax, dxay, dxaz = ca - za * px, -za * py, -sa - za * pz
    dzax, dzay, dzaz = sa + xa * px, xa * py, ca + xa * pz
    f1 = dxaz * dzay - dxay * dzaz
    f2 = dxax * dzaz - dxaz * dzax
    f3 = dzax * dxay - dxax * dzay
    out = []
    for W in warped(rec, psi, xa, y, za):
        out.append((W[0] * dzaz - W[2] * dxaz + W[1] * f1, W[1] * f2, W[2] * dxax - W[0] * dzax + W[1] * f3))
    return out


# ---- Birkeland currents ----------------------------------------------------------------
def r_s(c, r, t):
    return (r + c[2] / r + c[3] * r / math.sqrt(r * r + c[11] ** 2) + c[4] * r / (r * r + c[12] ** 2)
            + (c[5] + c[6] / r + c[7] * r / math.sqrt(r * r + c[13] ** 2) + c[8] * r / (r * r + c[14] ** 2))
            * math.cos(t)
            + (c[9] * r / math.sqrt(r * r + c[15] ** 2) + c[10] * r / (r * r + c[16] ** 2) ** 2) * math.cos(2 * t))


def theta_s(c, r, t):
    return (t + (c[17] + c[18] / r + c[19] / (r * r) + c[20] * r / math.sqrt(r * r + c[27] ** 2)) * math.sin(t)
            + (c[21] + c[22] * r / math.sqrt(r * r + c[28] ** 2) + c[23] * r / (r * r + c[29] ** 2))
            * math.sin(2 * t)
            + (c[24] + c[25] / r + c[26] * r / (r * r + c[30] ** 2)) * math.sin(3 * t))


def fialcos(r, theta, phi, m, theta0, dt):
    st, ct = math.sin(theta), math.cos(theta)
    rho0 = r * st
    tau = st / (1.0 + ct)
    tau1 = st / (1.0 - ct)
    tm, tp = theta0 - dt, theta0 + dt
    inside, sheet = theta < tm, tm <= theta < tp
    if not inside:
        taup, taum = math.tan(tp / 2.0), math.tan(tm / 2.0)
    Tk = 1.0
    for k in range(1, m + 1):
        Tk *= tau
        if inside:
            t = Tk
            d = k / 2.0 * Tk * (tau + tau1)
        else:
            Gk = taum ** (2 * k)
            F = 1.0 / (taup - taum)
            f = 1.0 / (2 * k + 1)
            if sheet:
                g = Gk * taum
                t = F * (Tk * (taup - tau) + f * (Tk * tau - g / Tk))
                d = k / 2.0 * F * (1.0 + tau * tau) * ((Tk / tau) * (taup - tau) - f * (Tk - g / (Tk * tau)))
            else:
                Pk = taup ** (2 * k)
                t = F * f * (Pk * taup - Gk * taum) / Tk
                d = -t * (k / 2.0) * (tau + tau1)
        bt = k * t * math.cos(k * phi) / rho0
        bf = -d * math.sin(k * phi) / r
    return 800.0 * bt, 800.0 * bf


def one_cone(c, m, dtheta, x, y, z):
    rho = math.sqrt(x * x + y * y)
    r = math.sqrt(rho * rho + z * z)
    theta, phi = math.atan2(rho, z), math.atan2(y, x)
    rs, ts = r_s(c, r, theta), theta_s(c, r, theta)
    bts, bfs = fialcos(rs, ts, phi, m, c[31], dtheta)
    h = 1e-6
    drsdr = (r_s(c, r + h, theta) - r_s(c, r - h, theta)) / (2 * h)
    drsdt = (r_s(c, r, theta + h) - r_s(c, r, theta - h)) / (2 * h)
    dtsdr = (theta_s(c, r + h, theta) - theta_s(c, r - h, theta)) / (2 * h)
    dtsdt = (theta_s(c, r, theta + h) - theta_s(c, r, theta - h)) / (2 * h)
    q, u = math.sin(ts) / math.sin(theta), rs / r
    br = -(u / r) * q * bts * drsdt
    bt = u * q * bts * drsdr
    bf = u * bfs * (drsdr * dtsdt - drsdt * dtsdr)
    sth, cth, sph, cph = rho / r, z / r, y / rho, x / rho
    be = br * sth + bt * cth
    return c[1] * (be * cph - bf * sph), c[1] * (be * sph + bf * cph), c[1] * (br * cth - bt * sth)


def twocones(c, m, dtheta, x, y, z):
    N, S = one_cone(c, m, dtheta, x, y, z), one_cone(c, m, dtheta, x, -y, -z)
    return N[0] - S[0], N[1] + S[1], N[2] + S[2]


def birk_1n2(model04, n, m, kappa, psi, x, y, z):
    b, rho0 = 0.5, 7.0
    dphi, dtheta = (0.055, 0.06) if n == 1 else (0.03, 0.09)
    xs, ys, zs = kappa * x, kappa * y, kappa * z
    rho = math.sqrt(xs * xs + zs * zs)
    phi = 0.0 if xs == 0.0 and zs == 0.0 else math.atan2(-zs, xs)
    r = math.sqrt(xs * xs + ys * ys + zs * zs)
    beta = dphi + b * rho0 ** 2 / (rho0 ** 2 + 1.0) * (rho * rho - 1.0) / (rho0 ** 2 + rho * rho)
    u = (r - 1.0) / 10.0
    if not model04 and u < 0.0:
        u = 0.0
    psia = 0.9 * psi / (1.0 + u ** 3) ** (1.0 / 3.0)
    phis = phi - beta * math.sin(phi) - psia
    dpdphi = 1.0 - beta * math.cos(phi)
    dpdrho = (-2.0 * b * rho0 ** 2 * rho / (rho0 ** 2 + rho * rho) ** 2 * math.sin(phi)
              + 0.9 * psi * u * u * rho / (10.0 * r * (1.0 + u ** 3) ** (4.0 / 3.0)))
    dpdy = 0.9 * psi * u * u * ys / (10.0 * r * (1.0 + u ** 3) ** (4.0 / 3.0))
    bxs, bys, bzs = twocones(CONES[(1 if n == 1 else 2, m)], m, dtheta,
                             rho * math.cos(phis), ys, -rho * math.sin(phis))
    brs = bxs * math.cos(phis) - bzs * math.sin(phis)
    bfs = -bxs * math.sin(phis) - bzs * math.cos(phis)
    br = kappa * brs * dpdphi
    bf = kappa * (bfs - rho * (bys * dpdy + brs * dpdrho))
    by = kappa * bys * dpdphi
    return br * math.cos(phi) - bf * math.sin(phi), by, -br * math.sin(phi) - bf * math.cos(phi)


def harmonics(h, psi, e, x, y, z, cube):
    """The 18 shielding harmonics of the Birkeland and ring-current fields."""
    cps, sps = math.cos(psi), math.sin(psi)
    a1, a2 = h[85] * psi, h[86] * psi
    c1, s1, c2, s2 = math.cos(a1), math.sin(a1), math.cos(a2), math.sin(a2)
    x1, z1 = x * c1 - z * s1, x * s1 + z * c1
    x2, z2 = x * c2 - z * s2, x * s2 + z * c2
    fac = (e + 1.0) ** 3 if cube else 1.0
    out = [0.0, 0.0, 0.0]
    N = 0
    for grp in (1, 2):
        for i in range(1, 4):
            for k in range(1, 4):
                N += 1
                if grp == 1:
                    p, r = h[72 + i], h[75 + k]
                    g = math.sqrt(1.0 / p ** 2 + 1.0 / r ** 2)
                    E = math.exp(g * x1)
                    fx = -g * E * math.cos(y / p) * math.sin(z1 / r)
                    fy = E / p * math.sin(y / p) * math.sin(z1 / r)
                    fz = -E / r * math.cos(y / p) * math.cos(z1 / r)
                    ca, sa, c = c1, s1, cps
                else:
                    q, s = h[78 + i], h[81 + k]
                    g = math.sqrt(1.0 / q ** 2 + 1.0 / s ** 2)
                    E = math.exp(g * x2)
                    fx = -sps * g * E * math.cos(y / q) * math.cos(z2 / s)
                    fy = sps * E / q * math.sin(y / q) * math.cos(z2 / s)
                    fz = sps * E / s * math.cos(y / q) * math.sin(z2 / s)
                    ca, sa, c = c2, s2, 2.0 * cps
                hx, hy, hz = fx * ca + fz * sa, fy, -fx * sa + fz * ca
                amp = h[4 * N - 3] + h[4 * N - 2] * e + (h[4 * N - 1] + h[4 * N] * e) * c
                out = [out[0] + amp * fac * hx, out[1] + amp * fac * hy, out[2] + amp * fac * hz]
    return tuple(out)


def birk_tot(model04, kappa1, kappa2, psi, x, y, z):
    out = []
    for n, kappa, off in ((1, kappa1, 1.1), (2, kappa2, 1.0)):
        for m in (1, 2):
            out.append(add(birk_1n2(model04, n, m, kappa, psi, x, y, z),
                           harmonics(BIRK_SHIELD[(n, m)], psi, kappa - off, x, y, z, False)))
    return out  # R11, R12, R21, R22


# ---- Ring currents ----------------------------------------------------------------------
def src_prc(src_scale, prc_scale, prc_angle, psi, x, y, z):
    s, c = math.sin(psi), math.cos(psi)
    xt, zt = x * c - z * s, z * c + x * s
    bs = rc.symm(rc.ap, xt / src_scale, y / src_scale, zt / src_scale)
    xa, ya, za = xt / prc_scale, y / prc_scale, zt / prc_scale
    ba = rc.symm(rc.apprc, xa, ya, za)
    cf, sf = math.cos(prc_angle), math.sin(prc_angle)
    bq = rc.prc_quad(xa * cf - ya * sf, xa * sf + ya * cf, za)
    bp = (ba[0] + bq[0] * cf + bq[1] * sf, ba[1] - bq[0] * sf + bq[1] * cf, ba[2] + bq[2])
    back = lambda v: (v[0] * c + v[2] * s, v[1], v[2] * c - v[0] * s)
    return back(bs), back(bp)


def full_rc(src_scale, prc_scale, prc_angle, psi, x, y, z):
    hs, hp = src_prc(src_scale, prc_scale, prc_angle, psi, x, y, z)
    fs = harmonics(SHIELD_SRC, psi, src_scale - 1.0, x, y, z, True)
    fp = harmonics(SHIELD_PRC, psi, prc_scale - 1.0, x, y, z, True)
    return add(fs, hs), add(fp, hp)


# ---- Entries ------------------------------------------------------------------------------
def dipole(psi, x, y, z):
    r = math.sqrt(x * x + y * y + z * z)
    q = 30115.0 / r ** 5
    s, c = math.sin(psi), math.cos(psi)
    return (q * ((y * y + z * z - 2.0 * x * x) * s - 3.0 * x * z * c), -3.0 * y * q * (x * s + z * c),
            q * ((x * x + y * y - 2.0 * z * z) * c - 3.0 * x * z * s))


def model(model04, parmod, tilt, x, y, z):
    psi = tilt * (4.0 * math.atan(1.0)) / 180.0
    pdyn, dst, by, bz = parmod[:4]
    ds = 0.8 * dst - 13.0 * math.sqrt(pdyn)
    a = A04 if model04 else A01
    pp = pdyn / 2.0
    kappa = pp ** (a[23] if model04 else a[39])
    X, Y, Z = kappa * x, kappa * y, kappa * z
    sps = math.sin(psi)
    h = 7.5 if model04 else a[40]
    if model04:
        f = a[20]
    else:
        theta = 0.0 if by == 0.0 and bz == 0.0 else math.atan2(by, bz)
        if not (by == 0.0 and bz == 0.0) and theta <= 0.0:
            theta += 6.283185307
        f = a[24] + a[25] * math.sin(theta / 2.0) ** 2
    xm, am = 3.4397 / kappa, 34.586 / kappa
    O = (0.0, f * by, f * bz)
    r = math.sqrt(x * x + y * y + z * z)
    xu, zu = x, z
    while True:
        Rh = h - 5.2 * (zu / r) ** 2
        s = sps / (1.0 + (r / Rh) ** 3) ** 0.33333333
        c = math.sqrt(1.0 - s * s)
        zn, xn = x * s + z * c, x * c - z * s
        done = abs(xn - xu) + abs(zn - zu) <= 1e-6
        xu, zu = xn, zn
        if done:
            break
    rho2 = y * y + zu * zu
    m = max(am + xu - xm, 0.0)
    A = am * am + rho2 + m * m
    sigma = math.sqrt((A + math.sqrt(A * A - 4.0 * am * am * m * m)) / (2.0 * am * am))
    s0, delta = 1.196, (0.005 if model04 else 0.003)
    if sigma >= s0 + delta:
        return tuple(O[i] - dipole(psi, x, y, z)[i] for i in range(3))
    C = scale(kappa ** 3, shlcar3x3(X, Y, Z, psi))
    sat = lambda w, cc: cc * w / math.sqrt(w * w + cc * cc)
    if model04:
        w = parmod[4:10]
        Zt = abs(min(ds, -20.0)) ** 0.3700000047683716
        Za = abs(ds) if ds < -20.0 else 20.0
        rec = {"shift1": a[24] - a[25] / Zt, "shift2": a[26] - a[27] / Zt,
               "d0": a[36] * math.exp(-w[0] / a[37]) + a[69], "dy": 4.7, "g": 35.0, "rh0": 7.5}
        kappa1, kappa2 = a[32] * (Za / 20.0) ** a[33], a[34] * (Za / 20.0) ** a[35]
        rcp = (a[28] * (20.0 / Za) ** a[29] * kappa, a[30] * (20.0 / Za) ** a[31] * kappa, a[38])
        at1 = a[2] + a[3] * pp ** a[21] + a[4] * sat(w[0], a[39]) + a[5] * ds
        at2 = a[6] + a[7] * pp ** a[22] + a[8] * sat(w[1], a[40]) + a[9] * ds
        as_ = a[10] + a[11] * sat(w[2], a[41]) + a[12] * ds
        ap_ = a[13] + a[14] * sat(w[3], a[42]) + a[15] * ds
        a11, a12 = a[16] + a[17] * sat(w[4], a[43]), 0.0
        a21, a22 = a[18] + a[19] * sat(w[5], a[44]), 0.0
    else:
        v1, v2 = parmod[4], parmod[5]
        Zr = max(abs(ds), 20.0)
        rec = {"shift1": a[26] + a[27] * v2, "shift2": 0.0, "d0": a[28], "dy": a[29], "g": a[41], "rh0": a[40]}
        kappa1, kappa2 = a[35] + a[36] * v2, a[37] + a[38] * v2
        rcp = (a[30] * (20.0 / Zr) ** a[31] * kappa, a[32] * (20.0 / Zr) ** a[33] * kappa,
               1.5707963 * math.tanh(abs(ds) / a[34]))
        at1 = a[2] + a[3] * pp ** a[42] + a[4] * v1 + a[5] * ds
        at2 = a[6] + a[7] * pp ** a[43] + a[8] * v1 + a[9] * ds
        as_ = a[10] + a[11] * ds + a[12] * math.sqrt(pdyn)
        ap_ = a[13] + a[14] * ds + a[15] * math.sqrt(pdyn)
        a11, a12 = a[16] + a[17] * v2, a[18] + a[19] * v2
        a21, a22 = a[20] + a[21] * v2, a[22] + a[23] * v2
    T1, T2 = deformed(rec, psi, X, Y, Z)
    R11, R12, R21, R22 = birk_tot(model04, kappa1, kappa2, psi, X, Y, Z)
    S, P = full_rc(rcp[0], rcp[1], rcp[2], psi, X, Y, Z)
    H = (0.0, by, bz)
    B = add(scale(a[1], C), scale(at1, T1), scale(at2, T2), scale(as_, S), scale(ap_, P), scale(a11, R11),
            scale(a12, R12), scale(a21, R21), scale(a22, R22), scale(f, H))
    if sigma < s0 - delta:
        return B
    fint, fext = 0.5 * (1.0 - (sigma - s0) / delta), 0.5 * (1.0 + (sigma - s0) / delta)
    Q = dipole(psi, x, y, z)
    return tuple((B[i] + Q[i]) * fint + O[i] * fext - Q[i] for i in range(3))


def show(label, b):
    print("  %-48s {%.17g, %.17g, %.17g}" % (label, b[0], b[1], b[2]))


if __name__ == "__main__":
    print("2001 model: parmod, tilt, GSM point")
    for p, tilt, x, y, z in (((2.0, -30.0, 3.0, -5.0, 4.0, 6.0), 10.0, -6.6, 0.5, 0.3),
                             ((1.2, -80.0, -6.0, -12.0, 10.0, 20.0), 30.0, -10.0, -3.0, 4.5),
                             ((5.0, 15.0, 4.0, 6.0, 1.0, 2.0), -25.0, 3.0, -2.0, 1.5),
                             ((8.0, -250.0, 15.0, -18.0, 30.0, 45.0), -35.0, -14.5, 4.0, -2.0),
                             ((0.5, -5.0, -2.0, 3.0, 2.0, 3.0), 0.0, 4.0, 0.0, 2.5),
                             ((3.0, -40.0, 5.0, -4.0, 6.0, 8.0), 12.0, 2.0, 12.615, 1.5)):
        show("%s %g (%g, %g, %g)" % (p, tilt, x, y, z), model(False, p, tilt, x, y, z))
    print("2004 model: parmod, tilt, GSM point")
    for p, tilt, x, y, z in (((2.0, -30.0, 3.0, -5.0, 0.5, 0.8, 0.4, 1.5, 0.6, 1.2), 10.0, -6.6, 0.5, 0.3),
                             ((3.5, -200.0, -6.0, -15.0, 6.0, 9.0, 5.0, 12.0, 4.0, 10.0), 30.0, -10.0, -3.0, 4.0),
                             ((0.7, 18.0, 2.0, 4.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0), -25.0, 3.0, -2.0, 1.5),
                             ((9.0, -300.0, 20.0, -20.0, 8.0, 12.0, 8.0, 15.0, 8.0, 15.0), -35.0, -14.5, 4.0, -2.0),
                             ((0.5, -5.0, -2.0, 3.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0), 0.0, 4.0, 0.0, 2.5),
                             ((3.0, -40.0, 5.0, -4.0, 1.0, 2.0, 1.0, 2.0, 1.0, 2.0), 12.0, 2.0, 12.59, 1.0)):
        show("%s %g (%g, %g, %g)" % (p, tilt, x, y, z), model(True, p, tilt, x, y, z))
    print("tail modes 1 and 2: records, tilt (rad), scaled GSM point")
    for rec, psi, x, y, z in (({"shift1": 0.5, "shift2": 0.0, "d0": 2.3, "dy": 3.9, "g": 28.3128, "rh0": 8.94335},
                               0.4, -9.0, 2.5, 1.8),
                              ({"shift1": 4.5, "shift2": 8.0, "d0": 2.5, "dy": 4.7, "g": 35.0, "rh0": 7.5},
                               -0.5, -7.0, -3.5, -2.2)):
        b1, b2 = deformed(rec, psi, x, y, z)
        show("mode 1 %g (%g, %g, %g)" % (psi, x, y, z), b1)
        show("mode 2", b2)
    print("Birkeland fields R11, R12, R21, R22 (kappa1 1.2, kappa2 1.1)")
    for model04, psi, x, y, z in ((False, -0.3, -4.2, 3.1, 2.6), (True, -0.3, -4.2, 3.1, 2.6),
                                  (False, 0.5, 0.5, 0.3, 0.2), (True, 0.5, 0.5, 0.3, 0.2)):
        for k, b in enumerate(birk_tot(model04, 1.2, 1.1, psi, x, y, z)):
            show("%s %g (%g, %g, %g) R%s" % ("2004" if model04 else "2001", psi, x, y, z,
                                             ("11", "12", "21", "22")[k]), b)
    print("ring currents: scales, angle, tilt (rad), scaled GSM point")
    for sc in ((1.1, 0.9, 0.8, 0.25, -5.5, -2.0, 1.2), (0.85, 1.3, 1.29533, -0.45, 2.5, 3.0, -1.5)):
        s, p = full_rc(*sc)
        show("symmetric %s" % (sc,), s)
        show("partial", p)
