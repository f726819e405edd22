// The field line through a point (trace_field_line, field_line_tracing):
// where the stored line starts and ends and what lies past its last point,
// the minimum of |B| along it, refusals, points below the surface, the
// equator case, and what guiding-centre physics demands of it: every point of
// one field line lies on the same line (the same magnetic equator, the same
// foot points, and, for the pitch angle that puts its mirror field at a given
// Bm, the same Lm and I), and a line traced one way and back returns to where
// it started.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "cores.hpp"
#include "frame/frame_state.hpp"
#include "kest/frame.h"
#include "kest/magcoords.h"

namespace {

using mc_test::dist;
using mc_test::Equator;
using mc_test::expect_complete_line;
using mc_test::kFill;
using mc_test::kPi;
using mc_test::Line;
using mc_test::LstarPoint;
using mc_test::norm;
using mc_test::Point;
using mc_test::Shell;

// GEO (3.1, -2.2, 1.4) on 2004 day 75, 2 h UT, no L*.
Point invariant_point() {
  Point p = mc_test::inner_point();
  p.options[0] = 0;
  p.iyr = 2004;
  p.idoy = 75;
  p.ut = 7200.0;
  return p;
}

TEST(TraceFieldLine, LineRunsFromFootToFootWithOneMinimumAtBmin) {
  Point p;
  Line l;
  l.trace(p);
  const double step = mc_test::tracer_step(p);
  expect_complete_line(l.posit.data(), l.blocal.data(), l.n, step);
  for (int k = 3 * l.n; k < 3000; ++k) ASSERT_EQ(l.posit[k], kFill) << k;
  for (int k = l.n; k < 1000; ++k) ASSERT_EQ(l.blocal[k], 7.0) << k;
  // The lowest stored |B| lies within a step of the line's minimum: at most
  // the rise of a parabola over half a step above Bmin.
  double bl_min = l.blocal[0];
  for (int k = 1; k < l.n; ++k) bl_min = std::min(bl_min, l.blocal[k]);
  EXPECT_GE(bl_min, l.bmin);
  EXPECT_LT(bl_min - l.bmin, 2e-3 * l.bmin);
  // The line's foot reached along +B is the northern one.
  EXPECT_GT(l.posit[2], 0.0);
  EXPECT_LT(l.posit[3 * (l.n - 1) + 2], 0.0);
  // Lm, I and Bmin as the L* computation finds them (its step is Lb/50, so
  // equal to rounding of the traces).
  LstarPoint ref;
  p.options[0] = 0;
  ref.run(p);
  EXPECT_NEAR(l.lm, ref.lm, 1e-6 * ref.lm);
  EXPECT_NEAR(l.bmin, ref.bmin, 1e-6 * ref.bmin);
  EXPECT_NEAR(l.xj, ref.xj, 1e-6 * ref.xj);
}

TEST(TraceFieldLine, RefusedStartAndOutOfRangeInputsReportNoPoints) {
  // The Olson-Pfitzer quiet model refuses a point beyond 15 Earth radii.
  Point p;
  p.kext = 5;
  p.x[0] = 20.0;
  Line l;
  l.trace(p);
  EXPECT_EQ(l.n, 0);
  EXPECT_EQ(l.lm, kFill);
  EXPECT_EQ(l.xj, kFill);
  EXPECT_EQ(l.bmin, kFill);
  for (double v : l.posit) ASSERT_EQ(v, kFill);
  // Kp x 10 of 95 lies outside the Mead model's range.
  Point q;
  q.kext = 1;
  q.maginput[0] = 95.0;
  Line m;
  m.trace(q);
  EXPECT_EQ(m.n, 0);
  EXPECT_EQ(m.lm, kFill);
  EXPECT_EQ(m.bmin, kFill);
  for (double v : m.posit) ASSERT_EQ(v, kFill);
  for (double v : m.blocal) ASSERT_EQ(v, 7.0);
}

// A point more than one step below the sphere r = 1 has no foot point: one
// step carried back over several steps' depth of a curving line lands
// anywhere, inside the sphere or off it, and the stored line or drift shell
// would start from there. Such a line stores no point and the drift shell no
// line (no L*); Lm, I and Bmin of the line through the point still stand. A
// point on the flattened ground near the poles, a few km below r = 1, or
// 100 km below it, lies a fraction of a step deep and keeps its foot point on
// the sphere.
TEST(TraceFieldLine, PointDeepBelowTheSurfaceHasNoFootPoint) {
  struct Case {
    int kext, kint;
    double alt, lat, lon;
    bool foot;
  };
  const Case cases[] = {
      {0, 0, -1500.0, 60.0, 10.0, false},  {0, 0, -3000.0, 30.0, -180.0, false},
      {4, 0, -3000.0, 50.0, 100.0, false}, {0, 2, -6360.0, 0.0, 0.0, false},
      {0, 0, 0.0, 89.0, 0.0, true},        {0, 0, -100.0, 70.0, 30.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alt " << c.alt << " lat " << c.lat << " kext " << c.kext);
    Point p;
    p.kext = c.kext;
    p.options[4] = c.kint;
    p.sysaxes = 0;
    p.x[0] = c.alt;
    p.x[1] = c.lat;
    p.x[2] = c.lon;
    p.maginput[0] = 20.0;
    Line l;
    l.trace(p);
    EXPECT_NE(l.lm, kFill);
    EXPECT_NE(l.xj, kFill);
    if (c.foot) {
      ASSERT_GT(l.n, 1);
      EXPECT_NEAR(norm(&l.posit[0]), 1.0, 1e-3);
      continue;
    }
    EXPECT_EQ(l.n, 0);
    for (double v : l.posit) ASSERT_EQ(v, kFill);
    Shell s;
    s.trace(p);
    EXPECT_EQ(s.lm, l.lm);
    EXPECT_EQ(s.lstar, kFill);
    // No line stored: every count stays as the caller passed it.
    for (int v : s.ind) ASSERT_EQ(v, 77);
  }
}

TEST(TraceFieldLine, EquatorPointTakesTheParabolaAndIsStillStored) {
  Point p;
  double bmin, xeq[3];
  find_magequator1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                    p.maginput, &bmin, xeq);
  Point q = p;
  q.x[0] = xeq[0];
  q.x[1] = xeq[1];
  q.x[2] = xeq[2];
  Line l;
  l.trace(q);
  // At the minimum: Lm = (B0 / Bmin)^(1/3), and I nearly zero.
  EXPECT_NEAR(l.lm, std::cbrt(kest::dipigrf.b0 / l.bmin), 1e-12 * l.lm);
  EXPECT_LT(l.xj, 0.05);
  EXPECT_NEAR(l.bmin, bmin, 1e-4 * bmin);
  expect_complete_line(l.posit.data(), l.blocal.data(), l.n, mc_test::tracer_step(q));
}

struct Model {
  const char* name;
  int kext;
  int kint;
  double kp10;
};
const Model kModels[] = {{"IGRF", 0, 0, 0.0},
                         {"eccentric dipole", 0, 1, 0.0},
                         {"IGRF + Olson-Pfitzer quiet", 5, 0, 0.0},
                         {"IGRF + Tsyganenko 1989, Kp 2", 4, 0, 20.0}};

// Lm, I and the mirror field of one pitch angle at a point (shell splitting,
// one time, one angle).
struct Pitch {
  std::vector<double> lm = std::vector<double>(100000), lstar = std::vector<double>(100000),
                      bmirr = std::vector<double>(100000), xj = std::vector<double>(100000);
  double bmin = 0, mlt = 0;
  void run(Point p, double alpha) {
    int n = 1, nipa = 1;
    make_lstar_shell_splitting1_(&n, &nipa, &p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0],
                                 &p.x[1], &p.x[2], &alpha, p.maginput, lm.data(), lstar.data(), bmirr.data(), &bmin,
                                 xj.data(), &mlt);
  }
};

// From points spread along the line through P, on both sides of its
// equator: the same equator and foot point, and for the particle whose local
// pitch angle puts its mirror field at |B(P)|, the Lm and I of the particle
// mirroring at P.
TEST(TraceFieldLine, EveryPointOfTheLineGivesTheSameEquatorFootAndInvariants) {
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.name);
    Point p = invariant_point();
    p.kext = m.kext;
    p.options[4] = m.kint;
    p.maginput[0] = m.kp10;
    Line line;
    line.trace(p);
    ASSERT_GT(line.n, 50);
    Equator e0;
    e0.find(p);
    ASSERT_NE(e0.bmin, kFill);
    Pitch p90;
    p90.run(p, 90.0);
    const double bp = p90.bmirr[0], lm0 = p90.lm[0], xj0 = p90.xj[0];
    ASSERT_GT(xj0, 1.0);
    // The stretch of the line below |B(P)|, between P and its conjugate.
    int k0 = -1, k1 = -1;
    for (int k = 0; k < line.n; ++k)
      if (line.blocal[k] < bp) {
        if (k0 < 0) k0 = k;
        k1 = k;
      }
    ASSERT_GT(k1 - k0, 8);
    for (int k : {line.n / 8, k0 + (k1 - k0) / 4, (k0 + k1) / 2, k1 - (k1 - k0) / 4, line.n - line.n / 8}) {
      SCOPED_TRACE(testing::Message() << "point " << k);
      Point q = p;
      for (int j = 0; j < 3; ++j) q.x[j] = line.posit[3 * k + j];
      // The equator search steps 0.02 Lb of its own start and fits a
      // parabola at the lowest point: the same minimum to 1e-4 and its
      // place to 1e-3 Earth radii, 1 % of a step.
      Equator e;
      e.find(q);
      EXPECT_NEAR(e.bmin, e0.bmin, 1e-4 * e0.bmin);
      EXPECT_LT(dist(e.xgeo, e0.xgeo), 1e-3);
      // The foot point reached along +B, interpolated to r = 1 within one
      // step of about 0.1 Earth radius: the same point to 2e-4 Earth radii.
      Line l;
      l.trace(q);
      ASSERT_GT(l.n, 1);
      EXPECT_LT(dist(&l.posit[0], &line.posit[0]), 2e-4);
      if (!(line.blocal[k] < bp)) continue;
      const double alpha = std::asin(std::sqrt(line.blocal[k] / bp)) * 180.0 / kPi;
      Pitch a;
      a.run(q, alpha);
      // The mirror point lies up to 1/100 of a step short of the crossing,
      // where |B| is lower by at most a few parts in 1e4; Lm and I follow it
      // to 5e-4 and 0.3 %.
      EXPECT_LE(a.bmirr[0], bp * (1.0 + 1e-9));
      EXPECT_GT(a.bmirr[0], bp * (1.0 - 1e-3));
      EXPECT_NEAR(a.lm[0], lm0, 5e-4 * lm0);
      EXPECT_NEAR(a.xj[0], xj0, 3e-3 * xj0);
    }
  }
}

// Traced back along +B from its last point above the surface, for as many
// steps as the stored line took from its foot, the line returns to that foot:
// the fourth-order step, run forth and back, strays by far less than a
// kilometre (1e-4 Earth radii).
TEST(TraceFieldLine, TracedBackItReturnsToItsFoot) {
  for (const Model& m : kModels) {
    SCOPED_TRACE(m.name);
    const double starts[2][3] = {{3.1, -2.2, 1.4}, {-4.5, 3.0, -1.5}};
    for (const auto& x0 : starts) {
      Point p = invariant_point();
      p.kext = m.kext;
      p.options[4] = m.kint;
      p.maginput[0] = m.kp10;
      for (int j = 0; j < 3; ++j) p.x[j] = x0[j];
      Line line;
      line.trace(p);
      ASSERT_GT(line.n, 50);
      ASSERT_LT(norm(&line.posit[3 * (line.n - 1)]), 1.0);
      // The step of the stored line, 0.02 Lb of P, in the frame of the time.
      double h = mc_test::tracer_step(p);
      double x[3] = {line.posit[3 * (line.n - 2)], line.posit[3 * (line.n - 2) + 1], line.posit[3 * (line.n - 2) + 2]};
      for (int k = 0; k < line.n - 2; ++k) {
        double xn[3], bl;
        int ifail = 0;
        sksyst_(&h, x, xn, &bl, &ifail);
        ASSERT_EQ(ifail, 0);
        for (int j = 0; j < 3; ++j) x[j] = xn[j];
      }
      EXPECT_LT(dist(x, &line.posit[0]), 1e-4);
    }
  }
}

// Lm, I and Bmin of a line at L 1.4 (IGRF 1985), its number of points, its
// first and last point and |B| there, against the independent evaluation of
// tests/reference/magcoords/lstar_reference.py (see CalculLstar.ReferenceValues
// in test_lstar.cpp for what it computes and the tolerance; positions to
// 1e-9 Earth radii).
TEST(TraceFieldLine, ReferenceValues) {
  Point p = mc_test::geodetic_point(0, 1985, 250, 7200.0, 1500.0, -25.0, -50.0);
  Line l;
  l.trace(p);
  mc_test::expect_rel(l.lm, 1.3925726937977543, 1e-9, "Lm");
  mc_test::expect_rel(l.xj, 0.18831213400297991, 1e-9, "I");
  mc_test::expect_rel(l.bmin, 11285.113888253869, 1e-9, "Bmin");
  ASSERT_EQ(l.n, 58);
  const double first[3] = {0.47632859499685454, -0.8101928840597401, 0.34170973608055411};
  const double last[3] = {0.52026398481556291, -0.54298661565887507, -0.65041210715378361};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(l.posit[k], first[k], 1e-9);
    EXPECT_NEAR(l.posit[3 * (l.n - 1) + k], last[k], 1e-9);
  }
  mc_test::expect_rel(l.blocal[0], 40591.781760091719, 1e-9, "|B| at the first foot point");
  mc_test::expect_rel(l.blocal[l.n - 1], 25380.488065139609, 1e-9, "|B| at the last point");
}

}  // namespace
