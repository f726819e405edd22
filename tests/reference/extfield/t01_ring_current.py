#!/usr/bin/env python3
"""Ring-current fields of the Tsyganenko 2001/2004 models near the dipole axis.

An evaluation of the published formulas, written apart from the library: the
two axisymmetric ring-current potentials (symmetric and partial ring current,
two thick current loops in deformed dipolar coordinates), the fields they give
by central differences, and the local-time (quadrupole) part of the partial
ring current with its profile functions. Positions in Earth radii in the
scaled solar-magnetic frame of the ring-current module, fields in nT.

Prints the near-axis cases of tests/extfield/test_tsyganenko01.cpp: the three
fields just inside and just outside sin(theta) = 0.01 (where the near-axis
forms take over) and at points within 0.3 degrees of the axis.

Run: python3 tests/reference/extfield/t01_ring_current.py
"""
import math

DELTA = 1e-4            # difference step, Re and radians
AXIS_S = 0.01           # near-axis threshold of sin(theta)
AXIS_C = 0.99994999875  # its cosine


def ex(u):
    return 0.0 if u < -500.0 else math.exp(u)


def elliptic_ke(m1):
    """Abramowitz and Stegun 17.3.34 (K) and 17.3.36 (E), m1 = 1 - k^2."""
    L = math.log(1.0 / m1)
    K = (1.38629436112 + m1 * (0.09666344259 + m1 * (0.03590092383 + m1 * (0.03742563713 + m1 * 0.01451196212)))
         + L * (0.5 + m1 * (0.12498593597 + m1 * (0.06880248576 + m1 * (0.03328355346 + m1 * 0.00441787012)))))
    E = (1.0 + m1 * (0.44325141463 + m1 * (0.0626060122 + m1 * (0.04757383546 + m1 * 0.01736506451)))
         + L * m1 * (0.2499836831 + m1 * (0.09200180037 + m1 * (0.04069697526 + m1 * 0.00526449639))))
    return K, E


def loop(a, d, rho, z):
    k2 = 4.0 * a * rho / ((a + rho) ** 2 + z * z + d * d)
    K, E = elliptic_ke(1.0 - k2)
    return ((1.0 - k2 / 2.0) * K - E) / (math.sqrt(k2) * math.sqrt(rho))


def undeform(alpha, gamma):
    """(rho, z) of the dipolar coordinates alpha = sin^2/R, gamma = cos/R^2."""
    G2 = gamma * gamma
    h = alpha * alpha / 2.0
    F = 64.0 / 27.0 * G2 + h * h
    Q = (math.sqrt(F) + h) ** (1.0 / 3.0)
    C = Q - 4.0 * G2 ** (1.0 / 3.0) / (3.0 * Q)
    C = max(C, 0.0)
    G = math.sqrt(C * C + 4.0 * G2 ** (1.0 / 3.0))
    Rs = 4.0 / ((math.sqrt(2.0 * G - C) + math.sqrt(C)) * (G + C))
    cs = gamma * Rs * Rs
    ss = math.sqrt(1.0 - cs * cs)
    return Rs * ss, Rs * cs


def near_axis(s, c):
    return (AXIS_S, AXIS_C, True) if s < AXIS_S else (s, c, False)


def ap(r, s, c):
    A1, A2, a1, d1, a2, d2 = -563.3722359, 425.0891691, 4.150588549, 2.266150226, 3.334503403, 3.079071195
    p1, r1, w1, l1 = 0.02602428295, 8.937790598, 3.327934895, 0.4487061833
    p2, r2, w2, l2 = 0.09125832351, 6.243029867, 1.75014591, 0.4181957162
    p3, r3, w3 = 0.06106691992, 2.079908581, 0.6828548533
    s1, c1, sub = near_axis(s, c)
    alpha, gamma = s1 * s1 / r, c1 / r ** 2
    E1 = ex(-((r - r1) / w1) ** 2 - (c1 / l1) ** 2)
    E2 = ex(-((r - r2) / w2) ** 2 - (c1 / l2) ** 2)
    E3 = ex(-((r - r3) / w3) ** 2)
    rho, z = undeform(alpha * (1.0 + p1 * E1 + p2 * E2 + p3 * E3), gamma)
    v = A1 * loop(a1, d1, rho, z) + A2 * loop(a2, d2, rho, z)
    return v * s / AXIS_S if sub else v


def apprc(r, s, c):
    A1, A2, a1, d1, a2, d2 = -80.11202281, 12.58246758, 6.560486035, 1.930711037, 3.827208119, 0.7789990504
    p1, ac1, D1, b1, g1 = 0.3058309043, 0.1817139853, 0.1257532909, 3.422509402, 0.04742939676
    p2, ac2, D2, b2, g2, b3 = 103.1601001, -0.00764731187, 0.1046487459, 2.958863546, 0.01172314188, 0.4382872938
    p3, ac3, D3, b4, g3, b5 = -4.800458958, -0.02845643596, 0.2188114228, 2.545944574, 0.00813272793, 0.35868244
    q0 = 0.0113490815
    q1, ac4, D4, g4 = 14.51339943, 0.2647095287, 0.07091230197, 0.01512963586
    q2, ac5, D5, b6, g5, b7 = 6.861329631, 0.1677400816, 0.04433648846, 0.7665599464, 0.05553741389, 0.7277854652
    s1, c1, sub = near_axis(s, c)
    al, ga = s1 * s1 / r, c1 / r ** 2
    S = lambda ac, D: 1.0 + ((al - ac) / D) ** 2
    T = lambda g: 1.0 + (ga / g) ** 2
    al_s = al * (1.0 + p1 * ex(-(ga / g1) ** 2) / S(ac1, D1) ** b1
                 + p2 * (al - ac2) ** 2 / (S(ac2, D2) ** b2 * T(g2) ** b3)
                 + p3 * (al - ac3) / (S(ac3, D3) ** b4 * T(g3) ** b5))
    ga_s = ga * (1.0 + q0 + q1 * (al - ac4) * ex(-((al - ac4) / D4) ** 2 - (ga / g4) ** 2)
                 + q2 * (al - ac5) / (S(ac5, D5) ** b6 * T(g5) ** b7))
    rho, z = undeform(al_s, ga_s)
    v = A1 * loop(a1, d1, rho, z) + A2 * loop(a2, d2, rho, z)
    return v * s / AXIS_S if sub else v


def symm(A, x, y, z):
    """Field of the azimuthal potential A by central differences."""
    rho2 = x * x + y * y
    r2 = rho2 + z * z
    r = math.sqrt(r2)
    s, c = math.sqrt(rho2) / r, z / r
    rp, rm = r + DELTA, r - DELTA
    if s >= AXIS_S:
        t = math.atan2(s, c)
        tp, tm = t + DELTA, t - DELTA
        Br = (math.sin(tp) * A(r, math.sin(tp), math.cos(tp))
              - math.sin(tm) * A(r, math.sin(tm), math.cos(tm))) / (r * s) * 5000.0
        Bt = (rm * A(rm, s, c) - rp * A(rp, s, c)) / r * 5000.0
        f = (Br + Bt * c / s) / r
        return f * x, f * y, Br * c - Bt * s
    a = A(r, AXIS_S, AXIS_C) / AXIS_S
    D = (rp * A(rp, AXIS_S, AXIS_C) - rm * A(rm, AXIS_S, AXIS_C)) * 5000.0  # not divided by 0.01
    f = z * (2.0 * a - D) / (r * r2)
    return f * x, f * y, (2.0 * a * c * c + D * s * s) / r


def ffs(a, a0, da):
    q1 = math.sqrt((a + a0) ** 2 + da * da)
    q2 = math.sqrt((a - a0) ** 2 + da * da)
    fa = 2.0 / (q1 + q2)
    f = fa * a
    fs = 0.5 * (q1 + q2) / (q1 * q2) * (1.0 - f * f)
    return f, fa, fs


def br_prc_q(r, s, c):
    SC, C2, al, ga = s * c, c * c, s * s / r, c / r ** 2
    D1 = SC * ffs(al, 0.1417519429, 0.00638801311)[0] ** 2.318824273 / ((r / 5.303934488) ** 4.213397467 + 1.0)
    D3 = SC * ffs(al, 0.1401142771, 0.02306094179)[2] ** 0.7955534018 / ((r / 3.462235072) ** 2.56874301 + 1.0)
    D5 = (SC * al ** 3.477425908 * ffs(al, 0.1485233485, 0.02319676273)[2] ** 1.92215511
          / ((r / 7.830223587) ** 8.492933868 + 1.0))
    U = 1.0 + ((al - 0.1295221828) / 0.01753008801) ** 2
    V = 1.0 + (ga / 0.01125504083) ** 2
    H1 = SC / (U * V)
    Up = 1.0 + ((al - 0.1811846095) / 0.04841237481) ** 2
    Vp = 1.0 + (ga / 0.01981805097) ** 2
    H5 = SC / (Up * Vp)
    R1 = SC / (6.557801891 ** 4 + r ** 4)
    R2 = C2 * SC / (6.348576071 ** 4 + r ** 4)
    R3 = C2 * C2 * SC / (5.744436687 ** 4 + r ** 4)
    R4 = SC * ffs(al, 0.2265212965, 0.1301957209)[2] / (((r - 1.2) / 0.5654023158) ** 2 + 1.0)
    terms = [(-21.2666329, D1), (32.24527521, D1 * C2), (-6.062894078, D3), (7.515660734, D3 * C2),
             (233.7341288, D5), (-227.1195714, D5 * C2),
             (8.483233889, H1), (16.80642754, H1 / U), (-24.63534184, H1 / U ** 2), (9.067120578, H1 / U ** 3),
             (-1.052686913, H5), (-12.08384538, H5 / Up), (18.61969572, H5 / Up ** 2),
             (-12.71686069, H5 / Up ** 3),
             (47017.35679, R1), (-50646.71204, R2), (7746.058231, R3), (1.531069371, R4)]
    return sum(k * t for k, t in terms)


def bt_prc_q(r, s, c):
    C2, al, ga = c * c, s * s / r, c / r ** 2
    D1 = ffs(al, 0.207172136, 0.05030555417)[0] ** 1.243288286 / ((r / 7.471332374) ** 3.180533613 + 1.0)
    D3 = ffs(al, 0.1568504222, 0.02092910682)[1] ** 1.376743507 / r ** 1.985148197
    D5 = (al ** 1.056309517 * ffs(al, 0.1701395257, 0.101987007)[2] ** 0.315713994
          / ((r / 6.293740981) ** 5.671824276 + 1.0))
    U = 1.0 + ((al - 0.1280772299) / 0.02189060799) ** 2
    E1 = ffs(ga, 0.0, 0.0104069608)[2] / U
    Up = 1.0 + ((al - 0.1648265607) / 0.04701592613) ** 2
    Vp = 1.0 + (ga / 0.01526400086) ** 2
    H1 = 1.0 / (Up * Vp)
    R1 = 1.0 / (12.88384229 ** 2 + r ** 4)
    R2 = C2 / (3.361775101 ** 2 + r ** 4)
    R3 = C2 * C2 / (23.44173897 ** 2 + r ** 4)
    terms = [(12.74640393, D1), (-7.516393516, D1 * C2), (-5.476233865, D3), (3.212704645, D3 * C2),
             (-59.10926169, D5), (46.62198189, D5 * C2),
             (-0.01644280062, E1), (0.1234229112, E1 / U), (-0.08579198697, E1 / U ** 2),
             (0.01321366966, E1 / U ** 3),
             (0.8970494003, H1), (9.136186247, H1 / Up), (-38.19301215, H1 / Up ** 2),
             (21.73775846, H1 / Up ** 3),
             (-410.0783424, R1), (-69.9083269, R2), (-848.854344, R3)]
    return sum(k * t for k, t in terms)


def prc_quad(x, y, z):
    rho = math.sqrt(x * x + y * y)
    r = math.sqrt(rho * rho + z * z)
    s, c = rho / r, z / r
    rp, rm = r + DELTA, r - DELTA
    if s > AXIS_S:
        st, ct = s, c
    else:
        st, ct = AXIS_S, (-AXIS_C if z < 0.0 else AXIS_C)
    t = math.atan2(st, ct)
    Br, Bt = br_prc_q(r, st, ct), bt_prc_q(r, st, ct)
    dBr = (br_prc_q(rp, st, ct) - br_prc_q(rm, st, ct)) / 0.0002
    dBt = (bt_prc_q(r, math.sin(t + DELTA), math.cos(t + DELTA))
           - bt_prc_q(r, math.sin(t - DELTA), math.cos(t - DELTA))) / 0.0002
    if s > AXIS_S:
        cf, sf = x / rho, y / rho
        G = r * dBr + Br + dBt
        return s * (Br + G * sf * sf) + c * Bt, -s * sf * cf * G, (Br * c - Bt * s) * cf
    G = r * dBr + dBt
    D = (r * st) ** 2
    return ((Br * (x * x + 2.0 * y * y) + G * y * y) / D + Bt * c, -(Br + G) * x * y / D,
            (Br * c / st - Bt) * x / r)


FIELDS = [("rc_symm", lambda x, y, z: symm(ap, x, y, z)),
          ("prc_symm", lambda x, y, z: symm(apprc, x, y, z)),
          ("prc_quad", prc_quad)]

if __name__ == "__main__":
    # Across sin(theta) = 0.01 at z = 3 (rho = 0.03 / sqrt(1 - 1e-4) is the
    # boundary), in the x-z plane and at azimuth atan2(0.8, 0.6).
    xb = 0.03 / math.sqrt(1.0 - 1e-4)
    print("jump across sin(theta) = 0.01 at z = 3: field outside minus field inside, nT")
    for cphi, sphi in ((1.0, 0.0), (0.6, 0.8)):
        for name, f in FIELDS:
            lo = f(xb * (1.0 - 1e-6) * cphi, xb * (1.0 - 1e-6) * sphi, 3.0)
            hi = f(xb * (1.0 + 1e-6) * cphi, xb * (1.0 + 1e-6) * sphi, 3.0)
            print("  %-8s phi(%.1f, %.1f)  {%.17g, %.17g, %.17g}" % (
                name, cphi, sphi, hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]))
    print("within 0.3 degrees of the axis, nT")
    for p in ((0.006, -0.004, 2.5), (-0.005, 0.003, -3.7), (0.0, 0.0, 2.0)):
        for name, f in FIELDS:
            b = f(*p)
            print("  %-8s at (%g, %g, %g)  {%.17g, %.17g, %.17g}" % ((name,) + p + b))
