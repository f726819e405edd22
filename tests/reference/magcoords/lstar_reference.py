#!/usr/bin/env python3
"""Lm, L*, Bmin, I, mirror points, magnetic equators, a traced field line and
drift shells at the points of the reference tests, evaluated apart from the
library: plain Python (standard library only), double precision, written
from the published models and from the tracing algorithms as the system
defines them.

  field   IGRF-10 (spherical-harmonic synthesis with Schmidt quasi-normalised
          Legendre functions) from the coefficient tables in data/internal_field,
          interpolated to the epoch (mid-year) between the five-year models,
          secular variation after 2005; the Olson-Pfitzer quiet series from the
          tables in data/olson_pfitzer, in SM axes with the dipole tilt of the
          time.
  frame   WGS84 geodetic to GEO; the low-precision solar ephemeris (Russell,
          Cosmic Electrodynamics 2, 184, 1971) and the GSM and SM axes built
          from the sun and the IGRF dipole.
  traces  a fourth-order Runge-Kutta step along B/|B|; the bounce integral of
          sqrt(1 - B/Bm) with its trapezoid end corrections and the parabola at
          the minimum; Hilton's Lm (J. Geophys. Res. 76, 6952, 1971); the foot
          point; the colatitude search of each drift-shell line on a grid of
          pi/720 anchored at its start; the polar-cap flux and L* = 2 pi B0/Phi
          (Roederer, Dynamics of Geomagnetically Trapped Radiation, 1970); the
          mirror-point stepping with its refinement; the equator search.

Run from anywhere:  python3 tests/reference/magcoords/lstar_reference.py
It prints every value that tests/magcoords/*.cpp assert under the heading
"reference values" (test and row named), with 17 significant digits, and
takes a few minutes.
"""
import math
import os
import sys

FILL = -1.0e31
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'data')
PI = 4.0 * math.atan(1.0)


# ---- Coefficient tables -----------------------------------------------------

def read_rows(name):
    rows = []
    with open(os.path.join(DATA, name)) as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            rows.append(line.split())
    return rows


def read_igrf(name):
    """(n, m) -> (g, h), nT (or nT/yr)."""
    return {(int(r[0]), int(r[1])): (float(r[2]), float(r[3])) for r in read_rows(name)}


EPOCHS = [1965, 1970, 1975, 1980, 1985, 1990, 1995, 2000, 2005]
MODELS = {e: read_igrf('internal_field/igrf10_%d.txt' % e) for e in EPOCHS}
SV = read_igrf('internal_field/igrf10_sv_2005_2010.txt')
NMAX = 10


def igrf_coefficients(year):
    """Gauss coefficients of a decimal year (1965-2015, nearest year outside):
    linear between the five-year models, the 2005 model plus its secular
    variation (degrees 1-8, at most ten years of it) from 2005 on."""
    if year < 1970:
        f = (year - 1965.0) * 0.2 if year > 1965.0 else 0.0
        a, b = MODELS[1965], MODELS[1970]
        return {k: (b[k][0] * f + a[k][0] * (1 - f), b[k][1] * f + a[k][1] * (1 - f)) for k in a}
    for e in EPOCHS[2:]:
        if year < e:
            f = (year - (e - 5)) * 0.2
            a, b = MODELS[e - 5], MODELS[e]
            return {k: (b[k][0] * f + a[k][0] * (1 - f), b[k][1] * f + a[k][1] * (1 - f)) for k in a}
    dt = min(year - 2005.0, 10.0)
    c = {}
    for k, (g, h) in MODELS[2005].items():
        if k in SV:
            c[k] = (g + SV[k][0] * dt, h + SV[k][1] * dt)
        else:
            c[k] = (g, h)
    return c


# ---- Olson-Pfitzer quiet model ------------------------------------------------

def read_op(name):
    """Terms (a, b, c, parity, p, q) of one table."""
    return [(int(r[1]), int(r[2]), int(r[3]), int(r[4]), float(r[5]), float(r[6]))
            for r in read_rows('olson_pfitzer/' + name)]


OP_TABLES = {k: (read_op('op77_%s_plain.txt' % k), read_op('op77_%s_exp.txt' % k))
             for k in ('bx', 'by', 'bz')}


def op_quiet(x, y, z, tilt):
    """External field of the quiet Olson-Pfitzer model in SM (nT) at an SM
    point (Earth radii), tilt in degrees."""
    r2 = x * x + y * y + z * z
    if r2 > 225.0 or r2 < 4.0:
        return (0.0, 0.0, 0.0)
    scale = (r2 - 4.0) * 0.4444444444444444 if r2 < 6.25 else 1.0
    e = math.exp(-0.06 * r2)

    def coef(parity, p, q):
        return p + q * tilt * tilt if parity == 1 else p * tilt + q * tilt ** 3

    out = []
    for comp in ('bx', 'by', 'bz'):
        plain, expo = OP_TABLES[comp]
        s = 0.0
        for (a, b, c, par, p, q), (_, _, _, par2, p2, q2) in zip(plain, expo):
            m = x ** a * (y * y) ** b * z ** c
            if comp == 'by':
                m *= y
            s += (coef(par, p, q) + e * coef(par2, p2, q2)) * m
        out.append(scale * s)
    return tuple(out)


# ---- Frame --------------------------------------------------------------------

RE = 6371.2
A2 = 6378.137 ** 2
B2 = 6356.752314 ** 2


def gdz_geo(lat, lon, alt):
    """Geodetic latitude, longitude (degrees), altitude (km) to GEO (Earth radii)."""
    phi, lam = math.radians(lat), math.radians(lon)
    d = math.sqrt(A2 - (A2 - B2) * math.sin(phi) ** 2)
    z = (B2 / d + alt) * math.sin(phi) / RE
    rho = (A2 / d + alt) * math.cos(phi) / RE
    return (rho * math.cos(lam), rho * math.sin(lam), z)


def sun(iyr, iday, secs):
    """Sidereal time, right ascension and declination of the sun (radians)."""
    rad = 57.29577951308
    fday = secs / 86400.0
    dj = 365 * (iyr - 1900) + (iyr - 1901) // 4 + iday + fday - 0.5
    t = dj / 36525.0
    vl = math.fmod(279.696678 + 0.9856473354 * dj, 360.0)
    gst = math.fmod(279.690983 + 0.9856473354 * dj + 360.0 * fday + 180.0, 360.0)
    g = math.fmod(358.475845 + 0.985600267 * dj, 360.0) / rad
    slong = vl + (1.91946 - 0.004789 * t) * math.sin(g) + 0.020094 * math.sin(2.0 * g)
    obliq = (23.45229 - 0.0130125 * t) / rad
    slp = (slong - 0.005686) / rad
    sind = math.sin(obliq) * math.sin(slp)
    cosd = math.sqrt(1.0 - sind * sind)
    sdec = rad * math.atan(sind / cosd)
    srasn = 180.0 - rad * math.atan2(sind / math.tan(obliq) / cosd, -math.cos(slp) / cosd)
    return gst / rad, srasn / rad, sdec / rad


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    n = math.sqrt(a[0] ** 2 + a[1] ** 2 + a[2] ** 2)
    return (a[0] / n, a[1] / n, a[2] / n)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Model:
    """Field model of one time: IGRF of the epoch, optionally with the quiet
    Olson-Pfitzer model; GEO in, GEO out."""

    def __init__(self, kext, iyr, iday, ut):
        self.kext = kext
        c = igrf_coefficients(iyr + 0.5)
        self.g = {k: v[0] for k, v in c.items()}
        self.h = {k: v[1] for k, v in c.items()}
        g10, g11, h11 = self.g[(1, 0)], self.g[(1, 1)], self.h[(1, 1)]
        self.b0 = math.sqrt(g10 * g10 + g11 * g11 + h11 * h11)
        th = math.acos(-g10 / self.b0)
        ph = math.atan(h11 / g11)
        axis = (math.sin(th) * math.cos(ph), math.sin(th) * math.sin(ph), math.cos(th))
        gst, ra, dec = sun(iyr, iday, ut)
        self.cg, self.sg = math.cos(gst), math.sin(gst)
        s = (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))
        dip = self.to_gei(axis)
        ygsm = unit(cross(dip, s))
        self.xsm = unit(cross(ygsm, dip))
        self.ygsm, self.dip = ygsm, dip
        self.tilt = math.asin(dot(s, dip)) / (PI / 180.0)  # degrees

    def to_gei(self, w):
        return (w[0] * self.cg - w[1] * self.sg, w[1] * self.cg + w[0] * self.sg, w[2])

    def from_gei(self, w):
        return (w[0] * self.cg + w[1] * self.sg, w[1] * self.cg - w[0] * self.sg, w[2])

    def geo_sm(self, x):
        w = self.to_gei(x)
        return (dot(self.xsm, w), dot(self.ygsm, w), dot(self.dip, w))

    def sm_geo(self, v):
        w = tuple(v[0] * self.xsm[k] + v[1] * self.ygsm[k] + v[2] * self.dip[k] for k in range(3))
        return self.from_gei(w)

    def igrf(self, x):
        r = math.sqrt(dot(x, x))
        ct = x[2] / r
        st = math.sqrt(x[0] ** 2 + x[1] ** 2) / r
        ph = math.atan2(x[1], x[0])
        # Schmidt quasi-normalised P(n, m) and dP/dtheta.
        p = {(0, 0): 1.0}
        dp = {(0, 0): 0.0}
        for n in range(1, NMAX + 1):
            if n == 1:
                p[(1, 1)], dp[(1, 1)] = st, ct
            else:
                k = math.sqrt((2 * n - 1) / (2 * n))
                p[(n, n)] = k * st * p[(n - 1, n - 1)]
                dp[(n, n)] = k * (st * dp[(n - 1, n - 1)] + ct * p[(n - 1, n - 1)])
            for m in range(n):
                a = math.sqrt(n * n - m * m)
                b = math.sqrt((n - 1) ** 2 - m * m)
                p[(n, m)] = ((2 * n - 1) * ct * p[(n - 1, m)] - b * p.get((n - 2, m), 0.0)) / a
                dp[(n, m)] = ((2 * n - 1) * (ct * dp[(n - 1, m)] - st * p[(n - 1, m)])
                              - b * dp.get((n - 2, m), 0.0)) / a
        br = bt = bp = 0.0
        for n in range(1, NMAX + 1):
            an = r ** -(n + 2)
            for m in range(n + 1):
                cm, sm = math.cos(m * ph), math.sin(m * ph)
                g, h = self.g[(n, m)], self.h[(n, m)]
                br += (n + 1) * an * (g * cm + h * sm) * p[(n, m)]
                bt -= an * (g * cm + h * sm) * dp[(n, m)]
                # -1/sin(theta) dV/dphi; on the axis P(n,1)/sin(theta) -> dP(n,1)/cos(theta)
                q = p[(n, m)] / st if st > 0.0 else (dp[(n, m)] / ct if m == 1 else 0.0)
                bp -= an * m * (h * cm - g * sm) * q
        bh = br * st + bt * ct
        return (bh * math.cos(ph) - bp * math.sin(ph), bh * math.sin(ph) + bp * math.cos(ph), br * ct - bt * st)

    def field(self, x):
        """Total GEO field at a GEO point, or None where the model refuses it."""
        b = self.igrf(x)
        if self.kext == 5:
            if dot(x, x) > 225.0:
                return None
            xs = self.geo_sm(x)
            e = self.sm_geo(op_quiet(xs[0], xs[1], xs[2], self.tilt))
            b = (b[0] + e[0], b[1] + e[1], b[2] + e[2])
        return b

    def dipole_l(self, x):
        xs = self.geo_sm(x)
        r = math.sqrt(dot(xs, xs))
        s = math.sin(math.acos(xs[2] / r))
        return r / (s * s)


class Refused(Exception):
    pass


def magnitude(b):
    return math.sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2])


def field(model, x):
    b = model.field(x)
    if b is None:
        raise Refused()
    return b, magnitude(b)


def step(model, h, x):
    """One Runge-Kutta step of length h along B/|B|: the end point and |B| there."""
    def u(p):
        b, m = field(model, p)
        return (b[0] / m, b[1] / m, b[2] / m)
    u1 = u(x)
    k1 = [h * c for c in u1]
    u2 = u([x[j] + k1[j] / 2.0 for j in range(3)])
    k2 = [h * c for c in u2]
    u3 = u([x[j] + k2[j] / 2.0 for j in range(3)])
    k3 = [h * c for c in u3]
    u4 = u([x[j] + k3[j] for j in range(3)])
    k4 = [h * c for c in u4]
    xo = tuple(x[j] + (k1[j] + 2.0 * k2[j] + 2.0 * k3[j] + k4[j]) / 6.0 for j in range(3))
    return xo, field(model, xo)[1]


def parabola(bm, b0, bp):
    a = (bm + bp - 2.0 * b0) / 2.0
    b = (bp - bm) / 2.0
    t = -b / (2.0 * a)
    return t, b0 - a * t * t


def hilton(xj, bm, b0):
    x = xj ** 3 * bm / b0
    x13 = x ** (1.0 / 3.0)
    return ((1.0 + 1.35047 * x13 + 0.465376 * x13 * x13 + 0.0475455 * x) * b0 / bm) ** (1.0 / 3.0)


# ---- The stages of a trace -------------------------------------------------------

class Bounce:
    pass


def bounce(model, x0, bloc, ds, budget=1000):
    """Bounce integral, Lm, Bmin (and the step turned towards the weaker
    field). Raises Refused; returns None when the trace does not close."""
    o = Bounce()
    xm, bminus = step(model, -ds, x0)
    xp, bplus = step(model, ds, x0)
    if bminus > bloc and bplus > bloc:
        t, o.bmin = parabola(bminus, bloc, bplus)
        o.xj = 2.0 * math.sqrt(1.0 - o.bmin / bloc) * abs(t * ds)
        o.lm = (model.b0 / o.bmin) ** (1.0 / 3.0)
        o.ds, o.refined = ds, True
        return o
    if bplus > bminus:
        ds = -ds
    o.ds = ds
    x, bmn, xmin, s, bprev, b = x0, bloc, x0, 0.0, bloc, bloc
    for k in range(1, budget + 1):
        xn, b = step(model, ds, x)
        if b < bmn:
            bmn, xmin = b, xn
        if b > bloc:
            break
        s += math.sqrt(1.0 - b / bloc)
        bprev, x = b, xn
    else:
        return None
    if k >= budget:
        return None
    o.xj = abs(ds) * (s + 0.5 * math.sqrt(1.0 - bprev / bloc) * (bloc - b) / (b - bprev))
    o.lm = hilton(o.xj, bloc, model.b0)
    if dot(xn, xn) < 1.0:
        o.lm = -o.lm
    try:
        _, bpl = step(model, ds, xmin)
        _, bmi = step(model, -ds, xmin)
        o.bmin = parabola(bmi, bmn, bpl)[1]
        o.refined = True
    except Refused:
        o.bmin, o.refined = FILL, False
    return o


def foot_point(model, x0, ds, budget=1000):
    ds = abs(ds)
    x = x0
    for _ in range(budget):
        xn, _ = step(model, ds, x)
        if math.sqrt(dot(xn, xn)) < 1.0:
            break
        x = xn
    rx, rn = math.sqrt(dot(x, x)), math.sqrt(dot(xn, xn))
    f = (1.0 - rx) / (rn - rx)
    return step(model, f * ds, x)


def on_sphere(theta, phi):
    return (math.sin(theta) * math.cos(phi), math.sin(theta) * math.sin(phi), math.cos(theta))


def colatitude_trace(model, theta, phi, ds, bp, null, budget=1000):
    """Bounce integral of the line from the unit-sphere point, and whether the
    trace ended within budget - 1 steps."""
    x = on_sphere(theta, phi)
    bx = field(model, x)[1]
    entered, i_sum = False, FILL
    stopped, k = False, 0
    for k in range(1, budget + 1):
        xn, b = step(model, ds, x)
        if b < bp:
            if not entered:
                i_sum = 0.5 * math.sqrt(1.0 - b / bp) * (1.0 + (b - bp) / (b - bx))
                entered = True
            else:
                i_sum += math.sqrt(1.0 - b / bp)
        if (b > bp and entered) or dot(xn, xn) < 1.0:
            stopped = True
            break
        x, bx = xn, b
    closed = stopped and k < budget
    if dot(xn, xn) < 1.0:
        i_sum = null
    elif closed:
        i_sum = abs(ds) * (i_sum + 0.5 * math.sqrt(1.0 - bx / bp) * (bp - b) / (b - bx))
    elif not entered:
        i_sum = null
    return i_sum, closed


def colatitude_search(model, theta, phi, dtheta, ds, bp, xj, null):
    """Foot colatitude of the line of bounce integral xj at longitude phi,
    or None when the search fails."""
    i_now, closed = colatitude_trace(model, theta, phi, ds, bp, null)
    theta = theta + dtheta if closed else theta - dtheta
    i_prev, theta_prev = i_now, theta
    while True:
        i_now, closed = colatitude_trace(model, theta, phi, ds, bp, null)
        prod = (i_prev - xj) * (i_now - xj)
        if prod < 0.0 or math.isnan(prod):
            break
        i_prev, theta_prev = i_now, theta
        theta = theta + dtheta if i_now >= xj else theta - dtheta
        if theta > PI or theta < 0.0:
            return None
    if not closed and i_now > 0.0:
        return None
    return (theta_prev + theta) / 2.0


def store_line(model, foot, bfoot, ds, max_points=1000):
    pts, bs = [foot], [bfoot]
    x = foot
    while len(pts) < max_points:
        x, b = step(model, -abs(ds), x)
        pts.append(x)
        bs.append(b)
        if dot(x, x) < 1.0:
            break
    return pts, bs


def polar_cap_flux(model, colat, phi, dtheta, ntheta):
    n = len(colat)
    flux = PI * field(model, (0.0, 0.0, 1.0))[1] * dtheta * dtheta / 4.0
    for i in range(n):
        theta = 0.0
        for _ in range(ntheta):
            theta += dtheta
            if theta > colat[i]:
                break
            flux += field(model, on_sphere(theta, phi[i]))[1] * math.sin(theta) * dtheta * (2.0 * PI / n)
    return flux


# ---- The computations of the reference tests ---------------------------------------

class Memory:
    """The foot colatitudes of the last completed drift shell."""
    def __init__(self):
        self.colat = [0.0] * 250
        self.valid = False


def calcul_lstar(model, lat, lon, alt, memory, nlines=25, ntheta=720):
    """Lm, L*, I, Blocal, Bmin of a point (step Lb/50)."""
    lm = lstar = xj = bmin = FILL
    x0 = gdz_geo(lat, lon, alt)
    ds = model.dipole_l(x0) / 50.0
    try:
        bloc = field(model, x0)[1]
    except Refused:
        memory.valid = False
        return FILL, FILL, FILL, FILL, FILL
    try:
        bo = bounce(model, x0, bloc, ds)
    except Refused:
        bo = None
    if bo is None:
        memory.valid = False
        return FILL, FILL, FILL, bloc, FILL
    lm, xj, bmin = bo.lm, bo.xj, bo.bmin
    if abs(lm) > 10.0:
        memory.valid = False
        return lm, lstar, xj, bloc, bmin
    reuse = memory.valid
    memory.valid = False
    dtheta = PI / ntheta
    try:
        foot, _ = foot_point(model, x0, bo.ds)
        c = memory.colat
        c[0] = math.acos(foot[2] / math.sqrt(dot(foot, foot)))
        phi = [math.atan2(foot[1], foot[0])]
        for i in range(1, nlines):
            phi.append(phi[i - 1] + 2.0 * PI / nlines)
            start = c[i] if reuse else (c[0] if i == 1 else 2.0 * c[i - 1] - c[i - 2])
            found = colatitude_search(model, start, phi[i], dtheta, -abs(bo.ds), bloc, xj, FILL)
            if found is None:
                return lm, lstar, xj, bloc, bmin
            c[i] = found
            if field(model, on_sphere(found, phi[i]))[1] < bloc:
                return lm, lstar, xj, bloc, bmin
        flux = polar_cap_flux(model, c[:nlines], phi, dtheta, ntheta)
    except Refused:
        return lm, lstar, xj, bloc, bmin
    lstar = 2.0 * PI * model.b0 / flux
    if lm < 0.0:
        lstar = -lstar
    memory.valid = True
    return lm, lstar, xj, bloc, bmin


def make_lstar(kext, times):
    """make_lstar with options (1, 0, 0, 0, 0) over a series of (iyr, idoy,
    ut, alt, lat, lon): the drift-shell memory carried from time to time, a
    failed L* after a reused shell computed again from scratch."""
    memory = Memory()
    out = []
    for iyr, idoy, ut, alt, lat, lon in times:
        model = Model(kext, iyr, idoy, ut)
        reused = memory.valid
        r = calcul_lstar(model, lat, lon, alt, memory)
        if reused and r[1] == FILL:
            memory.valid = False
            r = calcul_lstar(model, lat, lon, alt, memory)
        out.append(r)
    return out


def drift_shell(kext, iyr, idoy, ut, alt, lat, lon):
    """L* and the stored lines of the 48-line drift shell (step 0.02 Lb)."""
    model = Model(kext, iyr, idoy, ut)
    x0 = gdz_geo(lat, lon, alt)
    ds = 0.02 * model.dipole_l(x0)
    bp = field(model, x0)[1]
    bo = bounce(model, x0, bp, ds)
    foot, bfoot = foot_point(model, x0, bo.ds)
    ds = abs(bo.ds)
    colat = [math.acos(foot[2] / math.sqrt(dot(foot, foot)))]
    phi = [math.atan2(foot[1], foot[0])]
    lines = [store_line(model, foot, bfoot, ds)]
    dtheta = PI / 720.0
    for i in range(1, 48):
        phi.append(phi[i - 1] + 2.0 * PI / 48)
        start = colat[0] if i == 1 else 2.0 * colat[i - 1] - colat[i - 2]
        found = colatitude_search(model, start, phi[i], dtheta, -ds, bp, bo.xj, 0.0)
        colat.append(found)
        f = on_sphere(found, phi[i])
        bf = field(model, f)[1]
        lines.append(store_line(model, f, bf, ds))
        assert bf >= bp
    flux = polar_cap_flux(model, colat, phi, dtheta, 720)
    return bo.lm, 2.0 * PI * model.b0 / flux, [len(p) for p, _ in lines]


def field_line(kext, iyr, idoy, ut, alt, lat, lon):
    model = Model(kext, iyr, idoy, ut)
    x0 = gdz_geo(lat, lon, alt)
    ds = 0.02 * model.dipole_l(x0)
    bp = field(model, x0)[1]
    bo = bounce(model, x0, bp, ds)
    foot, bfoot = foot_point(model, x0, bo.ds)
    pts, bs = store_line(model, foot, bfoot, bo.ds)
    return bo, pts, bs


def find_bm(kext, iyr, idoy, ut, alt, lat, lon, alpha):
    model = Model(kext, iyr, idoy, ut)
    x0 = gdz_geo(lat, lon, alt)
    ds = 0.02 * model.dipole_l(x0)
    bloc = field(model, x0)[1]
    sa = math.sin(alpha * PI / 180.0)
    bm = bloc / (sa * sa)
    best = sa * sa
    _, bminus = step(model, -ds, x0)
    _, bplus = step(model, ds, x0)
    if bplus < bminus:
        ds = -ds
    xmir, bmir, x = x0, bloc, x0
    for k in range(1, 1001):
        xn, b = step(model, ds, x)
        if b / bm > 1.0:
            break
        if b / bm > best:
            xmir, bmir, best = xn, b, b / bm
        x = xn
    else:
        return bloc, FILL, (FILL,) * 3
    if k >= 1000:
        return bloc, FILL, (FILL,) * 3
    for _ in range(100):
        xn, b = step(model, 0.01 * ds, xmir)
        if b / bm > 1.0:
            break
        xmir, bmir = xn, b
    if dot(xmir, xmir) < 1.0:
        return bloc, FILL, (FILL,) * 3
    return bloc, bmir, xmir


def loc_equator(kext, iyr, idoy, ut, alt, lat, lon):
    model = Model(kext, iyr, idoy, ut)
    x0 = gdz_geo(lat, lon, alt)
    ds = 0.02 * model.dipole_l(x0)
    bp = field(model, x0)[1]
    _, b1 = step(model, -ds, x0)
    _, b2 = step(model, ds, x0)
    if b1 > bp and b2 > bp:
        t, bmin = parabola(b1, bp, b2)
        return bmin, step(model, t * ds, x0)[0]
    if b1 < b2:
        ds = -ds
    x, xmin, bmn = x0, x0, bp
    for k in range(1, 501):
        xn, b = step(model, ds, x)
        if b < bmn:
            bmn, xmin = b, xn
        if b > bp:
            break
        x = xn
    _, bplus = step(model, ds, xmin)
    _, bminus = step(model, -ds, xmin)
    t, bmin = parabola(bminus, bmn, bplus)
    return bmin, step(model, t * ds, xmin)[0]


# ---- The points of the tests: (kext, iyr, idoy, ut, alt km, lat, lon) -------------------

DAY_L4 = (0, 2005, 100, 43200.0, 20000.0, 10.0, 30.0)
DAY_L4_OP = (5,) + DAY_L4[1:]
LOW_L = (0, 1985, 250, 7200.0, 1500.0, -25.0, -50.0)
GEO_NIGHT = (0, 2014, 200, 0.0, 35786.0, -5.0, 180.0)
GEO_NIGHT_OP = (5,) + GEO_NIGHT[1:]
LOSS_CONE = (0, 2010, 108, 8109.0, 191.0, 30.2, -24.2)
NAMES = {DAY_L4: 'kDayL4', DAY_L4_OP: 'kDayL4Op', LOW_L: 'kLowL', GEO_NIGHT: 'kGeoNight',
         GEO_NIGHT_OP: 'kGeoNightOp', LOSS_CONE: 'kLossCone'}


def show(label, *values):
    print('%-58s' % label, ' '.join('fill' if v == FILL else '%.17g' % v for v in values))
    sys.stdout.flush()


def main():
    print('CalculLstar.ReferenceValues (make_lstar, one point per call): Lm L* Blocal Bmin I')
    for w in (DAY_L4, LOW_L, GEO_NIGHT, LOSS_CONE, DAY_L4_OP, GEO_NIGHT_OP):
        lm, lstar, xj, blocal, bmin = make_lstar(w[0], [w[1:]])[0]
        show('  ' + NAMES[w], lm, lstar, blocal, bmin, xj)
    print('MakeLstar.SecondTimeStartsFromTheFirstShell: L*(1) Lm(2) L*(2); the second time alone: L*')
    first = DAY_L4_OP[1:]
    second = (2005, 100, 46800.0, 20600.0, 11.0, 37.0)
    pair = make_lstar(5, [first, second])
    show('  two times of one call', pair[0][1], pair[1][0], pair[1][1])
    show('  the second time alone', make_lstar(5, [second])[0][1])
    print('MirrorPoint.ReferenceValues: Bmirr x y z')
    for w, alpha in ((DAY_L4, 30.0), (GEO_NIGHT_OP, 60.0), (LOW_L, 30.0)):
        bloc, bmirr, x = find_bm(*w, alpha)
        show('  %s alpha %g' % (NAMES[w], alpha), bmirr, *x)
    print('MagEquator.ReferenceValues: Bmin x y z')
    for w in (DAY_L4, GEO_NIGHT_OP):
        bmin, x = loc_equator(*w)
        show('  ' + NAMES[w], bmin, *x)
    print('TraceFieldLine.ReferenceValues (kLowL): Lm I Bmin; points; first point; last point; |B| first, last')
    bo, pts, bs = field_line(*LOW_L)
    show('  Lm I Bmin', bo.lm, bo.xj, bo.bmin)
    show('  points', len(pts))
    show('  first point', *pts[0])
    show('  last point', *pts[-1])
    show('  |B| at the first and the last point', bs[0], bs[-1])
    print('DriftShell.ReferenceValues: L*; points of line 1 and of line 48')
    for w in (DAY_L4_OP, GEO_NIGHT):
        lm, lstar, counts = drift_shell(*w)
        show('  ' + NAMES[w], lstar, counts[0], counts[47])


if __name__ == '__main__':
    main()
