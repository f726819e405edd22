#!/usr/bin/env python3
"""Expected values of the orbit element tests, evaluated apart from the library.

From the published formulas only: the state-to-elements algorithm of Vallado
(Fundamentals of Astrodynamics and Applications, 2nd ed., 2001, algorithm 9)
with its special angles and markers; the true-to-mean anomaly conversions
(elliptic, hyperbolic, parabolic forms); the solar element set (local times of
apogee and node, the sidereal term 6.594703 + 0.06570982 day in single
precision); Kepler's third law; the Julian date back to a calendar date.
Constants: GM 398600.4418 km^3/s^2, Earth radius 6378.137 km.

Run: python3 tests/reference/orbit/elements_reference.py
It prints every expected value of tests/orbit/test_rv2coe.cpp
(Rv2coe.StateVectorsToPublishedAndEvaluatedElements),
tests/orbit/test_sgp4_ele.cpp (ElementSets.SolarSet,
ElementSets.MeanAnomalyFromTheTrueAnomaly, ElementSets.TimeOfPerigeePassage,
ElementSets.MeanMotionToSemiMajorAxis) and
tests/orbit/test_sgp4ext.cpp (OrbitAnomaly.NewtonnuConicsAndMarkers,
OrbitDates.InvjdayRoundTrips), 17 significant digits.
"""
import math
import struct

MU = 398600.4418
RE = 6378.137
SMALL = 1.0e-8
UNDEF = 999999.1
INFINITE_A = 999999.9
TWOPI = 2.0 * math.pi


def f32(x):
    """x rounded to single precision."""
    return struct.unpack("f", struct.pack("f", x))[0]


def norm(a):
    q = sum(c * c for c in a)
    return math.sqrt(q) if q >= 1e-16 else 0.0


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def angle_between(a, b):
    na, nb = norm(a), norm(b)
    if na * nb <= 1e-16:
        return UNDEF
    return math.acos(max(-1.0, min(1.0, dot(a, b) / (na * nb))))


def true_to_mean(e, nu):
    """Eccentric (hyperbolic, parabolic) anomaly and mean anomaly of true anomaly nu."""
    E = M = 999999.9
    if abs(e) < 1e-6:
        E = M = nu
    elif e < 0.999:
        d = 1.0 + e * math.cos(nu)
        E = math.atan2(math.sqrt(1.0 - e * e) * math.sin(nu) / d, (e + math.cos(nu)) / d)
        M = E - e * math.sin(E)
    elif e > 1.0001:
        # inside the asymptotes only
        if abs(nu) + 0.00001 < math.pi - math.acos(1.0 / e):
            F = math.asinh(math.sqrt(e * e - 1.0) * math.sin(nu) / (1.0 + e * math.cos(nu)))
            E, M = F, e * math.sinh(F) - F
    elif abs(nu) < 168.0 / 57.29578:
        B = math.tan(nu / 2.0)  # Barker's equation
        E, M = B, B + B ** 3 / 3.0
    if e < 1.0:
        M = math.fmod(M, TWOPI)
        if M < 0.0:
            M += TWOPI
        E = math.fmod(E, TWOPI)
    return E, M


def state_to_elements(r, v):
    """P, A, Ecc, Incl, Omega, Argp, Nu, M, ArgLat, TrueLon, LonPer (km, rad)."""
    rm, vm = norm(r), norm(v)
    h = cross(r, v)
    hm = norm(h)
    if not hm > SMALL:
        return [UNDEF] * 11
    n = [-h[1], h[0], 0.0]
    nm = norm(n)
    k = vm * vm - MU / rm
    rv = dot(r, v)
    ev = [(k * r[i] - rv * v[i]) / MU for i in range(3)]
    ecc = norm(ev)
    energy = vm * vm / 2.0 - MU / rm
    a = -MU / (2.0 * energy) if abs(energy) > SMALL else INFINITE_A
    p = hm * hm / MU
    incl = math.acos(h[2] / hm)
    equatorial = incl < SMALL or abs(incl - math.pi) < SMALL
    if ecc < SMALL:
        kind = "CE" if equatorial else "CI"
    else:
        kind = "EE" if equatorial else "EI"
    node = UNDEF
    if nm > SMALL:
        node = math.acos(max(-1.0, min(1.0, n[0] / nm)))
        if n[1] < 0.0:
            node = TWOPI - node
    argp = UNDEF
    if kind == "EI":
        argp = angle_between(n, ev)
        if ev[2] < 0.0:
            argp = TWOPI - argp
    nu = UNDEF
    if kind[0] == "E":
        nu = angle_between(ev, r)
        if rv < 0.0:
            nu = TWOPI - nu
    arglat = UNDEF
    if kind == "CI":
        arglat = angle_between(n, r)
        if r[2] < 0.0:
            arglat = TWOPI - arglat
    lonper = UNDEF
    if ecc > SMALL and kind == "EE":
        lonper = math.acos(max(-1.0, min(1.0, ev[0] / ecc)))
        if ev[1] < 0.0:
            lonper = TWOPI - lonper
        if incl > math.pi / 2.0:
            lonper = TWOPI - lonper
    truelon = UNDEF
    if rm > SMALL and kind == "CE":
        truelon = math.acos(max(-1.0, min(1.0, r[0] / rm)))
        if r[1] < 0.0:
            truelon = TWOPI - truelon
        if incl > math.pi / 2.0:
            truelon = TWOPI - truelon
    _, m = true_to_mean(ecc, nu)
    return [p, a, ecc, incl, node, argp, nu, m, arglat, truelon, lonper]


def julian_date(year, mon, day, hr, minute, sec):
    t1 = math.trunc(7 * (year + int((mon + 9) / 12)) * 0.25)
    t2 = int(275 * mon / 9)
    return 367 * year - t1 + t2 + day + 1721013.5 + ((sec / 60.0 + minute) / 60.0 + hr) / 24.0


def day_of_year_to_date(year, days):
    lengths = [31, 29 if year % 4 == 0 else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    d = math.trunc(days)
    i, s = 0, 0
    while d > s + lengths[i] and i < 11:
        s += lengths[i]
        i += 1
    f = (days - d) * 24.0
    hr = math.trunc(f)
    f = (f - hr) * 60.0
    minute = math.trunc(f)
    return i + 1, d - s, hr, minute, (f - minute) * 60.0


def calendar(jd):
    D = jd - 2415019.5
    year = 1900 + math.trunc(D / 365.25)
    leap = math.trunc((year - 1901) * 0.25)
    days = D - ((year - 1900) * 365 + leap)
    if days < 1.0:
        year -= 1
        leap = math.trunc((year - 1901) * 0.25)
        days = D - ((year - 1900) * 365 + leap)
    return (year,) + day_of_year_to_date(year, days)


def axis_of_mean_motion(rev_per_day):
    """Semi-major axis (Earth radii) of a mean motion, Kepler's third law."""
    n = rev_per_day * TWOPI / 86400.0
    return (MU / (n * n)) ** (1.0 / 3.0) / RE


def wrap360(x):
    return math.fmod(math.fmod(x, 360.0) + 360.0, 360.0)


def solar_set(incl, hp, ha, h_apogee, h_node, jd):
    """Classical a (Earth radii), e, i, node, argument of perigee of a solar set."""
    jd1992 = julian_date(1992, 1, 1, 0, 0, 0.0)
    day = math.trunc(math.trunc(jd) + 1.0 - jd1992)
    hour = math.fmod(jd, 1.0) * 24.0
    ra, rp = ha + RE, RE + hp
    e = (ra - rp) / (rp + ra)
    a = (rp + ra) * 0.5
    s = f32(f32(6.594703) + f32(f32(0.06570982) * f32(day)))
    h_e = s + hour * 0.002737910021096468
    node = wrap360(((h_node - 6.0) + h_e) * 15.0)
    th_a = (h_apogee + 12.0) * (math.pi / 12.0)
    th_i = (h_node - 6.0) * (math.pi / 12.0)
    argp = wrap360((180.0 / math.pi) * (th_a - th_i))
    n = math.sqrt((43200.0 / math.pi) ** 2 * MU / a ** 3)
    return axis_of_mean_motion(n), e, incl, node, argp


def mean_of_true(ecc, nu_deg):
    k = math.sqrt((1.0 + ecc) / (1.0 - ecc))
    E = 2.0 * math.atan(math.tan(math.radians(nu_deg) / 2.0) / k)
    return math.degrees(E - ecc * math.sin(E))


def mean_of_perigee_time(tsfe, a):
    period = TWOPI * math.sqrt(a ** 3 / MU)
    return wrap360(-(tsfe / period) * 360.0)


def show(label, values):
    print(label + ": " + ", ".join("%.17g" % x for x in values))


def main():
    print("# rv2coe: P, A, Ecc, Incl, Omega, Argp, Nu, M, ArgLat, TrueLon, LonPer")
    for r, v in [((6524.834, 6862.875, 6448.296), (4.901327, 5.533756, -1.976341)),
                 ((7000.0, 0.0, 0.0), (0.0, 8.5, 0.0)),
                 ((-7000.0, 100.0, 0.0), (0.5, 8.6, 0.0)),
                 ((7000.0, 1000.0, 2000.0), (1.0, 11.0, 4.0))]:
        show("r %s v %s" % (r, v), state_to_elements(list(r), list(v)))
    print("# solar set: a (Earth radii), e, node, argp per set and epoch")
    rows = [((98.0, 700.0, 700.0, 22.5, 13.25), jd)
            for jd in (2451545.0, 2456478.2708333335, 2446431.4583333335)]
    rows += [((51.6, 400.0, 1200.0, 3.0, 6.0), jd) for jd in (2451545.0, 2451545.25, 2451545.5)]
    for args, jd in rows:
        a, e, i, node, argp = solar_set(*args, jd)
        show("%s jd %.10f" % (args, jd), [a, e, node, argp])
    print("# newtonnu: e, nu -> E, M")
    for e, nu in ((0.5, 2.0), (0.9995, 2.5), (1.00005, -2.0), (1.5, 1.5), (2.0, -2.0)):
        show("e %g nu %g" % (e, nu), true_to_mean(e, nu))
    print("# meananom: ecc, nu (deg) -> m (deg)")
    for ecc, nu in ((0.1, 60.0), (0.7, 200.0), (0.3, -45.0)):
        show("ecc %g nu %g" % (ecc, nu), [mean_of_true(ecc, nu)])
    print("# tsfe2m0: tsfe (s), a (km) -> m0 (deg)")
    for tsfe, a in ((1000.0, 7000.0), (-12345.6, 26560.0)):
        show("tsfe %g a %g" % (tsfe, a), [mean_of_perigee_time(tsfe, a)])
    show("# mean2classical 14.2 rev/day -> a (Earth radii)", [axis_of_mean_motion(14.2)])
    print("# invjday: year, month, day, hour, minute, seconds")
    for jd in (2453371.499988426, 2454525.500347222):
        show("jd %.9f" % jd, calendar(jd))


if __name__ == "__main__":
    main()
