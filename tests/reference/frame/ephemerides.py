#!/usr/bin/env python3
"""The two low-precision solar ephemerides of the frame, evaluated apart from
the library, for the expected values of the sun_ and sun2_ tests.

sun: C. T. Russell, "Geophysical coordinate transformations", Cosmic
Electrodynamics 2, 184-196 (1971): day count from 1900 January 0.5 with the
leap days since 1901, angles reduced by truncation, RAD = 57.29577951308.
sun2: the solar longitude of the Astronomical Almanac's low-precision
formula and the solar equator of M. Fraenz and D. Harper, "Heliospheric
coordinate systems", Planet. Space Sci. 50, 217 (2002): node
73.6667 + 0.013958 (MJD + 3242) / 365.25 degrees, inclination 7.25 degrees,
theta the Earth's angle from the node.

Run: python3 ephemerides.py
Prints, per instant, the sun angles (radians) of test_sun_axes.cpp
(SunAnglesAtFourInstants) and t0, lambda (degrees), theta and Omega
(radians) of test_heliospheric.cpp (HeliosphericSunAtFourInstants).
"""
import math

RAD = 57.29577951308
INSTANTS = [(1901, 1, 0.0), (1957, 45, 12345.6), (2000, 1, 43200.0), (2099, 200, 80000.0)]


def trunc_mod360(x):
    return x - math.trunc(x * 0.002777777777777778) * 360.0


def sun(year, doy, secs):
    fday = secs * 1.1574074074074073e-5
    leap = (year - 1901) // 4  # whole leap days since 1901 (positive here)
    dj = 365 * (year - 1900) + leap + doy + fday - 0.5
    t = dj * 2.7378507871321012e-5
    vl = trunc_mod360(279.696678 + 0.9856473354 * dj)
    gst = trunc_mod360(279.690983 + 0.9856473354 * dj + 360.0 * fday + 180.0)
    g = trunc_mod360(358.475845 + 0.985600267 * dj) / RAD
    slong = vl + (1.91946 - 0.004789 * t) * math.sin(g) + 0.020094 * math.sin(2.0 * g)
    obliq = (23.45229 - 0.0130125 * t) / RAD
    slp = (slong - 0.005686) / RAD
    sind = math.sin(obliq) * math.sin(slp)
    cosd = math.sqrt(1.0 - sind * sind)
    sdec = RAD * math.atan(sind / cosd)
    srasn = 180.0 - RAD * math.atan2(sind / (math.tan(obliq) * cosd), -math.cos(slp) / cosd)
    return gst / RAD, slong / RAD, srasn / RAD, sdec / RAD


def julday(year, month, day):
    """Julian day number, Julian calendar to 4 Oct 1582, Gregorian after."""
    y = year + 1 if year < 0 else year
    if month <= 2:
        y, m = y - 1, month + 13
    else:
        m = month + 1
    j = math.trunc(30.6001 * m) + math.trunc(365.25 * y) + day + 1720995
    if j >= 2299171:
        a = math.trunc(0.01 * y)
        j += 2 - a + math.trunc(0.25 * a)
    return j


def sun2(year, doy, secs):
    mjd = julday(year, 1, 1) + doy - 2400002
    t0 = (mjd - 51544.5) / 36525.0
    h = secs / 3600.0
    m = 357.528 + 35999.05 * t0 + 0.04107 * h
    l = 280.46 + 36000.772 * t0 + 0.04107 * h
    mr = m / RAD
    lam = l + (1.915 - 0.0048 * t0) * math.sin(mr) + 0.02 * math.sin(2.0 * mr)
    omega = (73.6667 + 0.013958 * (mjd + 3242.0) / 365.25) / RAD
    incl = 7.25 / RAD
    a = lam / RAD - omega
    theta = math.atan(math.cos(incl) * math.tan(a))
    # The Earth lies at ecliptic longitude lambda + 180: theta in the quadrant
    # of lambda + 180 - Omega, pi added to the principal value where
    # cos(lambda - Omega) > 0.
    if math.cos(a) > 0.0:
        theta += math.pi
    return t0, lam, theta, omega


for y, d, s in INSTANTS:
    gst, slong, srasn, sdec = sun(y, d, s)
    t0, lam, theta, omega = sun2(y, d, s)
    print(f"{y} {d} {s}: sun gst {gst!r} slong {slong!r} srasn {srasn!r} sdec {sdec!r}")
    print(f"{y} {d} {s}: sun2 t0 {t0!r} lambda {lam!r} theta {theta!r} omega {omega!r}")
