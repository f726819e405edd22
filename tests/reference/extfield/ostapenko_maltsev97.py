#!/usr/bin/env python3
"""Ostapenko-Maltsev 1997 external field at the reference points of the tests,
and the dipole tilt the field set-up gives for their dates and times.

An evaluation of the published formulas in double precision, written apart
from the library: the seventeen basis fields (solid-harmonic potential
fields from Legendre polynomials, polynomial current fields) in SM
coordinates scaled by 0.1, weighted by the regression coefficients taken as
the doubles of their single-precision values, linear in the normalised Dst,
dynamic pressure, Kp and IMF Bz, the last five times the sine of the tilt.

The tilt of a date and time: the IGRF-10 centred dipole of the year's middle
(the 2005 coefficients plus half a year of secular variation, from the
project's data/internal_field) and the low-precision solar ephemeris with its
Greenwich sidereal time; tilt = asin(sun direction . dipole axis), degrees.

Prints the rows of tests/extfield/test_ostapenko_maltsev97.cpp.

Run: python3 tests/reference/extfield/ostapenko_maltsev97.py
"""
import math
import os
import struct

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "data")


def f32(v):
    """The double of the nearest single-precision value."""
    return struct.unpack("f", struct.pack("f", v))[0]


# Regression coefficients T(n, 0..4), as published (single precision).
TABLE = [[f32(v) for v in row] for row in (
    (-43.392, 20.364, -0.74532, -3.2941, -1.6294), (40.308, -13.734, 6.4463, 3.4054, 2.8944),
    (7.0475, -3.292, 2.2886, 0.10694, 0.8028), (133.47, -61.188, 25.064, 2.5815, 11.37),
    (-36.968, 24.557, -12.768, 4.1262, -4.2696), (-130.1, 46.964, -25.64, -14.84, -9.6417),
    (23.632, 4.9102, 7.9419, 4.3164, 2.6925), (-1.7139, -0.74376, 0.28973, -0.96157, -0.50774),
    (1.2742, -15.849, 7.172, -1.6217, -10.925), (-21.437, -10.04, -7.191, -9.9341, -5.0171),
    (4.4863, 3.1827, -9.649, -0.69168, 3.4412), (23.315, -6.8824, 12.323, 3.5851, -6.1224),
    (23.179, -2.0127, 9.06, -0.18949, 0.15), (-1.9672, -1.3847, 2.9655, -3.4092, 1.4149),
    (12.97, -4.3018, 6.4866, -0.12664, -2.1103), (5.7215, -3.193, 2.2242, 0.3512, 0.091624),
    (4.9085, -1.0754, 3.5705, -0.99892, -0.6214))]


def amplitudes(dst, pdyn, kp, bz, sin_tilt):
    X = ((dst + 16.9367) / 25.2834, (pdyn - 2.278138) / 1.882804, (kp - 2.30896) / 1.35401,
         (bz - 0.018) / 3.7051)
    A = []
    for n, row in enumerate(TABLE):
        a = row[0] + sum(X[k] * row[k + 1] for k in range(4))
        A.append(a * sin_tilt if n >= 12 else a)
    return A


def legendre(n, c):
    """P_n(c) and its first two derivatives."""
    p = [1.0, c]
    for k in range(1, n):
        p.append(((2 * k + 1) * c * p[k] - k * p[k - 1]) / (k + 1))
    if n == 0:
        return 1.0, 0.0, 0.0
    # derivatives from (1 - c^2) P' = n (P_{n-1} - c P_n) would fail at |c| = 1:
    # use the power-series coefficients instead
    coef = legendre_coefficients(n)
    d1 = sum(k * a * c ** (k - 1) for k, a in enumerate(coef) if k >= 1)
    d2 = sum(k * (k - 1) * a * c ** (k - 2) for k, a in enumerate(coef) if k >= 2)
    return p[n], d1, d2


def legendre_coefficients(n):
    """Coefficients of P_n in powers of c (Rodrigues' formula)."""
    coef = [0.0] * (n + 1)
    for k in range(n // 2 + 1):
        coef[n - 2 * k] = ((-1) ** k * math.factorial(2 * n - 2 * k)
                           / (2 ** n * math.factorial(k) * math.factorial(n - k) * math.factorial(n - 2 * k)))
    return coef


def potential_fields(x, y, z, n):
    """grad(r^n P_n(cos theta)) and sqrt(2/(n(n+1))) grad(x r^(n-1) P_n'(cos theta))."""
    if n == 1:
        return (0.0, 0.0, 1.0), (1.0, 0.0, 0.0)
    r = math.sqrt(x * x + y * y + z * z)
    c = z / r
    P, dP, d2P = legendre(n, c)
    d = r ** (n - 2) * (n * P - c * dP)
    p = (d * x, d * y, d * z + r ** (n - 1) * dP)
    e = r ** (n - 3) * ((n - 1) * dP - c * d2P) * x
    w = math.sqrt(2.0 / (n * (n + 1)))
    q = tuple(w * v for v in (x * e + r ** (n - 1) * dP, y * e, z * e + x * r ** (n - 2) * d2P))
    return p, q


def basis(x, y, z):
    P = {n: potential_fields(x, y, z, n)[0] for n in (1, 2, 3, 4, 5)}
    Q = {n: potential_fields(x, y, z, n)[1] for n in (1, 2, 3, 4, 5)}
    rho2 = x * x + y * y
    S = [(0.0, 0.0, rho2), (0.0, 0.0, rho2 * rho2), (-2 * x * z ** 3, -2 * y * z ** 3, z ** 4)]
    J = [(z, 0.0, 0.0), (0.0, 0.0, x * rho2), (z ** 3, 0.0, 0.0), (-y * y * z, x * y * z, -0.5 * x * z * z)]
    return [P[1], P[3], P[5], S[0], S[1], S[2], Q[2], Q[4], J[0], J[1], J[2], J[3], P[2], P[4], Q[1], Q[3], Q[5]]


def om97(A, xsm):
    b = basis(0.1 * xsm[0], 0.1 * xsm[1], 0.1 * xsm[2])
    return tuple(sum(A[n] * b[n][i] for n in range(17)) for i in range(3))


# ---- The tilt of the field set-up ------------------------------------------------------
def igrf_dipole(year):
    """g10, g11, h11 of IGRF-10 at a decimal year from 2005 on."""
    def read(name):
        out = {}
        with open(os.path.join(DATA, "internal_field", name)) as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                n, m, g, h = line.split()
                out[(int(n), int(m))] = (float(g), float(h))
        return out
    main, sv = read("igrf10_2005.txt"), read("igrf10_sv_2005_2010.txt")
    dt = year - 2005.0
    g10 = main[(1, 0)][0] + sv[(1, 0)][0] * dt
    g11 = main[(1, 1)][0] + sv[(1, 1)][0] * dt
    h11 = main[(1, 1)][1] + sv[(1, 1)][1] * dt
    return g10, g11, h11


def sun(year, doy, secs):
    """Greenwich sidereal time, right ascension and declination (radians)."""
    rad = 57.29577951308
    fday = secs / 86400.0
    dj = 365 * (year - 1900) + (year - 1901) // 4 + doy + fday - 0.5
    t = dj / 36525.0
    vl = (279.696678 + 0.9856473354 * dj) % 360.0
    gst = (279.690983 + 0.9856473354 * dj + 360.0 * fday + 180.0) % 360.0
    g = ((358.475845 + 0.985600267 * dj) % 360.0) / rad
    slong = vl + (1.91946 - 0.004789 * t) * math.sin(g) + 0.020094 * math.sin(2.0 * g)
    obliq = (23.45229 - 0.0130125 * t) / rad
    slp = (slong - 0.005686) / rad
    sind = math.sin(obliq) * math.sin(slp)
    cosd = math.sqrt(1.0 - sind * sind)
    sdec = rad * math.atan(sind / cosd)
    srasn = 180.0 - rad * math.atan2(sind / (math.tan(obliq) * cosd), -math.cos(slp) / cosd)
    return gst / rad, srasn / rad, sdec / rad


def tilt_degrees(year, doy, secs):
    g10, g11, h11 = igrf_dipole(year + 0.5)
    b0 = math.sqrt(g10 * g10 + g11 * g11 + h11 * h11)
    th, ph = math.acos(-g10 / b0), math.atan(h11 / g11)
    gst, ra, dec = sun(year, doy, secs)
    s = (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))
    d1, d2 = math.sin(th) * math.cos(ph), math.sin(th) * math.sin(ph)
    dip = (d1 * math.cos(gst) - d2 * math.sin(gst), d2 * math.cos(gst) + d1 * math.sin(gst), math.cos(th))
    return math.degrees(math.asin(sum(a * b for a, b in zip(s, dip))))


# ---- The rows of the tests ---------------------------------------------------------------
DRIVERS = [(-100.0, 10.0, 9.0, -10.0, 35.0), (20.0, 0.5, 0.0, 10.0, -35.0), (-45.0, 3.5, 3.3, -4.0, 12.5),
           (-250.0, 18.0, 8.7, -25.0, -22.0)]  # Dst, Pdyn, Kp, Bz, tilt (degrees)
CASES = [(0, (-1.7, 0.9, 0.6)), (0, (-6.6, 2.1, 1.3)), (0, (-55, -20, 12)), (0, (0.5, -1.2, -9.5)),
         (1, (4, 3, -2)), (1, (-12, -5, 3)), (1, (-30, 8, -6)), (1, (8, -4, 5)),
         (2, (-6.6, 2.1, 1.3)), (2, (1.2, -1.4, 0.9)), (2, (-18, 11, -7.5)), (2, (-40, -33, 21)),
         (3, (-3.1, -2.2, -1.6)), (3, (-6.6, 2.1, 1.3)), (3, (15, 9, -4)), (3, (-25, 4, 35))]
ENTRY = [(2005, 172, 61200.0, 90, -100, 10, -10, (-6.6, 2.1, 1.3)),
         (2005, 355, 18000.0, 0, 20, 0.5, 10, (-6.6, 2.1, 1.3)),
         (2005, 172, 61200.0, 37, -45, 3.5, -4, (-42, 15, -9)),
         (2005, 355, 18000.0, 53, -80, 6, -7.5, (3, -2, 2.5))]  # year, day, UT, 10 Kp, Dst, Pdyn, Bz, SM point

if __name__ == "__main__":
    print("model routines: drivers row, SM point, field (SM, nT)")
    for d, x in CASES:
        dst, pdyn, kp, bz, tilt = DRIVERS[d]
        A = amplitudes(dst, pdyn, kp, bz, math.sin(tilt * math.pi / 180.0))
        b = om97(A, x)
        print("  %d (%g, %g, %g)  {%.17g, %.17g, %.17g}" % ((d,) + x + b))
    print("through the field entry: date, time, tilt (degrees), field (SM, nT)")
    for iyr, idoy, ut, kp10, dst, pdyn, bz, x in ENTRY:
        tilt = tilt_degrees(iyr, idoy, ut)
        A = amplitudes(dst, pdyn, 0.1 * kp10, bz, math.sin(tilt * math.pi / 180.0))
        b = om97(A, x)
        print("  %d %d %g  tilt %.17g  {%.17g, %.17g, %.17g}" % ((iyr, idoy, ut, tilt) + b))
