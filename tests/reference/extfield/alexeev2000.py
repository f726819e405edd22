#!/usr/bin/env python3
"""Alexeev 2000 paraboloid model at the reference points of the tests.

An evaluation of the published formulas in double precision, written apart
from the library: drivers to parameters (subsolar distance, inner edge of the
tail sheet, lobe flux, ring-current field, region-1 intensity), the dipole
tilt of the date (the model's own dipole coefficients and solar longitude),
the source constants, and the sources: shielded dipole (spherical harmonics
near the Earth, Bessel series in paraboloid coordinates beyond), ring
current, tail current (Bessel series at the point shifted by the sheet
displacement), region-1 field-aligned currents and IMF penetration. The
inputs are taken as the single-precision values the model receives and the
model's constants as the single-precision values it holds; the arithmetic is
double. The Bessel functions of orders 0 and 1 (J, K and the scaled I) are
computed to full accuracy from their integral representations, the higher
orders by the model's own recurrences and eight-term series; the zeros of
J1 and of J'n are found here by bisection (the first zero of J'1 taken as the model's
table holds it, 1.8411839). The library computes in single
precision, so the two agree to some 1e-6 of |B|, up to 1e-4 where a
recurrence amplifies rounding.

The model's choices where its description leaves one (as the library makes
them): the ring current is turned to GSM with the spherical basis also in
the far region; the IMF enters with all three components given.

Prints the rows of the reference tests of tests/extfield/test_alexeev2000.cpp.

Run: python3 tests/reference/extfield/alexeev2000.py
"""
import math
import struct


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


# ---- Bessel functions ------------------------------------------------------------------------
def trapezoid_periodic(f, m=400):
    """(1/pi) * integral over [0, pi] of an even 2 pi-periodic function."""
    h = math.pi / m
    s = 0.5 * (f(0.0) + f(math.pi)) + sum(f(k * h) for k in range(1, m))
    return s * h / math.pi


def J(n, x):
    return trapezoid_periodic(lambda t: math.cos(n * t - x * math.sin(t)), 200 + int(2 * abs(x)))


def I_scaled(n, x):
    """exp(-x) I_n(x), x > 0."""
    return trapezoid_periodic(lambda t: math.exp(x * (math.cos(t) - 1.0)) * math.cos(n * t), 200 + int(2 * x))


def K(n, x):
    """K_n(x) = integral_0^inf exp(-x cosh t) cosh(n t) dt, x > 0."""
    h = 0.01
    tmax = math.acosh(1.0 + 750.0 / x) + 0.1
    total, t = 0.5 * math.exp(-x), h
    while t < tmax:
        total += math.exp(-x * math.cosh(t)) * math.cosh(n * t)
        t += h
    return total * h


def bsj(n, x, sign=-1.0):
    t, s = 1.0, 1.0
    for k in range(1, 8):
        t = t * (sign * x * x / 4.0) / (k * (n + k))
        s += t
    return s / math.factorial(n) * (x / 2.0) ** n


def bess(n, x):
    """J_n(x) and J'_n(x) as the model forms them."""
    if x > 3.75:
        jm, j = J(0, x), J(1, x)
        for k in range(1, n):
            jm, j = j, 2.0 * k / x * j - jm
        return j, jm - n / x * j
    return bsj(n, x), (bsj(n - 1, x) - bsj(n + 1, x)) * 0.5


def besk(n, x):
    km, k = K(0, x), K(1, x)
    for i in range(1, n):
        km, k = k, km + 2.0 * i / x * k
    return k, -n / x * k - km


def besm(n, x):
    """exp(-x) I_n(x) and exp(-x) I'_n(x) as the model forms them."""
    if x > 3.75:
        im, i = I_scaled(0, x), I_scaled(1, x)
        for k in range(1, n):
            im, i = i, im - 2.0 * k / x * i
        return i, im - n / x * i
    e = math.exp(-x)
    return e * bsj(n, x, 1.0), (bsj(n + 1, x, 1.0) + bsj(n - 1, x, 1.0)) * e * 0.5


def zeros(f, count, start=0.5, step=0.05):
    out, a, fa = [], start, f(start)
    while len(out) < count:
        b = a + step
        fb = f(b)
        if fa * fb < 0.0:
            lo, hi = a, b
            for _ in range(60):
                mid = 0.5 * (lo + hi)
                if f(lo) * f(mid) <= 0.0:
                    hi = mid
                else:
                    lo = mid
            out.append(0.5 * (lo + hi))
        a, fa = b, fb
    return out


def dJ(n, x):
    return J(n - 1, x) - n / x * J(n, x)


# t3: lambda_{m,s}, zeros of J'_n (n = 2m - 1), and mu_s, zeros of J1; held as singles.
LAM = [[f32(v) for v in zeros(lambda x, n=2 * m - 1: dJ(n, x), 5)] for m in range(1, 7)]
LAM[0][0] = f32(1.8411839)  # the model's table value, one single-precision step above the zero
MU = [f32(v) for v in zeros(lambda x: J(1, x), 5, start=1.0)]

# ---- Tables --------------------------------------------------------------------------------
S = [0.649722636, 0.216462076, 0.0434291288, -0.000846358016, -0.00491722487, -0.00222440297,
     0.940280914, 0.464989096, 0.12928167, -0.0147655336, -0.0169427544, -0.0225597396]
TA = [-94630.5312, -10798057, -652953024, -3.01583811e10, -1.19816389e12]
TB = [-1318.69336, -190097.984, -9603382, -369794432, -1.25022474e10]
TC = [[7.49366331, 0.311953217, 0.0170602221, 0.00103359774, 6.63334358e-05, 4.42121382e-06],
      [0.00577770779, 0.000210370767, 7.53850281e-06, 3.01126789e-07, 1.31397533e-08, 6.13862627e-10],
      [1.86724483e-05, 5.96518476e-07, 1.71246697e-08, 5.43331713e-10, 1.89762771e-11, 7.17571673e-13],
      [8.54530811e-08, 2.57156096e-09, 6.45145534e-11, 1.75563372e-12, 5.24527389e-14, 1.7016372e-15],
      [4.43194342e-10, 1.2695873e-11, 2.88578813e-13, 6.99784062e-15, 1.85385879e-16, 0.0]]  # [s][m]
TD = [[5.40613255e-05, 0.00117552606, 0.0201041922, 0.314150602, 4.67288017, 67.3370361],
      [0.00250590104, 0.202158093, 7.58793116, 216.779907, 5328.09229, 118727.938],
      [0.172159329, 21.3628654, 1157.198, 45465.0625, 1482947.12, 42673480],
      [14.7345324, 2354.22266, 161804.312, 7916121, 316102912, 1.09744691e10],
      [1367.45789, 254342.531, 20562944, 1.1799049e09, 5.49011128e10, 2.20506463e12]]
G_EPOCHS = [(-31543, -2298, 5922), (-31464, -2298, 5909), (-31354, -2297, 5898), (-31212, -2306, 5875),
            (-31060, -2317, 5845), (-30926, -2318, 5817), (-30805, -2316, 5808), (-30715, -2306, 5812),
            (-30654, -2292, 5821), (-30594, -2285, 5810), (-30554, -2250, 5815), (-30500, -2215, 5820),
            (-30421, -2169, 5791), (-30334, -2119, 5776), (-30220, -2068, 5737), (-30100, -2013, 5675),
            (-29992, -1956, 5604), (-29873, -1905, 5500), (-29775, -1848, 5406), (-29682, -1789, 5318)]
PI_M = 3.1415925      # the model's pi
DEG = 0.0174532924    # its degree


# ---- Date, tilt and parameters --------------------------------------------------------------
def idd(year, month, day):
    lengths = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30]
    d = sum(lengths[:min(month - 1, 11)]) + 31 * max(0, month - 12) + day
    leap = year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)
    return d + 1 if month > 2 and d > 59 and leap else d


def dipgarm(year):
    k = int((year - 1900) / 5)
    r = (year - 1900) - 5 * k
    if k > 18:
        return tuple(G_EPOCHS[19][i] + (year - 1995) * sv for i, sv in enumerate((17.6, 13.0, -18.3)))
    return tuple(G_EPOCHS[k][i] + (G_EPOCHS[k + 1][i] - G_EPOCHS[k][i]) * 0.2 * r for i in range(3))


def sun_longitude(year, doy, h, m, s):
    f = (3600 * h + 60 * m + s) * 1.1574074074074073e-05
    d = 365 * (year - 1900) + (year - 1901) // 4 + doy - 0.5 + f
    t = d * 2.7378507871321012e-05
    L = (279.6966857910156 + 0.9856473207473755 * d) % 360.0
    g = ((358.475830078125 + 0.9856002926826477 * d) % 360.0) / 57.2957802
    lam = (L + (1.91946006 - 0.004789 * t) * math.sin(g) + 0.020094 * math.sin(2 * g)) / 57.2957802
    if lam > 6.28318548:
        lam -= 6.28318548
    if lam < 0.0:
        lam += 6.28318548
    return lam


def trans(ut, doy, year):
    h = int(ut)
    m = int(60.0 * (ut - h))
    s = int(60.0 * (60.0 * (ut - h) - m))
    lam = sun_longitude(year, doy, h, m, s)
    g10, g11, h11 = dipgarm(year)
    bd = -math.sqrt(g10 * g10 + g11 * g11 + h11 * h11)
    th = math.atan(-math.sqrt(g11 * g11 + h11 * h11) / g10)
    ld = math.atan(h11 / g11) / DEG
    phi = (ld + 15.0 * ut) * DEG
    sd = math.sin(23.4419 * DEG) * math.cos(1.57079625 - lam + 9.924e-5)
    cd = math.sqrt(1.0 - sd * sd)
    sps = math.cos(phi) * math.sin(th) * cd - math.cos(th) * sd
    return math.asin(sps) / DEG, bd


def submod(ut, year, month, day, dens, vel, imf, dst, al):
    psi, bd = trans(ut, idd(year, month, day), year)
    P = 1.67e-6 * dens * vel * vel
    bz = imf[2]
    R1 = P ** -0.151515156 * (11.4 + (0.013 if bz >= 0.0 else 0.14) * bz)
    if dst >= -10.0:
        R2 = 0.7 * R1
    else:
        lat = (74.9 - 8.6 * math.log10(-dst)) * 3.14159989 * 0.00555555569
        R2 = 1.0 / math.cos(lat) ** 2
    flux = 1.57079995 * R1 * R1 * math.sqrt(2 * R2 / R1 + 1) * (-al * 0.142857149) * 6.37816 * 6.37816 * 1000 \
        + 395982784
    br = dst - 10.0 if dst < 0.0 else -10.0
    start = -bz * 1.017 * 0.2 if bz <= -1.61133 else 0.327744
    i1 = math.sqrt(400.0 / vel) * (2.0 * start) * (5.0 / dens) ** 0.125
    return {"psi": psi, "bd": bd, "flux": flux, "br": br, "i1": i1, "R1": R1, "R2": R2, "imf": imf}


def constants(p):
    """The source constants of a parameter set (mas1d, masring, mas2d)."""
    c = dict(p)
    R1, R2 = p["R1"], p["R2"]
    a0 = math.sqrt(2 * R2 / R1 + 1)
    c["a0"] = a0
    BT = p["flux"] / (R1 * (R1 * 1.57079995) * a0 * 6.37816 * 6.37816 * 1000)
    ps = p["psi"] * PI_M * 0.00555555569
    cps, sps = math.cos(ps), math.sin(ps)
    c["cps"], c["sps"] = cps, sps
    c["z0"] = 2 * R1 * sps * cps / (sps * sps + 3)
    u = p["flux"] * 3.91235304 / abs(p["bd"]) * 1e-6
    c["theta_pc"] = math.asin(math.sqrt(u)) * 180.0 / PI_M
    c["fac_i"] = (math.sqrt(1 - u) + 1) * (0.5 * p["i1"])
    rr = 6.0 if R2 >= 6.0 else R2
    q = rr / 8.0
    mr = q ** 5 / (q * q + 1) ** 2.5
    c.update(rr=rr, mr=mr, cr=mr / (rr ** 3 * q * q), Ar=(q * q * rr ** 3 * p["br"] * 0.5) / (q ** 5 - mr))
    B0 = mr * c["Ar"] + p["bd"]
    c["B0"] = B0
    f = (10.0 / R1) ** 3 * B0 * -3.20512809e-05
    c["s2"] = [sps * TA[i] * f for i in range(5)] + [cps * TB[i] * f for i in range(5)]
    c["s2"] += [LAM[0][i] * c["s2"][5 + i] for i in range(5)]
    g = BT * 0.025
    cn, cf = [[0.0] * 5 for _ in range(6)], [[0.0] * 5 for _ in range(6)]
    for m in range(6):
        n = 2 * m + 1
        for s in range(5):
            lam = LAM[m][s]
            x1, x2 = 1.54919338 * lam, a0 * lam
            k1, k2 = besk(n, x1)[0], besk(n, x2)[0]
            rho_i = math.exp(x2 - x1) * besm(n, x2)[0] / besm(n, x1)[0]
            cn[m][s] = g * TC[s][m] * a0 * k2 / (k1 * 1.54919338)
            cf[m][s] = g * TD[s][m] * a0 * rho_i / 1.54919338
    c["cnear"], c["cfar"] = cn, cf
    c["clog"] = BT * 61.9677353 * 0.025 * a0 / 1.54919338
    c["k"] = (p["psi"] * 0.0333333351) ** 2 * 0.2 + 1
    c["a"] = [B0 / R1 ** (n + 2) * S[n - 1] * cps for n in range(1, 7)]
    c["b"] = [B0 / R1 ** (n + 2) * S[5 + n] * sps for n in range(1, 7)]
    return c


# ---- Coordinates and sources -----------------------------------------------------------------
def paraboloid(R1, x, y, z):
    rho = math.sqrt(y * y + z * z)
    r = math.sqrt(x * x + y * y + z * z)
    cphi, sphi = z / rho, y / rho
    f = x / R1 - 0.5
    g = math.sqrt(abs((r / R1) ** 2 - f - 0.25))
    al, be = math.sqrt(abs(f + g)), math.sqrt(abs(g - f))
    return al, be, cphi, sphi, r


def para_to_gsm(b, al, be, cphi, sphi):
    h = math.sqrt(al * al + be * be)
    eb = (-be / h, al * sphi / h, al * cphi / h)
    ea = (al / h, be * sphi / h, be * cphi / h)
    ef = (0.0, cphi, -sphi)
    return tuple(b[0] * eb[i] + b[1] * ea[i] + b[2] * ef[i] for i in range(3))


def sph_to_gsm(b, ct, st, cphi, sphi):
    er = (ct, st * sphi, st * cphi)
    et = (-st, ct * sphi, ct * cphi)
    ef = (0.0, cphi, -sphi)
    return tuple(b[0] * er[i] + b[1] * et[i] + b[2] * ef[i] for i in range(3))


def tail(c, al, be, cphi, sphi):
    h = math.sqrt(al * al + be * be)
    beyond = be > c["a0"]
    if beyond:
        L = 0.0 if cphi == 0.0 else (1.0 if cphi > 0.0 else -1.0) * c["clog"] / be ** 2
    else:
        L = 0.0
    A = B = C = 0.0
    phi = math.atan2(sphi, cphi)
    for m in range(6):
        n = 2 * m + 1
        sig = 1.0 if m % 2 == 0 else -1.0
        sWp = sW = sJ = 0.0
        for s in range(5):
            lam = LAM[m][s]
            x = lam * be
            if beyond:
                k, dk = besk(n, x)
                W, Wp = 1e7 * k, 1e7 * dk
                c1, c2 = c["cfar"][m][s], lam * c["cfar"][m][s]
            else:
                i, di = besm(n, x)
                W, Wp = math.exp(x - 16.1180954) * i, math.exp(x - 16.1180954) * di
                c1, c2 = c["cnear"][m][s], lam * c["cnear"][m][s]
            j, dj = bess(n, lam * al / c["k"])
            sWp += c2 * j * Wp
            sW += c2 * dj * W
            sJ += c1 * j * W
        A += sig * math.cos(n * phi) / n * sWp
        B += sig * math.cos(n * phi) / n * sW
        C += sig * math.sin(n * phi) * sJ
    if not beyond:
        A, B, C = 1e7 * A, 1e7 * B, 1e7 * C
    return (-A - L * be) / h, -B / h, C / (al * be)


def legendre(c):
    P = [1.0, c]
    for n in range(2, 7):
        P.append(((2 * n - 1) * c * P[n - 1] - (n - 1) * P[n - 2]) / n)
    dP = [0.0, 1.0, 3.0 * c]
    for n in range(2, 7):
        dP.append(((2 * n + 1) * c * dP[n] - (n + 1) * dP[n - 1]) / n)
    return P, dP


def beg(cst, r, c, s, cphi, sphi):
    P, dP = legendre(c)
    a, b = cst["a"], cst["b"]
    S1 = sum(n * b[n - 1] * r ** (n - 1) * P[n] for n in range(1, 7))
    S2 = sum(b[n - 1] * r ** (n - 1) * dP[n] for n in range(1, 7))
    S3 = sum(n * a[n - 1] * r ** (n - 1) * dP[n] for n in range(1, 7))
    S4 = sum(a[n - 1] * r ** (n - 1) * dP[n] for n in range(1, 7))
    S5 = sum(n * a[n - 1] * r ** (n - 1) * dP[n + 1] for n in range(1, 7))
    return S1 - s * cphi * S3, cphi * ((S3 + S4) * c - S5) - s * S2, S4 * sphi


def flyd(cst, al, be, cphi, sphi):
    h = math.sqrt(al * al + be * be)
    s2 = cst["s2"]
    bb = ba = bf = 0.0
    for i in range(5):
        lam, mu = LAM[0][i], MU[i]
        j1, dj1 = bess(1, lam * al)
        k1, dk1 = besk(1, lam * be)
        bb += s2[i] * J(0, mu * al) * K(1, mu * be) - cphi * s2[10 + i] * j1 * dk1
        ba += s2[i] * J(1, mu * al) * K(0, mu * be) - cphi * s2[10 + i] * dj1 * k1
        bf += s2[5 + i] * j1 * k1
    return bb / h, ba / h, sphi * bf / (al * be)


def bdip(cst, m, r, c, s, cphi, sphi):
    cps, sps = cst["cps"], cst["sps"]
    return (2 * m * (s * cphi * cps - c * sps) / r ** 3, -m * (s * sps + c * cphi * cps) / r ** 3,
            m * cps * sphi / r ** 3)


def bring(cst, r, c, s, cphi, sphi):
    b = bdip(cst, cst["mr"] * cst["Ar"], r, c, s, cphi, sphi)
    if r <= cst["rr"]:
        d = bdip(cst, cst["Ar"], r, c, s, cphi, sphi)
        D = 64.0 + r * r
        G = r ** 3 / D ** 1.5
        H = cst["cr"] * r ** 3
        F4 = G - H - cst["mr"]
        F2 = 3 * (H - 64 * G / D) + F4
        b = (b[0] + F4 * d[0], b[1] + F2 * d[1], b[2] + F2 * d[2])
    return b


def bdipc(cst, m, x, y, z):
    cps, sps = cst["cps"], cst["sps"]
    r = math.sqrt(x * x + y * y + z * z)
    q = z * cps - x * sps
    return tuple(m / r ** 5 * v for v in (r * r * sps + 3 * x * q, 3 * y * q, 3 * z * q - r * r * cps))


def fac(cst, x, y, z):
    cps, sps = cst["cps"], cst["sps"]
    xs, ys, zs = cps * x + sps * z, y, -sps * x + cps * z
    r = math.sqrt(x * x + y * y + z * z)
    ct = zs / r
    rho = math.sqrt(xs * xs + ys * ys)
    st = rho / r
    if rho == 0.0:
        cf, sf = 1.0, 0.0
    else:
        cf, sf = xs / rho, ys / rho
    tpc = PI_M * cst["theta_pc"] * 0.00555555569
    spc, cpc = math.sin(tpc), math.cos(tpc)
    A = cst["fac_i"] * 1e6 * 9.8e-5 / spc
    if r <= 1.0 or r >= cst["R1"]:
        bt = bf = 0.0
    elif st > spc:
        f = (1 - cpc) * A / r / st ** 2
        bt, bf = cf * f, sf * ct * f
    elif ct > 0.0:
        f = A / r / (1 + ct)
        bt, bf = cf * f, -sf * f
    else:
        f = A / r / (1 - ct)
        bt, bf = cf * f, sf * f
    bsm = (bt * ct * cf - bf * sf, bt * ct * sf + bf * cf, -bt * st)
    return cps * bsm[0] - sps * bsm[2], bsm[1], sps * bsm[0] + cps * bsm[2]


def sources(cst, x, y, z):
    """Ring current, tail, dipole shielding, ring shielding, region 1 and IMF penetration (GSM)."""
    R1 = cst["R1"]
    r = math.sqrt(x * x + y * y + z * z)
    ct, st = x / r, math.sqrt(y * y + z * z) / r
    alp, bep, cfp, sfp, _ = paraboloid(R1, x, y, z + cst["z0"])
    tl = para_to_gsm(tail(cst, alp, bep, cfp, sfp), alp, bep, cfp, sfp)
    al, be, cphi, sphi, _ = paraboloid(R1, x, y, z)
    dip = bdipc(cst, cst["B0"], x, y, z)
    if be < 1.54919338:
        sh = sph_to_gsm(beg(cst, r, ct, st, cphi, sphi), ct, st, cphi, sphi)
    else:
        full = para_to_gsm(flyd(cst, al, be, cphi, sphi), al, be, cphi, sphi)
        sh = tuple(full[i] - dip[i] for i in range(3))
    ring = sph_to_gsm(bring(cst, r, ct, st, cphi, sphi), ct, st, cphi, sphi)
    ratio = cst["bd"] / cst["B0"]
    s4 = tuple(ratio * v for v in sh)
    s5 = tuple(sh[i] - s4[i] for i in range(3))
    imf = cst["imf"]
    s7 = (0.0116 * imf[0], 0.0978 * imf[1], 0.0978 * imf[2])
    return ring, tl, s4, s5, fac(cst, x, y, z), s7


def a2000(ut, year, month, day, dens, vel, imf, dst, al, pos):
    dens, vel, dst, al = f32(dens), f32(vel), f32(dst), f32(al)
    imf = tuple(f32(v) for v in imf)
    x, y, z = (f32(v) for v in pos)
    cst = constants(submod(f32(ut), year, month, day, dens, vel, imf, dst, al))
    if x + (y * y + z * z) * (0.5 / cst["R1"]) > cst["R1"]:
        return 0.0, 0.0, 0.0
    return tuple(sum(s[i] for s in sources(cst, x, y, z)) for i in range(3))


DRIVERS = [(12.0, 2004, 3, 20, 5.0, 400.0, (0.0, 0.0, -2.0), -30.0, -200.0),
           (17.0, 2004, 6, 21, 20.0, 700.0, (3.0, -4.0, -10.0), -150.0, -1200.0),
           (5.0, 1995, 12, 22, 2.0, 350.0, (0.0, 0.0, 5.0), 5.0, -20.0)]
CASES = [(0, (6.6, 0.3, 0.0)), (0, (-8.2, 3.3, -1.9)), (0, (-15.0, 0.0, 6.0)), (0, (-30.0, 5.0, 2.0)),
         (0, (2.5, -1.5, 1.0)), (1, (0.0, 6.6, 0.0)), (1, (-5.0, -3.0, 2.0)), (1, (-20.0, 4.0, -5.0)),
         (1, (-10.0, 0.5, 3.0)), (2, (3.0, 4.0, -3.0)), (2, (-12.0, -2.0, -4.0)), (2, (-35.0, 10.0, 8.0))]
POLE = [(1.77041268, -0.00100000005, 3.58687019), (1.77220547, -0.00300000003, 3.58598375),
        (0.885654628, -0.00100000005, 1.79321361), (-1.32624006, -0.00100000005, -2.69092679),
        (1.81408083, -0.0500000007, 3.56463337), (0.774163246, 0.0, 1.56944931), (-0.774163246, 0.0, -1.56944931),
        (1.16788054, 0.0, 2.36762643)]

if __name__ == "__main__":
    print("external field (GSM, nT): drivers row, GSM point")
    for d, p in CASES:
        b = a2000(*DRIVERS[d], p)
        print("  %d (%g, %g, %g)  {%.9g, %.9g, %.9g}" % ((d,) + p + b))
    print("region-1 field near the SM pole (GSM, nT), drivers of row 0 on 2004-06-21 at 12 h")
    u, _, _, _, dens, vel, imf, dst, al = DRIVERS[0]
    par = submod(u, 2004, 6, 21, f32(dens), f32(vel), tuple(f32(v) for v in imf), f32(dst), f32(al))
    cst = constants(par)
    for p in POLE:
        b = fac(cst, *(f32(v) for v in p))
        print("  (%.9g, %.9g, %.9g)  {%.9g, %.9g, %.9g}" % (p + b))
