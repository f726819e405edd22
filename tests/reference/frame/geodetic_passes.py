#!/usr/bin/env python3
"""The geodetic conversion's passes, evaluated apart from the library, for
the expected values of the stopping-rule tests in test_geodetic.cpp.

Geodetic to GEO on the WGS84 ellipsoid (a = 6378.137 km, b = 6356.752314 km,
Earth radius 6371.2 km for GEO): z = (b^2/D + h) sin phi, rho = (a^2/D + h)
cos phi, D = sqrt(a^2 cos^2 phi + b^2 sin^2 phi). GEO to geodetic: from the
geocentric latitude, passes of phi = atan2((N + h) z, (N (1 - e^2) + h)
rho), h = rho / cos phi - N, stopped as soon as EITHER the height changes by
0.001 Re or less OR the latitude by 0.001 rad or less.

Run: python3 geodetic_passes.py
Prints the latitude and altitude after the stopping rule for the surface
point at 45 degrees, 30 degrees (OnePassValuesAt45Degrees), and for the
points of RoundTripAwayFromTheSurface how far the stopped passes lie from
the converged conversion.
"""
import math

RE, A, B = 6371.2, 6378.137, 6356.752314
A2, B2 = A * A, B * B
DEG = 180.0 / math.pi


def gdz_geo(lat, lon, alt):
    phi, lam = lat / DEG, lon / DEG
    s, c = math.sin(phi), math.cos(phi)
    d = math.sqrt(A2 - (A2 - B2) * s * s)
    z = (B2 / d + alt) * s / RE
    rho = (A2 / d + alt) * c / RE
    return rho * math.cos(lam), rho * math.sin(lam), z


def geo_gdz(x, y, z, converge=False):
    rho = math.sqrt(x * x + y * y)
    phi = math.atan2(z, rho)
    h = rho / math.cos(phi) - 1.0
    while True:
        h0, phi0 = h, phi
        s = math.sin(phi0)
        d = math.sqrt(A2 - (A2 - B2) * s * s)
        n, np_ = A2 / (d * RE), B2 / (d * RE)
        phi = math.atan2((n + h0) * z, (np_ + h0) * rho)
        h = rho / math.cos(phi) - n
        if converge:
            if abs(h - h0) < 1e-15 and abs(phi - phi0) < 1e-16:
                break
        elif not (abs(h - h0) > 0.001 and abs(phi - phi0) > 0.001):
            break
    return phi * DEG, math.atan2(y, x) * DEG, h * RE


lat, lon, alt = geo_gdz(*gdz_geo(45.0, 30.0, 0.0))
print(f"45, 30, 0 km after the stopping rule: latitude {lat!r} altitude {alt!r} km")
worst_h = worst_lat = 0.0
for p in [(0.0, -75.2, 35793.0), (-33.7, 151.2, 20200.0), (61.4, -149.9, 800.0), (12.5, 2.385, 400.0)]:
    g = gdz_geo(*p)
    la, _, al = geo_gdz(*g)
    lc, _, ac = geo_gdz(*g, converge=True)
    worst_h, worst_lat = max(worst_h, abs(al - ac)), max(worst_lat, abs(la - lc))
    print(f"{p}: stopped {la!r} {al!r}, converged {lc!r} {ac!r}")
print(f"largest difference: {worst_h:.3g} km, {worst_lat:.3g} degree")
