// Olson-Pfitzer quiet model (olson_pfitzer77.cpp): the compiled tables
// against the published ones in term order, telling and reference values, the
// inner ramp and the region edges. Its symmetries, divergence and tilt cache
// are rows of the tables in test_external_fields.cpp.
#include <cmath>
#include <gtest/gtest.h>

#include "ext_helpers.hpp"
#include "extfield/olson_pfitzer77_tables.hpp"
#include "kest/extfield.h"
#include "magcoords/magcoords_state.hpp"

namespace {

using ext_test::op77;
using ext_test::Vec;

namespace t = kest::op77;

// Table counts and the published telling pairs (first term of every table,
// Bx terms z and xz, By term yz): a shifted row or swapped column fails here.
TEST(OlsonPfitzer77Tables, CountsAndTellingPairs) {
  EXPECT_EQ(std::size(t::bx_plain), 32u);
  EXPECT_EQ(std::size(t::bx_exp), 32u);
  EXPECT_EQ(std::size(t::bz_plain), 32u);
  EXPECT_EQ(std::size(t::bz_exp), 32u);
  EXPECT_EQ(std::size(t::by_plain), 22u);
  EXPECT_EQ(std::size(t::by_exp), 22u);
  struct Row {
    const t::Term& term;
    double p, q;
  } rows[] = {
      {t::bx_plain[0], -0.0226836, -0.000101863}, {t::bx_exp[0], 0.0947753, 0.000145981},
      {t::bz_plain[0], -27.7924, -0.00101457},    {t::bz_exp[0], -5.07092, 0.0047196},
      {t::by_plain[0], -0.0188177, -1.92493e-06}, {t::by_exp[0], 0.00250143, 1.012e-06},
      {t::bx_plain[1], 3.42986, -0.000312195},    {t::bx_exp[1], -1.82933, 0.000554882},
      {t::bx_plain[12], -0.229457, -0.000143777}, {t::bx_exp[12], 3.06465, -7.84893e-05},
      {t::by_plain[1], -0.289064, -8.49439e-05},  {t::by_exp[1], 3.23821, 1.08589e-05},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.term.p, r.p);
    EXPECT_EQ(r.term.q, r.q);
  }
  // Term 13 of Bx is x z; term 2 of By is y * z.
  EXPECT_EQ(t::bx_plain[12].a, 1);
  EXPECT_EQ(t::bx_plain[12].c, 1);
  EXPECT_EQ(t::by_plain[1].c, 1);
}

// Parity rule: for Bx and By an even power of z makes the term odd in the tilt
// (parity 2); for Bz the reverse.
TEST(OlsonPfitzer77Tables, ParityFollowsPowerOfZ) {
  for (const auto& term : t::bx_plain) EXPECT_EQ(term.parity, term.c % 2 == 0 ? 2 : 1);
  for (const auto& term : t::by_plain) EXPECT_EQ(term.parity, term.c % 2 == 0 ? 2 : 1);
  for (const auto& term : t::bz_plain) EXPECT_EQ(term.parity, term.c % 2 == 0 ? 1 : 2);
}

// The published files hold rows (k, a, b, c, parity, p, q). The terms are the monomials
// x^a y^(2b) z^c visited with a outermost, then b, then c, limited to
// a + 2b + c <= 5 (Bx, Bz) or <= 4 (By, times y), a and c at most 4.
template <std::size_t N>
void expect_quiet(const char* file, const kest::op77::Term (&table)[N], int max_degree) {
  const std::vector<double> v = ext_test::published(file);
  ASSERT_EQ(v.size(), 7 * N) << file;
  std::size_t n = 0;
  for (int a = 0; a <= 4; ++a)
    for (int b = 0; b <= 2; ++b)
      for (int c = 0; c <= 4; ++c) {
        if (a + 2 * b + c > max_degree) continue;
        ASSERT_LT(n, N) << file;
        const double* row = &v[7 * n];
        const kest::op77::Term& term = table[n];
        EXPECT_EQ(row[0], static_cast<double>(n + 1)) << file;
        EXPECT_EQ(term.a, a) << file << " term " << n + 1;
        EXPECT_EQ(term.b, b) << file << " term " << n + 1;
        EXPECT_EQ(term.c, c) << file << " term " << n + 1;
        EXPECT_EQ(row[1], a) << file << " term " << n + 1;
        EXPECT_EQ(row[2], b) << file << " term " << n + 1;
        EXPECT_EQ(row[3], c) << file << " term " << n + 1;
        EXPECT_EQ(term.parity, static_cast<int>(row[4])) << file << " term " << n + 1;
        EXPECT_EQ(term.p, row[5]) << file << " term " << n + 1;
        EXPECT_EQ(term.q, row[6]) << file << " term " << n + 1;
        ++n;
      }
  EXPECT_EQ(n, N) << file;
}

TEST(OlsonPfitzer77Tables, PublishedValuesInTermOrder) {
  expect_quiet("olson_pfitzer/op77_bx_plain.txt", t::bx_plain, 5);
  expect_quiet("olson_pfitzer/op77_bx_exp.txt", t::bx_exp, 5);
  expect_quiet("olson_pfitzer/op77_bz_plain.txt", t::bz_plain, 5);
  expect_quiet("olson_pfitzer/op77_bz_exp.txt", t::bz_exp, 5);
  expect_quiet("olson_pfitzer/op77_by_plain.txt", t::by_plain, 4);
  expect_quiet("olson_pfitzer/op77_by_exp.txt", t::by_exp, 4);
}

// Telling values at tilt 0 on the Sun-Earth line at geostationary distance:
// a weakened dipole field on the night side, a strengthened one on the day
// side (-18.537 and +11.275 nT, from tests/reference/extfield/
// classic_models.py, which evaluates the published tables).
TEST(OlsonPfitzer77, TellingValuesAtTiltZero) {
  const Vec night = op77(0.0, -6.6, 0.0, 0.0);
  EXPECT_NEAR(night.z, -18.537, 6e-4);
  EXPECT_EQ(night.x, 0.0);
  EXPECT_EQ(night.y, 0.0);
  const Vec day = op77(0.0, 6.6, 0.0, 0.0);
  EXPECT_NEAR(day.z, 11.275, 6e-4);
  EXPECT_EQ(day.x, 0.0);
  EXPECT_EQ(day.y, 0.0);
}

// Reference values at general points (no symmetry plane, every component
// non-zero), tilts of -35 to 35 degrees; the third row lies in the inner ramp
// between 2 and 2.5 Earth radii. From tests/reference/extfield/
// classic_models.py, an evaluation of the published formulas and tables
// written apart from the library: they agree to rounding, 1e-11 of |B|.
TEST(OlsonPfitzer77, ReferenceValues) {
  const struct {
    double x, y, z, tilt;  // SM, Earth radii; degrees
    double b[3];           // nT
  } rows[] = {
      {-6.6, 2.0, 1.5, -17.0, {5.110255888457765, -2.3798944441640844, -18.927992650400768}},
      {4.0, -3.5, -7.0, 28.0, {-8.15167128207053, -3.6228283928683753, -2.9206502285332983}},
      {1.3, -1.1, 1.2, 9.0, {0.8761321363101793, -0.26553260776592147, -4.785706776001662}},
      {-10.0, 8.0, 6.5, -35.0, {20.416732139689245, -11.509004565581439, -10.540595575493128}},
      {14.0, -3.0, 4.0, 35.0, {-11.472472937531421, -6.976524836874875, -50.55477758579118}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "at " << r.x << " " << r.y << " " << r.z << " tilt " << r.tilt);
    ext_test::expect_field(op77(r.tilt, r.x, r.y, r.z), r.b, 1e-11);
  }
}

// Region edges: r = 15 exactly is computed, beyond it the field is zero; at
// r = 2 exactly the ramp is zero, inside it the field is zero.
TEST(OlsonPfitzer77, RegionEdges) {
  const Vec at15 = op77(12.0, 9.0, 12.0, 0.0);  // 81 + 144 = 225 exactly
  EXPECT_NE(at15.z, 0.0);
  EXPECT_NE(at15.y, 0.0);
  const double outside[][3] = {{15.000001, 0.0, 0.0}, {-9.0, 12.0, 0.1}, {30.0, -2.0, 5.0}};
  for (const auto& p : outside) {
    const Vec b = op77(12.0, p[0], p[1], p[2]);
    EXPECT_EQ(b.x, 0.0);
    EXPECT_EQ(b.y, 0.0);
    EXPECT_EQ(b.z, 0.0);
  }
  const double inside[][3] = {{2.0, 0.0, 0.0}, {0.0, 0.0, -2.0}, {1.2, -0.9, 0.4}, {0.0, 1.999, 0.0}};
  for (const auto& p : inside) {
    const Vec b = op77(-20.0, p[0], p[1], p[2]);
    EXPECT_EQ(b.x, 0.0);
    EXPECT_EQ(b.y, 0.0);
    EXPECT_EQ(b.z, 0.0);
  }
}

// Inner ramp: between r = 2 and 2.5 the field is the full series times
// (r^2 - 4) / 2.25. Along one radial direction the series barely changes over
// a small step, so the ramp shows as the ratio of the ramp factors; at 2.5 the
// field joins the unramped field continuously.
TEST(OlsonPfitzer77, InnerRamp) {
  const double u[3] = {0.48, -0.6, 0.64};  // unit vector
  auto at = [&](double r) { return op77(17.0, r * u[0], r * u[1], r * u[2]); };
  const double r1 = 2.001, r2 = 2.002;
  const Vec b1 = at(r1), b2 = at(r2);
  const double want = (r1 * r1 - 4.0) / (r2 * r2 - 4.0);
  EXPECT_NEAR(b1.z / b2.z, want, 2e-3 * want);
  EXPECT_NEAR(b1.x / b2.x, want, 2e-3 * want);
  // Continuity at 2.5: a step of 1e-9 inside changes the field by ~1e-9 of itself.
  const Vec in = at(2.5 - 1e-9), edge = at(2.5);
  EXPECT_NEAR(in.z, edge.z, 1e-6 * std::fabs(edge.z));
  EXPECT_NEAR(in.x, edge.x, 1e-6 * std::fabs(edge.x));
}

}  // namespace
