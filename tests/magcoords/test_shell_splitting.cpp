// Drift-shell splitting (make_lstar_shell_splitting): 90 degrees against
// make_lstar, no pitch angles, refused calls, the leading dimension of
// 100000 rows, lost pitch angles, inputs out of range, and a series of
// unrelated times.
#include <cmath>
#include <algorithm>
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

// Drift-shell splitting of two times.
struct Splitting {
  static constexpr int kRows = 100000;
  int ntime = 2;
  Point p;
  int iyr[2] = {2005, 2005}, idoy[2] = {80, 80};
  double ut[2] = {36000.0, 40000.0};
  double x1[2] = {5.0, 3.1}, x2[2] = {2.0, -2.2}, x3[2] = {0.8, 1.4};
  double maginput[50] = {};
  std::vector<double> lm, lstar, bmirr, xj;
  double bmin[2] = {7.0, 7.0}, mlt[2] = {7.0, 7.0};
  void run(std::vector<double> alpha) {
    int nipa = static_cast<int>(alpha.size());
    const size_t size = static_cast<size_t>(kRows) * std::max(nipa, 1);
    lm.assign(size, 7.0);
    lstar.assign(size, 7.0);
    bmirr.assign(size, 7.0);
    xj.assign(size, 7.0);
    make_lstar_shell_splitting1_(&ntime, &nipa, &p.kext, p.options, &p.sysaxes, iyr, idoy, ut, x1, x2, x3,
                                 alpha.data(), maginput, lm.data(), lstar.data(), bmirr.data(), bmin, xj.data(),
                                 mlt);
  }
};

struct LstarRef {
  double lm[2], lstar[2], blocal[2], bmin[2], xj[2], mlt[2];
  void run(Splitting& s) {
    make_lstar1_(&s.ntime, &s.p.kext, s.p.options, &s.p.sysaxes, s.iyr, s.idoy, s.ut, s.x1, s.x2, s.x3,
                 s.maginput, lm, lstar, blocal, bmin, xj, mlt);
  }
};

TEST(ShellSplitting, NinetyDegreesEqualsTheLstarCore) {
  Splitting s;
  s.run({90.0, 50.0});
  LstarRef r;
  r.run(s);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(r.lstar[i], kFill);
    EXPECT_EQ(s.lm[i], r.lm[i]);
    EXPECT_EQ(s.xj[i], r.xj[i]);
    EXPECT_EQ(s.bmirr[i], r.blocal[i]);
    EXPECT_EQ(s.bmin[i], r.bmin[i]);
    EXPECT_EQ(s.mlt[i], r.mlt[i]);
    // Each time's shell is computed from scratch, as the array core's first.
    if (i == 0) EXPECT_EQ(s.lstar[i], r.lstar[i]);
    // (the array core starts the second time from the first one's shell:
    // the searches run on grids anchored elsewhere, so the two agree to
    // about half a colatitude step)
    else EXPECT_NEAR(s.lstar[i], r.lstar[i], 1.5e-2 * r.lstar[i]);
    // 50 degrees: the mirror field is Blocal / sin^2(50); the particle
    // bounces over a longer stretch of the same line, so I grows, while Lm
    // and L* stay close (the shell barely splits in the internal field).
    const size_t j = Splitting::kRows + i;
    const double sa = std::sin(50.0 * kPi / 180.0);
    EXPECT_LE(s.bmirr[j], r.blocal[i] / (sa * sa));
    EXPECT_GT(s.bmirr[j], r.blocal[i] / (sa * sa) * (1.0 - 2e-3));
    EXPECT_GT(s.xj[j], s.xj[i]);
    EXPECT_NEAR(s.lm[j], s.lm[i], 0.05 * s.lm[i]);
    ASSERT_NE(s.lstar[j], kFill);
    EXPECT_NEAR(s.lstar[j], s.lstar[i], 0.05 * s.lstar[i]);
  }
  // Rows beyond ntime are not written.
  EXPECT_EQ(s.lm[2], 7.0);
  EXPECT_EQ(s.lm[Splitting::kRows + 2], 7.0);
}

TEST(ShellSplitting, NoPitchAnglesGivesBminAndMltOnly) {
  Splitting s;
  s.run({});
  LstarRef r;
  r.run(s);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(s.bmin[i], r.bmin[i]);
    EXPECT_EQ(s.mlt[i], r.mlt[i]);
  }
  // The outputs hold no column: nothing is written into them.
  for (double v : s.lm) ASSERT_EQ(v, 7.0);
  for (double v : s.xj) ASSERT_EQ(v, 7.0);
  for (double v : s.bmirr) ASSERT_EQ(v, 7.0);
}

TEST(ShellSplitting, TooManyTimesOrNegativePitchCountIsRefused) {
  Splitting s;
  std::vector<int> iyr(100001, 2005), idoy(100001, 80);
  std::vector<double> ut(100001, 0.0), x(100001, 5.0), bmin(100001, 7.0), mlt(100001, 7.0);
  std::vector<double> mag(25 * 100001, 0.0);
  // Two columns and a guard of a few values after them.
  const size_t size = 2 * Splitting::kRows;
  std::vector<double> lm(size + 8, 7.0), lstar(size + 8, 7.0), bmirr(size + 8, 7.0), xj(size + 8, 7.0);
  double alpha[2] = {90.0, 45.0};
  int ntime = 100001, nipa = 2;
  testing::internal::CaptureStdout();
  make_lstar_shell_splitting1_(&ntime, &nipa, &s.p.kext, s.p.options, &s.p.sysaxes, iyr.data(), idoy.data(),
                               ut.data(), x.data(), x.data(), x.data(), alpha, mag.data(), lm.data(),
                               lstar.data(), bmirr.data(), bmin.data(), xj.data(), mlt.data());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, " make_lstar_shell_splitting: more than 100000 times, nothing computed\n");
  for (size_t j = 0; j < size; ++j) ASSERT_EQ(lm[j], kFill) << j;
  for (size_t j = size; j < size + 8; ++j) {
    EXPECT_EQ(lm[j], 7.0);
    EXPECT_EQ(lstar[j], 7.0);
    EXPECT_EQ(bmirr[j], 7.0);
    EXPECT_EQ(xj[j], 7.0);
  }
  // Bmin and MLT only as far as the refusal's limit: the entry past it is
  // left as it was.
  for (size_t i = 0; i < Splitting::kRows; ++i) {
    ASSERT_EQ(bmin[i], kFill) << i;
    ASSERT_EQ(mlt[i], kFill) << i;
  }
  EXPECT_EQ(bmin[Splitting::kRows], 7.0);
  EXPECT_EQ(mlt[Splitting::kRows], 7.0);

  ntime = 2;
  nipa = -1;
  testing::internal::CaptureStdout();
  make_lstar_shell_splitting1_(&ntime, &nipa, &s.p.kext, s.p.options, &s.p.sysaxes, iyr.data(), idoy.data(),
                               ut.data(), x.data(), x.data(), x.data(), alpha, mag.data(), lm.data(),
                               lstar.data(), bmirr.data(), s.bmin, xj.data(), s.mlt);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " make_lstar_shell_splitting: negative number of pitch angles, nothing computed\n");
  EXPECT_EQ(s.bmin[0], kFill);
  EXPECT_EQ(s.mlt[1], kFill);
}

// 100000 times, every row of the columns: only the last time has a position
// (the others are not numbers), and its entries of the last pitch angle at
// lm[99999 + 100000 k] equal those of the same time alone; nothing is
// written past the columns, Bmin or MLT.
TEST(ShellSplitting, AllHundredThousandTimesKeepTheLeadingDimension) {
  Splitting one;
  one.ntime = 1;
  one.x1[0] = 3.1;
  one.x2[0] = -2.2;
  one.x3[0] = 1.4;
  one.run({90.0, 50.0});
  ASSERT_NE(one.lstar[Splitting::kRows], kFill);

  const int n = Splitting::kRows;
  const size_t size = 2 * static_cast<size_t>(n);
  std::vector<int> iyr(n, 2005), idoy(n, 80);
  std::vector<double> ut(n, 36000.0), x1(n, NAN), x2(n, -2.2), x3(n, 1.4), mag(25 * static_cast<size_t>(n), 0.0);
  x1[n - 1] = 3.1;
  std::vector<double> lm(size + 8, 7.0), lstar(size + 8, 7.0), bmirr(size + 8, 7.0), xj(size + 8, 7.0);
  std::vector<double> bmin(n + 8, 7.0), mlt(n + 8, 7.0);
  double alpha[2] = {90.0, 50.0};
  int ntime = n, nipa = 2;
  make_lstar_shell_splitting1_(&ntime, &nipa, &one.p.kext, one.p.options, &one.p.sysaxes, iyr.data(), idoy.data(),
                               ut.data(), x1.data(), x2.data(), x3.data(), alpha, mag.data(), lm.data(),
                               lstar.data(), bmirr.data(), bmin.data(), xj.data(), mlt.data());
  for (size_t k : {size_t{0}, size_t{1}}) {
    const size_t j = (n - 1) + k * n, j1 = k * n;
    EXPECT_EQ(lm[j], one.lm[j1]);
    EXPECT_EQ(lstar[j], one.lstar[j1]);
    EXPECT_EQ(bmirr[j], one.bmirr[j1]);
    EXPECT_EQ(xj[j], one.xj[j1]);
    EXPECT_EQ(lm[j - 1], kFill);
  }
  EXPECT_EQ(bmin[n - 1], one.bmin[0]);
  EXPECT_EQ(mlt[n - 1], one.mlt[0]);
  for (size_t g = 0; g < 8; ++g) {
    EXPECT_EQ(lm[size + g], 7.0);
    EXPECT_EQ(lstar[size + g], 7.0);
    EXPECT_EQ(bmirr[size + g], 7.0);
    EXPECT_EQ(xj[size + g], 7.0);
    EXPECT_EQ(bmin[n + g], 7.0);
    EXPECT_EQ(mlt[n + g], 7.0);
  }
}

TEST(ShellSplitting, LostPitchAngleAndOutOfRangeTime) {
  Splitting s;
  s.run({90.0, 2.0});
  EXPECT_NE(s.lm[0], kFill);
  // 2 degrees lies in the loss cone: its four entries fill.
  const size_t j = Splitting::kRows;
  for (size_t k : {j, j + 1}) {
    EXPECT_EQ(s.lm[k], kFill);
    EXPECT_EQ(s.lstar[k], kFill);
    EXPECT_EQ(s.xj[k], kFill);
    EXPECT_EQ(s.bmirr[k], kFill);
  }
  // Kp x 10 of 95 lies outside the Mead model's range: the time fills.
  Splitting t;
  t.p.kext = 1;
  t.maginput[25] = 95.0;
  t.run({90.0, 45.0});
  for (size_t k : {size_t{1}, j + 1}) {
    EXPECT_EQ(t.lm[k], kFill);
    EXPECT_EQ(t.lstar[k], kFill);
    EXPECT_EQ(t.xj[k], kFill);
    EXPECT_EQ(t.bmirr[k], kFill);
  }
  EXPECT_EQ(t.bmin[1], kFill);
  EXPECT_EQ(t.mlt[1], s.mlt[1]);
}

// A series of unrelated times (test_lstar_cores.cpp has the same series
// through make_lstar): the shell splitting starts every pitch angle's drift
// shell afresh, so each time gives bit for bit what it gives alone, L*
// included.
TEST(ShellSplitting, EachTimeOfASeriesGivesWhatItGivesAlone) {
  const mc_test::UnrelatedTimes t;
  int kext = 4, sysaxes = 2, n = t.kN, nipa = 2, options[5] = {1, 0, 0, 0, 0};
  double alpha[2] = {90.0, 35.0};
  std::vector<double> lm(2 * 100000), lstar(2 * 100000), bmirr(2 * 100000), xj(2 * 100000);
  double bmin[mc_test::UnrelatedTimes::kN], mlt[mc_test::UnrelatedTimes::kN];
  int iyr[mc_test::UnrelatedTimes::kN], idoy[mc_test::UnrelatedTimes::kN];
  double ut[mc_test::UnrelatedTimes::kN], x1[mc_test::UnrelatedTimes::kN], x2[mc_test::UnrelatedTimes::kN],
      x3[mc_test::UnrelatedTimes::kN], m[25 * mc_test::UnrelatedTimes::kN];
  for (int i = 0; i < t.kN; ++i) {
    iyr[i] = t.iyr[i], idoy[i] = t.idoy[i], ut[i] = t.ut[i], x1[i] = t.x1[i], x2[i] = t.x2[i], x3[i] = t.x3[i];
  }
  for (int k = 0; k < 25 * t.kN; ++k) m[k] = t.m[k];
  make_lstar_shell_splitting1_(&n, &nipa, &kext, options, &sysaxes, iyr, idoy, ut, x1, x2, x3, alpha, m, lm.data(),
                               lstar.data(), bmirr.data(), bmin, xj.data(), mlt);
  for (int i = 0; i < t.kN; ++i) {
    int one = 1;
    std::vector<double> lm1(2 * 100000), lstar1(2 * 100000), bmirr1(2 * 100000), xj1(2 * 100000);
    double bmin1, mlt1;
    make_lstar_shell_splitting1_(&one, &nipa, &kext, options, &sysaxes, &iyr[i], &idoy[i], &ut[i], &x1[i], &x2[i],
                                 &x3[i], alpha, &m[25 * i], lm1.data(), lstar1.data(), bmirr1.data(), &bmin1,
                                 xj1.data(), &mlt1);
    EXPECT_EQ(bmin1, bmin[i]) << "time " << i;
    EXPECT_EQ(mlt1, mlt[i]) << "time " << i;
    for (int k = 0; k < nipa; ++k) {
      const int j = 100000 * k;
      ASSERT_NE(lstar1[j], kFill) << "time " << i << " pitch angle " << alpha[k];
      EXPECT_EQ(lm1[j], lm[j + i]) << "time " << i << " pitch angle " << alpha[k];
      EXPECT_EQ(lstar1[j], lstar[j + i]) << "time " << i << " pitch angle " << alpha[k];
      EXPECT_EQ(bmirr1[j], bmirr[j + i]) << "time " << i << " pitch angle " << alpha[k];
      EXPECT_EQ(xj1[j], xj[j + i]) << "time " << i << " pitch angle " << alpha[k];
    }
  }
}

}  // namespace
