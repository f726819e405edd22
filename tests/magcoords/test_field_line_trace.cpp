// The stages of a field-line trace (field_line_trace.cpp), shared by every
// tracer: the bounce integration with its equator case and Hilton's Lm, the
// storing of a line, the colatitude search of a drift-shell line and the
// polar-cap flux, checked against their own definitions and against a
// centred axial dipole, where every quantity has a closed form:
//
// - Hilton's approximation of McIlwain's L: with X = I^3 Bm / B0,
//   Lm^3 Bm / B0 = 1 + 1.35047 X^(1/3) + 0.465376 X^(2/3) + 0.0475455 X
//   (Hilton, J. Geophys. Res. 76, 6952, 1971). Every tracer that returns Lm,
//   I and the mirror field must satisfy it to rounding, in any field model.
// - In a centred axial dipole the line through a point at radius r and
//   latitude lambda crosses the equator at L = r / cos^2(lambda), where
//   |B| = B0 / L^3; the second invariant of a particle mirroring at lambda is
//   the exact integral I = L int sqrt(1 - B/Bm) cos(l) sqrt(1 + 3 sin^2 l) dl
//   over [-lambda, lambda].
// - The polar-cap flux of a drift shell: Phi = pi B(pole) dtheta^2 / 4 (the
//   cap of radius dtheta/2 about the pole) plus, along each of the N foot-point
//   meridians, |B| sin(theta) dtheta 2 pi / N at theta = dtheta, 2 dtheta, ...
//   up to the line's foot colatitude; its integral has the closed form
//   2 pi B0 [F(1) - F(cos theta_c)], F(u) = u sqrt(1 + 3u^2) / 2 +
//   asinh(sqrt(3) u) / (2 sqrt(3)), with sin^2 theta_c = 1 / L.
// - The colatitude search of a drift-shell line walks a grid of steps dtheta
//   anchored at its start: its first trace moves on by +dtheta when the trace
//   closed (-dtheta when it did not) and takes the new colatitude as the lower
//   end of the bracket, every later trace moves towards the crossing (+dtheta
//   while I >= the point's I), and the search stops at the first change of
//   sign of I - I(point), giving the middle of the last two colatitudes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "axial_dipole.hpp"
#include "cores.hpp"
#include "frame/frame_state.hpp"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "magcoords/field_line_trace.hpp"
#include "magcoords/magcoords_state.hpp"
#include "restore.hpp"

namespace {

using mc_test::kFill;
using mc_test::kPi;
using mc_test::norm;

// The model state of a field call at the default point and time.
void set_model(int kext) {
  mc_test::Point p;
  p.kext = kext;
  double b[3], bl;
  get_field1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2], p.maginput, b,
              &bl);
}

TEST(TraceStages, LineNeedingMorePointsIsCutAtTheLastSlot) {
  set_model(0);
  kest::fline::TracePoint p;
  const double x[3] = {5.0, 2.0, 0.8};
  ASSERT_TRUE(kest::fline::start_point_geo(x, kest::fline::StepRule::lb_times_002, p));
  double foot[3];
  kest::FieldDir ffoot;
  ASSERT_TRUE(kest::fline::foot_point(p, kest::fline::kTraceBudget, foot, ffoot));
  // Room for 6 points, a guard after them.
  double posit[3 * 7], blocal[7];
  for (double& v : posit) v = 7.0;
  for (double& v : blocal) v = 7.0;
  const kest::fline::StoredLine sl = kest::fline::store_line(foot, ffoot, std::fabs(p.ds), 6, posit, blocal);
  EXPECT_TRUE(sl.cut);
  EXPECT_FALSE(sl.refused);
  EXPECT_EQ(sl.count, 6);
  EXPECT_GE(norm(&posit[15]), 1.0);
  for (int k = 18; k < 21; ++k) EXPECT_EQ(posit[k], 7.0);
  EXPECT_EQ(blocal[6], 7.0);
}

TEST(TraceStages, RefusedStepWhileStoringReportsThePointsStored) {
  // Above the north pole the field points down: against it the trace runs
  // outward and leaves the quiet model's region at 15 Earth radii.
  set_model(5);
  const double start[3] = {0.0, 0.0, 12.0};
  kest::FieldDir f;
  double x[3] = {start[0], start[1], start[2]};
  ASSERT_TRUE(kest::field_dir(x, f));
  ASSERT_LT(f.u[2], 0.0);
  std::vector<double> posit(3000, 7.0), blocal(1000, 7.0);
  const kest::fline::StoredLine sl = kest::fline::store_line(start, f, 0.5, 1000, posit.data(), blocal.data());
  EXPECT_TRUE(sl.refused);
  EXPECT_FALSE(sl.cut);
  // 12 -> 15 Earth radii along a curving line in steps of 0.5: several
  // points, all inside the region, and nothing written after them.
  EXPECT_GE(sl.count, 6);
  EXPECT_LE(sl.count, 20);
  for (int k = 0; k < sl.count; ++k) EXPECT_LE(norm(&posit[3 * k]), 15.0) << k;
  EXPECT_GT(norm(&posit[3 * (sl.count - 1)]), 14.0);
  EXPECT_EQ(posit[3 * sl.count], 7.0);
  EXPECT_EQ(blocal[sl.count], 7.0);
}

// The Earth's centre in the eccentric tilted dipole: the dipole sits some
// 500 km off the centre, so the field there is finite and a trace can start,
// but its steps (a fiftieth of a dipole L of almost zero) do not change |B|.
// Three equal field values have no parabola vertex: the minimum field and
// the equator position are the fill value, and no output is a NaN. The
// centre is given as a geodetic point (the equatorial radius below the
// equator) and as radius 0 in RLL, without and with an external field.
bool number_or_fill(double v) { return v == kFill || std::isfinite(v); }

struct CentreCase {
  const char* what;
  int kext, sysaxes;
  double x[3];
};

const CentreCase kCentreCases[] = {
    {"GDZ centre, no external field", 0, 0, {-6378.137, 0.0, 0.0}},
    {"GDZ centre, Olson-Pfitzer quiet", 5, 0, {-6378.137, 0.0, 0.0}},
    {"RLL radius 0", 0, 8, {0.0, -90.0, 45.0}},
    {"RLL radius 0, Tsyganenko 1989", 4, 8, {0.0, -90.0, 45.0}},
};

TEST(TraceStages, ParabolaWithoutVertexAtTheEarthsCentre) {
  testing::internal::CaptureStdout();
  for (const CentreCase& c : kCentreCases) {
    SCOPED_TRACE(c.what);
    int kext = c.kext, sysaxes = c.sysaxes, iyr = 2003, idoy = 200, n = 1;
    int options[5] = {1, 0, 0, 0, 1};  // L* wanted, eccentric tilted dipole
    double ut = 40000.0, x1 = c.x[0], x2 = c.x[1], x3 = c.x[2];
    double mag[25] = {};
    mag[0] = 30.0;  // Kp 3

    double lm, lstar, blocal, bmin, xj, mlt;
    make_lstar1_(&n, &kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, &lm, &lstar, &blocal,
                 &bmin, &xj, &mlt);
    for (double v : {lm, lstar, blocal, bmin, xj, mlt}) EXPECT_TRUE(number_or_fill(v)) << v;
    EXPECT_GT(blocal, 0.0);
    EXPECT_EQ(bmin, kFill);

    double eq_bmin, xeq[3];
    find_magequator1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, &eq_bmin, xeq);
    EXPECT_EQ(eq_bmin, kFill);
    for (double v : xeq) EXPECT_EQ(v, kFill);
  }
  testing::internal::GetCapturedStdout();
}

// ---- Bounce integration in a centred axial dipole ---------------------------

// The bounce integral converges to the exact dipole integral from below as
// the step shrinks, at the order h^(3/2) that the square-root ends of the
// integrand leave to a trapezoid sum: a quarter of the step cuts the error
// about eightfold (7 to 8 here), more than fivefold where an error of first
// order would fall only fourfold.
TEST(BounceStage, IntegralConvergesToTheExactDipoleIntegralFromBelow) {
  kest_test::Restore guard(kest::dipigrf, kest::soleil, kest::sundip, kest::magmod, kest::flag_l);
  namespace fl = kest::fline;
  set_axial_dipole(0);
  const double l = 4.0;
  for (double deg : {7.5, 20.0, 35.0}) {
    SCOPED_TRACE(testing::Message() << "mirror latitude " << deg);
    const double lambda = deg * kPi / 180.0, r = l * std::cos(lambda) * std::cos(lambda);
    const double x[3] = {r * std::cos(lambda) * std::cos(0.3), r * std::cos(lambda) * std::sin(0.3),
                         r * std::sin(lambda)};
    const double i_exact = l * dipole_i_over_l(lambda);
    double err[2];
    for (int j = 0; j < 2; ++j) {
      fl::TracePoint p;
      ASSERT_TRUE(fl::start_point_geo(x, fl::StepRule::lb_over_50, p));
      p.ds /= (j == 0 ? 1.0 : 4.0);
      fl::Bounce bo;
      ASSERT_EQ(fl::bounce(p, 100000, bo), fl::BounceStatus::ok);
      err[j] = bo.xj - i_exact;
      EXPECT_LT(err[j], 0.0);
    }
    EXPECT_LT(-err[0], 0.02 * i_exact);
    EXPECT_LT(-err[1], -err[0] / 5.0);
  }
}

// Across the magnetic equator the bounce stage changes branch: within half a
// step of the minimum (the step L/50 along a line whose arc length near the
// equator is L lambda, so |lambda| < 0.01 rad) both neighbours are stronger
// and a parabola gives Bmin, I and Lm = (B0/Bmin)^(1/3); further out the
// trapezoid sum and Hilton's formula take over. Lm, Bmin and I of points on
// both sides of the switch stay those of the line: Lm = L to the 1e-4 by which
// a trapezoid I short by a few hundredths of a step moves Hilton's formula
// (dLm/L = 0.45 dI/L), Bmin = B0/L^3 to the parabola's quartic error, I to a
// few hundredths of a step. Neither branch may jump by more.
TEST(BounceStage, LmBminAndIContinuousAcrossTheEquator) {
  kest_test::Restore guard(kest::dipigrf, kest::soleil, kest::sundip, kest::magmod, kest::flag_l);
  namespace fl = kest::fline;
  const double b0 = set_axial_dipole(0);
  const double l = 4.0, ds = l / 50.0;
  for (double deg : {-3.0, -1.0, -0.6, -0.55, -0.3, 0.3, 0.55, 0.6, 1.0, 3.0}) {
    SCOPED_TRACE(testing::Message() << "latitude " << deg);
    const double lambda = deg * kPi / 180.0, r = l * std::cos(lambda) * std::cos(lambda);
    const double x[3] = {r * std::cos(lambda) * std::cos(0.3), r * std::cos(lambda) * std::sin(0.3),
                         r * std::sin(lambda)};
    fl::TracePoint p;
    ASSERT_TRUE(fl::start_point_geo(x, fl::StepRule::lb_over_50, p));
    fl::Bounce bo;
    ASSERT_EQ(fl::bounce(p, fl::kTraceBudget, bo), fl::BounceStatus::ok);
    EXPECT_EQ(bo.equator, std::fabs(lambda) < 0.01);
    EXPECT_NEAR(bo.lm, l, 4e-4 * l);
    EXPECT_NEAR(bo.bmin, b0 / (l * l * l), 1e-6 * bo.bmin);
    EXPECT_NEAR(bo.xj, l * dipole_i_over_l(std::fabs(lambda)), 0.04 * ds);
  }
}

// ---- Hilton's formula ---------------------------------------------------------

struct GeodeticPoint {
  int kext;
  double alt, lat, lon;  // km, degrees
};

// Points on closed lines, off their equators (I well above 0), in the
// internal field alone and with the Olson-Pfitzer quiet model; the second
// mirrors at 100 km over the region conjugate to the South Atlantic Anomaly,
// where Lm carries the loss-cone sign.
const GeodeticPoint kPoints[] = {
    {0, 20000.0, 15.0, -90.0}, {0, 100.0, 15.0, -90.0}, {0, 3000.0, -30.0, 40.0},
    {5, 25000.0, 12.0, 120.0}, {5, 1000.0, 50.0, 200.0}, {5, 12000.0, -35.0, 310.0},
};

// |B| and the dipole moment of the time at a geodetic point, from the same
// model set-up as the tracers.
void field_at(const GeodeticPoint& p, int iyr, int idoy, double ut, double* bl, double* b0) {
  int kext = p.kext, options[5] = {0, 0, 0, 0, 0}, sysaxes = 0;
  double alt = p.alt, lat = p.lat, lon = p.lon, m[25] = {}, b[3];
  get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &alt, &lat, &lon, m, b, bl);
  *b0 = kest::dipigrf.b0;
}

TEST(HiltonFormula, LmOfEveryTracerFollowsFromIAndTheMirrorField) {
  int iyr = 2004, idoy = 75;
  double ut = 7200.0;
  for (const GeodeticPoint& p : kPoints) {
    SCOPED_TRACE(testing::Message() << "kext " << p.kext << " alt " << p.alt << " lat " << p.lat);
    int kext = p.kext, sysaxes = 0, n = 1;
    double alt = p.alt, lat = p.lat, lon = p.lon, m[25] = {};
    double bl = 0.0, b0 = 0.0;
    field_at(p, iyr, idoy, ut, &bl, &b0);
    ASSERT_GT(bl, 0.0);

    // The L* array core (step Lb / 50), without L*.
    int options[5] = {0, 0, 0, 0, 0};
    double lm, lstar, blocal, bmin, xj, mlt;
    make_lstar1_(&n, &kext, options, &sysaxes, &iyr, &idoy, &ut, &alt, &lat, &lon, m, &lm, &lstar, &blocal,
                 &bmin, &xj, &mlt);
    ASSERT_NE(lm, kFill);
    ASSERT_GT(xj, 0.01);
    EXPECT_EQ(blocal, bl);
    EXPECT_NEAR(std::fabs(lm), hilton(xj, blocal, b0), 1e-12 * std::fabs(lm));

    // The field-line tracer (step 0.02 Lb): the mirror field is the point's.
    double flm, fbmin, fxj, fbl[1000], fposit[3000];
    int np = 0;
    trace_field_line1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &alt, &lat, &lon, m, &flm, fbl, &fbmin, &fxj,
                       fposit, &np);
    ASSERT_NE(flm, kFill);
    EXPECT_NEAR(std::fabs(flm), hilton(fxj, bl, b0), 1e-12 * std::fabs(flm));
    EXPECT_EQ(flm < 0.0, lm < 0.0);
  }
  // The loss-cone point is the one whose conjugate mirror point is below
  // the surface.
  int kext = 0, options[5] = {0, 0, 0, 0, 0}, sysaxes = 0, n = 1;
  double alt = 100.0, lat = 15.0, lon = -90.0, m[25] = {}, lm, lstar, blocal, bmin, xj, mlt;
  make_lstar1_(&n, &kext, options, &sysaxes, &iyr, &idoy, &ut, &alt, &lat, &lon, m, &lm, &lstar, &blocal, &bmin,
               &xj, &mlt);
  EXPECT_LT(lm, 0.0);
}

// ---- Colatitude search and polar-cap flux -----------------------------------

// The flux sum over n foot colatitudes, from the dipole's |B| on the sphere.
double cap_flux(const double* colat, int n, double dtheta, int ntheta, double b0) {
  double flux = kPi * (2.0 * b0) * dtheta * dtheta / 4.0;
  for (int i = 0; i < n; ++i) {
    double theta = 0.0;
    for (int k = 1; k <= ntheta; ++k) {
      theta = theta + dtheta;
      if (theta > colat[i]) break;
      const double c = std::cos(theta);
      flux += b0 * std::sqrt(1.0 + 3.0 * c * c) * std::sin(theta) * dtheta * 2.0 * kPi / n;
    }
  }
  return flux;
}

// The flux integral through the cap bounded by colatitude theta_c.
double cap_flux_integral(double theta_c, double b0) {
  auto f = [](double u) {
    return u * std::sqrt(1.0 + 3.0 * u * u) / 2.0 + std::asinh(std::sqrt(3.0) * u) / (2.0 * std::sqrt(3.0));
  };
  return 2.0 * kPi * b0 * (f(1.0) - f(std::cos(theta_c)));
}

// The dipole L of a geodetic point: r / cos^2(geocentric latitude).
double dipole_l(double alt, double lat, double lon) {
  double x, y, z;
  gdz_geo_(&lat, &lon, &alt, &x, &y, &z);
  const double r2 = x * x + y * y + z * z;
  return std::sqrt(r2) / (1.0 - z * z / r2);
}

// The polar-cap flux of a drift shell, in a centred axial dipole, where |B|
// on the sphere is B0 sqrt(1 + 3 cos^2 theta): the sum is evaluated here from
// the foot colatitudes alone, and L* = 2 pi B0 / Phi (the slot returns Phi
// itself with options(1) = 2 in the L* computation; the drift-shell tracer
// always gives L*). Every foot point lies on the colatitude of the line, to
// the search's grid (a search whose first trace already lies on the far side
// of the crossing keeps the second colatitude as both ends of its bracket,
// so a foot point may lie a whole step off), and the sum approximates the
// flux integral of the cap to the order of its step.
TEST(PolarCapFlux, LstarIsTwoPiB0OverTheCapFlux) {
  struct Case {
    bool drift_shell;  // trace_drift_shell_ (48 lines, 720 steps), else calcul_lstar_
    int t_resol, r_resol, opt;
    double alt, lat, lon;
  } cases[] = {
      {false, 1, 1, 1, 20000.0, 20.0, 30.0},
      {false, 3, 2, 1, 15000.0, -10.0, 200.0},
      {false, 1, 1, 2, 20000.0, 20.0, 30.0},
      {false, 2, 1, 1, 30000.0, 5.0, 100.0},
      {true, 1, 0, 1, 20000.0, 20.0, 30.0},
      {true, 1, 0, 2, 20000.0, 20.0, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.drift_shell ? "trace_drift_shell" : "calcul_lstar") << " t_resol "
                                    << c.t_resol << " r_resol " << c.r_resol << " opt " << c.opt);
    const double b0 = set_axial_dipole();
    kest::magmod.lstar_opt = c.opt;
    double alt = c.alt, lat = c.lat, lon = c.lon, lm, lstar, xj, bmin;
    int n = 48, ntheta = 720;
    if (c.drift_shell) {
      std::vector<double> blocal(1000 * 48), posit(3000 * 48);
      std::vector<int> ind(48);
      trace_drift_shell_(&lat, &lon, &alt, &lm, &lstar, &xj, blocal.data(), &bmin, posit.data(), ind.data());
      EXPECT_EQ(kest::flag_l.set, 0);
    } else {
      int tr = c.t_resol, rr = c.r_resol;
      double blocal;
      calcul_lstar_(&tr, &rr, &lat, &lon, &alt, &lm, &lstar, &xj, &blocal, &bmin);
      EXPECT_EQ(kest::flag_l.set, 1);
      n = 25 * c.r_resol;
      ntheta = 720 * c.t_resol;
    }
    ASSERT_NE(lstar, kFill);
    const double dtheta = kPi / ntheta;
    const double theta_c = std::asin(std::sqrt(1.0 / dipole_l(c.alt, c.lat, c.lon)));
    for (int i = 0; i < n; ++i) EXPECT_NEAR(kest::calotte.colat[i], theta_c, 1.5 * dtheta) << "line " << i;
    const double flux = cap_flux(kest::calotte.colat, n, dtheta, ntheta, b0);
    if (!c.drift_shell && c.opt == 2)
      EXPECT_NEAR(lstar, flux, 1e-12 * flux);
    else
      EXPECT_NEAR(lstar, 2.0 * kPi * b0 / flux, 1e-12 * lstar);
    EXPECT_NEAR(flux, cap_flux_integral(theta_c, b0), 4.0 * dtheta * flux);
  }
}

// The bracket rule of the colatitude search, in a centred axial dipole where
// the bounce integral falls with the foot colatitude: the crossing theta* is
// the foot of the line whose integral is the target, and each start lies a
// known number of steps from it.
TEST(ColatitudeSearch, BracketsOnTheGridOfItsStart) {
  const double b0 = set_axial_dipole();
  namespace fl = kest::fline;
  const double l = 4.0;
  const double theta_star = std::asin(std::sqrt(1.0 / l));  // 30 degrees
  const double phi = 0.3;
  // Mirror field: |B| at latitude 30 degrees of the line, r = L cos^2 = 3.
  const double bp = b0 / 27.0 * std::sqrt(1.0 + 3.0 * 0.25);
  const double ds = -0.02 * l;
  const double dtheta = kPi / 720.0;
  fl::LineIntegral at_star{};
  ASSERT_TRUE(fl::colatitude_trace(theta_star, phi, ds, bp, fl::kTraceBudget, fl::NullIntegral::fill, at_star));
  ASSERT_TRUE(at_star.closed);
  const double xj = at_star.I;
  ASSERT_GT(xj, 0.1);
  struct Case {
    double start;  // steps of dtheta from theta*
    double found;  // steps of dtheta from the start
  } cases[] = {
      {-3.3, 3.5},  // walks down the field line family to the crossing
      {-0.3, 1.0},  // the first move already crosses: both ends are the new colatitude
      {2.7, -2.5},  // first move away (the trace closed), then back across
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const double theta0 = theta_star + c.start * dtheta;
    double found = 0.0;
    ASSERT_TRUE(fl::colatitude_search(theta0, phi, dtheta, ds, bp, xj, fl::kTraceBudget, fl::NullIntegral::fill,
                                      found));
    EXPECT_NEAR(found, theta0 + c.found * dtheta, 1e-12);
  }
}

}  // namespace
