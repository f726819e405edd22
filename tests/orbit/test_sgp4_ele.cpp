// The element orbit driver (sgp4_ele1_ and its entry sgp4_ele) and the
// element-set conversions of its source (sgp4_ele): the five sets of one
// orbit give the same positions, the mean elements keep a geostationary
// orbit over its longitude and a state vector on its radius, the trace
// lines, the row windows, the 100000-row cut, the inputs without value and
// the rows of a failed propagation; then each conversion, the fifth and
// sixth element normalisation and their values (some evaluated by
// tests/reference/orbit/elements_reference.py). Each part keeps its
// constants in a namespace of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kest/orbit.h"
#include "support.hpp"

// ===========================================================================
// The driver.
namespace driver {

namespace {

constexpr double re = 6378.137;
constexpr double mu = 398600.4418;
constexpr double pi = 3.14159265358979323846;
constexpr double d2r = pi / 180.0;
constexpr int rows_max = 100000;

// The caller's side of one sgp4_ele call: epoch, elements, window, arrays
// (one spare entry past the 100000 to see that nothing is written there).
struct EleCall {
  int sys = 5;
  int iyr = 2008, imon = 3, iday = 15, ihr = 6, imin = 30;
  double sec = 0.0;
  double e[6] = {};
  int opts[5] = {1, 1, 5, 0, 0};
  double start = 0.0, stop = 3600.0, step = 60.0;
  std::vector<int> year = std::vector<int>(rows_max + 1, -7), doy = std::vector<int>(rows_max + 1, -7);
  std::vector<double> ut = std::vector<double>(rows_max + 1, -7.0),
                      x1 = std::vector<double>(rows_max + 1, -7.0),
                      x2 = std::vector<double>(rows_max + 1, -7.0),
                      x3 = std::vector<double>(rows_max + 1, -7.0);
  std::string out;  // standard output of the call
  void run() {
    void* argv[23] = {&sys,     &iyr,    &imon,  &iday,      &ihr,      &imin,      &sec,     &e[0],
                      &e[1],    &e[2],   &e[3],  &e[4],      &e[5],     opts,       &start,   &stop,
                      &step,    year.data(), doy.data(), ut.data(), x1.data(), x2.data(), x3.data()};
    testing::internal::CaptureStdout();
    const float rc = sgp4_ele_(23, argv);
    out = testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(rc, 9.9f);
  }
};

// One orbit: inclination 51.6, perigee 400 km, apogee 1200 km, node 120,
// argument of perigee 70, mean anomaly 30 degrees at 2008-03-15 06:30.
constexpr double inc = 51.6, hp = 400.0, ha = 1200.0, node = 120.0, argp = 70.0, m0 = 30.0;
const double a_re = 1.0 + (hp + ha) / (2.0 * re);      // Earth radii
const double ecc = (ha - hp) / (2.0 * a_re * re);

double true_anomaly_deg() {
  double E = m0 * d2r;
  for (int k = 0; k < 50; ++k) E -= (E - ecc * std::sin(E) - m0 * d2r) / (1 - ecc * std::cos(E));
  return 2.0 * std::atan2(std::sqrt(1 + ecc) * std::sin(E / 2), std::sqrt(1 - ecc) * std::cos(E / 2)) / d2r;
}

EleCall reference() {
  EleCall c;
  c.e[0] = inc; c.e[1] = hp; c.e[2] = ha; c.e[3] = node; c.e[4] = argp; c.e[5] = m0;
  c.run();
  return c;
}

void expect_same_positions(const EleCall& a, const EleCall& b, const char* what) {
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(a.ut[i], b.ut[i]) << what;
    EXPECT_NEAR(a.x1[i], b.x1[i], 1e-8) << what << " row " << i;
    EXPECT_NEAR(a.x2[i], b.x2[i], 1e-8) << what << " row " << i;
    EXPECT_NEAR(a.x3[i], b.x3[i], 1e-8) << what << " row " << i;
  }
}

TEST(EleDriver, FiveElementSetsOfOneOrbitGiveTheSamePositions) {
  const EleCall ref = reference();
  ASSERT_NEAR(ref.x1[0] * ref.x1[0] + ref.x2[0] * ref.x2[0] + ref.x3[0] * ref.x3[0], 1.2, 0.3);

  EleCall classical;  // a in Earth radii, e
  double c6[6] = {a_re, ecc, inc, node, argp, m0};
  std::copy(c6, c6 + 6, classical.e);
  classical.opts[0] = 2;
  classical.run();
  expect_same_positions(ref, classical, "classical");

  EleCall mean;  // mean motion, rev/day, from Kepler's third law
  const double a_km = a_re * re;
  double m6[6] = {std::sqrt(mu / (a_km * a_km * a_km)) * 86400.0 / (2.0 * pi), ecc, inc, node, argp, m0};
  std::copy(m6, m6 + 6, mean.e);
  mean.opts[0] = 5;
  mean.run();
  expect_same_positions(ref, mean, "mean");

  EleCall sv;  // position and velocity at the epoch
  {
    const double p = a_km * (1 - ecc * ecc), nu = true_anomaly_deg() * d2r;
    const double r = p / (1 + ecc * std::cos(nu)), s = std::sqrt(mu / p);
    const double X = r * std::cos(nu), Y = r * std::sin(nu), VX = -s * std::sin(nu),
                 VY = s * (ecc + std::cos(nu));
    const double cO = std::cos(node * d2r), sO = std::sin(node * d2r), cw = std::cos(argp * d2r),
                 sw = std::sin(argp * d2r), ci = std::cos(inc * d2r), si = std::sin(inc * d2r);
    const double m[3][2] = {{cO * cw - sO * sw * ci, -cO * sw - sO * cw * ci},
                            {sO * cw + cO * sw * ci, -sO * sw + cO * cw * ci},
                            {sw * si, cw * si}};
    for (int k = 0; k < 3; ++k) {
      sv.e[k] = m[k][0] * X + m[k][1] * Y;
      sv.e[k + 3] = m[k][0] * VX + m[k][1] * VY;
    }
  }
  sv.opts[0] = 3;
  sv.run();
  expect_same_positions(ref, sv, "state vector");

  EleCall solar;  // local times of apogee and node
  {
    // Epoch JD 2454540.5 + 6.5/24: day 5918 from 1992-01-01 (JD 2448622.5),
    // 18.5 hours after the noon before.
    const float sf = 6.594703f + 0.06570982f * 5918.0f;
    const double he = static_cast<double>(sf) + 18.5 * 0.002737910021096468;
    const double hi = node / 15.0 + 6.0 - he;
    const double ha_lt = argp / 15.0 - 18.0 + hi;
    double s6[6] = {inc, hp, ha, ha_lt, hi, m0};
    std::copy(s6, s6 + 6, solar.e);
  }
  solar.opts[0] = 4;
  solar.run();
  expect_same_positions(ref, solar, "solar");

  for (EleCall* c : {&classical, &mean, &sv, &solar}) {
    EXPECT_EQ(c->opts[0], 1);
    EXPECT_EQ(c->opts[1], 1);
    EXPECT_EQ(c->opts[2], 5);
  }
  // The caller's elements come back as given.
  EXPECT_EQ(classical.e[0], a_re);
  EXPECT_EQ(mean.e[0], m6[0]);
}

TEST(EleDriver, FifthAndSixthElementKindsGiveTheSamePositions) {
  const EleCall ref = reference();
  const double nu = true_anomaly_deg();
  const double a_km = a_re * re, T = 2.0 * pi * std::sqrt(a_km * a_km * a_km / mu);
  struct Kind {
    int fifth, sixth;
    double e5, e6;
  };
  const Kind kinds[] = {
      {2, 5, node + argp, m0},               // longitude of perigee
      {1, 1, argp, -m0 / 360.0 * T},         // time of perigee passage
      {1, 2, argp, nu},                      // true anomaly
      {1, 3, argp, nu + argp},               // argument of latitude
      {2, 4, node + argp, nu + argp + node}, // true longitude, with PI
  };
  for (const Kind& k : kinds) {
    EleCall c;
    double e6[6] = {inc, hp, ha, node, k.e5, k.e6};
    std::copy(e6, e6 + 6, c.e);
    c.opts[1] = k.fifth;
    c.opts[2] = k.sixth;
    c.run();
    expect_same_positions(ref, c, "kind");
  }
}

// A mean set of one revolution per sidereal day (1.00273790935 rev/day),
// circular and equatorial, is a geostationary orbit: it stays over its
// longitude. The SGP4 model's own drift for such a set, from the mean-element
// theory (J2 and the lunar and solar terms), is 0.003 to 0.012 degree a day;
// a mean motion 0.58 % too large drifts 2.1 degrees a day east. Its height
// above the equator is a - 6378.137 km with a = (GM T^2 / 4 pi^2)^(1/3) =
// 42164.17 km, 35786.03 km; the mean/osculating difference of J2 is 0.5 R J2
// / a = 0.5 km there, the lunar and solar periodics of the deep-space terms
// add a few km. 5 km holds both and tells them from the 164 km by which an
// orbit 0.386 % too small sits low.
TEST(EleDriver, AGeostationaryMeanSetStaysOverItsLongitude) {
  EleCall c;
  c.sys = 0;  // GDZ: altitude km, latitude, longitude degrees
  double e6[6] = {1.00273790935, 0.0, 0.0, 0.0, 0.0, 0.0};
  std::copy(e6, e6 + 6, c.e);
  c.opts[0] = 5;
  c.start = 86400.0;
  c.stop = 31.0 * 86400.0;
  c.step = 86400.0;
  c.run();
  const double mu_t = mu * 86164.0905 * 86164.0905 / (4.0 * pi * pi);
  const double height = std::cbrt(mu_t) - re;
  ASSERT_NEAR(height, 35786.03, 0.01);
  for (int k = 0; k <= 30; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(c.x1[k], height, 5.0);
    EXPECT_LE(std::fabs(std::remainder(c.x3[k] - c.x3[0], 360.0)), 0.02 * std::max(k, 1));
  }
}

// A circular state vector at 700 km, at the ascending node: the propagated
// orbit passes through the state's own radius at its epoch, to within what
// taking the osculating elements as mean ones allows. The row is taken
// 1 ms after the epoch (7.5 m along the orbit). To first order in J2, for a
// circular orbit of radius a (Earth radii of R = 6378.137 km) at
// inclination i, the model's radius differs from the mean semi-major axis by
// its short-period term R J2 / a (-0.75 (3 cos^2 i - 1) + 0.25 sin^2 i cos 2u),
// and the mean axis from a by the Kozai-to-Brouwer step of the mean motion,
// (2/3) del a with del = 0.75 J2 (3 cos^2 i - 1) / a^2: together
// R J2 / a (-0.25 (3 cos^2 i - 1) + 0.25 sin^2 i cos 2u), at most 0.5 R J2 / a
// = 3.1 km. The test allows twice that, R J2 / a = 6.2 km, for the terms of
// higher order; an orbit 0.386 % too small comes back some 27 km low.
TEST(EleDriver, ACircularStateVectorPassesThroughItsOwnRadius) {
  const double j2 = 0.00108262998905;
  const double r = re + 700.0, v = std::sqrt(mu / r);
  const double bound = re * j2 / (r / re);
  ASSERT_NEAR(bound, 6.2, 0.05);
  for (const double inc : {0.0, 28.5, 51.6, 98.0, 140.0}) {
    SCOPED_TRACE(inc);
    EleCall c;
    const double ci = std::cos(inc * d2r), si = std::sin(inc * d2r);
    double e6[6] = {r, 0.0, 0.0, 0.0, v * ci, v * si};
    std::copy(e6, e6 + 6, c.e);
    c.opts[0] = 3;
    c.start = c.stop = 0.001;
    c.run();
    ASSERT_EQ(c.year[0], 2008);
    const double x = c.x1[0] * 6371.2, y = c.x2[0] * 6371.2, z = c.x3[0] * 6371.2;
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), r, bound);
  }
}

// Rows dated outside 1901-2099: the sidereal time and the sun are not known
// there, so a row in a system turned with them (GDZ, GEO, GSM here) holds the
// fill value, with its date; GEI, the propagator's own frame, needs neither
// and keeps the orbit: at 1900 and 2100 the same radius as at 2008, the
// epoch's elements being the same.
TEST(EleDriver, RowsOutsideTheSunYearsHoldTheFillValueWhereTheSunIsNeeded) {
  const double fill = -1.0e31;
  EleCall ref;
  ref.e[0] = inc; ref.e[1] = hp; ref.e[2] = ha; ref.e[3] = node; ref.e[4] = argp; ref.e[5] = m0;
  ref.run();
  for (const int year : {1900, 2100}) {
    for (const int sys : {0, 1, 2, 5}) {
      SCOPED_TRACE(testing::Message() << year << " sys " << sys);
      EleCall c;
      c.iyr = year;
      c.sys = sys;
      c.e[0] = inc; c.e[1] = hp; c.e[2] = ha; c.e[3] = node; c.e[4] = argp; c.e[5] = m0;
      c.run();
      for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(c.year[i], year);
        ASSERT_EQ(c.ut[i], ref.ut[i]);
        if (sys == 5) {
          EXPECT_NEAR(std::hypot(c.x1[i], c.x2[i], c.x3[i]), std::hypot(ref.x1[i], ref.x2[i], ref.x3[i]),
                      1e-9);
        } else {
          EXPECT_EQ(c.x1[i], fill);
          EXPECT_EQ(c.x2[i], fill);
          EXPECT_EQ(c.x3[i], fill);
        }
      }
    }
  }
}

TEST(EleDriver, TraceLinesOfTheClassicalSet) {
  EleCall c;
  double e6[6] = {1.1, 0.0, 98.0, 0.0, 0.0, 0.0};
  std::copy(e6, e6 + 6, c.e);
  c.opts[0] = 2;
  c.stop = 120.0;
  c.run();
  EXPECT_EQ(c.out,
            " Converting these ele_opts =            2           1           5           0           0\n"
            " with these elements =    1.1000000000000001        0.0000000000000000        "
            "98.000000000000000        0.0000000000000000        0.0000000000000000        "
            "0.0000000000000000     \n"
            " to these ele_opts =            1           1           5           0           0\n"
            " with these elements =    98.000000000000000        637.81370000000049        "
            "637.81370000000049        0.0000000000000000        0.0000000000000000        "
            "0.0000000000000000     \n");
}

TEST(EleDriver, TraceOrderOfTheStateVectorSetAndAnInvalidSet) {
  EleCall c;
  double e6[6] = {7000.0, 0.0, 1000.0, 0.0, 7.3, 1.0};
  std::copy(e6, e6 + 6, c.e);
  c.opts[0] = 3;
  c.stop = 60.0;
  c.run();
  const auto lines = kest_test::split_lines(c.out);
  const char* starts[] = {" Converting these ele_opts =", " with these elements =", " R, V =",
                          " P,A,Ecc,Incl,Omega,Argp,Nu,M,ArgLat,TrueLon,LonPer",
                          " to these ele_opts =            2           1           5",
                          " with these elements =",
                          " to these ele_opts =            1           1           5",
                          " with these elements =",
                          " to these ele_opts =            1           1           5",
                          " with these elements ="};
  ASSERT_EQ(lines.size(), 10u) << c.out;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];

  // An invalid set: one line, then the elements propagate as the veska set.
  const EleCall ref = reference();
  EleCall bad;
  double b6[6] = {inc, hp, ha, node, argp, m0};
  std::copy(b6, b6 + 6, bad.e);
  bad.opts[0] = 0;
  bad.run();
  EXPECT_EQ(bad.out, " ele_opts(1) must be 1-5\n");
  expect_same_positions(ref, bad, "invalid set");
}

TEST(EleDriver, RowWindows) {
  const double ut0 = 6.5 * 3600.0;
  struct Case {
    double start, stop, step;
    std::vector<double> times;  // seconds from the epoch
  };
  const std::vector<Case> cases = {
      {0.0, 180.0, 60.0, {60, 120, 180}},
      {60.0, 180.0, 60.0, {60, 120, 180}},
      {0.0, 150.0, 60.0, {60, 120, 150}},   // the last step shortened
      {60.0, 60.0, 60.0, {60}},
      {0.0, 0.0, 60.0, {}},
      {0.0, 180.0, 0.0, {60, 120, 180}},    // a step of 0 is 60 s
      {0.0, 180.0, -1.0, {60, 120, 180}},
      {30.0, 100.0, 0.75, {}},              // checked by count below
  };
  for (const auto& c : cases) {
    EleCall call;
    double e6[6] = {inc, hp, ha, node, argp, m0};
    std::copy(e6, e6 + 6, call.e);
    call.start = c.start;
    call.stop = c.stop;
    call.step = c.step;
    call.run();
    if (c.step == 0.75) {
      // 30, 30.75, ..., 99.75 (94 rows), then 100 itself.
      EXPECT_NEAR(call.ut[93], ut0 + 99.75, 1e-6);
      EXPECT_NEAR(call.ut[94], ut0 + 100.0, 1e-6);
      EXPECT_EQ(call.year[95], -7);
      continue;
    }
    for (size_t i = 0; i < c.times.size(); ++i) {
      EXPECT_EQ(call.year[i], 2008);
      EXPECT_EQ(call.doy[i], 75);  // 15 March of a leap year
      EXPECT_NEAR(call.ut[i], ut0 + c.times[i], 1e-6) << c.start << " " << c.stop;
    }
    EXPECT_EQ(call.year[c.times.size()], -7) << c.start << " " << c.stop;
    EXPECT_EQ(call.x1[c.times.size()], -7.0);
    if (!c.times.empty()) {
      // The epoch arguments now hold the time of the last row, two-digit year.
      EXPECT_EQ(call.iyr, 8);
      EXPECT_EQ(call.ihr, 6);
    }
  }
}

TEST(EleDriver, AWindowOfMoreThan100000RowsIsCut) {
  for (double start : {0.0, 60.0}) {
    EleCall c;
    double e6[6] = {inc, hp, ha, node, argp, m0};
    std::copy(e6, e6 + 6, c.e);
    c.start = start;
    c.stop = start + 200000.0 * 60.0;
    c.run();
    // After the four trace lines of the veska set, the three lines of the cut.
    const std::string cut =
        " SGP4_ELE:  Given > 100,000 timesteps in the orbit\n"
        " propagation.  VESKA library requires less than that,\n"
        "  so SGP4_ELE has truncated your request.  \n";
    ASSERT_GE(c.out.size(), cut.size());
    EXPECT_EQ(c.out.substr(c.out.size() - cut.size()), cut);
    EXPECT_EQ(kest_test::split_lines(c.out).size(), 7u);
    // The stop becomes the time of row 100000: 6e6 s after the epoch.
    EXPECT_EQ(c.stop, 6.0e6);
    EXPECT_EQ(c.year[rows_max - 1], 2008);
    EXPECT_EQ(c.doy[rows_max - 1], 75 + 69);  // 6e6 s = 69 days + 38400 s
    EXPECT_NEAR(c.ut[rows_max - 1], 6.5 * 3600.0 + 38400.0, 1e-5);
    EXPECT_EQ(c.year[rows_max], -7);
  }
}

// A window of exactly 100000 rows is not cut: its stop stays, its last row
// (6e6 s after the epoch in both grids) is the one a one-row window at that
// time gives, and the entry past the 100000 is not written.
TEST(EleDriver, AWindowOfExactly100000RowsIsKept) {
  EleCall alone;
  double e6[6] = {inc, hp, ha, node, argp, m0};
  std::copy(e6, e6 + 6, alone.e);
  alone.start = alone.stop = 6.0e6;
  alone.run();
  ASSERT_EQ(alone.year[0], 2008);
  EXPECT_EQ(alone.year[1], -7);
  for (double start : {0.0, 60.0}) {
    SCOPED_TRACE(start);
    EleCall c;
    std::copy(e6, e6 + 6, c.e);
    c.start = start;
    c.stop = 6.0e6;
    c.run();
    EXPECT_EQ(c.out.find("truncated"), std::string::npos);
    EXPECT_EQ(c.stop, 6.0e6);
    const int last = rows_max - 1;
    EXPECT_EQ(c.year[last], 2008);
    EXPECT_EQ(c.doy[last], 75 + 69);  // 6e6 s = 69 days + 38400 s
    EXPECT_NEAR(c.ut[last], 6.5 * 3600.0 + 38400.0, 1e-5);
    EXPECT_EQ(c.ut[last], alone.ut[0]);
    EXPECT_EQ(c.x1[last], alone.x1[0]);
    EXPECT_EQ(c.x3[last], alone.x3[0]);
    EXPECT_EQ(c.year[rows_max], -7);
    EXPECT_EQ(c.ut[rows_max], -7.0);
  }
}

TEST(EleDriver, ARefusedOrbitFillsItsRowsAndTheProcessGoesOn) {
  // Apogee height 900 below perigee height 1000: e = -100/(1900 + 2 R),
  // below -0.001, refused by the propagator (code 1) in a fresh process whose
  // row table is still zero.
  EleCall c;
  double e6[6] = {inc, 1000.0, 900.0, node, argp, m0};
  std::copy(e6, e6 + 6, c.e);
  c.stop = 180.0;
  c.run();
  const std::string err = " # *** SGP4 Model Error ***           1\n";
  ASSERT_GE(c.out.size(), err.size());
  EXPECT_EQ(c.out.substr(c.out.size() - err.size()), err);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c.year[i], 0);
    EXPECT_EQ(c.doy[i], 0);
    EXPECT_EQ(c.ut[i], -1.0e31);
    EXPECT_EQ(c.x1[i], -1.0e31);
    EXPECT_EQ(c.x3[i], -1.0e31);
  }
  EXPECT_EQ(c.year[3], -7);
  // The epoch arguments keep their values when no row is computed.
  EXPECT_EQ(c.iyr, 2008);
}

// A window far beyond any calendar (a start of 1e15 s, some 3e7 years) for a
// geosynchronous orbit, whose resonance integration restarts from the epoch
// in every call: the rows end at once with a message and get the fill value,
// where the integration would otherwise run for 1e13 steps.
TEST(EleDriver, AWindowBeyondTheCalendarEndsTheRows) {
  EleCall c;
  double e6[6] = {0.1, 35786.0, 35786.0, node, argp, m0};
  std::copy(e6, e6 + 6, c.e);
  c.start = 1.0e15;
  c.stop = 1.0e15 + 180.0;
  alarm(20);
  c.run();
  alarm(0);
  EXPECT_NE(c.out.find("outside the years 1 to 9999"), std::string::npos) << c.out;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c.year[i], 0);
    EXPECT_EQ(c.ut[i], -1.0e31);
    EXPECT_EQ(c.x1[i], -1.0e31);
  }
}

// An epoch that names no date of the years 1 to 9999: the year 0 (a
// two-digit year 00 passed as it stands), a year beyond the day numbers of
// the calendar routines, a month count whose Julian date lies some 2e8
// years away, and seconds without value. The call computes no row, says
// which argument is wrong, fills the window's rows and returns; the process
// goes on.
TEST(EleDriver, AnEpochOutsideTheCalendarFillsItsRowsAndTheProcessGoesOn) {
  struct Epoch {
    int iyr, imon, iday;
    double sec;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Epoch ep : {Epoch{0, 3, 15, 0.0}, Epoch{6000000, 3, 15, 0.0},
                         Epoch{-5000, 3, 15, 0.0}, Epoch{2008, 2147483647, 15, 0.0},
                         Epoch{2008, 3, -2147483647, 0.0}, Epoch{2008, 3, 15, nan},
                         Epoch{2008, 3, 15, -1.0e31}}) {
    EleCall c;
    double e6[6] = {inc, hp, ha, node, argp, m0};
    std::copy(e6, e6 + 6, c.e);
    c.iyr = ep.iyr, c.imon = ep.imon, c.iday = ep.iday, c.sec = ep.sec;
    c.stop = 180.0;
    c.run();
    const std::string what = std::to_string(ep.iyr) + "-" + std::to_string(ep.imon) + "-" +
                             std::to_string(ep.iday);
    EXPECT_NE(c.out.find("epoch"), std::string::npos) << what << ": " << c.out;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(c.year[i], 0) << what;
      EXPECT_EQ(c.doy[i], 0) << what;
      EXPECT_EQ(c.ut[i], -1.0e31) << what;
      EXPECT_EQ(c.x2[i], -1.0e31) << what;
    }
    EXPECT_EQ(c.year[3], -7) << what;
    EXPECT_EQ(c.iyr, ep.iyr) << what;
  }
}

// Rows reaching back from an epoch at midnight (2023-01-01 00:00) at a step
// of 20 s: the backward grid start - step + k*step lands a rounding error
// before the epoch, whose row is the new year's midnight (day 1, 0 s), not
// 86400 s of 31 December. Row k lies -600 + 20 k seconds from the epoch.
TEST(EleDriver, BackwardRowsThroughMidnightDateEachRowInItsDay) {
  EleCall call;
  double e6[6] = {inc, hp, ha, node, argp, m0};
  std::copy(e6, e6 + 6, call.e);
  call.iyr = 2023; call.imon = 1; call.iday = 1; call.ihr = 0; call.imin = 0; call.sec = 0.0;
  call.start = -600.0;
  call.stop = 600.0;
  call.step = 20.0;
  call.run();
  for (int k = 0; k <= 60; ++k) {
    const double s = -600.0 + 20.0 * k;
    EXPECT_EQ(call.year[k], s < 0 ? 2022 : 2023) << k;
    EXPECT_EQ(call.doy[k], s < 0 ? 365 : 1) << k;
    EXPECT_NEAR(call.ut[k], s < 0 ? 86400.0 + s : s, 1e-6) << k;
  }
  EXPECT_EQ(call.year[61], -7);
}

// A window whose start, stop or step has no value (not a finite number, or
// the fill value) holds no time: a message and no row written (the caller's
// arrays and epoch as they were, no conversion trace). Such a step is no
// step of 0 or below: it takes no default.
TEST(EleDriver, AWindowWithoutValueWritesNoRow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double fill = -1.0e31;
  struct Window {
    double start, stop, step;
  };
  for (const Window w : {Window{0.0, 180.0, nan}, Window{60.0, 180.0, nan},
                         Window{0.0, nan, 60.0}, Window{nan, 180.0, 60.0},
                         Window{0.0, 180.0, inf}, Window{0.0, inf, 60.0},
                         Window{-inf, 180.0, 60.0}, Window{0.0, 180.0, fill},
                         Window{0.0, fill, 60.0}, Window{fill, 180.0, 60.0}}) {
    EleCall c;
    double e6[6] = {inc, hp, ha, node, argp, m0};
    std::copy(e6, e6 + 6, c.e);
    c.start = w.start, c.stop = w.stop, c.step = w.step;
    c.run();
    const std::string what = std::to_string(w.start) + " " + std::to_string(w.stop) + " " +
                             std::to_string(w.step);
    EXPECT_EQ(c.out,
              " sgp4_orb: the window's start, stop or step has no value (not a finite number, "
              "or the fill value); no rows\n")
        << what;
    EXPECT_EQ(c.year[0], -7) << what;
    EXPECT_EQ(c.ut[0], -7.0) << what;
    EXPECT_EQ(c.x1[0], -7.0) << what;
    EXPECT_EQ(c.iyr, 2008) << what;
  }
}

// An element without value (not a finite number, or the fill value), in any
// of the five sets: no conversion, no trace, a message naming the element,
// and the window's rows get the fill value (year and day of year 0); the
// caller's elements, element kinds and epoch come back as given. The fill
// value would otherwise be taken as an angle of -1e31 degrees, a state
// vector component of -1e31 km, and give an orbit.
TEST(EleDriver, AnElementWithoutValueFillsItsRows) {
  const double a_km = a_re * re;
  const double sets[5][6] = {
      {inc, hp, ha, node, argp, m0},
      {a_re, ecc, inc, node, argp, m0},
      {a_km, 0.0, 0.0, 0.0, std::sqrt(mu / a_km), 1.0},
      {inc, hp, ha, 3.0, 6.0, m0},
      {std::sqrt(mu / (a_km * a_km * a_km)) * 86400.0 / (2.0 * pi), ecc, inc, node, argp, m0},
  };
  for (int set = 1; set <= 5; ++set)
    for (int k = 0; k < 6; ++k)
      for (const double bad : {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), -1.0e31}) {
        SCOPED_TRACE(testing::Message() << "set " << set << ", e" << k + 1 << " = " << bad);
        EleCall c;
        std::copy(sets[set - 1], sets[set - 1] + 6, c.e);
        c.e[k] = bad;
        c.opts[0] = set;
        c.stop = 180.0;
        c.run();
        EXPECT_EQ(c.out, " sgp4_orb: element e" + std::to_string(k + 1) +
                             " has no value (not a finite number, or the fill value); no rows\n");
        for (int i = 0; i < 3; ++i) {
          EXPECT_EQ(c.year[i], 0);
          EXPECT_EQ(c.doy[i], 0);
          EXPECT_EQ(c.ut[i], -1.0e31);
          EXPECT_EQ(c.x1[i], -1.0e31);
          EXPECT_EQ(c.x2[i], -1.0e31);
          EXPECT_EQ(c.x3[i], -1.0e31);
        }
        EXPECT_EQ(c.year[3], -7);
        for (int i = 0; i < 6; ++i) {
          if (i == k) continue;
          EXPECT_EQ(c.e[i], sets[set - 1][i]);
        }
        EXPECT_EQ(c.opts[0], set);
        EXPECT_EQ(c.iyr, 2008);
      }
}

TEST(EleDriver, AYearBefore2000ComesBackAsTwoDigits) {
  EleCall c;
  double e6[6] = {inc, hp, ha, node, argp, m0};
  std::copy(e6, e6 + 6, c.e);
  c.iyr = 1999;
  c.stop = 60.0;
  c.run();
  EXPECT_EQ(c.iyr, 99);
  EXPECT_EQ(c.year[0], 1999);
  EXPECT_EQ(c.doy[0], 74);
}

// No orbit has a negative mean motion: a mean set whose first element has a
// slipped sign is refused as a zero mean motion is (fill-valued rows), not
// propagated as the orbit of |n|, whose positions would pass for the
// caller's. The mean motion enters Kepler's law squared, so the sign must be
// looked at before it.
TEST(EleDriver, ANegativeMeanMotionIsRefused) {
  const double n_rev_day = 86400.0 / (2.0 * pi) * std::sqrt(mu / std::pow(a_re * re, 3.0));
  for (const double n : {-n_rev_day, 0.0}) {
    EleCall c;
    double e6[6] = {n, ecc, inc, node, argp, m0};
    std::copy(e6, e6 + 6, c.e);
    c.opts[0] = 5;
    c.stop = 180.0;
    c.run();
    EXPECT_NE(c.out.find("# *** SGP4 Model Error ***"), std::string::npos) << n << ": " << c.out;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(c.year[i], 0) << n;
      EXPECT_EQ(c.x1[i], -1.0e31) << n;
      EXPECT_EQ(c.x3[i], -1.0e31) << n;
    }
    EXPECT_EQ(c.e[0], n);  // the caller's element comes back
  }
  // The public conversion on its own: no semi-major axis for n <= 0, the
  // fill value.
  for (const double n : {-n_rev_day, 0.0}) {
    double e[6] = {n, ecc, inc, node, argp, m0}, jd = 2454540.77;
    int opts[5] = {5, 1, 5, 0, 0};
    mean2classical_(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], &jd, opts);
    EXPECT_EQ(e[0], -1.0e31) << n;
  }
}

// Every kind of set and of fifth and sixth element, over the quadrants of
// node, perigee and anomaly (and near 0 and 360 degrees), prograde and
// retrograde, equatorial and circular: each gives the positions of the same
// orbit in veska elements, the state vector being the two-body state of those
// elements at the epoch, computed here. An arc tangent's principal value
// where a full-circle angle is meant would turn an angle by 180 degrees in
// half the quadrants. The rows also carry the orbit's angular momentum: the
// normal of two rows a minute apart has the set's inclination and node in
// GEI, the frame the propagator writes, to the oblateness's short-period
// terms (measured up to 0.023 degrees in inclination and 0.041 in node, the
// latter at 28.5 degrees, where the node moves most with them).
TEST(EleDriver, EveryKindOfSetGivesTheSameOrbitInEveryQuadrant) {
  struct Orbit {
    double inc, hp, ha, node, argp, m0;
  };
  const Orbit orbits[] = {
      {28.5, 300.0, 900.0, 5.0, 100.0, 200.0},    {51.6, 400.0, 1200.0, 170.0, 260.0, 350.0},
      {98.2, 700.0, 705.0, 265.0, 355.0, 80.0},   {140.0, 500.0, 3000.0, 350.0, 190.0, 179.5},
      {175.0, 600.0, 1500.0, 95.0, 280.0, 275.0}, {63.4, 800.0, 800.0, 300.0, 45.0, 359.9},
      {0.0, 500.0, 900.0, 120.0, 70.0, 300.0},    {180.0, 500.0, 900.0, 200.0, 30.0, 100.0},
      {0.0, 800.0, 800.0, 10.0, 20.0, 30.0},
  };
  // Local sidereal term of the solar set at the epoch 2008-03-15 06:30 (day
  // 5918 from 1992-01-01, 18.5 hours after the noon before).
  const float sf = 6.594703f + 0.06570982f * 5918.0f;
  const double he = static_cast<double>(sf) + 18.5 * 0.002737910021096468;
  EleCall c;
  c.stop = 600.0;
  auto positions = [&c](int set, int fifth, int sixth, const std::vector<double>& e) {
    c.iyr = 2008; c.imon = 3; c.iday = 15; c.ihr = 6; c.imin = 30; c.sec = 0.0;
    c.opts[0] = set; c.opts[1] = fifth; c.opts[2] = sixth;
    std::copy(e.begin(), e.end(), c.e);
    c.run();
    std::vector<double> x;
    for (int i = 0; i < 10; ++i) x.insert(x.end(), {c.x1[i], c.x2[i], c.x3[i]});
    return x;
  };
  for (const Orbit& o : orbits) {
    const double a = 1.0 + (o.hp + o.ha) / (2.0 * re), e = (o.ha - o.hp) / (2.0 * a * re);
    const double a_km = a * re, n = std::sqrt(mu / (a_km * a_km * a_km));  // rad/s
    double E = o.m0 * d2r;
    for (int k = 0; k < 50; ++k) E -= (E - e * std::sin(E) - o.m0 * d2r) / (1.0 - e * std::cos(E));
    const double nu = 2.0 * std::atan2(std::sqrt(1.0 + e) * std::sin(E / 2.0),
                                       std::sqrt(1.0 - e) * std::cos(E / 2.0)) / d2r;
    std::vector<double> sv(6);
    {
      const double p = a_km * (1.0 - e * e), r = p / (1.0 + e * std::cos(nu * d2r)),
                   s = std::sqrt(mu / p);
      const double X = r * std::cos(nu * d2r), Y = r * std::sin(nu * d2r),
                   VX = -s * std::sin(nu * d2r), VY = s * (e + std::cos(nu * d2r));
      const double cO = std::cos(o.node * d2r), sO = std::sin(o.node * d2r),
                   cw = std::cos(o.argp * d2r), sw = std::sin(o.argp * d2r),
                   ci = std::cos(o.inc * d2r), si = std::sin(o.inc * d2r);
      const double m[3][2] = {{cO * cw - sO * sw * ci, -cO * sw - sO * cw * ci},
                              {sO * cw + cO * sw * ci, -sO * sw + cO * cw * ci},
                              {sw * si, cw * si}};
      for (int k = 0; k < 3; ++k) {
        sv[k] = m[k][0] * X + m[k][1] * Y;
        sv[k + 3] = m[k][0] * VX + m[k][1] * VY;
      }
    }
    const double hi = o.node / 15.0 + 6.0 - he, ha_lt = o.argp / 15.0 - 18.0 + hi;
    const std::vector<double> ref = positions(1, 1, 5, {o.inc, o.hp, o.ha, o.node, o.argp, o.m0});
    struct Kind {
      const char* name;
      int set, fifth, sixth;
      std::vector<double> e;
    };
    const Kind kinds[] = {
        {"classical", 2, 1, 5, {a, e, o.inc, o.node, o.argp, o.m0}},
        {"mean", 5, 1, 5, {n * 86400.0 / (2.0 * pi), e, o.inc, o.node, o.argp, o.m0}},
        {"state vector", 3, 1, 5, sv},
        {"solar", 4, 1, 5, {o.inc, o.hp, o.ha, ha_lt, hi, o.m0}},
        {"longitude of perigee", 1, 2, 5, {o.inc, o.hp, o.ha, o.node, o.node + o.argp, o.m0}},
        {"time of perigee", 1, 1, 1, {o.inc, o.hp, o.ha, o.node, o.argp, -o.m0 * d2r / n}},
        {"true anomaly", 1, 1, 2, {o.inc, o.hp, o.ha, o.node, o.argp, nu}},
        {"argument of latitude", 1, 1, 3, {o.inc, o.hp, o.ha, o.node, o.argp, o.argp + nu}},
        {"true longitude", 1, 2, 4,
         {o.inc, o.hp, o.ha, o.node, o.node + o.argp, std::fmod(o.node + o.argp + nu, 360.0)}},
    };
    for (const Kind& k : kinds) {
      const std::vector<double> x = positions(k.set, k.fifth, k.sixth, k.e);
      for (size_t j = 0; j < x.size(); ++j)  // 1e-7 Earth radii: 0.6 m
        ASSERT_NEAR(x[j], ref[j], 1e-7) << k.name << ", orbit of inclination " << o.inc
                                        << " and node " << o.node;
    }
    if (o.inc > 1.0 && o.inc < 179.0) {
      double r0[3] = {ref[0], ref[1], ref[2]}, r1[3] = {ref[3], ref[4], ref[5]}, h[3];
      cross_(r0, r1, h);
      const double hm = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
      EXPECT_NEAR(std::acos(h[2] / hm) / d2r, o.inc, 0.05) << o.inc;
      EXPECT_NEAR(std::remainder(std::atan2(h[0], -h[1]) / d2r - o.node, 360.0), 0.0, 0.1)
          << o.inc;
    }
  }
}

}  // namespace

}  // namespace driver

// ===========================================================================
// The conversions.
namespace conversions {

namespace {

constexpr double re = 6378.137;
constexpr double mu = 398600.4418;
constexpr double pi = 3.14159265358979323846;

struct Set {
  double e[6];
  int opts[5];
};

TEST(ElementSets, ClassicalToVeska) {
  Set s{{1.1, 0.0, 98.0, 10.0, 20.0, 30.0}, {2, 1, 5, 0, 0}};
  double jd = 2451545.0;
  classical2veska_(&s.e[0], &s.e[1], &s.e[2], &s.e[3], &s.e[4], &s.e[5], &jd, s.opts);
  EXPECT_EQ(s.e[0], 98.0);
  EXPECT_NEAR(s.e[1], 0.1 * re, 1e-9);
  EXPECT_NEAR(s.e[2], 0.1 * re, 1e-9);
  EXPECT_EQ(s.e[3], 10.0);
  EXPECT_EQ(s.opts[0], 1);
  // e > 0: the apogee height exceeds the perigee height by 2 a e R.
  Set t{{1.3, 0.05, 63.4, 0, 0, 0}, {2, 1, 5, 0, 0}};
  classical2veska_(&t.e[0], &t.e[1], &t.e[2], &t.e[3], &t.e[4], &t.e[5], &jd, t.opts);
  EXPECT_NEAR(t.e[2] - t.e[1], 2.0 * 1.3 * 0.05 * re, 1e-9);
}

// Kepler's third law: one revolution per sidereal day (86164.0905 s) gives
// a = (mu T^2 / 4 pi^2)^(1/3), about 42164.17 km, the geostationary axis;
// 14.2 rev/day is evaluated (tests/reference/orbit/elements_reference.py).
TEST(ElementSets, MeanMotionToSemiMajorAxis) {
  const double T = 86164.0905;
  struct Case {
    double rev_per_day, a;  // a in Earth radii
  };
  const Case cases[] = {{86400.0 / T, std::cbrt(mu * T * T / (4.0 * pi * pi)) / re},
                        {14.2, 1.1294034279749852}};
  for (const Case& k : cases) {
    Set s{{k.rev_per_day, 0.0, 0.0, 0.0, 0.0, 0.0}, {5, 1, 5, 0, 0}};
    double jd = 2451545.0;
    mean2classical_(&s.e[0], &s.e[1], &s.e[2], &s.e[3], &s.e[4], &s.e[5], &jd, s.opts);
    EXPECT_NEAR(s.e[0], k.a, 1e-12 * k.a) << k.rev_per_day;
    EXPECT_EQ(s.opts[0], 2);
  }
  EXPECT_NEAR(cases[0].a * re, 42164.17, 0.01);
}

// The solar set to the classical set: node 15 (H_i - 6 + H_e) degrees with
// H_e = (6.594703 + 0.06570982 day, in single precision) + 0.002737910021096468
// hour, day counted from 1992-01-01 and stepping at noon, hour from the noon
// before; the argument of perigee from the two local times; the axis of the
// mean motion of the two heights. Values evaluated by
// tests/reference/orbit/elements_reference.py (tolerance 1e-12 relative):
// a sun-synchronous set at three epochs (days 2923, 7856 and -2190 from
// 1992-01-01), and an eccentric set at 2000-01-01 12:00, six hours later and
// 2000-01-02 00:00 (day 2923; hour 0, 6 and 12). Two trace lines, the first
// with a carriage return and 36 blanks.
TEST(ElementSets, SolarSet) {
  struct Case {
    double incl, hp, ha, h_a, h_i, jd;
    double a, e, node, argp;
  };
  const Case cases[] = {
      {98.0, 700.0, 700.0, 22.5, 13.25, 2451545.0, 1.1097499160021174, 0.0, 208.71757507324219,
       48.749999999999943},
      {98.0, 700.0, 700.0, 22.5, 13.25, 2456478.2708333335, 1.1097499160021174, 0.0,
       31.18338909830436, 48.749999999999943},
      {98.0, 700.0, 700.0, 22.5, 13.25, 2446431.4583333335, 1.1097499160021174, 0.0,
       209.55453835675894, 48.749999999999943},
      {51.6, 400.0, 1200.0, 3.0, 6.0, 2451545.0, 1.1254284754309913, 0.055724765353461492,
       99.967575073242188, 225.0},
      {51.6, 400.0, 1200.0, 3.0, 6.0, 2451545.25, 1.1254284754309913, 0.055724765353461492,
       100.21398697514087, 225.0},
      {51.6, 400.0, 1200.0, 3.0, 6.0, 2451545.5, 1.1254284754309913, 0.055724765353461492,
       100.46039887703955, 225.0},
  };
  const std::string first = " S2C: Converting mean ele \r" + std::string(36, ' ') +
                            "(n,e,i,Omega,omega,(tsfe,nu0,u0,l0,m0):";
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.incl << " at " << k.jd);
    Set s{{k.incl, k.hp, k.ha, k.h_a, k.h_i, 45.0}, {4, 1, 5, 0, 0}};
    double jd = k.jd;
    testing::internal::CaptureStdout();
    solar2classical_(&s.e[0], &s.e[1], &s.e[2], &s.e[3], &s.e[4], &s.e[5], &jd, s.opts);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NEAR(s.e[0], k.a, 1e-12 * k.a);
    EXPECT_NEAR(s.e[1], k.e, 1e-12 * k.e);
    EXPECT_EQ(s.e[2], k.incl);
    EXPECT_NEAR(s.e[3], k.node, 1e-12 * k.node);
    EXPECT_NEAR(s.e[4], k.argp, 1e-12 * k.argp);
    EXPECT_EQ(s.e[5], 45.0);
    EXPECT_EQ(s.opts[0], 2);
    EXPECT_EQ(s.opts[1], 1);
    EXPECT_EQ(out.substr(0, first.size()), first);
    EXPECT_NE(out.find("\n S2C: to Classical elements: "), std::string::npos);
  }
}

TEST(ElementSets, SolarAnglesStayInOneTurn) {
  for (double hi : {-30.0, 0.0, 5.5, 23.9, 100.0})
    for (double ha : {-50.0, 0.0, 13.0, 70.0}) {
      Set s{{51.6, 400.0, 1200.0, ha, hi, 30.0}, {4, 1, 5, 0, 0}};
      double jd = 2460000.3;
      testing::internal::CaptureStdout();
      solar2classical_(&s.e[0], &s.e[1], &s.e[2], &s.e[3], &s.e[4], &s.e[5], &jd, s.opts);
      testing::internal::GetCapturedStdout();
      EXPECT_GE(s.e[3], 0.0);
      EXPECT_LT(s.e[3], 360.0);
      EXPECT_GE(s.e[4], 0.0);
      EXPECT_LT(s.e[4], 360.0);
    }
}

TEST(ElementSets, FifthElementLongitudeOfPerigee) {
  struct Case {
    double pi_, node, omega;
  };
  for (const Case c : {Case{10.0, 350.0, 20.0}, Case{350.0, 10.0, 340.0}}) {
    Set s{{51.6, 400.0, 500.0, c.node, c.pi_, 0.0}, {1, 2, 5, 0, 0}};
    testing::internal::CaptureStdout();
    fifthelement_(&s.e[0], &s.e[1], &s.e[2], &s.e[3], &s.e[4], &s.e[5], s.opts);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_DOUBLE_EQ(s.e[4], c.omega);
    EXPECT_EQ(s.opts[1], 1);
    EXPECT_EQ(out.substr(0, 16), " Converting PI (");
  }
  // The trace line, free-form numbers of 17 significant digits.
  Set s{{51.6, 400.0, 500.0, 350.0, 10.0, 0.0}, {1, 2, 5, 0, 0}};
  testing::internal::CaptureStdout();
  fifthelement_(&s.e[0], &s.e[1], &s.e[2], &s.e[3], &s.e[4], &s.e[5], s.opts);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " Converting PI (   10.000000000000000      ) to omega (   20.000000000000000      )\n");
  // Kind 1 is left alone; another kind only prints its line.
  Set k{{51.6, 400.0, 500.0, 350.0, 10.0, 0.0}, {1, 3, 5, 0, 0}};
  testing::internal::CaptureStdout();
  fifthelement_(&k.e[0], &k.e[1], &k.e[2], &k.e[3], &k.e[4], &k.e[5], k.opts);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " ele_opts(2) must be either 1 (omega) or 2 (PI)\n");
  EXPECT_EQ(k.e[4], 10.0);
  EXPECT_EQ(k.opts[1], 3);
}

TEST(ElementSets, SixthElementKinds) {
  // Kind 4 (true longitude): nu = 50 - 100 - 300 + 360 = 10 degrees; with
  // equal heights (e = 0) the mean anomaly is nu itself.
  Set s{{51.6, 500.0, 500.0, 300.0, 100.0, 50.0}, {1, 1, 4, 0, 0}};
  sixthelement_(&s.e[0], &s.e[1], &s.e[2], &s.e[3], &s.e[4], &s.e[5], s.opts);
  EXPECT_NEAR(s.e[5], 10.0, 1e-12);
  EXPECT_EQ(s.opts[2], 5);
  // A second call does nothing: the kind is now 5.
  sixthelement_(&s.e[0], &s.e[1], &s.e[2], &s.e[3], &s.e[4], &s.e[5], s.opts);
  EXPECT_NEAR(s.e[5], 10.0, 1e-12);
  // Kind 2 on an eccentric orbit: M = E - e sin E, tan(E/2) =
  // sqrt((1-e)/(1+e)) tan(nu/2).
  Set t{{51.6, 400.0, 2000.0, 0.0, 0.0, 120.0}, {1, 1, 2, 0, 0}};
  sixthelement_(&t.e[0], &t.e[1], &t.e[2], &t.e[3], &t.e[4], &t.e[5], t.opts);
  const double e = 1600.0 / (2.0 * re + 2400.0);
  const double E = 2.0 * std::atan(std::sqrt((1 - e) / (1 + e)) * std::tan(60.0 * pi / 180.0));
  EXPECT_NEAR(t.e[5], (E - e * std::sin(E)) * 180.0 / pi, 1e-10);
  // An invalid kind prints its line and changes nothing.
  Set u{{51.6, 400.0, 500.0, 0.0, 0.0, 7.0}, {1, 1, 9, 0, 0}};
  testing::internal::CaptureStdout();
  sixthelement_(&u.e[0], &u.e[1], &u.e[2], &u.e[3], &u.e[4], &u.e[5], u.opts);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " ele_opts(3) must be 1-5\n");
  EXPECT_EQ(u.e[5], 7.0);
  EXPECT_EQ(u.opts[2], 9);
}

// The mean anomaly of a true anomaly: for a circular orbit the true
// anomaly itself up to 180 degrees, less 360 above (270 gives -90); values of
// eccentric orbits evaluated (tests/reference/orbit/elements_reference.py).
TEST(ElementSets, MeanAnomalyFromTheTrueAnomaly) {
  struct Case {
    double ecc, nu, m;
  };
  const Case cases[] = {{0.0, 0.0, 0.0},
                        {0.0, 45.0, 45.0},
                        {0.0, 179.0, 179.0},
                        {0.0, 270.0, -90.0},
                        {0.1, 60.0, 50.448106923880196},
                        {0.7, 200.0, -105.83446867274593},
                        {0.3, -45.0, -24.247939396112585}};
  for (const Case& k : cases) {
    double ecc = k.ecc, nu = k.nu, m = 0.0;
    meananom_(&ecc, &nu, &m);
    EXPECT_NEAR(m, k.m, 1e-12 * (1.0 + std::fabs(k.m))) << k.ecc << " " << k.nu;
  }
}

// The mean anomaly at the epoch of a perigee passage tsfe seconds after it:
// 0 for 0, 270 degrees for a quarter period, 90 for minus a quarter; two
// values evaluated (tests/reference/orbit/elements_reference.py).
TEST(ElementSets, TimeOfPerigeePassage) {
  const double T = 2.0 * pi * std::sqrt(7000.0 * 7000.0 * 7000.0 / mu);
  struct Case {
    double tsfe, a, m0;
  };
  const Case cases[] = {{0.0, 7000.0, 0.0},
                        {T / 4.0, 7000.0, 270.0},
                        {-T / 4.0, 7000.0, 90.0},
                        {1000.0, 7000.0, 298.2347134994327},
                        {-12345.6, 26560.0, 103.17194450294176}};
  for (const Case& c : cases) {
    double tsfe = c.tsfe, aa = c.a, m0 = -1.0;
    testing::internal::CaptureStdout();
    tsfe2m0_(&tsfe, &aa, &m0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NEAR(m0, c.m0, 1e-9) << c.tsfe;
    if (c.tsfe == 0.0) {
      EXPECT_EQ(out, " Converting tsfe (   0.0000000000000000      ) to M0 (   0.0000000000000000      )\n");
    }
  }
}

TEST(ElementSets, StateVectorOfAnEquatorialCircularOrbitGetsDefinedAngles) {
  // Geostationary radius on the y axis, prograde: node and argument of
  // perigee 0 by convention, mean anomaly 90 degrees from the x axis.
  const double r = 42164.0, v = std::sqrt(mu / r);
  Set s{{0.0, r, 0.0, -v, 0.0, 0.0}, {3, 1, 5, 0, 0}};
  double jd = 2451545.0;
  testing::internal::CaptureStdout();
  rv2classical_(&s.e[0], &s.e[1], &s.e[2], &s.e[3], &s.e[4], &s.e[5], &jd, s.opts);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NEAR(s.e[0], r / re, 1e-9);
  EXPECT_EQ(s.e[2], 0.0);
  EXPECT_EQ(s.e[3], 0.0);
  EXPECT_EQ(s.e[4], 0.0);
  EXPECT_NEAR(s.e[5], 90.0, 1e-9);
  EXPECT_EQ(s.opts[0], 2);
  EXPECT_EQ(s.opts[1], 1);
  EXPECT_EQ(s.opts[2], 5);
  EXPECT_EQ(out.substr(0, 8), " R, V = ");
  EXPECT_NE(out.find("\n P,A,Ecc,Incl,Omega,Argp,Nu,M,ArgLat,TrueLon,LonPer "), std::string::npos);
}

// rv2coe_ calls an orbit equatorial within 1e-8 rad of inclination 0 or pi and
// then counts its longitude of perigee or true longitude from the x axis;
// the node vector may still be longer than 1e-8 and point anywhere (a z of
// 7e-9 km at 7000 km puts it on the -y axis). The converted elements must put
// the node on the x axis like those of the exactly equatorial state, or the
// propagated orbit is turned by the node about the z axis.
TEST(ElementSets, EquatorialStateWithAResidueOfZKeepsItsOrbit) {
  const double vc = std::sqrt(398600.4418 / 7000.0);
  struct Case {
    double exact[6], residue[6];
  };
  const Case cases[] = {
      {{7000.0, 0.0, 0.0, 0.0, 8.0, 0.0}, {7000.0, 0.0, 7e-9, 0.0, 8.0, 0.0}},     // EE, node 270
      {{7000.0, 0.0, 0.0, 0.0, 8.0, 0.0}, {7000.0, 0.0, -1e-6, 0.0, 8.0, 0.0}},    // EE, node 90
      {{7000.0, 0.0, 0.0, 0.0, vc, 0.0}, {7000.0, 0.0, 1e-6, 0.0, vc, 0.0}},       // CE
      {{7000.0, 0.0, 0.0, 0.0, -8.0, 0.0}, {7000.0, 0.0, 1e-6, 0.0, -8.0, 0.0}},   // EE retrograde
      {{0.0, 7000.0, 0.0, -8.0, 0.0, 0.0}, {0.0, 7000.0, 0.0, -8.0, 0.0, 5e-12}},  // residue in vz
  };
  for (const auto& c : cases) {
    double a[6], b[6];
    std::copy(c.exact, c.exact + 6, a);
    std::copy(c.residue, c.residue + 6, b);
    int oa[5] = {3, 1, 5, 0, 0}, ob[5] = {3, 1, 5, 0, 0};
    double jd = 2451545.0;
    testing::internal::CaptureStdout();
    rv2classical_(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &jd, oa);
    rv2classical_(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &jd, ob);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(b[3], 0.0) << c.residue[2];
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], a[i], 1e-9 * (1.0 + std::fabs(a[i]))) << i;
  }

  // Through the driver: the first row, 60 s after the epoch, in GEI.
  const int n = 100000;
  std::vector<int> year(n), doy(n);
  std::vector<double> ut(n), x1(n), x2(n), x3(n);
  double rows[2][3];
  for (int k = 0; k < 2; ++k) {
    int sys = 5, iyr = 2008, imon = 3, iday = 15, ihr = 6, imin = 30;
    double sec = 0.0, start = 0.0, stop = 60.0, step = 60.0;
    double e[6] = {7000.0, 0.0, k == 0 ? 0.0 : 7e-9, 0.0, 8.0, 0.0};
    int opts[5] = {3, 1, 5, 0, 0};
    testing::internal::CaptureStdout();
    sgp4_ele1_(&sys, &iyr, &imon, &iday, &ihr, &imin, &sec, &e[0], &e[1], &e[2], &e[3], &e[4],
               &e[5], opts, &start, &stop, &step, year.data(), doy.data(), ut.data(), x1.data(),
               x2.data(), x3.data());
    testing::internal::GetCapturedStdout();
    rows[k][0] = x1[0];
    rows[k][1] = x2[0];
    rows[k][2] = x3[0];
  }
  // About 480 km along +y from perigee on the +x axis.
  EXPECT_GT(rows[0][0], 1.0);
  EXPECT_NEAR(rows[0][1], 480.0 / 6371.2, 0.01);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(rows[1][i], rows[0][i], 1e-9) << i;
}

// A solar element set at a Julian date that is not a number: only the node
// depends on the date, and it gets the fill value; the mean motion,
// eccentricity and inclination are those of any date.
TEST(ElementSets, SolarSetAtAJulianDateWithoutValue) {
  auto convert = [](double jd, double e[6]) {
    int opts[5] = {4, 1, 5, 0, 0};
    e[0] = 98.0, e[1] = 500.0, e[2] = 800.0, e[3] = 10.0, e[4] = 10.0, e[5] = 0.0;
    solar2classical_(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], &jd, opts);
  };
  double ok[6], bad[6], far[6];
  convert(2451545.0, ok);
  convert(std::nan(""), bad);
  convert(1.0e12, far);  // some 2.7e9 years on: the day count leaves the int range
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(bad[k], ok[k]) << k;
    EXPECT_EQ(far[k], ok[k]) << k;
  }
  EXPECT_EQ(bad[3], -1.0e31);
  EXPECT_TRUE(std::isfinite(far[3]));
}

}  // namespace

}  // namespace conversions
