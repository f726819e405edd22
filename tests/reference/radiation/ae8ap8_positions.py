#!/usr/bin/env python3
"""AE8/AP8 fluxes along positions, evaluated apart from the library.

Each map is evaluated in the field in which it was built: the Jensen-Cain 1960
model (AE8 MIN, AE8 MAX, AP8 MIN) or GSFC 12/66 advanced to 1970 (AP8 MAX),
without external field, from the published coefficients in
data/internal_field/ of this project. A position (GDZ, GEO or GSM) is turned
into geodetic coordinates, McIlwain's Lm and B/B0 of its field line are found
by the recipe the flux models use (a fourth-order Runge-Kutta trace along the
field with the step Lb/50, Lb the dipole L of the point in the model's SM
frame; the bounce integral I with its trapezoid end; Hilton's formula for Lm;
the parabolic refinement of the minimum field), and the map lookup of
ae8ap8_lookup.py gives the flux at |Lm| and Blocal/Bmin.

The sun, for the GSM points and for the SM frame of the step, is the
low-precision solar ephemeris (Russell 1971, as in the GEOPACK routine SUN);
the geodetic conversions are those of the WGS84 ellipsoid with the frame's
iteration (stopped when the altitude or the latitude changes by 0.001 or less);
the field sum uses the Gauss-normalised Legendre recursion with its constants
K(n,m) cut after the eighth decimal, as the fixed-epoch models are published.

Run:  python3 tests/reference/radiation/ae8ap8_positions.py
Prints the expected fluxes of the position rows of tests/radiation/test_ae8_ap8.cpp
(Ae8Ap8Reference.DriverAtPositions), with |Lm| and B/B0 and how far each lies
from a step of the map grid (the flux changes only where the scaled L or B/B0 crosses an
integer). Takes about a second. Python 3 standard library only.

References: D. C. Jensen and J. C. Cain, An interim geomagnetic field, J.
Geophys. Res. 67, 3568 (1962); J. C. Cain, S. J. Hendricks, R. A. Langel, W.
V. Hudson, A proposed model for the International Geomagnetic Reference Field
1965, J. Geomag. Geoelectr. 19, 335 (1967); C. E. McIlwain, Coordinates for
mapping the distribution of magnetically trapped particles, J. Geophys. Res.
66, 3681 (1961); E. G. Hilton, L parameter, a new approximation, J. Geophys.
Res. 76, 6952 (1971); C. T. Russell, Geophysical coordinate transformations,
Cosmic Electrodynamics 2, 184 (1971).
"""
import math
import os
import struct
import sys
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import ae8ap8_lookup  # noqa: E402

FIELD = os.path.join(HERE, "..", "..", "..", "data", "internal_field")
RE = 6371.2
A2 = 6378.137 ** 2
B2 = 6356.752314 ** 2
FILL = -1.0e31


# ---- Internal field ---------------------------------------------------------

def read_rows(name):
    rows = []
    with open(os.path.join(FIELD, name)) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                rows.append(line.split())
    return rows


def load_model(kint):
    """gt[n][m], ht[n][m]: Gauss-normalised coefficients with the sign of the
    potential reversed, and the degree."""
    gt = [[0.0] * 13 for _ in range(13)]
    ht = [[0.0] * 13 for _ in range(13)]
    if kint == 2:
        for r in read_rows("jensen_cain_1960.txt"):
            n, m = int(r[0]), int(r[1])
            gt[n][m], ht[n][m] = float(r[2]), float(r[3])
        return gt, ht, 6
    # GSFC 12/66 at 1970.0: Schmidt coefficients advanced 10 years, turned to
    # Gauss normalisation with the factor S(n,m) (negative: it also reverses
    # the sign).
    S = [[0.0] * 16 for _ in range(16)]
    S[0][0] = -1.0
    for n in range(1, 16):
        S[n][0] = S[n - 1][0] * (2 * n - 1) / n
        for m in range(1, n + 1):
            j = 2 if m == 1 else 1
            S[n][m] = S[n][m - 1] * math.sqrt((n - m + 1) * j / (n + m))
    for r in read_rows("gsfc_1266.txt"):
        n, m = int(r[0]), int(r[1])
        g, h, gd, hd, gdd, hdd = (float(x) for x in r[2:8])
        gt[n][m] = S[n][m] * (g + 10.0 * gd + 10.0 ** 2 * gdd)
        ht[n][m] = S[n][m] * (h + 10.0 * hd + 10.0 ** 2 * hdd)
    return gt, ht, 10


def k_const(n, m):
    if (n, m) == (2, 0):
        return 0.333333333
    k = Fraction((n - 1) ** 2 - m * m, (2 * n - 1) * (2 * n - 3))
    return float("%d.%08d" % divmod(math.floor(k * 10 ** 8), 10 ** 8))


K = {(n, m): k_const(n, m) for n in range(2, 13) for m in range(0, n - 1)}
BPHI_EPS = struct.unpack("f", struct.pack("f", 1.0e-6))[0]


class Model:
    def __init__(self, kint):
        self.gt, self.ht, self.nmax = load_model(kint)
        # The dipole: degree 1 in the usual sign.
        g10, g11, h11 = -self.gt[1][0], -self.gt[1][1], -self.ht[1][1]
        self.b0 = math.sqrt(g11 * g11 + g10 * g10 + h11 * h11)
        th = math.acos(0.0 - g10 / self.b0)
        ph = math.atan(h11 / g11)
        self.ct, self.st, self.cp, self.sp = math.cos(th), math.sin(th), math.cos(ph), math.sin(ph)

    def field(self, x):
        r, lat, lon = car_sph(x)
        pi = 4.0 * math.atan(1.0)
        theta = (90.0 - lat) * pi / 180.0
        phi = lon * pi / 180.0
        s, c = math.sin(theta), math.cos(theta)
        a = 1.0 / r
        N = self.nmax
        P = [[0.0] * (N + 1) for _ in range(N + 1)]
        dP = [[0.0] * (N + 1) for _ in range(N + 1)]
        P[0][0] = 1.0
        for n in range(1, N + 1):
            P[n][n] = s * P[n - 1][n - 1]
            dP[n][n] = s * dP[n - 1][n - 1] + c * P[n - 1][n - 1]
            for m in range(0, n):
                p2 = P[n - 2][m] if m <= n - 2 else 0.0
                d2 = dP[n - 2][m] if m <= n - 2 else 0.0
                k = K[(n, m)] if n >= 2 and m <= n - 2 else 0.0
                P[n][m] = c * P[n - 1][m] - k * p2
                dP[n][m] = c * dP[n - 1][m] - s * P[n - 1][m] - k * d2
        br = bt = q = 0.0
        for n in range(1, N + 1):
            an = a ** (n + 2)
            sr = st = sq = 0.0
            for m in range(0, n + 1):
                cm, sm = math.cos(m * phi), math.sin(m * phi)
                g, h = self.gt[n][m], self.ht[n][m]
                sr += (g * cm + h * sm) * P[n][m]
                st += (g * cm + h * sm) * dP[n][m]
                sq += m * (h * cm - g * sm) * P[n][m]
            br -= (n + 1) * an * sr
            bt += an * st
            q += an * sq
        bp = q / s if abs(s) >= BPHI_EPS else FILL
        bx = (br * s + bt * c) * math.cos(phi) - bp * math.sin(phi)
        by = (br * s + bt * c) * math.sin(phi) + bp * math.cos(phi)
        bz = br * c - bt * s
        return (bx, by, bz)


# ---- Geodetic and spherical conversions ---------------------------------------

def car_sph(x):
    r = math.sqrt(x[0] ** 2 + x[1] ** 2 + x[2] ** 2)
    rho2 = x[0] ** 2 + x[1] ** 2
    if rho2 == 0.0:
        return r, (90.0 if x[2] >= 0 else -90.0), 0.0
    lon = math.degrees(math.atan2(x[1], x[0]))
    if lon < 0:
        lon += 360.0
    return r, 90.0 - math.degrees(math.atan2(math.sqrt(rho2), x[2])), lon


def gdz_geo(lat, lon, alt):
    phi, lam = math.radians(lat), math.radians(lon)
    d = math.sqrt(A2 - (A2 - B2) * math.sin(phi) ** 2)
    z = (B2 / d + alt) * math.sin(phi) / RE
    rho = (A2 / d + alt) * math.cos(phi) / RE
    return (rho * math.cos(lam), rho * math.sin(lam), z)


def geo_gdz(x, y, z):
    lon = math.degrees(math.atan2(y, x))
    rho = math.sqrt(x * x + y * y)
    phi = math.atan2(z, rho)
    h = rho / math.cos(phi) - 1.0
    while True:
        h0, phi0 = h, phi
        d = math.sqrt(A2 - (A2 - B2) * math.sin(phi0) ** 2)
        n = A2 / (d * RE)
        phi = math.atan2((n + h0) * z, (B2 / (d * RE) + h0) * rho)
        h = rho / math.cos(phi) - n
        if not (abs(h - h0) > 0.001 and abs(phi - phi0) > 0.001):
            break
    return math.degrees(phi), lon, h * RE


# ---- Sun and the GSM and SM axes ---------------------------------------------

def mod360(v):
    return v - math.trunc(v * 0.002777777777777778) * 360.0


def sun(year, doy, secs):
    rad = 57.29577951308
    f = secs * 1.1574074074074073e-5
    dj = 365 * (year - 1900) + (year - 1901) // 4 + doy + f - 0.5
    t = dj * 2.7378507871321012e-5
    vl = mod360(279.696678 + 0.9856473354 * dj)
    gst = mod360(279.690983 + 0.9856473354 * dj + 360.0 * f + 180.0)
    g = mod360(358.475845 + 0.985600267 * dj) / rad
    slong = vl + (1.91946 - 0.004789 * t) * math.sin(g) + 0.020094 * math.sin(2.0 * g)
    obliq = (23.45229 - 0.0130125 * t) / rad
    slp = (slong - 0.005686) / rad
    sind = math.sin(obliq) * math.sin(slp)
    cosd = math.sqrt(1.0 - sind * sind)
    sdec = rad * math.atan(sind / cosd)
    srasn = 180.0 - rad * math.atan2(sind / (math.tan(obliq) * cosd), -math.cos(slp) / cosd)
    return gst / rad, srasn / rad, sdec / rad


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(v):
    n = math.sqrt(v[0] ** 2 + v[1] ** 2 + v[2] ** 2)
    return (v[0] / n, v[1] / n, v[2] / n)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Axes:
    """The sun direction, sidereal time and the dipole, GSM and SM axes of an
    instant, for the dipole of a model."""

    def __init__(self, model, year, doy, secs):
        gst, ra, dec = sun(year, doy, secs)
        self.sun = (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))
        self.cg, self.sg = math.cos(gst), math.sin(gst)
        d1, d2 = model.st * model.cp, model.st * model.sp
        self.dip = (d1 * self.cg - d2 * self.sg, d2 * self.cg + d1 * self.sg, model.ct)
        self.y = unit(cross(self.dip, self.sun))
        self.z = unit(cross(self.sun, self.y))
        self.xsm = unit(cross(self.y, self.dip))

    def to_gei(self, x):
        return (x[0] * self.cg - x[1] * self.sg, x[1] * self.cg + x[0] * self.sg, x[2])

    def from_gei(self, w):
        return (w[0] * self.cg + w[1] * self.sg, w[1] * self.cg - w[0] * self.sg, w[2])

    def geo_sm(self, x):
        w = self.to_gei(x)
        return (dot(self.xsm, w), dot(self.y, w), dot(self.dip, w))

    def gsm_geo(self, x):
        w = tuple(x[0] * self.sun[k] + x[1] * self.y[k] + x[2] * self.z[k] for k in range(3))
        return self.from_gei(w)


# ---- Lm, Blocal and Bmin of a field line ---------------------------------------

def magnitude(b):
    return math.sqrt(b[0] ** 2 + b[1] ** 2 + b[2] ** 2)


def rk4_step(model, h, x):
    def u(p):
        b = model.field(p)
        n = magnitude(b)
        return (b[0] / n, b[1] / n, b[2] / n)

    def add(p, k, f):
        return (p[0] + f * k[0], p[1] + f * k[1], p[2] + f * k[2])

    k1 = tuple(h * c for c in u(x))
    k2 = tuple(h * c for c in u(add(x, k1, 0.5)))
    k3 = tuple(h * c for c in u(add(x, k2, 0.5)))
    k4 = tuple(h * c for c in u(add(x, k3, 1.0)))
    out = tuple(x[i] + (k1[i] + 2.0 * k2[i] + 2.0 * k3[i] + k4[i]) / 6.0 for i in range(3))
    return out, magnitude(model.field(out))


def lm_b_bmin(model, axes, lat, lon, alt):
    """(Lm, Blocal, Bmin) of the point, Lm negative for a line whose other
    mirror point lies below the surface."""
    x = gdz_geo(lat, lon, alt)
    xs = axes.geo_sm(x)
    r2 = xs[0] ** 2 + xs[1] ** 2 + xs[2] ** 2
    sin2 = (xs[0] ** 2 + xs[1] ** 2) / r2
    lb = math.sqrt(r2) / sin2
    blocal = magnitude(model.field(x))
    bmin = blocal
    ds = lb / 50.0
    _, bminus = rk4_step(model, -ds, x)
    _, bplus = rk4_step(model, ds, x)
    if bminus > blocal and bplus > blocal:
        a = (bminus + bplus - 2.0 * blocal) / 2.0
        b = (bplus - bminus) / 2.0
        t = -b / (2.0 * a)
        bmin = blocal - a * t * t
        return (model.b0 / bmin) ** (1.0 / 3.0), blocal, bmin
    if bplus > bminus:
        ds = -ds
    s = 0.0
    p = x
    pmin = x
    bprev = blocal
    for step in range(1, 1001):
        q, bq = rk4_step(model, ds, p)
        if bq < bmin:
            bmin, pmin = bq, q
        if bq > blocal:
            break
        s += math.sqrt(1.0 - bq / blocal)
        bprev = bq
        p = q
    if step > 999:
        raise RuntimeError("bounce not closed")
    xj = abs(ds) * (s + 0.5 * math.sqrt(1.0 - bprev / blocal) * (blocal - bq) / (bq - bprev))
    big_x = xj ** 3 * blocal / model.b0
    lm = ((1.0 + 1.35047 * big_x ** (1.0 / 3.0) + 0.465376 * big_x ** (2.0 / 3.0) + 0.0475455 * big_x)
          * model.b0 / blocal) ** (1.0 / 3.0)
    _, bp = rk4_step(model, ds, pmin)
    _, bm = rk4_step(model, -ds, pmin)
    a = (bm + bp - 2.0 * bmin) / 2.0
    b = (bp - bm) / 2.0
    t = -b / (2.0 * a)
    bmin = bmin - a * t * t
    if dot(q, q) < 1.0:
        lm = -lm
    return lm, blocal, bmin


# ---- The driver --------------------------------------------------------------

def fly(sysaxes, whichm, whatf, e1, e2, iyr, idoy, ut, x1, x2, x3):
    kint = 3 if whichm == 4 else 2
    model = Model(kint)
    axes = Axes(model, 1970 if kint == 3 else 1960, 0, 0.0)
    if sysaxes == 0:
        alt, lat, lon = x1, x2, x3
    elif sysaxes == 1:
        lat, lon, alt = geo_gdz(x1, x2, x3)
    elif sysaxes == 2:
        axes = Axes(model, iyr, idoy, ut)
        lat, lon, alt = geo_gdz(*axes.gsm_geo((x1, x2, x3)))
    else:
        raise ValueError("system not evaluated here")
    lm, blocal, bmin = lm_b_bmin(model, axes, lat, lon, alt)
    l, bbo = abs(lm), blocal / bmin
    return ae8ap8_lookup.flux(whichm, whatf, e1, e2, l, bbo), l, bbo


# (sysaxes, map, kind, E1, E2, year, day, UT, x1, x2, x3): GDZ (km, deg, deg),
# GEO and GSM (Earth radii).
ROWS = [
    (0, 1, 2, 0.3, 0.9, 2004, 117, 66793.1, 7871.1, -24.62, -154.96),
    (0, 2, 3, 2.3, 0.0, 2004, 126, 14118.0, 13987.4, -34.29, 48.59),
    (0, 3, 1, 4.5, 0.0, 1985, 162, 34660.6, 3044.3, 22.08, -97.54),
    (0, 4, 2, 7.0, 18.0, 1985, 136, 12064.1, 2047.8, 30.77, 51.43),
    (1, 1, 3, 1.7, 0.0, 1999, 10, 9665.4, 2.651, 1.8993, 2.1532),
    (1, 2, 1, 0.85, 0.0, 1999, 217, 60185.5, -0.4212, 1.8768, 1.2995),
    (1, 3, 2, 12.0, 35.0, 1999, 80, 16407.2, 0.6931, 1.1209, 0.5479),
    (1, 4, 3, 55.0, 0.0, 2004, 154, 39504.2, -0.7981, -0.8595, -0.396),
    (2, 1, 1, 0.55, 0.0, 2004, 5, 9665.9, 0.642, -1.5079, -0.0569),
    (2, 2, 2, 0.45, 1.35, 1985, 190, 50328.8, -0.0923, -3.5759, 1.736),
    (2, 3, 3, 25.0, 0.0, 1985, 212, 2141.5, 0.3796, 1.3965, -0.4523),
    (2, 4, 1, 1.5, 0.0, 1999, 114, 17243.1, 0.921, 0.5426, -0.9838),
]


def step_margin(v, scale):
    """Distance of v x scale from the nearest integer, in units of a step."""
    s = v * scale
    return min(s - math.floor(s), math.ceil(s) - s)


def main():
    for r in ROWS:
        f, l, bbo = fly(*r)
        lscale = 2100.0 if r[1] <= 2 else 2048.0
        bscale = 1024.0 if r[1] <= 2 else 2048.0
        print("{%d, %d, %d, %r, %r, %d, %d, %r, %r, %r, %r, %r},  // L %.6f (%.2f of a step from one), "
              "B/B0 %.6f (%.2f)" % (r + (f, l, step_margin(l, lscale), bbo, step_margin(bbo - 1.0, bscale))))


if __name__ == "__main__":
    main()
