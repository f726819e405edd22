// The geodetic conversions for the library's own callers.
//
// Internal to the library (not part of the public C interface).
#ifndef KEST_FRAME_GEODETIC_HPP
#define KEST_FRAME_GEODETIC_HPP

#include <cmath>

#include "frame/frame_state.hpp"
#include "kest/frame.h"

namespace kest {

namespace geodetic_detail {

inline double pi() { return 4.0 * std::atan(1.0); }

// Most passes of the geodetic iteration. Anywhere beyond 0.01 Earth radii
// from the centre it ends within 10 passes (within 2 beyond 0.1); only near
// the cusps of the ellipsoid's evolute, some 43 km from the centre on the
// polar axis, does it swing between two latitudes for millions of passes.
constexpr int kGdzMaxPasses = 100;

// Below this cosine of the latitude the point lies within 1e-10 of its
// distance from the polar axis.
constexpr double kNearAxisCos = 1e-10;

// Height (Re) of the point (rho, z) above the foot of its ellipsoid normal at
// latitude phi, where n is the prime-vertical radius N and np = N (1 - e^2)
// (both Re; 1 and 1 give the distance from the centre minus 1). Off the axis
// rho / cos(phi) - N. Near the axis cos(phi) carries the rounding of phi
// (about 1e-16 rad) relative to its own size: at 1e-14 that is 1 % of the
// distance, tens of km, so there the same height is taken along z, as
// z / sin(phi) - N (1 - e^2), whose sine is exact to rounding.
//
// The height along z is kept out of line: inline, the compiler would take
// its sine together with the cosine of every pass (one sincos call in place
// of a cosine, a tenth of the time of a conversion), for a branch that only
// points a hair off the axis take.
double height_along_z(double z, double phi, double np);
// The height of the point (rho, z) (Re) as its projection on the ellipsoid
// normal of latitude phi, (rho, z).n - D / re. Out of line for the reason
// above: its sine and cosine would join the cosine of every pass.
double height_by_projection(double rho, double z, double phi);

inline double height_on_normal(double rho, double z, double phi, double n, double np) {
  const double c = std::cos(phi);
  if (std::fabs(c) < kNearAxisCos) [[unlikely]]
    return height_along_z(z, phi, np);
  return rho / c - n;
}

}  // namespace geodetic_detail

// geo_to_gdz: geo_gdz_ without its tests of the point and of the result,
// for callers that have tested the point themselves (the coordinate
// conversions and the placing of positions) and test the result. Inline,
// so that a conversion pays no call for it (see geo_gdz_ for its notes).
// Given:    xx, yy, zz  double  GEO, Earth radii (finite)
// Returned: lat, lon, alt as geo_gdz_ gives them; alt is infinite for a
//           point whose squared distance overflows.
// State:    none: the axes of the ellipsoid are the constants that
//           initize_ writes into gener, whose readers call initize_.
[[gnu::always_inline]] inline void geo_to_gdz(double xx, double yy, double zz, double* lat, double* lon,
                                              double* alt) {
  using namespace geodetic_detail;
  const double deg = 180.0 / pi();
  // The constants of gener: the square roots and quotients of the axes
  // below are folded.
  constexpr double a2 = kest::kGenerA2, b2 = kest::kGenerB2, re = kest::kGenerRe;
  *lon = std::atan2(yy, xx) * deg;
  const double rho = std::sqrt(xx * xx + yy * yy);
  double phi = std::atan2(zz, rho);
  // The geocentric latitude lies within +-90 degrees: its cosine is not
  // negative, and one test on it leads to both axis cases.
  const double c0 = std::cos(phi);
  double h;
  if (c0 < kNearAxisCos) [[unlikely]] {
    if (c0 < 1e-15) {
      *lat = phi * deg;
      *alt = std::fabs(zz) * re - std::sqrt(b2);
      return;
    }
    h = height_along_z(zz, phi, 1.0);
  } else {
    h = rho / c0 - 1.0;
  }
  double h0, phi0;
  int passes = 0;
  do {
    ++passes;
    h0 = h;
    phi0 = phi;
    const double s = std::sin(phi0);
    const double d = std::sqrt(a2 - (a2 - b2) * s * s);
    const double n = a2 / (d * re), np = b2 / (d * re);
    phi = std::atan2((n + h0) * zz, (np + h0) * rho);
    h = height_on_normal(rho, zz, phi, n, np);
  } while (std::fabs(h - h0) > 0.001 && std::fabs(phi - phi0) > 0.001 && passes < kGdzMaxPasses);
  // The loop may stop on a small change of latitude while the height, taken
  // as rho / cos(phi) - N close to 90 degrees, is still far off: thousands of
  // km for a point within some 20 km of the centre. Any normal meets the
  // ellipsoid between b and a from the centre, so the height of a point at r
  // along it lies between b - r and a + r in size; a height outside (with
  // 0.01 Re to spare for the stopping rule) is replaced by the projection of
  // the point on the normal of the latitude found, (rho, z).n - D / re.
  // r = sqrt(rho^2 + z^2) is at least max(rho, |z|) and (rho + |z|) / sqrt 2,
  // so at least r_low (0.92 r or more): a height within 1 + r_low of zero
  // and at least 1 - r_low in size lies within the bounds of r (the 0.01 Re
  // spare covers the rounding up to some 1e12 Re), and only a point near the
  // centre, beyond some 25 Re or with a height off needs r and the exact
  // test.
  const double az = std::fabs(zz);
  const double big = rho > az ? rho : az, mean = (rho + az) * 0.7071;
  const double r_low = big > mean ? big : mean;
  if (std::fabs(h) > r_low + 1.0 || std::fabs(h) < 1.0 - r_low || r_low > 1e12) [[unlikely]] {
    const double r = std::sqrt(rho * rho + zz * zz);
    const double h_above = std::sqrt(a2) / re + r + 0.01, h_below = std::sqrt(b2) / re - r - 0.01;
    if (std::fabs(h) > h_above || std::fabs(h) < h_below) h = height_by_projection(rho, zz, phi);
  }
  // Within some 60 km of the centre the height falls below -N (1 - e^2), the
  // second factor of the atan2 above turns negative, and the normal found
  // comes out in the far half-plane: a latitude beyond +-90 degrees at the
  // point's own longitude. The same normal, foot and height are latitude
  // +-180 - phi at the opposite longitude, a proper geodetic latitude that
  // gdz_geo takes back to the same point.
  if (std::fabs(phi) > 0.5 * pi()) {
    phi = std::copysign(pi(), phi) - phi;
    *lon = *lon > 0.0 ? *lon - 180.0 : *lon + 180.0;
  }
  *alt = h * re;
  *lat = phi * deg;
}

// gdz_to_geo: gdz_geo_ without its test of the inputs, for callers that
// have tested them. Finite inputs give a finite point: every term is at most
// the altitude over re. Inline, so that a conversion pays no call for it.
// Given:    lat, lon  double  degrees; alt  double  km (finite)
// Returned: x, y, z  double  GEO, Earth radii
// State:    none (the constants of gener, as geo_to_gdz).
[[gnu::always_inline]] inline void gdz_to_geo(double lat, double lon, double alt, double* x, double* y,
                                              double* z) {
  const double rad = (4.0 * std::atan(1.0)) / 180.0;
  const double phi = lat * rad, lam = lon * rad;
  const double sp = std::sin(phi), cp = std::cos(phi);
  // The constants of gener: a2 - b2 is folded.
  constexpr double a2 = kGenerA2, b2 = kGenerB2, re = kGenerRe;
  const double d = std::sqrt(a2 - (a2 - b2) * sp * sp);
  *z = (b2 / d + alt) * sp / re;
  const double rho = (a2 / d + alt) * cp / re;
  *x = rho * std::cos(lam);
  *y = rho * std::sin(lam);
}

}  // namespace kest

#endif
