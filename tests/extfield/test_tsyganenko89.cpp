// Tsyganenko 1989 model (tsyganenko89.cpp): the compiled parameter sets
// against the published ones, the basis fields and their sum, geostationary,
// lobe and reference values, and the model through the field entry. Its
// symmetries, divergence and class cache are rows of the tables in
// test_external_fields.cpp.
#include <cmath>
#include <gtest/gtest.h>

#include "ext_helpers.hpp"
#include "extfield/tsyganenko89_tables.hpp"
#include "kest/extfield.h"
#include "magcoords/magcoords_state.hpp"

namespace {

using ext_test::t89;
using ext_test::Vec;

TEST(Tsyganenko89Tables, TellingValues) {
  namespace t = kest::t89;
  const struct {
    int cls, slot;
    double v;
  } rows[] = {{1, 1, -116.53}, {1, 2, -10719.0}, {1, 5, -11363.0}, {1, 14, 20.289}, {1, 18, 22.788},
              {1, 22, 8.8184}, {1, 28, 7.0459},  {7, 1, -1190.4},   {7, 2, 2749.9},  {7, 5, -77193.0},
              {7, 18, 12.714}};
  for (const auto& r : rows) EXPECT_EQ(t::params[r.cls - 1][r.slot - 1], r.v) << r.cls << " A" << r.slot;
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(t::params[k][25], 0.01);
    EXPECT_EQ(t::params[k][26], 0.0);
    EXPECT_EQ(t::params[k][28], 4.0);
    EXPECT_EQ(t::params[k][29], 20.0);
  }
}

// The compiled parameter sets against the published table, value by value.
TEST(Tsyganenko89Tables, PublishedParameterSets) {
  ext_test::expect_published_table("tsyganenko/t89c_params.txt", &kest::t89::params[0][0], 7 * 30);
}

// The field is the sum of Ak times basis k (the closure z components summed
// through their combined coefficients give the same); with zero tilt the
// bases 4, 16 and 17 vanish; a call flagged as old reads no parameters.
TEST(Tsyganenko89, BasisFieldsAndFlag) {
  double a[30];
  for (int k = 0; k < 30; ++k) a[k] = kest::t89::params[2][k];
  double der[3 * 30];
  for (double psi : {0.0, 0.41}) {
    double xi[4] = {-9.3, 3.7, 2.2, psi}, f[3];
    int flag = 1;
    t89_(&flag, a, xi, f, der);
    for (int c = 0; c < 3; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 17; ++k) sum += a[k] * der[3 * k + c];
      EXPECT_NEAR(f[c], sum, 1e-11 * (1.0 + std::fabs(f[c])));
      for (int k = 17; k < 30; ++k) EXPECT_EQ(der[3 * k + c], 0.0);
      if (psi == 0.0) {
        EXPECT_EQ(der[3 * 3 + c], 0.0);
        EXPECT_EQ(der[3 * 15 + c], 0.0);
        EXPECT_EQ(der[3 * 16 + c], 0.0);
      }
    }
    double junk[30];
    for (double& v : junk) v = 1.0e6;
    double g[3];
    flag = 0;
    t89_(&flag, junk, xi, g, der);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g[c], f[c]);
  }
}

// Geostationary distance at midnight with zero tilt: only Bz, negative, 10
// to 80 nT, stronger for higher classes; in the tail lobes the field points
// earthward in the north, tailward in the south.
TEST(Tsyganenko89, GeostationaryAndLobes) {
  for (int iopt = 1; iopt <= 7; ++iopt) {
    const Vec g = t89(iopt, 0.0, -6.6, 0.0, 0.0);
    EXPECT_EQ(g.x, 0.0);
    EXPECT_EQ(g.y, 0.0);
    EXPECT_LT(g.z, -10.0);
    EXPECT_GT(g.z, -80.0);
    EXPECT_GT(t89(iopt, 0.0, -30.0, 0.0, 5.0).x, 5.0);
    EXPECT_LT(t89(iopt, 0.0, -30.0, 0.0, -5.0).x, -5.0);
  }
  EXPECT_LT(t89(7, 0.0, -6.6, 0.0, 0.0).z, t89(1, 0.0, -6.6, 0.0, 0.0).z);
}

// Reference values at general points (no symmetry plane, every component
// non-zero), across Kp classes and tilts of -35 to 35 degrees: from
// tests/reference/extfield/classic_models.py, an evaluation of the published
// formulas and parameter sets written apart from the library (the field as
// the sum of its seventeen basis fields). 1e-11 of |B|.
TEST(Tsyganenko89, ReferenceValues) {
  const struct {
    int iopt;
    double x, y, z, tilt;  // GSM, Earth radii; degrees
    double b[3];           // nT
  } rows[] = {
      {1, -6.6, 2.0, 1.5, -17.0, {17.998621956524023, -3.4742597564066866, -16.07793672755043}},
      {3, 4.0, -3.5, -7.0, 28.0, {-2.3431498463837777, -1.2006679635924882, 5.875487555927729}},
      {5, -25.0, 10.0, -4.0, -35.0, {-6.454111482343189, 4.357871989818949, -1.6366357833087455}},
      {7, -2.5, -1.5, 2.0, 11.0, {38.65192719621171, 24.579166374573227, -128.3155811414692}},
      {7, -55.0, -8.0, 12.0, 20.0, {18.671722877662248, 3.0190468359827403, 0.8523654511416241}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "class " << r.iopt << " at " << r.x);
    ext_test::expect_field(t89(r.iopt, r.tilt, r.x, r.y, r.z), r.b, 1e-11);
  }
}

// Through the field entry (code 4): Kp 5.7 gives class 7; 70 Earth radii are
// accepted, beyond refused.
TEST(Tsyganenko89, ThroughFieldEntry) {
  ext_test::expect_entry_gives_class_field(4, 57.0, 7, t89, -8.0, 2.5, -1.0);
  double mi[25] = {};
  mi[0] = 57.0;
  EXPECT_TRUE(ext_test::external_via_get_field(4, mi, 2, -70.0, 0.0, 0.0).ok);
  EXPECT_FALSE(ext_test::external_via_get_field(4, mi, 2, -70.01, 0.0, 0.0).ok);
}

}  // namespace
