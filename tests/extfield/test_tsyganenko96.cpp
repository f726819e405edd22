// Tsyganenko 1996 model (tsyganenko96.cpp): the compiled tables against the
// published ones, the Bessel functions, the dipole shielding and
// interconnection fields from their coefficients, the bent and warped tail
// and ring current, the shielding of every module at the magnetopause, the
// entry as the defined sum of its modules (amplitudes, pressure scaling,
// magnetopause, boundary layer, outside rule), magnitudes for typical
// drivers, reference values, and the model through the field entry. The
// Region-1 and Region-2 systems are in test_tsyganenko96_birkeland.cpp; the
// symmetries, divergence and tilt caches are rows of the tables in
// test_external_fields.cpp.
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

#include "ext_helpers.hpp"
#include "extfield/extfield_state.hpp"
#include "extfield/tsyganenko96.hpp"
#include "extfield/tsyganenko96_tables.hpp"
#include "kest/extfield.h"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "magcoords/magcoords_state.hpp"

namespace {

using namespace kest::t96;
using Field = std::function<void(double x, double y, double z, double b[3])>;

constexpr double kM = 30574.0;  // dipole moment of the model, nT Re^3
constexpr double kFill = -1.0e31;

double norm(const double b[3]) { return std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]); }

// Full model at a GSM point for tilt (degrees) and drivers.
struct Drv {
  double pdyn, dst, by, bz;
};
void t96(double tilt_deg, Drv d, double x, double y, double z, double b[3]) {
  kest::dip_ang.tilt = tilt_deg;
  double parmod[4] = {d.pdyn, d.dst, d.by, d.bz};
  t96_01_(parmod, &x, &y, &z, &b[0], &b[1], &b[2]);
}
constexpr Drv kTypical{2.0, -20.0, 0.0, -2.0};

// Counts and the published telling values; entry 7 of the Bx sheet table is
// the single-precision value of 13.1154.
TEST(T96Tables, CountsAndTellingValues) {
  static_assert(std::size(r1_sheet_coef) == 79);
  static_assert(std::size(r1_shield_par) == 80);
  static_assert(std::size(r2_sheet_bx_coef) == 80 && std::size(r2_sheet_by_coef) == 80 &&
                std::size(r2_sheet_bz_coef) == 80);
  static_assert(std::size(shield_ring_current) == 48 && std::size(shield_tail_mode2) == 48 &&
                std::size(shield_tail_mode3) == 48);
  struct Row {
    const double* table;
    int index;  // 1-based
    double value;
  } rows[] = {
      {r1_sheet_coef, 1, 6.04133},        {r1_sheet_coef, 2, 0.305415},
      {r1_sheet_coef, 3, 0.00606066},     {r1_sheet_coef, 4, 0.000128379},
      {r1_sheet_coef, 5, -0.0000179406},  {r1_sheet_coef, 6, 1.41714},
      {r1_sheet_coef, 7, -27.2586},       {r1_sheet_coef, 78, -0.013432},
      {r1_sheet_coef, 79, -0.0263222},    {r1_shield_par, 1, 1.174198045},
      {r1_shield_par, 2, -1.463820502},   {r1_shield_par, 3, 4.840161537},
      {r1_shield_par, 4, -3.674506864},   {r1_shield_par, 7, -4122.331796},
      {r1_shield_par, 8, 4670.278676},    {r1_shield_par, 33, -0.08168777675},
      {r1_shield_par, 51, 107.0972607},   {r1_shield_par, 64, 127.7872523},
      {r1_shield_par, 65, 5.303648988},   {r1_shield_par, 68, 466.5099509},
      {r1_shield_par, 69, 1.645049286},   {r1_shield_par, 72, 558.9781177},
      {r1_shield_par, 73, 1.826531343},   {r1_shield_par, 76, 990.2795225},
      {r1_shield_par, 77, 2.319489258},   {r1_shield_par, 80, 591.8280358},
      {r2_sheet_bx_coef, 1, 8.0719},      {r2_sheet_bx_coef, 2, -7.39582},
      {r2_sheet_bx_coef, 3, -7.62341},    {r2_sheet_bx_coef, 4, 0.684671},
      {r2_sheet_bx_coef, 5, -13.5672},    {r2_sheet_bx_coef, 6, 11.6681},
      {r2_sheet_bx_coef, 7, 13.115400314331055}, {r2_sheet_bx_coef, 8, -0.890217},
      {r2_sheet_bx_coef, 77, 1424.84},    {r2_sheet_bx_coef, 78, 1255.71},
      {r2_sheet_bx_coef, 79, -956.733},   {r2_sheet_bx_coef, 80, 219.946},
      {r2_sheet_by_coef, 1, -9.08427},    {r2_sheet_by_coef, 2, 10.6777},
      {r2_sheet_by_coef, 3, 10.3288},     {r2_sheet_by_coef, 4, -0.969987},
      {r2_sheet_by_coef, 5, 6.45257},     {r2_sheet_by_coef, 6, -8.42508},
      {r2_sheet_by_coef, 7, -7.97464},    {r2_sheet_by_coef, 8, 1.41996},
      {r2_sheet_by_coef, 77, -289.253},   {r2_sheet_by_coef, 78, -123.216},
      {r2_sheet_by_coef, 79, 75.6501},    {r2_sheet_by_coef, 80, -178.605},
      {r2_sheet_bz_coef, 1, 1167.61},     {r2_sheet_bz_coef, 2, -917.782},
      {r2_sheet_bz_coef, 3, -1253.2},     {r2_sheet_bz_coef, 4, -274.128},
      {r2_sheet_bz_coef, 5, -1538.75},    {r2_sheet_bz_coef, 6, 1257.62},
      {r2_sheet_bz_coef, 7, 1745.07},     {r2_sheet_bz_coef, 8, 113.479},
      {r2_sheet_bz_coef, 77, -111.723},   {r2_sheet_bz_coef, 78, -265.343},
      {r2_sheet_bz_coef, 79, -26.1171},   {r2_sheet_bz_coef, 80, 216.632},
      {shield_ring_current, 1, -3.087699646}, {shield_ring_current, 2, 3.516259114},
      {shield_ring_current, 37, 12.75434981}, {shield_ring_current, 39, 636.4346279},
      {shield_ring_current, 40, 1.752483754}, {shield_ring_current, 42, 12.83078674},
      {shield_ring_current, 43, 7.412066636}, {shield_ring_current, 45, 676.7557193},
      {shield_ring_current, 46, 1.701162737}, {shield_ring_current, 48, 14.64298662},
      {shield_tail_mode2, 1, 0.8747515218},   {shield_tail_mode2, 2, -0.9116821411},
      {shield_tail_mode2, 37, 5.187666221},   {shield_tail_mode2, 39, 39.13543412},
      {shield_tail_mode2, 40, 2.784722096},   {shield_tail_mode2, 42, 25.7171676},
      {shield_tail_mode2, 43, 4.495005873},   {shield_tail_mode2, 45, 93.47887103},
      {shield_tail_mode2, 46, 4.158030104},   {shield_tail_mode2, 48, 57.18240483},
      {shield_tail_mode3, 1, -19091.95061},   {shield_tail_mode3, 2, -3011.613928},
      {shield_tail_mode3, 37, 19.6987797},    {shield_tail_mode3, 39, 86.4540742},
      {shield_tail_mode3, 40, 22.50403727},   {shield_tail_mode3, 42, 48.48140573},
      {shield_tail_mode3, 43, 24.61031329},   {shield_tail_mode3, 45, 223.5367692},
      {shield_tail_mode3, 46, 39.50824342},   {shield_tail_mode3, 48, 266.2948657},
  };
  for (const Row& r : rows) EXPECT_EQ(r.table[r.index - 1], r.value) << "entry " << r.index;
  EXPECT_EQ(r2_sheet_bx_coef[6], static_cast<double>(13.1154f));
}

// The compiled tables against the published ones, value by value (one entry
// of the Region-2 sheet, published as a single-precision constant, is the
// double of its nearest float).
TEST(T96Tables, PublishedTables) {
  ext_test::expect_published_table("tsyganenko/t96_r1_sheet_coef.txt", r1_sheet_coef, 79);
  ext_test::expect_published_table("tsyganenko/t96_r1_shield_par.txt", r1_shield_par, 80);
  ext_test::expect_published_table("tsyganenko/t96_r2_sheet_bx_coef.txt", r2_sheet_bx_coef, 80, 7);
  ext_test::expect_published_table("tsyganenko/t96_r2_sheet_by_coef.txt", r2_sheet_by_coef, 80);
  ext_test::expect_published_table("tsyganenko/t96_r2_sheet_bz_coef.txt", r2_sheet_bz_coef, 80);
  ext_test::expect_published_table("tsyganenko/t96_shield_ring_current.txt", shield_ring_current, 48);
  ext_test::expect_published_table("tsyganenko/t96_shield_tail_mode2.txt", shield_tail_mode2, 48);
  ext_test::expect_published_table("tsyganenko/t96_shield_tail_mode3.txt", shield_tail_mode3, 48);
}

// J0 and J1 against the standard library; the polynomial approximations hold
// to better than 1e-7 absolute on both sides of the switch at 3.
TEST(T96Blocks, BesselFunctions) {
  EXPECT_EQ(bes0(0.0), 1.0);
  EXPECT_EQ(bes1(0.0), 0.0);
  for (double x = 0.0; x <= 25.0; x += 0.0625) {
    EXPECT_NEAR(bes(x, 0), std::cyl_bessel_j(0.0, x), 1e-7) << x;
    EXPECT_NEAR(bes(x, 1), std::cyl_bessel_j(1.0, x), 1e-7) << x;
  }
  for (double x : {2.9999999, 3.0}) {
    EXPECT_NEAR(bes0(x), std::cyl_bessel_j(0.0, x), 1e-7);
    EXPECT_NEAR(bes1(x), std::cyl_bessel_j(1.0, x), 1e-7);
  }
}

// On the x axis the cylindrical harmonics have no azimuth; the dipole
// shielding stays finite there and joins the field just off the axis.
TEST(T96Blocks, DipoleShieldingOnTheAxis) {
  for (double ps : {0.0, 0.3}) {
    double on[3], off[3];
    dipshld(ps, 5.0, 0.0, 0.0, on);
    dipshld(ps, 5.0, 0.0, 1e-6, off);
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(std::isfinite(on[k]));
      EXPECT_NEAR(on[k], off[k], 1e-5 * norm(off)) << ps << " " << k;
    }
  }
}

// Zero tilt leaves the sheets unbent and unwarped.
TEST(T96Blocks, ZeroTiltGeometry) {
  double rc[3], t2[3], t3[3];
  tailrc96(0.0, -7.3, 2.1, 1.4, rc, t2, t3);
  const kest::Warp& w = kest::warp;
  EXPECT_EQ(w.sb, 0.0);
  EXPECT_EQ(w.cb, 1.0);
  EXPECT_EQ(w.qb, 0.0);
  EXPECT_EQ(w.hs, 0.0);
  EXPECT_EQ(w.wf, 0.0);
  EXPECT_EQ(w.xb, -7.3);
  EXPECT_EQ(w.zb, 1.4);
  EXPECT_EQ(w.zn, 1.4);
}

// Dipole shielding sets: amplitudes 1-6, length scales (Re) 7-12.
constexpr double kPerp[12] = {0.24777, -27.003, -0.46815, 7.0637, -1.5918, -0.090317,
                              57.522,  13.757,  2.01,     10.458, 4.5798,  2.1695};
constexpr double kPar[12] = {-0.65385, -18.061, -0.40457, -5.0995, 1.2846, 0.078231,
                             39.592,   13.291,  1.997,    10.062,  4.514,  2.1558};

// Shielding of the dipole component across the x axis: cylindrical
// harmonics of azimuthal order 1 about the x axis (phi measured from y
// towards z), J0 and J1 of rho / scale, exp(x / scale).
void perpendicular(double x, double y, double z, double b[3]) {
  const double rho = std::sqrt(y * y + z * z), sf = z / rho, cf = y / rho;
  b[0] = b[1] = b[2] = 0.0;
  for (int i = 0; i < 6; ++i) {
    const double l = kPerp[i + 6], zeta = rho / l, xi = x / l;
    const double j0 = bes0(zeta), j1 = bes1(zeta), e = std::exp(xi);
    if (i < 3) {
      b[0] -= kPerp[i] * j1 * e * sf;
      b[1] += kPerp[i] * (2.0 * j1 / zeta - j0) * e * sf * cf;
      b[2] += kPerp[i] * (j1 / zeta * (sf * sf - cf * cf) - j0 * sf * sf) * e;
    } else {
      const double br = (xi * j0 - (zeta * zeta + xi - 1.0) * j1 / zeta) * e * sf;
      const double bf = (j0 + j1 / zeta * (xi - 1.0)) * e * cf;
      b[0] += kPerp[i] * (zeta * j0 + xi * j1) * e * sf;
      b[1] += kPerp[i] * (br * cf - bf * sf);
      b[2] += kPerp[i] * (br * sf + bf * cf);
    }
  }
}

// Shielding of the dipole component along the x axis: axisymmetric.
void parallel(double x, double y, double z, double b[3]) {
  const double rho = std::sqrt(y * y + z * z), sf = z / rho, cf = y / rho;
  b[0] = b[1] = b[2] = 0.0;
  for (int i = 0; i < 6; ++i) {
    const double l = kPar[i + 6], zeta = rho / l, xi = x / l;
    const double j0 = bes0(zeta), j1 = bes1(zeta), e = std::exp(xi);
    const double br = i < 3 ? j1 * e : (zeta * j0 + xi * j1) * e;
    b[0] += i < 3 ? -kPar[i] * j0 * e : kPar[i] * (zeta * j1 - j0 * (xi + 1.0)) * e;
    b[1] += kPar[i] * br * cf;
    b[2] += kPar[i] * br * sf;
  }
}

// The dipole shielding field is the perpendicular set times cos(tilt) plus
// the parallel set times sin(tilt).
TEST(T96Harmonics, DipoleShieldingFromItsCoefficients) {
  const double points[][3] = {{-3.0, 4.0, -2.5}, {6.0, -1.0, 3.0}, {-20.0, 8.0, 5.0}, {2.0, 0.3, -9.0}};
  for (double ps : {0.0, 0.35, -0.5})
    for (const auto& p : points) {
      double got[3], h[3], q[3];
      kest::t96::dipshld(ps, p[0], p[1], p[2], got);
      perpendicular(p[0], p[1], p[2], h);
      parallel(p[0], p[1], p[2], q);
      const double want[3] = {h[0] * std::cos(ps) + q[0] * std::sin(ps), h[1] * std::cos(ps) + q[1] * std::sin(ps),
                              h[2] * std::cos(ps) + q[2] * std::sin(ps)};
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-12 * norm(want)) << ps << " " << p[0] << " " << k;
    }
}

// Interconnection field: minus the gradient of sum c_l exp(x S) cos(y/p_i)
// sin(z/r_k), S = sqrt(1/p_i^2 + 1/r_k^2), term l = 3(i - 1) + k.
constexpr double kC[9] = {-8.411078731, 5932254.951,  -9073284.93,  -11.68794634, 6027598.824,
                          -9218378.368, -6.508798398, -11824.42793, 18015.66212};
constexpr double kP[3] = {7.99754043, 13.9669886, 90.24475036};
constexpr double kR[3] = {16.75728834, 1015.645781, 1553.493216};

void intercon_by_hand(double x, double y, double z, double b[3]) {
  b[0] = b[1] = b[2] = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) {
      const double p = kP[i], r = kR[k], s = std::sqrt(1.0 / (p * p) + 1.0 / (r * r)), e = std::exp(x * s);
      const double c = kC[3 * i + k];
      b[0] += c * -s * e * std::cos(y / p) * std::sin(z / r);
      b[1] += c * e / p * std::sin(y / p) * std::sin(z / r);
      b[2] += c * -e / r * std::cos(y / p) * std::cos(z / r);
    }
}

// On the x axis only the z component is left; off it all three agree with
// the written-out sum. The large amplitudes of the nearly equal z scales
// cancel to a few nT, so the comparison is made against the size of the
// largest single term.
TEST(T96Harmonics, InterconnectionFromItsCoefficients) {
  for (double x : {-10.0, 0.0, 7.5}) {
    double b[3], want[3];
    kest::t96::intercon(x, 0.0, 0.0, b);
    intercon_by_hand(x, 0.0, 0.0, want);
    EXPECT_EQ(b[0], 0.0);
    EXPECT_EQ(b[1], 0.0);
    EXPECT_NEAR(b[2], want[2], 1e-12 * 1e4 * std::exp(x / 7.99754043)) << x;
  }
  const double points[][3] = {{-6.0, 3.0, 2.0}, {5.0, -8.0, 4.0}, {-25.0, 12.0, -9.0}};
  for (const auto& p : points) {
    double b[3], want[3];
    kest::t96::intercon(p[0], p[1], p[2], b);
    intercon_by_hand(p[0], p[1], p[2], want);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(b[k], want[k], 1e-12 * 1e4 * std::exp(p[0] / 7.99754043)) << p[0] << " " << k;
  }
}

// ---- Shielding: each shielded module has almost no field normal to the
// model magnetopause. In the scaled frame the magnetopause is the ellipsoid
// sigma = 1.08 of the prolate spheroidal coordinate with a = 70 Re and foci at
// x = 5.48 and x = 5.48 - 140: semi-axes 70 x 1.08 along x and
// 70 sqrt(1.08^2 - 1) across, centred at x = 5.48 - 70.
TEST(T96Shielding, NormalFieldVanishesOnTheMagnetopause) {
  const double a = 70.0, s = 1.08, ax = a * s, ar = a * std::sqrt(s * s - 1.0), xc = 5.48 - a;
  for (double ps : {0.0, 0.4, -0.3}) {
    // Module fields: 0 dipole + its shielding, 1-3 ring current, tail modes
    // 2 and 3, 4 Region 1, 5 Region 2; then 6 the dipole alone and 7 the
    // unshielded Region-2 field, to show that the test discriminates.
    double sum_n[8] = {}, sum_b[8] = {};
    for (double x = 10.9; x > -35.0; x -= 3.1)
      for (double phi = 0.1; phi < 6.28; phi += 0.7) {
        const double rho = ar * std::sqrt(1.0 - (x - xc) * (x - xc) / (ax * ax));
        double y = rho * std::cos(phi), z = rho * std::sin(phi), xx = x, pp = ps;
        double n[3] = {(x - xc) / (ax * ax), y / (ar * ar), z / (ar * ar)};
        const double nn = norm(n);
        for (double& v : n) v /= nn;
        double b[8][3], q[3];
        dipole_(&pp, &xx, &y, &z, &q[0], &q[1], &q[2]);
        dipshld(ps, x, y, z, b[0]);
        for (int k = 0; k < 3; ++k) b[0][k] += q[k];
        tailrc96(std::sin(ps), x, y, z, b[1], b[2], b[3]);
        birk1tot_02_(&pp, &xx, &y, &z, &b[4][0], &b[4][1], &b[4][2]);
        birk2tot_02_(&pp, &xx, &y, &z, &b[5][0], &b[5][1], &b[5][2]);
        for (int k = 0; k < 3; ++k) b[6][k] = q[k];
        r2_birk(x, y, z, ps, b[7]);
        for (int m = 0; m < 8; ++m) {
          const double bn = b[m][0] * n[0] + b[m][1] * n[1] + b[m][2] * n[2];
          sum_n[m] += bn * bn;
          sum_b[m] += b[m][0] * b[m][0] + b[m][1] * b[m][1] + b[m][2] * b[m][2];
        }
      }
    double frac[8];
    for (int m = 0; m < 8; ++m) frac[m] = std::sqrt(sum_n[m] / sum_b[m]);
    // The dipole shielding is a fit of a few 1e-4; the current systems'
    // shielding fits leave a few percent (rms normal over rms total field).
    EXPECT_LT(frac[0], 0.002) << "tilt " << ps;
    for (int m = 1; m <= 5; ++m) EXPECT_LT(frac[m], 0.1) << "module " << m << " tilt " << ps;
    EXPECT_GT(frac[6], 0.5);
    EXPECT_GT(frac[7], 0.5);
  }
}

struct Drivers {
  double pdyn, dst, by, bz;
};

// The model field from its definition (Tsyganenko 1995, 1996; T96_01
// constants), with the module fields taken from the module routines.
void t96_by_hand(double tilt_deg, const Drivers& d, double x, double y, double z, double out[3]) {
  const double pi = 4.0 * std::atan(1.0);
  double ps = tilt_deg * pi / 180.0;
  // Pressure-corrected Dst; the Dst weight is the single-precision 0.8.
  const double dstar = static_cast<double>(0.8f) * d.dst - 13.0 * std::sqrt(d.pdyn);
  const double bt = std::sqrt(d.by * d.by + d.bz * d.bz);
  // Clock angle in (0, 2 pi]; 0 only for a zero IMF.
  double theta = 0.0;
  if (!(d.by == 0.0 && d.bz == 0.0)) {
    theta = std::atan2(d.by, d.bz);
    if (theta <= 0.0) theta += 8.0 * std::atan(1.0);
  }
  const double ct = std::cos(theta), st = std::sin(theta);
  const double eps = 718.5 * std::sqrt(d.pdyn) * bt * std::sin(theta / 2.0);
  const double fe = eps / 3630.7 - 1.0, fp = std::sqrt(d.pdyn / 2.0) - 1.0;
  const double a_rc = -(1.162 * dstar);
  const double a_t2 = 22.344 + 18.5 * fp + 2.602 * fe;
  const double a_t3 = 6.903 + 5.287 * fp;
  const double a_r1 = 0.579 + 0.4462 * fe;
  const double a_r2 = 20.0 * a_r1;
  const double a_ic = 0.785 * bt;
  const double kappa = std::pow(d.pdyn / 2.0, 0.14);
  const double ys = y * ct - z * st, zs = z * ct + y * st;
  const double fimf = std::exp(x / 20.0 - (ys / 10.0) * (ys / 10.0));
  const double outer[3] = {0.0, 0.785 * d.by * fimf, 0.785 * d.bz * fimf};

  // Magnetopause coordinate of the unscaled point: an ellipsoid about the x
  // axis continued tailward as a cylinder.
  const double x0 = 5.48 / kappa, a = 70.0 / kappa, rho2 = y * y + z * z;
  const double m = std::fmax(a + x - x0, 0.0);
  const double A = a * a + rho2 + m * m;
  const double sigma = std::sqrt((A + std::sqrt(A * A - 4.0 * a * a * m * m)) / (2.0 * a * a));

  double q[3], px = x, py = y, pz = z;
  if (sigma >= 1.08 + 0.005) {
    dipole_(&ps, &px, &py, &pz, &q[0], &q[1], &q[2]);
    for (int k = 0; k < 3; ++k) out[k] = outer[k] - q[k];
    return;
  }
  double X = kappa * x, Y = kappa * y, Z = kappa * z;
  double c[3], rc[3], t2[3], t3[3], r1[3], r2[3], ic[3];
  kest::t96::dipshld(ps, X, Y, Z, c);
  kest::t96::tailrc96(std::sin(ps), X, Y, Z, rc, t2, t3);
  birk1tot_02_(&ps, &X, &Y, &Z, &r1[0], &r1[1], &r1[2]);
  birk2tot_02_(&ps, &X, &Y, &Z, &r2[0], &r2[1], &r2[2]);
  kest::t96::intercon(X, kappa * ys, kappa * zs, ic);
  const double in[3] = {ic[0], ic[1] * ct + ic[2] * st, ic[2] * ct - ic[1] * st};
  double f[3];
  for (int k = 0; k < 3; ++k)
    f[k] = kappa * kappa * kappa * c[k] + a_rc * rc[k] + a_t2 * t2[k] + a_t3 * t3[k] + a_r1 * r1[k] +
           a_r2 * r2[k] + a_ic * in[k];
  if (sigma < 1.08 - 0.005) {
    for (int k = 0; k < 3; ++k) out[k] = f[k];
    return;
  }
  const double fint = 0.5 * (1.0 - (sigma - 1.08) / 0.005), fext = 0.5 * (1.0 + (sigma - 1.08) / 0.005);
  dipole_(&ps, &px, &py, &pz, &q[0], &q[1], &q[2]);
  for (int k = 0; k < 3; ++k) out[k] = (f[k] + q[k]) * fint + outer[k] * fext - q[k];
}

// The drivers reach each branch of the clock angle: By < 0 (atan2 negative,
// turned by 2 pi, so that sin(theta/2) stays positive), By > 0, a purely
// northward IMF (theta = 2 pi), a purely southward one, and a zero IMF; and
// pressures below, at and above the reference 2 nPa.
TEST(T96Sum, EntryIsTheDefinedSumOfItsModules) {
  const Drivers drivers[] = {{2.0, -20.0, -4.0, -3.0}, {2.0, -20.0, 4.0, -3.0}, {3.5, -60.0, 0.0, 6.0},
                             {0.8, 10.0, 0.0, -8.0},   {6.0, -95.0, 0.0, 0.0},  {1.2, -5.0, -7.0, 2.5}};
  // Points inside the magnetosphere, near the Region-1 and Region-2 layers,
  // in the tail, and on the Sun-Earth line inside, across and beyond the
  // boundary layer (for Pdyn = 2 it spans x = 10.73 .. 11.43).
  const double points[][3] = {{-6.6, 1.0, 1.5}, {3.0, -2.0, 4.0},  {-15.0, 5.0, -3.0}, {-30.0, -8.0, 6.0},
                              {1.2, 0.5, 2.8},  {8.0, 0.0, 0.0},   {11.1, 0.0, 0.0},   {11.3, 0.5, -0.3},
                              {14.0, 3.0, 2.0}, {-20.0, 25.0, 0.0}};
  for (double tilt : {0.0, 17.0, -28.0})
    for (const Drivers& d : drivers)
      for (const auto& p : points) {
        kest::dip_ang.tilt = tilt;
        double parmod[4] = {d.pdyn, d.dst, d.by, d.bz};
        double x = p[0], y = p[1], z = p[2], got[3], want[3];
        t96_01_(parmod, &x, &y, &z, &got[0], &got[1], &got[2]);
        t96_by_hand(tilt, d, p[0], p[1], p[2], want);
        const double scale = std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]) + 1.0;
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(got[k], want[k], 1e-12 * scale)
              << "tilt " << tilt << " drivers " << d.pdyn << "," << d.dst << "," << d.by << "," << d.bz << " point "
              << p[0] << "," << p[1] << "," << p[2] << " component " << k;
      }
}

// Dst enters only through the ring-current amplitude -1.162 D*, with D*
// weighting Dst by the single-precision 0.8: two Dst values 100 nT apart
// differ by 1.162 x 0.800000011920929 x 100 times the ring-current module,
// which tells that weight from the double 0.8 (a difference of 1.4e-6 of the
// module field).
TEST(T96Sum, DstWeightIsTheSinglePrecisionValue) {
  kest::dip_ang.tilt = 0.0;
  double x = -6.0, y = 1.0, z = 0.5, lo[3], hi[3];
  double p_lo[4] = {2.0, -90.0, 0.0, -2.0}, p_hi[4] = {2.0, 10.0, 0.0, -2.0};
  t96_01_(p_lo, &x, &y, &z, &lo[0], &lo[1], &lo[2]);
  t96_01_(p_hi, &x, &y, &z, &hi[0], &hi[1], &hi[2]);
  double rc[3], t2[3], t3[3];
  kest::t96::tailrc96(0.0, x, y, z, rc, t2, t3);  // kappa = 1 at 2 nPa
  const double w = 1.162 * static_cast<double>(0.8f) * 100.0;
  for (int k : {0, 2}) {
    ASSERT_GT(std::fabs(rc[k]), 0.01);
    EXPECT_NEAR(lo[k] - hi[k], w * rc[k], 1e-9 * std::fabs(w * rc[k])) << k;
    EXPECT_GT(std::fabs(lo[k] - hi[k] - 1.162 * 0.8 * 100.0 * rc[k]), 5e-9 * std::fabs(w * rc[k])) << k;
  }
}

// On the Sun-Earth line the radicand of the magnetopause coordinate is
// (a^2 - m^2)^2, which vanishes at x = x0 = 5.48 / kappa; there it is the
// difference of two equal numbers of order 4 a^4, and rounding must not turn
// it into a negative number whose root is not a number. The field on and
// next to the line around x0 is finite and continuous.
TEST(T96Sum, FiniteOnTheSunEarthLineAtTheMagnetopauseOffset) {
  for (double pdyn : {0.5, 2.0, 7.0}) {
    const double x0 = 5.48 / std::pow(pdyn / 2.0, 0.14);
    double parmod[4] = {pdyn, -20.0, 1.0, -2.0};
    kest::dip_ang.tilt = 10.0;
    double xr = x0 + 1e-5, yr = 0.0, zr = 0.0, ref[3];
    t96_01_(parmod, &xr, &yr, &zr, &ref[0], &ref[1], &ref[2]);
    int bad = 0;
    for (int k = -300; k <= 300; ++k)
      for (double rho : {0.0, 1e-9}) {
        double x = x0 * (1.0 + k * 1e-11), y = rho, z = 0.0, b[3];
        t96_01_(parmod, &x, &y, &z, &b[0], &b[1], &b[2]);
        for (int c = 0; c < 3; ++c) {
          if (!std::isfinite(b[c])) ++bad;
          else EXPECT_NEAR(b[c], ref[c], 1e-3) << pdyn << " " << k << " " << c;
        }
      }
    EXPECT_EQ(bad, 0) << "Pdyn " << pdyn;
  }
}

// Outside the magnetopause only the penetrated IMF remains, less the model
// dipole: on the Sun-Earth line at zero tilt with By = 0 both lie along z,
// penetration 0.785 exp(x/20); a zero IMF leaves minus the dipole.
TEST(T96Model, OutsideIsPenetratedImfLessDipole) {
  struct Case {
    Drv d;
    double x;
  } cases[] = {{{2.0, -20.0, 0.0, 5.0}, 12.0}, {{2.0, 0.0, 0.0, -7.5}, 15.5}, {{2.0, -50.0, 0.0, 0.0}, 13.0}};
  for (const Case& k : cases) {
    double b[3];
    t96(0.0, k.d, k.x, 0.0, 0.0, b);
    const double want = 0.785 * k.d.bz * std::exp(k.x / 20.0) - kM / (k.x * k.x * k.x);
    EXPECT_NEAR(b[0], 0.0, 1e-12);
    EXPECT_NEAR(b[1], 0.0, 1e-12);
    EXPECT_NEAR(b[2], want, 1e-12 * std::fabs(want));
  }
  // With By the IMF is turned by its clock angle; the penetration factor
  // falls off away from the IMF plane: exp(x/20 - (ys/10)^2), ys the
  // coordinate across the IMF direction in the y-z plane.
  const double by = 4.0, bz = -3.0, x = 14.0, y = 6.0, z = -5.0;
  double b[3];
  t96(0.0, {2.0, -20.0, by, bz}, x, y, z, b);
  const double bt = 5.0, ct = bz / bt, st = by / bt;  // clock angle from +z towards +y
  const double ys = y * ct - z * st;
  const double f = 0.785 * std::exp(x / 20.0 - ys * ys / 100.0);
  const double r2 = x * x + y * y + z * z, q = kM / (r2 * r2 * std::sqrt(r2));
  EXPECT_NEAR(b[0], 0.0 - q * (-3.0 * z * x), 1e-12);
  EXPECT_NEAR(b[1], f * by - q * (-3.0 * y * z), 1e-12);
  EXPECT_NEAR(b[2], f * bz - q * (x * x + y * y - 2.0 * z * z), 1e-12);
}

// The magnetopause scales with pressure: on the Sun-Earth line sigma =
// 1 + kappa (x - 5.48/kappa) / 70, kappa = (Pdyn/2)^0.14, so the outer edge
// of the boundary layer (sigma = 1.085) lies at x = 11.43 / kappa and its
// inner edge (sigma = 1.075) at 10.73 / kappa.
TEST(T96Model, MagnetopauseMovesWithPressure) {
  for (double pdyn : {0.5, 2.0, 4.0, 10.0}) {
    const double kappa = std::pow(pdyn / 2.0, 0.14);
    const Drv d{pdyn, -20.0, 0.0, -2.0};
    const double outside = 11.43 / kappa * (1.0 + 1e-9), inside = 10.73 / kappa * (1.0 - 1e-3);
    double b[3];
    t96(0.0, d, outside, 0.0, 0.0, b);
    const double want = 0.785 * -2.0 * std::exp(outside / 20.0) - kM / std::pow(outside, 3);
    EXPECT_NEAR(b[2], want, 1e-12 * std::fabs(want)) << pdyn;
    t96(0.0, d, inside, 0.0, 0.0, b);
    const double rule = 0.785 * -2.0 * std::exp(inside / 20.0) - kM / std::pow(inside, 3);
    EXPECT_GT(std::fabs(b[2] - rule), 1.0) << pdyn;  // inside: the magnetospheric field
  }
}

// The field is continuous across both edges of the boundary layer, on and
// off the Sun-Earth line: points on the ellipsoids sigma = 1.075 and 1.085
// (Pdyn = 2, kappa = 1), stepped 1e-7 Re either way along the normal.
TEST(T96Model, ContinuousAcrossBoundaryLayer) {
  const double a = 70.0, xc = 5.48 - a;
  for (double s : {1.075, 1.085})
    for (const auto& pt : {std::array<double, 2>{10.0, 0.4}, std::array<double, 2>{2.0, 2.0},
                           std::array<double, 2>{-12.0, 4.0}, std::array<double, 2>{-30.0, 5.5}}) {
      const double ax = a * s, ar = a * std::sqrt(s * s - 1.0);
      const double x = pt[0], rho = ar * std::sqrt(1.0 - (x - xc) * (x - xc) / (ax * ax));
      const double p[3] = {x, rho * std::cos(pt[1]), rho * std::sin(pt[1])};
      double n[3] = {(x - xc) / (ax * ax), p[1] / (ar * ar), p[2] / (ar * ar)};
      const double nn = norm(n);
      double b1[3], b2[3];
      const double e = 1e-7 / nn;
      t96(15.0, {2.0, -30.0, 3.0, -4.0}, p[0] - e * n[0], p[1] - e * n[1], p[2] - e * n[2], b1);
      t96(15.0, {2.0, -30.0, 3.0, -4.0}, p[0] + e * n[0], p[1] + e * n[1], p[2] + e * n[2], b2);
      const double jump[3] = {b2[0] - b1[0], b2[1] - b1[1], b2[2] - b1[2]};
      EXPECT_LT(norm(jump), 1e-4 * (norm(b1) + 1.0)) << "sigma " << s << " x " << x;
    }
}

// Magnitudes for typical drivers (Pdyn 2 nPa, Dst -20 nT, By 0, Bz -2 nT):
// tail lobes of about 20 nT at x = -20 Re (field plus dipole), sunward in
// the north and antisunward in the south; the field at the Earth depressed
// and following Dst with about the Dst weight of the model (0.8).
TEST(T96Model, TypicalMagnitudes) {
  for (double z : {6.0, -6.0}) {
    double b[3];
    t96(0.0, kTypical, -20.0, 0.0, z, b);
    double ps = 0.0, x = -20.0, y = 0.0, zz = z, q[3];
    dipole_(&ps, &x, &y, &zz, &q[0], &q[1], &q[2]);
    const double bx_total = b[0] + q[0];
    EXPECT_GT(std::fabs(bx_total), 15.0);
    EXPECT_LT(std::fabs(bx_total), 30.0);
    EXPECT_GT(bx_total * z, 0.0);
  }
  double quiet = 0.0, storm = 0.0;
  for (double phi = 0.0; phi < 6.28; phi += 1.5707963) {
    double b[3];
    t96(0.0, kTypical, 1.2 * std::cos(phi), 1.2 * std::sin(phi), 0.0, b);
    quiet += b[2] / 4.0;
    t96(0.0, {2.0, -80.0, 0.0, -2.0}, 1.2 * std::cos(phi), 1.2 * std::sin(phi), 0.0, b);
    storm += b[2] / 4.0;
  }
  EXPECT_LT(quiet, 0.0);
  const double slope = (storm - quiet) / -60.0;
  EXPECT_GT(slope, 0.6);
  EXPECT_LT(slope, 1.1);
}

// The lobes balance the solar-wind pressure on the flaring magnetopause:
// beyond 25 Re, where the tail current dominates the dipole, their field
// grows between the fourth root and the square root of the dynamic pressure
// (a factor 1.4 to 2 for 4 times the pressure; upper bound with margin).
TEST(T96Model, LobeFieldFollowsPressure) {
  for (double x : {-25.0, -30.0, -35.0}) {
    double lobe[3];
    const double pdyn[3] = {0.5, 2.0, 8.0};
    for (int i = 0; i < 3; ++i) {
      double b[3], q[3], ps = 0.0, xx = x, y = 0.0, z = 6.0;
      t96(0.0, {pdyn[i], -20.0, 0.0, -2.0}, x, 0.0, 6.0, b);
      dipole_(&ps, &xx, &y, &z, &q[0], &q[1], &q[2]);
      lobe[i] = b[0] + q[0];
    }
    for (int i = 0; i < 2; ++i) {
      EXPECT_GT(lobe[i + 1] / lobe[i], 1.4) << x << " " << pdyn[i];
      EXPECT_LT(lobe[i + 1] / lobe[i], 2.3) << x << " " << pdyn[i];
    }
  }
}

// Inside the magnetosphere the interconnection field carries the penetrated
// IMF along the IMF direction. IMFs (By, Bz) and (-By, Bz) have the same
// strength and reconnection parameter, so the model fields differ only in
// the interconnection term; on the Sun-Earth line that difference lies along
// +y for By > 0, a fraction of the 2 x 0.785 By exp(x/20) outside.
TEST(T96Model, InterconnectionFieldFollowsTheImf) {
  for (double x : {9.0, 4.0, -5.0}) {
    double bp[3], bm[3];
    t96(12.0, {2.0, -20.0, 6.0, -3.0}, x, 0.0, 0.0, bp);
    t96(12.0, {2.0, -20.0, -6.0, -3.0}, x, 0.0, 0.0, bm);
    const double d[3] = {bp[0] - bm[0], bp[1] - bm[1], bp[2] - bm[2]};
    const double outside = 2.0 * 0.785 * 6.0 * std::exp(x / 20.0);
    EXPECT_NEAR(d[0], 0.0, 1e-9 * norm(bp)) << x;
    EXPECT_NEAR(d[2], 0.0, 1e-9 * norm(bp)) << x;
    EXPECT_GT(d[1], 0.3 * outside) << x;
    EXPECT_LT(d[1], 1.0 * outside) << x;
  }
}

// Reference values: from tests/reference/extfield/t96.py, an evaluation of
// the published formulas written apart from the library, using only the
// coefficient tables of data/tsyganenko. The rows below lie where the sums
// are well conditioned and agree with it to better than 1e-12 of |B|; the
// tolerance is 1e-10 of |B|. It tells apart, for instance, the
// single-precision exponent of the Region-1 boundary points from the double
// one (1e-7 of |B| in the transition layers).
constexpr double kTol = 1e-10;

// Ring current and tail modes 2 and 3, each with its shielding field, for
// the sine of the tilt: inner magnetosphere, near and far tail, dayside.
TEST(T96Reference, TailAndRingCurrent) {
  const struct {
    double sps, x, y, z;
    double b[9];  // ring current, tail mode 2, tail mode 3
  } rows[] = {
      {0.3, -6.0, 1.0, 1.5,
       {-0.2854085693253321, 0.021986404365875237, -0.55650615550488824, -0.44597701815942792,
        0.0090169030728620703, -1.2849276607569133, -0.007952817806416608, -0.00069502183954747146,
        -0.26941375069551998}},
      {-0.4, -15.0, 5.0, -3.0,
       {-0.0048329661874363557, -0.013091191678860484, 0.096408716118362547, 0.15313660384454456,
        -0.066373059632104492, -0.34334001245136175, 0.023508649430667022, 0.0031227074781472902,
        -0.45186593798488739}},
      {0.5, -30.0, -8.0, 6.0,
       {0.015485914745181673, 0.0026510088757191429, 0.022345511498930236, 0.3489384316633381,
        0.059289574893879572, 0.062169231337986713, 0.46684981798911157, 0.0031321942884680151,
        -0.36975245105692778}},
      {0.0, 4.0, -3.0, 1.0,
       {-0.24034855270303157, 0.19372230943134555, -0.79138736500203954, 0.048318662895387492,
        0.019649411131052244, -0.62863781276573083, 0.010118832331589236, -0.00019285124932899995,
        -0.12563186556591063}},
  };
  int row = 0;
  for (const auto& r : rows) {
    double rc[3], t2[3], t3[3];
    kest::t96::tailrc96(r.sps, r.x, r.y, r.z, rc, t2, t3);
    ext_test::expect_field(rc, r.b, kTol, "ring current row " + std::to_string(row));
    ext_test::expect_field(t2, r.b + 3, kTol, "tail mode 2 row " + std::to_string(row));
    ext_test::expect_field(t3, r.b + 6, kTol, "tail mode 3 row " + std::to_string(row));
    ++row;
  }
}

// The whole model at unscaled GSM points: inside (three driver sets and
// tilts), in the boundary layer and outside the magnetopause.
TEST(T96Reference, ModelInsideAcrossAndOutside) {
  const struct {
    double parmod[4];  // Pdyn, Dst, By, Bz
    double x, y, z, tilt_deg;
    double b[3];
  } rows[] = {
      {{2.0, -20.0, 3.0, -5.0}, -10.0, 3.0, 2.0, 10.0, {13.004804893526515, -1.6962509686135072, -16.29652698894802}},
      {{5.5, -80.0, -7.0, -9.0}, -4.0, -1.5, 3.5, -25.0, {76.35495511117729, 12.284901114357933, -45.449149389961804}},
      {{0.7, 15.0, 2.0, 6.0}, -35.0, 10.0, -4.0, 30.0, {-6.5356144542849854, 1.2215538606982377, -0.73639672742228524}},
      {{2.0, -30.0, -2.0, -3.0}, 11.0, 0.5, 0.3, 5.0, {3.3957888313447717, -2.1367721406774054, 15.341698796580062}},
      {{2.0, -30.0, 0.0, 4.0}, 12.0, 1.0, -1.0, -5.0, {-7.2160421512677653, -0.72721134054539183, -10.873289718324511}},
  };
  int row = 0;
  for (const auto& r : rows) {
    kest::dip_ang.tilt = r.tilt_deg;
    double parmod[4] = {r.parmod[0], r.parmod[1], r.parmod[2], r.parmod[3]};
    double x = r.x, y = r.y, z = r.z, b[3];
    t96_01_(parmod, &x, &y, &z, &b[0], &b[1], &b[2]);
    ext_test::expect_field(b, r.b, kTol, "model row " + std::to_string(row++));
  }
}


struct FieldCall {
  int kext = 7;
  int options[5] = {0, 0, 0, 0, 0};
  int sysaxes = 2;
  int iyr = 2003, idoy = 172;
  double ut = 43200.0;
  double x[3] = {-6.6, 1.0, 1.5};
  double maginput[25] = {};
  double b[3] = {0.0, 0.0, 0.0};
  double blocal = 0.0;
  FieldCall() {
    maginput[1] = -20.0;  // Dst
    maginput[4] = 2.0;    // Pdyn
    maginput[5] = 1.5;    // By
    maginput[6] = -2.0;   // Bz
  }
  void run() {
    get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], maginput, b, &blocal);
  }
};

// The field at a point is IGRF plus the model field rotated from GSM.
TEST(T96Entry, FieldIsIgrfPlusModel) {
  FieldCall c;
  c.run();
  double xgsm[3] = {-6.6, 1.0, 1.5}, xgeo[3], bint[3], bext[3], bgeo[3];
  gsm_geo_(xgsm, xgeo);
  igrf_(&xgeo[0], &xgeo[1], &xgeo[2], &bint[0], &bint[1], &bint[2]);
  double parmod[4] = {2.0, -20.0, 1.5, -2.0};
  t96_01_(parmod, &xgsm[0], &xgsm[1], &xgsm[2], &bext[0], &bext[1], &bext[2]);
  gsm_geo_(bext, bgeo);
  EXPECT_GT(norm(bext), 10.0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(c.b[k], bint[k] + bgeo[k], 1e-9 * c.blocal);
  EXPECT_NEAR(c.blocal, norm(c.b), 1e-12 * c.blocal);
  // The set-up handed the tilt of the time (northern summer noon: the north
  // pole leans towards the sun by some 20 to 35 degrees).
  EXPECT_GT(kest::dip_ang.tilt, 15.0);
  EXPECT_LT(kest::dip_ang.tilt, 40.0);
}

// The model region ends at 40 Re (a point on the limit is accepted), and
// drivers outside Dst -100..20, Pdyn 0.5..10, By and Bz -10..10 (inclusive)
// give fill values.
TEST(T96Entry, RegionAndDriverLimits) {
  struct Case {
    int sysaxes;
    double x, y, z;
    int slot;  // maginput slot (0-based) to change, -1 none
    double value;
    bool filled;
  } cases[] = {
      {1, 40.0, 0.0, 0.0, -1, 0.0, false},   {1, -40.0001, 0.0, 0.0, -1, 0.0, true},
      {1, 0.0, 30.0, -26.5, -1, 0.0, true},  {2, -6.6, 0.0, 0.0, 1, 20.0, false},
      {2, -6.6, 0.0, 0.0, 1, 20.1, true},    {2, -6.6, 0.0, 0.0, 1, -100.0, false},
      {2, -6.6, 0.0, 0.0, 1, -100.5, true},  {2, -6.6, 0.0, 0.0, 4, 0.5, false},
      {2, -6.6, 0.0, 0.0, 4, 0.49, true},    {2, -6.6, 0.0, 0.0, 4, 10.2, true},
      {2, -6.6, 0.0, 0.0, 5, 10.0, false},   {2, -6.6, 0.0, 0.0, 5, -10.5, true},
      {2, -6.6, 0.0, 0.0, 6, -10.0, false},  {2, -6.6, 0.0, 0.0, 6, 10.5, true},
      {2, -6.6, 0.0, 0.0, 4, std::nan(""), true},
  };
  for (const Case& k : cases) {
    FieldCall c;
    c.sysaxes = k.sysaxes;
    c.x[0] = k.x;
    c.x[1] = k.y;
    c.x[2] = k.z;
    if (k.slot >= 0) c.maginput[k.slot] = k.value;
    c.run();
    if (k.filled) {
      EXPECT_EQ(c.blocal, kFill) << k.x << " slot " << k.slot << " " << k.value;
      EXPECT_EQ(c.b[0], kFill);
      EXPECT_EQ(c.b[1], kFill);
      EXPECT_EQ(c.b[2], kFill);
    } else {
      EXPECT_GT(c.blocal, 0.0) << k.x << " slot " << k.slot << " " << k.value;
      EXPECT_TRUE(std::isfinite(c.blocal));
    }
  }
}

}  // namespace
