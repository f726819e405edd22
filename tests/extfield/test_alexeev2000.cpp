// Alexeev 2000 paraboloid model (alexeev2000.cpp): date and parameter
// formulas against hand derivations, every published coefficient through the
// routines that use it, the paraboloid coordinates, the physics of each
// source (no normal field on the magnetopause, the joins of the shielding and
// tail forms, the ring current's field at the centre, region 1 and the edges
// of its polar cap and of the tail sheet), the magnetopause cut-off and the
// switches, reference values of the published formulas, and the model through
// champ with the set-up's time in hours. Its divergence, symmetries and the
// seams of its driver formulas are rows of the tables in
// test_external_fields.cpp.
#include <cmath>
#include <gtest/gtest.h>

#include "ext_helpers.hpp"
#include "extfield/alexeev2000.hpp"
#include "extfield/alexeev2000_zeros.hpp"
#include "kest/extfield.h"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "magcoords/magcoords_state.hpp"
#include "restore.hpp"
#include "support.hpp"

namespace {

using namespace kest::a2k;
using ext_test::norm;
using V3 = ext_test::Vec;
using Params = ext_test::A2000Params;
using ext_test::a2000_params;
using ext_test::a2000_source;

TEST(Alexeev2000Date, DayOfYear) {
  struct Case {
    int y, m, d, doy;
  } cases[] = {{2004, 2, 29, 60}, {2004, 3, 1, 61}, {2003, 3, 1, 60}, {1900, 3, 1, 60},
               {2000, 3, 1, 61},  {2004, 12, 31, 366}, {2003, 1, 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(idd(c.y, c.m, c.d), c.doy) << c.y << "-" << c.m << "-" << c.d;
}

TEST(Alexeev2000Date, DipoleCoefficientsOfTheYear) {
  const float g1990[3] = {-29775, -1848, 5406}, g1995[3] = {-29682, -1789, 5318};
  const float g1900[3] = {-31543, -2298, 5922}, g1905[3] = {-31464, -2298, 5909};
  const float sv[3] = {17.6f, 13.0f, -18.3f};
  float g[3];
  for (int i = 0; i < 3; ++i) {
    dipgarm(1995, g);
    EXPECT_EQ(g[i], g1995[i]);
    dipgarm(1996, g);
    EXPECT_FLOAT_EQ(g[i], g1995[i] + sv[i]);
    dipgarm(1993, g);
    EXPECT_FLOAT_EQ(g[i], g1990[i] + 0.6f * (g1995[i] - g1990[i]));
    dipgarm(1898, g);  // backwards from the 1900-1905 interval, r = -2
    EXPECT_FLOAT_EQ(g[i], g1900[i] - 0.4f * (g1905[i] - g1900[i]));
    dipgarm(1700, g);  // before the table: the 1900 values
    EXPECT_EQ(g[i], g1900[i]);
  }
}

// The solar longitude at the 2004 March equinox (06:49 UT on 20 March) and
// June solstice (00:57 UT on 21 June); outside 1901..2099 the last value.
TEST(Alexeev2000Date, SolarLongitude) {
  const double two_pi = 2 * M_PI;
  const double per_hour = two_pi / 365.2422 / 24;
  double l = sun_a2000(2004, 80, 6, 49, 0);
  EXPECT_NEAR(std::remainder(l, two_pi), 0.0, 3 * per_hour);
  l = sun_a2000(2004, 173, 0, 57, 0);
  EXPECT_NEAR(l, M_PI / 2, 3 * per_hour);
  EXPECT_EQ(sun_a2000(1850, 10, 0, 0, 0), static_cast<float>(l));
  EXPECT_EQ(sun_a2000(2100, 10, 0, 0, 0), static_cast<float>(l));
}

// The model's tilt is the opposite of the usual GSM tilt of the frame (here
// from init_gsm with IGRF of the date), within 1 degree: the model takes the
// hour angle of the mean sun (the equation of time, up to 16 minutes, moves
// the tilt by up to about 0.7 degree) and its own dipole of the year.
TEST(Alexeev2000Date, TiltIsMinusFrameTilt) {
  struct Case {
    int year, month, day, doy;
    float ut;
  } cases[] = {{2004, 3, 20, 80, 12.0f}, {2004, 6, 21, 173, 17.25f}, {1996, 12, 22, 357, 4.5f}};
  for (const Case& c : cases) {
    double year = c.year + 0.5;
    init_dtd_(&year);
    int y = c.year, doy = c.doy;
    double secs = c.ut * 3600.0, psi_frame;
    init_gsm_(&y, &doy, &secs, &psi_frame);
    float psi, bd;
    trans(c.ut, idd(c.year, c.month, c.day), c.year, psi, bd);
    EXPECT_NEAR(-psi, psi_frame * 180 / M_PI, 1.0) << c.year << " " << c.doy;
    EXPECT_LT(bd, -29000.0f);
  }
}

// Parameter formulas against their hand evaluation in double precision.
TEST(Alexeev2000Params, DriversToParameters) {
  const double p = 1.67e-6 * 5 * 400.0 * 400.0;  // nPa
  {
    const Params q = a2000_params(5, 400, 0, 0, 0);
    EXPECT_NEAR(q.p[5], std::pow(p, -1 / 6.6) * 11.4, 1e-4);  // Bz = 0 takes K = 0.013
    EXPECT_NEAR(q.p[6], 0.7 * q.p[5], 1e-5);                  // Dst >= -10
    EXPECT_EQ(q.p[3], -10.0f);
    EXPECT_NEAR(q.p[2], 395982784.0, 64.0);                   // AL = 0: the constant flux
    EXPECT_NEAR(q.p[4], 2 * 0.327744, 1e-6);
  }
  {
    const Params q = a2000_params(5, 400, -5, -30, -350);
    const double r1 = std::pow(p, -1 / 6.6) * (11.4 - 0.14 * 5);
    EXPECT_NEAR(q.p[5], r1, 1e-4);
    const double lat = (74.9 - 8.6 * std::log10(30.0)) * M_PI / 180;
    const double r2 = 1 / (std::cos(lat) * std::cos(lat));
    EXPECT_NEAR(q.p[6], r2, 1e-4);
    EXPECT_EQ(q.p[3], -40.0f);
    const double phi = M_PI / 2 * r1 * r1 * std::sqrt(2 * r2 / r1 + 1) * 50 * 6.37816 * 6.37816 *
                           1000 + 395982784.0;
    EXPECT_NEAR(q.p[2] / phi, 1.0, 1e-5);  // a chain of single-precision products
    EXPECT_NEAR(q.p[4], 2 * 5 * 1.017 * 0.2, 2e-6);
  }
  // Edges: Dst -10 and -10.5; Dst 5 gives b_r -10; the region-1 branch at
  // Bz = -1.61133 agrees with the base; density and speed scale it.
  EXPECT_NEAR(a2000_params(5, 400, 0, -10, 0).p[6], 0.7f * a2000_params(5, 400, 0, -10, 0).p[5], 1e-5);
  const double lat = (74.9 - 8.6 * std::log10(10.5)) * M_PI / 180;
  EXPECT_NEAR(a2000_params(5, 400, 0, -10.5f, 0).p[6], 1 / (std::cos(lat) * std::cos(lat)), 1e-4);
  EXPECT_EQ(a2000_params(5, 400, 0, 5, 0).p[3], -10.0f);
  EXPECT_NEAR(a2000_params(5, 400, -1.61133f, 0, 0).p[4], 2 * 0.327744, 2e-6);  // six digits
  EXPECT_NEAR(a2000_params(20, 600, 0, 0, 0).p[4], std::sqrt(400.0 / 600) * 2 * 0.327744 * std::pow(0.25, 0.125),
              1e-6);
}

// Source constants: with Dst >= -10 the sheet's inner edge sits on the seam
// of the shielding forms, the Bessel ratios are 1 and the tail coefficients
// are the tables times B_T / 40; the tables' telling entries come through.
TEST(Alexeev2000Params, SourceConstantsCarryTheTables) {
  const Params q = a2000_params(5, 400, 0, 0, 0, -20.0f);
  a2000_source(q, 7, 5.0, 1.0, 1.0);
  EXPECT_NEAR(t2.alpha0, 1.54919338f, 2e-7);
  const double g = t2.b_t * 0.025;
  struct Entry {
    int m, s;
    double tc, td;
  } entries[] = {{0, 0, 7.49366331, 5.40613255e-05}, {5, 0, 4.42121382e-06, 67.3370361},
                 {0, 4, 4.43194342e-10, 1367.45789}, {4, 4, 1.85385879e-16, 5.49011128e10}};
  for (const Entry& e : entries) {
    EXPECT_NEAR(s1.c_near[e.m][e.s] / (g * e.tc), 1.0, 1e-5) << e.m << "," << e.s;
    EXPECT_NEAR(s1.c_far[e.m][e.s] / (g * e.td), 1.0, 1e-5) << e.m << "," << e.s;
  }
  const double cp = std::cos(-20 * M_PI / 180), sp = std::sin(-20 * M_PI / 180);
  const double r1 = t2.r1, b0p = t2.b0p;
  EXPECT_NEAR(t1.a[0] * std::pow(r1, 3) / (b0p * cp), 0.649722636, 1e-6);
  EXPECT_NEAR(t1.b[5] * std::pow(r1, 8) / (b0p * sp), -0.0225597396, 1e-7);
  const double f = std::pow(10 / r1, 3) * b0p * -3.20512809e-05;
  EXPECT_NEAR(s2.s[0] / (sp * f), -94630.5312, 0.1);
  EXPECT_NEAR(s2.s[9] / (cp * f) / -1.25022474e10, 1.0, 1e-6);
  EXPECT_NEAR(s2.s[14] / s2.s[9], 14.8635883, 1e-5);
  EXPECT_NEAR(t2.z0, 2 * r1 * sp * cp / (sp * sp + 3), 1e-5);
  EXPECT_NEAR(t2.k_stretch, 1 + 0.2 * (20.0 / 30) * (20.0 / 30), 1e-6);
  EXPECT_EQ(t21.rho_r, 6.0f);  // R2 = 0.7 R1 > 6
  // Ring radius follows R2 below 6; a zero tilt gives z0 = 0, k = 1.
  a2000_source(a2000_params(5, 400, 0, -100, 0, 0.0f), 7, 5.0, 1.0, 1.0);
  EXPECT_NEAR(t21.rho_r, 1 / std::pow(std::cos((74.9 - 8.6 * 2) * M_PI / 180), 2), 1e-4);
  EXPECT_EQ(t2.z0, 0.0f);
  EXPECT_EQ(t2.k_stretch, 1.0f);
  a2000_source(a2000_params(5, 400, 0, 0, 0, 30.0f), 7, 5.0, 1.0, 1.0);
  EXPECT_NEAR(t2.k_stretch, 1.2f, 1e-6);
}

void expect_rel(double got, double want, double rel, const char* what, int i, int j = 0) {
  EXPECT_NEAR(got, want, rel * std::fabs(want)) << what << " " << i << " " << j;
}

// Dipole coefficients at the epochs: no interpolation at a table year.
TEST(Alexeev2000Tables, DipoleCoefficientsOfTheEpochs) {
  const float g[20][3] = {
      {-31543, -2298, 5922}, {-31464, -2298, 5909}, {-31354, -2297, 5898}, {-31212, -2306, 5875},
      {-31060, -2317, 5845}, {-30926, -2318, 5817}, {-30805, -2316, 5808}, {-30715, -2306, 5812},
      {-30654, -2292, 5821}, {-30594, -2285, 5810}, {-30554, -2250, 5815}, {-30500, -2215, 5820},
      {-30421, -2169, 5791}, {-30334, -2119, 5776}, {-30220, -2068, 5737}, {-30100, -2013, 5675},
      {-29992, -1956, 5604}, {-29873, -1905, 5500}, {-29775, -1848, 5406}, {-29682, -1789, 5318}};
  for (int k = 0; k < 20; ++k) {
    float got[3];
    dipgarm(1900 + 5 * k, got);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i], g[k][i]) << "epoch " << 1900 + 5 * k << " coefficient " << i;
  }
  // Half-way between two epochs: the mean (1962: 2/5 of the way from 1960).
  float got[3];
  dipgarm(1962, got);
  EXPECT_FLOAT_EQ(got[0], -30421.0f + 0.4f * (-30334.0f + 30421.0f));
}

// Float product of two single-precision values, rounded once: what the
// model's single-precision multiply gives.
float fmul(float a, float b) { return static_cast<float>(static_cast<double>(a) * static_cast<double>(b)); }

// Far-region shielding (T_a, T_b) and the tail tables (T_c, T_d): with the
// inner edge of the sheet on the seam (alpha0 = 1.54919338) both Bessel
// ratios are exactly 1, so each tail coefficient is B_T/40 times its table
// entry; with R1 = 10, B0' = 1 and sin psi = cos psi = 1 each far shielding
// coefficient is its table entry times -3.20512809e-05, rounded once, so a
// table entry one single-precision step off shows. The tail coefficients
// pass four single-precision roundings (the seam value in and out, the
// Bessel function in and out), hence their relative tolerance.
TEST(Alexeev2000Tables, FarShieldingAndTailTables) {
  const double ta[5] = {-94630.5312, -10798057, -652953024, -3.01583811e10, -1.19816389e12};
  const double tb[5] = {-1318.69336, -190097.984, -9603382, -369794432, -1.25022474e10};
  const double tc[5][6] = {
      {7.49366331, 0.311953217, 0.0170602221, 0.00103359774, 6.63334358e-05, 4.42121382e-06},
      {0.00577770779, 0.000210370767, 7.53850281e-06, 3.01126789e-07, 1.31397533e-08, 6.13862627e-10},
      {1.86724483e-05, 5.96518476e-07, 1.71246697e-08, 5.43331713e-10, 1.89762771e-11, 7.17571673e-13},
      {8.54530811e-08, 2.57156096e-09, 6.45145534e-11, 1.75563372e-12, 5.24527389e-14, 1.7016372e-15},
      {4.43194342e-10, 1.2695873e-11, 2.88578813e-13, 6.99784062e-15, 1.85385879e-16, 0}};
  const double td[5][6] = {
      {5.40613255e-05, 0.00117552606, 0.0201041922, 0.314150602, 4.67288017, 67.3370361},
      {0.00250590104, 0.202158093, 7.58793116, 216.779907, 5328.09229, 118727.938},
      {0.172159329, 21.3628654, 1157.198, 45465.0625, 1482947.12, 42673480},
      {14.7345324, 2354.22266, 161804.312, 7916121, 316102912, 1.09744691e10},
      {1367.45789, 254342.531, 20562944, 1.1799049e09, 5.49011128e10, 2.20506463e12}};
  t2.r1 = 10.0f;
  t2.alpha0 = 1.54919338f;
  t2.b_t = 40.0f;  // B_T * 0.025 = 1
  t2.b0p = 1.0f;
  t2.psi_deg = 20.0f;
  t2.sin_psi = 1.0f;
  t2.cos_psi = 1.0f;
  mas2d();
  const float f = -3.20512809e-05f;
  for (int i = 0; i < 5; ++i) {
    const float want_b = fmul(static_cast<float>(tb[i]), f);
    EXPECT_EQ(s2.s[i], fmul(static_cast<float>(ta[i]), f)) << "T_a " << i + 1;
    EXPECT_EQ(s2.s[5 + i], want_b) << "T_b " << i + 1;
    EXPECT_EQ(s2.s[10 + i], fmul(kLambda[i][0], want_b)) << "lambda T_b " << i + 1;
  }
  for (int s = 0; s < 5; ++s) {
    for (int m = 0; m < 6; ++m) {
      expect_rel(s1.c_near[m][s], tc[s][m], 3e-7, "T_c (s, m)", s + 1, m + 1);
      expect_rel(s1.c_far[m][s], td[s][m], 3e-7, "T_d (s, m)", s + 1, m + 1);
      expect_rel(s1.lc_near[m][s], kLambda[s][m] * tc[s][m], 4e-7, "lambda T_c (s, m)", s + 1, m + 1);
      expect_rel(s1.lc_far[m][s], kLambda[s][m] * td[s][m], 4e-7, "lambda T_d (s, m)", s + 1, m + 1);
    }
  }
  expect_rel(t2.c_log, 61.9677353, 3e-7, "c_log", 0);
  EXPECT_EQ(t2.scale, 1.0e7f);
  EXPECT_EQ(t2.beta_b, 1.54919338f);
}

// Near-region shielding: a_n = B0' / R1^(n+2) S(n) cos psi and
// b_n = B0' / R1^(n+2) S(6+n) sin psi. At a general tilt and R1 within a
// relative 1e-6; with R1 = 8 (a power of two, so the division is exact) and
// a tilt of 0 or 90 degrees (cos psi or sin psi exactly 1) each coefficient
// is the table entry times B0' / 8^(n+2), rounded once: exact.
TEST(Alexeev2000Tables, NearShieldingTable) {
  const double s[12] = {0.649722636,   0.216462076,   0.0434291288, -0.000846358016,
                        -0.00491722487, -0.00222440297, 0.940280914,  0.464989096,
                        0.12928167,    -0.0147655336, -0.0169427544, -0.0225597396};
  t2.psi_deg = -25.0f;
  t2.bd = -30200.0f;
  fac12.intensity = 0.7f;
  t2.r1 = 10.7f;
  mas1d(5.0e8f, -40.0f, 10.7f, 7.49f);
  const double psi = -25.0 * M_PI / 180;
  for (int n = 1; n <= 6; ++n) {
    const double scale = t2.b0p / std::pow(10.7, n + 2);
    expect_rel(t1.a[n - 1], scale * s[n - 1] * std::cos(psi), 1e-6, "S", n);
    expect_rel(t1.b[n - 1], scale * s[5 + n] * std::sin(psi), 1e-6, "S", 6 + n);
  }
  for (const float tilt : {0.0f, 90.0f}) {
    t2.psi_deg = tilt;
    t2.bd = -30200.0f;
    fac12.intensity = 0.7f;
    mas1d(5.0e8f, -40.0f, 8.0f, 7.49f);
    const bool cos_part = tilt == 0.0f;
    ASSERT_EQ(cos_part ? t2.cos_psi : t2.sin_psi, 1.0f);
    for (int n = 1; n <= 6; ++n) {
      const float scale = static_cast<float>(t2.b0p / std::pow(8.0, n + 2));
      const float got = cos_part ? t1.a[n - 1] : t1.b[n - 1];
      const int k = cos_part ? n : 6 + n;
      EXPECT_EQ(got, fmul(scale, static_cast<float>(s[k - 1]))) << "S " << k;
    }
  }
}

// The time of day splits by truncation into whole hours, minutes and seconds
// before the solar longitude is taken: 43200 s is 12 h 0 min 0 s.
TEST(Alexeev2000Tables, TimeOfDaySplit) {
  struct Case {
    float ut;
    int h, m, s;
  } cases[] = {{12.0f, 12, 0, 0}, {17.25f, 17, 15, 0}, {0.5f, 0, 30, 0}, {23.75f, 23, 45, 0}};
  for (const Case& c : cases) {
    float psi, bd;
    trans(c.ut, 80, 2004, psi, bd);
    const float kept = sun_cache.lambda;
    EXPECT_EQ(kept, sun_a2000(2004, 80, c.h, c.m, c.s)) << c.ut;
  }
}

TEST(Alexeev2000Coords, ParaboloidCoordinates) {
  t2.r1 = 10.5f;
  const float r1 = t2.r1;
  paraboloid_coords(r1, 0, 0);  // subsolar point: on the magnetopause
  EXPECT_NEAR(cor1.alpha, 1.0f, 1e-6);
  EXPECT_NEAR(cor1.beta, 0.0f, 1e-3);
  paraboloid_coords(8.0f, 0, 0);
  EXPECT_NEAR(cor1.alpha, std::sqrt(2 * 8.0 / r1 - 1), 1e-6);
  paraboloid_coords(-0.7f * r1, 0, 0);  // the seam of the shielding forms
  EXPECT_NEAR(cor1.beta, 1.54919338f, 1e-6);
  EXPECT_NEAR(cor1.alpha, 0.0f, 1e-3);
  // Round trip x/R1 = (a^2 - b^2)/2 + 1/2, rho/R1 = a b, and the azimuth.
  const float pts[][3] = {{2.385f, -0.61f, 1.173f}, {-17.3f, 4.4f, -6.2f}, {9.0f, -3.3f, 0.4f}};
  for (const auto& p : pts) {
    paraboloid_coords(p[0], p[1], p[2]);
    const double rho = std::hypot(p[1], p[2]);
    EXPECT_NEAR(r1 * ((cor1.alpha * cor1.alpha - cor1.beta * cor1.beta) / 2 + 0.5), p[0], 2e-5 * r1);
    EXPECT_NEAR(r1 * cor1.ab, rho, 2e-5 * r1);
    EXPECT_NEAR(cor2.cos_phi, p[2] / rho, 1e-6);
    EXPECT_NEAR(cor2.sin_phi, p[1] / rho, 1e-6);
  }
}

// The shielded dipole (far form) and the tail at zero tilt have no normal
// component on the magnetopause alpha = 1; the near form meets it to the
// accuracy of its six degrees.
TEST(Alexeev2000Physics, NoNormalFieldOnTheMagnetopause) {
  const Params q = a2000_params(5, 400, 0, -40, -200, 0.0f);
  a2000_source(q, 7, 1.0, 1.0, 1.0);
  const double r1 = t2.r1, ratio = t2.bd_over_b0p;
  auto shielded_dipole = [&](double x, double y, double z) {
    const V3 d = a2000_source(q, 0, x, y, z), s3 = a2000_source(q, 3, x, y, z), s4 = a2000_source(q, 4, x, y, z);
    return V3{d.x / ratio + s3.x + s4.x, d.y / ratio + s3.y + s4.y, d.z / ratio + s3.z + s4.z};
  };
  struct Case {
    double beta, phi, tol;
    bool tail;
  } cases[] = {{1.8, 0.7, 1e-6, false}, {2.6, 2.0, 1e-6, false}, {3.5, -1.2, 1e-6, false},
               {0.3, 0.4, 0.015, false}, {0.9, 2.5, 0.015, false}, {1.3, -0.9, 0.015, false},
               {0.8, 0.5, 1e-6, true},  {2.0, 1.1, 1e-6, true},  {3.0, -2.2, 1e-6, true}};
  for (const Case& c : cases) {
    const double x = r1 * (1 - c.beta * c.beta / 2), rho = r1 * c.beta;
    const double y = rho * std::sin(c.phi), z = rho * std::cos(c.phi);
    const V3 b = c.tail ? a2000_source(q, 2, x, y, z) : shielded_dipole(x, y, z);
    const double h = std::sqrt(1 + c.beta * c.beta);
    const V3 n{1 / h, c.beta * std::sin(c.phi) / h, c.beta * std::cos(c.phi) / h};
    const double bn = b.x * n.x + b.y * n.y + b.z * n.z;
    EXPECT_LT(std::fabs(bn) / norm(b), c.tol) << (c.tail ? "tail" : "dipole") << " beta " << c.beta;
  }
}

// Paraboloid point (alpha, beta, phi) in GSM for the current R1, shifted
// by dz along z.
V3 paraboloid_point(double alpha, double beta, double phi, double dz = 0) {
  const double r1 = t2.r1;
  const double x = r1 * ((alpha * alpha - beta * beta) / 2 + 0.5), rho = r1 * alpha * beta;
  return {x, rho * std::sin(phi), rho * std::cos(phi) + dz};
}

// The two forms of the shielded dipole describe one field: across their seam
// beta = 1.54919338 they agree to a few per cent away from the magnetopause.
TEST(Alexeev2000Physics, ShieldingFormsJoinAtTheSeam) {
  const Params q = a2000_params(7, 450, -2, -40, -300, -12.0f);
  a2000_source(q, 7, 1.0, 1.0, 1.0);
  const double ratio = t2.bd_over_b0p;
  double worst = 0;
  for (double phi : {0.3, 1.2, 2.5, -2.0}) {
    for (double alpha : {0.3, 0.5, 0.7}) {
      V3 side[2];
      for (int k = 0; k < 2; ++k) {
        const V3 p = paraboloid_point(alpha, 1.54919338 + (k ? 1e-4 : -1e-4), phi);
        const V3 d = a2000_source(q, 0, p.x, p.y, p.z), a = a2000_source(q, 3, p.x, p.y, p.z),
                 b = a2000_source(q, 4, p.x, p.y, p.z);
        side[k] = {d.x / ratio + a.x + b.x, d.y / ratio + a.y + b.y, d.z / ratio + a.z + b.z};
      }
      const V3 diff{side[0].x - side[1].x, side[0].y - side[1].y, side[0].z - side[1].z};
      worst = std::max(worst, norm(diff) / norm(side[0]));
    }
  }
  EXPECT_LT(worst, 0.04);
}

// The tail series inside (I_n) and beyond (K_n) the sheet's inner edge
// beta = alpha0 join term by term: c_near I_n(lambda alpha0) = 1e7 c_far
// K_n(lambda alpha0), with reference Bessel values. The one exception is the
// term n = 11, s = 5, whose inside table entry is 0 (a 2.5 nT term beyond the
// edge has no inside partner).
TEST(Alexeev2000Physics, TailTermsJoinAtTheInnerEdge) {
  for (float dst : {0.0f, -40.0f, -150.0f}) {
    a2000_source(a2000_params(7, 450, -2, dst, -300, -12.0f), 7, 1.0, 1.0, 1.0);
    const double a0 = t2.alpha0;
    for (int m = 0; m < 6; ++m) {
      for (int s = 0; s < 5; ++s) {
        const int n = 2 * m + 1;
        const double x = kLambda[s][m] * a0;
        const double in = s1.c_near[m][s] * std::cyl_bessel_i(n, x);
        const double out = 1e7 * s1.c_far[m][s] * std::cyl_bessel_k(n, x);
        if (m == 5 && s == 4) {
          EXPECT_EQ(in, 0.0);
          EXPECT_GT(out, 0.0);
        } else {
          EXPECT_NEAR(in / out, 1.0, 2e-4) << "dst " << dst << " n " << n << " s " << s + 1;
        }
      }
    }
  }
}

// Near the x axis the field is continuous and no Bessel routine meets a zero
// argument: on the axis itself the model gives the limit from +y.
TEST(Alexeev2000Physics, ContinuousAtTheAxis) {
  const Params q = a2000_params(7, 450, -2, -40, -300, -12.0f);
  for (double x : {-12.0, -30.0, 8.0, 3.0}) {
    const V3 on = a2000_source(q, 7, x, 0, 0), off = a2000_source(q, 7, x, 1e-6, 0),
             near = a2000_source(q, 7, x, 1e-2, 0);
    EXPECT_NEAR(on.x, off.x, 1e-4 * norm(off));
    EXPECT_NEAR(on.z, off.z, 1e-4 * norm(off));
    EXPECT_NEAR(near.x, off.x, 1e-2 * norm(off));
    EXPECT_NEAR(near.z, off.z, 1e-2 * norm(off));
    // no message line from any Bessel routine
    EXPECT_EQ(kest_test::in_child([&] { a2000_source(q, 7, x, 0, 0); }).out, "") << x;
  }
}

// Inside the ring the field near the centre is uniform, b_r along the dipole
// axis: the ring strength is defined by it.
TEST(Alexeev2000Physics, RingCurrentFieldAtTheCentre) {
  for (float dst : {0.0f, -80.0f}) {
    const Params q = a2000_params(5, 400, 0, dst, 0, 0.0f);
    // At r = 0.13 the departure from uniformity, of order r^2 / 10, is 0.2%.
    const V3 b = a2000_source(q, 1, 0.1, -0.07, 0.05);
    const double br = q.p[3];
    EXPECT_NEAR(b.z / br, 1.0, 0.005);
    EXPECT_LT(std::hypot(b.x, b.y), 0.005 * std::fabs(br));
  }
  // Outside the ring: a dipole of the ring's moment (2 m / r^3 on its axis),
  // of the same sign as the Earth's: a westward ring.
  const Params q = a2000_params(5, 400, 0, -80, 0, 0.0f);
  const V3 b = a2000_source(q, 1, 0.0, 0.0, 8.0);
  EXPECT_NEAR(b.z, 2 * t21.m_r * t21.a_r / 512.0, 1e-4 * std::fabs(b.z));
  EXPECT_LT(t21.m_r * t21.a_r, 0.0f);
}

// Region 1: zero at r = 1 and r = R1; on the SM z axis in the northern cap
// the field is A / (2 r) along x_SM, A = I 1e6 9.8e-5 / sin(theta_pc).
TEST(Alexeev2000Physics, RegionOneField) {
  const Params q = a2000_params(5, 400, -3, -20, -300, -10.0f);
  const double psi = -10 * M_PI / 180;
  auto at = [&](double r, double th_sm) {  // SM point in the x-z plane
    const double xs = r * std::sin(th_sm), zs = r * std::cos(th_sm);
    return a2000_source(q, 5, std::cos(psi) * xs - std::sin(psi) * zs, 0.0,
                  std::sin(psi) * xs + std::cos(psi) * zs);
  };
  EXPECT_EQ(norm(at(1.0, 1.0)), 0.0);
  EXPECT_EQ(norm(at(t2.r1, 1.0)), 0.0);
  EXPECT_GT(norm(at(1.001, 1.0)), 0.0);
  const double r = 2.5;
  const V3 b = at(r, 0.0);
  const double a = fac12.intensity * 1e6 * 9.8e-5 / std::sin(fac12.theta_pc * M_PI / 180);
  const double f = a / (2 * r);
  EXPECT_NEAR(b.x, std::cos(psi) * f, 1e-4 * f);
  EXPECT_NEAR(b.y, 0.0, 1e-6 * f);
  EXPECT_NEAR(b.z, std::sin(psi) * f, 1e-4 * f);
  // Polar cap size of the flux: sin^2(theta_pc) = Phi 3.91235304e-6 / |b_d|.
  EXPECT_NEAR(std::pow(std::sin(fac12.theta_pc * M_PI / 180), 2), q.p[2] * 3.91235304e-6 / -q.p[1], 1e-6);
}

// Inside the sheet's edge a beta whose exponential would overflow is
// reported and clamped (it needs an inner edge far beyond any the drivers
// give, so the records are set by hand here).
TEST(Alexeev2000Physics, TailClampMessage) {
  const kest_test::Outcome r = kest_test::in_child([] {
    a2000_source(a2000_params(5, 400, 0, 0, 0, 0.0f), 7, 1.0, 1.0, 1.0);
    t2.alpha0 = 300.0f;
    cor1 = {200.0f, 0.5f, std::sqrt(200.0f * 200.0f + 0.25f), 100.0f, 200.0f * 200.0f + 0.25f};
    cor2 = {0.6f, 0.8f};
    float b[3];
    dery4d(b);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, " GRAND EXP-DERY,AL= 0.20000E+03\n");
}

// Source constants of an ordinary storm-time parameter set, tilted, with
// every source switched on as the model starts (an earlier test in the same
// process may have switched some off).
void set_up_sources() {
  float on = 1.0f;
  pstatus_(&on, &on, &on, &on, &on, &on, &on);
  float p[10];
  const float imf[3] = {0.0f, 0.0f, -2.0f};
  submod(12.0f, 2004, 3, 20, 7.0f, 450.0f, imf, -40.0f, -300.0f, p);
  p[0] = -12.0f;
  const float x[3] = {1.0f, 1.0f, 1.0f};
  float b[3], src[7][3];
  a_field(x, p, b, src);
}

// The tail field at a shifted point given by its paraboloid coordinates.
void tail_at(float beta, float alpha, float cos_phi, float b[3]) {
  cor1 = {beta, alpha, std::sqrt(alpha * alpha + beta * beta), alpha * beta, alpha * alpha + beta * beta};
  cor2 = {cos_phi, std::sqrt(1.0f - cos_phi * cos_phi)};
  dery4d(b);
}

// Beyond the inner edge (beta > alpha0) the tail carries the logarithmic
// term L = sign(cos phi) c_log / beta^2 in B_beta = (-A - L beta)/h; close to
// phi = 90 degrees the series part A (cos n phi) is negligible, so B_beta is
// -+c_log/(beta h) on the two sides of the sheet and exactly 0 on it. At
// beta = alpha0 itself the inside form applies, which has no such term.
TEST(Alexeev2000Edges, TailLogarithmicTermAtTheSheetAndItsInnerEdge) {
  set_up_sources();
  const float a0 = t2.alpha0, alpha = 0.6f;
  const float beyond = std::nextafter(a0, 10.0f);
  const double h = std::sqrt(alpha * alpha + static_cast<double>(beyond) * beyond);
  const double l_term = t2.c_log / (static_cast<double>(beyond) * h);
  ASSERT_GT(l_term, 10.0);
  float b[3];
  tail_at(beyond, alpha, 1e-6f, b);
  EXPECT_NEAR(b[0], -l_term, 1e-3 * l_term);  // z' > 0
  tail_at(beyond, alpha, -1e-6f, b);
  EXPECT_NEAR(b[0], l_term, 1e-3 * l_term);   // z' < 0
  tail_at(beyond, alpha, 0.0f, b);
  EXPECT_EQ(b[0], 0.0f);                      // z' = 0: no term
  EXPECT_EQ(b[1], 0.0f);
  tail_at(a0, alpha, 1e-6f, b);               // on the edge: inside form
  EXPECT_LT(std::fabs(b[0]), 1e-3 * l_term);
}

// Region 1: at sin(Theta) equal to sin(theta_pc) the polar-cap form applies
// (B_Phi = -sin Phi f in the northern cap), just outside it the outer form
// (B_Phi = +sin Phi cos Theta f); B_Theta = cos Phi A / (r (1 + cos Theta))
// is the same on both sides, since (1 - cos)/sin^2 = 1/(1 + cos).
TEST(Alexeev2000Edges, RegionOnePolarCapBoundary) {
  set_up_sources();
  tfac.theta_pc_deg = 18.5f;
  tfac.amperes = 1.2e6f;
  const float s_pc = std::sin(3.1415925f * 18.5f * 0.00555555569f);
  const float r = 2.4f;
  const float cos_ph = 0.6f, sin_ph = 0.8f;
  const double a = 1.2e6 * 9.8e-5 / s_pc;
  for (int side = 0; side < 2; ++side) {
    const float st = side == 0 ? s_pc : std::nextafter(s_pc, 1.0f);
    const float ct = std::sqrt(1.0f - st * st);
    cor3.r = r;
    cor4 = {ct, st, cos_ph, sin_ph};
    float b[3];
    bfac(b);
    const double f = a / (r * (1.0 + ct));
    EXPECT_EQ(b[0], 0.0f);
    EXPECT_NEAR(b[1], cos_ph * f, 1e-5 * f) << side;
    if (side == 0)
      EXPECT_NEAR(b[2], -sin_ph * f, 1e-5 * f);       // cap
    else
      EXPECT_NEAR(b[2], sin_ph * ct * f, 1e-5 * f);   // outside the caps
  }
  EXPECT_EQ(tfac.sin_pc, s_pc);
}


struct Entry {
  float ro = 5, v = 400, imf[3] = {0, 0, 0}, dst = 0, al = 0;
  V3 at(double x, double y, double z) {
    float p[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}, b[3];
    a2000_(&ro, &v, imf, &dst, &al, p, b);
    return {b[0], b[1], b[2]};
  }
};

TEST(Alexeev2000Entry, ZeroBeyondTheMagnetopause) {
  kest::a2000_time = {12.0, 2004, 3, 20};
  Entry e;
  e.at(0, 0, 0.001);
  const float r1 = t2.r1;
  EXPECT_GT(norm(e.at(r1, 0, 0)), 1.0);  // on the paraboloid: inside
  const V3 outside[] = {{r1 * 1.0001, 0, 0}, {0, 20, 0}, {-20, 25, 15}, {-60, 0, 40}};
  for (const V3& p : outside) {
    const V3 b = e.at(p.x, p.y, p.z);
    EXPECT_EQ(b.x, 0.0);
    EXPECT_EQ(b.y, 0.0);
    EXPECT_EQ(b.z, 0.0);
  }
  EXPECT_GT(norm(e.at(-20, 15, 15)), 1.0);
  EXPECT_GT(norm(e.at(-60, 0, 30)), 0.1);
}

// Quiet: dayside compression of some tens of nT at geostationary distance;
// storm: a depression of tens of nT at dawn and dusk, and a lobe field of
// tens of nT, stronger than in quiet times.
TEST(Alexeev2000Entry, MagnitudesAtGeostationaryDistance) {
  kest::a2000_time = {0.0, 2004, 3, 20};
  Entry quiet;
  const V3 noon = quiet.at(6.6, 0.3, 0.0);
  EXPECT_GT(noon.z, 10.0);
  EXPECT_LT(noon.z, 40.0);
  Entry storm;
  storm.ro = 10;
  storm.v = 500;
  storm.imf[2] = -8;
  storm.dst = -100;
  storm.al = -600;
  for (const V3& p : {V3{0.0, 6.6, 0.0}, V3{0.0, -6.6, 0.0}, V3{-4.67, 4.67, 0.0}}) {
    const V3 b = storm.at(p.x, p.y, p.z), q = quiet.at(p.x, p.y, p.z);
    EXPECT_LT(b.z, -15.0) << p.x << " " << p.y;
    EXPECT_GT(b.z, -100.0) << p.x << " " << p.y;
    EXPECT_LT(b.z, q.z - 10.0) << p.x << " " << p.y;
  }
  const V3 lobe = storm.at(-15, 0, 6), quiet_lobe = quiet.at(-15, 0, 6);
  EXPECT_GT(lobe.x, 20.0);
  EXPECT_GT(lobe.x, quiet_lobe.x);  // more open flux, stronger lobe
}

// The entry's result is the sum of the sources without the dipole; the IMF
// components Bx and By (which set no parameter) penetrate with the factors
// 0.0116 and 0.0978.
TEST(Alexeev2000Entry, SumOfSourcesWithPenetratingImf) {
  kest::a2000_time = {15.2, 1999, 11, 3};
  Entry e;
  e.dst = -35;
  e.al = -250;
  e.imf[2] = -2.5f;
  const V3 p{-8.2, 3.3, -1.9};
  const V3 b = e.at(p.x, p.y, p.z);
  float par[10];
  submod(15.2f, 1999, 11, 3, e.ro, e.v, e.imf, e.dst, e.al, par);
  const Params q = [&] {
    Params r{};
    for (int i = 0; i < 10; ++i) r.p[i] = par[i];
    return r;
  }();
  V3 sum{0, 0, 0};
  for (int k = 1; k < 7; ++k) {
    const V3 v = a2000_source(q, k, p.x, p.y, p.z);
    sum = {sum.x + v.x, sum.y + v.y, sum.z + v.z};
  }
  EXPECT_NEAR(b.x, sum.x, 1e-4);
  EXPECT_NEAR(b.y, sum.y, 1e-4);
  EXPECT_NEAR(b.z, sum.z, 1e-4);
  e.imf[0] = 4.0f;
  e.imf[1] = -5.0f;
  const V3 c = e.at(p.x, p.y, p.z);
  EXPECT_NEAR(c.x - b.x, 0.0116 * 4.0, 1e-4);
  EXPECT_NEAR(c.y - b.y, 0.0978 * -5.0, 1e-4);
  EXPECT_NEAR(c.z - b.z, 0.0, 1e-4);
}

TEST(Alexeev2000Entry, Switches) {
  // The switches stay set for the rest of the process: put back at the end.
  const kest_test::Restore keep(kest::a2k::sm);
  kest::a2000_time = {7.5, 2001, 8, 14};
  const Params q = a2000_params(8, 480, -6, -60, -500);
  float s5 = 1, s6 = 1, s8 = 1, s4 = 1, s7 = 1, s9 = 1, s3 = 1;
  // The dipole switch never changes the result.
  Entry e;
  e.imf[2] = -6;
  e.dst = -60;
  e.al = -500;
  e.ro = 8;
  e.v = 480;
  const V3 with = e.at(-5.0, 2.0, 3.0);
  s5 = 0;
  pstatus_(&s5, &s6, &s8, &s4, &s7, &s9, &s3);
  const V3 without = e.at(-5.0, 2.0, 3.0);
  EXPECT_NEAR(with.x, without.x, 1e-3);
  EXPECT_NEAR(with.z, without.z, 1e-3);
  EXPECT_EQ(norm(a2000_source(q, 0, -5.0, 2.0, 3.0)), 0.0);
  // Tail on only at exactly 1.
  for (float s : {0.0f, 2.0f, 0.5f}) {
    s8 = s;
    pstatus_(&s5, &s6, &s8, &s4, &s7, &s9, &s3);
    EXPECT_EQ(norm(a2000_source(q, 2, -12.0, 1.0, 2.0)), 0.0) << s;
  }
  s8 = 1;
  // The dipole's share of the shielding: at 0 all of it goes to the ring.
  s7 = 0;
  s9 = 0;
  s3 = 0.5f;
  pstatus_(&s5, &s6, &s8, &s4, &s7, &s9, &s3);
  EXPECT_EQ(norm(a2000_source(q, 3, 4.0, 1.0, 2.0)), 0.0);
  EXPECT_GT(norm(a2000_source(q, 4, 4.0, 1.0, 2.0)), 1.0);
  EXPECT_EQ(norm(a2000_source(q, 5, 4.0, 1.0, 2.0)), 0.0);  // region 1 off
  const V3 imf = a2000_source(q, 6, 4.0, 1.0, 2.0);
  EXPECT_FLOAT_EQ(imf.z, 0.5f * 0.0978f * -6.0f);
  EXPECT_EQ(imf.x, 0.0);
  // pstatus writes elements 5, 6, 8, 4, 7, 9, 3 in its argument order and
  // clears 10.
  sm.v[9] = 7.0f;
  float a = 15, b = 16, c = 18, d = 14, f = 17, g = 19, h = 13;
  pstatus_(&a, &b, &c, &d, &f, &g, &h);
  const float expect[10] = {1, 0, 13, 14, 15, 16, 17, 18, 19, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(sm.v[i], expect[i]) << "element " << i + 1;
}

// Reference values: from tests/reference/extfield/alexeev2000.py, an
// evaluation of the published formulas in double precision written apart
// from the library (same drivers, dates and single-precision positions;
// order-0/1 Bessel functions to full accuracy, the higher orders by the
// model's own recurrences). The model computes in single precision and its
// recurrences amplify rounding, so the whole field agrees to some 1e-6 of
// |B|, up to 1e-4 in the worst places; the tolerance is 2e-4 |B|.
struct Drivers {
  double ut_hours;
  int year, month, day;
  float dens, vel, imf[3], dst, al;
};

struct Case {
  int drivers;
  float x[3];
  double want[3];
};

double norm3(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

const Drivers kDrivers[] = {
    {12.0, 2004, 3, 20, 5.0f, 400.0f, {0.0f, 0.0f, -2.0f}, -30.0f, -200.0f},          // moderate
    {17.0, 2004, 6, 21, 20.0f, 700.0f, {3.0f, -4.0f, -10.0f}, -150.0f, -1200.0f},     // storm, tilted
    {5.0, 1995, 12, 22, 2.0f, 350.0f, {0.0f, 0.0f, 5.0f}, 5.0f, -20.0f},              // quiet, winter
};

// All sources on, as the model starts.
void all_sources_on() {
  float on = 1.0f;
  pstatus_(&on, &on, &on, &on, &on, &on, &on);
}

// External field (without the dipole) through the entry, GSM nT: dayside and
// nightside near Earth, geostationary orbit, the lobes, the plasma sheet and
// the far tail beyond the seam of the two shielding forms.
TEST(Alexeev2000Reference, EntryAtGeneralPoints) {
  const Case cases[] = {
      {0, {6.6f, 0.3f, 0.0f}, {1.66386662, -0.0286053578, 15.801008}},
      {0, {-8.2f, 3.3f, -1.9f}, {-29.350162, 3.58549594, -8.84607997}},
      {0, {-15.0f, 0.0f, 6.0f}, {22.3924155, 0.0, -4.41439749}},
      {0, {-30.0f, 5.0f, 2.0f}, {14.0590156, -0.998764456, -0.655925399}},
      {0, {2.5f, -1.5f, 1.0f}, {0.676560413, 0.963332711, -16.4958725}},
      {1, {0.0f, 6.6f, 0.0f}, {12.5244413, -9.47845783, -30.6046341}},
      {1, {-5.0f, -3.0f, 2.0f}, {175.685069, 29.7212224, -32.9341029}},
      {1, {-20.0f, 4.0f, -5.0f}, {-47.8992712, 3.47336005, -7.86828621}},
      {1, {-10.0f, 0.5f, 3.0f}, {106.970365, -4.17639753, -16.6278863}},
      {2, {3.0f, 4.0f, -3.0f}, {-7.63607857, 2.31359529, 4.31454561}},
      {2, {-12.0f, -2.0f, -4.0f}, {-17.4934061, -1.19544057, -3.85009649}},
      {2, {-35.0f, 10.0f, 8.0f}, {5.329135, -0.580730661, -0.299271756}},
  };
  all_sources_on();
  for (const Case& c : cases) {
    Drivers d = kDrivers[c.drivers];
    kest::a2000_time = {d.ut_hours, d.year, d.month, d.day};
    float x[3] = {c.x[0], c.x[1], c.x[2]}, bm[3];
    a2000_(&d.dens, &d.vel, d.imf, &d.dst, &d.al, x, bm);
    const double tol = 2e-4 * norm3(c.want);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(bm[k], c.want[k], tol) << "drivers " << c.drivers << " at " << c.x[0] << " "
                                         << c.x[1] << " " << c.x[2] << " component " << k;
  }
}

// Region-1 field inside the polar cap on the SM z axis and within a few
// kilometres to a few hundred of it. There the field tends to a constant
// vector in the SM x direction; its colatitude must not come from 1 - cos^2,
// which cancels in single precision (that gave half the field 0.001 Earth
// radii off the axis at r = 4, and NaN on the axis where z_SM / r rounds
// above 1). Tolerance 1e-4 |B|.
TEST(Alexeev2000Reference, RegionOneNearTheSmPole) {
  const Drivers& d = kDrivers[0];
  all_sources_on();
  float par[10];
  submod(12.0f, 2004, 6, 21, d.dens, d.vel, d.imf, d.dst, d.al, par);
  const struct {
    float x[3];
    double want[3];
  } cases[] = {
      {{1.77041268f, -0.00100000005f, 3.58687019f}, {29.3779625, 1.02383467e-06, -14.5004181}},
      {{1.77220547f, -0.00300000003f, 3.58598375f}, {29.3707152, 9.21421567e-06, -14.5151082}},
      {{0.885654628f, -0.00100000005f, 1.79321361f}, {58.7486767, 8.19070318e-06, -29.0155268}},
      {{-1.32624006f, -0.00100000005f, -2.69092679f}, {-39.1818873, -2.42671411e-06, 19.3110377}},
      {{1.81408083f, -0.0500000007f, 3.56463337f}, {29.200408, 0.00255990328, -14.8603705}},
      // on the axis, where z_SM / r rounds above 1
      {{0.774163246f, 0.0f, 1.56944931f}, {67.157911, 0.0, -33.127025}},
      {{-0.774163246f, 0.0f, -1.56944931f}, {-67.157911, 0.0, 33.127025}},
      {{1.16788054f, 0.0f, 2.36762643f}, {44.5175544, 0.0, -21.9592012}},
  };
  for (const auto& c : cases) {
    float b[3], src[7][3];
    a_field(c.x, par, b, src);
    const double tol = 1e-4 * norm3(c.want);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(src[5][k], c.want[k], tol)
          << "at " << c.x[0] << " " << c.x[1] << " " << c.x[2] << " component " << k;
  }
}

// get_field with code 12: the set-up stores the time of day in hours (43200 s
// is 12 h) with the calendar date, the model takes it as hours (its tilt is
// the frame's, reversed), and champ adds the model's field rotated to GEO.
TEST(Alexeev2000Champ, GetFieldEvaluatesThePoint) {
  struct Case {
    double ut;
    double hours;
  } cases[] = {{43200.0, 12.0}, {0.0, 0.0}, {64800.0, 18.0}};
  for (const Case& c : cases) {
    int kext = 12, options[5] = {0, 0, 0, 0, 0}, sysaxes = 1, iyr = 2004, idoy = 60;
    double ut = c.ut, x[3] = {-4.6, 3.1, 2.2}, maginput[25] = {};
    maginput[1] = -45;   // Dst
    maginput[2] = 9;     // density
    maginput[3] = 470;   // speed
    maginput[5] = 6.5;   // By: not an input of this model
    maginput[6] = -3.5;  // Bz
    maginput[16] = -420; // AL
    double b12[3], bl12;
    get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], maginput, b12, &bl12);
    EXPECT_EQ(kest::a2000_time.ut_a2000, c.hours);
    EXPECT_EQ(kest::a2000_time.month, 2);
    EXPECT_EQ(kest::a2000_time.day, 29);
    // Within 1 degree (mean sun; see TiltIsMinusFrameTilt); a time taken in
    // seconds as hours would put every time of the day at 0 h and move the
    // 12 h and 18 h tilts by several degrees.
    EXPECT_NEAR(-t2.psi_deg, kest::dip_ang.tilt, 1.0) << "tilt of the model at " << c.hours << " h";

    // Independent route: the model at the GSM point, rotated to GEO.
    double xg[3];
    geo_gsm_(x, xg);
    float ro = 9, v = 470, imf[3] = {0, 0, -3.5f}, dst = -45, al = -420;
    float xf[3] = {static_cast<float>(xg[0]), static_cast<float>(xg[1]), static_cast<float>(xg[2])};
    float bm[3];
    a2000_(&ro, &v, imf, &dst, &al, xf, bm);
    double bgsm[3] = {bm[0], bm[1], bm[2]}, bgeo[3];
    gsm_geo_(bgsm, bgeo);
    int kext0 = 0;
    double b0[3], bl0;
    get_field1_(&kext0, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], maginput, b0, &bl0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b12[i] - b0[i], bgeo[i], 1e-6 * bl0) << i;
    EXPECT_GT(std::fabs(bl12 - bl0), 1.0);
  }
}

// Drivers for which the tail flux exceeds what the dipole can hold (a polar
// cap beyond 90 degrees: here AL = -4000 nT at low pressure) give the model
// no field; champ refuses the point and get_field returns fill values
// rather than a number.
TEST(Alexeev2000Champ, NoFieldForAnImpossiblePolarCap) {
  int kext = 12, options[5] = {0, 0, 0, 0, 0}, sysaxes = 1, iyr = 2004, idoy = 60;
  double ut = 43200.0, x[3] = {-4.6, 3.1, 2.2}, maginput[25] = {};
  maginput[1] = -45;
  maginput[2] = 1;
  maginput[3] = 300;
  maginput[6] = 10;
  maginput[16] = -4000;
  double b[3], bl;
  get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], maginput, b, &bl);
  EXPECT_EQ(bl, -1.0e31);
  EXPECT_EQ(b[0], -1.0e31);
  maginput[16] = -400;  // an ordinary AL: a field
  get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], maginput, b, &bl);
  EXPECT_GT(bl, 100.0);
}

}  // namespace
