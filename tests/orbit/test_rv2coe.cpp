// State vector to classical elements (rv2coe and its entry rv2coe_idl):
// round trips through a Kepler solution written here, the marker values of
// the orbit types, published and evaluated elements at fixed states, and
// states without value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kest/orbit.h"

namespace {

constexpr double mu = 398600.4418;
constexpr double pi = 3.14159265358979323846;
constexpr double undef = 999999.1;
constexpr double deg = pi / 180.0;

void expect_rel(double expected, double got, const char* what, int i) {
  if (expected == undef || expected == 999999.9 || expected == 0.0) {
    EXPECT_EQ(got, expected) << what << " [" << i << "]";
  } else {
    EXPECT_NEAR(got, expected, 1e-12 * std::fabs(expected)) << what << " [" << i << "]";
  }
}

struct Elements {
  double p, a, ecc, incl, node, argp, nu, m, arglat, truelon, lonper;
};

Elements coe(double r[3], double v[3]) {
  Elements e{};
  rv2coe_(r, v, &e.p, &e.a, &e.ecc, &e.incl, &e.node, &e.argp, &e.nu, &e.m, &e.arglat,
          &e.truelon, &e.lonper);
  return e;
}

// Position and velocity of an orbit (semi-latus rectum p km, e, angles rad)
// at true anomaly nu: perifocal vectors turned by node, inclination and
// argument of perigee.
void state(double p, double e, double i, double node, double argp, double nu, double r[3],
           double v[3]) {
  const double rr = p / (1.0 + e * std::cos(nu));
  const double X = rr * std::cos(nu), Y = rr * std::sin(nu);
  const double s = std::sqrt(mu / p);
  const double VX = -s * std::sin(nu), VY = s * (e + std::cos(nu));
  const double cO = std::cos(node), sO = std::sin(node), cw = std::cos(argp),
               sw = std::sin(argp), ci = std::cos(i), si = std::sin(i);
  const double m[3][2] = {{cO * cw - sO * sw * ci, -cO * sw - sO * cw * ci},
                          {sO * cw + cO * sw * ci, -sO * sw + cO * cw * ci},
                          {sw * si, cw * si}};
  for (int k = 0; k < 3; ++k) {
    r[k] = m[k][0] * X + m[k][1] * Y;
    v[k] = m[k][0] * VX + m[k][1] * VY;
  }
}

// True anomaly from the mean anomaly (Kepler's equation by Newton steps).
double true_from_mean(double e, double m) {
  if (e < 1.0) {
    double E = m;
    for (int k = 0; k < 50; ++k) E -= (E - e * std::sin(E) - m) / (1.0 - e * std::cos(E));
    return 2.0 * std::atan2(std::sqrt(1.0 + e) * std::sin(E / 2.0),
                            std::sqrt(1.0 - e) * std::cos(E / 2.0));
  }
  double H = std::asinh(m / e);
  for (int k = 0; k < 50; ++k) H -= (e * std::sinh(H) - H - m) / (e * std::cosh(H) - 1.0);
  return 2.0 * std::atan(std::sqrt((e + 1.0) / (e - 1.0)) * std::tanh(H / 2.0));
}

TEST(Rv2coe, InclinedOrbitsRoundTripThroughKepler) {
  struct Case {
    double a, e, i, node, argp, nu;
  };
  const std::vector<Case> cases = {
      {7000.0, 0.1, 0.9, 1.2, 2.5, 0.7},
      {26600.0, 0.74, 1.1, 4.9, 4.7, 3.9},
      {8000.0, 0.01, 2.5, 0.3, 5.5, 5.8},     // retrograde
      {-20000.0, 1.5, 0.5, 2.0, 1.0, 0.8},    // hyperbola, inside its asymptotes
      {-9000.0, 3.2, 1.4, 5.0, 0.2, -1.1},    // inbound: no mean anomaly, the marker
  };
  for (const auto& c : cases) {
    const double p = c.a * (1.0 - c.e * c.e);
    double r[3], v[3];
    state(p, c.e, c.i, c.node, c.argp, c.nu, r, v);
    const Elements e = coe(r, v);
    EXPECT_NEAR(e.p, p, 1e-8 * p);
    EXPECT_NEAR(e.a, c.a, 1e-8 * std::fabs(c.a));
    EXPECT_NEAR(e.ecc, c.e, 1e-12);
    EXPECT_NEAR(e.incl, c.i, 1e-12);
    EXPECT_NEAR(e.node, c.node, 1e-12);
    EXPECT_NEAR(e.argp, c.argp, 1e-10);
    EXPECT_NEAR(std::remainder(e.nu - c.nu, 2.0 * pi), 0.0, 1e-10);
    EXPECT_EQ(e.arglat, undef);
    EXPECT_EQ(e.truelon, undef);
    EXPECT_EQ(e.lonper, undef);
    if (c.e < 1.0) {
      EXPECT_GE(e.m, 0.0);
      EXPECT_LT(e.m, 2.0 * pi);
    }
    const bool inbound_open = c.e >= 1.0 && c.nu < 0.0;
    if (inbound_open) {
      EXPECT_EQ(e.m, 999999.9);
    }
    // Back to a position from the returned elements and mean anomaly (the
    // true anomaly where the mean anomaly is the marker).
    double r2[3], v2[3];
    state(e.p, e.ecc, e.incl, e.node, e.argp, inbound_open ? e.nu : true_from_mean(e.ecc, e.m),
          r2, v2);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(r2[k], r[k], 1e-7) << c.a;
      EXPECT_NEAR(v2[k], v[k], 1e-10) << c.a;
    }
  }
}

// An open orbit has its hyperbolic (e > 1.0001) or parabolic (1 <= e <=
// 1.0001) mean anomaly after perigee, from the half-angle forms
// tanh(F/2) = sqrt((e-1)/(e+1)) tan(nu/2), M = e sinh F - F, and Barker's
// M = D + D^3/3, D = tan(nu/2); before perigee (true anomaly counted in
// [0, 2 pi), above pi) the marker 999999.9.
TEST(Rv2coe, OpenOrbitsHaveAMeanAnomalyAfterPerigeeOnly) {
  struct Case {
    double p, e, nu;
  };
  const Case cases[] = {{16000.0, 1.5, 0.9}, {14000.0, 1.00005, 0.7}, {30000.0, 3.2, 1.2}};
  for (const Case& c : cases) {
    for (const double sign : {1.0, -1.0}) {
      SCOPED_TRACE(testing::Message() << "e " << c.e << ", nu " << sign * c.nu);
      double r[3], v[3];
      state(c.p, c.e, 0.7, 1.9, 2.3, sign * c.nu, r, v);
      const Elements e = coe(r, v);
      ASSERT_NEAR(e.ecc, c.e, 1e-9);
      if (sign < 0.0) {
        EXPECT_NEAR(e.nu, 2.0 * pi - c.nu, 1e-9);
        EXPECT_EQ(e.m, 999999.9);
        continue;
      }
      double m;
      if (c.e > 1.0001) {
        const double f = 2.0 * std::atanh(std::sqrt((c.e - 1.0) / (c.e + 1.0)) * std::tan(c.nu / 2.0));
        m = c.e * std::sinh(f) - f;
      } else {
        const double d = std::tan(c.nu / 2.0);
        m = d + d * d * d / 3.0;
      }
      EXPECT_NEAR(e.m, m, 1e-9 * (1.0 + std::fabs(m)));
    }
  }
}

TEST(Rv2coe, NoOrbitPlaneGivesTheMarkerEverywhere) {
  double r[3] = {7000.0, 0.0, 0.0};
  std::vector<std::vector<double>> vs = {{0, 0, 0}, {3.0, 0, 0}, {-1.5, 0, 0}};
  for (auto& vv : vs) {
    const Elements e = coe(r, vv.data());
    for (double x : {e.p, e.a, e.ecc, e.incl, e.node, e.argp, e.nu, e.m, e.arglat, e.truelon,
                     e.lonper})
      EXPECT_EQ(x, undef);
  }
}

TEST(Rv2coe, CircularEquatorial) {
  const double rr = 42164.0, vc = std::sqrt(mu / rr);
  double r[3] = {rr, 0.0, 0.0};
  double v[3] = {0.0, vc, 0.0};
  Elements e = coe(r, v);
  EXPECT_NEAR(e.p, rr, 1e-6);
  EXPECT_NEAR(e.a, rr, 1e-6);
  EXPECT_EQ(e.incl, 0.0);
  EXPECT_EQ(e.truelon, 0.0);
  for (double x : {e.node, e.argp, e.nu, e.arglat, e.lonper}) EXPECT_EQ(x, undef);
  EXPECT_EQ(e.m, 0.0);  // the anomaly counted from the x axis
  // Retrograde: inclination pi, true longitude reflected to 2 pi.
  v[1] = -vc;
  e = coe(r, v);
  EXPECT_NEAR(e.incl, pi, 1e-15);
  EXPECT_DOUBLE_EQ(e.truelon, 2.0 * pi);
  // A point 120 degrees round, retrograde: motion clockwise, so 240 degrees
  // counted along the motion.
  double r3[3] = {rr * std::cos(2.0 * pi / 3.0), rr * std::sin(2.0 * pi / 3.0), 0.0};
  double v3[3] = {vc * std::sin(2.0 * pi / 3.0), -vc * std::cos(2.0 * pi / 3.0), 0.0};
  e = coe(r3, v3);
  EXPECT_NEAR(e.truelon, 4.0 * pi / 3.0, 1e-12);
  EXPECT_NEAR(e.m, 4.0 * pi / 3.0, 1e-12);
}

TEST(Rv2coe, CircularInclinedCarriesTheArgumentOfLatitude) {
  const double rr = 7200.0, i = 0.9, node = 2.2, u = 1.3;
  double r[3], v[3];
  state(rr, 0.0, i, node, 0.0, u, r, v);
  const Elements e = coe(r, v);
  EXPECT_NEAR(e.arglat, u, 1e-7);
  EXPECT_NEAR(e.node, node, 1e-12);
  EXPECT_NEAR(e.incl, i, 1e-12);
  for (double x : {e.nu, e.argp, e.truelon, e.lonper}) EXPECT_EQ(x, undef);
  EXPECT_EQ(e.m, e.arglat);
}

TEST(Rv2coe, EllipticalEquatorialCarriesTheLongitudeOfPerigee) {
  // Perigee 50 degrees from x, satellite 30 degrees past perigee.
  const double a = 9000.0, ecc = 0.2, lp = 50.0 * pi / 180.0, nu = 30.0 * pi / 180.0;
  const double p = a * (1.0 - ecc * ecc);
  double r[3], v[3];
  state(p, ecc, 0.0, 0.0, lp, nu, r, v);
  Elements e = coe(r, v);
  EXPECT_NEAR(e.lonper, lp, 1e-12);
  EXPECT_NEAR(e.nu, nu, 1e-12);
  for (double x : {e.node, e.argp, e.arglat, e.truelon}) EXPECT_EQ(x, undef);
  // The same orbit flown backwards (inclination pi): the longitude of
  // perigee is counted along the motion, 2 pi - 50 degrees.
  for (double& x : v) x = -x;
  e = coe(r, v);
  EXPECT_NEAR(e.incl, pi, 1e-15);
  EXPECT_NEAR(e.lonper, 2.0 * pi - lp, 1e-12);
}

TEST(Rv2coe, EscapeSpeedGivesTheInfiniteAxisMarker) {
  // The energy v^2/2 - mu/r must come within 1e-8 of zero: r and v chosen
  // as exact binary values, v^2 = 2 mu / r.
  double r[3] = {0.0, 0.0, 0.0}, v[3] = {0.0, 0.0, 0.0};
  r[0] = 2.0 * mu / 64.0;  // v = 8 km/s
  v[1] = 8.0;
  v[2] = 0.0;
  Elements e = coe(r, v);
  EXPECT_EQ(e.a, 999999.9);
  EXPECT_NEAR(e.p, 2.0 * r[0], 1e-6);  // parabola: p = 2 q
  EXPECT_NEAR(e.ecc, 1.0, 1e-12);
}

// Elements at fixed states, evaluated by
// tests/reference/orbit/elements_reference.py (the published algorithm,
// written apart from this library; tolerance 1e-12 relative, markers and
// exact zeros exactly). The first state is the textbook example of Vallado
// (Fundamentals of Astrodynamics and Applications, example 2-5), whose
// published elements p 11067.790 km, a 36127.343 km, e 0.832853, i 87.870,
// node 227.89, argument of perigee 53.38 and true anomaly 92.335 degrees the
// table reproduces.
TEST(Rv2coe, StateVectorsToPublishedAndEvaluatedElements) {
  struct Case {
    double r[3], v[3];
    double out[11];  // P, A, Ecc, Incl, Omega, Argp, Nu, M, ArgLat, TrueLon, LonPer
  };
  const Case cases[] = {
      // Elliptical inclined.
      {{6524.834, 6862.875, 6448.296},
       {4.901327, 5.533756, -1.976341},
       {11067.798342661821, 36127.337619678605, 0.8328533984875214, 1.5336055626394494,
        3.9775750028016947, 0.9317428102408554, 1.6115525008444038, 0.1327277825877216, undef,
        undef, undef}},
      // Elliptical equatorial, prograde, at perigee.
      {{7000.0, 0.0, 0.0},
       {0.0, 8.5, 0.0},
       {8881.701144165667, 9573.493338347183, 0.26881444916652386, 0.0, undef, undef, 0.0, 0.0,
        undef, undef, 0.0}},
      // Elliptical equatorial, retrograde: the longitude of perigee reflected.
      {{-7000.0, 100.0, 0.0},
       {0.5, 8.6, 0.0},
       {9107.02076396946, 10049.37015906629, 0.30622211828110074, 3.141592653589793, undef,
        undef, 6.095951293988452, 6.188256652388292, undef, undef, 3.3431114093683236}},
      // Hyperbola, outbound: negative axis, hyperbolic mean anomaly.
      {{7000.0, 1000.0, 2000.0},
       {1.0, 11.0, 4.0},
       {16999.479401981935, -13505.149375846137, 1.5029106987517242, 0.3942989470949289,
        5.677640643574616, 0.2796173444451131, 0.5077067496407099, 0.12071216994503087, undef,
        undef, undef}},
  };
  // The published values of the textbook example, to their digits.
  {
    double r[3] = {6524.834, 6862.875, 6448.296}, v[3] = {4.901327, 5.533756, -1.976341};
    const Elements e = coe(r, v);
    EXPECT_NEAR(e.p, 11067.790, 0.01);
    EXPECT_NEAR(e.a, 36127.343, 0.01);
    EXPECT_NEAR(e.ecc, 0.832853, 1e-6);
    EXPECT_NEAR(e.incl / deg, 87.870, 1e-3);
    EXPECT_NEAR(e.node / deg, 227.89, 0.01);
    EXPECT_NEAR(e.argp / deg, 53.38, 0.01);
    EXPECT_NEAR(e.nu / deg, 92.335, 1e-3);
  }
  for (const auto& c : cases) {
    double r[3] = {c.r[0], c.r[1], c.r[2]}, v[3] = {c.v[0], c.v[1], c.v[2]};
    double o[11];
    rv2coe_(r, v, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10]);
    for (int i = 0; i < 11; ++i) expect_rel(c.out[i], o[i], "rv2coe", i);
  }
}

// A component of the state that is not a finite number or is the fill
// value, and a state whose squares overflow (1e300 km at 1e300 km/s): the
// fill value in all eleven outputs, never NaN or infinity, nor elements of
// an orbit of -1e31 km.
TEST(Rv2coe, InputsWithoutValueGiveTheFillValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double good[6] = {7000.0, -1200.0, 300.0, 1.0, 7.2, 0.5};
  std::vector<std::vector<double>> states;
  for (int k = 0; k < 6; ++k)
    for (double bad : {nan, inf, -inf, -1.0e31}) {
      std::vector<double> s(good, good + 6);
      s[k] = bad;
      states.push_back(s);
    }
  states.push_back({1.0e300, 0.0, 0.0, 0.0, 1.0e300, 0.0});
  for (auto& s : states) {
    const Elements e = coe(&s[0], &s[3]);
    for (double x : {e.p, e.a, e.ecc, e.incl, e.node, e.argp, e.nu, e.m, e.arglat, e.truelon,
                     e.lonper})
      EXPECT_EQ(x, -1.0e31) << s[0] << " " << s[1] << " " << s[2] << " " << s[3] << " " << s[4]
                            << " " << s[5];
  }
}

TEST(Rv2coe, EntryPassesTheAddressesAndReturns9_9) {
  double r[3] = {7000.0, 100.0, 1300.0}, v[3] = {-0.5, 7.1, 1.9};
  const Elements direct = coe(r, v);
  Elements viaidl{};
  void* argv[13] = {r, v, &viaidl.p, &viaidl.a, &viaidl.ecc, &viaidl.incl, &viaidl.node,
                    &viaidl.argp, &viaidl.nu, &viaidl.m, &viaidl.arglat, &viaidl.truelon,
                    &viaidl.lonper};
  EXPECT_FLOAT_EQ(rv2coe_idl_(13, argv), 9.9f);
  EXPECT_EQ(viaidl.a, direct.a);
  EXPECT_EQ(viaidl.m, direct.m);
  EXPECT_EQ(viaidl.lonper, direct.lonper);
}

}  // namespace
