// The field at a point (champ): the region of every external model, the sum
// of internal and external fields, the magnitude, the points without a finite
// field, and codes without an external field.
#include <cmath>
#include <gtest/gtest.h>

#include "cores.hpp"
#include "kest/extfield.h"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "magcoords/magcoords_state.hpp"

namespace {

using mc_test::kFill;

// Drivers inside every model's validity range: Kp 2, Dst -10 nT, 5 cm^-3,
// 400 km/s, 2 nPa, IMF Bz -1 nT, G1-G3 1, W1-W6 0.5, AL -50 nT.
const double kDrivers[25] = {20.0, -10.0, 5.0, 400.0, 2.0, 0.0, -1.0, 1.0, 1.0, 1.0, 0.5, 0.5, 0.5,
                             0.5,  0.5,   0.5, -50.0};
const double kQuiet[25] = {};

// Model state of one time (2004, day 100, 01:00 UT) for the given codes, as
// the field core leaves it.
void set_up(int kext, int kint, const double* maginput = kQuiet) {
  int options[5] = {0, 0, 0, 0, kint}, sysaxes = 1, iyr = 2004, idoy = 100;
  double ut = 3600.0, x1 = 2.0, x2 = 1.0, x3 = 0.5, m[25], b[3], bl;
  for (int k = 0; k < 25; ++k) m[k] = maginput[k];
  get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, m, b, &bl);
  ASSERT_NE(bl, kFill);
}

struct Field {
  double b[3] = {7.0, 8.0, 9.0};
  double blocal = 6.0;
  int ifail = 99;
  // A refusal writes nothing.
  bool untouched() const { return b[0] == 7.0 && b[1] == 8.0 && b[2] == 9.0 && blocal == 6.0; }
};

Field champ(double x, double y, double z) {
  Field f;
  double p[3] = {x, y, z};
  champ_(p, f.b, &f.blocal, &f.ifail);
  return f;
}

Field champ_gsm(double x, double y, double z) {
  double gsm[3] = {x, y, z}, geo[3];
  gsm_geo_(gsm, geo);
  return champ(geo[0], geo[1], geo[2]);
}

// The radius limits of the codes 1 to 7 (17, 30, 70, 70, 15, 60 and 40 Earth
// radii): a GEO point on each limit sphere with an exact r^2 (a Pythagorean
// triple scaled to the radius) gets a field; just beyond it, in any
// direction, the point is refused and nothing is written.
TEST(Champ, RadiusLimitsOfTheCodesOneToSeven) {
  struct Case {
    int kext;
    double x, y, r;
  } cases[] = {
      {1, 8.0, 15.0, 17.0},  {2, 18.0, 24.0, 30.0}, {3, 42.0, 56.0, 70.0}, {4, 42.0, 56.0, 70.0},
      {5, 9.0, 12.0, 15.0},  {6, 36.0, 48.0, 60.0}, {7, 24.0, 32.0, 40.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kext);
    set_up(c.kext, 0, kDrivers);
    ASSERT_EQ(c.x * c.x + c.y * c.y, c.r * c.r);
    const Field on = champ(c.x, c.y, 0.0);
    EXPECT_EQ(on.ifail, 0);
    EXPECT_TRUE(std::isfinite(on.blocal));
    EXPECT_GT(on.blocal, 0.0);
    for (const Field& beyond : {champ(0.0, 0.0, -c.r * (1.0 + 1e-9)), champ(c.r * (1.0 + 1e-9), 0.0, 0.0),
                                champ(0.0, -c.r * (1.0 + 1e-7), 0.0)}) {
      EXPECT_EQ(beyond.ifail, -1);
      EXPECT_TRUE(beyond.untouched());
    }
  }
}

TEST(Champ, TailwardLimitOfTheTsyganenko2001And2004Codes) {
  for (int kext : {9, 10, 11}) {
    SCOPED_TRACE(kext);
    set_up(kext, 0, kDrivers);
    EXPECT_EQ(champ_gsm(-15.0 + 1e-9, 2.0, 1.0).ifail, 0);
    EXPECT_EQ(champ_gsm(-15.0 - 1e-9, 2.0, 1.0).ifail, -1);
    EXPECT_EQ(champ_gsm(-15.0 - 1e-9, 0.0, 0.0).ifail, -1);
    // No radius limit: sunward and far to the flank, well beyond 15 Re.
    EXPECT_EQ(champ_gsm(-14.0, 45.0, 10.0).ifail, 0);
  }
}

TEST(Champ, CodesWithoutLimit) {
  for (int kext : {0, 8, 12}) {
    SCOPED_TRACE(kext);
    set_up(kext, 0, kDrivers);
    EXPECT_EQ(champ_gsm(-100.0, 5.0, 5.0).ifail, 0);
    EXPECT_EQ(champ_gsm(-15.0 - 1e-9, 2.0, 1.0).ifail, 0);
  }
}

// A model without a finite value at a point is refused there: the T89 image
// current has no finite field on the GSM z axis at |z| >= 30 Re, well inside
// the model's 70 Re region.
TEST(Champ, NonFiniteExternalFieldIsRefused) {
  set_up(4, 0);
  const Field f = champ_gsm(0.0, 0.0, 35.0);
  EXPECT_EQ(f.ifail, -1);
  EXPECT_TRUE(f.untouched());
  EXPECT_EQ(champ_gsm(0.5, 0.0, 35.0).ifail, 0);
}

// A point where the field has no finite value is refused like a point
// outside a model's region, whatever the external code: not a number, the
// centre of a centred expansion (IGRF), points so close to it that |B| or its
// square overflows (|B| grows as r^-3), and the off-axis point next to the
// centre of a fixed-epoch model that the polar-axis test lets pass.
TEST(Champ, PointWithoutFiniteFieldIsRefused) {
  const double nan = std::nan("");
  struct Case {
    const char* what;
    int kext, kint;
    double x[3];
  };
  const Case cases[] = {
      {"NaN, no external field", 0, 0, {nan, 0.0, 0.0}},
      {"NaN, eccentric dipole", 0, 1, {0.0, nan, 1.0}},
      {"NaN, Tsyganenko 1987 short tail", 2, 0, {nan, 1.0, 1.0}},
      {"infinite, eccentric dipole", 0, 1, {HUGE_VAL, 0.0, 0.0}},
      {"IGRF centre", 0, 0, {0.0, 0.0, 0.0}},
      {"IGRF centre, Olson-Pfitzer quiet", 5, 0, {0.0, 0.0, 0.0}},
      {"IGRF 1e-110 Re: |B| overflows", 0, 0, {0.0, 0.0, 1e-110}},
      {"IGRF 1e-60 Re: |B|^2 overflows", 4, 0, {1e-60, 0.0, 0.0}},
      {"Jensen-Cain next to the centre", 0, 2, {1e-120, 1e-120, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_up(c.kext, c.kint);
    const Field f = champ(c.x[0], c.x[1], c.x[2]);
    EXPECT_EQ(f.ifail, -1);
    EXPECT_TRUE(f.untouched());
    // The field-line step from such a point is refused as well.
    double xin[3] = {c.x[0], c.x[1], c.x[2]}, xout[3], bl, h = 0.01;
    int ifail = 0;
    sksyst_(&h, xin, xout, &bl, &ifail);
    EXPECT_LT(ifail, 0);
  }
}

// The fixed-epoch models have no field direction on the polar axis: champ
// refuses such a point, writing nothing, so no caller can take a value there
// for a field.
TEST(Champ, FixedEpochModelRefusesThePolarAxis) {
  for (int kint : {2, 3}) {
    SCOPED_TRACE(kint);
    set_up(0, kint);
    const Field f = champ(0.0, 0.0, 1.5);
    EXPECT_EQ(f.ifail, -1);
    EXPECT_TRUE(f.untouched());
    EXPECT_EQ(champ(0.01, 0.0, 1.5).ifail, 0);  // just off the axis
  }
}

// Blocal is the Euclidean norm of BxGEO.
TEST(Champ, BlocalIsNormOfVector) {
  const double pts[][3] = {{2.385, -0.61, 1.173}, {-6.6, 0.2, 0.4}, {0.3, 4.1, -3.3}, {1.01, 0.0, 0.0}};
  for (int kext : {0, 5}) {
    set_up(kext, 0);
    for (const auto& p : pts) {
      const Field f = champ(p[0], p[1], p[2]);
      ASSERT_EQ(f.ifail, 0);
      EXPECT_NEAR(f.blocal, std::hypot(f.b[0], f.b[1], f.b[2]), 1e-12 * f.blocal);
    }
  }
}

// Without an external model the field is the internal model itself: IGRF for
// kint 0, the eccentric dipole for 1, the loaded fixed-epoch model for 2, 3;
// every point is accepted.
TEST(Champ, InternalPartAlone) {
  const double pts[][3] = {{2.385, -0.61, 1.173}, {-40.0, 3.0, 12.0}, {0.2, -0.9, 0.5}};
  for (int kint = 0; kint <= 3; ++kint) {
    set_up(0, kint);
    for (const auto& p : pts) {
      double x = p[0], y = p[1], z = p[2], b[3];
      if (kint == 0) igrf_(&x, &y, &z, &b[0], &b[1], &b[2]);
      if (kint == 1) dtd_(&x, &y, &z, &b[0], &b[1], &b[2]);
      if (kint >= 2) get_intfield_(&x, &y, &z, &b[0], &b[1], &b[2]);
      const Field f = champ(x, y, z);
      ASSERT_EQ(f.ifail, 0);
      EXPECT_EQ(f.b[0], b[0]);
      EXPECT_EQ(f.b[1], b[1]);
      EXPECT_EQ(f.b[2], b[2]);
    }
  }
}

// The Olson-Pfitzer field enters in SM: the external part of champ, turned
// into SM, is the model's field at the SM point for the time's tilt.
TEST(Champ, ExternalPartInSolarMagnetic) {
  set_up(5, 0);
  const double pts[][3] = {{-6.1, 1.7, 0.9}, {3.3, -2.2, 4.0}};
  for (const auto& p : pts) {
    double x[3] = {p[0], p[1], p[2]}, bi[3], xs[3], bs[3], bsum[3];
    igrf_(&x[0], &x[1], &x[2], &bi[0], &bi[1], &bi[2]);
    const Field f = champ(p[0], p[1], p[2]);
    ASSERT_EQ(f.ifail, 0);
    double ext[3] = {f.b[0] - bi[0], f.b[1] - bi[1], f.b[2] - bi[2]};
    geo_sm_(x, xs);
    bxyzmu_(&xs[0], &xs[1], &xs[2], &bs[0], &bs[1], &bs[2]);
    geo_sm_(ext, bsum);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(bsum[k], bs[k], 1e-9 * f.blocal);
  }
}

// An external code above 12 left in magmod by another caller adds nothing.
TEST(Champ, CodesWithoutExternalField) {
  set_up(0, 0);
  const Field base = champ(2.0, -1.0, 0.5);
  kest::magmod.kext = 17;
  const Field other = champ(2.0, -1.0, 0.5);
  EXPECT_EQ(other.ifail, 0);
  EXPECT_EQ(other.b[0], base.b[0]);
  EXPECT_EQ(other.b[2], base.b[2]);
}

// The origin has no finite field: the field and L outputs of the cores are
// the fill value, not infinity or a number that is not one.
TEST(Champ, OriginHasNoFieldInTheCores) {
  int kext = 0, sysaxes = 1, iyr = 2005, idoy = 80, options[5] = {0, 0, 0, 0, 0}, n = 1;
  double ut = 36000.0, x = 0.0, mag[25] = {}, b[3], bl;
  get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x, &x, &x, mag, b, &bl);
  EXPECT_EQ(bl, kFill);
  double lm, lstar, blocal, bmin, xj, mlt;
  make_lstar1_(&n, &kext, options, &sysaxes, &iyr, &idoy, &ut, &x, &x, &x, mag, &lm, &lstar, &blocal, &bmin,
               &xj, &mlt);
  EXPECT_EQ(blocal, kFill);
  EXPECT_EQ(lm, kFill);
}

// The storm forms take their drivers untested: a dynamic pressure of 1e-300
// nPa (a lost exponent) makes the Tsyganenko 2001 storm field so strong
// (some 1e153 nT) that |B|^2 overflows a few steps along the line. The
// points without a finite field are refused, so the traces end with the
// fill value, never with a NaN, and the stored points are finite.
TEST(Champ, OverflowingExternalFieldGivesNoNaN) {
  auto number_or_fill = [](double v) { return v == kFill || std::isfinite(v); };
  int kext = 10, sysaxes = 1, iyr = 1983, idoy = 264, n = 1, options[5] = {1, 0, 0, 0, 0};
  double ut = 76232.99, x1 = 3.0, x2 = 1.0, x3 = 0.5, mag[25] = {};
  mag[1] = -63.0;   // Dst
  mag[4] = 1e-300;  // Pdyn
  mag[5] = -4.2;    // IMF By
  mag[6] = 5.9;     // IMF Bz
  mag[8] = 8.46;    // G2
  mag[9] = 10.0;    // G3
  {
    std::vector<double> blocal(1004, 7.0), posit(3004, 7.0);
    double lm, bmin, xj;
    int nposit = -1;
    trace_field_line1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, &lm, blocal.data(), &bmin,
                       &xj, posit.data(), &nposit);
    for (double v : {lm, bmin, xj}) EXPECT_TRUE(number_or_fill(v)) << v;
    ASSERT_TRUE(nposit >= 0 && nposit <= 1000);
    for (int k = 0; k < 3 * nposit; ++k) EXPECT_TRUE(std::isfinite(posit[k])) << k;
    for (int k = 1000; k < 1004; ++k) EXPECT_EQ(blocal[k], 7.0);
    for (int k = 3000; k < 3004; ++k) EXPECT_EQ(posit[k], 7.0);
  }
  {
    double lm, lstar, blocal, bmin, xj, mlt;
    make_lstar1_(&n, &kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, &lm, &lstar, &blocal, &bmin,
                 &xj, &mlt);
    for (double v : {lm, lstar, blocal, bmin, xj, mlt}) EXPECT_TRUE(number_or_fill(v)) << v;
  }
  {
    double bmin, xgeo[3];
    find_magequator1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, mag, &bmin, xgeo);
    for (double v : {bmin, xgeo[0], xgeo[1], xgeo[2]}) EXPECT_TRUE(number_or_fill(v)) << v;
  }
}

}  // namespace
