#!/usr/bin/env python3
"""Reference evaluation of the three MSIS neutral atmospheres (MSIS-86,
MSISE-90, NRLMSISE-00) for the expected values of the atmosphere tests.

Written from the models' published formulas (Hedin, J. Geophys. Res. 92, 4649,
1987 and 96, 1159, 1991; Picone et al., J. Geophys. Res. 107, 1468, 2002),
apart from the library's code; the coefficients are read from the project's
plain-text copies of the published records (data/msis). Every model keeps its caches and saved values from call
to call as the published routines do, so a series of calls gives what the
same series gives through the library. Python floats are IEEE doubles, as the
library's; the evaluation order of some sums differs, so the two agree to
about 1e-14 relative.

Usage (from anywhere; Python 3 standard library only):
    python3 tests/reference/atmosphere/msis_reference.py          # check
    python3 tests/reference/atmosphere/msis_reference.py --print  # values

Without arguments it evaluates every table of reference values in
tests/atmosphere/test_nrlmsise00.cpp, test_msise90.cpp and test_msis86.cpp
and compares it with the numbers written there: inputs exactly, outputs to
1e-11 relative (an expected 0 exactly), as the tests do. With --print it
writes the tables in the tests' layout.
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
DATA = os.path.join(ROOT, "data", "msis")
TESTS = os.path.join(ROOT, "tests", "atmosphere")


def read_words(name):
    words = []
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        for line in f:
            s = line.strip()
            if s and not s.startswith("#"):
                words.extend(float(w) for w in s.split())
    return words


def columns(words, start, rows, cols):
    """Columns of a rows x cols array stored column by column from start."""
    return [words[start + c * rows:start + (c + 1) * rows] for c in range(cols)], start + rows * cols


# ---------------------------------------------------------------------------
# Shared records: switches and gravity
# ---------------------------------------------------------------------------

class Switches:
    def __init__(self):
        self.sw = [0.0] * 25
        self.swc = [0.0] * 25
        self.isw = 0


SW = Switches()


class Gravity:
    gsurf = 0.0
    re = 0.0


PARMB = Gravity()


def set_switches(sv, any_nonzero):
    """sw = remainder of sv by 2 with the sign of sv; swc = 1 for |sv| 1 or 2
    (MSISE-90, NRLMSISE-00) or for any non-zero value (MSIS-86)."""
    for i in range(25):
        SW.sw[i] = math.fmod(sv[i], 2.0)
        a = abs(sv[i])
        SW.swc[i] = 1.0 if (sv[i] != 0.0 if any_nonzero else a in (1.0, 2.0)) else 0.0
    SW.isw = 64999


def glatf(lat):
    c2 = math.cos(2.0 * 1.74533e-2 * lat)
    gv = 980.616 * (1.0 - 0.0026373 * c2)
    return gv, 2.0 * gv / (3.085462e-6 + 2.27e-9 * c2) * 1.0e-5


DGTR = 1.74533e-2
DR = 1.72142e-2
HR = 0.2618
SR = 7.2722e-5
RGAS = 831.4
AMU = 1.66e-24


def legendre(lat):
    """plg[n][m] for degree n and order m (plg(n+1, m+1) of the papers)."""
    c = math.sin(lat * DGTR)
    s = math.cos(lat * DGTR)
    c2 = c * c
    c4 = c2 * c2
    s2 = s * s
    P = [[0.0] * 4 for _ in range(9)]
    P[1][0] = c
    P[2][0] = 0.5 * (3.0 * c2 - 1.0)
    P[3][0] = 0.5 * (5.0 * c * c2 - 3.0 * c)
    P[4][0] = (35.0 * c4 - 30.0 * c2 + 3.0) / 8.0
    P[5][0] = (63.0 * c2 * c2 * c - 70.0 * c2 * c + 15.0 * c) / 8.0
    P[6][0] = (11.0 * c * P[5][0] - 5.0 * P[4][0]) / 6.0
    P[1][1] = s
    P[2][1] = 3.0 * c * s
    P[3][1] = 1.5 * (5.0 * c2 - 1.0) * s
    P[4][1] = 2.5 * (7.0 * c2 * c - 3.0 * c) * s
    P[5][1] = 1.875 * (21.0 * c4 - 14.0 * c2 + 1.0) * s
    P[6][1] = (11.0 * c * P[5][1] - 6.0 * P[4][1]) / 5.0
    P[2][2] = 3.0 * s2
    P[3][2] = 15.0 * s2 * c
    P[4][2] = 7.5 * (7.0 * c2 - 1.0) * s2
    P[5][2] = 3.0 * c * P[4][2] - 2.0 * P[3][2]
    P[6][2] = (11.0 * c * P[5][2] - 7.0 * P[4][2]) / 4.0
    P[7][2] = (13.0 * c * P[6][2] - 8.0 * P[5][2]) / 5.0
    P[3][3] = 15.0 * s2 * s
    P[4][3] = 105.0 * s2 * s * c
    P[5][3] = (9.0 * c * P[4][3] - 7.0 * P[3][3]) / 2.0
    P[6][3] = (11.0 * c * P[5][3] - 8.0 * P[4][3]) / 3.0
    return P


def ap_sum(ap, e, p25, p26):
    """Weighted 3-hour Ap history with decay e per 3 hours."""
    a = abs(p25)

    def g(x):
        return (x - 4.0) + (p26 - 1.0) * ((x - 4.0) + (math.exp(-a * (x - 4.0)) - 1.0) / a)

    num = (g(ap[1]) + (g(ap[2]) * e + g(ap[3]) * e ** 2 + g(ap[4]) * e ** 3
                       + (g(ap[5]) * e ** 4 + g(ap[6]) * e ** 12) * (1.0 - e ** 8) / (1.0 - e)))
    return num / (1.0 + (1.0 - e ** 19) / (1.0 - e) * math.sqrt(e))


# ---------------------------------------------------------------------------
# Profiles (MSISE-90 and NRLMSISE-00)
# ---------------------------------------------------------------------------

def spline(x, y, n, yp1, ypn):
    y2 = [0.0] * n
    u = [0.0] * n
    if yp1 > 0.99e30:
        y2[0] = 0.0
        u[0] = 0.0
    else:
        y2[0] = -0.5
        u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1)
    for i in range(1, n - 1):
        sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1])
        p = sig * y2[i - 1] + 2.0
        y2[i] = (sig - 1.0) / p
        u[i] = (6.0 * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]))
                / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p
    if ypn > 0.99e30:
        qn = un = 0.0
    else:
        qn = 0.5
        un = (3.0 / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]))
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0)
    for k in range(n - 2, -1, -1):
        y2[k] = y2[k] * y2[k + 1] + u[k]
    return y2


def splint(xa, ya, y2a, n, x):
    klo, khi = 1, n
    while khi - klo > 1:
        k = (khi + klo) // 2
        if xa[k - 1] > x:
            khi = k
        else:
            klo = k
    h = xa[khi - 1] - xa[klo - 1]
    a = (xa[khi - 1] - x) / h
    b = (x - xa[klo - 1]) / h
    return (a * ya[klo - 1] + b * ya[khi - 1]
            + ((a ** 3 - a) * y2a[klo - 1] + (b ** 3 - b) * y2a[khi - 1]) * h * h / 6.0)


def splini(xa, ya, y2a, n, x):
    yi = 0.0
    klo, khi = 1, 2
    while x > xa[klo - 1] and khi <= n:
        xx = min(x, xa[khi - 1]) if khi < n else x
        h = xa[khi - 1] - xa[klo - 1]
        a = (xa[khi - 1] - xx) / h
        b = (xx - xa[klo - 1]) / h
        a2 = a * a
        b2 = b * b
        yi += ((1.0 - a2) * ya[klo - 1] / 2.0 + b2 * ya[khi - 1] / 2.0
               + ((-(1.0 + a2 * a2) / 4.0 + a2 / 2.0) * y2a[klo - 1]
                  + (b2 * b2 / 4.0 - b2 / 2.0) * y2a[khi - 1]) * h * h / 6.0) * h
        klo += 1
        khi += 1
    return yi


def zeta(z, zl):
    return (z - zl) * (PARMB.re + zl) / (PARMB.re + z)


def section(zn, tn, tg, n, z):
    """Spline of 1/T through the section: temperature at z, and what the
    hydrostatic integral needs."""
    re = PARMB.re
    z1, z2, t1, t2 = zn[0], zn[n - 1], tn[0], tn[n - 1]
    zg = zeta(z, z1)
    zgdif = zeta(z2, z1)
    xs = [zeta(zn[k], z1) / zgdif for k in range(n)]
    ys = [1.0 / tn[k] for k in range(n)]
    yd1 = -tg[0] / (t1 * t1) * zgdif
    yd2 = -tg[1] / (t2 * t2) * zgdif * ((re + z2) / (re + z1)) ** 2
    y2 = spline(xs, ys, n, yd1, yd2)
    x = zg / zgdif
    tz = 1.0 / splint(xs, ys, y2, n, x)
    return tz, (xs, ys, y2, n, x, z1, zgdif, t1)


def section_expl(sec, xm):
    xs, ys, y2, n, x, z1, zgdif, t1 = sec
    glb = PARMB.gsurf / (1.0 + z1 / PARMB.re) ** 2
    gamm = xm * glb * zgdif / RGAS
    return gamm * splini(xs, ys, y2, n, x)


def densu(alt, dlb, tinf, tlb, xm, alpha, zlb, s2, zn1, tn1, tgn1):
    """Returns (density or temperature, temperature at alt); writes tn1[0],
    tgn1[0] below za."""
    za = zn1[0]
    z = max(alt, za)
    zg2 = zeta(z, zlb)
    tt = tinf - (tinf - tlb) * math.exp(-s2 * zg2)
    ta = tt
    tz = tt
    result = tz
    sec = None
    if alt < za:
        dta = (tinf - ta) * s2 * ((PARMB.re + zlb) / (PARMB.re + za)) ** 2
        tgn1[0] = dta
        tn1[0] = ta
        zs = max(alt, zn1[4])
        tz, sec = section(zn1, tn1, tgn1, 5, zs)
        result = tz
    if xm == 0.0:
        return result, tz
    glb = PARMB.gsurf / (1.0 + zlb / PARMB.re) ** 2
    gamma = xm * glb / (s2 * RGAS * tinf)
    expl = math.exp(-s2 * gamma * zg2)
    if expl > 50.0 or tt <= 0.0:
        expl = 50.0
    densa = dlb * (tlb / tt) ** (1.0 + alpha + gamma) * expl
    if alt >= za:
        return densa, tz
    expl = section_expl(sec, xm)
    if expl > 50.0 or tz <= 0.0:
        expl = 50.0
    return densa * (sec[7] / tz) ** (1.0 + alpha) * math.exp(-expl), tz


ZN2 = [72.5, 55.0, 45.0, 32.5]
ZN3 = [32.5, 20.0, 15.0, 10.0, 0.0]


def densm(alt, d0, xm, tz, tn3, tgn3, tn2, tgn2):
    result = d0
    if alt <= ZN2[0]:
        tz, sec = section(ZN2, tn2, tgn2, 4, max(alt, ZN2[3]))
        if xm != 0.0:
            expl = min(section_expl(sec, xm), 50.0)
            result = result * (sec[7] / tz) * math.exp(-expl)
        if alt <= ZN3[0]:
            tz, sec = section(ZN3, tn3, tgn3, 5, alt)
            if xm != 0.0:
                expl = min(section_expl(sec, xm), 50.0)
                result = result * (sec[7] / tz) * math.exp(-expl)
    if xm == 0.0:
        return tz, tz
    return result, tz


def dnet(dd, dm, zhm, xmm, xm):
    """Returns (blend, dd as written back)."""
    a = zhm / (xmm - xm)
    if not (dm > 0.0 and dd > 0.0):
        if dd == 0.0 and dm == 0.0:
            return 1.0, 1.0
        if dm == 0.0:
            return dd, dd
        if dd == 0.0:
            return dm, dd
    ylog = a * math.log(dm / dd)
    if ylog < -10.0:
        return dd, dd
    if ylog > 10.0:
        return dm, dd
    return dd * (1.0 + math.exp(ylog)) ** (1.0 / a), dd


def ccor(alt, r, h1, zh):
    e = (alt - zh) / h1
    if e > 70.0:
        return math.exp(0.0)
    if e < -70.0:
        return math.exp(r)
    return math.exp(r / (1.0 + math.exp(e)))


def ccor2(alt, r, h1, zh, h2):
    e1 = (alt - zh) / h1
    e2 = (alt - zh) / h2
    if e1 > 70.0 or e2 > 70.0:
        return math.exp(0.0)
    if e1 < -70.0 and e2 < -70.0:
        return math.exp(r)
    return math.exp(r / (1.0 + 0.5 * (math.exp(e1) + math.exp(e2))))


# ---------------------------------------------------------------------------
# MSISE-90 and NRLMSISE-00
# ---------------------------------------------------------------------------

class Family:
    """One of the two full-altitude generations with its records and caches."""

    def __init__(self, nrl):
        self.nrl = nrl
        if nrl:
            w = read_words("nrlmsise00_parm7.txt")
            low = read_words("nrlmsise00_lower7.txt")
            self.mavg = read_words("nrlmsise00_mavg7.txt")
        else:
            w = read_words("msise90_parm6.txt")
            low = read_words("msise90_lower6.txt")
            self.mavg = read_words("msise90_mavg6.txt")
        self.tc = w[0:150]
        self.dc, i = columns(w, 150, 150, 9)
        self.gc = w[i:i + 150]
        self.ax, i = columns(w, i + 150, 25, 2)
        self.tl, i = columns(w, i, 100, 4)
        self.tm, i = columns(w, i, 100, 10)
        self.lt = low[0:10]
        self.ld, _ = columns(low, 10, 10, 8)
        self.nd = 9 if nrl else 8
        # input-change cache, two slots
        self.slots = [None, None]
        # expansion state
        self.sw9 = 1.0
        self.lp = {"apdf": 0.0, "apt1": 0.0, "apt3": 0.0}
        # thermosphere state
        self.tinf = 0.0
        self.alast_t = -999.0
        self.g0 = 0.0
        self.tlb = 0.0
        self.tn1 = [0.0] * 5
        self.tgn1 = [0.0, 0.0]
        self.zn1 = [120.0, 110.0, 100.0, 90.0, 72.5]
        self.dm_n2 = 0.0
        self.b28 = 0.0
        self.zhm28 = 0.0
        # entry state
        self.ds = [0.0] * 9
        self.ts = [0.0, 0.0]
        self.dm28m = 0.0
        self.alast = 99999.0
        self.mssl = -999
        self.tn2 = [0.0] * 4
        self.tgn2 = [0.0, 0.0]
        self.tn3 = [0.0] * 5
        self.tgn3 = [0.0, 0.0]

    def tselec(self, sv):
        set_switches(sv, False)

    def ensure(self):
        if SW.isw != 64999:
            self.tselec([1.0] * 25)

    def vtst(self, iyd, sec, glat, glong, stl, f107a, f107, ap, ic):
        key = (iyd, sec, glat, glong, stl, f107a, f107, tuple(ap), tuple(SW.sw), tuple(SW.swc))
        if self.slots[ic - 1] == key:
            return 0.0
        self.slots[ic - 1] = key
        return 1.0

    # thermospheric expansion ------------------------------------------------
    def globe(self, yrd, sec, lat, lon, tloc, f107a, f107, ap, p):
        self.ensure()
        sw, swc = SW.sw, SW.swc
        pp = lambda i: p[i - 1]
        t = [0.0] * 15
        if sw[8] > 0:
            self.sw9 = 1.0
        if sw[8] < 0:
            self.sw9 = -1.0
        iyr = int(yrd / 1000.0)
        day = yrd - iyr * 1000.0
        P = legendre(lat)
        plg = lambda n, m: P[n - 1][m - 1]
        h = HR * tloc
        stloc, ctloc = math.sin(h), math.cos(h)
        s2tloc, c2tloc = math.sin(2.0 * h), math.cos(2.0 * h)
        s3tloc, c3tloc = math.sin(3.0 * h), math.cos(3.0 * h)
        cd14 = math.cos(DR * (day - pp(14)))
        cd18 = math.cos(2.0 * DR * (day - pp(18)))
        cd32 = math.cos(DR * (day - pp(32)))
        cd39 = math.cos(2.0 * DR * (day - pp(39)))
        df = f107 - f107a
        dfa = f107a - 150.0
        lp = self.lp
        lp.update(P=P, ctloc=ctloc, stloc=stloc, c2tloc=c2tloc, s2tloc=s2tloc, c3tloc=c3tloc,
                  s3tloc=s3tloc, day=day, dfa=dfa, xlong=lon)
        if self.nrl:
            t[0] = pp(20) * df * (1.0 + pp(60) * dfa) + pp(21) * df * df + pp(22) * dfa + pp(30) * dfa * dfa
        else:
            t[0] = pp(20) * df + pp(21) * df * df + pp(22) * dfa + pp(30) * dfa * dfa
        f1 = 1.0 + (pp(48) * dfa + pp(20) * df + pp(21) * df * df) * swc[0]
        f2 = 1.0 + (pp(50) * dfa + pp(20) * df + pp(21) * df * df) * swc[0]
        t[1] = (pp(2) * plg(3, 1) + pp(3) * plg(5, 1) + pp(23) * plg(7, 1)
                + pp(15) * plg(3, 1) * dfa * swc[0] + pp(27) * plg(2, 1))
        t[2] = pp(19) * cd32
        t[3] = (pp(16) + pp(17) * plg(3, 1)) * cd18
        t[4] = f1 * (pp(10) * plg(2, 1) + pp(11) * plg(4, 1)) * cd14
        t[5] = pp(38) * plg(2, 1) * cd39
        if sw[6] != 0:
            t[6] = f2 * ((pp(4) * plg(2, 2) + pp(5) * plg(4, 2) + pp(28) * plg(6, 2)
                          + pp(12) * plg(3, 2) * cd14 * swc[4]) * ctloc
                         + (pp(7) * plg(2, 2) + pp(8) * plg(4, 2) + pp(29) * plg(6, 2)
                            + pp(13) * plg(3, 2) * cd14 * swc[4]) * stloc)
        if sw[7] != 0:
            t[7] = f2 * ((pp(6) * plg(3, 3) + pp(42) * plg(5, 3)
                          + (pp(24) * plg(4, 3) + pp(36) * plg(6, 3)) * cd14 * swc[4]) * c2tloc
                         + (pp(9) * plg(3, 3) + pp(43) * plg(5, 3)
                            + (pp(34) * plg(4, 3) + pp(37) * plg(6, 3)) * cd14 * swc[4]) * s2tloc)
        if sw[13] != 0:
            t[13] = f2 * ((pp(40) * plg(4, 4) + (pp(94) * plg(5, 4) + pp(47) * plg(7, 4)) * cd14 * swc[4]) * s3tloc
                          + (pp(41) * plg(4, 4) + (pp(95) * plg(5, 4) + pp(49) * plg(7, 4)) * cd14 * swc[4]) * c3tloc)
        if self.sw9 != -1.0:
            apd = ap[0] - 4.0
            p44 = pp(44)
            if p44 < 0:
                p44 = 1.0e-5
            apdf = apd + (pp(45) - 1.0) * (apd + (math.exp(-p44 * apd) - 1.0) / p44)
            lp["apdf"] = apdf
            if sw[8] != 0:
                t[8] = apdf * (pp(33) + pp(46) * plg(3, 1) + pp(35) * plg(5, 1)
                               + (pp(101) * plg(2, 1) + pp(102) * plg(4, 1) + pp(103) * plg(6, 1)) * cd14 * swc[4]
                               + (pp(122) * plg(2, 2) + pp(123) * plg(4, 2) + pp(124) * plg(6, 2))
                               * swc[6] * math.cos(HR * (tloc - pp(125))))
        elif pp(52) != 0:
            e1 = min(math.exp(-10800.0 * abs(pp(52)) / (1.0 + pp(139) * (45.0 - abs(lat)))), 0.99999)
            if p[24] < 1.0e-4:
                p[24] = 1.0e-4
            lp["apt1"] = ap_sum(ap, e1, pp(25), pp(26))
            if not self.nrl:
                e2 = min(math.exp(-10800.0 * abs(pp(54))), 0.99999)
                lp["apt3"] = ap_sum(ap, e2, pp(25), pp(26))
            if sw[8] != 0:
                t[8] = lp["apt1"] * (pp(51) + pp(97) * plg(3, 1) + pp(55) * plg(5, 1)
                                     + (pp(126) * plg(2, 1) + pp(127) * plg(4, 1) + pp(128) * plg(6, 1)) * cd14 * swc[4]
                                     + (pp(129) * plg(2, 2) + pp(130) * plg(4, 2) + pp(131) * plg(6, 2))
                                     * swc[6] * math.cos(HR * (tloc - pp(132))))
        if sw[9] != 0 and lon > -1000.0:
            lam = DGTR * lon
            u = lambda x: SR * (sec - x)
            if sw[10] != 0:
                t[10] = (1.0 + pp(81) * dfa * swc[0]) * (
                    (pp(65) * plg(3, 2) + pp(66) * plg(5, 2) + pp(67) * plg(7, 2) + pp(104) * plg(2, 2)
                     + pp(105) * plg(4, 2) + pp(106) * plg(6, 2)
                     + swc[4] * (pp(110) * plg(2, 2) + pp(111) * plg(4, 2) + pp(112) * plg(6, 2)) * cd14)
                    * math.cos(lam)
                    + (pp(91) * plg(3, 2) + pp(92) * plg(5, 2) + pp(93) * plg(7, 2) + pp(107) * plg(2, 2)
                       + pp(108) * plg(4, 2) + pp(109) * plg(6, 2)
                       + swc[4] * (pp(113) * plg(2, 2) + pp(114) * plg(4, 2) + pp(115) * plg(6, 2)) * cd14)
                    * math.sin(lam))
            if sw[11] != 0:
                t[11] = ((1.0 + pp(96) * plg(2, 1)) * (1.0 + pp(82) * dfa * swc[0])
                         * (1.0 + pp(120) * plg(2, 1) * swc[4] * cd14)
                         * (pp(69) * plg(2, 1) + pp(70) * plg(4, 1) + pp(71) * plg(6, 1)) * math.cos(u(pp(72)))
                         + swc[10] * (pp(77) * plg(4, 3) + pp(78) * plg(6, 3) + pp(79) * plg(8, 3))
                         * math.cos(u(pp(80)) + 2.0 * lam) * (1.0 + pp(138) * dfa * swc[0]))
            if sw[12] != 0:
                if self.sw9 != -1.0:
                    a = lp["apdf"]
                    t[12] = (a * swc[10] * (1.0 + pp(121) * plg(2, 1))
                             * (pp(61) * plg(3, 2) + pp(62) * plg(5, 2) + pp(63) * plg(7, 2))
                             * math.cos(DGTR * (lon - pp(64)))
                             + a * swc[10] * swc[4] * (pp(116) * plg(2, 2) + pp(117) * plg(4, 2) + pp(118) * plg(6, 2))
                             * cd14 * math.cos(DGTR * (lon - pp(119)))
                             + a * swc[11] * (pp(84) * plg(2, 1) + pp(85) * plg(4, 1) + pp(86) * plg(6, 1))
                             * math.cos(u(pp(76))))
                elif pp(52) != 0:
                    a = lp["apt1"]
                    t[12] = (a * swc[10] * (1.0 + pp(133) * plg(2, 1))
                             * (pp(53) * plg(3, 2) + pp(99) * plg(5, 2) + pp(68) * plg(7, 2))
                             * math.cos(DGTR * (lon - pp(98)))
                             + a * swc[10] * swc[4] * (pp(134) * plg(2, 2) + pp(135) * plg(4, 2) + pp(136) * plg(6, 2))
                             * cd14 * math.cos(DGTR * (lon - pp(137)))
                             + a * swc[11] * (pp(56) * plg(2, 1) + pp(57) * plg(4, 1) + pp(58) * plg(6, 1))
                             * math.cos(u(pp(59))))
        g = pp(31)
        for i in range(14):
            g += abs(sw[i]) * t[i]
        return g

    # lower-atmosphere expansion ---------------------------------------------
    def glob(self, p):
        if self.nrl and p[99] == 0.0:
            p[99] = 2.0
        sw, swc = SW.sw, SW.swc
        lp = self.lp
        P = lp["P"]
        plg = lambda n, m: P[n - 1][m - 1]
        pp = lambda i: p[i - 1]
        day = lp["day"]
        t = [0.0] * 14
        cd32 = math.cos(DR * (day - pp(32)))
        cd18 = math.cos(2.0 * DR * (day - pp(18)))
        cd14 = math.cos(DR * (day - pp(14)))
        cd39 = math.cos(2.0 * DR * (day - pp(39)))
        t2a, t2b, t5, t8a, t8b = (15, 60, 21, 36, 37) if self.nrl else (28, 29, 36, 47, 49)
        t[0] = pp(22) * lp["dfa"]
        t[1] = (pp(2) * plg(3, 1) + pp(3) * plg(5, 1) + pp(23) * plg(7, 1) + pp(27) * plg(2, 1)
                + pp(t2a) * plg(4, 1) + pp(t2b) * plg(6, 1))
        t[2] = (pp(19) + pp(48) * plg(3, 1) + pp(30) * plg(5, 1)) * cd32
        t[3] = (pp(16) + pp(17) * plg(3, 1) + pp(31) * plg(5, 1)) * cd18
        t[4] = (pp(10) * plg(2, 1) + pp(11) * plg(4, 1) + pp(t5) * plg(6, 1)) * cd14
        t[5] = pp(38) * plg(2, 1) * cd39
        if sw[6] != 0:
            t[6] = ((pp(4) * plg(2, 2) + pp(5) * plg(4, 2) + pp(12) * plg(3, 2) * cd14 * swc[4]) * lp["ctloc"]
                    + (pp(7) * plg(2, 2) + pp(8) * plg(4, 2) + pp(13) * plg(3, 2) * cd14 * swc[4]) * lp["stloc"])
        if sw[7] != 0:
            t[7] = ((pp(6) * plg(3, 3) + pp(42) * plg(5, 3)
                     + (pp(24) * plg(4, 3) + pp(t8a) * plg(6, 3)) * cd14 * swc[4]) * lp["c2tloc"]
                    + (pp(9) * plg(3, 3) + pp(43) * plg(5, 3)
                       + (pp(34) * plg(4, 3) + pp(t8b) * plg(6, 3)) * cd14 * swc[4]) * lp["s2tloc"])
        if sw[13] != 0:
            t[13] = pp(40) * plg(4, 4) * lp["s3tloc"] + pp(41) * plg(4, 4) * lp["c3tloc"]
        if sw[8] == 1.0:
            t[8] = lp["apdf"] * (pp(33) + pp(46) * plg(3, 1) * swc[1])
        if sw[8] == -1.0:
            apt = lp["apt1"] if self.nrl else lp["apt3"]
            t[8] = pp(51) * apt + pp(97) * plg(3, 1) * apt * swc[1]
        if sw[9] != 0 and sw[10] != 0 and lp["xlong"] > -1000.0:
            lam = DGTR * lp["xlong"]
            t[10] = ((1.0 + plg(2, 1) * (pp(81) * swc[4] * math.cos(DR * (day - pp(82)))
                                         + pp(86) * swc[5] * math.cos(2.0 * DR * (day - pp(87))))
                      + pp(84) * swc[2] * math.cos(DR * (day - pp(85)))
                      + pp(88) * swc[3] * math.cos(2.0 * DR * (day - pp(89))))
                     * ((pp(65) * plg(3, 2) + pp(66) * plg(5, 2) + pp(67) * plg(7, 2) + pp(75) * plg(2, 2)
                         + pp(76) * plg(4, 2) + pp(77) * plg(6, 2)) * math.cos(lam)
                        + (pp(91) * plg(3, 2) + pp(92) * plg(5, 2) + pp(93) * plg(7, 2) + pp(78) * plg(2, 2)
                           + pp(79) * plg(4, 2) + pp(80) * plg(6, 2)) * math.sin(lam)))
        g = 0.0
        for i in range(14):
            g += abs(sw[i]) * t[i]
        return g

    # thermosphere -----------------------------------------------------------
    def gts(self, iyd, sec, alt, glat, glong, stl, f107a, f107, ap, mass):
        sw = SW.sw
        nrl = self.nrl
        lt = lambda i: self.lt[i - 1]
        ld = lambda i, k: self.ld[k - 1][i - 1]
        ax = lambda i, k: self.ax[k - 1][i - 1]
        yrd = float(iyd)
        E = lambda p: self.globe(yrd, sec, glat, glong, stl, f107a, f107, ap, p)
        L = self.glob
        tl, tm, dc = self.tl, self.tm, self.dc
        chg = self.vtst(iyd, sec, glat, glong, stl, f107a, f107, ap, 2)
        za = ax(16, 2)
        zn1 = self.zn1
        zn1[0] = za
        tn1, tgn1 = self.tn1, self.tgn1
        d = [0.0] * self.nd
        t = [0.0, 0.0]
        z = alt
        if z > zn1[0]:
            if chg == 1.0 or self.alast_t <= zn1[0]:
                self.tinf = lt(1) * self.tc[0] * (1.0 + sw[15] * E(self.tc))
        else:
            self.tinf = lt(1) * self.tc[0]
        t[0] = self.tinf
        if z > zn1[4]:
            if chg == 1.0 or self.alast_t <= zn1[4]:
                self.g0 = lt(4) * self.gc[0] * (1.0 + sw[18] * E(self.gc))
        else:
            self.g0 = lt(4) * self.gc[0]
        if chg == 1.0 or (nrl and z < 300.0):
            self.tlb = lt(2) * (1.0 + sw[16] * E(dc[3])) * dc[3][0]
        tinf, tlb = self.tinf, self.tlb
        shape = self.g0 / (tinf - tlb)
        if z < 300.0:
            if chg == 1.0 or self.alast_t >= 300.0:
                tn1[1] = lt(7) * tl[0][0] / (1.0 - sw[17] * L(tl[0]))
                tn1[2] = lt(3) * tl[1][0] / (1.0 - sw[17] * L(tl[1]))
                tn1[3] = lt(8) * tl[2][0] / (1.0 - sw[17] * L(tl[2]))
                tn1[4] = lt(5) * tl[3][0] / (1.0 - sw[17] * sw[19] * L(tl[3]))
                tgn1[1] = (lt(9) * tm[8][0] * (1.0 + sw[17] * sw[19] * L(tm[8]))
                           * tn1[4] * tn1[4] / (lt(5) * tl[3][0]) ** 2)
        else:
            tn1[1] = lt(7) * tl[0][0]
            tn1[2] = lt(3) * tl[1][0]
            tn1[3] = lt(8) * tl[2][0]
            tn1[4] = lt(5) * tl[3][0]
            tgn1[1] = lt(9) * tm[8][0] if nrl else lt(9) * tm[8][0] * tn1[4] * tn1[4] / (lt(5) * tl[3][0]) ** 2
        zlb = lt(6)

        def prof(zz, dlb, xm, alpha):
            return densu(zz, dlb, tinf, tlb, xm, alpha, zlb, shape, zn1, tn1, tgn1)

        codes = [48, 0, 4, 16, 28, 32, 40, 1, 49, 14] + ([17] if nrl else [])
        if mass == 0:
            _, t[1] = prof(abs(z), 1.0, 0.0, 0.0)
        elif mass in codes:
            g28 = sw[20] * E(dc[2])
            day = math.fmod(yrd, 1000.0)
            zhf = ax(25, 2) * (1.0 + sw[4] * ax(25, 1) * math.sin(DGTR * glat)
                               * math.cos(DR * (day - self.tc[13])))
            xmm = ld(5, 3)
            mix = sw[14] != 0.0
            if nrl:
                lim = [200.0, 300.0, 160.0, 250.0, 240.0, 450.0, 320.0, 450.0]
                td = [-0.38, 0.0, 0.0, 0.0, 0.17, 0.0, -0.38, 0.0, 0.0]
            else:
                lim = [200.0, 400.0, 160.0, 200.0, 240.0, 450.0, 320.0, 450.0]
                td = [-0.4, 0.0, 0.0, 0.0, 0.0, 0.0, -0.4, 0.0, 0.0]
            m = mass
            if z <= lim[5] or m in (28, 48):
                db28 = ld(1, 3) * math.exp(g28) * dc[2][0]
                d[2], t[1] = prof(z, db28, 28.0, td[2])
                self.zhm28 = ld(4, 3) * ax(6, 2)
                self.b28, _ = prof(ld(3, 3) * zhf, db28, 28.0 - xmm, td[2] - 1.0)
                if mix and z <= lim[2]:
                    self.dm_n2, _ = prof(z, self.b28, xmm, td[2])
                    d[2], _ = dnet(d[2], self.dm_n2, self.zhm28, xmm, 28.0)
            b28, zhm28 = self.b28, self.zhm28

            def species(q, cb, k, xm, a, limit):
                """Diffusive density into d[q-1]; returns the turbopause
                density b, or None without mixing."""
                db = ld(1, cb) * math.exp(sw[20] * E(dc[k - 1])) * dc[k - 1][0]
                d[q - 1], t[1] = prof(z, db, xm, a)
                if mix and z <= limit:
                    b, t[1] = prof(ld(3, cb), db, xm - xmm, a - 1.0)
                    dm, t[1] = prof(z, b, xmm, 0.0)
                    d[q - 1], _ = dnet(d[q - 1], dm, zhm28, xmm, xm)
                    return b
                return None

            if m in (48, 4):
                b = species(1, 1, 1, 4.0, td[0], lim[0])
                if b is not None:
                    rl = math.log(b28 * ld(2, 1) / b)
                    d[0] *= ccor(z, rl, ld(6, 1) * ax(2, 2), ld(5, 1) * ax(1, 2))
            if m in (48, 16, 49):
                b = species(2, 2, 2, 16.0, td[1], lim[1])
                if b is not None:
                    if nrl:
                        rl = ld(2, 2) * ax(17, 2) * (1.0 + sw[0] * ax(24, 1) * (f107a - 150.0))
                        d[1] *= ccor2(z, rl, ld(6, 2) * ax(4, 2), ld(5, 2) * ax(3, 2), ld(6, 2) * ax(5, 2))
                    else:
                        rl = math.log(b28 * ld(2, 2) * abs(ax(17, 2)) / b)
                        d[1] *= ccor(z, rl, ld(6, 2) * ax(4, 2), ld(5, 2) * ax(3, 2))
                    d[1] *= ccor(z, ld(4, 2) * ax(15, 2), ld(8, 2) * ax(14, 2), ld(7, 2) * ax(13, 2))
            if m in (48, 32, 49):
                b = species(4, 4, 5, 32.0, td[3], lim[3])
                if b is not None:
                    rl = math.log(b28 * ld(2, 4) / b)
                    d[3] *= ccor(z, rl, ld(6, 4) * ax(8, 2), ld(5, 4) * ax(7, 2))
                if nrl and mix:
                    rc32 = ld(4, 4) * ax(24, 2) * (1.0 + sw[0] * ax(24, 1) * (f107a - 150.0))
                    d[3] *= ccor2(z, rc32, ld(8, 4) * ax(23, 2), ld(7, 4) * ax(22, 2), ld(8, 4) * ax(23, 1))
            if m in (48, 40):
                b = species(5, 5, 6, 40.0, td[4], lim[4])
                if b is not None:
                    rl = math.log(b28 * ld(2, 5) / b)
                    d[4] *= ccor(z, rl, ld(6, 5) * ax(10, 2), ld(5, 5) * ax(9, 2))
            if m in (48, 1):
                b = species(7, 6, 7, 1.0, td[6], lim[6])
                if b is not None:
                    rl = math.log(b28 * ld(2, 6) * abs(ax(18, 2)) / b)
                    d[6] *= ccor(z, rl, ld(6, 6) * ax(12, 2), ld(5, 6) * ax(11, 2))
                    d[6] *= ccor(z, ld(4, 6) * ax(21, 2), ld(8, 6) * ax(20, 2), ld(7, 6) * ax(19, 2))
            if m in (48, 14) or (not nrl and m == 1):
                b = species(8, 7, 8, 14.0, td[7], lim[7])
                if b is not None:
                    rl = math.log(b28 * ld(2, 7) * abs(ax(3, 1)) / b)
                    d[7] *= ccor(z, rl, ld(6, 7) * ax(2, 1), ld(5, 7) * ax(1, 1))
                    d[7] *= ccor(z, ld(4, 7) * ax(6, 1), ld(8, 7) * ax(5, 1), ld(7, 7) * ax(4, 1))
            if nrl and m in (48, 17):
                db16h = ld(1, 8) * math.exp(sw[20] * E(dc[8])) * dc[8][0]
                tho = ld(10, 8) * ax(7, 1)
                dd, _ = densu(z, db16h, tho, tho, 16.0, td[8], zlb, shape, zn1, tn1, tgn1)
                zsht = ld(6, 8)
                zmho = ld(5, 8)
                g = PARMB.gsurf / (1.0 + zmho / PARMB.re) ** 2
                zsho = RGAS * tho / (g * 16.0)
                d[8] = dd * math.exp(-zsht / zsho * (math.exp(-(z - zmho) / zsht) - 1.0))
            if m == 48:
                d[5] = AMU * (4.0 * d[0] + 16.0 * d[1] + 28.0 * d[2] + 32.0 * d[3] + 40.0 * d[4]
                              + d[6] + 14.0 * d[7])
        self.alast_t = z
        return d, t

    # full-altitude entry ----------------------------------------------------
    def gtd(self, iyd, sec, alt, glat, glong, stl, f107a, f107, ap, mass):
        self.ensure()
        sw = SW.sw
        chg = self.vtst(iyd, sec, glat, glong, stl, f107a, f107, ap, 1)
        PARMB.gsurf, PARMB.re = glatf(45.0 if sw[1] == 0 else glat)
        xmm = self.ld[2][4]
        altt = max(alt, 72.5)
        mss = 28 if (alt < 62.5 and mass > 0) else mass
        if not (chg == 0.0 and alt <= 72.5 and self.alast <= 72.5 and mss == self.mssl):
            self.ds, self.ts = self.gts(iyd, sec, altt, glat, glong, stl, f107a, f107, ap, mss)
            self.dm28m = self.dm_n2
            self.mssl = mss
        d = [0.0] * self.nd
        t = [self.ts[0], self.ts[1]]
        if alt >= 72.5:
            d = list(self.ds)
            self.alast = alt
            return d, t
        a, tm, L = self.mavg, self.tm, self.glob
        if chg == 1.0 or self.alast >= 72.5:
            self.tgn2[0] = self.tgn1[1]
            self.tn2[0] = self.tn1[4]
            self.tn2[1] = a[0] * tm[0][0] / (1.0 - sw[19] * L(tm[0]))
            self.tn2[2] = a[1] * tm[1][0] / (1.0 - sw[19] * L(tm[1]))
            self.tn2[3] = a[2] * tm[2][0] / (1.0 - sw[19] * sw[21] * L(tm[2]))
            self.tgn2[1] = (a[8] * tm[9][0] * (1.0 + sw[19] * sw[21] * L(tm[9]))
                            * self.tn2[3] * self.tn2[3] / (tm[2][0] * a[2]) ** 2)
            self.tn3[0] = self.tn2[3]
        # The published routines set the lower nodes below 32.5 km only; the
        # lower section is entered at 32.5 km too (with zero weight), where
        # never-set nodes give no number on a first call. As the library does,
        # they are set there as well.
        if alt <= 32.5 and (chg == 1.0 or self.alast >= 32.5):
            self.tgn3[0] = self.tgn2[1]
            for k in range(1, 5):
                self.tn3[k] = a[k + 2] * tm[k + 2][0] / (1.0 - sw[21] * L(tm[k + 2]))
            self.tgn3[1] = (a[7] * tm[7][0] * (1.0 + sw[21] * L(tm[7]))
                            * self.tn3[4] * self.tn3[4] / (tm[6][0] * a[6]) ** 2)
        if mass == 0:
            _, t[1] = densm(alt, 1.0, 0.0, 0.0, self.tn3, self.tgn3, self.tn2, self.tgn2)
            self.alast = alt
            return None, t
        dmc = 1.0 - (72.5 - alt) / (72.5 - 62.5) if alt > 62.5 else 0.0
        ds = self.ds
        dz28 = ds[2]
        dmr = ds[2] / self.dm28m - 1.0
        n2, tz = densm(alt, self.dm28m, xmm, 0.0, self.tn3, self.tgn3, self.tn2, self.tgn2)
        d[2] = n2 * (1.0 + dmr * dmc)
        ldc = lambda k: self.ld[k - 1][1]
        if mass in (4, 48):
            dmr = ds[0] / (dz28 * ldc(1)) - 1.0
            d[0] = d[2] * ldc(1) * (1.0 + dmr * dmc)
        if mass in (32, 48):
            dmr = ds[3] / (dz28 * ldc(4)) - 1.0
            d[3] = d[2] * ldc(4) * (1.0 + dmr * dmc)
        if mass in (40, 48):
            dmr = ds[4] / (dz28 * ldc(5)) - 1.0
            d[4] = d[2] * ldc(5) * (1.0 + dmr * dmc)
        if mass == 48:
            d[5] = AMU * (4.0 * d[0] + 16.0 * d[1] + 28.0 * d[2] + 32.0 * d[3] + 40.0 * d[4]
                          + d[6] + 14.0 * d[7])
        t[1] = tz
        self.alast = alt
        return d, t

    def gtd7d(self, *args):
        d, t = self.gtd(*args)
        if args[-1] == 48:
            d[5] = AMU * (4.0 * d[0] + 16.0 * d[1] + 28.0 * d[2] + 32.0 * d[3] + 40.0 * d[4]
                          + d[6] + 14.0 * d[7] + 16.0 * d[8])
        return d, t

    def ghp(self, iyd, sec, glat, glong, stl, f107a, f107, ap, press):
        pl = math.log10(press)
        if pl >= -5.0:
            if pl > 2.5:
                zi = 18.06 * (3.00 - pl)
            elif pl > 0.75:
                zi = 14.98 * (3.08 - pl)
            elif pl > -1.0:
                zi = 17.8 * (2.72 - pl)
            elif pl > -2.0:
                zi = 14.28 * (3.64 - pl)
            elif pl > -4.0:
                zi = 12.72 * (4.32 - pl)
            else:
                zi = 25.3 * (0.11 - pl)
            iday = iyd % 1000
            cl = glat / 90.0
            cl2 = cl * cl
            frac = iday / 91.25 if self.nrl else iday * 0.010958904109589041
            cd = 1.0 - frac if iday < 182 else frac - 3.0
            ca = 0.0
            if -1.11 < pl <= -0.23:
                ca = 1.0
            if pl > -0.23:
                ca = (2.79 - pl) / (2.79 + 0.23)
            if -3.0 < pl <= -1.11:
                ca = (-2.93 - pl) / (-2.93 + 1.11)
            z = zi - 4.87 * cl * cd * ca - 1.64 * cl2 * ca + 0.31 * ca * cl
        else:
            z = 22.0 * (pl + 4.0) ** 2 + 110.0
        steps, damped = (12, 6) if self.nrl else (6, 6)
        l = 0
        while True:
            l += 1
            d, t = self.gtd(iyd, sec, z, glat, glong, stl, f107a, f107, ap, 48)
            xn = d[0] + d[1] + d[2] + d[3] + d[4] + d[6] + d[7]
            p = 1.3806e-19 * xn * t[1]
            diff = pl - math.log10(p)
            if abs(diff) < 0.00043 or l == steps:
                break
            xm = d[5] / xn / 1.66e-24
            g = PARMB.gsurf / (1.0 + z / PARMB.re) ** 2
            sh = RGAS * t[1] / (g * xm)
            z = z - sh * diff * 2.302 if l < damped else z - sh * diff
        return z, d, t


# ---------------------------------------------------------------------------
# MSIS-86
# ---------------------------------------------------------------------------

class Msis86:
    GSURF = 980.665
    RE = 6356.77

    def __init__(self):
        self.loaded = False
        self.lp = {"apdf": 0.0, "apt1": 0.0, "apt3": 0.0}

    def load(self):
        w = read_words("msis86_parm5.txt")
        self.tc = w[0:150]
        self.dc, i = columns(w, 150, 150, 7)
        self.gc = w[i:i + 150]
        self.ax, _ = columns(w, i + 150, 25, 2)
        low = read_words("msis86_lower5.txt")
        self.lt = low[0:8]
        self.ld, _ = columns(low, 8, 8, 7)
        PARMB.gsurf, PARMB.re = self.GSURF, self.RE
        self.loaded = True

    def tselec(self, sv):
        set_switches(sv, True)

    def globe5(self, yrd, sec, glat, glong, stl, f107a, f107, ap, p):
        if SW.isw != 64999:
            self.tselec([1.0] * 25)
        sw, swc = SW.sw, SW.swc
        pp = lambda i: p[i - 1]
        t = [0.0] * 15
        iyr = int(yrd * 0.001)
        day = yrd - 1000.0 * iyr
        P = legendre(glat)
        leg = lambda n, m: P[n - 1][m - 1]
        h = HR * stl
        ct1, st1 = math.cos(h), math.sin(h)
        ct2, st2 = math.cos(2.0 * h), math.sin(2.0 * h)
        ct3, st3 = math.cos(3.0 * h), math.sin(3.0 * h)
        ann_a = math.cos(DR * (day - pp(14)))
        sem_s = math.cos(2.0 * DR * (day - pp(18)))
        ann_s = math.cos(DR * (day - pp(32)))
        sem_a = math.cos(2.0 * DR * (day - pp(39)))
        df = f107 - f107a
        dfa = f107a - 150.0
        lp = self.lp
        lp.update(P=P, ct1=ct1, st1=st1, ct2=ct2, st2=st2, ct3=ct3, st3=st3, day=day, dfa=dfa)
        f1 = 1.0 + (pp(48) * dfa + pp(20) * df + pp(21) * df * df) * swc[0]
        f2 = 1.0 + (pp(50) * dfa + pp(20) * df + pp(21) * df * df) * swc[0]
        w = swc[4] * ann_a
        t[0] = pp(20) * df + pp(21) * df * df + pp(22) * dfa + pp(30) * dfa * dfa
        t[1] = (pp(2) * leg(3, 1) + pp(3) * leg(5, 1) + pp(23) * leg(7, 1)
                + pp(15) * leg(3, 1) * dfa * swc[0] + pp(27) * leg(2, 1))
        t[2] = pp(19) * ann_s
        t[3] = (pp(16) + pp(17) * leg(3, 1)) * sem_s
        t[4] = f1 * (pp(10) * leg(2, 1) + pp(11) * leg(4, 1)) * ann_a
        t[5] = pp(38) * leg(2, 1) * sem_a
        t[6] = f2 * ((pp(4) * leg(2, 2) + pp(5) * leg(4, 2) + pp(28) * leg(6, 2)
                      + (pp(36) * leg(2, 2) + pp(12) * leg(3, 2)) * w) * ct1
                     + (pp(7) * leg(2, 2) + pp(8) * leg(4, 2) + pp(29) * leg(6, 2)
                        + (pp(37) * leg(2, 2) + pp(13) * leg(3, 2)) * w) * st1)
        t[7] = f2 * ((pp(6) * leg(3, 3) + pp(42) * leg(5, 3) + pp(24) * leg(4, 3) * w) * ct2
                     + (pp(9) * leg(3, 3) + pp(43) * leg(5, 3) + pp(34) * leg(4, 3) * w) * st2)
        t[13] = f2 * ((pp(40) * leg(4, 4) + (pp(94) * leg(5, 4) + pp(47) * leg(7, 4)) * w) * st3
                      + (pp(41) * leg(4, 4) + (pp(95) * leg(5, 4) + pp(49) * leg(7, 4)) * w) * ct3)
        history = sw[8] == -1.0 and pp(52) != 0.0
        if history:
            e1 = min(math.exp(-10800.0 * abs(pp(52)) / (1.0 + pp(139) * (45.0 - abs(glat)))), 0.99999)
            e2 = min(math.exp(-10800.0 * abs(pp(54))), 0.99999)
            if p[24] < 1.0e-4:
                p[24] = 1.0e-4
            lp["apt1"] = ap_sum(ap, e1, pp(25), pp(26))
            lp["apt3"] = ap_sum(ap, e2, pp(25), pp(26))
            A = lp["apt1"]
            t[8] = A * (pp(51) + pp(97) * leg(3, 1) + pp(55) * leg(5, 1)
                        + (pp(126) * leg(2, 1) + pp(127) * leg(4, 1) + pp(128) * leg(6, 1)) * w
                        + (pp(129) * leg(2, 2) + pp(130) * leg(4, 2) + pp(131) * leg(6, 2))
                        * swc[6] * math.cos(HR * (stl - pp(132))))
        else:
            apd = ap[0] - 4.0
            q44 = pp(44)
            if q44 < 0.0:
                q44 = 1.0e-5
            lp["apdf"] = apd + (pp(45) - 1.0) * (apd + (math.exp(-q44 * apd) - 1.0) / q44)
            A = lp["apdf"]
            t[8] = A * (pp(33) + pp(46) * leg(3, 1) + pp(35) * leg(5, 1)
                        + (pp(101) * leg(2, 1) + pp(102) * leg(4, 1) + pp(103) * leg(6, 1)) * w
                        + (pp(122) * leg(2, 2) + pp(123) * leg(4, 2) + pp(124) * leg(6, 2))
                        * swc[6] * math.cos(HR * (stl - pp(125))))
        if sw[9] != 0 and glong > -1000.0:
            g = DGTR
            t[10] = ((1.0 + pp(81) * dfa * swc[0]) * (1.0 + pp(90) * leg(2, 1))
                     * ((pp(91) * leg(3, 2) + pp(92) * leg(5, 2) + pp(93) * leg(7, 2) + pp(107) * leg(2, 2)
                         + pp(108) * leg(4, 2) + pp(109) * leg(6, 2)
                         + (pp(113) * leg(2, 2) + pp(114) * leg(4, 2) + pp(115) * leg(6, 2)) * w)
                        * math.sin(g * glong)
                        + (pp(65) * leg(3, 2) + pp(66) * leg(5, 2) + pp(67) * leg(7, 2) + pp(104) * leg(2, 2)
                           + pp(105) * leg(4, 2) + pp(106) * leg(6, 2)
                           + (pp(110) * leg(2, 2) + pp(111) * leg(4, 2) + pp(112) * leg(6, 2)) * w)
                        * math.cos(g * glong)))
            t[11] = ((1.0 + pp(96) * leg(2, 1)) * (1.0 + pp(82) * dfa * swc[0]) * (1.0 + pp(120) * leg(2, 1) * w)
                     * (pp(69) * leg(2, 1) + pp(70) * leg(4, 1) + pp(71) * leg(6, 1))
                     * math.cos(SR * (sec - pp(72)))
                     + (pp(77) * leg(4, 3) + pp(78) * leg(6, 3) + pp(79) * leg(8, 3)) * swc[10]
                     * math.cos(SR * (sec - pp(80)) + 2.0 * g * glong) * (1.0 + pp(138) * dfa * swc[0]))
            if history:
                a1, a2, a3, a4 = 134, 135, 136, 137
                b1, b2, b3, b4, b5 = 53, 99, 68, 98, 133
                c1, c2, c3, c4 = 56, 57, 58, 59
            else:
                a1, a2, a3, a4 = 116, 117, 118, 119
                b1, b2, b3, b4, b5 = 61, 62, 63, 64, 121
                c1, c2, c3, c4 = 84, 85, 86, 76
            t[12] = ((pp(a1) * leg(2, 2) + pp(a2) * leg(4, 2) + pp(a3) * leg(6, 2)) * A * swc[10] * w
                     * math.cos(g * (glong - pp(a4)))
                     + (pp(b1) * leg(3, 2) + pp(b2) * leg(5, 2) + pp(b3) * leg(7, 2)) * A * swc[10]
                     * (1.0 + pp(b5) * leg(2, 1)) * math.cos(g * (glong - pp(b4)))
                     + (pp(c1) * leg(2, 1) + pp(c2) * leg(4, 1) + pp(c3) * leg(6, 1)) * A * swc[11]
                     * math.cos(SR * (sec - pp(c4))))
        gs = pp(31) if sw[8] == -1.0 else 0.0
        for i in range(14):
            gs += abs(sw[i]) * t[i]
        return gs

    def glob5l(self, p):
        sw, swc = SW.sw, SW.swc
        lp = self.lp
        P = lp["P"]
        leg = lambda n, m: P[n - 1][m - 1]
        pp = lambda i: p[i - 1]
        day = lp["day"]
        l_ann = math.cos(DR * (day - pp(7)))
        l_sem = math.cos(2.0 * DR * (day - pp(9)))
        l_asy = math.cos(DR * (day - pp(11)))
        t = [0.0] * 14
        t[0] = pp(2) * lp["dfa"]
        t[1] = pp(4) * leg(3, 1)
        t[2] = pp(6) * l_ann
        t[3] = pp(8) * l_sem
        t[4] = (pp(10) * leg(2, 1) + pp(22) * leg(4, 1)) * l_asy
        t[6] = pp(14) * leg(2, 2) * lp["ct1"] + pp(15) * leg(2, 2) * lp["st1"]
        t[7] = ((pp(16) * leg(3, 3) + pp(18) * leg(5, 3) + pp(20) * leg(6, 3) * l_asy * swc[4]) * lp["ct2"]
                + (pp(17) * leg(3, 3) + pp(19) * leg(5, 3) + pp(21) * leg(6, 3) * l_asy * swc[4]) * lp["st2"])
        if sw[8] == 1.0:
            t[8] = lp["apdf"] * (pp(23) + pp(24) * leg(3, 1) * swc[1])
        if sw[8] == -1.0:
            t[8] = pp(3) * lp["apt3"] + pp(5) * leg(3, 1) * lp["apt3"] * swc[1]
        t[13] = pp(12) * leg(4, 4) * lp["ct3"] + pp(25) * leg(4, 4) * lp["st3"]
        s = 0.0
        for i in range(14):
            s += abs(sw[i]) * t[i]
        return s

    def denss(self, alt, dlb, tinf, tlb, xm, alpha, zlb, s2, t0, za, z0, tr12):
        re = self.RE
        zt = lambda z, zl: (z - zl) * (re + zl) / (re + z)
        z = max(alt, za)
        zg2 = zt(z, zlb)
        tt = tinf - (tinf - tlb) * math.exp(-s2 * zg2)
        ta = tt
        tz = tt
        result = tz
        if alt < za:
            zg0 = zt(z0, za)
            dta = (tinf - ta) * s2 * ((re + zlb) / (re + za)) ** 2
            t12 = t0 + tr12 * (ta - t0)
            zg1 = zt(alt, za)
            dd = 0.666666 * zg0 * dta / (ta * ta) - 3.11111 * (1.0 / ta - 1.0 / t0) + 7.11111 * (1.0 / t12 - 1.0 / t0)
            cc = zg0 * dta / (2.0 * ta * ta) - (1.0 / ta - 1.0 / t0) - 2.0 * dd
            bb = (1.0 / ta - 1.0 / t0) - cc - dd
            x = -(zg1 - zg0) / zg0
            x2 = x * x
            tz = 1.0 / (1.0 / t0 + bb * x2 + cc * x2 * x2 + dd * x2 * x2 * x2)
            result = tz
        if xm == 0.0:
            return result, tz
        glb = self.GSURF / (1.0 + zlb / re) ** 2
        gamma = xm * glb / (s2 * RGAS * tinf)
        densa = dlb * (tlb / tt) ** (1.0 + alpha + gamma) * math.exp(-s2 * gamma * zg2)
        if alt >= za:
            return densa, tz
        glb = self.GSURF / (1.0 + za / re) ** 2
        gamm = xm * glb * zg0 / RGAS
        return densa * (ta / tz) ** (1.0 + alpha) * math.exp(
            gamm * ((x - 1.0) / t0 + bb * (x * x2 - 1.0) / 3.0 + cc * (x2 * x2 * x - 1.0) / 5.0
                    + dd * (x2 * x2 * x2 * x - 1.0) / 7.0)), tz

    def gts5(self, iyd, sec, alt, glat, glong, stl, f107a, f107, ap, mass):
        if not self.loaded:
            self.load()
        sw = SW.sw
        lt = lambda i: self.lt[i - 1]
        ld = lambda i, k: self.ld[k - 1][i - 1]
        ax = lambda i, k: self.ax[k - 1][i - 1]
        yrd = float(iyd)
        G = lambda p: self.globe5(yrd, sec, glat, glong, stl, f107a, f107, ap, p)
        n2 = self.dc[2]
        L = lambda row: self.glob5l(n2[row - 1:row + 24])
        if SW.isw != 64999:
            self.tselec([1.0] * 25)
        tinf = lt(1) * self.tc[0] * (1.0 + sw[15] * G(self.tc))
        za = lt(5) * ax(16, 2)
        t0 = lt(3) * n2[75] * (1.0 + sw[17] * L(76))
        tlb = lt(2) * n2[25] * (1.0 + sw[16] * L(26))
        z0 = lt(7) * n2[50] * (1.0 + sw[19] * L(51))
        g0 = lt(4) * self.gc[0] * (1.0 + sw[18] * G(self.gc))
        s = g0 / (tinf - tlb)
        r12 = n2[100] * (1.0 + sw[21] * L(101))
        zlb = lt(6)
        d = [0.0] * 8
        t = [tinf, 0.0]

        def prof(z, dlb, xm, alpha):
            return self.denss(z, dlb, tinf, tlb, xm, alpha, zlb, s, t0, za, z0, r12)

        if mass == 0:
            _, t[1] = prof(alt, 1.0, 0.0, 0.0)
            return d, t
        g28 = sw[20] * L(1)
        xmm = ld(5, 3)
        lim = [200.0, 400.0, 150.0, 200.0, 240.0, 450.0, 320.0, 450.0]
        m = mass
        z = alt
        mix = sw[14] != 0.0
        zhm28 = ld(4, 3) * ax(6, 2)
        b28 = 0.0
        if z <= lim[5] or m in (28, 48):
            db28 = ld(1, 3) * math.exp(g28) * n2[0]
            d[2], t[1] = prof(z, db28, 28.0, 0.0)
            b28, _ = prof(ld(3, 3), db28, 28.0 - xmm, -1.0)
            if z <= lim[2] and mix:
                dm28, _ = prof(z, b28, xmm, 0.0)
                d[2], _ = dnet(d[2], dm28, zhm28, xmm, 28.0)
        table = [  # q, k, m, alpha, limit, f, (h), (z), chemistry (r, hh, zz) or None
            (1, 1, 4.0, -0.4, lim[0], 1.0, (2, 2), (1, 2), None),
            (2, 2, 16.0, 0.0, lim[1], abs(ax(17, 2)), (4, 2), (3, 2), ((15, 2), (14, 2), (13, 2))),
            (4, 4, 32.0, 0.0, lim[3], 1.0, (8, 2), (7, 2), None),
            (5, 5, 40.0, 0.0, lim[4], 1.0, (10, 2), (9, 2), None),
            (7, 6, 1.0, -0.4, lim[6], abs(ax(18, 2)), (12, 2), (11, 2), ((21, 2), (20, 2), (19, 2))),
            (8, 7, 14.0, 0.0, lim[7], abs(ax(3, 1)), (2, 1), (1, 1), ((6, 1), (5, 1), (4, 1))),
        ]

        def species(row):
            q, k, xm, alpha, limit, f, hh1, zz1, chem = row
            gk = sw[20] * G(self.dc[k - 1])
            db = ld(1, k) * math.exp(gk) * self.dc[k - 1][0]
            d[q - 1], t[1] = prof(z, db, xm, alpha)
            if mix and z <= limit:
                bk, t[1] = prof(ld(3, k), db, xm - xmm, alpha - 1.0)
                dm, t[1] = prof(z, bk, xmm, 0.0)
                d[q - 1], _ = dnet(d[q - 1], dm, zhm28, xmm, xm)
                rl = math.log(b28 * ld(2, k) * f / bk)
                d[q - 1] *= ccor(z, rl, ld(6, k) * ax(*hh1), ld(5, k) * ax(*zz1))
                if chem:
                    r, hh, zz = chem
                    d[q - 1] *= ccor(z, ld(4, k) * ax(*r), ld(8, k) * ax(*hh), ld(7, k) * ax(*zz))

        if m in (48, 4):
            species(table[0])
        if m in (48, 16, 49):
            species(table[1])
        if m in (48, 32, 49):
            species(table[2])
        if m in (48, 40):
            species(table[3])
        if m in (48, 1):
            species(table[4])
        if m in (48, 14, 1):
            species(table[5])
        if m == 48:
            d[5] = AMU * (4.0 * d[0] + 16.0 * d[1] + 28.0 * d[2] + 32.0 * d[3] + 40.0 * d[4] + d[6] + 14.0 * d[7])
        return d, t


NRL = Family(True)
E90 = Family(False)
M86 = Msis86()


def driver(model, which_ap, pts):
    """The atmosphere drivers (all points valid): switches all on, switch 9 =
    -1 for the Ap history; local time lon/15 + UT/3600; mass 48."""
    sv = [1.0] * 25
    if which_ap == 2:
        sv[8] = -1.0
    gen = {"nrl": NRL, "e90": E90, "m86": M86}[model]
    gen.tselec(sv)
    SW.isw = 64999
    out = []
    for doy, ut, alt, lat, lon, f107a, f107, ap in pts:
        stl = lon * (1.0 / 15.0) + ut * (1.0 / 3600.0)
        if model == "m86":
            d, t = M86.gts5(doy, ut, alt, lat, lon, stl, f107a, f107, list(ap), 48)
        else:
            d, t = gen.gtd(doy, ut, alt, lat, lon, stl, f107a, f107, list(ap), 48)
        out.append((d, t))
    return out


# ---------------------------------------------------------------------------
# The tests' tables: their inputs (as written there) and the evaluation
# ---------------------------------------------------------------------------

def reset():
    """A fresh process: each test case of the suite runs in its own."""
    global NRL, E90, M86
    SW.__init__()
    PARMB.gsurf = PARMB.re = 0.0
    NRL = Family(True)
    E90 = Family(False)
    M86 = Msis86()


def numbers(text):
    text = re.sub(r"//[^\n]*", "", text)
    toks = re.findall(r"true|false|[-+]?(?:\d+\.\d*|\.\d+|\d+)(?:[eE][-+]?\d+)?", text)
    return [1.0 if t == "true" else 0.0 if t == "false" else float(t) for t in toks]


def table_text(src, start):
    """The braces following `start` in src, matched."""
    i = src.index(start)
    i = src.index("{", i + len(start) - 1 if start.endswith("{") else i)
    depth = 0
    for j in range(i, len(src)):
        if src[j] == "{":
            depth += 1
        elif src[j] == "}":
            depth -= 1
            if depth == 0:
                return src[i:j + 1]
    raise ValueError(start)


def driver_rows(src, name, nd):
    """Rows {doy, ut, alt, lat, lon, f107a, f107, ap(7), d(nd), t(2)}."""
    v = numbers(table_text(src, name))
    w = 7 + 7 + nd + 2
    return [v[i:i + w] for i in range(0, len(v), w)]


def switch_rows(src, name, nd):
    v = numbers(table_text(src, name))
    w = 2 + nd + 2
    return [v[i:i + w] for i in range(0, len(v), w)]


def body(src, test):
    i = src.index(test)
    return table_text(src, test)


class Checker:
    def __init__(self, printing):
        self.printing = printing
        self.worst = 0.0
        self.count = 0
        self.bad = 0

    def value(self, where, got, want):
        self.count += 1
        if want == 0.0:
            ok = got == 0.0
            rel = 0.0 if ok else math.inf
        else:
            rel = abs(got / want - 1.0)
            ok = rel <= 1e-11
        self.worst = max(self.worst, rel)
        if not ok:
            self.bad += 1
            print(f"MISMATCH {where}: evaluated {got!r}, test has {want!r} (relative {rel:.3g})")

    def row(self, where, got, want):
        for k, (g, w) in enumerate(zip(got, want)):
            self.value(f"{where} [{k}]", g, w)


def fmt(x):
    return repr(float(x))


def run_driver_table(ck, src, table, model, which_ap, nd):
    reset()
    rows = driver_rows(src, table, nd)
    pts = [(int(r[0]), r[1], r[2], r[3], r[4], r[5], r[6], r[7:14]) for r in rows]
    out = driver(model, which_ap, pts)
    for r, (d, t) in zip(rows, out):
        ck.row(f"{table} alt {r[2]}", list(d[:nd]) + t, r[14:14 + nd] + r[14 + nd:16 + nd])
        if ck.printing:
            print(f"  {table} {{{int(r[0])}, ... alt {r[2]}}}: "
                  f"{{{', '.join(fmt(x) for x in d[:nd])}}}, {{{', '.join(fmt(x) for x in t)}}}")


def run_switch_table(ck, src, table, gen, nd):
    reset()
    for r in switch_rows(src, table, nd):
        sv = [1.0] * 25
        sv[int(r[0]) - 1] = 0.0
        stl = 120.0 / 15 + 50000.0 / 3600
        ap = [25.0] * 7
        if gen == "m86":
            M86.tselec(sv)
            d, t = M86.gts5(300, 50000.0, r[1], -35.0, 120.0, stl, 180.0, 210.0, ap, 48)
        else:
            g = NRL if gen == "nrl" else E90
            g.tselec(sv)
            d, t = g.gtd(300, 50000.0, r[1], -35.0, 120.0, stl, 180.0, 210.0, ap, 48)
        ck.row(f"{table} switch {int(r[0])}", list(d[:nd]) + t, r[2:2 + nd] + r[2 + nd:4 + nd])
        if ck.printing:
            print(f"  {table} switch {int(r[0])} at {r[1]} km: "
                  f"{{{', '.join(fmt(x) for x in d[:nd])}}}, {{{', '.join(fmt(x) for x in t)}}}")


def run_nrl_entries(ck, src):
    """Nrlmsise00Reference.SwitchSettingsAndVariants: the check_entry calls in
    order, with the switch settings made between them."""
    reset()
    text = body(src, "TEST(Nrlmsise00Reference, SwitchSettingsAndVariants)")
    calls = re.findall(r"check_entry\((\{.*?\}\}),", text, re.S)
    ap = [10.0, 20.0, 40.0, 80.0, 30.0, 15.0, 9.0]
    settings = []
    sv = [1.0] * 25
    sv[1] = 0.0
    sv[4] = 3.0
    sv[6] = 2.0
    sv[8] = -1.0
    sv[13] = 0.5
    settings.append(list(sv))
    sv = [1.0] * 25
    sv[8] = 0.0
    settings.append(list(sv))
    settings.append([1.0] * 25)
    # The switch setting before each call, as the test makes them.
    before = {0: settings[0], 2: settings[1], 4: settings[2]}
    for i, c in enumerate(calls):
        v = numbers(c)
        if i in before:
            NRL.tselec(before[i])
        drag, iyd, sec, alt, glat, glong, stl, f107a, f107 = v[0:9]
        f = NRL.gtd7d if drag else NRL.gtd
        d, t = f(int(iyd), sec, alt, glat, glong, stl, f107a, f107, list(ap), 48)
        ck.row(f"SwitchSettingsAndVariants call {i + 1}", list(d) + t, v[9:20])
        if ck.printing:
            print(f"  entry {i + 1}: {{{', '.join(fmt(x) for x in d)}}}, {{{', '.join(fmt(x) for x in t)}}}")


def run_pressure_levels(ck, src):
    reset()
    text = table_text(src, "const double cases[][2] =")
    v = numbers(text)
    for i in range(0, len(v), 2):
        press, want = v[i], v[i + 1]
        z, _, _ = NRL.ghp(210, 50000.0, 40.0, 75.0, 18.0, 170.0, 160.0,
                          [10.0, 20.0, 40.0, 80.0, 30.0, 15.0, 9.0], press)
        ck.value(f"PressureLevels {press} mb", z, want)
        if ck.printing:
            print(f"  ghp7 {press} mb: {fmt(z)}")


def run_first_gts7(ck, src):
    """gts7 as the first call of a process: all switches on, the gravity of
    its own latitude (nothing has set one yet)."""
    reset()
    m = re.search(r"check_first_thermosphere_call\(&gts7_, &gtd7_, ([^,]+), ([^)]+)\)", src)
    want_t, want_he = float(m.group(1)), float(m.group(2))
    NRL.ensure()
    PARMB.gsurf, PARMB.re = glatf(60.0)
    d, t = NRL.gts(172, 29000.0, 400.0, 60.0, -70.0, 16.0, 150.0, 150.0, [4.0] * 7, 48)
    ck.value("FirstThermosphereCall exospheric temperature", t[0], want_t)
    he_ok = abs(d[0] - want_he) <= 1e-6 * want_he
    ck.count += 1
    if not he_ok:
        ck.bad += 1
        print(f"MISMATCH FirstThermosphereCall He: evaluated {d[0]!r}, test has {want_he!r} to 1e-6")
    if ck.printing:
        print(f"  gts7 first call: Tinf {fmt(t[0])}, He {d[0]!r}")


def main():
    printing = "--print" in sys.argv[1:]
    ck = Checker(printing)
    nrl = open(os.path.join(TESTS, "test_nrlmsise00.cpp"), encoding="utf-8").read()
    e90 = open(os.path.join(TESTS, "test_msise90.cpp"), encoding="utf-8").read()
    m86 = open(os.path.join(TESTS, "test_msis86.cpp"), encoding="utf-8").read()
    run_driver_table(ck, nrl, "const RefPoint kDaily[] =", "nrl", 1, 9)
    run_driver_table(ck, nrl, "const RefPoint kHistory[] =", "nrl", 2, 9)
    run_nrl_entries(ck, nrl)
    run_pressure_levels(ck, nrl)
    run_first_gts7(ck, nrl)
    run_switch_table(ck, nrl, "const msistest::SwitchRow kNrlmsise00[] =", "nrl", 9)
    run_driver_table(ck, e90, "const RefPoint kMsise90Daily[] =", "e90", 1, 8)
    run_driver_table(ck, e90, "const RefPoint kMsise90History[] =", "e90", 2, 8)
    run_switch_table(ck, e90, "const msistest::SwitchRow kMsise90[] =", "e90", 8)
    run_driver_table(ck, m86, "const RefPoint kMsis86Daily[] =", "m86", 1, 8)
    run_driver_table(ck, m86, "const RefPoint kMsis86History[] =", "m86", 2, 8)
    run_switch_table(ck, m86, "const msistest::SwitchRow kMsis86[] =", "m86", 8)
    print(f"{ck.count} values compared, {ck.bad} outside the tolerance; "
          f"largest relative difference {ck.worst:.3g}")
    return 1 if ck.bad else 0


if __name__ == "__main__":
    sys.exit(main())
