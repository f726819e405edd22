#!/usr/bin/env python3
"""AE8/AP8 fluxes at given L and B/B0, evaluated apart from the library.

Reads the four published NASA maps (data/ae8ap8/*.asc of this project, the files
of the NSSDC RADBELT distribution) and walks them as the published NASA
interpolation does: linear in energy between the two energy blocks around the
energy (limited by the two blocks below where the upper one has no flux), and
in L and B/B0 along the lines of equal flux of the two L blocks around L.

Run:  python3 tests/reference/radiation/ae8ap8_lookup.py
Prints the expected fluxes of the lookup rows of tests/radiation/test_ae8_ap8.cpp
(Ae8Ap8Reference.LookupBetweenMapNodes). Python 3 standard library only.

References: J. I. Vette, The AE-8 trapped electron model environment,
NSSDC/WDC-A-R&S 91-24 (1991); D. M. Sawyer and J. I. Vette, AP-8 trapped proton
environment for solar maximum and solar minimum, NASA WDC-A-R&S 76-06 (1976).
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "..", "data", "ae8ap8")
FILES = {1: "ae8min.asc", 2: "ae8max.asc", 3: "ap8min.asc", 4: "ap8max.asc"}
L_RANGE = {1: (1.2, 11.0), 2: (1.2, 11.0), 3: (1.17, 7.0), 4: (1.17, 7.0)}
FILL = -1.0e31


def read_map(name):
    """The words of a map file: records (1X,12I6)."""
    words = []
    with open(os.path.join(DATA, name)) as f:
        for line in f:
            line = line.rstrip("\n")
            for p in range(1, len(line) - 5, 6):
                words.append(int(line[p:p + 6]))
    return words[:8], words[8:]


_MAPS = {}


def get_map(model):
    if model not in _MAPS:
        _MAPS[model] = read_map(FILES[model])
    return _MAPS[model]


def sub_map_log_flux(m, lv, bv, fistep):
    """Scaled log flux in one L sub-map m (m[0] its first word) at scaled L lv
    and scaled B/B0 - 1 bv. Word n of the L block at offset i is m[i + n - 1]."""
    bv = float(bv)
    lv = float(lv)

    def word(i, n):
        return m[i + n - 1]

    # The two L blocks bracketing lv.
    i2 = 0
    i1 = 0
    len1 = 0
    while True:
        len2 = word(i2, 1)
        if word(i2, 2) > lv:
            break
        i1, len1 = i2, len2
        i2 += len2
    if len1 < 4 and len2 < 4:
        return 0.0
    if word(i2, 3) <= word(i1, 3):
        i1, i2 = i2, i1
        len1, len2 = len2, len1

    npass = 0
    j1 = j2 = 0
    g1 = g2 = k1 = k2 = d1 = d2 = s1 = s2 = q1 = q2 = k = g = km = gm = 0.0
    w = 0.0
    state = "start"
    while True:
        if state == "start":
            w = (lv - word(i1, 2)) / (word(i2, 2) - word(i1, 2))
            g1 = float(word(i1, 3))
            g2 = float(word(i2, 3))
            k1 = 0.0
            k2 = 0.0
            if len1 < 4:
                state = "first_vertex"
                continue
            found = False
            j2 = 4
            while j2 <= len2:
                d2 = float(word(i2, j2))
                if k2 + d2 > bv:
                    found = True
                    break
                k2 += d2
                g2 -= fistep
                j2 += 1
            if not found:
                npass += 1
                if npass == 1:
                    i1, i2 = i2, i1
                    len1, len2 = len2, len1
                    state = "start"
                    continue
                return 0.0
            # found the second curve's segment
            if npass == 1:
                k2 = 0.0
                state = "first_vertex"
                continue
            if j2 == 4:
                state = "from_equator"
                continue
            s2 = g2 / k2
            matched = False
            j1 = 4
            while j1 <= len1:
                d1 = float(word(i1, j1))
                k1 += d1
                g1 -= fistep
                q1 = ((g1 / fistep) * d1 + k1) / ((d1 / fistep) * s2 + 1.0)
                if q1 <= k1:
                    matched = True
                    break
                j1 += 1
            if not matched and q1 <= k2:
                return 0.0
            if q1 <= k2:
                state = "from_inside"
                continue
            k1 = 0.0
            k2 = 0.0
            state = "first_vertex"
            continue
        if state == "first_vertex":
            j2 = 4
            d2 = float(word(i2, 4))
            g2 = float(word(i2, 3))
            g1 = float(word(i1, 3))
            state = "from_equator"
            continue
        if state == "from_equator":
            gm = g1 + (g2 - g1) * w
            km = 0.0
            k2 += d2
            g2 -= fistep
            s2 = g2 / k2
            if len1 < 4:
                d1 = 0.0
                s1 = -900000.0
                state = "step_first"
                continue
            j1 = 4
            d1 = float(word(i1, 4))
            k1 += d1
            g1 -= fistep
            s1 = g1 / k1
            state = "choose"
            continue
        if state == "from_inside":
            km = q1 + (k2 - q1) * w
            gm = km * s2
            g2 -= fistep
            k2 += d2
            s1 = g1 / k1
            s2 = g2 / k2
            state = "choose"
            continue
        if state == "choose":
            if s1 < s2:
                state = "step_first"
                continue
            q2 = ((g2 / fistep) * d2 + k2) / ((d2 / fistep) * s1 + 1.0)
            k = k1 + (q2 - k1) * w
            g = k * s1
            if k >= bv:
                state = "done"
                continue
            km = k
            gm = g
            if j1 >= len1:
                return 0.0
            j1 += 1
            d1 = float(word(i1, j1))
            g1 -= fistep
            k1 += d1
            s1 = g1 / k1
            state = "choose"
            continue
        if state == "step_first":
            q1 = ((g1 / fistep) * d1 + k1) / ((d1 / fistep) * s2 + 1.0)
            k = q1 + (k2 - q1) * w
            g = k * s2
            if k >= bv:
                state = "done"
                continue
            km = k
            gm = g
            if j2 >= len2:
                return 0.0
            j2 += 1
            d2 = float(word(i2, j2))
            g2 -= fistep
            k2 += d2
            s2 = g2 / k2
            state = "choose"
            continue
        if state == "done":
            if k < km + 1.0e-10:
                return 0.0
            return max(gm + (g - gm) * (bv - km) / (k - km), 0.0)


def log_integral_flux(model, l, bb0, e):
    """Decimal logarithm of the integral flux above e (MeV), not below 0."""
    header, body = get_map(model)
    fistep = float(header[6] // header[1])
    escale = float(header[3])
    fscale = float(header[6])
    lv = int(min(15.6, abs(l)) * header[4])
    if bb0 < 1.0:
        bb0 = 1.0
    bv = int((bb0 - 1.0) * header[5])

    def word(n):  # map word n, numbered from 1
        return body[n - 1]

    o0 = 0
    o1 = 0
    o2 = word(1)
    o3 = o2 + word(o2 + 1)
    len3 = word(o3 + 1)
    e0 = 0.0
    e1 = word(o1 + 2) / escale
    e2 = word(o2 + 2) / escale
    while e > e2 and len3 != 0:
        o0, e0 = o1, e1
        o1, e1 = o2, e2
        o2 = o3
        o3 = o3 + len3
        len3 = word(o3 + 1)
        e2 = word(o2 + 2) / escale

    def sub(o):  # the L sub-map of the energy block at offset o
        return body[o + 2:]

    f1 = sub_map_log_flux(sub(o1), lv, bv, fistep) / fscale
    f2 = sub_map_log_flux(sub(o2), lv, bv, fistep) / fscale
    f = f1 + (f2 - f1) * (e - e1) / (e2 - e1)
    if f2 <= 0.0 and o1 != 0:
        f0 = sub_map_log_flux(sub(o0), lv, bv, fistep) / fscale
        f = min(f, f0 + (f1 - f0) * (e - e0) / (e1 - e0))
    return max(f, 0.0)


def flux(model, kind, e1, e2, l, bb0):
    """Flux of one point: kind 1 differential at e1 (per MeV), 2 mean over the
    band e1..e2 (per MeV), 3 integral above e1 (cm^-2 s^-1); FILL for none."""
    lo, hi = L_RANGE[model]
    if not (lo <= l <= hi):
        return FILL
    if kind == 1:
        f1 = log_integral_flux(model, l, bb0, e1 - 0.001)
        j1 = 10.0 ** f1
        f2 = log_integral_flux(model, l, bb0, e1 + 0.001)
        if j1 > 1.0 and f2 > 0.0:
            v = (j1 - 10.0 ** f2) * 500.0
            return v if v > 0.0 else FILL
        return FILL
    if kind == 2:
        f1 = log_integral_flux(model, l, bb0, e1)
        j1 = 10.0 ** f1
        f2 = log_integral_flux(model, l, bb0, e2)
        if j1 > 1.0 and f2 > 0.0:
            v = (j1 - 10.0 ** f2) / (e2 - e1)
            return v if v > 0.0 else FILL
        return FILL
    f = log_integral_flux(model, l, bb0, e1)
    return 10.0 ** f if f > 0.0 else FILL


# The lookup rows of the test: (model, kind, E1, E2, L, B/B0). L and B/B0 lie
# well inside an integer step of the scaled map grid, so the value does not
# hang on a last bit of L or B/B0.
ROWS = [
    # interior points of the four maps, all three kinds
    (1, 3, 0.37, 0.0, 2.3713, 4.3021),
    (1, 1, 1.23, 0.0, 4.6122, 2.9117),
    (1, 2, 0.6, 1.6, 5.8341, 1.7352),
    (2, 3, 2.71, 0.0, 3.4309, 6.8143),
    (2, 1, 0.18, 0.0, 6.2738, 11.5237),
    (2, 2, 1.1, 2.2, 1.8719, 1.4427),
    (3, 3, 17.3, 0.0, 1.6302, 1.9103),
    (3, 1, 3.1, 0.0, 2.2906, 3.7014),
    (3, 2, 44.0, 71.0, 1.4103, 1.3702),
    (4, 3, 0.7, 0.0, 3.1706, 9.4012),
    (4, 1, 125.0, 0.0, 1.5203, 1.6204),
    (4, 2, 7.3, 12.5, 2.6108, 2.3508),
    # the upper energy block has no flux: limited by the two blocks below
    (1, 3, 2.1, 0.0, 2.6714, 18.8315),
    (4, 3, 10.45, 0.0, 3.3306, 5.3309),
    # above the highest map energy: extrapolated from the two highest blocks
    (4, 3, 430.0, 0.0, 1.8316, 1.2611),
    (2, 3, 7.3, 0.0, 3.1513, 1.3117),
    # B/B0 beyond the last increment of the brighter L block
    (4, 3, 182.9, 0.0, 1.4383, 2.0969),
    (4, 3, 43.2, 0.0, 1.4294, 2.0647),
    (3, 3, 70.6, 0.0, 1.5651, 2.9744),
    (1, 3, 4.04, 0.0, 1.6292, 2.8052),
    (2, 3, 5.64, 0.0, 3.9683, 49.3617),
]


def main():
    for r in ROWS:
        v = flux(*r)
        print("{%d, %d, %r, %r, %r, %r, %r}," % (r + (v,)))


if __name__ == "__main__":
    main()
