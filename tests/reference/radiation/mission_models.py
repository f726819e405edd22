#!/usr/bin/env python3
"""Mission-averaged electron fluxes (geostationary ruk model, MEO GNSS model),
evaluated apart from the library.

Reads the model tables from data/radiation/ruk.txt and data/radiation/meo_gnss.txt
of this project and follows the models' published recipe: the cycle year of
each mission year from the solar minima (1902.0 ... 1996.333, then every
10.966 years), the cycle-year spectra averaged over the mission years, a
power law in energy between table energies, the uncertainty factors, the
100-point trapezoid sums of ruk and the integral-flux differences of MEO GNSS.

Run:  python3 tests/reference/radiation/mission_models.py
Prints the expected (lower, mean, upper) of the rows of
RukReference.LongMissionsBetweenTableEnergies (tests/radiation/test_ruk.cpp) and
MeoGnssReference.LongMissionsBetweenTableEnergies (tests/radiation/test_meo_gnss.cpp).
Python 3 standard library only.

References: D. Boscher, S. Bourdarie, R. Friedel, R. Belian, Model for the
geostationary electron environment: POLE, IEEE Trans. Nucl. Sci. 50, 2278
(2003); A. Sicard-Piet et al., A new international geostationary electron
model: IGE-2006, from 1 keV to 5.2 MeV, Space Weather 6, S07003 (2008);
A. Sicard-Piet et al., Solar cycle electron environment at GNSS like altitudes,
IAC-06-D5.2.04 (2006).
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "..", "data", "radiation")
FILL = -1.0e31

MINIMA = [1902.0, 1913.5, 1923.583, 1933.667, 1944.083, 1954.25, 1964.75, 1976.417, 1986.667, 1996.333]
PERIOD = 10.966


def cycle_year(year):
    """Whole years since the last solar minimum, or from the fifth year after
    it on the (negative) whole years to the next one. After 1996.333 the
    minima follow at the period."""
    if year >= 1996:
        k = 0
        while int(MINIMA[-1] + (k + 1) * PERIOD) <= year:
            k += 1
        m = MINIMA[-1] + k * PERIOD
        cy = year - int(m)
        if cy > 4:
            cy = year - int(m + PERIOD)
        return cy
    for c in range(len(MINIMA) - 1):
        if int(MINIMA[c]) <= year <= int(MINIMA[c + 1]):
            cy = year - int(MINIMA[c])
            if cy > 4:
                cy = year - int(MINIMA[c + 1])
            return cy
    raise ValueError("year before the first minimum")


def read_sections(name):
    sections, cur = {}, None
    with open(os.path.join(DATA, name)) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                cur = line.strip("[]")
                sections[cur] = []
                continue
            sections[cur].append(line.split())
    return sections


def ruk_tables(version):
    """(energies, table[entry][cycle column], emin, emax) of a ruk version;
    fluxes per keV as listed."""
    s = read_sections("ruk.txt")
    e = [0.0] * 27
    for k, v in s["energies"]:
        e[int(k) - 1] = float(v)
    rng = {int(r[0]): (float(r[1]), float(r[2])) for r in s["range"]}
    if version == 1:
        for row in s.get("energy13_v1", []):
            e[12] = float(row[-1])
    tab = [[0.0] * 11 for _ in range(27)]
    v3 = {int(r[0]): [float(x) for x in r[1:]] for r in s["v3"]}
    if version == 3:
        for k, vals in v3.items():
            tab[k - 1] = vals
    elif version == 2:
        for k in range(13, 28):
            tab[k - 1] = v3[k]
    else:
        for r in s["v1"]:
            tab[int(r[0]) - 1] = [float(x) for x in r[1:]]
    return e, tab, rng[version][0], rng[version][1]


def meo_tables(version):
    s = read_sections("meo_gnss.txt")
    rng = {int(r[0]): (float(r[1]), float(r[2])) for r in s["range"]}
    e = [0.0] * 30
    tab = [[0.0] * 11 for _ in range(30)]
    if version == 1:
        for j, r in enumerate(s["v1"]):
            e[j] = float(r[0])
            tab[j] = [float(r[1])] * 11
    else:
        for j, r in enumerate(s["v2"]):
            e[j] = float(r[0])
            tab[j] = [float(x) for x in r[1:]]
    return e, tab, rng[version][0], rng[version][1]


def average(tab, n, launch, duration, scale):
    S = [0.0] * n
    for y in range(launch, launch + duration):
        cy = max(cycle_year(y), -6)
        for j in range(n):
            S[j] += scale * tab[j][cy + 6]
    return [x / duration for x in S]


def interp(e, S, emin, E):
    """Power law in energy between the first table energy at or above E (from
    the second on, passing over the entry at emin) and the one before it."""
    for c in range(1, len(e)):
        if e[c] >= E and e[c] != emin:
            s = math.log(S[c] / S[c - 1]) / math.log(e[c] / e[c - 1])
            b = math.log(S[c]) - s * math.log(e[c])
            return math.exp(s * math.log(E) + b)
    raise ValueError("no table energy above E")


def ruk(launch, duration, version, kind, e1, e2):
    e, tab, emin, emax = ruk_tables(version)
    S = average(tab, 27, launch, duration, 1000.0)  # per keV to per MeV
    if kind == 1:
        subs = [e1]
    elif kind == 2:
        subs = [e1 * (e2 / e1) ** ((i - 1) / 99.0) for i in range(1, 101)]
    else:
        if e1 > emax:
            subs = [e1] * 100
        else:
            subs = [e1 * (emax / e1) ** ((i - 1) / 99.0) for i in range(1, 101)]
            subs[-1] = min(subs[-1], emax)
    res = [0.0, 0.0, 0.0]
    prev = None
    for i, E in enumerate(subs):
        if E > emax or E < emin:
            res = [FILL] * 3
            continue
        m = interp(e, S, emin, E)
        f = E * 0.00047 * 1000.0 + 1.4 if E <= e[21] else E * 0.0006 * 1000.0 + 1.4
        cur = (m / f, m, m * f)
        if kind == 1:
            res = list(cur)
        elif i > 0:
            Ep, pv = prev
            trap = [0.5 * (pv[k] + cur[k]) * (E - Ep) for k in range(3)]
            res = [res[k] + trap[k] for k in range(3)] if res[1] > 0.0 else trap
        prev = (E, cur)
    return tuple(res)


DELTA = struct.unpack("f", struct.pack("f", 0.01))[0]  # 0.01 held in single precision


def meo(launch, duration, version, kind, e1, e2):
    e, tab, emin, emax = meo_tables(version)
    S = average(tab, 30, launch, duration, 1.0)

    def at(E):
        if E > emax or E < emin:
            return None
        m = interp(e, S, emin, E)
        f = E * 0.002 * 1000.0 + 1.76 if version == 1 else E * 0.0016 * 1000.0 + 2.4
        return (m / f, m, m * f)

    if kind == 3:
        v = at(e1)
        return v if v else (FILL,) * 3
    if kind == 1:
        ea = e1 if e1 == emin else e1 - DELTA
        eb = e1 if e1 == emax else e1 + DELTA
    else:
        ea, eb = e1, e2
    a, b = at(ea), at(eb)
    if a is None or b is None:
        return (FILL,) * 3
    return tuple((a[k] - b[k]) / (eb - ea) for k in range(3))


# (launch year, duration, version, kind, E1, E2)
RUK_ROWS = [
    (2010, 30, 3, 1, 0.005, 0.0),
    (2010, 30, 3, 1, 0.5, 0.0),
    (2010, 30, 3, 1, 2.0, 0.0),
    (2015, 17, 2, 2, 0.05, 0.7),
    (2015, 17, 2, 2, 1.5, 4.5),
    (1960, 13, 1, 3, 0.04, 0.0),
    (1960, 13, 1, 3, 1.0, 0.0),
    (2040, 7, 3, 3, 0.0012, 0.0),
    (2040, 7, 3, 3, 3.5, 0.0),
]
MEO_ROWS = [
    (2010, 30, 2, 1, 0.3, 0.0),
    (2010, 30, 2, 1, 0.28, 0.0),
    (2010, 30, 2, 1, 2.24, 0.0),
    (2010, 30, 2, 1, 1.9, 0.0),
    (2015, 17, 2, 2, 0.33, 0.95),
    (2015, 17, 2, 2, 1.2, 2.1),
    (1960, 13, 2, 3, 0.5, 0.0),
    (1960, 13, 2, 3, 2.0, 0.0),
    (2040, 7, 1, 1, 0.7, 0.0),
]


def main():
    for year, cy in [(1902, 0), (1906, 4), (1907, -6), (1969, -7), (2000, 4), (2001, -6), (2012, -6),
                     (2018, 0), (2022, 4)]:
        assert cycle_year(year) == cy, (year, cycle_year(year))
    print("ruk")
    for r in RUK_ROWS:
        print("{%d, %d, %d, %d, %r, %r, %r, %r, %r}," % (r + ruk(*r)))
    print("MEO GNSS")
    for r in MEO_ROWS:
        print("{%d, %d, %d, %d, %r, %r, %r, %r, %r}," % (r + meo(*r)))


if __name__ == "__main__":
    main()
