// Earth constants, geodetic and spherical conversions.
//
// GEO Cartesian positions are in Earth radii of 6371.2 km; geodetic
// coordinates refer to the WGS84 ellipsoid (6378.137 km, 6356.752314 km);
// angles are in degrees at every interface. D(phi) = sqrt(a2 cos^2 phi +
// b2 sin^2 phi) is the ellipsoid quantity used throughout.
#include <cmath>

#include "frame/conventions.hpp"
#include "frame/frame_state.hpp"
#include "frame/geodetic.hpp"
#include "kest/frame.h"

namespace kest {
Gener gener{};
}  // namespace kest

namespace {

inline double pi() { return 4.0 * std::atan(1.0); }

inline bool values3(double a, double b, double c) {
  return kest::is_value(a) && kest::is_value(b) && kest::is_value(c);
}
inline void fill3(double* a, double* b, double* c) { *a = *b = *c = kest::baddata; }

}  // namespace

namespace kest::geodetic_detail {

[[gnu::noinline, gnu::cold]] double height_along_z(double z, double phi, double np) {
  return z / std::sin(phi) - np;
}
[[gnu::noinline, gnu::cold]] double height_by_projection(double rho, double z, double phi) {
  constexpr double a2 = kest::kGenerA2, b2 = kest::kGenerB2, re = kest::kGenerRe;
  const double s = std::sin(phi);
  return rho * std::cos(phi) + z * s - std::sqrt(a2 - (a2 - b2) * s * s) / re;
}

}  // namespace kest::geodetic_detail

// The five conversions below are entries of the library (sph2car, car2sph,
// gdz2geo, geo2gdz, rll2gdz reach them unchanged): an input component that
// is not finite or is the fill value gives the fill value in every output,
// and a result that overflows (a point beyond some 1e154 Earth radii, whose
// squared distance the machine cannot hold) the fill value in the outputs
// that depend on the overflow.

// initize: fills gener with the Earth radius and the squared WGS84 semi-axes.
// State: writes gener (same values at every call).
extern "C" void initize_() {
  kest::gener.re = kest::kGenerRe;
  kest::gener.a2 = kest::kGenerA2;
  kest::gener.b2 = kest::kGenerB2;
}

// sph_car: spherical (radius, geocentric latitude, longitude) to Cartesian.
// Given:    r  double  radius (any unit); lat, lon  double  degrees
// Returned: xout(3)  double  Cartesian, in the unit of r
// Failure:  an input not finite or the fill value: the fill value in xout.
//           (A finite input gives a finite point, no larger than r.)
extern "C" void sph_car_(double* r, double* lat, double* lon, double* xout) {
  if (!values3(*r, *lat, *lon)) {
    fill3(&xout[0], &xout[1], &xout[2]);
    return;
  }
  const double rad = pi() / 180.0;
  const double theta = pi() / 2.0 - *lat * rad;
  const double phi = *lon * rad;
  const double st = std::sin(theta);
  xout[0] = *r * st * std::cos(phi);
  xout[1] = *r * st * std::sin(phi);
  xout[2] = *r * std::cos(theta);
}

// car_sph: Cartesian to spherical.
// Given:    xin(3)  double  Cartesian
// Returned: r  double  radius (unit of xin); lat  double  geocentric latitude,
//           degrees; lon  double  degrees in [0, 360)
// Notes:    1. On the polar axis (x = y = 0 exactly) lon = 0 and lat = +90 for
//             z >= 0 (also the centre), -90 for z < 0.
//           2. A negative longitude so small that adding 360 gives 360 is
//             returned as 0, so that lon stays below 360.
// Failure:  a component not finite or the fill value: the fill value in r,
//           lat and lon. A point beyond some 1e154, whose squared distance
//           overflows: the fill value in r and lat; lon, which does not
//           depend on the overflow, is given.
extern "C" void car_sph_(double* xin, double* r, double* lat, double* lon) {
  const double deg = 180.0 / pi();
  const double x = xin[0], y = xin[1], z = xin[2];
  if (!values3(x, y, z)) {
    fill3(r, lat, lon);
    return;
  }
  const double rho2 = x * x + y * y;
  *r = std::sqrt(rho2 + z * z);
  if (rho2 == 0.0) {
    *lon = 0.0;
    *lat = z < 0.0 ? -90.0 : 90.0;
    return;
  }
  double phi = std::atan2(y, x) * deg;
  if (phi < 0.0) phi += 360.0;
  // A longitude a hair below zero (within 2.8e-14 degree, half a unit in the
  // last place of 360: |y| under about 5e-16 |x|) rounds to exactly 360 when
  // 360 is added; that is the meridian 0.
  if (phi >= 360.0) phi = 0.0;
  *lon = phi;
  *lat = 90.0 - std::atan2(std::sqrt(rho2), z) * deg;
  // Beyond some 1e154 the squares overflow: the radius is infinite and the
  // latitude wrong (0 for any point off the axis); the longitude, formed
  // from x and y alone, is right.
  if (!std::isfinite(*r)) *r = *lat = kest::baddata;
}

// gdz_geo: geodetic (latitude, longitude, altitude) to GEO Cartesian.
// Given:    lat, lon  double  degrees (geodetic latitude); alt  double  km
// Returned: x, y, z  double  GEO, Earth radii
// State:    writes gener (initize)
// Failure:  an input not finite or the fill value: the fill value in x, y
//           and z.
extern "C" void gdz_geo_(double* lat, double* lon, double* alt, double* x, double* y, double* z) {
  initize_();
  if (!values3(*lat, *lon, *alt)) {
    fill3(x, y, z);
    return;
  }
  kest::gdz_to_geo(*lat, *lon, *alt, x, y, z);
}

// geo_gdz: GEO Cartesian to geodetic (latitude, longitude, altitude).
// Given:    x, y, z  double  GEO, Earth radii
// Returned: lat  double  geodetic latitude, degrees; lon  double  degrees in
//           (-180, 180], except -180 for x < 0 with y = -0.0 or a negative y
//           within about 3.4e-16 |x| (whose arc tangent rounds to -pi, as
//           for a GDZ longitude of -180 taken to GEO and back); alt  double
//           km above WGS84
// State:    writes gener (initize)
// Failure:  a component not finite or the fill value: the fill value in
//           lat, lon and alt. A point beyond some 1e154 Earth radii, whose
//           squared distance overflows: the fill value in lat and alt; lon,
//           which does not depend on the overflow, is given.
// Notes:    1. The iteration stops as soon as EITHER the altitude change is at
//             most 0.001 Re OR the latitude change at most 0.001 rad; it
//             usually ends after one or two passes, leaving up to ~0.1 km in
//             altitude and ~2e-4 degree in latitude against a converged
//             conversion. Kept: every stored L value and altitude of the
//             system was made with this rule.
//           2. On the polar axis (cos of the geocentric latitude < 1e-15) the
//             latitude is +-90 and the altitude the exact height above the
//             pole, |z| re - b.
//           3. Inside the ellipsoid's evolute (within about 43 km of the
//             centre) more than one ellipsoid normal passes through the
//             point and the iteration may swing between two of them: it ends
//             after kGdzMaxPasses passes with the last one.
//           4. A latitude beyond +-90 degrees, which the iteration gives
//             for points within some 60 km of the centre, is returned as the
//             same normal from the opposite longitude (lat -> +-180 - lat,
//             lon -> lon -+ 180); the height is unchanged.
//           5. A height that no normal through the point can have (beyond
//             a + r or below b - r in size, 0.01 Re spared), which the
//             stopping rule can leave within some 20 km of the centre, is
//             replaced by the point's projection on the normal found.
//           6. Within 1e-10 of the axis (relative to the distance) the height
//             is taken along z (height_on_normal): rho / cos(phi) there loses
//             all its digits to the rounding of phi, so a point a hair off
//             the axis (a heliospheric position in AU brought back to GEO)
//             came out tens of km off in altitude. Farther out, where that
//             rounding stays below a millionth of the distance (6 m at the
//             surface), the formula is unchanged. The height along z is the
//             converged one, so at the switch the altitude steps by what the
//             stopping rule leaves in rho / cos(phi) - N: 0.097 km at the
//             surface, 0.016 km at 10 Re.
extern "C" void geo_gdz_(double* x, double* y, double* z, double* lat, double* lon, double* alt) {
  initize_();
  if (!values3(*x, *y, *z)) {
    fill3(lat, lon, alt);
    return;
  }
  kest::geo_to_gdz(*x, *y, *z, lat, lon, alt);
  // Beyond some 1e154 Earth radii the squares overflow: the altitude is
  // infinite and the latitude that of a wrong normal; the longitude, formed
  // from x and y alone, is right.
  if (!std::isfinite(*alt)) *alt = *lat = kest::baddata;
}

// rll_gdz: altitude of a point given by radius and geodetic latitude.
// Given and returned: r  double  Earth radii on entry, km on return (r x re)
// Given:    lat  double  geodetic latitude, degrees; lon  (not read)
// Returned: alt  double  km above WGS84 along the ellipsoid normal
// State:    writes gener (initize)
// Failure:  r or lat not finite or the fill value: alt the fill value, r
//           unchanged. A radius below the distance of its latitude's
//           ellipsoid normal from the centre (within some 21 km of it), or
//           one whose square overflows (beyond some 1e150 Earth radii): alt
//           the fill value (r is left in km).
extern "C" void rll_gdz_(double* r, double* lat, double* /*lon*/, double* alt) {
  initize_();
  if (!kest::is_value(*r) || !kest::is_value(*lat)) {
    *alt = kest::baddata;
    return;
  }
  const double a2 = kest::gener.a2, b2 = kest::gener.b2;
  *r = *r * kest::gener.re;
  const double phi = *lat * pi() / 180.0;
  const double s2 = std::sin(phi) * std::sin(phi), c2 = std::cos(phi) * std::cos(phi);
  const double d = std::sqrt(a2 - (a2 - b2) * s2);
  const double t = (a2 * c2 + b2 * s2) / d;
  const double u = (a2 * a2 * c2 + b2 * b2 * s2) / (d * d);
  // The normal of geodetic latitude phi passes the centre at N e^2
  // |sin phi cos phi| (up to some 21 km): a radius below that names no
  // point of that latitude, and the radicand is negative.
  const double h = std::sqrt(t * t - u + *r * *r) - t;
  *alt = std::isfinite(h) ? h : kest::baddata;
}

// sph_car_vect: vector components (radial, southward, eastward) at (lat, lon)
// to Cartesian components.
// Given:    r (not read); lat, lon  double  degrees; vin(3)  double
// Returned: vout(3)  double (may be vin itself)
extern "C" void sph_car_vect_(double* /*r*/, double* lat, double* lon, double* vin, double* vout) {
  const double rad = pi() / 180.0;
  const double theta = pi() / 2.0 - *lat * rad, phi = *lon * rad;
  const double st = std::sin(theta), ct = std::cos(theta);
  const double sp = std::sin(phi), cp = std::cos(phi);
  // Read in full before writing: a caller may rotate a vector in place
  // (vin and vout the same array).
  const double v0 = vin[0], v1 = vin[1], v2 = vin[2];
  const double horiz = v0 * st + v1 * ct;
  vout[0] = horiz * cp - v2 * sp;
  vout[1] = horiz * sp + v2 * cp;
  vout[2] = v0 * ct - v1 * st;
}

// car_sph_vect: Cartesian vector components to (radial, southward, eastward)
// at (lat, lon); the inverse rotation of sph_car_vect.
// Given:    r (not read); lat, lon  double  degrees; vin(3)  double
// Returned: vout(3)  double (may be vin itself)
extern "C" void car_sph_vect_(double* /*r*/, double* lat, double* lon, double* vin, double* vout) {
  const double rad = pi() / 180.0;
  const double theta = pi() / 2.0 - *lat * rad, phi = *lon * rad;
  const double st = std::sin(theta), ct = std::cos(theta);
  const double sp = std::sin(phi), cp = std::cos(phi);
  const double s = vin[0] * cp + vin[1] * sp;
  const double vr = s * st + vin[2] * ct;
  const double vt = s * ct - vin[2] * st;
  const double vp = vin[1] * cp - vin[0] * sp;
  vout[0] = vr;
  vout[1] = vt;
  vout[2] = vp;
}
