// The magnetic equator of a field line (find_magequator, loc_equator): the
// minimum of the traced line, a point on the equator, a refused point, the
// parabola next to a near-null of the field, and reference values.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cores.hpp"
#include "kest/frame.h"
#include "kest/magcoords.h"

namespace {

using mc_test::dist;
using mc_test::Equator;
using mc_test::field_at;
using mc_test::hemi;
using mc_test::kFill;
using mc_test::kPi;
using mc_test::Mirror;
using mc_test::Point;

TEST(MagEquator, MinimumOfTheTracedLineAndOfTheLstarCore) {
  Point p = mc_test::inner_point();
  Equator e;
  e.find(p);
  ASSERT_NE(e.bmin, kFill);
  // Bmin as the L* core finds it along the same line.
  int n = 1;
  double lm, lstar, blocal, bmin, xj, mlt;
  p.options[0] = 0;
  make_lstar1_(&n, &p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
               p.maginput, &lm, &lstar, &blocal, &bmin, &xj, &mlt);
  EXPECT_NEAR(e.bmin, bmin, 1e-4 * bmin);
  // The field at the position returned is the minimum, and it is where the
  // stored line is weakest.
  EXPECT_NEAR(field_at(p, e.xgeo), e.bmin, 1e-4 * e.bmin);
  std::vector<double> bl(1000), pos(3000);
  int np = 0;
  double lm2, bmin2, xj2;
  trace_field_line1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                     p.maginput, &lm2, bl.data(), &bmin2, &xj2, pos.data(), &np);
  ASSERT_GT(np, 2);
  int kmin = 0;
  for (int k = 1; k < np; ++k)
    if (bl[k] < bl[kmin]) kmin = k;
  const double step = dist(&pos[3], &pos[0]);
  EXPECT_LT(dist(&pos[3 * kmin], e.xgeo), step);
  // The lowest stored value is above the minimum.
  EXPECT_GE(bl[kmin], e.bmin);
}

TEST(MagEquator, PointOnTheEquatorStaysWithinHalfAStep) {
  Point p = mc_test::inner_point();
  Equator e;
  e.find(p);
  Point q = p;
  for (int k = 0; k < 3; ++k) q.x[k] = e.xgeo[k];
  Equator f;
  f.find(q);
  const double own = field_at(q, q.x);
  EXPECT_LE(f.bmin, own);
  EXPECT_NEAR(f.bmin, e.bmin, 1e-5 * e.bmin);
  // Half a step of 0.02 Lb, Lb about the radius here.
  const double r = std::sqrt(q.x[0] * q.x[0] + q.x[1] * q.x[1] + q.x[2] * q.x[2]);
  EXPECT_LT(dist(f.xgeo, q.x), 0.5 * 0.02 * 1.1 * r);
}

TEST(MagEquator, RefusedPointGivesFill) {
  Point p = mc_test::inner_point();
  p.kext = 5;
  p.x[0] = 16.0;
  Equator e;
  e.find(p);
  EXPECT_EQ(e.bmin, kFill);
  for (double v : e.xgeo) EXPECT_EQ(v, kFill);
}

// Lines over the cusp pass next to a near-null of the Ostapenko-Maltsev 1997
// field (valid drivers, points some 10 Earth radii out at high latitude):
// the parabola through the lowest traced value and its two neighbours
// overshoots below zero there. A field magnitude is never negative: the
// minimum is the fill value (and so are Lm and I when they would be formed
// from it, the point itself being the lowest of the three).
TEST(MagEquator, NoNegativeMinimumNextToANearNull) {
  struct Case {
    const char* what;
    int sysaxes, iyr, idoy;
    double ut, x[3], kp10, dst, pdyn, bz;
  };
  const Case cases[] = {
      {"GSM (4.1, -1.9, 9.2)", 2, 2024, 234, 51339.231146623111,
       {4.1349156833487344, -1.9317173341948228, 9.2169440444487964}, 47.0, 11.589728353257215, 4.4871521627707001,
       1.899667379205578},
      {"MAG (0.6, 1.2, 8.0)", 6, 2010, 100, 46528.50288651255,
       {0.61851983941057198, 1.1550370909154413, 7.9863407078185649}, 9.012458534849376, -46.111519710328636,
       4.7725945718466001, -9.3375133800318881},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Point p = mc_test::inner_point();
    p.kext = 8;
    p.options[0] = 0;
    p.sysaxes = c.sysaxes;
    p.iyr = c.iyr;
    p.idoy = c.idoy;
    p.ut = c.ut;
    for (int k = 0; k < 3; ++k) p.x[k] = c.x[k];
    p.maginput[0] = c.kp10;
    p.maginput[1] = c.dst;
    p.maginput[4] = c.pdyn;
    p.maginput[6] = c.bz;
    Equator e;
    e.find(p);
    EXPECT_TRUE(e.bmin == kFill || e.bmin > 0.0) << e.bmin;
    if (e.bmin == kFill) {
      for (double v : e.xgeo) EXPECT_EQ(v, kFill);
    }
    std::vector<double> bl(1000), pos(3000);
    int np = 0;
    double lm, bmin, xj;
    trace_field_line1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                       p.maginput, &lm, bl.data(), &bmin, &xj, pos.data(), &np);
    EXPECT_TRUE(bmin == kFill || bmin > 0.0) << bmin;
    EXPECT_TRUE(lm == kFill || std::isfinite(lm)) << lm;
    EXPECT_TRUE(xj == kFill || xj > 0.0) << xj;
    int n = 1;
    double lm1, lstar1, blocal1, bmin1, xj1, mlt1;
    make_lstar1_(&n, &p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                 p.maginput, &lm1, &lstar1, &blocal1, &bmin1, &xj1, &mlt1);
    EXPECT_TRUE(bmin1 == kFill || bmin1 > 0.0) << bmin1;
    EXPECT_TRUE(lm1 == kFill || std::isfinite(lm1)) << lm1;
  }
}

// The magnetic equators of two lines (IGRF at L 4 on the day side; IGRF
// with the Olson-Pfitzer quiet model at geostationary distance at night),
// against the independent evaluation of
// tests/reference/magcoords/lstar_reference.py (see CalculLstar.ReferenceValues
// in test_lstar.cpp for what it computes and the tolerance; positions to
// 1e-9 Earth radii).
TEST(MagEquator, ReferenceValues) {
  struct Row {
    const char* where;
    int kext, iyr, idoy;
    double ut, alt, lat, lon;
    double bmin, x[3];
  };
  const Row rows[] = {
      {"kDayL4", 0, 2005, 100, 43200.0, 20000.0, 10.0, 30.0, 400.90721647738161,
       {3.589618638215287, 2.1547342054534422, 0.2361661566585172}},
      {"kGeoNightOp", 5, 2014, 200, 0.0, 35786.0, -5.0, 180.0, 112.79191528223902,
       {-6.7132083575562653, -0.10529981952807783, 0.034521277153700895}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.where);
    Point p = mc_test::geodetic_point(r.kext, r.iyr, r.idoy, r.ut, r.alt, r.lat, r.lon);
    Equator e;
    e.find(p);
    mc_test::expect_rel(e.bmin, r.bmin, 1e-9, "Bmin");
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(e.xgeo[k], r.x[k], 1e-9);
  }
}

}  // namespace
