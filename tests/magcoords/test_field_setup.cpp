// Field-model set-up of the field and L* cores: selector warnings, option
// write-back, Kp classes, validity ranges, driver records and what each model
// reads, the Alexeev date, the IGRF epoch rule, the position systems, times
// without a sun, and the input layer: a time or point that cannot be placed
// gives the fill value in every output of every core.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>

#include "cores.hpp"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "magcoords/field_setup.hpp"
#include "magcoords/magcoords_state.hpp"
#include "restore.hpp"
#include "support.hpp"

namespace {

using kest::FieldSetup;

const std::string kBang = " !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
const std::string kExternalWarning =
    "\n" + kBang + " Invalid external field specification\n Selecting Olson-Pfitzer (quiet)\n" + kBang + "\n";
const std::string kInternalWarning =
    "\n" + kBang + " Invalid internal field specification\n Selecting IGRF\n" + kBang + "\n";
const std::string kShellLinesWarning =
    "\n" + kBang + " Invalid number of drift shell field lines\n Selecting 25 field lines\n" + kBang + "\n";

using Call = mc_test::FieldCall;

std::string captured_run(Call& c) {
  testing::internal::CaptureStdout();
  c.run();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// A bad external code: the six-line warning at every call, magmod holds 5,
// the caller's kext is left as given.
TEST(FieldSetup, ExternalWarningEveryCallCallerKextKept) {
  for (int bad : {13, -1}) {
    Call c;
    c.kext = bad;
    EXPECT_EQ(captured_run(c), kExternalWarning);
    EXPECT_EQ(captured_run(c), kExternalWarning);
    EXPECT_EQ(c.kext, bad);
    EXPECT_EQ(kest::magmod.kext, 5);
  }
}

// A bad internal code: the warning, IGRF in magmod, options(5) left as given;
// both bad: internal warning first.
TEST(FieldSetup, InternalWarningAndOrder) {
  for (int bad : {-1, 4}) {
    Call c;
    c.options[4] = bad;
    EXPECT_EQ(captured_run(c), kInternalWarning);
    EXPECT_EQ(captured_run(c), kInternalWarning);
    EXPECT_EQ(c.options[4], bad);
    EXPECT_EQ(kest::magmod.kint, 0);
  }
  Call c;
  c.options[4] = 7;
  c.kext = 20;
  EXPECT_EQ(captured_run(c), kInternalWarning + kExternalWarning);
  // Valid codes print nothing.
  Call ok;
  ok.kext = 12;
  ok.options[4] = 3;
  EXPECT_EQ(captured_run(ok), "");
  EXPECT_EQ(kest::magmod.kint, 3);
  EXPECT_EQ(kest::magmod.kext, 12);
}

// Array cores: options(3) outside 0..9 becomes 0 in the caller's array
// silently; options(4) likewise, after its warning; valid values stay. The
// other cores neither read nor write them.
TEST(FieldSetup, ResolutionOptionsOfArrayCores) {
  struct Case {
    int opt3, opt4, want3, want4;
    bool warns;
  } cases[] = {{12, 0, 0, 0, false}, {9, 9, 9, 9, false}, {-1, 3, 0, 3, false},
               {4, 10, 4, 0, true},  {0, -2, 0, 0, true}};
  for (const Case& k : cases) {
    FieldSetup s{};
    int kext = 5, sysaxes = 1;
    int options[5] = {1, 0, k.opt3, k.opt4, 0};
    testing::internal::CaptureStdout();
    kest::field_setup_call(s, kest::kSetupMakeLstar, &kext, options, &sysaxes);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), k.warns ? kShellLinesWarning : "");
    EXPECT_EQ(options[2], k.want3);
    EXPECT_EQ(options[3], k.want4);
    EXPECT_EQ(s.t_resol, k.want3 + 1);
    EXPECT_EQ(s.r_resol, k.want4 + 1);
  }
  Call c;
  c.options[2] = 12;
  c.options[3] = 15;
  EXPECT_EQ(captured_run(c), "");
  EXPECT_EQ(c.options[2], 12);
  EXPECT_EQ(c.options[3], 15);
}

// The L*-slot word and flag_l by core: options(1) = 1 with lstar_opt 2 and
// flag_l 1 left by an earlier call. The cores that trace drift shells start
// afresh; the others leave the drift-shell memory alone.
TEST(FieldSetup, LstarWordAndFlagByCore) {
  struct Case {
    const char* core;
    kest::SetupVariant variant;
    int lstar_opt, flag_l;
  };
  const Case cases[] = {
      {"make_lstar", kest::kSetupMakeLstar, 1, 0},
      {"make_lstar_shell_splitting", kest::kSetupShellSplitting, 1, 0},
      {"drift_shell", kest::kSetupDriftShell, 1, 0},
      {"trace_field_line", kest::kSetupTraceFieldLine, 1, 1},
      {"find_mirror_point", kest::kSetupMirrorPoint, 2, 1},
      {"find_magequator", kest::kSetupMagEquator, 0, 1},
      {"get_field", kest::kSetupGetField, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.core);
    int kext = 0, sysaxes = 1;
    int options[5] = {1, 0, 0, 0, 0};
    FieldSetup s{};
    kest::magmod.lstar_opt = 2;
    kest::flag_l.set = 1;
    kest::field_setup_call(s, c.variant, &kext, options, &sysaxes);
    EXPECT_EQ(kest::magmod.lstar_opt, c.lstar_opt);
    EXPECT_EQ(kest::flag_l.set, c.flag_l);
  }
}

// One time through the set-up with the given code and inputs.
bool run_time(int kext, const double* maginput, int iyr = 2004, int idoy = 100, double ut = 3600.0,
              int sysaxes = 1) {
  FieldSetup s{};
  int options[5] = {0, 0, 0, 0, 0};
  kest::field_setup_call(s, kest::kSetupGetField, &kext, options, &sysaxes);
  return kest::field_setup_time(s, iyr, idoy, ut, 2.0, 1.0, -1.5, maginput);
}

// Kp classes and the inclusive 0..90 range of the Kp-driven codes.
TEST(FieldSetup, KpClassesAndRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int kext;
    double kp10;
    int kp_class;
    bool valid;
  } cases[] = {
      {1, 0.0, 1, true},   {1, 3.0, 1, true},    {1, 3.5, 2, true},   {1, 19.9, 2, true},
      {1, 20.0, 3, true},  {1, 30.0, 4, true},   {1, 90.0, 4, true},  {1, 90.5, 4, false},
      {1, -1.0, 1, false}, {2, 6.9, 1, true},    {2, 7.0, 2, true},   {2, 17.0, 3, true},
      {2, 20.0, 4, true},  {2, 27.0, 5, true},   {2, 37.0, 6, true},  {2, 47.0, 7, true},
      {2, 52.9, 7, true},  {2, 53.0, 8, true},   {2, 91.0, 8, false}, {3, 16.9, 2, true},
      {3, 17.0, 3, true},  {3, 46.9, 5, true},   {3, 47.0, 6, true},  {4, 27.0, 4, true},
      {4, 56.9, 6, true},  {4, 57.0, 7, true},   {4, 90.0, 7, true},  {4, -0.1, 1, false},
  };
  for (const Case& k : cases) {
    double m[25] = {};
    m[0] = k.kp10;
    EXPECT_EQ(run_time(k.kext, m), k.valid) << k.kext << " " << k.kp10;
    EXPECT_EQ(kest::index.kp_class, k.kp_class) << k.kext << " " << k.kp10;
  }
  double m[25] = {};
  m[0] = nan;
  EXPECT_FALSE(run_time(4, m));
}

// Driver copies and the inclusive ranges of the driven codes; a value that is
// not a number fails; the untested codes accept anything.
TEST(FieldSetup, DriverRanges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto inputs = [](double dst, double dens, double vel, double pdyn, double by, double bz, double g1,
                   double g2) {
    std::array<double, 25> m{};
    m[1] = dst;
    m[2] = dens;
    m[3] = vel;
    m[4] = pdyn;
    m[5] = by;
    m[6] = bz;
    m[7] = g1;
    m[8] = g2;
    return m;
  };
  struct Case {
    int kext;
    std::array<double, 25> m;
    bool valid;
  } cases[] = {
      {6, inputs(-100, 5, 300, 0, 0, 0, 0, 0), true},
      {6, inputs(20, 50, 500, 0, 0, 0, 0, 0), true},
      {6, inputs(20.1, 50, 500, 0, 0, 0, 0, 0), false},
      {6, inputs(0, 4.9, 400, 0, 0, 0, 0, 0), false},
      {6, inputs(0, 10, 500.5, 0, 0, 0, 0, 0), false},
      {7, inputs(20, 0, 0, 0.5, -10, 10, 0, 0), true},
      {7, inputs(20.1, 0, 0, 2, 0, 0, 0, 0), false},
      {7, inputs(-100.1, 0, 0, 2, 0, 0, 0, 0), false},
      {7, inputs(0, 0, 0, 10.1, 0, 0, 0, 0), false},
      {7, inputs(0, 0, 0, 2, 0, -10.5, 0, 0), false},
      {7, inputs(nan, 0, 0, 2, 0, 0, 0, 0), false},
      {9, inputs(-50, 0, 0, 5, 5, -5, 0, 10), true},
      {9, inputs(-50.5, 0, 0, 2, 0, 0, 1, 1), false},
      {9, inputs(0, 0, 0, 5.5, 0, 0, 1, 1), false},
      {9, inputs(0, 0, 0, 2, 5.1, 0, 1, 1), false},
      {9, inputs(0, 0, 0, 2, 0, 0, 10.1, 1), false},
      {9, inputs(0, 0, 0, 2, 0, 0, 1, -0.1), false},
      {8, inputs(-500, 0, 0, 50, 0, 99, 0, 0), true},
      {10, inputs(-500, 0, 0, 50, 90, 99, 0, 0), true},
      {11, inputs(-500, 0, 0, 50, 90, 99, 0, 0), true},
      {12, inputs(-500, 999, 9999, 50, 90, 99, 0, 0), true},
      {0, inputs(nan, nan, nan, nan, nan, nan, nan, nan), true},
      {5, inputs(nan, nan, nan, nan, nan, nan, nan, nan), true},
  };
  for (const Case& k : cases)
    EXPECT_EQ(run_time(k.kext, k.m.data()), k.valid) << k.kext << " " << k.m[1];

  // Slots: Kp for the Ostapenko-Maltsev model is Kp itself; the storm form of
  // Tsyganenko 2001 reads Dst from input 2, G2 and G3, not the density.
  std::array<double, 25> m{};
  for (int n = 0; n < 25; ++n) m[n] = 100.0 + n;  // input n+1 holds 101+n
  kest::drivers = {};
  run_time(8, m.data());
  EXPECT_EQ(kest::drivers.kp, 0.1 * 100.0);
  EXPECT_EQ(kest::drivers.dst, 101.0);
  EXPECT_EQ(kest::drivers.pdyn, 104.0);
  EXPECT_EQ(kest::drivers.bzimf, 106.0);
  kest::drivers = {};
  run_time(10, m.data());
  EXPECT_EQ(kest::drivers.dst, 101.0);
  EXPECT_EQ(kest::drivers.dens, 0.0);
  EXPECT_EQ(kest::drivers.g1, 0.0);
  EXPECT_EQ(kest::drivers.g2, 108.0);
  EXPECT_EQ(kest::drivers.g3, 109.0);
  kest::drivers = {};
  run_time(11, m.data());
  EXPECT_EQ(kest::drivers.byimf, 105.0);
  EXPECT_EQ(kest::drivers.w1, 110.0);
  EXPECT_EQ(kest::drivers.w6, 115.0);
  kest::drivers = {};
  run_time(12, m.data());
  EXPECT_EQ(kest::drivers.dens, 102.0);
  EXPECT_EQ(kest::drivers.vel, 103.0);
  EXPECT_EQ(kest::drivers.al, 116.0);
}

// The codes without a validity range (8, 10, 11, 12) take their inputs as
// given, but an input the model reads that is not finite or holds the fill
// value (no measurement) is no driver: the time is outside. (Such inputs
// gave finite fields of up to 1e30 nT, or of the inner magnetosphere without
// its currents.) The same inputs in slots the model does not read change
// nothing.
TEST(FieldSetup, CodesWithoutRangeRefuseInputsWithoutValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Code {
    int kext;
    std::vector<int> slots;  // inputs read (1-based)
  } codes[] = {
      {8, {1, 2, 5, 7}},
      {10, {2, 5, 6, 7, 9, 10}},
      {11, {2, 5, 6, 7, 11, 12, 13, 14, 15, 16}},
      {12, {2, 3, 4, 7, 17}},
  };
  for (const Code& c : codes) {
    std::array<double, 25> m{};
    for (int n = 0; n < 25; ++n) m[n] = 1.0 + 0.25 * n;  // finite values for every slot
    ASSERT_TRUE(run_time(c.kext, m.data())) << c.kext;
    for (int n = 1; n <= 25; ++n) {
      const bool read = std::find(c.slots.begin(), c.slots.end(), n) != c.slots.end();
      for (double bad : {-1.0e31, nan, inf, -inf}) {
        std::array<double, 25> b = m;
        b[n - 1] = bad;
        EXPECT_EQ(run_time(c.kext, b.data()), !read) << "code " << c.kext << " input " << n << " = " << bad;
      }
    }
  }
}

// The Alexeev 2000 date and time: day 60 of the leap year 2004 is 29
// February; 43200 s are 12 hours.
TEST(FieldSetup, Alexeev2000DateAndHours) {
  double m[25] = {};
  ASSERT_TRUE(run_time(12, m, 2004, 60, 43200.0));
  EXPECT_EQ(kest::a2000_time.year, 2004);
  EXPECT_EQ(kest::a2000_time.month, 2);
  EXPECT_EQ(kest::a2000_time.day, 29);
  EXPECT_EQ(kest::a2000_time.ut_a2000, 12.0);
  ASSERT_TRUE(run_time(12, m, 2003, 365, 5400.0));
  EXPECT_EQ(kest::a2000_time.month, 12);
  EXPECT_EQ(kest::a2000_time.day, 31);
  EXPECT_EQ(kest::a2000_time.ut_a2000, 1.5);
}

// A position code outside 0..8 refuses the time.
TEST(FieldSetup, UnknownPositionCodeRefused) {
  double m[25] = {};
  EXPECT_FALSE(run_time(0, m, 2004, 100, 3600.0, 9));
  EXPECT_FALSE(run_time(5, m, 2004, 100, 3600.0, -1));
  EXPECT_TRUE(run_time(5, m, 2004, 100, 3600.0, 8));
}

// The IGRF epoch that the set-up leaves, seen through the field it gives:
// igrf at a point after the set-up equals igrf after init_dtd(expected).
void expect_epoch(double expected) {
  double p[3] = {1.3, -0.7, 0.9}, a[3], b[3];
  igrf_(&p[0], &p[1], &p[2], &a[0], &a[1], &a[2]);
  init_dtd_(&expected);
  igrf_(&p[0], &p[1], &p[2], &b[0], &b[1], &b[2]);
  EXPECT_EQ(a[0], b[0]) << expected;
  EXPECT_EQ(a[1], b[1]) << expected;
  EXPECT_EQ(a[2], b[2]) << expected;
}

// Marks the epoch with a year the set-up never uses, so that "not renewed"
// shows as this epoch surviving.
constexpr double kMarkEpoch = 1977.25;

// options(2) = 0: mid-year, once per year. options(2) = k: at a year change or
// on a day of year that is a multiple of k, at year + (doy div k) k / days in
// the year (1 day when that is 0). 2004 has 366 days, 2005 365.
TEST(FieldSetup, IgrfEpochRenewal) {
  const double nothing[25] = {};
  int kext = 0, sysaxes = 1;
  {
    int options[5] = {0, 0, 0, 0, 0};
    FieldSetup s{};
    kest::field_setup_call(s, kest::kSetupMakeLstar, &kext, options, &sysaxes);
    kest::field_setup_time(s, 2004, 25, 0.0, 2.0, 1.0, 0.5, nothing);
    expect_epoch(2004.5);
    double mark = kMarkEpoch;
    init_dtd_(&mark);
    kest::field_setup_time(s, 2004, 200, 0.0, 2.0, 1.0, 0.5, nothing);  // same year
    expect_epoch(kMarkEpoch);
    kest::field_setup_time(s, 2005, 1, 0.0, 2.0, 1.0, 0.5, nothing);
    expect_epoch(2005.5);
  }
  {
    int options[5] = {0, 10, 0, 0, 0};
    FieldSetup s{};
    kest::field_setup_call(s, kest::kSetupMakeLstar, &kext, options, &sysaxes);
    kest::field_setup_time(s, 2004, 25, 0.0, 2.0, 1.0, 0.5, nothing);  // first time: year change
    expect_epoch(2004.0 + 20.0 / 366.0);
    double mark = kMarkEpoch;
    init_dtd_(&mark);
    kest::field_setup_time(s, 2004, 27, 0.0, 2.0, 1.0, 0.5, nothing);  // not a renewal day
    expect_epoch(kMarkEpoch);
    kest::field_setup_time(s, 2004, 30, 0.0, 2.0, 1.0, 0.5, nothing);
    expect_epoch(2004.0 + 30.0 / 366.0);
    init_dtd_(&mark);
    kest::field_setup_time(s, 2004, 30, 7200.0, 2.0, 1.0, 0.5, nothing);  // again on that day
    expect_epoch(2004.0 + 30.0 / 366.0);
    kest::field_setup_time(s, 2005, 5, 0.0, 2.0, 1.0, 0.5, nothing);  // new year, 5 div 10 = 0
    expect_epoch(2005.0 + 1.0 / 365.0);
  }
  {
    // The one-point cores start afresh at each call: every call sets the epoch.
    Call c;
    c.options[1] = 10;
    c.iyr = 2004;
    c.idoy = 5;
    c.run();
    expect_epoch(2004.0 + 1.0 / 366.0);
  }
  {
    // A fixed-epoch internal model sets no IGRF epoch.
    double mark = kMarkEpoch;
    init_dtd_(&mark);
    Call c;
    c.options[4] = 2;
    c.run();
    expect_epoch(kMarkEpoch);
  }
}

}  // namespace

namespace {

constexpr double kFill = -1.0e31;

// Every scalar output of every field and L* core for one time and point:
// get_field, make_lstar, drift_shell, trace_field_line, find_mirror_point
// (45 degrees), find_magequator, make_lstar_shell_splitting (45 degrees),
// get_hemi; then get_mlt of the GEO point of get_field's position. The
// first four values need no tracing.
struct AllCores {
  std::vector<double> traced;  // field and L outputs
  std::vector<double> mlt;     // make_lstar, shell splitting, get_mlt
  int ind1 = -1, nposit = -1, hemi = -9;  // drift_shell ind(1), trace_field_line Nposit, get_hemi
};

AllCores all_cores(int kext, int sysaxes, const double* x, int iyr) {
  testing::internal::CaptureStdout();  // IGRF warnings of years beyond 1965-2015
  AllCores a;
  int options[5] = {1, 0, 0, 0, 0}, idoy = 200, one = 1, nipa = 1;
  double ut = 50000.0, x1 = x[0], x2 = x[1], x3 = x[2], alpha = 45.0;
  double mag[25] = {20.0, -10.0, 5.0, 400.0, 2.0, 1.0, -2.0, 1.0, 1.0, 1.0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, -50.0};
  double b[3], bl;
  get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, b, &bl);
  a.traced = {b[0], b[1], b[2], bl};
  double lm, lstar, blocal, bmin, xj, mlt;
  make_lstar1_(&one, &kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, &lm, &lstar, &blocal, &bmin,
               &xj, &mlt);
  a.traced.insert(a.traced.end(), {lm, lstar, blocal, bmin, xj});
  a.mlt.push_back(mlt);
  static std::vector<double> lines(3000 * 48), fields(1000 * 48);
  std::vector<int> ind(48, 77);
  drift_shell1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, &lm, &lstar, fields.data(), &bmin,
                &xj, lines.data(), ind.data());
  a.traced.insert(a.traced.end(), {lm, lstar, bmin, xj});
  a.ind1 = ind[0];
  trace_field_line1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, &lm, fields.data(), &bmin, &xj,
                     lines.data(), &a.nposit);
  a.traced.insert(a.traced.end(), {lm, bmin, xj, lines[0]});
  double bmirr, xm[3];
  find_mirror_point1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, &alpha, mag, &blocal, &bmirr, xm);
  a.traced.insert(a.traced.end(), {blocal, bmirr, xm[0], xm[1], xm[2]});
  find_magequator1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, &bmin, xm);
  a.traced.insert(a.traced.end(), {bmin, xm[0], xm[1], xm[2]});
  // The two-dimensional outputs of the shell splitting: 100000 rows.
  static std::vector<double> lm2(100000), lstar2(100000), bmirr2(100000), xj2(100000);
  make_lstar_shell_splitting1_(&one, &nipa, &kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, &alpha, mag,
                               lm2.data(), lstar2.data(), bmirr2.data(), &bmin, xj2.data(), &mlt);
  a.traced.insert(a.traced.end(), {lm2[0], lstar2[0], bmirr2[0], xj2[0], bmin});
  a.mlt.push_back(mlt);
  get_hemi1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, &a.hemi);
  double xgeo[3] = {2.385, -0.61, 1.173};
  get_mlt1_(&iyr, &idoy, &ut, xgeo, &mlt);
  a.mlt.push_back(mlt);
  testing::internal::GetCapturedStdout();
  return a;
}

}  // namespace

// The sun is computed for 1901 to 2099 only. A time in another year gets the
// fill value (get_hemi 0) in every output that needs the sun: MLT always;
// the field and L outputs with any external model (each is evaluated in GSM
// or SM axes; most read the dipole tilt) or a position in GSM, GSE, SM or
// GEI. With no external model and a position in GEO, GDZ or MAG nothing
// needs the sun: the results are those of a year with the same internal
// field (IGRF taken at its nearest year, 2015.0 for 2015 and 2100, 1965.0 for
// 1964 and 1900), MLT apart.
TEST(FieldSetup, YearWithoutSunFillsWhatNeedsTheSun) {
  struct Case {
    const char* what;
    int kext, sysaxes;
    double x[3];
    bool sun_needed;
  };
  const Case cases[] = {
      {"no external model, GEO", 0, 1, {2.385, -0.61, 1.173}, false},
      {"no external model, GDZ", 0, 0, {12000.0, 35.0, -40.0}, false},
      {"no external model, MAG", 0, 6, {-1.9, 2.2, 0.7}, false},
      {"no external model, GSM", 0, 2, {2.385, -0.61, 1.173}, true},
      {"no external model, GEI", 0, 5, {2.385, -0.61, 1.173}, true},
      {"Mead, GEO", 1, 1, {2.385, -0.61, 1.173}, true},
      {"Olson-Pfitzer dynamic (no tilt, SM axes), GEO", 6, 1, {2.385, -0.61, 1.173}, true},
      {"Tsyganenko 1996, GDZ", 7, 0, {12000.0, 35.0, -40.0}, true},
      {"Alexeev 2000 (its own sun), GEO", 12, 1, {2.385, -0.61, 1.173}, true},
  };
  const int years[2][2] = {{2100, 2015}, {1900, 1964}};  // without sun, same IGRF with sun
  for (const Case& c : cases) {
    for (const auto& y : years) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << y[0]);
      const AllCores out = all_cores(c.kext, c.sysaxes, c.x, y[0]);
      for (double m : out.mlt) EXPECT_EQ(m, kFill);
      if (c.sun_needed) {
        for (std::size_t k = 0; k < out.traced.size(); ++k) EXPECT_EQ(out.traced[k], kFill) << k;
        EXPECT_EQ(out.ind1, 77);  // drift_shell: no line stored
        EXPECT_EQ(out.nposit, 0);
        EXPECT_EQ(out.hemi, 0);
        continue;
      }
      const AllCores ref = all_cores(c.kext, c.sysaxes, c.x, y[1]);
      ASSERT_EQ(out.traced.size(), ref.traced.size());
      for (double m : ref.mlt) EXPECT_TRUE(m >= 0.0 && m < 24.0) << m;
      // The field at the point needs no trace: the same to the bit.
      for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(out.traced[k], ref.traced[k]) << k;
      // The tracers' step is 0.02 Lb (Lb/50) from the point's SM radius and
      // SM colatitude. They depend on the dipole axis alone, but are formed
      // through the SM axes, which hold the sun of another instant here:
      // equal to rounding, and so are the traces.
      for (std::size_t k = 4; k < out.traced.size(); ++k) {
        ASSERT_NE(ref.traced[k], kFill) << k;
        EXPECT_NEAR(out.traced[k], ref.traced[k], 1e-9 * std::fabs(ref.traced[k])) << k;
      }
      EXPECT_EQ(out.ind1, ref.ind1);
      EXPECT_EQ(out.nposit, ref.nposit);
      EXPECT_EQ(out.hemi, ref.hemi);
    }
  }
}

namespace {

// ---- Position systems --------------------------------------------------------

// Geodetic altitude (km), latitude and longitude (degrees) of a GEO point in
// Earth radii of 6371.2 km on the WGS84 ellipsoid, iterated to convergence
// (Bowring's latitude update), independent of the library's conversion.
void exact_geodetic(const double* x, double& alt, double& lat, double& lon) {
  const double re = 6371.2, a = 6378.137, b = 6356.752314;
  const double e2 = 1.0 - (b * b) / (a * a);
  const double X = x[0] * re, Y = x[1] * re, Z = x[2] * re, p = std::hypot(X, Y);
  const double deg = 45.0 / std::atan(1.0);
  double phi = std::atan2(Z, p * (1.0 - e2)), h = 0.0;
  for (int i = 0; i < 60; ++i) {
    const double n = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    h = p / std::cos(phi) - n;
    phi = std::atan2(Z, p * (1.0 - e2 * n / (n + h)));
  }
  alt = h;
  lat = phi * deg;
  lon = std::atan2(Y, X) * deg;
}

// The GEO point as the triple of position system s (0 to 8).
void position_in(int s, const double* xgeo, int iyr, int idoy, double ut, double* xs) {
  const double deg = 45.0 / std::atan(1.0);
  const double r = std::sqrt(xgeo[0] * xgeo[0] + xgeo[1] * xgeo[1] + xgeo[2] * xgeo[2]);
  double alt, lat, lon;
  exact_geodetic(xgeo, alt, lat, lon);
  switch (s) {
    case 0:
      xs[0] = alt, xs[1] = lat, xs[2] = lon;
      return;
    case 7:  // radius, geocentric latitude, longitude
      xs[0] = r, xs[1] = std::asin(xgeo[2] / r) * deg, xs[2] = lon;
      return;
    case 8:  // radius, geodetic latitude, longitude
      xs[0] = r, xs[1] = lat, xs[2] = lon;
      return;
    default: {  // the rotations of the frame at the instant
      double xin[3] = {xgeo[0], xgeo[1], xgeo[2]};
      int geo = 1, out = s;
      coord_trans1_(&geo, &out, &iyr, &idoy, &ut, xin, xs);
    }
  }
}

struct Instant {
  int iyr = 2004, idoy = 123;
  double ut = 37845.5;
};

// What the one-point cores give at a point, in one vector: the field of
// get_field1_, the equator of find_magequator1_, and Lm, L*, Blocal, Bmin, I
// and MLT of make_lstar1_.
struct Results {
  double b[4];      // Bx, By, Bz, |B| (GEO, nT)
  double eq[4];     // Bmin, equator x, y, z
  double lstar[6];  // Lm, L*, Blocal, Bmin, I, MLT
};

Results results_at(int kext, double* maginput, int sysaxes, const double* x, Instant t) {
  Results r{};
  int options[5] = {1, 0, 0, 0, 0};
  double x1 = x[0], x2 = x[1], x3 = x[2];
  get_field1_(&kext, options, &sysaxes, &t.iyr, &t.idoy, &t.ut, &x1, &x2, &x3, maginput, r.b, &r.b[3]);
  find_magequator1_(&kext, options, &sysaxes, &t.iyr, &t.idoy, &t.ut, &x1, &x2, &x3, maginput, &r.eq[0],
                    &r.eq[1]);
  int n = 1;
  double* l = r.lstar;
  make_lstar1_(&n, &kext, options, &sysaxes, &t.iyr, &t.idoy, &t.ut, &x1, &x2, &x3, maginput, &l[0], &l[1],
               &l[2], &l[3], &l[4], &l[5]);
  return r;
}

// One point (3.7 Earth radii, evening side, 18 degrees north) given in each
// of the nine position systems, under the Kp-driven Tsyganenko 1989 model
// (a GSM model, so the tilt of the instant matters). The field entry works on
// the GEO point: every system gives its field to the rounding of the
// conversions. The tracing cores work on the geodetic point: systems 1 to 7
// reach it through the library's GEO-to-geodetic conversion, whose stopping
// rule leaves up to some 0.1 km of altitude, while 0 and 8 are handed the
// converged geodetic point here; they agree to that 0.1 km (a few parts in
// 10^5 of the field at 3.7 Earth radii).
TEST(FieldSetup, EveryCoreSeesTheSamePointInEveryPositionSystem) {
  kest_test::Restore guard(kest::flag_l, kest::calotte);
  const Instant t;
  const double xgeo[3] = {-2.385, -2.61, 1.173};
  double m[25] = {};
  m[0] = 23.0;  // Kp 2+
  const Results geo = results_at(4, m, 1, xgeo, t);
  ASSERT_NE(geo.lstar[1], kFill);
  ASSERT_NE(geo.eq[0], kFill);
  for (int s = 0; s <= 8; ++s) {
    double xs[3];
    position_in(s, xgeo, t.iyr, t.idoy, t.ut, xs);
    const Results r = results_at(4, m, s, xs, t);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(r.b[k], geo.b[k], 1e-9 * geo.b[3]) << "system " << s << " B" << k;
    const double tol = (s == 0 || s == 8) ? 5e-5 : 1e-9;
    EXPECT_NEAR(r.eq[0], geo.eq[0], tol * geo.eq[0]) << "system " << s;
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(r.eq[k], geo.eq[k], tol * 4.0) << "system " << s << " equator " << k;
    for (int k = 0; k < 5; ++k)
      EXPECT_NEAR(r.lstar[k], geo.lstar[k], tol * std::fabs(geo.lstar[k])) << "system " << s << " output " << k;
    EXPECT_NEAR(r.lstar[5], geo.lstar[5], tol * 24.0) << "system " << s << " MLT";
  }
}

// ---- What each model reads ---------------------------------------------------

// Magnetic inputs (slots 1 to 25) read by each external code: 1 Kp x 10,
// 2 Dst, 3 density, 4 speed, 5 dynamic pressure, 6 IMF By, 7 IMF Bz, 8-10
// G1-G3, 11-16 W1-W6, 17 AL.
const std::vector<int>& slots_read(int kext) {
  static const std::vector<int> table[13] = {
      {},                                    // 0 no external field
      {1},                                   // 1 Mead
      {1},                                   // 2 Tsyganenko 1987 short tail
      {1},                                   // 3 Tsyganenko 1987 long tail
      {1},                                   // 4 Tsyganenko 1989
      {},                                    // 5 Olson-Pfitzer quiet
      {2, 3, 4},                             // 6 Olson-Pfitzer dynamic
      {2, 5, 6, 7},                          // 7 Tsyganenko 1996
      {1, 2, 5, 7},                          // 8 Ostapenko-Maltsev 1997
      {2, 5, 6, 7, 8, 9},                    // 9 Tsyganenko 2001
      {2, 5, 6, 7, 9, 10},                   // 10 Tsyganenko 2001 storm form
      {2, 5, 6, 7, 11, 12, 13, 14, 15, 16},  // 11 Tsyganenko 2004 storm
      {2, 3, 4, 7, 17},                      // 12 Alexeev 2000
  };
  return table[kext];
}

// Two sets of inputs, each inside every model's validity range.
constexpr double kInputsA[25] = {23,  -30, 8,   420, 2.1, 1.3, -2.2, 3.1, 4.2, 5.3, 0.4, 0.5, 0.6,
                                 0.7, 0.8, 0.9, -150, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr double kInputsB[25] = {41,  -45, 12,  370, 3.3, -2.4, 1.7, 5.5, 6.6, 7.7, 0.9, 1.1, 1.2,
                                 1.3, 1.4, 1.5, -400, -1, -2, -3, -4, -5, -6, -7, -8};

// The field at three points (3.7, 7 and 9.5 Earth radii; inside every
// model's region) as raw values.
std::vector<double> fields(int kext, const double* m) {
  static const double pts[3][3] = {{-2.385, -2.61, 1.173}, {6.1, -3.2, -1.4}, {-8.7, 1.9, 2.6}};
  std::vector<double> v;
  for (const auto& p : pts) {
    int options[5] = {0, 0, 0, 0, 0}, sysaxes = 1, iyr = 2004, idoy = 123;
    double ut = 37845.5, x1 = p[0], x2 = p[1], x3 = p[2], b[3], bl;
    double in[25];
    std::memcpy(in, m, sizeof in);
    get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, in, b, &bl);
    v.insert(v.end(), {b[0], b[1], b[2], bl});
  }
  return v;
}

bool bit_identical(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// For every external code: the slots it does not read, given other values or
// not-a-number, and driver records that another model has just filled with
// other values, leave the field bit-identical; each slot it reads, changed
// alone, changes the field.
TEST(FieldSetup, EachModelReadsOnlyItsOwnInputs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int kext = 0; kext <= 12; ++kext) {
    const std::vector<double> ref = fields(kext, kInputsA);
    ASSERT_NE(ref[3], kFill) << "code " << kext;
    const std::vector<int>& used = slots_read(kext);
    for (bool not_a_number : {false, true}) {
      double m[25];
      std::memcpy(m, kInputsA, sizeof m);
      for (int n = 1; n <= 25; ++n)
        if (std::find(used.begin(), used.end(), n) == used.end()) m[n - 1] = not_a_number ? nan : kInputsB[n - 1];
      for (int before = 0; before <= 12; ++before) {
        fields(before, kInputsB);  // the drivers of another model, with other values
        EXPECT_TRUE(bit_identical(fields(kext, m), ref)) << "code " << kext << " after code " << before;
      }
    }
    for (int n : used) {
      double m[25];
      std::memcpy(m, kInputsA, sizeof m);
      m[n - 1] = kInputsB[n - 1];
      const std::vector<double> changed = fields(kext, m);
      EXPECT_NE(changed[3], kFill) << "code " << kext << " slot " << n;
      EXPECT_FALSE(bit_identical(changed, ref)) << "code " << kext << " slot " << n << " not read";
    }
  }
}

// ---- Times and points that cannot be placed ------------------------------------

constexpr double kGuard = 7.0;
constexpr int kGuards = 4;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// An output of n values followed by guard cells that catch a write past its
// end.
struct Out {
  std::vector<double> v;
  explicit Out(std::size_t n) : v(n + kGuards, kGuard) {}
  double* p() { return v.data(); }
  bool guards_intact() const {
    for (std::size_t i = v.size() - kGuards; i < v.size(); ++i)
      if (v[i] != kGuard) return false;
    return true;
  }
};

enum class Expect {
  fill,             // every output of the time is the fill value
  numbers_or_fill,  // no trap; every output a finite number or the fill value
};

struct Refusal {
  const char* what;
  int kext, sysaxes, idoy, renewal;
  double ut;
  double x[3];
  Expect expect;
};

bool number_or_fill(double v) { return v == kFill || std::isfinite(v); }

// The drivers of the Alexeev 2000 model (code 12) inside its use: density
// 5 cm^-3, speed 400 km/s, Dst -10 nT, Bz 0, AL -100 nT.
void a2000_inputs(double* m) {
  m[1] = -10.0;
  m[2] = 5.0;
  m[3] = 400.0;
  m[16] = -100.0;
}

constexpr double kPoint[3] = {3.1, -2.2, 1.4};  // GEO, Earth radii, L about 4

const Refusal kRefusals[] = {
    {"renewal -1 and idoy INT_MIN", 0, 1, INT_MIN, -1, 36000.0, {3.1, -2.2, 1.4}, Expect::fill},
    {"idoy INT_MAX", 0, 1, INT_MAX, 0, 36000.0, {3.1, -2.2, 1.4}, Expect::fill},
    {"idoy INT_MIN, Alexeev 2000", 12, 1, INT_MIN, 0, 36000.0, {3.1, -2.2, 1.4}, Expect::fill},
    {"UT NaN", 0, 1, 80, 0, kNaN, {3.1, -2.2, 1.4}, Expect::fill},
    {"UT +inf", 7, 2, 80, 0, kInf, {3.1, -2.2, 1.4}, Expect::fill},
    {"UT -inf", 0, 1, 80, 0, -kInf, {3.1, -2.2, 1.4}, Expect::fill},
    {"GEO NaN", 0, 1, 80, 0, 36000.0, {kNaN, 0.0, 0.0}, Expect::fill},
    {"GDZ latitude NaN", 0, 0, 80, 0, 36000.0, {1000.0, kNaN, 10.0}, Expect::fill},
    {"GDZ altitude -inf", 5, 0, 80, 0, 36000.0, {-kInf, 10.0, 10.0}, Expect::fill},
    {"RLL radius NaN", 0, 8, 80, 0, 36000.0, {kNaN, 10.0, 10.0}, Expect::fill},
    {"GSM +inf", 0, 2, 80, 0, 36000.0, {kInf, 0.0, 0.0}, Expect::fill},
    {"SPH radius -inf", 0, 7, 80, 0, 36000.0, {-kInf, 10.0, 10.0}, Expect::fill},
    // The fill value an earlier stage left (an orbit row after a propagation
    // error, a failed conversion) names no time and no place.
    {"UT fill", 0, 1, 80, 0, kFill, {3.1, -2.2, 1.4}, Expect::fill},
    {"UT fill, T96", 7, 2, 80, 0, kFill, {3.1, -2.2, 1.4}, Expect::fill},
    {"GEO x fill", 0, 1, 80, 0, 36000.0, {kFill, -2.2, 1.4}, Expect::fill},
    {"GEO all fill", 5, 1, 80, 0, 36000.0, {kFill, kFill, kFill}, Expect::fill},
    {"GDZ latitude fill", 0, 0, 80, 0, 36000.0, {1000.0, kFill, 10.0}, Expect::fill},
    {"GDZ longitude fill", 0, 0, 80, 0, 36000.0, {1000.0, 10.0, kFill}, Expect::fill},
    {"GSM z fill", 0, 2, 80, 0, 36000.0, {3.1, -2.2, kFill}, Expect::fill},
    {"RLL latitude fill", 0, 8, 80, 0, 36000.0, {20000.0, kFill, 10.0}, Expect::fill},
    {"GEO 1e300", 0, 1, 80, 0, 36000.0, {1e300, 0.0, 0.0}, Expect::numbers_or_fill},
    {"GEO origin", 0, 1, 80, 0, 36000.0, {0.0, 0.0, 0.0}, Expect::numbers_or_fill},
    {"UT 1e300, Alexeev 2000", 12, 1, 80, 0, 1e300, {3.1, -2.2, 1.4}, Expect::numbers_or_fill},
    {"UT -1e300", 0, 1, 80, 0, -1e300, {3.1, -2.2, 1.4}, Expect::numbers_or_fill},
    {"idoy 1.8e9, Alexeev 2000", 12, 1, 1800000000, 0, 36000.0, {3.1, -2.2, 1.4}, Expect::numbers_or_fill},
    {"renewal -1 and idoy -1.8e9", 0, 1, -1800000000, -1, 36000.0, {3.1, -2.2, 1.4}, Expect::numbers_or_fill},
};

// Extreme days, non-finite times, non-finite or huge positions through every
// core: a refused time gives the fill value in every output of that time
// (MLT included) and never traps, overflows or writes past an output; the
// array cores hold the case as time 1 and a valid time 2, computed as usual.
TEST(FieldSetup, RefusedTimesGiveFillInEveryOutput) {
  testing::internal::CaptureStdout();  // IGRF epoch warnings of absurd days
  for (const Refusal& c : kRefusals) {
    SCOPED_TRACE(c.what);
    const bool fill = c.expect == Expect::fill;
    auto check = [&](const Out& o, std::size_t first, std::size_t count, const char* name) {
      EXPECT_TRUE(o.guards_intact()) << name;
      for (std::size_t i = first; i < first + count; ++i) {
        if (fill) {
          EXPECT_EQ(o.v[i], kFill) << name << "[" << i << "]";
        } else {
          EXPECT_TRUE(number_or_fill(o.v[i])) << name << "[" << i << "] = " << o.v[i];
        }
      }
    };
    int kext = c.kext, sysaxes = c.sysaxes, iyr = 2005, idoy = c.idoy;
    int options[5] = {0, c.renewal, 0, 0, 0};
    double ut = c.ut, x1 = c.x[0], x2 = c.x[1], x3 = c.x[2];
    double mag[50] = {};
    a2000_inputs(mag);
    a2000_inputs(mag + 25);

    Out b(3), bl(1);
    get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, b.p(), bl.p());
    check(b, 0, 3, "get_field B");
    check(bl, 0, 1, "get_field Blocal");

    // Two times: the case, then a valid GEO time.
    int n = 2, years[2] = {2005, 2005}, days[2] = {c.idoy, 80};
    double uts[2] = {c.ut, 36000.0};
    double xs1[2] = {c.x[0], kPoint[0]}, xs2[2] = {c.x[1], kPoint[1]}, xs3[2] = {c.x[2], kPoint[2]};
    {
      Out lm(2), lstar(2), blocal(2), bmin(2), xj(2), mlt(2);
      int opts[5] = {0, c.renewal, 0, 0, 0};
      make_lstar1_(&n, &kext, opts, &sysaxes, years, days, uts, xs1, xs2, xs3, mag, lm.p(), lstar.p(), blocal.p(),
                   bmin.p(), xj.p(), mlt.p());
      for (auto* o : {&lm, &lstar, &blocal, &bmin, &xj}) check(*o, 0, 1, "make_lstar");
      check(mlt, 0, 1, "make_lstar MLT");
      if (c.sysaxes == 1 && c.kext == 0) {
        // The refused time leaves the next one alone.
        EXPECT_GT(lm.v[1], 2.0);
        EXPECT_GT(blocal.v[1], 0.0);
        EXPECT_TRUE(mlt.v[1] >= 0.0 && mlt.v[1] < 24.0);
      }
      for (const Out* o : {&lm, &lstar, &blocal, &bmin, &xj, &mlt}) EXPECT_TRUE(o->guards_intact());
    }
    {
      // Two-dimensional outputs: 100000 rows per pitch angle.
      const std::size_t rows = 100000;
      int nipa = 1, opts[5] = {0, c.renewal, 0, 0, 0};
      double alpha = 45.0;
      Out lm(rows), lstar(rows), bmirr(rows), xj(rows), bmin(2), mlt(2);
      make_lstar_shell_splitting1_(&n, &nipa, &kext, opts, &sysaxes, years, days, uts, xs1, xs2, xs3, &alpha, mag,
                                   lm.p(), lstar.p(), bmirr.p(), bmin.p(), xj.p(), mlt.p());
      for (auto* o : {&lm, &lstar, &bmirr, &xj, &bmin}) check(*o, 0, 1, "shell splitting");
      check(mlt, 0, 1, "shell splitting MLT");
      for (const Out* o : {&lm, &lstar, &bmirr, &xj, &bmin, &mlt}) EXPECT_TRUE(o->guards_intact());
    }
    {
      Out lm(1), lstar(1), blocal(1000 * 48), bmin(1), xj(1), posit(3 * 1000 * 48);
      std::vector<int> ind(48 + kGuards, 7);
      drift_shell1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, lm.p(), lstar.p(), blocal.p(),
                    bmin.p(), xj.p(), posit.p(), ind.data());
      for (auto* o : {&lm, &lstar, &bmin, &xj}) check(*o, 0, 1, "drift_shell");
      EXPECT_TRUE(blocal.guards_intact() && posit.guards_intact());
      for (int k = 48; k < 48 + kGuards; ++k) EXPECT_EQ(ind[k], 7);
      if (fill) {
        for (int k = 0; k < 48; ++k) EXPECT_EQ(ind[k], 7);
      }
    }
    {
      Out lm(1), blocal(1000), bmin(1), xj(1), posit(3000);
      int nposit[1 + kGuards] = {-1, 7, 7, 7, 7};
      trace_field_line1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, lm.p(), blocal.p(),
                         bmin.p(), xj.p(), posit.p(), nposit);
      for (auto* o : {&lm, &bmin, &xj}) check(*o, 0, 1, "trace_field_line");
      check(posit, fill ? 0 : 3 * nposit[0], fill ? 3000 : 3000 - 3 * nposit[0], "trace_field_line posit");
      EXPECT_TRUE(blocal.guards_intact());
      if (fill) {
        EXPECT_EQ(nposit[0], 0);
      }
      EXPECT_EQ(nposit[1], 7);
    }
    for (double a : {45.0, 90.0}) {
      Out blocal(1), bmirr(1), xgeo(3);
      find_mirror_point1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, &a, mag, blocal.p(),
                          bmirr.p(), xgeo.p());
      check(blocal, 0, 1, "mirror Blocal");
      check(bmirr, 0, 1, "mirror Bmirr");
      check(xgeo, 0, 3, "mirror xGEO");
    }
    {
      Out bmin(1), xgeo(3);
      find_magequator1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, bmin.p(), xgeo.p());
      check(bmin, 0, 1, "equator Bmin");
      check(xgeo, 0, 3, "equator xGEO");
    }
    {
      int h[1 + kGuards] = {99, 7, 7, 7, 7};
      get_hemi1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, h);
      if (fill) {
        EXPECT_EQ(h[0], 0);
      }
      EXPECT_TRUE(h[0] == 0 || h[0] == 1 || h[0] == -1);
      EXPECT_EQ(h[1], 7);
    }
  }
  testing::internal::GetCapturedStdout();
}

// The year 1800 lies outside the IGRF years like 1964: both take the
// coefficients of the nearest valid year 1965, whatever epoch an earlier call
// left set (here 2015); 1800 has no sun, so the array core gives no local
// time.
TEST(FieldSetup, YearsBeforeIgrfTakeTheNearestIgrfYear) {
  auto field = [](int year) {
    int kext = 0, sysaxes = 1, idoy = 80, options[5] = {0, 0, 0, 0, 0};
    double ut = 36000.0, x1 = kPoint[0], x2 = kPoint[1], x3 = kPoint[2], mag[25] = {}, b[3], bl;
    get_field1_(&kext, options, &sysaxes, &year, &idoy, &ut, &x1, &x2, &x3, mag, b, &bl);
    return bl;
  };
  testing::internal::CaptureStdout();  // IGRF range warnings
  const double b2015 = field(2015);
  const double b1964 = field(1964);
  field(2015);
  const double b1800 = field(1800);
  int kext = 0, sysaxes = 1, iyr = 1800, idoy = 80, n = 1, options[5] = {0, 0, 0, 0, 0};
  double ut = 36000.0, x1 = kPoint[0], x2 = kPoint[1], x3 = kPoint[2], mag[25] = {};
  double lm, lstar, blocal, bmin, xj, mlt;
  make_lstar1_(&n, &kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, &lm, &lstar, &blocal, &bmin,
               &xj, &mlt);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(b2015, b1964);
  EXPECT_EQ(b1800, b1964);
  EXPECT_NEAR(blocal, b1964, 1e-6 * b1964);  // at the point after its geodetic round trip
  EXPECT_EQ(mlt, kFill);
}

// Code 12 takes the calendar date of the day: a day number beyond the
// calendar stops through caldat, as any date the calendar cannot hold, even
// when the sum leaves the 32-bit range.
TEST(FieldSetup, AlexeevDayBeyondTheCalendarStops) {
  const kest_test::Outcome o = kest_test::in_child([] {
    int kext = 12, sysaxes = 1, iyr = 2005, idoy = 1827935020;
    int options[5] = {0, 0, 0, 0, 0};
    double ut = 0.0, x1 = 3.0, x2 = 0.0, x3 = 0.0, mag[25] = {}, b[3], bl;
    a2000_inputs(mag);
    get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, b, &bl);
  });
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, " Value of Julian date is out of allowed range.\n");
}

}  // namespace
