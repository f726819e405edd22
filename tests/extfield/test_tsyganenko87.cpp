// Tsyganenko 1987 short-tail and long-tail models (tsyganenko87.cpp): the
// compiled parameter sets against the published ones (the refreshed long-tail
// digits among them), the divergence-free closure relations, the ring
// current at the origin, lobe, geostationary and reference values, input the
// models cannot use, and both models through the field entry and the tracing
// cores. Their symmetries, divergence and class caches are rows of the tables
// in test_external_fields.cpp.
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

#include "ext_helpers.hpp"
#include "extfield/tsyganenko87_tables.hpp"
#include "extfield/champ_adaptors.hpp"
#include "kest/extfield.h"
#include "kest/magcoords.h"
#include "magcoords/magcoords_state.hpp"

namespace {

using ext_test::t87l;
using ext_test::t87s;
using ext_test::Vec;

// The two models with their class counts and region radii.
struct Model {
  const char* name;
  Vec (*field)(int, double, double, double, double);
  int nclass;
  double rmax;
};
constexpr Model kModels[] = {{"short tail", &t87s, 8, 30.0}, {"long tail", &t87l, 6, 70.0}};

// The short-tail field of a parameter column a (A1..A24) under the cache key
// key, at a tilt (degrees).
Vec t87s_part(int key, const double* a, double tilt, double x, double y, double z) {
  kest::dip_ang.tilt = tilt;
  double b[3];
  kest::t87_short_field(key, a, x, y, z, b);
  return {b[0], b[1], b[2]};
}

// Published parameters of classes 1 and 6 in their slots.
TEST(Tsyganenko87Tables, LongTailTellingValues) {
  namespace t = kest::t87;
  const int slots[] = {1, 13, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
  const double c1[] = {-0.09673, -23.49, -6.397, -967.0, -8650.0, -20.55, 5.18, -2.796, 2.715, 13.58, 8.038, 29.21};
  const double c6[] = {-2.581, -27.35, 9.231, -674.3, -900.0, -74.43, 4.658, -3.245, 3.39, 21.8, 5.62, 25.17};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(t::long_params[0][slots[i] - 1], c1[i]) << "A" << slots[i];
    EXPECT_EQ(t::long_params[5][slots[i] - 1], c6[i]) << "A" << slots[i];
  }
}

// Published parameters of classes 1 and 8 in their slots, and the six zero
// closure coefficients of class 8.
TEST(Tsyganenko87Tables, ShortTailTellingValues) {
  namespace t = kest::t87;
  const int slots[] = {1, 9, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  const double c1[] = {1.126, 12.72, 18.41, -270.3, -25.94, 5.21, -6.2, 2.29, 11.96, 8.315, 44.22, 11.15};
  const double c8[] = {2.919, 22.1, 28.11, -330.1, -86.82, 4.0, -3.0, 1.73, 12.56, 5.11, 4.0, 7.866};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(t::short_params[0][slots[i] - 1], c1[i]) << "A" << slots[i];
    EXPECT_EQ(t::short_params[7][slots[i] - 1], c8[i]) << "A" << slots[i];
  }
  for (int k : {3, 4, 7, 8, 13, 14}) EXPECT_EQ(t::short_params[7][k - 1], 0.0) << "A" << k;
}

// The compiled parameter sets against the published tables, value by value.
TEST(Tsyganenko87Tables, PublishedParameterSets) {
  ext_test::expect_published_table("tsyganenko/t87_short_params.txt", &kest::t87::short_params[0][0], 8 * 24);
  ext_test::expect_published_table("tsyganenko/t87_long_params.txt", &kest::t87::long_params[0][0], 6 * 32);
}

// The short-tail closure field (A1..A14, e-folding length A24) is free of
// divergence when its coefficients satisfy, term by term in c z, s, s y^2
// and s z^2:
//   A1/A24 + A5 + 2 A11 = 0,  A2/A24 + A6 + A12 = 0,
//   A3/A24 + 3 A7 + A13 = 0,  A4/A24 + A8 + 3 A14 = 0.
// The published sets hold four significant digits, so each relation closes
// to a few 1e-4 of its largest term; a wrong digit, a shifted column or the
// uncorrected class-1 A11 (-.001953, off by 0.35) would not.
TEST(Tsyganenko87Tables, ShortTailClosureIsDivergenceFree) {
  for (int k = 0; k < 8; ++k) {
    const double* a = kest::t87::short_params[k];
    const double terms[4][3] = {{a[0] / a[23], a[4], 2.0 * a[10]},
                                {a[1] / a[23], a[5], a[11]},
                                {a[2] / a[23], 3.0 * a[6], a[12]},
                                {a[3] / a[23], a[7], 3.0 * a[13]}};
    for (int r = 0; r < 4; ++r) {
      const double* t = terms[r];
      const double largest = std::fmax(std::fabs(t[0]), std::fmax(std::fabs(t[1]), std::fabs(t[2])));
      EXPECT_LE(std::fabs(t[0] + t[1] + t[2]), 2e-3 * largest) << "class " << k + 1 << " relation " << r + 1;
    }
  }
}

// Eight long-tail values carry more digits than an earlier copy of the table
// had (the earlier, rounded values in old). Per changed class, the compiled
// row holds the longer values, the entry computes with them (equal to the
// field of the compiled row), and at one point its field differs from the
// field of the rounded row by exactly what the changed closure terms give:
//   A5:  Bx += s y^2 E^2;  A16: Bz += s z E;  A18: Bz += c y^2 E^2;
//   A21: Bz += s z y^2 E^2;  A22: Bz += s z^3 E^2   (E = exp(x / A32)),
// a change far above rounding.
TEST(Tsyganenko87Tables, LongTailRefreshedDigits) {
  struct Change {
    int slot;
    double now, old;
  };
  struct ClassChanges {
    int iopt;
    std::vector<Change> changes;
  };
  const ClassChanges classes[] = {
      {1, {{21, -.002303, -.0023}}},
      {2, {{21, -.002759, -.00276}}},
      {4, {{18, -.06009, -.06}}},
      {5, {{5, -.004201, -.0042}, {16, .008884, .00888}, {21, .003802, .0038}, {22, -.001029, -.00103}}},
      {6, {{21, -.01008, -.0101}}},
  };
  const double tilt = 20.0, x = -10.0, y = 8.0, z = 4.0;
  const double psi = tilt * std::atan(1.0) * 4.0 / 180.0, s = std::sin(psi), c = std::cos(psi);
  int key = 1000;
  for (const ClassChanges& cc : classes) {
    const double* row = kest::t87::long_params[cc.iopt - 1];
    double rounded[32];
    for (int k = 0; k < 32; ++k) rounded[k] = row[k];
    const double e = std::exp(x / row[31]), e2 = e * e;
    Vec want_diff{0.0, 0.0, 0.0};
    for (const Change& ch : cc.changes) {
      EXPECT_EQ(row[ch.slot - 1], ch.now) << "class " << cc.iopt << " A" << ch.slot;
      rounded[ch.slot - 1] = ch.old;
      const double d = ch.now - ch.old;
      switch (ch.slot) {
        case 5: want_diff.x += d * s * y * y * e2; break;
        case 16: want_diff.z += d * s * z * e; break;
        case 18: want_diff.z += d * c * y * y * e2; break;
        case 21: want_diff.z += d * s * z * y * y * e2; break;
        case 22: want_diff.z += d * s * z * z * z * e2; break;
      }
    }
    kest::dip_ang.tilt = tilt;
    double bnow[3], bold[3];
    kest::t87_long_field(++key, row, x, y, z, bnow);
    kest::t87_long_field(++key, rounded, x, y, z, bold);
    const Vec entry = t87l(cc.iopt, tilt, x, y, z);
    EXPECT_EQ(entry.x, bnow[0]) << "class " << cc.iopt;
    EXPECT_EQ(entry.y, bnow[1]) << "class " << cc.iopt;
    EXPECT_EQ(entry.z, bnow[2]) << "class " << cc.iopt;
    const double rounding = 1e-12 * ext_test::norm(entry);
    const double moved = std::fabs(entry.x - bold[0]) + std::fabs(entry.z - bold[2]);
    EXPECT_GT(moved, 1e4 * rounding) << "class " << cc.iopt;
    EXPECT_NEAR(entry.x - bold[0], want_diff.x, 1e-9 * (1.0 + std::fabs(want_diff.x)) + rounding) << "class " << cc.iopt;
    EXPECT_NEAR(entry.z - bold[2], want_diff.z, 1e-3 * std::fabs(want_diff.z) + rounding) << "class " << cc.iopt;
    EXPECT_EQ(entry.y, bold[1]) << "class " << cc.iopt;
  }
}

// At the origin with zero tilt the softened dipole gives Bz = its amplitude:
// W = 4^2.5 = 32 and C (8 Rc^2) / 32 = 4 amp / Rc^2 * Rc^2 / 4.
TEST(Tsyganenko87, RingCurrentAtOrigin) {
  double a[24] = {};
  a[16] = -25.94;  // ring amplitude
  a[17] = 5.21;    // Rc
  a[18] = -6.2;
  a[19] = 2.29;
  a[20] = 11.96;
  a[21] = 8.315;
  a[22] = 44.22;
  a[23] = 11.15;
  const Vec b = t87s_part(2, a, 0.0, 0.0, 0.0, 0.0);
  EXPECT_NEAR(b.z, -25.94, 1e-12);
  EXPECT_EQ(b.x, 0.0);
  EXPECT_EQ(b.y, 0.0);
}

// Physical orders: at geostationary distance at midnight (zero tilt) each
// model weakens the northward field by 10 to 50 nT, more for the highest
// class than for the lowest; in the tail lobes the field points earthward in
// the north and tailward in the south.
TEST(Tsyganenko87, GeostationaryAndLobes) {
  struct Lobe {
    double x, z;
  };
  const Lobe lobes[] = {{-20.0, 5.0}, {-30.0, 6.0}};  // short tail, long tail
  for (int m = 0; m < 2; ++m) {
    const Model& mod = kModels[m];
    for (int iopt = 1; iopt <= mod.nclass; ++iopt) {
      const Vec g = mod.field(iopt, 0.0, -6.6, 0.0, 0.0);
      EXPECT_EQ(g.x, 0.0) << mod.name << " class " << iopt;
      EXPECT_EQ(g.y, 0.0) << mod.name << " class " << iopt;
      EXPECT_LT(g.z, -10.0) << mod.name << " class " << iopt;
      EXPECT_GT(g.z, -50.0) << mod.name << " class " << iopt;
      EXPECT_GT(mod.field(iopt, 0.0, lobes[m].x, 0.0, lobes[m].z).x, 5.0) << mod.name << " class " << iopt;
      EXPECT_LT(mod.field(iopt, 0.0, lobes[m].x, 0.0, -lobes[m].z).x, -5.0) << mod.name << " class " << iopt;
    }
    EXPECT_LT(mod.field(mod.nclass, 0.0, -6.6, 0.0, 0.0).z, mod.field(1, 0.0, -6.6, 0.0, 0.0).z) << mod.name;
  }
}

// Reference values at general points (no symmetry plane, every component
// non-zero), across Kp classes and tilts of -35 to 35 degrees: from
// tests/reference/extfield/classic_models.py, an evaluation of the published
// formulas and parameter sets written apart from the library (current sheets,
// closure field and ring current as the models define them). The two order
// their sums differently and agree to rounding: 1e-11 of |B|.
TEST(Tsyganenko87, ReferenceValues) {
  const struct {
    const Model& model;
    int iopt;
    double x, y, z, tilt;  // GSM, Earth radii; degrees
    double b[3];           // nT
  } rows[] = {
      {kModels[0], 1, -6.6, 2.0, 1.5, -17.0, {12.254772346281445, -0.3843477955587966, -14.498590523655082}},
      {kModels[0], 3, 4.0, -3.5, -7.0, 28.0, {-3.197550060804891, 0.06930548569693218, 5.1676631627642795}},
      {kModels[0], 5, -25.0, 10.0, -4.0, -35.0, {-4.883740091041541, 0.8161179078376746, -0.9545790654740829}},
      {kModels[0], 8, -2.5, -1.5, 2.0, 11.0, {17.507522468414933, 4.306350133388773, -80.69567759184282}},
      {kModels[1], 1, -6.6, 2.0, 1.5, -17.0, {11.820943083342192, -0.2916614565591532, -14.57010503359629}},
      {kModels[1], 3, 4.0, -3.5, -7.0, 28.0, {-4.174499744318173, -0.4468550821022088, 6.020048406760028}},
      {kModels[1], 4, -25.0, 10.0, -4.0, -35.0, {-3.1711785013904112, 1.570797098474251, 1.1014473596744059}},
      {kModels[1], 6, -2.5, -1.5, 2.0, 11.0, {11.697036722434643, 3.403879819054638, -69.19401811034004}},
      {kModels[1], 6, -55.0, -8.0, 12.0, 20.0, {14.919250778524232, 0.18728422295404826, 0.5242156408164}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.model.name << " class " << r.iopt << " at " << r.x);
    ext_test::expect_field(r.model.field(r.iopt, r.tilt, r.x, r.y, r.z), r.b, 1e-11);
  }
}

// Input the models cannot use: a class outside the table gives the zero
// vector (no read outside it), a position or tilt that is not finite the
// fill value; a following valid call is unaffected.
TEST(Tsyganenko87, UnusableInput) {
  for (const Model& mod : kModels) {
    const Vec before = mod.field(2, 10.0, -8.0, 1.0, 2.0);
    for (int bad : {0, -1, mod.nclass + 1, 100, 1 << 30}) {
      const Vec b = mod.field(bad, 10.0, -8.0, 1.0, 2.0);
      EXPECT_EQ(b.x, 0.0) << mod.name << " class " << bad;
      EXPECT_EQ(b.y, 0.0) << mod.name << " class " << bad;
      EXPECT_EQ(b.z, 0.0) << mod.name << " class " << bad;
    }
    const double nan = std::nan(""), inf = INFINITY;
    const double pts[][4] = {{nan, 1.0, 2.0, 10.0}, {-8.0, inf, 2.0, 10.0}, {-8.0, 1.0, -inf, 10.0}, {-8.0, 1.0, 2.0, nan}};
    for (const auto& p : pts) {
      const Vec b = mod.field(2, p[3], p[0], p[1], p[2]);
      EXPECT_EQ(b.x, ext_test::kFill) << mod.name;
      EXPECT_EQ(b.y, ext_test::kFill) << mod.name;
      EXPECT_EQ(b.z, ext_test::kFill) << mod.name;
    }
    const Vec after = mod.field(2, 10.0, -8.0, 1.0, 2.0);
    EXPECT_EQ(after.x, before.x) << mod.name;
    EXPECT_EQ(after.z, before.z) << mod.name;
  }
}

// Through the field entry (code 3): Kp 4.0 gives class 5; the field is the
// model's at the GSM point; 70 Earth radii are accepted, beyond refused.
TEST(Tsyganenko87, LongTailThroughFieldEntry) {
  ext_test::expect_entry_gives_class_field(3, 40.0, 5, t87l, -8.0, 2.5, -1.0);
  double mi[25] = {};
  mi[0] = 40.0;
  EXPECT_TRUE(ext_test::external_via_get_field(3, mi, 2, -70.0, 0.0, 0.0).ok);
  EXPECT_FALSE(ext_test::external_via_get_field(3, mi, 2, -70.01, 0.0, 0.0).ok);
}

// Through the field entry (code 2): Kp 4.0 gives class 6; the field is the
// model's at the GSM point; inside 30 Earth radii a finite field, just beyond
// the fill value.
TEST(Tsyganenko87, ShortTailThroughFieldEntry) {
  ext_test::expect_entry_gives_class_field(2, 40.0, 6, t87s, -8.0, 2.5, -1.0);
  double mi[25] = {};
  mi[0] = 40.0;
  const auto in = ext_test::external_via_get_field(2, mi, 2, -29.99, 0.0, 0.0);
  ASSERT_TRUE(in.ok);
  EXPECT_TRUE(std::isfinite(ext_test::norm(in.ext)));
  EXPECT_FALSE(ext_test::external_via_get_field(2, mi, 2, -30.01, 0.0, 0.0).ok);
  EXPECT_FALSE(ext_test::external_via_get_field(2, mi, 2, 0.0, 21.3, -21.3).ok);  // r = 30.12
}

// The tracing cores with code 2: a field line through a point at 5.5 Earth
// radii runs from foot to foot, and make_lstar finds the same Lm, the |B| of
// the field entry at the point and an L* below that of the internal field
// alone (the ring and tail currents weaken the field inside the drift
// shell); a point beyond 30 Earth radii gives fill values.
TEST(Tsyganenko87, ShortTailThroughTracingCores) {
  int kext = 2, sysaxes = 1, iyr = 2005, idoy = 80, n = 0;
  int options[5] = {1, 0, 0, 0, 0};
  double ut = 36000.0, x[3] = {5.06, 2.035, 0.825}, mi[25] = {};
  mi[0] = 27.0;  // Kp 2.7: class 5
  double lm, bmin, xj;
  std::vector<double> blocal(1000), posit(3000);
  trace_field_line1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], mi, &lm, blocal.data(),
                     &bmin, &xj, posit.data(), &n);
  ASSERT_GT(n, 10);
  ASSERT_LT(n, 1000);
  EXPECT_NEAR(std::sqrt(posit[0] * posit[0] + posit[1] * posit[1] + posit[2] * posit[2]), 1.0, 1e-3);
  EXPECT_GT(lm, 4.0);
  EXPECT_LT(lm, 8.0);

  int one = 1;
  double lm2, lstar, bl, bmin2, xj2, mlt;
  make_lstar1_(&one, &kext, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], mi, &lm2, &lstar, &bl,
               &bmin2, &xj2, &mlt);
  EXPECT_NEAR(lm2, lm, 1e-3 * lm);
  double b[3], bl_entry;
  get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], mi, b, &bl_entry);
  // The L* core starts from the point's geodetic coordinates: equal to the
  // rounding of that round trip.
  EXPECT_NEAR(bl, bl_entry, 1e-6 * bl_entry);
  int internal = 0;
  double lm0, lstar0, bl0, bmin0, xj0, mlt0;
  make_lstar1_(&one, &internal, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], mi, &lm0, &lstar0, &bl0,
               &bmin0, &xj0, &mlt0);
  ASSERT_GT(lstar0, 1.0);
  EXPECT_GT(lstar, 0.7 * lstar0);
  EXPECT_LT(lstar, lstar0);

  double far[3] = {-31.0, 0.0, 0.0};
  make_lstar1_(&one, &kext, options, &sysaxes, &iyr, &idoy, &ut, &far[0], &far[1], &far[2], mi, &lm2, &lstar, &bl,
               &bmin2, &xj2, &mlt);
  EXPECT_EQ(bl, ext_test::kFill);
  EXPECT_EQ(lm2, ext_test::kFill);
}

}  // namespace
