// Mead model (mead.cpp): every published coefficient of every Kp class
// through the field, telling values at chosen points, the reference values of
// the published formulas, the class outside the table, and the model through
// the field entry. Its symmetry and divergence are rows of the tables in
// test_external_fields.cpp.
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

#include "ext_helpers.hpp"
#include "kest/extfield.h"
#include "magcoords/magcoords_state.hpp"

namespace {

using ext_test::mead;
using ext_test::Vec;

// At the origin the field is (a3 T, 0, c1): the constant of Bz per class and,
// with a tilt of 10 degrees (T = 1), the constant a3 of Bx.
TEST(Mead, OriginGivesConstantTerms) {
  const double c1[4] = {-9.41, -11.96, -19.88, -22.9};
  const double a3[4] = {2.98, 3.02, 4.3, 5.17};
  for (int k = 0; k < 4; ++k) {
    const Vec b0 = mead(k + 1, 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(b0.x, 0.0);
    EXPECT_EQ(b0.y, 0.0);
    EXPECT_EQ(b0.z, c1[k]);
    const Vec b1 = mead(k + 1, 10.0, 0.0, 0.0, 0.0);
    EXPECT_NEAR(b1.x, a3[k], 1e-14);
    EXPECT_EQ(b1.z, c1[k]);
  }
}

// (10, 0, 0) with zero tilt: X = cos 4 deg, Y = sin 4 deg (scaled by 0.1), Z
// = 0, so Bx = By = 0 and Bz = c1 + c2 X + c3 X^2 + c4 Y^2, here by hand with
// the class-1 and class-4 coefficients.
TEST(Mead, SunwardPointByHand) {
  const double X = 0.99756405, Y = 0.06975647;
  struct Case {
    int iopt;
    double c1, c2, c3, c4;
  } cases[] = {{1, -9.41, 15.07, 13.16, 8.36}, {4, -22.9, 22.7, 26.5, 15.54}};
  for (const Case& k : cases) {
    const Vec b = mead(k.iopt, 0.0, 10.0, 0.0, 0.0);
    EXPECT_EQ(b.x, 0.0);
    EXPECT_EQ(b.y, 0.0);
    EXPECT_NEAR(b.z, k.c1 + k.c2 * X + k.c3 * X * X + k.c4 * Y * Y, 1e-12);
  }
}

// Mead and Fairfield coefficients (nT), one row per Kp class: c1..c7 (Bz:
// 1, X, X^2, Y^2, Z^2, T Z, T X Z), b1..b3 (By: Y Z, T Y, T X Y), a1..a7
// (Bx: Z, X Z, T, T X, T X^2, T Y^2, T Z^2).
constexpr double kMead[4][17] = {
    {-9.41, 15.07, 13.16, 8.36, 7.95, 4.55, 0.51, -10.11, -1.98, 0.09, 17.93, -5.79, 2.98, -2.57, -0.3, -1.47,
     1.05},
    {-11.96, 17.87, 15.88, 9.77, 9.43, 5.57, 1.53, -11.84, -2.57, -0.28, 21.79, -7.03, 3.02, -2.99, -0.62, -1.22,
     0.95},
    {-19.88, 20.23, 22.72, 13.23, 11.46, 6.33, 0.67, -16.54, -3.08, 0.22, 33.16, -6.39, 4.3, -3.25, -0.44, -1.27,
     0.45},
    {-22.9, 22.7, 26.5, 15.54, 11.0, 7.36, 1.85, -19.1, -3.5, 0.23, 39.48, -2.91, 5.17, -3.86, -1.04, -1.29,
     -1.14},
};

// The Mead field written out from its definition: positions in units of 10
// Earth radii turned by 4 degrees (cosine and sine as the model states them,
// eight digits), the tilt in units of 10 degrees.
void mead_by_hand(int iopt, double tilt, double x, double y, double z, double b[3]) {
  const double* k = kMead[iopt - 1];
  const double X = 0.1 * (x * 0.99756405 - y * 0.06975647);
  const double Y = 0.1 * (y * 0.99756405 + x * 0.06975647);
  const double Z = 0.1 * z;
  const double T = 0.1 * tilt;
  b[2] = k[0] + k[1] * X + k[2] * X * X + k[3] * Y * Y + k[4] * Z * Z + T * (k[5] * Z + k[6] * X * Z);
  b[1] = k[7] * Y * Z + T * (k[8] * Y + k[9] * X * Y);
  b[0] = k[10] * Z + k[11] * X * Z + T * (k[12] + k[13] * X + k[14] * X * X + k[15] * Y * Y + k[16] * Z * Z);
}

// Every term of every class: the points and tilts make the 17 monomials of
// each class linearly independent, so a wrong or misplaced coefficient, or
// the rotation taken as cos 4 deg computed at run time, shows at some point.
TEST(MeadTable, EveryCoefficientOfEveryClass) {
  const double points[][3] = {{0.0, 0.0, 0.0},  {10.0, 0.0, 0.0},  {-8.0, 3.0, 0.0}, {6.6, -4.0, 2.0},
                              {-12.0, 7.0, -5.0}, {3.0, 9.0, 6.0}, {-2.0, -6.0, 8.5}, {14.0, 1.0, -3.0}};
  for (int iopt = 1; iopt <= 4; ++iopt)
    for (double tilt : {0.0, 23.4, -31.0})
      for (const auto& p : points) {
        kest::dip_ang.tilt = tilt;
        double x = p[0], y = p[1], z = p[2], got[3], want[3];
        int k = iopt;
        mead_(&x, &y, &z, &k, &got[0], &got[1], &got[2]);
        mead_by_hand(iopt, tilt, p[0], p[1], p[2], want);
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(got[c], want[c], 2e-13) << "class " << iopt << " tilt " << tilt << " point " << p[0] << ","
                                              << p[1] << "," << p[2] << " component " << c;
      }
}

// Geostationary distance at midnight, zero tilt: the tail current weakens the
// northward field by some 10 to 30 nT, more for stronger activity.
TEST(Mead, GeostationaryNightside) {
  double prev = 0.0;
  for (int iopt = 1; iopt <= 4; ++iopt) {
    const Vec b = mead(iopt, 0.0, -6.6, 0.0, 0.0);
    EXPECT_LT(b.z, -10.0);
    EXPECT_GT(b.z, -40.0);
    EXPECT_LT(b.z, prev);
    prev = b.z;
  }
}

// Reference values at general points (no symmetry plane, every component
// non-zero), every class, tilts of -35 to 35 degrees: from
// tests/reference/extfield/classic_models.py, an evaluation of the published
// formulas written apart from the library. The two order their sums
// differently, so they agree to rounding only: 1e-11 of |B| per component.
TEST(Mead, ReferenceValues) {
  const struct {
    int iopt;
    double x, y, z, tilt;  // SM, Earth radii; degrees
    double b[3];           // nT
  } rows[] = {
      {1, -6.2, 3.1, 1.7, -23.0, {-6.507400765350777, 0.7894234351047765, -14.49440926387449}},
      {2, 9.5, -4.0, -3.3, 12.5, {-5.575858317867478, -0.11754442017794697, 19.78330586061755}},
      {3, -12.0, -7.5, 5.0, 31.0, {40.93771662384995, 15.471923078544464, 7.3786587789744225}},
      {4, 3.0, 11.0, -8.0, -35.0, {-37.77468986297258, 30.585025329946724, 31.697103720664465}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "class " << r.iopt << " at " << r.x << " " << r.y << " " << r.z);
    ext_test::expect_field(mead(r.iopt, r.tilt, r.x, r.y, r.z), r.b, 1e-11);
  }
}

// Through the field entry: Kp 2.5 (class 2) at a point given in SM gives the
// model's field at that point (turned to GEO and back); the entry refuses
// points beyond 17 Earth radii and Kp beyond 9.
TEST(Mead, ThroughFieldEntry) {
  double mi[25] = {};
  mi[0] = 25.0;  // Kp 2.5: class 3
  const auto r = ext_test::external_via_get_field(1, mi, 4, -6.6, 1.5, 2.0);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(kest::index.kp_class, 3);
  const Vec want = mead(3, kest::dip_ang.tilt, -6.6, 1.5, 2.0);
  EXPECT_NEAR(r.ext.x, want.x, 1e-6);
  EXPECT_NEAR(r.ext.y, want.y, 1e-6);
  EXPECT_NEAR(r.ext.z, want.z, 1e-6);
  EXPECT_TRUE(ext_test::external_via_get_field(1, mi, 4, -17.0, 0.0, 0.0).ok);
  EXPECT_FALSE(ext_test::external_via_get_field(1, mi, 4, -17.01, 0.0, 0.0).ok);
  mi[0] = 90.5;
  EXPECT_FALSE(ext_test::external_via_get_field(1, mi, 4, -6.6, 0.0, 0.0).ok);
}

// A class outside 1..4, the extremes of int included, reads no table row:
// the zero vector.
TEST(Mead, ClassOutsideTheTableGivesZero) {
  for (int iopt : {INT_MIN, -1, 0, 5, INT_MAX}) {
    const Vec b = mead(iopt, 10.0, 3.0, 1.0, -2.0);
    EXPECT_EQ(b.x, 0.0) << iopt;
    EXPECT_EQ(b.y, 0.0) << iopt;
    EXPECT_EQ(b.z, 0.0) << iopt;
  }
}

}  // namespace
