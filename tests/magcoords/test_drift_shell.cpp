// The drift shell of a point (drift_shell, trace_drift_shell): its 48 lines
// from foot to foot, L* with and without them, the dipole shell, the signs in
// the loss cone, a fresh start whatever ran before, the lines not stored, and
// the physics a shell must obey: a point of any of its lines at the mirror
// field has the shell's L*.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "cores.hpp"
#include "fresh_process.hpp"
#include "frame/frame_state.hpp"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "magcoords/magcoords_state.hpp"

namespace {

using mc_test::expect_complete_line;
using mc_test::kFill;
using mc_test::kPi;
using mc_test::Line;
using mc_test::LstarPoint;
using mc_test::norm;
using mc_test::Point;
using mc_test::Shell;

TEST(DriftShell, OptionZeroStoresLineOneOnly) {
  Point p;
  p.options[0] = 0;
  Shell s;
  s.trace(p);
  EXPECT_EQ(s.lstar, kFill);
  EXPECT_NE(s.lm, kFill);
  EXPECT_GT(s.ind[0], 10);
  // The lines not stored keep the counts the caller passed.
  for (int i = 1; i < 48; ++i) EXPECT_EQ(s.ind[i], 77) << i;
  expect_complete_line(&s.posit[0], &s.blocal[0], s.ind[0], mc_test::tracer_step(p));
  EXPECT_EQ(kest::flag_l.set, 0);
  // Line 1 is the line trace_field_line stores.
  Line l;
  l.trace(p);
  ASSERT_EQ(l.n, s.ind[0]);
  for (int k = 0; k < 3 * l.n; ++k) ASSERT_EQ(l.posit[k], s.posit[k]);
  EXPECT_EQ(l.lm, s.lm);
}

TEST(DriftShell, FortyEightLinesAndLstarWithOptionsOneAndTwo) {
  Point p;
  p.options[0] = 2;
  Shell s;
  s.trace(p);
  // Option 2 gives L* (not the flux) in the drift shell.
  ASSERT_NE(s.lstar, kFill);
  EXPECT_GT(s.lstar, 3.0);
  EXPECT_LT(s.lstar, 8.0);
  const double step = mc_test::tracer_step(p);
  for (int i = 0; i < 48; ++i) {
    SCOPED_TRACE(i);
    expect_complete_line(&s.posit[3000 * i], &s.blocal[1000 * i], s.ind[i], step);
    // The foot field is the first stored value.
    const double foot[3] = {s.posit[3000 * i], s.posit[3000 * i + 1], s.posit[3000 * i + 2]};
    EXPECT_EQ(mc_test::field_at(p, foot), s.blocal[1000 * i]);
  }
  // Line i + 1 lies 7.5 degrees east of line i at the foot.
  const double pi = 4.0 * std::atan(1.0);
  for (int i = 1; i < 48; ++i) {
    const double a0 = std::atan2(s.posit[3000 * (i - 1) + 1], s.posit[3000 * (i - 1)]);
    const double a1 = std::atan2(s.posit[3000 * i + 1], s.posit[3000 * i]);
    EXPECT_NEAR(std::remainder(a1 - a0, 2.0 * pi), 2.0 * pi / 48.0, 1e-9) << i;
  }
  EXPECT_EQ(kest::flag_l.set, 0);
  Point q = p;
  q.options[0] = 1;
  Shell t;
  t.trace(q);
  EXPECT_EQ(t.lstar, s.lstar);
  // Close to the L* of the array core (25 lines, step Lb/50).
  LstarPoint ref;
  ref.run(q);
  EXPECT_NEAR(s.lstar, ref.lstar, 0.01 * ref.lstar);
  EXPECT_NEAR(s.lm, ref.lm, 1e-6 * ref.lm);
}

TEST(DriftShell, LstarOfADipoleShell) {
  // The eccentric tilted dipole without external field: every line of the
  // shell has the dipole L that Hilton's Lm approximates closely, and its
  // foot lies at cos^2(theta_f) = 1 - 1/L. The flux sums |B| (not its
  // radial part) over the cap, so for a centred dipole
  //   2 pi B0 / Phi = 1 / integral_{cos theta_f}^{1} sqrt(1 + 3 u^2) du.
  // The offset of the dipole from the Earth's centre shifts this by a few
  // parts in a thousand.
  Point p;
  p.options[4] = 1;
  p.x[0] = 3.0;
  p.x[1] = -3.2;
  p.x[2] = 0.4;
  Shell s;
  s.trace(p);
  ASSERT_NE(s.lstar, kFill);
  const double uf = std::sqrt(1.0 - 1.0 / s.lm);
  const int n = 1000;
  double sum = 0.0;
  for (int k = 0; k <= n; ++k) {
    const double u = uf + (1.0 - uf) * k / n;
    const double w = (k == 0 || k == n) ? 1.0 : (k % 2 ? 4.0 : 2.0);
    sum += w * std::sqrt(1.0 + 3.0 * u * u);
  }
  const double integral = sum * (1.0 - uf) / (3.0 * n);
  EXPECT_NEAR(s.lstar, 1.0 / integral, 0.01 * s.lstar);
}

// The sign rules of a point whose conjugate mirror point lies below the
// surface (100 km over the region conjugate to the South Atlantic Anomaly):
// the array core gives Lm, L* and the flux Phi all negative, with
// 2 pi B0 / Phi = L*; the drift-shell tracer keeps the sign of Lm but gives
// L* positive, with options(1) = 2 as with 1.
TEST(DriftShell, LossConeLmIsNegativeButItsLstarPositive) {
  Point p = mc_test::geodetic_point(0, 2004, 75, 0.0, 100.0, 15.0, -90.0);
  LstarPoint ref;
  ref.run(p);
  ASSERT_LT(ref.lm, 0.0);
  ASSERT_NE(ref.lstar, kFill);
  ASSERT_LT(ref.lstar, 0.0);
  p.options[0] = 2;
  LstarPoint flux;
  flux.run(p);
  EXPECT_LT(flux.lstar, 0.0);
  EXPECT_NEAR(2.0 * 4.0 * std::atan(1.0) * kest::dipigrf.b0 / flux.lstar, ref.lstar, 1e-12 * -ref.lstar);

  // Drift shells, each after an Lm-only call (which keeps no shell).
  for (int opt : {1, 2}) {
    SCOPED_TRACE(opt);
    p.options[0] = 0;
    LstarPoint clear;
    clear.run(p);
    ASSERT_EQ(kest::flag_l.set, 0);
    p.options[0] = opt;
    Shell s;
    s.trace(p);
    EXPECT_LT(s.lm, 0.0);
    EXPECT_NEAR(s.lm, ref.lm, 1e-6 * -ref.lm);
    ASSERT_NE(s.lstar, kFill);
    EXPECT_GT(s.lstar, 0.0);
    // 48 lines instead of 25, the same colatitude step: within a percent.
    EXPECT_NEAR(s.lstar, -ref.lstar, 0.01 * -ref.lstar);
  }
}

// A drift shell's scalars, line counts, |B| and positions, packed.
std::vector<double> packed(const Shell& s) {
  std::vector<double> v = {s.lm, s.lstar, s.bmin, s.xj};
  v.insert(v.end(), s.ind.begin(), s.ind.end());
  v.insert(v.end(), s.blocal.begin(), s.blocal.end());
  v.insert(v.end(), s.posit.begin(), s.posit.end());
  return v;
}

// The drift shell of p traced in a child forked now, before this process
// has evaluated anything, packed.
std::vector<double> shell_in_fresh_process(Point p) {
  return kest_test::in_fresh_process([p]() mutable {
    Shell s;
    s.trace(p);
    return packed(s);
  });
}

// A drift shell starts afresh: after a completed L* at an unrelated point
// (another place, time or model; up to 250 lines, whose foot points would
// seed every one of the 48 searches), the shell of a point is bit for bit
// the one traced in a process where nothing ran before. (Seeded from the
// other shell, the searches settled on another colatitude grid, or walked
// over lines outside the model's region and ended with L* at the fill
// value.)
TEST(DriftShell, AfterAnLstarAtAnotherPointEqualsThePointAlone) {
  if (kest_test::rerun_alone_unless_first()) return;
  struct Case {
    const char* what;
    Point shell;  // the drift shell under test
    Point lstar;  // the L* computed before it
  };
  auto point = [](int kext, int iyr, int idoy, double x, double y, double z, int lines) {
    Point p;
    p.kext = kext;
    p.iyr = iyr;
    p.idoy = idoy;
    p.x[0] = x;
    p.x[1] = y;
    p.x[2] = z;
    p.options[3] = lines;
    p.maginput[0] = 20.0;   // Kp 2
    p.maginput[1] = -10.0;  // Dst, nT
    p.maginput[4] = 2.0;    // dynamic pressure, nPa
    p.maginput[5] = 1.0;    // IMF By, nT
    p.maginput[6] = -2.0;   // IMF Bz, nT
    return p;
  };
  const Case cases[] = {
      {"quiet model after the quiet model elsewhere", point(5, 2005, 80, 5.0, 2.0, 0.8, 0),
       point(5, 2005, 80, 3.5, -1.0, 0.3, 0)},
      {"T96 after IGRF alone at another time, 250 lines", point(7, 2005, 80, -4.0, 3.0, 1.0, 0),
       point(0, 2001, 200, 2.5, 1.5, -0.5, 9)},
      {"IGRF alone after T89 at the same point", point(0, 2005, 80, 3.0, -3.2, 0.4, 0),
       point(4, 2005, 80, 3.0, -3.2, 0.4, 1)},
  };
  std::vector<std::vector<double>> alone;
  for (const Case& c : cases) alone.push_back(shell_in_fresh_process(c.shell));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.what);
    ASSERT_EQ(alone[k].size(), 4u + 48 + 1000 * 48 + 3000 * 48);
    ASSERT_NE(alone[k][1], kFill);
    Point q = c.lstar;
    LstarPoint other;
    other.run(q);
    ASSERT_NE(other.lstar, kFill);
    ASSERT_EQ(kest::flag_l.set, 1);
    Point p = c.shell;
    Shell s;
    s.trace(p);
    EXPECT_EQ(kest::flag_l.set, 0);
    const std::vector<double> v = packed(s);
    ASSERT_EQ(v.size(), alone[k].size());
    EXPECT_EQ(std::memcmp(v.data(), alone[k].data(), v.size() * sizeof(double)), 0);
    EXPECT_EQ(s.lstar, alone[k][1]);
  }
}

TEST(DriftShell, OutOfRangeInputsFillScalarsAndCountNoLines) {
  Point p;
  p.kext = 1;
  p.maginput[0] = 95.0;
  Shell s;
  s.trace(p);
  EXPECT_EQ(s.lm, kFill);
  EXPECT_EQ(s.lstar, kFill);
  EXPECT_EQ(s.xj, kFill);
  EXPECT_EQ(s.bmin, kFill);
  for (int v : s.ind) ASSERT_EQ(v, 77);
  for (double v : s.posit) ASSERT_EQ(v, 7.0);
  for (double v : s.blocal) ASSERT_EQ(v, 7.0);
}

TEST(DriftShell, LmBeyondTenStoresNoLine) {
  // A high-latitude point: its dipole L is far above 10.
  Point p;
  p.sysaxes = 0;
  p.x[0] = 500.0;
  p.x[1] = 75.0;
  p.x[2] = 300.0;
  Shell s;
  s.trace(p);
  ASSERT_NE(s.lm, kFill);
  EXPECT_GT(std::fabs(s.lm), 10.0);
  EXPECT_EQ(s.lstar, kFill);
  EXPECT_NE(s.bmin, kFill);
  for (int v : s.ind) ASSERT_EQ(v, 77);
  // The field-line tracer has no limit on Lm: the whole line is stored.
  Line l;
  l.trace(p);
  EXPECT_EQ(l.lm, s.lm);
  ASSERT_GT(l.n, 20);
  ASSERT_LT(l.n, 1000);
  EXPECT_LT(norm(&l.posit[3 * (l.n - 1)]), 1.0);
  EXPECT_GE(norm(&l.posit[3 * (l.n - 2)]), 1.0);
  // (With a step of 0.02 Lb, over 2 Earth radii here, the foot point
  // interpolated linearly in r lands well off the sphere; it is not tested.)
}

// Each line of a traced drift shell carries the point's I at its field: a
// point of line i where |B| = |B(P)| has the shell's L*. The line's foot is
// placed on a grid of 0.25 degree in colatitude, and a search whose first
// move already crosses keeps the far end, so the foot may lie a whole step
// off: at foot colatitude theta that is a shell of L different by
// 2 cot(theta) dtheta (from sin^2 theta = 1/L); the L* computed there adds
// its own grid, under 1 %.
TEST(DriftShell, PointsOfItsLinesAtTheMirrorFieldGiveItsLstar) {
  Point p = mc_test::inner_point();
  p.kext = 5;
  p.iyr = 2004;
  p.idoy = 75;
  p.ut = 7200.0;
  double lm, lstar, bmin, xj;
  std::vector<double> blocal(1000 * 48), posit(3000 * 48);
  std::vector<int> ind(48);
  drift_shell1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2], p.maginput, &lm,
                &lstar, blocal.data(), &bmin, &xj, posit.data(), ind.data());
  ASSERT_NE(lstar, kFill);
  double x[3] = {p.x[0], p.x[1], p.x[2]}, bv[3], bp;
  int ifail = 0;
  champ_(x, bv, &bp, &ifail);
  const double dtheta = kPi / 720.0;
  for (int i : {6, 18, 30, 42}) {
    SCOPED_TRACE(testing::Message() << "line " << i + 1);
    const double* pos = &posit[3000 * i];
    const double* bl = &blocal[1000 * i];
    const double theta = std::acos(pos[2] / norm(pos));
    // The first crossing of |B(P)| from the foot, interpolated.
    int k = 0;
    while (k + 1 < ind[i] && !(bl[k] >= bp && bl[k + 1] < bp)) ++k;
    ASSERT_LT(k + 1, ind[i]);
    const double f = (bp - bl[k]) / (bl[k + 1] - bl[k]);
    Point q = p;
    for (int j = 0; j < 3; ++j) q.x[j] = pos[3 * k + j] + f * (pos[3 * (k + 1) + j] - pos[3 * k + j]);
    int n = 1;
    double qlm, qlstar, qblocal, qbmin, qxj, qmlt;
    make_lstar1_(&n, &q.kext, q.options, &q.sysaxes, &q.iyr, &q.idoy, &q.ut, &q.x[0], &q.x[1], &q.x[2], q.maginput,
                 &qlm, &qlstar, &qblocal, &qbmin, &qxj, &qmlt);
    ASSERT_NE(qlstar, kFill);
    EXPECT_NEAR(qlstar, lstar, (2.0 * dtheta / std::tan(theta) + 0.01) * lstar);
  }
}

// L* and the points stored on lines 1 and 48 of two drift shells (IGRF with
// the Olson-Pfitzer quiet model on the day side at L 4, IGRF alone at
// geostationary distance at night), against the independent evaluation of
// tests/reference/magcoords/lstar_reference.py (see CalculLstar.ReferenceValues
// in test_lstar.cpp for what it computes and the tolerance).
TEST(DriftShell, ReferenceValues) {
  struct Row {
    const char* where;
    int kext, iyr, idoy;
    double ut, alt, lat, lon;
    double lstar;
    int ind_first, ind_last;
  };
  const Row rows[] = {
      {"kDayL4Op", 5, 2005, 100, 43200.0, 20000.0, 10.0, 30.0, 3.9720319350340141, 114, 115},
      {"kGeoNight", 0, 2014, 200, 0.0, 35786.0, -5.0, 180.0, 6.656580472013915, 124, 124},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.where);
    Point p = mc_test::geodetic_point(r.kext, r.iyr, r.idoy, r.ut, r.alt, r.lat, r.lon);
    Shell s;
    s.trace(p);
    mc_test::expect_rel(s.lstar, r.lstar, 1e-9, "L* of the drift shell");
    EXPECT_EQ(s.ind[0], r.ind_first);
    EXPECT_EQ(s.ind[47], r.ind_last);
  }
}

}  // namespace
