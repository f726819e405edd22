// The array core make_lstar, the L*-Phi conversion lstar_phi and the
// magnetic local time get_mlt (lstar_cores.cpp): the drift-shell memory that
// one call carries from time to time and its retry, fill values of refused
// times and inputs, Phi against L*, MLT against the frame's own rotations.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "cores.hpp"
#include "frame/frame_state.hpp"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "magcoords/magcoords_state.hpp"
#include "restore.hpp"

namespace {

using mc_test::kFill;
using mc_test::kPi;
using mc_test::Series;

constexpr double kGuard = 7.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The retry: a shell reused across 12 hours has its foot points turned with
// the Earth to the other side, where the same colatitudes lead beyond the
// quiet model's 15 Earth radii. The second time is then computed from scratch
// and gives exactly what it gives alone.
TEST(MakeLstar, FailedReusedShellIsComputedAgainFromScratch) {
  // Precondition, checked on the computation itself: starting from the first
  // time's shell the second time fails (the first time's make_lstar leaves its
  // shell; the second time's model state is set by a field call, which keeps
  // it).
  {
    Series first;
    first.kext = 5;
    first.add(2004, 172, 0.0, 7.5, 0.0, 0.0);
    first.run();
    ASSERT_EQ(kest::flag_l.set, 1);
    int kext = 5, options[5] = {1, 0, 0, 0, 0}, sysaxes = 1, iyr = 2004, idoy = 172;
    double ut = 43200.0, x[3] = {2.7, 4.2, 0.3}, m[25] = {}, b[3], bl;
    get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], m, b, &bl);
    kest::magmod.lstar_opt = 1;
    double lati, longi, alti, o[5];
    int one = 1;
    geo_gdz_(&x[0], &x[1], &x[2], &lati, &longi, &alti);
    calcul_lstar_(&one, &one, &lati, &longi, &alti, &o[0], &o[1], &o[2], &o[3], &o[4]);
    ASSERT_EQ(o[1], kFill);
  }
  Series pair, alone;
  pair.kext = alone.kext = 5;
  pair.add(2004, 172, 0.0, 7.5, 0.0, 0.0);
  pair.add(2004, 172, 43200.0, 2.7, 4.2, 0.3);
  alone.add(2004, 172, 43200.0, 2.7, 4.2, 0.3);
  pair.run();
  alone.run();
  ASSERT_NE(alone.lstar[0], kFill);
  EXPECT_EQ(pair.lstar[1], alone.lstar[0]);
  EXPECT_EQ(pair.lm[1], alone.lm[0]);
  EXPECT_EQ(pair.xj[1], alone.xj[0]);
  EXPECT_EQ(kest::flag_l.set, 1);
}

// Successive nearby times reuse the shell and agree with a computation from
// scratch to the colatitude resolution: a foot point within one step of
// pi/720 at a colatitude near 24 degrees moves the enclosed flux by up to
// 2 cot(24 deg) pi/720, about 2 per cent on one line, well under 1 per cent on
// the shell.
TEST(MakeLstar, ReusedShellAgreesWithScratch) {
  Series pair, alone;
  pair.add(2004, 75, 0.0, 6.0, 1.0, 0.2);
  pair.add(2004, 75, 600.0, 6.0, 1.1, 0.2);
  alone.add(2004, 75, 600.0, 6.0, 1.1, 0.2);
  pair.run();
  alone.run();
  EXPECT_NEAR(pair.lstar[1], alone.lstar[0], 1e-2 * alone.lstar[0]);
  EXPECT_NE(pair.lstar[1], alone.lstar[0]);  // the shell was indeed reused
  EXPECT_EQ(pair.lm[1], alone.lm[0]);
}

// Inputs outside the model's range: fill in the field and L outputs, MLT
// still computed; a position code outside 0..8 gives no MLT either. (options(3)
// outside 0..9 coming back as 0 through the entry: test_magcoords_entries.cpp.)
TEST(MakeLstar, InvalidInputsGiveFill) {
  Series s;
  s.kext = 6;  // Olson-Pfitzer dynamic: solar-wind density must be 5..50
  s.add(2004, 75, 0.0, 6.6, 0.0, 0.0);
  s.run();
  for (double v : {s.lm[0], s.lstar[0], s.blocal[0], s.bmin[0], s.xj[0]}) EXPECT_EQ(v, kFill);
  EXPECT_GE(s.mlt[0], 0.0);
  EXPECT_LT(s.mlt[0], 24.0);

  Series bad;
  bad.sysaxes = 9;
  bad.add(2004, 75, 0.0, 6.6, 0.0, 0.0);
  bad.run();
  for (double v : {bad.lm[0], bad.lstar[0], bad.blocal[0], bad.bmin[0], bad.xj[0], bad.mlt[0]}) EXPECT_EQ(v, kFill);
}

// A refused time ends the chain of drift shells that the array core hands
// from one time to the next: the time after it is computed as the first time
// of a call.
TEST(MakeLstar, RefusedTimeEndsTheShellChain) {
  int kext = 0, sysaxes = 8, options[5] = {1, 10, 0, 0, 0};
  int n = 3, iyr[3] = {2005, 2005, 2006}, idoy[3] = {10, 10, 300};
  double ut[3] = {0.0, 3600.0, 80000.0};
  double x1[3] = {4.0, std::nan(""), 2.2}, x2[3] = {0.5, 0.0, 1.0}, x3[3] = {0.2, 0.0, -0.5}, mag[75] = {};
  double lm[3], lstar[3], blocal[3], bmin[3], xj[3], mlt[3];
  make_lstar1_(&n, &kext, options, &sysaxes, iyr, idoy, ut, x1, x2, x3, mag, lm, lstar, blocal, bmin, xj, mlt);
  ASSERT_NE(lstar[0], kFill);
  EXPECT_EQ(lstar[1], kFill);
  int one = 1;
  double lm1, lstar1, blocal1, bmin1, xj1, mlt1;
  make_lstar1_(&one, &kext, options, &sysaxes, &iyr[2], &idoy[2], &ut[2], &x1[2], &x2[2], &x3[2], mag, &lm1,
               &lstar1, &blocal1, &bmin1, &xj1, &mlt1);
  EXPECT_EQ(lstar[2], lstar1);
  EXPECT_EQ(lm[2], lm1);
  EXPECT_EQ(mlt[2], mlt1);
}

// Two times of one call (IGRF with the Olson-Pfitzer quiet model): the
// second time's colatitude searches start from the foot points of the first
// shell, which puts its L* on a grid anchored there (alone, the same point
// gives 4.0842139041133345). Values from the independent evaluation of
// tests/reference/magcoords/lstar_reference.py (see CalculLstar.ReferenceValues
// in test_lstar.cpp).
TEST(MakeLstar, SecondTimeStartsFromTheFirstShell) {
  Series s;
  s.kext = 5;
  s.sysaxes = 0;
  s.add(2005, 100, 43200.0, 20000.0, 10.0, 30.0);
  s.add(2005, 100, 46800.0, 20600.0, 11.0, 37.0);
  s.run();
  mc_test::expect_rel(s.lstar[0], 3.9708823586002193, 1e-9, "L* of the first time");
  mc_test::expect_rel(s.lm[1], 4.3707319533430953, 1e-9, "Lm of the second time");
  mc_test::expect_rel(s.lstar[1], 4.0626563513946108, 1e-9, "L* of the second time");
  Series alone;
  alone.kext = 5;
  alone.sysaxes = 0;
  alone.add(2005, 100, 46800.0, 20600.0, 11.0, 37.0);
  alone.run();
  mc_test::expect_rel(alone.lstar[0], 4.0842139041133345, 1e-9, "L* of the second time alone");
}

// A series of unrelated times (years back and forth, so the internal-field
// epoch changes; the Kp class changes from time to time; GSM positions, so
// each time's own axes place its point): each time gives bit for bit what it
// gives alone, but for L*, which each time seeds from the shell of the time
// before (to within the colatitude grid, 2 per cent at most here).
TEST(MakeLstar, EachTimeOfASeriesGivesWhatItGivesAlone) {
  kest_test::Restore guard(kest::flag_l, kest::calotte);
  mc_test::UnrelatedTimes t;
  int kext = 4, sysaxes = 2, n = t.kN, options[5] = {1, 0, 0, 0, 0};
  double series[6][mc_test::UnrelatedTimes::kN];
  make_lstar1_(&n, &kext, options, &sysaxes, t.iyr, t.idoy, t.ut, t.x1, t.x2, t.x3, t.m, series[0], series[1],
               series[2], series[3], series[4], series[5]);
  for (int i = 0; i < t.kN; ++i) {
    int one = 1;
    double alone[6], m[25];
    for (int k = 0; k < 25; ++k) m[k] = t.m[25 * i + k];
    int iyr = t.iyr[i], idoy = t.idoy[i];
    double ut = t.ut[i], x1 = t.x1[i], x2 = t.x2[i], x3 = t.x3[i];
    make_lstar1_(&one, &kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, m, &alone[0], &alone[1],
                 &alone[2], &alone[3], &alone[4], &alone[5]);
    for (int k : {0, 2, 3, 4, 5}) EXPECT_EQ(alone[k], series[k][i]) << "time " << i << " output " << k;
    EXPECT_NEAR(alone[1], series[1][i], 0.02 * alone[1]) << "time " << i;
  }
}

// options(1) = 2 gives the flux Phi of the shell: 2 pi B0 / Phi is the L* of
// options(1) = 1, and lstar_phi converts either way.
TEST(LstarPhi, PhiOptionAndLstarPhiAgree) {
  Series one, two;
  one.add(2004, 75, 0.0, 5.2, 1.0, 0.3);
  two.add(2004, 75, 0.0, 5.2, 1.0, 0.3);
  two.options[0] = 2;
  one.run();
  EXPECT_EQ(kest::flag_l.set, 1);
  two.run();
  const double b0 = kest::dipigrf.b0;  // IGRF 2004.5
  ASSERT_NE(two.lstar[0], kFill);
  EXPECT_NEAR(2.0 * kPi * b0 / two.lstar[0], one.lstar[0], 1e-12 * one.lstar[0]);

  int n = 3, to_phi = 1, to_l = 0, opts[5] = {0, 0, 0, 0, 0};
  int iyr[3] = {2004, 2004, 2004}, idoy[3] = {75, 75, 75};
  double ls[3] = {one.lstar[0], kFill, -4.5}, phi[3] = {0.0, 0.0, 0.0};
  lstar_phi1_(&n, &to_phi, opts, iyr, idoy, ls, phi);
  EXPECT_NEAR(phi[0], two.lstar[0], 1e-12 * two.lstar[0]);
  EXPECT_EQ(phi[1], kFill);
  EXPECT_LT(phi[2], 0.0);  // a negative L* gives a negative Phi
  double back[3] = {0.0, 0.0, 0.0};
  lstar_phi1_(&n, &to_l, opts, iyr, idoy, back, phi);
  EXPECT_NEAR(back[0], one.lstar[0], 1e-12 * one.lstar[0]);
  EXPECT_EQ(back[1], kFill);
  EXPECT_NEAR(back[2], -4.5, 1e-12);
}

// A day of year that names no day has no epoch, and a value that is not
// finite, zero or subnormal has no finite reciprocal: the fill value.
TEST(LstarPhi, RefusesWhatItCannotConvert) {
  int n = 3, to_phi = 1, options[5] = {0, -1, 0, 0, 0};
  int iyr[3] = {2005, 2005, 2005}, idoy[3] = {INT_MIN, INT_MAX, 80};
  double lstar[3] = {4.0, 4.0, 4.0}, phi[3] = {kGuard, kGuard, kGuard};
  testing::internal::CaptureStdout();
  lstar_phi1_(&n, &to_phi, options, iyr, idoy, lstar, phi);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(phi[0], kFill);
  EXPECT_EQ(phi[1], kFill);
  // The valid day: 2 pi B0 / L*, the 2005 dipole moment B0 about 30000 nT.
  const double two_pi = 8.0 * std::atan(1.0);
  EXPECT_NEAR(phi[2], two_pi * 30000.0 / 4.0, two_pi * 500.0 / 4.0);
  // A zero or a value that is not finite has no reciprocal, either way.
  for (int way : {1, 0}) {
    // (A subnormal value overflows the quotient.)
    int m = 7;
    int yrs[7] = {2005, 2005, 2005, 2005, 2005, 2005, 2005}, days[7] = {80, 80, 80, 80, 80, 80, 80};
    double zero_nonfinite[7] = {0.0, -0.0, kNaN, kInf, -kInf, 1.0e-310, -4.9e-324};
    double out[7] = {kGuard, kGuard, kGuard, kGuard, kGuard, kGuard, kGuard};
    double* ls = way == 1 ? zero_nonfinite : out;
    double* ph = way == 1 ? out : zero_nonfinite;
    lstar_phi1_(&m, &way, options, yrs, days, ls, ph);
    for (double v : out) EXPECT_EQ(v, kFill) << "whichinv " << way;
  }
}

// MLT is 12 on the magnetic meridian of the sun and 0 (never 24) opposite it.
TEST(GetMlt, NoonAndMidnightNeverTwentyFour) {
  int iyr = 2004, idoy = 200;
  double ut = 30000.0, mlt = -1.0, psi = 0.0;
  double year = 2004.5;
  init_dtd_(&year);
  init_gsm_(&iyr, &idoy, &ut, &psi);
  double sun[3] = {1.0, 0.0, 0.0}, sungeo[3];
  gsm_geo_(sun, sungeo);
  double x[3] = {6.6 * sungeo[0], 6.6 * sungeo[1], 6.6 * sungeo[2]};
  get_mlt1_(&iyr, &idoy, &ut, x, &mlt);
  EXPECT_NEAR(mlt, 12.0, 1e-9);

  // Around the anti-sunward magnetic meridian, turned about the dipole axis
  // by tiny angles either way.
  double mag[3], xin[3] = {-sungeo[0], -sungeo[1], -sungeo[2]};
  geo_mag_(xin, mag);
  for (double eps : {-1e-9, -1e-13, -1e-15, 0.0, 1e-15, 1e-13, 1e-9}) {
    const double c = std::cos(eps), s = std::sin(eps);
    double m2[3] = {c * mag[0] - s * mag[1], s * mag[0] + c * mag[1], mag[2]}, g[3];
    mag_geo_(m2, g);
    get_mlt1_(&iyr, &idoy, &ut, g, &mlt);
    EXPECT_GE(mlt, 0.0) << eps;
    EXPECT_LT(mlt, 24.0) << eps;
    EXPECT_TRUE(mlt < 1e-6 || mlt > 24.0 - 1e-6) << eps << " " << mlt;
  }
}

// get_mlt1 sets the IGRF of the middle of the year, whatever model was loaded.
TEST(GetMlt, LeavesTheMidYearIgrfEpoch) {
  gsfc1266_();
  int iyr = 1990, idoy = 40;
  double ut = 100.0, x[3] = {1.5, 2.5, -0.5}, mlt = 0.0;
  get_mlt1_(&iyr, &idoy, &ut, x, &mlt);
  const double b0 = kest::dipigrf.b0;
  double year = 1990.5;
  init_dtd_(&year);
  EXPECT_EQ(kest::dipigrf.b0, b0);
}

// A time or a point that is not finite or holds the fill value has no local
// time: the fill value. (A year without the sun: FieldSetup.YearWithoutSun.)
TEST(GetMlt, RefusesWhatItCannotPlace) {
  struct MltCase {
    double ut, x[3];
  } cases[] = {{kNaN, {3.0, 0.0, 0.0}},   {kInf, {3.0, 0.0, 0.0}},   {0.0, {kNaN, 0.0, 0.0}},
               {0.0, {0.0, -kInf, 0.0}},  {kFill, {3.0, 0.0, 0.0}},  {0.0, {3.0, kFill, 0.0}},
               {0.0, {kFill, kFill, kFill}}};
  for (auto& c : cases) {
    int y = 2005, d = 80;
    double mlt = 0.0;
    get_mlt1_(&y, &d, &c.ut, c.x, &mlt);
    EXPECT_EQ(mlt, kFill) << c.ut << " " << c.x[0] << " " << c.x[1];
  }
}

}  // namespace
