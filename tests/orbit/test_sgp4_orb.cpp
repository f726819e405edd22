// The orbit from veska elements (sgp4_orb1_, the propagation under the
// element driver): the element record it writes (eccentricity from the two
// heights, the mean motion of the semi-major axis, the semi-major axis of
// that mean motion), the eccentricities the propagator refuses or accepts,
// the GEI rows, far windows, and the inputs its input layer refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kest/orbit.h"
#include "orbit/orbit_state.hpp"

namespace {

constexpr double re = 6378.137;

struct OrbCall {
  int iyr = 2008, imon = 3, iday = 15, ihr = 6, imin = 30;
  double sec = 0.0;
  double e[6] = {51.6, 500.0, 500.0, 120.0, 70.0, 30.0};
  double start = 0.0, stop = 180.0, step = 60.0;
  int sys = 5;
  std::vector<double> rows = std::vector<double>(10 * 100000, -7.0);
  std::string out;
  void run() {
    testing::internal::CaptureStdout();
    sgp4_orb1_(&iyr, &imon, &iday, &ihr, &imin, &sec, &e[0], &e[1], &e[2], &e[3], &e[4], &e[5],
               &start, &stop, &step, &sys, rows.data());
    out = testing::internal::GetCapturedStdout();
  }
};

}  // namespace

// Heights of 500 km: e = 0, a = 1 + 500/6378.137 Earth radii, and the mean
// motion of that axis by Kepler's third law with the WGS-84 gravitational
// parameter of the propagator's constants, 398600.5 km^3/s^2: sqrt(GM/a^3)
// = 15.219 rev/day. The stored semi-major axis is the one of that mean
// motion: a itself.
TEST(OrbitFromVeska, KeplerMeanMotionAndElementRecord) {
  OrbCall c;
  c.run();
  const auto& s = kest::elsetrec;
  EXPECT_EQ(s.eccentricity, 0.0);
  const double a = 1.0 + 500.0 / re;
  const double a_km = a * re;
  const double n_rad_min = std::sqrt(398600.5 / (a_km * a_km * a_km)) * 60.0;
  EXPECT_NEAR(n_rad_min * 1440.0 / (2.0 * M_PI), 15.219, 1e-3);
  const double tumin = std::sqrt(re * re * re / 398600.5) / 60.0;
  EXPECT_NEAR(std::pow(n_rad_min * tumin, -2.0 / 3.0), a, 1e-14);
  EXPECT_NEAR(s.semi_major_axis, a, 1e-14);
  EXPECT_NEAR(s.perigee_height, a - 1.0, 1e-14);
  EXPECT_NEAR(s.apogee_height, a - 1.0, 1e-14);
  EXPECT_NEAR(s.inclination, 51.6 * 0.0174532925199433, 1e-15);
  EXPECT_EQ(s.bstar, 0.0);
  EXPECT_EQ(c.out, "");
  EXPECT_EQ(c.rows[2], 2008.0);  // a row was written
}

// An apogee height below the perigee height gives a negative eccentricity:
// below -0.001 the closing propagation of the initialisation fails with
// code 1 (reported, no row written); -0.0007 is accepted.
TEST(OrbitFromVeska, NegativeEccentricity) {
  struct Case {
    double apogee;
    bool refused;
  } const cases[] = {{480.0, true}, {490.0, false}};
  for (const Case& k : cases) {
    OrbCall c;
    c.e[2] = k.apogee;
    c.run();
    const double e = (k.apogee - 500.0) / (500.0 + k.apogee + 2.0 * re);
    EXPECT_EQ(kest::elsetrec.eccentricity, e);
    if (k.refused) {
      ASSERT_LT(e, -0.001);
      EXPECT_NE(c.out.find("# *** SGP4 Model Error ***"), std::string::npos) << c.out;
      EXPECT_NE(c.out.find(" 1\n"), std::string::npos) << c.out;
      EXPECT_EQ(c.rows[0], -7.0) << "no row";
      EXPECT_EQ(c.iyr, 2008) << "the epoch arguments keep their values";
    } else {
      EXPECT_EQ(c.out, "");
      EXPECT_EQ(c.rows[2], 2008.0);
      const double* r3 = &c.rows[20];  // third row, 06:33:00
      EXPECT_NEAR(r3[3] * 3600.0 + r3[4] * 60.0 + r3[5], 6 * 3600.0 + 33 * 60.0, 1e-6);
      EXPECT_EQ(c.iyr, 8);
    }
  }
}

// The element driver hands the SGP4 position (km) to the frame in Earth
// radii of 6371.2 km, the unit of every frame position, not in the 6378.137
// km of the set's heights: the GEI rows are the core's own positions at the
// row times (1, 2 and 3 minutes after the epoch) divided by 6371.2. Taken
// with 6378.137 they would be 0.11 % (some 7 km) short.
TEST(OrbitFromVeska, GeiRowsAreCorePositionsInFrameEarthRadii) {
  OrbCall c;
  c.run();
  ASSERT_EQ(c.out, "");
  int grav = 84, error = 0;
  for (int k = 0; k < 3; ++k) {
    double t = k + 1.0, r[3], v[3];
    sgp4_(&grav, &t, r, v, &error);
    ASSERT_EQ(error, 0);
    const double* row = &c.rows[10 * k];
    EXPECT_NEAR(row[3] * 3600.0 + row[4] * 60.0 + row[5], 6 * 3600.0 + (31.0 + k) * 60.0, 1e-6) << k;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(row[7 + i], r[i] / 6371.2, 4e-16 * std::fabs(r[i] / 6371.2)) << k << i;
  }
}

// Windows some 250 years after an epoch of 1960-01-01 00:00, two steps long:
// start + 2 step rounds to a few microseconds before the stop, further than
// the fixed margin of 1e-8 minutes. The rows are the start, one step on and
// the stop, three; a fourth at the stop itself would repeat the last row.
// Dates and times of the first and the last row are the epoch plus the
// window's seconds, counted by hand on the Gregorian calendar.
TEST(OrbitFromVeska, FarWindowEndsInOneRowAtTheStop) {
  struct Case {
    double start, step;
    double first[6], last[6];  // day, month, year, hour, minute, second
  };
  const Case cases[] = {
      {8053022611.0, 21600.0, {11, 3, 2215, 6, 43, 31}, {11, 3, 2215, 18, 43, 31}},
      {8161973069.0, 1.0, {23, 8, 2218, 6, 44, 29}, {23, 8, 2218, 6, 44, 31}},
  };
  for (const Case& w : cases) {
    OrbCall c;
    c.iyr = 1960, c.imon = 1, c.iday = 1, c.ihr = 0, c.imin = 0;
    c.start = w.start;
    c.step = w.step;
    c.stop = w.start + 2.0 * w.step;
    c.run();
    int n = 0;
    while (n < 100000 && c.rows[10 * n + 2] != -7.0) ++n;
    ASSERT_EQ(n, 3) << w.start;
    for (int i = 0; i < 6; ++i) {
      // Seconds of the row to 1e-5 s: the times hold some 2e-6 s at 8e9 s.
      EXPECT_NEAR(c.rows[i], w.first[i], 1e-5) << w.start << " " << i;
      EXPECT_NEAR(c.rows[20 + i], w.last[i], 1e-5) << w.start << " " << i;
    }
  }
}

// A window, an element or an epoch without value (not a finite number, or
// the fill value; seconds of -1e31): a message, no row written, and the
// element record of the set before untouched (nothing initialised).
TEST(OrbitFromVeska, InputsWithoutValueGiveNoRows) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double fill = -1.0e31;
  struct Case {
    const char* what;
    int element;  // 0: none, else e1..e6
    double value;
    double start, stop, step, sec;
    const char* message;
  };
  const char* const window = "the window's start, stop or step has no value";
  const char* const epoch = "the epoch (year 2008, month 3, day 15) is not a date";
  const Case cases[] = {
      {"start NaN", 0, 0.0, nan, 180.0, 60.0, 0.0, window},
      {"stop infinite", 0, 0.0, 0.0, inf, 60.0, 0.0, window},
      {"step the fill value", 0, 0.0, 0.0, 180.0, fill, 0.0, window},
      {"inclination NaN", 1, nan, 0.0, 180.0, 60.0, 0.0, "element e1 has no value"},
      {"perigee height infinite", 2, inf, 0.0, 180.0, 60.0, 0.0, "element e2 has no value"},
      {"node the fill value", 4, fill, 0.0, 180.0, 60.0, 0.0, "element e4 has no value"},
      {"mean anomaly the fill value", 6, fill, 0.0, 180.0, 60.0, 0.0, "element e6 has no value"},
      {"seconds the fill value", 0, 0.0, 0.0, 180.0, 60.0, fill, epoch},
      {"seconds NaN", 0, 0.0, 0.0, 180.0, 60.0, nan, epoch},
  };
  OrbCall before;
  before.run();
  ASSERT_EQ(before.out, "");
  kest::Elsetrec record;
  std::memcpy(&record, &kest::elsetrec, sizeof record);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    OrbCall c;
    if (k.element > 0) c.e[k.element - 1] = k.value;
    c.start = k.start, c.stop = k.stop, c.step = k.step, c.sec = k.sec;
    c.run();
    EXPECT_NE(c.out.find(std::string("sgp4_orb: ") + k.message), std::string::npos) << c.out;
    EXPECT_EQ(c.rows[0], -7.0);
    EXPECT_EQ(c.rows[7], -7.0);
    EXPECT_EQ(c.iyr, 2008);
    EXPECT_EQ(std::memcmp(&record, &kest::elsetrec, sizeof record), 0);
  }
}
