// The SGP4/SDP4 core (sgp4unit): the gravity constant sets and the
// stand-alone sidereal time, the thresholds and settled constants of the
// initialisation, the error codes of a propagation, the resonance
// integrator's state between calls, the secular rates of the oblate Earth,
// and the published verification set. Each section keeps its helpers in a
// namespace of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kest/orbit.h"
#include "orbit/orbit_state.hpp"
#include "orbit/sgp4unit.hpp"
#include "sgp4_elements.hpp"

// ===========================================================================
// Gravity constant sets and the stand-alone sidereal time.
namespace constants_and_sidereal_time {

constexpr double pi = 3.14159265358979323846;
constexpr double twopi = 2.0 * pi;

// IAU 1982 mean sidereal time in degrees (Meeus, Astronomical Algorithms,
// eq. 12.4), an independent form of the same expression.
TEST(OrbitSiderealTime, GstimeAgainstDegreeForm) {
  double jd = 2451545.0;
  EXPECT_NEAR(gstime_(&jd), 67310.54841 / 86400.0 * twopi, 1e-12);
  EXPECT_NEAR(gstime_(&jd), 4.8949612128, 1e-10);
  for (double j : {2453101.828154745, 2433281.5, 2451544.7, 2488069.2}) {
    const double d = j - 2451545.0, t = d / 36525.0;
    double g = 280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000.0;
    g = std::fmod(g, 360.0);
    if (g < 0) g += 360.0;
    double jj = j;
    const double got = gstime_(&jj);
    EXPECT_GE(got, 0.0);
    EXPECT_LT(got, twopi);
    EXPECT_NEAR(got, g * pi / 180.0, 1e-8) << j;
  }
}

// Beyond about 2e107 days the cube of the Julian centuries overflows and the
// polynomial is infinite (or infinity minus infinity): no angle, the fill
// value, as for a date that is not a number. Far dates that still have a
// polynomial keep an angle in [0, 2 pi).
TEST(OrbitSiderealTime, GstimeOfADateWithoutAnAngleIsTheFillValue) {
  for (double j : {1.0e110, -1.0e110, 1.0e300, -1.0e300, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
    double jj = j;
    EXPECT_EQ(gstime_(&jj), -1.0e31) << j;
  }
  for (double j : {1.0e15, -1.0e15, 1.0e100}) {
    double jj = j;
    const double got = gstime_(&jj);
    EXPECT_GE(got, 0.0) << j;
    EXPECT_LT(got, twopi) << j;
  }
}

TEST(OrbitGravity, ConstantSets) {
  int set = 84;
  double tumin, r, xke, j2, j3, j4, j3oj2;
  getgravconst_(&set, &tumin, &r, &xke, &j2, &j3, &j4, &j3oj2);
  EXPECT_NEAR(xke, 0.0743668532, 1e-10);
  EXPECT_DOUBLE_EQ(tumin, 1.0 / xke);
  EXPECT_EQ(r, 6378.137);
  EXPECT_DOUBLE_EQ(j3oj2, -2.53215306e-6 / 0.00108262998905);
  set = 72;
  getgravconst_(&set, &tumin, &r, &xke, &j2, &j3, &j4, &j3oj2);
  EXPECT_NEAR(xke, 60.0 / std::sqrt(6378.135 * 6378.135 * 6378.135 / 398600.8), 1e-15);
  set = 721;
  getgravconst_(&set, &tumin, &r, &xke, &j2, &j3, &j4, &j3oj2);
  EXPECT_EQ(xke, 0.0743669161);
  // Any other set writes nothing.
  set = 73;
  double keep = 123.25;
  tumin = r = xke = j2 = j3 = j4 = j3oj2 = keep;
  getgravconst_(&set, &tumin, &r, &xke, &j2, &j3, &j4, &j3oj2);
  for (double x : {tumin, r, xke, j2, j3, j4, j3oj2}) EXPECT_EQ(x, keep);
}

}  // namespace constants_and_sidereal_time

// ===========================================================================
// Thresholds and settled constants of the SGP4/SDP4 core: the sidereal time of
// the epoch, the near-Earth/deep-space boundary, the resonance bands and the
// branches of the half-day eccentricity fits, the low-inclination guard of the
// luni-solar node terms, Lyddane's form of the periodics, the drag regimes,
// the retrograde-equatorial divisor and the bounds of the mean elements.
// Expected values are hand derivations from the model's formulas.
namespace initialisation_and_thresholds {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double deg = pi / 180.0;
constexpr double revday = 2.0 * pi / 1440.0;  // rev/day -> rad/min

struct Wgs84 {
  double tumin, radius, xke, j2, j3, j4, j3oj2;
  Wgs84() {
    int set = 84;
    getgravconst_(&set, &tumin, &radius, &xke, &j2, &j3, &j4, &j3oj2);
  }
};

// sgp4init_ with WGS-84; angles in degrees, mean motion in rad/min; returns
// the error code.
int init(double ecc, double incl_rad, double no, double bstar = 0.0, double argp = 30.0,
         double node = 40.0, double mo = 50.0, double epoch = 20000.5) {
  int set = 84, satn = 1, err = -1;
  double b = bstar, e = ecc, ep = epoch, w = argp * deg, i = incl_rad, m = mo * deg, n = no,
         o = node * deg;
  sgp4init_(&set, &satn, &b, &e, &ep, &w, &i, &m, &n, &o, &err);
  return err;
}

double next_up(double x) { return std::nextafter(x, 1.0e300); }
double next_down(double x) { return std::nextafter(x, -1.0e300); }

// An inclination near 54.7 degrees for which 3 cos^2 i - 1 is exactly 0 in
// double arithmetic: the Kozai-to-Brouwer correction of the mean motion then
// vanishes, and the mean motion given is the one the thresholds test.
double neutral_inclination() {
  const double x0 = std::acos(1.0 / std::sqrt(3.0));
  double up = x0, down = x0;
  for (int k = 0; k < 4000; ++k) {
    for (const double x : {up, down}) {
      const double c = std::cos(x);
      if (3.0 * (c * c) - 1.0 == 0.0) return x;
    }
    up = next_up(up);
    down = next_down(down);
  }
  return std::nan("");
}

}  // namespace

// Greenwich sidereal time of the epoch: 0h UT of the epoch day from the
// polynomial in Julian centuries from J2000, plus the rotation through the
// day, reduced by the model's 2 pi (6.28318530717959). Hand derivation in
// 40-digit decimal arithmetic with the model's constants as written: epoch 0
// (1949-12-31 00:00 UT, T0 = -0.50002737850787), 18:00 on that day, and
// 2004-10-04 06:00. Double arithmetic lands within 1.2e-14 of these.
TEST(Sgp4Thresholds, SiderealTimeOfTheEpoch) {
  struct Case {
    double epoch, gst;
  } const cases[] = {{0.0, 1.729447474907207},
                     {0.75, 0.1715532417269216},
                     {20000.25, 1.785187033221397}};
  for (const Case& c : cases) {
    int satn = 1, set = 84;
    double ecc = 0.001, epoch = c.epoch, incl = 0.5, no = 15.0 * revday;
    char method = 'x';
    double ainv, ao, con41, con42, cosio, cosio2, eccsq, omeosq, posq, rp, rteosq, sinio, gsto;
    initl_(&satn, &set, &ecc, &epoch, &incl, &no, &method, &ainv, &ao, &con41, &con42, &cosio,
           &cosio2, &eccsq, &omeosq, &posq, &rp, &rteosq, &sinio, &gsto);
    EXPECT_NEAR(gsto, c.gst, 1e-12) << c.epoch;
    EXPECT_EQ(method, 'n');
  }
}

// A period of exactly 225 minutes (2 pi / n with the model's pi) is deep
// space; the next larger mean motion is near-Earth.
TEST(Sgp4Thresholds, DeepSpaceFromAPeriodOf225Minutes) {
  const double incl = neutral_inclination();
  ASSERT_FALSE(std::isnan(incl));
  const double twopi_model = 2.0 * 3.14159265358979;
  double n225 = twopi_model / 225.0;
  while (twopi_model / n225 < 225.0) n225 = next_down(n225);
  while (twopi_model / next_up(n225) >= 225.0) n225 = next_up(n225);
  ASSERT_EQ(twopi_model / n225 >= 225.0, true);

  init(0.01, incl, n225);
  EXPECT_EQ(kest::elsetrec.mean_motion, n225) << "no Kozai correction at this inclination";
  EXPECT_EQ(kest::elsetrec.method, 'd');
  init(0.01, incl, next_up(n225));
  EXPECT_EQ(kest::elsetrec.method, 'n');
}

// One-day resonance for 0.0034906585 < n < 0.0052359877 rad/min (strict);
// half-day for 0.00826 <= n <= 0.00924 with e >= 0.5.
TEST(Sgp4Thresholds, ResonanceBands) {
  const double incl = neutral_inclination();
  ASSERT_FALSE(std::isnan(incl));
  struct Case {
    double n, e;
    int resonance;
  } const cases[] = {
      {0.0052359877, 0.01, 0},
      {next_down(0.0052359877), 0.01, 1},
      {0.0034906585, 0.01, 0},
      {next_up(0.0034906585), 0.01, 1},
      {0.00826, 0.5, 2},
      {next_down(0.00826), 0.5, 0},
      {0.00924, 0.5, 2},
      {next_up(0.00924), 0.5, 0},
      {0.0087, 0.4999, 0},
      {0.0087, 0.7, 2},
  };
  for (const Case& c : cases) {
    init(c.e, incl, c.n);
    ASSERT_EQ(kest::elsetrec.mean_motion, c.n);
    ASSERT_EQ(kest::elsetrec.method, 'd');
    EXPECT_EQ(kest::elsetrec.resonance, c.resonance) << c.n << " e " << c.e;
  }
}

// The half-day eccentricity fits switch at e <= 0.65 (G211 and the others of
// the first group), e <= 0.715 (G520 above 0.65) and e < 0.7 (G521, G532,
// G533). Every other factor of a resonance coefficient depends on the mean
// motion and the inclination only, so the ratio of a coefficient at e to the
// one at e = 0.6 is the ratio of the fits.
TEST(Sgp4Thresholds, HalfDayEccentricityFitBranches) {
  const double incl = neutral_inclination();
  ASSERT_FALSE(std::isnan(incl));
  const double n = 0.0087;
  auto g211a = [](double e) { return 3.616 - 13.2470 * e + 16.2900 * e * e; };
  auto g211b = [](double e) {
    return -72.099 + 331.819 * e - 508.738 * e * e + 266.724 * e * e * e;
  };
  auto g520lo = [](double e) {
    return -532.114 + 3017.977 * e - 5740.032 * e * e + 3708.2760 * e * e * e;
  };
  auto g520a = [](double e) { return 1464.74 - 4664.75 * e + 3763.64 * e * e; };
  auto g520b = [](double e) {
    return -5149.66 + 29936.92 * e - 54087.36 * e * e + 31324.56 * e * e * e;
  };
  auto g521a = [](double e) {
    return -822.71072 + 4568.6173 * e - 8491.4146 * e * e + 5337.524 * e * e * e;
  };
  auto g521b = [](double e) {
    return -51752.104 + 218913.95 * e - 309468.16 * e * e + 146349.42 * e * e * e;
  };

  init(0.6, incl, n);
  ASSERT_EQ(kest::elsetrec.resonance, 2);
  const double r2211 = kest::elsetrec.res_2211, r5220 = kest::elsetrec.res_5220,
               r5421 = kest::elsetrec.res_5421;

  struct Case {
    double e, g211, g520, g521;
  } const cases[] = {
      {0.65, g211a(0.65), g520lo(0.65), g521a(0.65)},
      {next_up(0.65), g211b(next_up(0.65)), g520a(next_up(0.65)), g521a(next_up(0.65))},
      {0.715, g211b(0.715), g520a(0.715), g521b(0.715)},
      {next_up(0.715), g211b(next_up(0.715)), g520b(next_up(0.715)), g521b(next_up(0.715))},
      {next_down(0.7), g211b(next_down(0.7)), g520a(next_down(0.7)), g521a(next_down(0.7))},
      {0.7, g211b(0.7), g520a(0.7), g521b(0.7)},
  };
  for (const Case& c : cases) {
    init(c.e, incl, n);
    ASSERT_EQ(kest::elsetrec.resonance, 2);
    const auto& s = kest::elsetrec;
    EXPECT_NEAR(s.res_2211 / r2211 * g211a(0.6), c.g211, 1e-7 * std::fabs(c.g211)) << c.e;
    EXPECT_NEAR(s.res_5220 / r5220 * g520lo(0.6), c.g520, 1e-7 * std::fabs(c.g520)) << c.e;
    EXPECT_NEAR(s.res_5421 / r5421 * g521a(0.6), c.g521, 1e-7 * std::fabs(c.g521)) << c.e;
  }
}

// Within 3 degrees (0.052359877 rad) of an equatorial orbit the luni-solar
// node terms are dropped; an equatorial orbit (sin i = 0) skips the
// divisions by sin i and keeps finite rates.
TEST(Sgp4Thresholds, LowInclinationDropsTheLuniSolarNodeTerms) {
  struct Case {
    double incl_deg;
    bool node_terms;
  } const cases[] = {{2.9, false}, {3.1, true}, {0.0, false}, {177.1, false}, {176.9, true}};
  for (const Case& c : cases) {
    init(0.0003, c.incl_deg * deg, 1.0027 * revday);
    const auto& s = kest::elsetrec;
    ASSERT_EQ(s.method, 'd');
    EXPECT_EQ(s.deep_node_rate != 0.0, c.node_terms) << c.incl_deg;
    EXPECT_TRUE(std::isfinite(s.deep_perigee_rate)) << c.incl_deg;
    EXPECT_TRUE(std::isfinite(s.deep_node_rate)) << c.incl_deg;
  }
}

// The periodics take Lyddane's form below 0.2 rad of perturbed inclination.
// With every luni-solar coefficient 0 but one, the direct form leaves a node
// of 7 rad as it is, while Lyddane's form reduces it modulo 2 pi first. In
// Lyddane's form a node just below pi pushed across it comes back above pi,
// within pi of the reduced node, not near -pi.
TEST(Sgp4Thresholds, LyddaneFormBelowAPerturbedInclinationOf0_2) {
  auto setup = [](double sol_i2, double sol_h2) {
    kest::elsetrec = kest::Elsetrec{};  // Sun and Moon at mean anomaly 0: f2 = -1/4, f3 = 0
    kest::elsetrec.sol_i2 = sol_i2;
    kest::elsetrec.sol_h2 = sol_h2;
  };
  struct Case {
    double incl, sol_i2;
    bool lyddane;
  } const cases[] = {
      {0.2, 0.0, false},
      {0.1999, 0.0, true},
      {0.2001, 0.0008, true},   // perturbed: 0.2001 - 0.0002 = 0.1999
      {0.1999, -0.0008, false}, // perturbed: 0.2001
  };
  for (const Case& c : cases) {
    setup(c.sol_i2, 0.0);
    double e = 0.1, i = c.incl, node = 7.0, argp = 1.0, m = 2.0;
    kest::dpper(0.0, 'n', e, i, node, argp, m);
    EXPECT_NEAR(i, c.incl - 0.25 * c.sol_i2, 1e-15);
    if (c.lyddane)
      EXPECT_NEAR(node, 7.0 - 2.0 * pi, 1e-12) << c.incl;
    else
      EXPECT_EQ(node, 7.0) << c.incl;
  }

  // Node pi - 0.001, inclination 0.1, node periodic 2e-4 (sol_h2 = -8e-4):
  // the perturbed direction (alpha, beta) lies just past pi.
  setup(0.0, -8.0e-4);
  double e = 0.1, i = 0.1, node = pi - 0.001, argp = 1.0, m = 2.0;
  const double ph = 2.0e-4, si = std::sin(0.1);
  const double alpha = si * std::sin(node) + ph * std::cos(node);
  const double beta = si * std::cos(node) - ph * std::sin(node);
  kest::dpper(0.0, 'n', e, i, node, argp, m);
  EXPECT_GT(node, pi);
  EXPECT_NEAR(node, std::atan2(alpha, beta) + 2.0 * pi, 1e-12);
}

// Drag regimes from the perigee height h: the simplified drag below 220 km
// (no D2..D4), and the density parameter s* = 78 km from 156 km up, h - 78
// below, 20 km at or below 98 km. s* follows from eta = a0 e / (a0 - s*).
TEST(Sgp4Thresholds, DragRegimesFromThePerigeeHeight) {
  const Wgs84 g;
  const double e = 0.01;
  bool seen_simple = false, seen_full = false;
  for (double h = 214.0; h <= 226.0; h += 0.5) {
    // Kozai mean motion of a0 = (1 + h/R)/(1 - e), near enough.
    const double a0 = (1.0 + h / g.radius) / (1.0 - e);
    init(e, 30.0 * deg, g.xke / std::pow(a0, 1.5), 1.0e-4);
    const auto& s = kest::elsetrec;
    const double ao = std::pow(g.xke / s.mean_motion, 2.0 / 3.0);
    const bool simple = ao * (1.0 - e) < 220.0 / g.radius + 1.0;
    EXPECT_EQ(s.simple_drag, simple ? 1 : 0) << h;
    EXPECT_EQ(s.drag_d2 == 0.0 && s.t3_coef == 0.0, simple) << h;
    (simple ? seen_simple : seen_full) = true;
  }
  EXPECT_TRUE(seen_simple && seen_full);

  for (double h : {80.0, 97.0, 110.0, 130.0, 155.0, 160.0, 300.0}) {
    const double a0 = (1.0 + h / g.radius) / (1.0 - e);
    init(e, 30.0 * deg, g.xke / std::pow(a0, 1.5), 1.0e-4);
    const auto& s = kest::elsetrec;
    const double ao = std::pow(g.xke / s.mean_motion, 2.0 / 3.0);
    const double perigee_km = (ao * (1.0 - e) - 1.0) * g.radius;
    const double sstar_km = (ao - ao * e / s.eta - 1.0) * g.radius;
    const double want = perigee_km >= 156.0 ? 78.0 : perigee_km > 98.0 ? perigee_km - 78.0 : 20.0;
    EXPECT_NEAR(sstar_km, want, 1e-6) << h;
  }
}

// C3 (hence the perigee drag) and the mean-anomaly drag need e > 1e-4.
TEST(Sgp4Thresholds, SmallEccentricityDropsC3AndTheMeanAnomalyDrag) {
  for (const double e : {1.0e-4, next_up(1.0e-4)}) {
    init(e, 51.6 * deg, 15.5 * revday, 1.0e-4);
    const auto& s = kest::elsetrec;
    const bool drag = e > 1.0e-4;
    EXPECT_EQ(s.perigee_drag != 0.0, drag) << e;
    EXPECT_EQ(s.m_drag != 0.0, drag) << e;
  }
}

// An inclination of 180 degrees (1 + cos i = 0) takes the small divisor in
// the long-period coefficient of the mean longitude. That divisor is the
// band's own bound, 1.5e-12, the smallest value of 1 + cos i the other branch
// ever divides by, so the coefficient is continuous at the band's edge and,
// with sin i below 1e-15 at 180 degrees, under 1e-6 by hand: the orbit
// propagates (code 0, a radius between perigee and apogee, in the equator
// plane) and its position at the epoch is the two-body position of its mean
// elements up to the short-period terms of order J2 (1e-3 rad). A divisor of
// 5e-19, the exact value of 1 + cos(pi - 1e-9), would make the coefficient
// 0.3 to 1.8 and turn the position by 0.7 to 4 degrees at e = 0.05.
// (180 degrees exactly, and as the radians of a two-line element's 180.0000.)
TEST(Sgp4Thresholds, RetrogradeEquatorialTakesTheSmallDivisor) {
  const Wgs84 g;
  for (const double incl : {3.141592653589793, 180.0 * 0.0174532925199433}) {
    ASSERT_LE(std::fabs(std::cos(incl) + 1.0), 1.5e-12);
    ASSERT_LT(std::fabs(std::sin(incl)), 1e-15);
    const double e = 0.05, n = 14.0 * revday, argp = 30.0, node = 40.0, mo = 50.0;
    EXPECT_EQ(init(e, incl, n, 0.0, argp, node, mo), 0) << incl;
    EXPECT_LT(std::fabs(kest::elsetrec.l_coef), 1e-6) << incl;
    const double a = std::pow(g.xke / kest::elsetrec.mean_motion, 2.0 / 3.0) * g.radius;
    for (double t : {0.0, 10.0, 45.0, 1440.0}) {
      int set = 84, err = -1;
      double r[3], v[3];
      sgp4_(&set, &t, r, v, &err);
      EXPECT_EQ(err, 0) << incl << " t " << t;
      const double rr = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
      EXPECT_NEAR(rr, a, a * (e + 0.002)) << incl << " t " << t;
      EXPECT_LT(std::fabs(r[2]), 1.0) << "stays in the equator plane";
      if (t != 0.0) continue;
      // Two-body position of the mean elements at the epoch (Kepler's
      // equation by Newton steps; the orbit plane is the equator, turned
      // over: the angles count clockwise seen from the north).
      const double M = mo * deg;
      double E = M;
      for (int k = 0; k < 50; ++k) E -= (E - e * std::sin(E) - M) / (1.0 - e * std::cos(E));
      const double nu = 2.0 * std::atan2(std::sqrt(1.0 + e) * std::sin(E / 2), std::sqrt(1.0 - e) * std::cos(E / 2));
      const double u = argp * deg + nu, W = node * deg;
      const double px = std::cos(W) * std::cos(u) - std::sin(W) * std::sin(u) * std::cos(incl);
      const double py = std::sin(W) * std::cos(u) + std::cos(W) * std::sin(u) * std::cos(incl);
      const double angle = std::acos((r[0] * px + r[1] * py) / std::hypot(r[0], r[1]) / std::hypot(px, py));
      EXPECT_LT(angle, 3.0e-3) << incl << ": " << angle / deg << " degrees from the two-body position";
    }
  }
}

// The bound of the mean semi-major axis is the single-precision 0.95
// (0.949999988079071): a mean axis of 0.94999999 passes, 0.9499999 is code 1.
// A mean eccentricity below 0 is replaced by 1e-6, after code 1 below -0.001,
// silently above. Checked at t = 0 on a record whose mean motion or
// eccentricity is set after the initialisation, at apogee (so that the
// radius stays above one Earth radius and no code 6 follows).
TEST(Sgp4Thresholds, BoundsOfTheMeanElements) {
  const Wgs84 g;
  int set = 84;
  auto at_epoch = [&](double* r, int& err) {
    double t = 0.0, v[3];
    sgp4_(&set, &t, r, v, &err);
  };
  struct Axis {
    double a;
    int code;
  } const axes[] = {{0.94999999, 0}, {0.9499999, 1}, {0.96, 0}};
  for (const Axis& c : axes) {
    ASSERT_EQ(init(0.1, 30.0 * deg, 14.0 * revday, 0.0, 30.0, 40.0, 180.0), 0);
    kest::elsetrec.mean_motion = g.xke / std::pow(c.a, 1.5);
    double r[3];
    int err = -1;
    at_epoch(r, err);
    EXPECT_EQ(err, c.code) << c.a;
  }

  double ref[3];
  int err = -1;
  ASSERT_EQ(init(0.1, 30.0 * deg, 14.0 * revday, 0.0, 30.0, 40.0, 180.0), 0);
  kest::elsetrec.eccentricity = 1.0e-6;
  at_epoch(ref, err);
  ASSERT_EQ(err, 0);
  struct Ecc {
    double e;
    int code;
  } const eccs[] = {{-0.0005, 0}, {-0.001, 0}, {-0.002, 1}};
  for (const Ecc& c : eccs) {
    ASSERT_EQ(init(0.1, 30.0 * deg, 14.0 * revday, 0.0, 30.0, 40.0, 180.0), 0);
    kest::elsetrec.eccentricity = c.e;
    double r[3];
    at_epoch(r, err);
    EXPECT_EQ(err, c.code) << c.e;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(r[k], ref[k]) << c.e;
  }
}

// The resonance integration steps 720 minutes at a time while the time left
// is at least 720 minutes, forward for t > 0 and backward otherwise.
TEST(Sgp4Thresholds, ResonanceIntegrationSteps) {
  struct Case {
    double t, grid;
  } const cases[] = {{0.0, 0.0},     {719.999, 0.0},     {720.0, 720.0},   {1439.999, 720.0},
                     {-719.999, 0.0}, {-720.0, -720.0}, {-1440.0, -1440.0}};
  for (const Case& c : cases) {
    init(0.0003, 0.05 * deg, 1.0027 * revday);
    ASSERT_EQ(kest::elsetrec.resonance, 1);
    int set = 84, err = -1;
    double t = c.t, r[3], v[3];
    sgp4_(&set, &t, r, v, &err);
    EXPECT_EQ(kest::elsetrec.res_time, c.grid) << c.t;
  }
}

}  // namespace initialisation_and_thresholds

// ===========================================================================
// The error codes of SGP4 and what it returns with them; a resonant set
// whatever the order of its calls; the WGS-84 and WGS-72 sets.
namespace errors {

namespace {

using namespace sgp4_test;

int prop(double t, double r[3], double v[3], int whichconst = 72) {
  int err = -1;
  sgp4_(&whichconst, &t, r, v, &err);
  return err;
}

// Element sets of the published verification file.
const Elements minotaur{28872, 2005, 333.02012661, 0.24476e-3, 0.0303955, 96.4736,
                        157.9986, 244.0492, 110.6523, 16.46015938};
const Elements e995{33333, 2005, 333.02012661, 0.10000e-3, 0.9950000, 96.4736,
                    157.9986, 244.0492, 110.6523, 4.00004038};

}  // namespace

// A negative semi-latus rectum leaves no state: all six outputs get the fill
// value, never the values of the previous call.
TEST(Sgp4Errors, Code4WritesFillNotPreviousValues) {
  EXPECT_EQ(init(e995), 5);  // perigee inside the Earth
  double r[3], v[3];
  ASSERT_EQ(prop(20.0, r, v), 0);
  ASSERT_GT(std::fabs(r[0]), 1.0);
  ASSERT_EQ(prop(25.0, r, v), 4);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(r[k], fill);
    EXPECT_EQ(v[k], fill);
  }
}

// A decayed satellite reports 6 together with its (sub-surface) position.
TEST(Sgp4Errors, Code6KeepsComputedPosition) {
  EXPECT_EQ(init(minotaur), 5);  // perigee 51 km below the surface
  double r[3], v[3];
  ASSERT_EQ(prop(55.0, r, v), 6);
  const double rad = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  EXPECT_GT(rad, 5000.0);
  EXPECT_LT(rad, 6378.135);
  EXPECT_LT(std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]), 30.0);
}

// Elements no orbit has are named by their cause, as the error table has
// it: an eccentricity of 1 or more (or below -0.001) is code 1, a mean
// motion of 0 or below code 2; with both, code 1 replaces the earlier 2. Not
// the code of the Kepler solution that such numbers defeat (7).
TEST(Sgp4Errors, ImpossibleElementsGiveTheirOwnCode) {
  struct Case {
    double ecc, n;  // rev/day
    int code;
  };
  const Case cases[] = {{1.0, 15.0, 1}, {1.5, 15.0, 1}, {-0.01, 15.0, 1},
                        {0.003, -2.0, 2}, {0.003, 0.0, 2}, {1.5, -2.0, 1}};
  for (const Case& c : cases) {
    Elements e = minotaur;
    e.ecc = c.ecc;
    e.n = c.n;
    EXPECT_EQ(init(e), c.code) << c.ecc << " " << c.n;
    double r[3], v[3];
    EXPECT_EQ(prop(60.0, r, v), c.code) << c.ecc << " " << c.n;
  }
}

// A B* of 1e59 (a two-digit exponent field read as 60) overflows the drag
// terms within a minute of the epoch: the eccentricity leaves its range
// (code 1) and the outputs are no numbers, so all six get the fill value.
TEST(Sgp4Errors, OverflowingDragGivesFillNotNaN) {
  Elements e = minotaur;
  e.ecc = 0.003;
  e.n = 15.0;
  e.bstar = 0.1e60;
  ASSERT_EQ(init(e), 0);
  for (double t : {1.0, 60.0, -1440.0}) {
    double r[3] = {1, 2, 3}, v[3] = {4, 5, 6};
    EXPECT_NE(prop(t, r, v), 0) << t;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(r[k], fill) << t;
      EXPECT_EQ(v[k], fill) << t;
    }
  }
}

// e = 0.9999 at mean anomaly 1e-4 rad: from the start value E = M the Newton
// steps are cut to 1 rad and then shrink by about a third per step (Kepler's
// function is nearly cubic here), so ten steps end with a last step of about
// 9e-5 rad (a hand iteration of the same scheme). The unsolved equation is
// reported (7) with the fill value, not used.
TEST(Sgp4Errors, UnsolvedKeplerIsReported) {
  const Elements hard{1, 2006, 100.0, 0.0, 0.9999, 0.0, 0.0, 0.0, 1.0e-4 / deg, 16.0};
  EXPECT_EQ(init(hard), 7);
  double r[3] = {1, 2, 3}, v[3] = {4, 5, 6};
  EXPECT_EQ(prop(0.0, r, v), 7);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(r[k], fill);
    EXPECT_EQ(v[k], fill);
  }
}

// The resonance integration carries its state between calls: the result at a
// time does not depend on the calls before it.
TEST(Sgp4Resonance, ResonantResultsIndependentOfCallOrder) {
  for (const Elements& e : {molniya, geo}) {
    ASSERT_EQ(init(e), 0);
    EXPECT_EQ(kest::elsetrec.method, 'd');
    EXPECT_EQ(kest::elsetrec.resonance, e.satnum == 8195 ? 2 : 1);
    double a[3], av[3], r[3], v[3];
    ASSERT_EQ(prop(2880.0, a, av), 0);
    ASSERT_EQ(prop(-1440.0, r, v), 0);
    ASSERT_EQ(prop(100.0, r, v), 0);
    ASSERT_EQ(prop(2880.0, r, v), 0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(r[k], a[k]);
      EXPECT_EQ(v[k], av[k]);
    }
  }
}

// The WGS-84 set differs from WGS-72 only in its constants: a near-Earth orbit
// moves by metres, not kilometres.
TEST(OrbitGravity, Wgs84CloseToWgs72) {
  const Elements leo{28057, 2006, 177.78615833, 0.35940e-4, 0.0000884, 98.4283,
                     247.6961, 88.1964, 271.9322, 14.35478080};
  double r72[3], v72[3], r84[3], v84[3];
  ASSERT_EQ(init(leo, 72), 0);
  ASSERT_EQ(prop(1440.0, r72, v72, 72), 0);
  ASSERT_EQ(init(leo, 84), 0);
  ASSERT_EQ(prop(1440.0, r84, v84, 84), 0);
  double d = 0;
  for (int k = 0; k < 3; ++k) d += (r84[k] - r72[k]) * (r84[k] - r72[k]);
  EXPECT_GT(std::sqrt(d), 1e-4);
  EXPECT_LT(std::sqrt(d), 5.0);
}

// An element set whose drag and secular terms cannot be formed (e > 1 and a
// negative mean motion) must not inherit the terms of the set before it: it
// reports a code and the fill value.
TEST(Sgp4Errors, NoStateLeaksFromPreviousSet) {
  ASSERT_EQ(init(molniya), 0);
  ASSERT_NE(kest::elsetrec.drag_c1, 0.0);
  const Elements bad{2, 2006, 100.0, 1e-4, 1.5, 30.0, 10.0, 20.0, 40.0, -2.0};
  EXPECT_NE(init(bad), 0);
  EXPECT_EQ(kest::elsetrec.drag_c1, 0.0);
  EXPECT_EQ(kest::elsetrec.resonance, 0);
  EXPECT_EQ(kest::elsetrec.method, 'n');
  double r[3], v[3];
  EXPECT_NE(prop(60.0, r, v), 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(r[k], fill);
}

}  // namespace errors

// ===========================================================================
// The resonance integrator keeps its state between calls: whatever the order
// of the times, every result equals, bit for bit, a fresh initialisation
// followed by a single call at that time (an integration from the epoch).
namespace resonance {

namespace {

using namespace sgp4_test;

// Position, velocity and code of one call, compared as bits (NaN-safe, and
// -0 differs from +0).
struct Result {
  double r[3], v[3];
  int err;
  bool operator==(const Result& o) const {
    return std::memcmp(r, o.r, sizeof r) == 0 && std::memcmp(v, o.v, sizeof v) == 0 &&
           err == o.err;
  }
};

Result prop(double t) {
  Result x{};
  int whichconst = 72;
  sgp4_(&whichconst, &t, x.r, x.v, &x.err);
  return x;
}

// Besides the Molniya and geostationary sets, from the published
// verification file: a second half-day resonant set (22674, e > 0.715, the
// other branch of the eccentricity fits), a second one-day resonant set
// (25954, propagated before its epoch there), and a non-resonant deep-space
// control (e = 0.79, 5.8-day period).
const Elements molniya2{22674, 2006, 176.55909107, 0.29868e-3, 0.7541712, 63.5035,
                        354.4452, 253.3264, 18.7754, 1.96679808};
const Elements geo2{25954, 2004, 39.68057285, 0.0, 0.0001765, 0.0004,
                    243.8136, 15.5294, 22.7134, 1.00271289};
const Elements control{20413, 2005, 363.79166667, 0.0, 0.7864447, 12.3514,
                       187.4253, 196.3027, 356.5478, 0.24690082};

// Times on both sides of the epoch: on and next to the 720-minute grid (where
// the stopping test of the integration flips), inside the first step, and
// minute steps a month out.
std::vector<double> test_times() {
  std::vector<double> ts{0.0, -0.0, 1.0, 719.999999, 720.0, 720.000001, 1440.0,
                         1439.5, 2160.0, 10000.0, 31.0 * 1440.0};
  for (int k = 1; k <= 62; k += 7) {
    const double g = 720.0 * k;
    for (double t : {g, std::nextafter(g, 0.0), std::nextafter(g, 2.0 * g), g + 359.0})
      ts.push_back(t);
  }
  for (int m = 0; m < 120; m += 7) ts.push_back(29.0 * 1440.0 + m);
  const size_t n = ts.size();
  for (size_t i = 0; i < n; ++i) ts.push_back(-ts[i]);
  std::sort(ts.begin(), ts.end());
  ts.erase(std::unique(ts.begin(), ts.end(),
                       [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }),
           ts.end());
  return ts;
}

// The result of each time from a fresh initialisation and a single call.
std::vector<Result> fresh_results(const Elements& e, const std::vector<double>& ts) {
  std::vector<Result> out;
  for (double t : ts) {
    EXPECT_EQ(init(e), 0) << e.satnum;
    out.push_back(prop(t));
  }
  return out;
}

// Propagates the times in the given order (indices into ts) without a new
// initialisation and compares every result with the fresh one.
void expect_order(const Elements& e, const std::vector<double>& ts,
                  const std::vector<Result>& want, const std::vector<size_t>& order,
                  const char* what) {
  for (size_t i : order) {
    const Result got = prop(ts[i]);
    ASSERT_TRUE(got == want[i]) << "satellite " << e.satnum << ", " << what << ", t "
                                << ts[i];
  }
}

}  // namespace

TEST(Sgp4Resonance, AnyOrderOfTimesGivesFreshResultsBitForBit) {
  const std::vector<double> ts = test_times();
  const size_t n = ts.size();
  std::vector<size_t> up(n);
  for (size_t i = 0; i < n; ++i) up[i] = i;
  const std::vector<size_t> down(up.rbegin(), up.rend());
  // Alternating across the epoch: outward by |t|, each time after its mirror
  // image (ts is sorted and symmetric).
  std::vector<size_t> across;
  for (size_t i = 0; i < n / 2; ++i) {
    across.push_back(n / 2 + i);
    across.push_back(n / 2 - 1 - i);
  }
  std::vector<size_t> shuffled = up;
  std::mt19937 rng(20060625);
  std::shuffle(shuffled.begin(), shuffled.end(), rng);

  for (const Elements& e : {molniya, molniya2, geo, geo2, control}) {
    const std::vector<Result> want = fresh_results(e, ts);
    // The sets propagate without a failure over these two months.
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(want[i].err, 0) << e.satnum << " t " << ts[i];
    EXPECT_EQ(kest::elsetrec.resonance,
              e.satnum == 20413 ? 0 : (e.satnum == 8195 || e.satnum == 22674 ? 2 : 1));

    ASSERT_EQ(init(e), 0);
    expect_order(e, ts, want, up, "increasing");
    expect_order(e, ts, want, down, "decreasing");
    expect_order(e, ts, want, across, "alternating across the epoch");
    expect_order(e, ts, want, shuffled, "random order");
    expect_order(e, ts, want, up, "repeated");  // each time right after itself
    // A fresh initialisation of the same set starts from the epoch again.
    ASSERT_EQ(init(e), 0);
    expect_order(e, ts, want, shuffled, "random order after a new initialisation");
  }
}

// Each time twice in a row, then one-minute steps a month out: the call at
// the same time continues from exactly the grid point it reached (no step).
TEST(Sgp4Resonance, RepeatedAndMinuteStepsMatchFreshResults) {
  std::vector<double> ts;
  for (int m = 0; m <= 1440 * 2; m += 1) ts.push_back(29.0 * 1440.0 + m);
  for (const Elements& e : {molniya, geo}) {
    std::vector<Result> want;
    for (size_t i = 0; i < ts.size(); i += 97) {
      ASSERT_EQ(init(e), 0);
      want.push_back(prop(ts[i]));
    }
    ASSERT_EQ(init(e), 0);
    size_t j = 0;
    for (size_t i = 0; i < ts.size(); ++i) {
      const Result a = prop(ts[i]);
      if (i % 97 != 0) continue;
      const Result b = prop(ts[i]);
      EXPECT_TRUE(a == want[j]) << e.satnum << " t " << ts[i];
      EXPECT_TRUE(b == want[j]) << e.satnum << " t " << ts[i] << " repeated";
      ++j;
    }
    // The integrator stands on the grid point at or just before the last time.
    EXPECT_EQ(kest::elsetrec.res_time, 720.0 * std::floor(ts.back() / 720.0));
  }
}

// A new element set never continues from the state of the set before it,
// even when the new time lies beyond the old state.
TEST(Sgp4Resonance, NewElementSetRestartsFromItsEpoch) {
  const double t = 31.0 * 1440.0;
  ASSERT_EQ(init(molniya), 0);
  const Result want_molniya = prop(t);
  ASSERT_EQ(init(molniya2), 0);
  const Result want_molniya2 = prop(t);
  EXPECT_FALSE(want_molniya2 == want_molniya);  // another set, another state

  ASSERT_EQ(init(molniya2), 0);
  prop(t + 2000.0);  // state of the other set, beyond t
  ASSERT_EQ(init(molniya), 0);
  EXPECT_EQ(kest::elsetrec.res_time, 0.0);
  EXPECT_TRUE(prop(t) == want_molniya);
  ASSERT_EQ(init(molniya), 0);
  prop(t + 2000.0);
  ASSERT_EQ(init(molniya2), 0);
  EXPECT_TRUE(prop(t) == want_molniya2);
}

// A time that is not a finite number, or one that a lost decimal point took
// centuries from the epoch, ends at once (the integration would never reach
// it, or only after billions of steps) with a failure code and the fill
// value, and leaves the state usable.
TEST(Sgp4Resonance, NonFiniteTimeEndsWithFillValue) {
  EXPECT_EXIT(
      {
        alarm(20);
        bool ok = true;
        for (const Elements& e : {molniya, geo}) {
          ok = ok && init(e) == 0;
          const Result before = prop(1440.0 * 5.0);
          for (double t : {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1.0e12, -1.0e19, 1.0e300}) {
            const Result x = prop(t);
            ok = ok && x.err != 0;
            for (int k = 0; k < 3; ++k) ok = ok && x.r[k] == fill && x.v[k] == fill;
          }
          ok = ok && prop(1440.0 * 5.0) == before;
        }
        std::exit(ok ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace resonance

// ===========================================================================
// Secular motion of the node and the perigee under the Earth's oblateness, as
// the propagated orbit shows it: the node regresses at -1.5 n J2 (Re/p)^2
// cos i (progresses for a retrograde orbit), the perigee turns at
// 0.75 n J2 (Re/p)^2 (5 cos^2 i - 1), standing still at the critical
// inclinations 63.43 and 116.57 degrees. The rates are measured from
// propagated states: the osculating node and perigee argument, averaged over
// 20 revolutions, 30 days apart.
//
// The first-order rates take n and a from the element set (Kepler's third
// law with the model's own xke); the model's second-order J2 and its J4 terms
// and its Brouwer mean motion move the rates by some 0.2 % of the node rate
// and 0.21 % of the perigee scale 3 n J2 (Re/p)^2 (measured), the short- and
// long-period terms that the averaging leaves by less. The tolerances, 0.5 %
// of the node rate and 1 % of the perigee scale, leave room for those and
// catch a sign, a factor or a quadrant of the node or the perigee gone wrong.
//
// References: D. Brouwer, Astron. J. 64, 378 (1959); D. A. Vallado,
// Fundamentals of Astrodynamics and Applications, 2nd ed., 2001, sec. 9.6.
namespace secular {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double d2r = pi / 180.0;

int wgs84 = 84;

// Mean of the osculating node and argument of perigee (radians) over 20
// revolutions from t0 (minutes), 100 states per revolution.
void mean_angles(double t0, double period, double& node, double& argp) {
  double sn = 0.0, cn = 0.0, sw = 0.0, cw = 0.0;
  for (int k = 0; k < 2000; ++k) {
    double t = t0 + k * period / 100.0, r[3], v[3];
    int error = 0;
    sgp4_(&wgs84, &t, r, v, &error);
    ASSERT_EQ(error, 0);
    double p, a, e, i, o, w, nu, m, u, l, pi_;
    rv2coe_(r, v, &p, &a, &e, &i, &o, &w, &nu, &m, &u, &l, &pi_);
    sn += std::sin(o);
    cn += std::cos(o);
    sw += std::sin(w);
    cw += std::cos(w);
  }
  node = std::atan2(sn, cn);
  argp = std::atan2(sw, cw);
}

TEST(Sgp4Secular, NodeAndPerigeeRatesOfTheOblateEarth) {
  double tumin, radius, xke, j2, j3, j4, j3oj2;
  getgravconst_(&wgs84, &tumin, &radius, &xke, &j2, &j3, &j4, &j3oj2);
  // 13 revolutions a day, e = 0.1 (perigee near 500 km, apogee near 2000 km).
  // Prograde and retrograde, both critical inclinations (arctan 2 and its
  // supplement).
  const double incs[] = {28.5, 51.6, 63.43494882292201, 98.0, 116.56505117707799, 151.5};
  const double n = 13.0 * 2.0 * pi / 1440.0, e = 0.1;  // rad/min
  const double span = 30.0 * 1440.0;                     // minutes
  for (double inc : incs) {
    int satn = 0, error = 0;
    double bstar = 0.0, ecc = e, epoch = 21000.0, argp = 40.0 * d2r, incl = inc * d2r,
           mo = 10.0 * d2r, no = n, node = 250.0 * d2r;
    sgp4init_(&wgs84, &satn, &bstar, &ecc, &epoch, &argp, &incl, &mo, &no, &node, &error);
    ASSERT_EQ(error, 0) << inc;

    const double a = std::pow(xke / n, 2.0 / 3.0), p = a * (1.0 - e * e);  // Earth radii
    const double c = std::cos(inc * d2r), k = n * j2 / (p * p);
    const double node_rate = -1.5 * k * c;                // rad/min
    const double perigee_rate = 0.75 * k * (5.0 * c * c - 1.0);
    const double perigee_scale = 3.0 * k;                 // the rate at i = 0

    double o0, w0, o1, w1;
    mean_angles(0.0, 2.0 * pi / n, o0, w0);
    mean_angles(span, 2.0 * pi / n, o1, w1);
    // The whole turns the angles made, from the expected change (in 30 days
    // the node turns by up to 2.5 rad, the perigee by up to 4.1 rad).
    auto turned = [](double d, double expected) {
      return d + 2.0 * pi * std::round((expected - d) / (2.0 * pi));
    };
    const double node_meas = turned(o1 - o0, node_rate * span) / span;
    const double perigee_meas = turned(w1 - w0, perigee_rate * span) / span;
    EXPECT_NEAR(node_meas, node_rate, 0.005 * std::fabs(node_rate)) << "inclination " << inc;
    EXPECT_NEAR(perigee_meas, perigee_rate, 0.01 * perigee_scale) << "inclination " << inc;
  }
}

}  // namespace

}  // namespace secular

// ===========================================================================
// The SGP4/SDP4 verification suite: 33 element sets propagated over their
// windows with the WGS-72 constants and compared row by row with the output of
// the reference implementation published with "Revisiting Spacetrack Report
// #3" (AIAA 2006-6753). Expected values come from that published file.
namespace verification {

namespace {

constexpr double deg = 3.14159265358979323846 / 180.0;

struct ElementSet {
  int satnum = 0;
  double epoch = 0;  // days from 1949-12-31 00:00 UT
  double bstar = 0, ecc = 0, incl = 0, node = 0, argp = 0, mo = 0, no = 0;
  double start = 0, stop = 0, step = 0;
};

struct Row {
  double t;
  double r[3], v[3];
};

struct Reference {
  int satnum;
  std::vector<Row> rows;
};

// Minimal fixed-column field readers for the two element lines.
double field(const std::string& s, size_t from, size_t len) {
  return std::stod(s.substr(from, len));
}

// "sMMMMMsE": signed five-digit mantissa with an implied leading decimal point
// and a signed one-digit power of ten (" 28098-4" = 0.28098e-4).
double implied(const std::string& s, size_t from) {
  std::string f = s.substr(from, 8);
  const char sign = f[0];
  const double mant = std::stod("0." + f.substr(1, 5));
  const int expo = std::stoi(f.substr(6, 2));
  return (sign == '-' ? -1.0 : 1.0) * mant * std::pow(10.0, expo);
}

// Days from 1949-12-31 00:00 UT to 1 January 00:00 of a year (1950..2056).
double days_to_year(int year) {
  double d = 1.0;
  for (int y = 1950; y < year; ++y) d += (y % 4 == 0) ? 366.0 : 365.0;
  return d;
}

std::vector<ElementSet> read_sets(const std::string& path) {
  std::ifstream in(path);
  std::vector<ElementSet> sets;
  std::string l1, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '1') {
      l1 = line;
      continue;
    }
    const std::string& l2 = line;
    ElementSet e;
    e.satnum = std::stoi(l1.substr(2, 5));
    int yy = std::stoi(l1.substr(18, 2));
    const int year = yy < 57 ? 2000 + yy : 1900 + yy;
    const double doy = field(l1, 20, 12);
    e.epoch = days_to_year(year) + doy - 1.0;
    e.bstar = implied(l1, 53);
    e.incl = field(l2, 8, 8) * deg;
    e.node = field(l2, 17, 8) * deg;
    e.ecc = std::stod("0." + l2.substr(26, 7));
    e.argp = field(l2, 34, 8) * deg;
    e.mo = field(l2, 43, 8) * deg;
    e.no = field(l2, 52, 11) * 2.0 * 3.14159265358979323846 / 1440.0;
    std::istringstream w(l2.substr(69));
    w >> e.start >> e.stop >> e.step;
    sets.push_back(e);
  }
  return sets;
}

std::vector<Reference> read_reference(const std::string& path) {
  std::ifstream in(path);
  std::vector<Reference> refs;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("xx") != std::string::npos) {
      refs.push_back({std::stoi(line), {}});
      continue;
    }
    std::istringstream s(line);
    Row r;
    if (s >> r.t >> r.r[0] >> r.r[1] >> r.r[2] >> r.v[0] >> r.v[1] >> r.v[2])
      refs.back().rows.push_back(r);
  }
  return refs;
}

// The times of the reference run: the epoch, then the window from start (one
// step on when start is 0) in steps, the last step cut to land on stop.
std::vector<double> times_of(const ElementSet& e) {
  std::vector<double> ts{0.0};
  double t = e.start == 0.0 ? e.step : e.start;
  while (t < e.stop - 1e-9) {
    ts.push_back(t);
    t += e.step;
  }
  ts.push_back(e.stop);
  return ts;
}

}  // namespace

// Each set: every reference row within 1e-5 km and 1e-8 km/s; the first
// nonzero error code at the time after the last row (when rows stop early)
// with the code that the physics of the set predicts. The near-equatorial
// geosynchronous sets 25954, 26900, 28626 and 33335 (inclinations of 0.0004
// to 0.0164 degrees) take the deep-space periodics through a perturbed
// inclination below zero, which the propagator reflects (sines and cosines
// of the reflected angle from those before it): their rows check that path.
TEST(Sgp4Verification, AllSetsMatchReferenceRows) {
  const std::string dir = std::string(KEST_TEST_DATA) + "/orbit/";
  const auto sets = read_sets(dir + "SGP4-VER.TLE");
  auto refs = read_reference(dir + "tcppver.out");
  ASSERT_EQ(sets.size(), 33u);
  ASSERT_EQ(refs.size(), 33u);

  // Expected outcomes of the sets that fail: the code of sgp4init and the code
  // of the first failing propagation (sets not listed: 0 at set-up, and a
  // nonzero code where the reference rows stop).
  //  22312, 28350  low perigee, drag shrinks the mean semi-major axis below
  //        0.95 Earth radii before the position reaches the surface: 1.
  //  28872 perigee 51 km below the surface (sub-orbital): 5 at set-up; then
  //        the computed radius drops below one Earth radius: 6.
  //  29141 decays within 440 minutes: 6.
  //  33333 e = 0.995 on a 2.6 Earth-radii orbit: perigee inside the Earth (5);
  //        the drag term drives the eccentricity past 1, so the semi-latus
  //        rectum goes negative: 4 (the case the element file marks for it).
  //  33334 mean motion 1e-5 rev/day: the luni-solar periodics scale with 1/n
  //        and throw the eccentricity past 1 at the epoch itself: 4 from the
  //        set-up's closing propagation and at t = 0.
  struct Outcome {
    int init_code, fail_code;
  };
  const std::map<int, Outcome> failing = {{22312, {0, 1}}, {28350, {0, 1}},
                                          {28872, {5, 6}}, {29141, {0, 6}},
                                          {33333, {5, 4}}, {33334, {4, 4}}};

  int whichconst = 72;
  for (size_t k = 0; k < sets.size(); ++k) {
    const ElementSet& e = sets[k];
    Reference& ref = refs[k];
    ASSERT_EQ(e.satnum, ref.satnum);
    // The file's row for 33334 is a stale copy of the previous set's last
    // row: the set fails at the epoch.
    if (e.satnum == 33334) ref.rows.clear();

    int satn = e.satnum, err = -1;
    double bstar = e.bstar, ecc = e.ecc, epoch = e.epoch, argp = e.argp, incl = e.incl,
           mo = e.mo, no = e.no, node = e.node;
    sgp4init_(&whichconst, &satn, &bstar, &ecc, &epoch, &argp, &incl, &mo, &no, &node, &err);
    const auto f = failing.find(e.satnum);
    const int want_init = f == failing.end() ? 0 : f->second.init_code;
    EXPECT_EQ(err, want_init) << "sgp4init, satellite " << e.satnum;

    // 33335 (e = 4e-7): the model here replaces only a negative eccentricity
    // by 1e-6, the reference any e below 1e-6; the documented difference is
    // up to about 0.05 km (0.045 km and 1.8e-6 km/s seen; with the
    // reference's rule the set agrees to 1e-8 km).
    const double rtol = e.satnum == 33335 ? 0.06 : 1e-5;
    const double vtol = e.satnum == 33335 ? 3e-6 : 1e-8;

    const auto ts = times_of(e);
    ASSERT_LE(ref.rows.size(), ts.size()) << e.satnum;
    for (size_t i = 0; i < ref.rows.size(); ++i) {
      const Row& row = ref.rows[i];
      ASSERT_NEAR(ts[i], row.t, 1e-6) << e.satnum;
      double t = ts[i], r[3], v[3];
      sgp4_(&whichconst, &t, r, v, &err);
      ASSERT_EQ(err, 0) << "satellite " << e.satnum << " t " << t;
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(r[c], row.r[c], rtol) << "satellite " << e.satnum << " t " << t;
        EXPECT_NEAR(v[c], row.v[c], vtol) << "satellite " << e.satnum << " t " << t;
      }
    }
    if (ref.rows.size() < ts.size()) {
      double t = ts[ref.rows.size()], r[3], v[3];
      sgp4_(&whichconst, &t, r, v, &err);
      EXPECT_NE(err, 0) << "satellite " << e.satnum << " should fail at t " << t;
      if (f != failing.end()) {
        EXPECT_EQ(err, f->second.fail_code) << "satellite " << e.satnum << " t " << t;
      }
    } else {
      EXPECT_TRUE(f == failing.end()) << "satellite " << e.satnum << " should fail";
    }
  }
}

}  // namespace verification
