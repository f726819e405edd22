// Calls of the field and L* cores for the magnetic-coordinate tests: one time
// and point with its selectors and inputs, and each core's outputs gathered
// in a small record, so that a test reads as the computation it checks.
#pragma once

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kest/frame.h"
#include "kest/magcoords.h"

namespace mc_test {

constexpr double kFill = -1.0e31;
const double kPi = 4.0 * std::atan(1.0);

inline double norm(const double* x) { return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]); }

inline double dist(const double* a, const double* b) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return norm(d);
}

// One time and point: GEO (5, 2, 0.8) Earth radii on 2005 day 80, 10 h UT,
// IGRF without external field, L* wanted, unless a test changes it.
struct Point {
  int kext = 0;
  int options[5] = {1, 0, 0, 0, 0};
  int sysaxes = 1;
  int iyr = 2005, idoy = 80;
  double ut = 36000.0;
  double x[3] = {5.0, 2.0, 0.8};
  double maginput[25] = {};
};

// The same time at GEO (3.1, -2.2, 1.4), a line through about 3.9 Earth
// radii.
inline Point inner_point() {
  Point p;
  p.x[0] = 3.1;
  p.x[1] = -2.2;
  p.x[2] = 1.4;
  return p;
}

// The time iyr, idoy, ut (s) at a geodetic point (altitude km, latitude and
// longitude, degrees) with external model kext, IGRF, L* wanted.
inline Point geodetic_point(int kext, int iyr, int idoy, double ut, double alt, double lat, double lon) {
  Point p;
  p.kext = kext;
  p.sysaxes = 0;
  p.iyr = iyr;
  p.idoy = idoy;
  p.ut = ut;
  p.x[0] = alt;
  p.x[1] = lat;
  p.x[2] = lon;
  return p;
}

// |B| at a GEO point for the time and model of p.
inline double field_at(Point p, const double* xgeo) {
  p.sysaxes = 1;
  double x[3] = {xgeo[0], xgeo[1], xgeo[2]}, b[3], bl;
  get_field1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &x[0], &x[1], &x[2], p.maginput, b, &bl);
  return bl;
}

// One get_field1_ call: GEO (2.385, -0.61, 1.173) Earth radii on 2004 day 100,
// 1 h UT, IGRF without external field, unless a test changes it; the outputs
// prefilled (B (1, 2, 3), Blocal 4), so that what the entry leaves unwritten
// shows.
struct FieldCall {
  int kext = 0;
  int options[5] = {0, 0, 0, 0, 0};
  int sysaxes = 1;
  int iyr = 2004, idoy = 100;
  double ut = 3600.0;
  double x[3] = {2.385, -0.61, 1.173};
  double maginput[25] = {};
  double b[3] = {1.0, 2.0, 3.0};
  double blocal = 4.0;
  void run() {
    get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], maginput, b, &blocal);
  }
};

// trace_field_line1_ with outputs prefilled (Blocal 7, posit 7, Nposit 77),
// so that what the core leaves unwritten shows.
struct Line {
  double lm = 0, bmin = 0, xj = 0;
  std::vector<double> blocal = std::vector<double>(1000, 7.0);
  std::vector<double> posit = std::vector<double>(3000, 7.0);
  int n = 77;
  void trace(Point& p) {
    trace_field_line1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                       p.maginput, &lm, blocal.data(), &bmin, &xj, posit.data(), &n);
  }
};

// drift_shell1_ with outputs prefilled (Blocal 7, posit 7, ind 77).
struct Shell {
  double lm = 0, lstar = 0, bmin = 0, xj = 0;
  std::vector<double> blocal = std::vector<double>(1000 * 48, 7.0);
  std::vector<double> posit = std::vector<double>(3000 * 48, 7.0);
  std::vector<int> ind = std::vector<int>(48, 77);
  void trace(Point& p) {
    drift_shell1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                  p.maginput, &lm, &lstar, blocal.data(), &bmin, &xj, posit.data(), ind.data());
  }
};

// make_lstar1_ at the one point.
struct LstarPoint {
  double lm, lstar, blocal, bmin, xj, mlt;
  void run(Point& p) {
    int n = 1;
    make_lstar1_(&n, &p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                 p.maginput, &lm, &lstar, &blocal, &bmin, &xj, &mlt);
  }
};

struct Mirror {
  double blocal = 0, bmirr = 0, xgeo[3] = {0, 0, 0};
  void find(Point& p, double alpha) {
    find_mirror_point1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                        &alpha, p.maginput, &blocal, &bmirr, xgeo);
  }
};

struct Equator {
  double bmin = 0, xgeo[3] = {0, 0, 0};
  void find(Point& p) {
    find_magequator1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                      p.maginput, &bmin, xgeo);
  }
};

// get_hemi1_ of the GEO point x with the selectors and time of p.
inline int hemi(Point p, const double* x) {
  int h = 99;
  double xx[3] = {x[0], x[1], x[2]};
  get_hemi1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &xx[0], &xx[1], &xx[2], p.maginput, &h);
  return h;
}

// One call of make_lstar1_ over a series of times (no magnetic inputs).
struct Series {
  int kext = 0;
  int options[5] = {1, 0, 0, 0, 0};
  int sysaxes = 1;
  std::vector<int> iyr, idoy;
  std::vector<double> ut, x1, x2, x3, maginput;
  std::vector<double> lm, lstar, blocal, bmin, xj, mlt;

  void add(int year, int doy, double sec, double a, double b, double c) {
    iyr.push_back(year);
    idoy.push_back(doy);
    ut.push_back(sec);
    x1.push_back(a);
    x2.push_back(b);
    x3.push_back(c);
  }
  void run() {
    int n = static_cast<int>(iyr.size());
    maginput.assign(25 * n + 25, 0.0);
    for (auto* v : {&lm, &lstar, &blocal, &bmin, &xj, &mlt}) v->assign(n + 1, 0.0);
    make_lstar1_(&n, &kext, options, &sysaxes, iyr.data(), idoy.data(), ut.data(), x1.data(), x2.data(),
                 x3.data(), maginput.data(), lm.data(), lstar.data(), blocal.data(), bmin.data(), xj.data(),
                 mlt.data());
  }
};

// A series of unrelated times through the Tsyganenko 1989 model: years back
// and forth, so the internal-field epoch changes; the Kp class changes from
// time to time (classes 2 to 6); GSM positions, so each time's own axes place
// its point.
struct UnrelatedTimes {
  static constexpr int kN = 5;
  int iyr[kN] = {2004, 1987, 2004, 2010, 1999}, idoy[kN] = {123, 300, 40, 200, 17};
  double ut[kN] = {37845.5, 80000.0, 50000.0, 3600.25, 61000.0};
  double x1[kN] = {-2.4, 3.1, -4.4, 0.9, 2.0}, x2[kN] = {-2.6, 2.2, 1.0, -4.9, -1.7},
         x3[kN] = {1.2, -0.9, 0.7, -1.1, 0.4};
  double m[25 * kN] = {};  // Kp x 10 in input 1 of each time
  UnrelatedTimes() {
    for (int i = 0; i < kN; ++i) m[25 * i] = 7.0 + 13.0 * i;
  }
};

// Step of the tracers at p (0.02 Lb from the point's SM position), with the
// frame of p's time set up.
inline double tracer_step(const Point& p) {
  double x[3] = {p.x[0], p.x[1], p.x[2]}, xsm[3];
  double epoch = p.iyr + 0.5, psi;
  int iyr = p.iyr, idoy = p.idoy;
  double ut = p.ut;
  init_dtd_(&epoch);
  init_gsm_(&iyr, &idoy, &ut, &psi);
  geo_sm_(x, xsm);
  const double r = norm(xsm);
  const double s = std::sin(std::acos(xsm[2] / r));
  return 0.02 * r / (s * s);
}

// A stored line: starts on r = 1, its points one step apart, ends with the
// first point inside the sphere; |B| falls to a single minimum and rises.
inline void expect_complete_line(const double* posit, const double* blocal, int n, double step) {
  ASSERT_GT(n, 10);
  ASSERT_LT(n, 1000);
  // The foot point is the end of a step interpolated to r = 1.
  EXPECT_NEAR(norm(&posit[0]), 1.0, 1e-3);
  EXPECT_LT(norm(&posit[3 * (n - 1)]), 1.0);
  EXPECT_GE(norm(&posit[3 * (n - 2)]), 1.0);
  for (int k = 1; k < n; ++k) {
    const double* a = &posit[3 * (k - 1)];
    const double* b = &posit[3 * k];
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    // The chord of a curved step is a little shorter than the step.
    EXPECT_NEAR(norm(d), step, 0.01 * step) << "point " << k;
  }
  int kmin = 0;
  for (int k = 1; k < n; ++k)
    if (blocal[k] < blocal[kmin]) kmin = k;
  for (int k = 1; k <= kmin; ++k) EXPECT_LT(blocal[k], blocal[k - 1]) << "point " << k;
  for (int k = kmin + 1; k < n; ++k) EXPECT_GT(blocal[k], blocal[k - 1]) << "point " << k;
}

// Relative agreement with a reference value (the fill value exactly).
inline void expect_rel(double got, double want, double rel, const char* what) {
  if (want == kFill) {
    EXPECT_EQ(got, kFill) << what;
  } else {
    EXPECT_NEAR(got, want, rel * std::fabs(want)) << what;
  }
}

}  // namespace mc_test
