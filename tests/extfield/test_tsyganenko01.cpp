// Tsyganenko 2001 and 2004 storm models, entries and module sums
// (tsyganenko01.cpp): every compiled coefficient table against the published
// values, the shielding of each module on the model magnetopause, the field
// outside and across the magnetopause, the parameter records, the amplitudes
// of the modules, the dipole, magnitudes for typical drivers, reference
// values, and the models through the field entry (driver slots, tailward
// limit, validity ranges). The tail, Birkeland and ring-current modules have
// their own files; the models' symmetries, divergence and dipole cache are
// rows of the tables in test_external_fields.cpp.
#include <cmath>
#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <algorithm>
#include <array>
#include <vector>

#include "ext_helpers.hpp"
#include "extfield/extfield_state.hpp"
#include "extfield/tsyganenko01.hpp"
#include "extfield/tsyganenko01_tables.hpp"
#include "kest/extfield.h"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "magcoords/magcoords_state.hpp"

namespace {

using kest::t01::Model;
using kest::t01::Vec3;
namespace tab = kest::t01tab;
namespace m = kest::t01;

constexpr double kPi = 3.14159265358979323846;

Vec3 t01(const double (&parmod)[6], double tilt_deg, double x, double y, double z) {
  kest::dip_ang.tilt = tilt_deg;
  double p[6];
  std::copy(std::begin(parmod), std::end(parmod), p);
  Vec3 b;
  t01_01_(p, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

Vec3 t04(const double (&parmod)[10], double tilt_deg, double x, double y, double z) {
  kest::dip_ang.tilt = tilt_deg;
  double p[10];
  std::copy(std::begin(parmod), std::end(parmod), p);
  Vec3 b;
  t04_s_(p, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

double norm(const Vec3& b) { return std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z); }


// Quiet and storm driver sets.
constexpr double kT01Quiet[6] = {2.0, -10.0, 1.5, -1.0, 2.0, 3.0};

// Counts and the published telling values of every table: a shifted line or
// a swapped file fails here.
TEST(Tsyganenko01Tables, CountsAndTellingValues) {
  EXPECT_EQ(std::size(tab::t01_coef), 43u);
  EXPECT_EQ(std::size(tab::t04_coef), 69u);
  EXPECT_EQ(std::size(tab::shlcar3x3), 50u);
  EXPECT_EQ(std::size(tab::tail_shield_1), 60u);
  EXPECT_EQ(std::size(tab::tail_shield_2), 60u);
  EXPECT_EQ(std::size(tab::cone_r1_m1), 31u);
  EXPECT_EQ(std::size(tab::birk_shield_r2_m2), 86u);
  EXPECT_EQ(std::size(tab::shield_src_table), 86u);
  EXPECT_EQ(std::size(tab::shield_prc_table), 86u);
  struct Row {
    const double* table;
    int k;  // entry number, from 1
    double value;
  } rows[] = {
      // 2001 coefficient set
      {tab::t01_coef, 1, 1.0}, {tab::t01_coef, 2, 2.48341}, {tab::t01_coef, 5, -0.08796},
      {tab::t01_coef, 15, 0.18933}, {tab::t01_coef, 23, -0.02492}, {tab::t01_coef, 24, 0.06816},
      {tab::t01_coef, 34, 41.60182}, {tab::t01_coef, 39, 0.1579}, {tab::t01_coef, 40, 8.94335},
      {tab::t01_coef, 41, 28.3128}, {tab::t01_coef, 43, 0.38013},
      // 2004 coefficient set (original release)
      {tab::t04_coef, 2, 5.19884}, {tab::t04_coef, 3, 0.923524}, {tab::t04_coef, 5, 0.0},
      {tab::t04_coef, 12, 0.0}, {tab::t04_coef, 20, 0.457468}, {tab::t04_coef, 23, 0.154269},
      {tab::t04_coef, 27, 64.3312}, {tab::t04_coef, 36, 1.93625}, {tab::t04_coef, 38, 1.29533},
      {tab::t04_coef, 42, 75.0127}, {tab::t04_coef, 44, 4.43561}, {tab::t04_coef, 69, 0.564247},
      // magnetopause shielding of the dipole
      {tab::shlcar3x3, 1, -901.2327248}, {tab::shlcar3x3, 2, 895.8011176},
      {tab::shlcar3x3, 19, -150.4874688}, {tab::shlcar3x3, 20, 2.669338538},
      {tab::shlcar3x3, 35, 3.536082962}, {tab::shlcar3x3, 36, -3.222069852},
      {tab::shlcar3x3, 37, 9.620648151}, {tab::shlcar3x3, 42, 6.982039615},
      {tab::shlcar3x3, 46, 15.73319647}, {tab::shlcar3x3, 49, 0.08385953499},
      {tab::shlcar3x3, 50, 0.3477844929},
      // tail shielding
      {tab::tail_shield_1, 1, -25.45869857}, {tab::tail_shield_1, 2, 57.3589908},
      {tab::tail_shield_1, 51, 11.75673963}, {tab::tail_shield_1, 55, 27.59044809},
      {tab::tail_shield_1, 56, 6.677425469}, {tab::tail_shield_1, 60, 24.53577264},
      {tab::tail_shield_2, 1, -287187.1962}, {tab::tail_shield_2, 2, 4970.499233},
      {tab::tail_shield_2, 51, 14.75567902}, {tab::tail_shield_2, 60, 11.67828167},
      // Birkeland cones
      {tab::cone_r1_m1, 1, 0.161806835}, {tab::cone_r1_m1, 2, -0.1797957553},
      {tab::cone_r1_m1, 31, 0.7113544659}, {tab::cone_r1_m2, 1, 0.705802694},
      {tab::cone_r1_m2, 31, 0.5567714182}, {tab::cone_r2_m1, 2, -0.2320034273},
      {tab::cone_r2_m1, 31, 0.886788002}, {tab::cone_r2_m2, 1, 0.4036015198},
      {tab::cone_r2_m2, 31, 0.724799743},
      // Birkeland shielding
      {tab::birk_shield_r1_m1, 1, 46488.84663}, {tab::birk_shield_r1_m1, 3, -23210.09824},
      {tab::birk_shield_r1_m1, 72, 101.5196856}, {tab::birk_shield_r1_m1, 73, 59.41537992},
      {tab::birk_shield_r1_m1, 86, -0.05841594319}, {tab::birk_shield_r1_m2, 76, 21.47490989},
      {tab::birk_shield_r1_m2, 85, 0.1379899178}, {tab::birk_shield_r2_m1, 79, 12.05124381},
      {tab::birk_shield_r2_m1, 84, 2.515223491}, {tab::birk_shield_r2_m2, 73, 159.3532209},
      {tab::birk_shield_r2_m2, 86, 0.06859991529},
      // ring-current shielding (symmetric: original release)
      {tab::shield_src_table, 1, 1675.694858}, {tab::shield_src_table, 2, 1780.006388},
      {tab::shield_src_table, 72, 0.7898988697}, {tab::shield_src_table, 75, 35.16822497},
      {tab::shield_src_table, 86, 0.6564043111}, {tab::shield_prc_table, 1, -64820.58481},
      {tab::shield_prc_table, 2, -63965.62048}, {tab::shield_prc_table, 72, 18.67728847},
      {tab::shield_prc_table, 75, 644.762097}, {tab::shield_prc_table, 85, -0.0177583937},
  };
  for (const Row& r : rows) EXPECT_EQ(r.table[r.k - 1], r.value) << "entry " << r.k;
}

// A run of consecutive entries of a table, numbered from 1.
struct Run {
  const double* table;
  int first;
  std::vector<double> values;
};

void expect_runs(const std::vector<Run>& runs, const char* what) {
  for (const Run& r : runs)
    for (std::size_t i = 0; i < r.values.size(); ++i)
      EXPECT_EQ(r.table[r.first - 1 + static_cast<int>(i)], r.values[i])
          << what << ": entry " << r.first + static_cast<int>(i);
}

TEST(Tsyganenko01Published, CoefficientSetOf2001) {
  const double* a = tab::t01_coef;
  expect_runs({{a, 1, {1.0}},
               {a, 2, {2.48341, 0.58315, 0.31917, -0.08796}},
               {a, 6, {-1.17266, 3.57478, -0.06143, -0.01113}},
               {a, 10, {0.70924, -0.01675, -0.46056}},
               {a, 13, {-0.87754, -0.03025, 0.18933}},
               {a, 16, {0.28089, 0.16636, -0.02932, 0.02592, -0.23537, -0.07659, 0.09117, -0.02492}},
               {a, 24, {0.06816, 0.55417}},
               {a, 26, {0.68918, -0.04604}},
               {a, 28, {2.33521, 3.90147}},
               {a, 30, {1.28978, 0.03139}},
               {a, 32, {0.98751, 0.21824}},
               {a, 34, {41.60182}},
               {a, 35, {1.12761, 0.01376, 1.02751, 0.02969}},
               {a, 39, {0.1579, 8.94335, 28.3128, 1.24364, 0.38013}}},
              "2001 set");
}

TEST(Tsyganenko01Published, CoefficientSetOf2004) {
  const double* a = tab::t04_coef;
  expect_runs({{a, 1, {1.0}},
               {a, 2, {5.19884, 0.923524, 8.68111, 0.0}},
               {a, 6, {-6.44922, 11.3109, -3.84555, 0.0}},
               {a, 10, {0.558081, 0.937044, 0.0}},
               {a, 13, {0.772433, 0.687241, 0.0}},
               {a, 16, {0.320369, 1.22531, -0.0432246, -0.382436}},
               {a, 20, {0.457468, 0.741917, 0.227194, 0.154269}},
               {a, 24, {5.75196, 22.3113, 10.3526, 64.3312}},
               {a, 28, {1.01977, -0.0200859, 0.971643, 0.0295525}},
               {a, 32, {1.01032, 0.215561, 1.50059, 0.0730898}},
               {a, 36, {1.93625, 1.74545, 1.29533}},
               {a, 39, {0.714744, 0.391687, 3.31283, 75.0127, 6.36283, 4.43561}},
               {a, 69, {0.564247}}},
              "2004 set");
}

TEST(Tsyganenko01Published, ShieldingScalesAndTiltFactors) {
  // dipole shielding (18 harmonics)
  expect_runs({{tab::shlcar3x3, 1, {-901.2327248, 895.8011176}},
               {tab::shlcar3x3, 19, {-150.4874688, 2.669338538}},
               {tab::shlcar3x3, 35, {3.536082962, -3.222069852}},
               {tab::shlcar3x3, 37,
                {9.620648151, 6.082014949, 27.75216226, 12.44199571, 5.122226936, 6.982039615,
                 20.12149582, 6.150973118, 4.663639687, 15.73319647, 2.303504968, 5.840511214,
                 0.08385953499, 0.3477844929}}},
              "dipole shielding");
  // tail shielding (25 harmonics each)
  expect_runs({{tab::tail_shield_1, 1, {-25.45869857, 57.3589908}},
               {tab::tail_shield_1, 51,
                {11.75673963, 13.60497313, 4.69192706, 18.20923547, 27.59044809, 6.677425469,
                 1.398283308, 2.839005878, 31.24817706, 24.53577264}},
               {tab::tail_shield_2, 1, {-287187.1962, 4970.499233}},
               {tab::tail_shield_2, 51,
                {14.75567902, 20.7563819, 59.78601609, 16.86431444, 32.58482365, 23.69472951,
                 17.24977936, 13.64902647, 68.40989058, 11.67828167}}},
              "tail shielding");
  // Birkeland shielding: p1..p3, r1..r3, q1..q3, s1..s3, t1, t2 of each set
  expect_runs({{tab::birk_shield_r1_m1, 1, {46488.84663, -15541.95244, -23210.09824}},
               {tab::birk_shield_r1_m1, 72,
                {101.5196856, 59.41537992, 41.18892281, 80.861012, 3.066809418, 7.893523804,
                 30.56212082, 10.36861082, 8.222335945, 19.97575641, 2.050148531, 4.992657093,
                 2.300564232, 0.2256245602, -0.05841594319}},
               {tab::birk_shield_r1_m2, 73,
                {145.0262164, 70.73187036, 85.51110098, 21.47490989, 24.34554406, 31.34405345,
                 4.655207476, 5.747889264, 7.802304187, 1.844169801, 4.86725455, 2.941393119,
                 0.1379899178, 0.06607020029}},
               {tab::birk_shield_r2_m1, 73,
                {58.54144539, 67.4522685, 97.92374406, 4.75244976, 10.46824379, 32.9185611,
                 12.05124381, 9.962933904, 15.91258637, 1.804233877, 6.578149088, 2.515223491,
                 0.1930034238, -0.02261109942}},
               {tab::birk_shield_r2_m2, 73,
                {159.3532209, 76.34445954, 84.74398828, 12.76722651, 27.63870691, 32.69873634,
                 5.145153451, 6.310949163, 6.996159733, 1.971629939, 4.436299219, 2.904964304,
                 0.1486276863, 0.06859991529}}},
              "Birkeland shielding");
  // ring-current shielding
  expect_runs({{tab::shield_src_table, 1, {1675.694858, 1780.006388}},
               {tab::shield_src_table, 72,
                {0.7898988697, 7.970609948, 7.981216562, 35.16822497, 12.45651654, 1.689755359,
                 3.678712366, 23.66117284, 6.987136092, 6.886678677, 20.91245928, 1.650064156,
                 3.474068566, 0.3474715765, 0.6564043111}},
               {tab::shield_prc_table, 1, {-64820.58481, -63965.62048}},
               {tab::shield_prc_table, 72,
                {18.67728847, 9.451290614, 9.313661792, 644.762097, 418.2515954, 7.183754387,
                 35.62128817, 19.43180682, 39.57218411, 15.69384715, 7.123215241, 2.300635346,
                 21.90881131, -0.0177583937, 0.399634671}}},
              "ring-current shielding");
  // Birkeland cones: amplitude, first deformation entry, half-angle
  const double* cones[4] = {tab::cone_r1_m1, tab::cone_r1_m2, tab::cone_r2_m1, tab::cone_r2_m2};
  const double want[4][3] = {{0.161806835, -0.1797957553, 0.7113544659},
                             {0.705802694, -0.2845938535, 0.5567714182},
                             {0.1278764024, -0.2320034273, 0.886788002},
                             {0.4036015198, -0.3302974212, 0.724799743}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(cones[k][0], want[k][0]) << "cone set " << k;
    EXPECT_EQ(cones[k][1], want[k][1]) << "cone set " << k;
    EXPECT_EQ(cones[k][30], want[k][2]) << "cone set " << k;
  }
}

// ---- Shielding on the model magnetopause --------------------------------

// sigma of the model magnetopause (pressure factor 1) at a point, after
// taking out the bending of the tail sheet by the tilt (hinging distance of
// the 2001 model).
double mp_sigma(double psi, double x, double y, double z) {
  const double r = std::sqrt(x * x + y * y + z * z);
  double xu = x, zu = z;
  for (int pass = 0; pass < 100; ++pass) {
    const double rh = 8.94335 - 5.2 * (zu / r) * (zu / r);
    const double s = std::sin(psi) / std::pow(1.0 + std::pow(r / rh, 3), 0.33333333);
    const double c = std::sqrt(1.0 - s * s);
    const double zn = x * s + z * c, xn = x * c - z * s;
    const double d = std::fabs(zn - zu) + std::fabs(xn - xu);
    xu = xn;
    zu = zn;
    if (d <= 1e-9) break;
  }
  const double a = 34.586, xm = std::max(a + xu - 3.4397, 0.0);
  const double big = a * a + y * y + zu * zu + xm * xm;
  return std::sqrt((big + std::sqrt(big * big - 4.0 * a * a * xm * xm)) / (2.0 * a * a));
}

// Points of the magnetopause sigma = 1.196 sunward of x = -15 with their unit
// normals, on rays from the origin.
struct SurfacePoint {
  double x, y, z, nx, ny, nz;
};
std::vector<SurfacePoint> magnetopause(double psi) {
  std::vector<SurfacePoint> pts;
  for (double th = 0.15; th < 2.1; th += 0.3) {
    for (double az = 0.3; az < 6.2; az += 0.6) {
      const double ux = std::cos(th), uy = std::sin(th) * std::cos(az), uz = std::sin(th) * std::sin(az);
      double lo = 1.0, hi = 60.0;
      for (int it = 0; it < 60; ++it) {
        const double mid = 0.5 * (lo + hi);
        (mp_sigma(psi, mid * ux, mid * uy, mid * uz) < 1.196 ? lo : hi) = mid;
      }
      SurfacePoint p{lo * ux, lo * uy, lo * uz, 0, 0, 0};
      const double h = 1e-5;
      p.nx = mp_sigma(psi, p.x + h, p.y, p.z) - mp_sigma(psi, p.x - h, p.y, p.z);
      p.ny = mp_sigma(psi, p.x, p.y + h, p.z) - mp_sigma(psi, p.x, p.y - h, p.z);
      p.nz = mp_sigma(psi, p.x, p.y, p.z + h) - mp_sigma(psi, p.x, p.y, p.z - h);
      const double n = std::sqrt(p.nx * p.nx + p.ny * p.ny + p.nz * p.nz);
      p.nx /= n;
      p.ny /= n;
      p.nz /= n;
      if (p.x >= -15.0) pts.push_back(p);
    }
  }
  return pts;
}

// The shielding fields cancel the normal component of their sources on the
// model magnetopause: the dipole's to about 2 % of its field at zero tilt
// and 4 % at 20 degrees, the symmetric ring current's, the (unrotated)
// partial ring current's and the tail modes' to a few per cent of their
// normal component (rms over the surface); the
// Birkeland fields are shielded more loosely (residual 0.2 to 0.6 of the
// unshielded normal component, rms). A wrong harmonic order, sign or tilt
// frame gives residuals of the order of the field or more.
TEST(Tsyganenko01Modules, ShieldingOnTheMagnetopause) {
  for (double psi : {0.0, 0.35}) {
    double d2 = 0.0, s2[2] = {0, 0}, u2[2] = {0, 0}, b2[4] = {0, 0, 0, 0}, c2[4] = {0, 0, 0, 0};
    double t2[2] = {0, 0}, f2[2] = {0, 0};
    double worst_dipole = 0.0;
    for (const SurfacePoint& p : magnetopause(psi)) {
      auto n = [&p](const Vec3& v) { return v.x * p.nx + v.y * p.ny + v.z * p.nz; };
      const Vec3 d = m::dipole_01(Model::t04, psi, p.x, p.y, p.z);
      const Vec3 sh = m::shlcar3x3(p.x, p.y, p.z, psi);
      worst_dipole = std::max(worst_dipole, std::fabs(n(d) + n(sh)) / norm(d));
      d2 += n(d) * n(d);

      kest::rcpar = kest::Rcpar{1.25, 0.95, 0.0};
      Vec3 src, prc, usrc, uprc;
      m::full_rc(psi, p.x, p.y, p.z, src, prc);
      m::src_prc(1.25, 0.95, 0.0, psi, p.x, p.y, p.z, usrc, uprc);
      s2[0] += n(src) * n(src);
      s2[1] += n(prc) * n(prc);
      u2[0] += n(usrc) * n(usrc);
      u2[1] += n(uprc) * n(uprc);

      if (psi == 0.0) {
        // tail modes (flat at zero tilt): sheet plus shielding against the
        // sheet alone, in each mode's own scaled frame
        kest::tail = kest::Tail{0.6, 0.0, 2.3, 3.9};
        Vec3 t[2];
        m::unwarped(p.x, p.y, p.z, t[0], t[1]);
        const double alpha[2] = {1.1, 0.25}, offset[2] = {6.0, 4.0}, dx[2] = {1.0, 0.0}, shift[2] = {0.6, 0.0};
        for (int k = 0; k < 2; ++k) {
          const Vec3 f = m::taildisk(alpha[k] * 2.3, dx[k], 3.9,
                                     (p.x - offset[k] - shift[k]) * alpha[k] + 12.0 * (alpha[k] - 1.0),
                                     alpha[k] * p.y, alpha[k] * p.z);
          t2[k] += n(t[k]) * n(t[k]);
          f2[k] += n(f) * n(f);
        }
      }

      kest::birkpar = kest::Birkpar{1.13, 1.04};
      Vec3 b[4];
      m::birk_tot(Model::t01, psi, p.x, p.y, p.z, b);
      for (int k = 0; k < 4; ++k) {
        kest::dphi_b_rho0.kappa = k < 2 ? 1.13 : 1.04;
        const Vec3 u = m::birk_1n2(Model::t01, k < 2 ? 1 : 2, k % 2 + 1, psi, p.x, p.y, p.z);
        b2[k] += n(b[k]) * n(b[k]);
        c2[k] += n(u) * n(u);
      }
    }
    EXPECT_LT(worst_dipole, psi == 0.0 ? 0.025 : 0.05) << psi;
    EXPECT_GT(d2, 0.0);
    EXPECT_LT(std::sqrt(s2[0] / u2[0]), 0.03) << psi;
    EXPECT_LT(std::sqrt(s2[1] / u2[1]), 0.05) << psi;
    for (int k = 0; k < 4; ++k) EXPECT_LT(std::sqrt(b2[k] / c2[k]), 0.75) << psi << " " << k;
    if (psi == 0.0) {
      EXPECT_LT(std::sqrt(t2[0] / f2[0]), 0.1);
      EXPECT_LT(std::sqrt(t2[1] / f2[1]), 0.05);
    }
  }
}

// Outside the magnetopause on the x axis (zero tilt, By = 0): the penetrated
// IMF minus the model dipole, 30115/x^3 nT at the point.
TEST(Tsyganenko01Models, OutsideMagnetopauseIsImfMinusDipole) {
  const double x = 13.0, bz = 4.0;  // kappa = 1: sigma = 1 + (13 - 3.4397)/34.586 = 1.2764
  const double dip = 30115.0 / (x * x * x);
  const double p01[6] = {2.0, -5.0, 0.0, bz, 1.0, 2.0};
  const Vec3 a = t01(p01, 0.0, x, 0.0, 0.0);
  EXPECT_NEAR(a.x, 0.0, 1e-12);
  EXPECT_NEAR(a.y, 0.0, 1e-12);
  EXPECT_NEAR(a.z, 0.06816 * bz - dip, 1e-9);
  const double p04[10] = {2.0, -5.0, 0.0, bz, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  const Vec3 b = t04(p04, 0.0, x, 0.0, 0.0);
  EXPECT_NEAR(b.z, 0.457468 * bz - dip, 1e-9);
  // By = Bz = 0: the 2001 penetration angle is 0; only the dipole remains.
  const double p0[6] = {2.0, -5.0, 0.0, 0.0, 1.0, 2.0};
  EXPECT_NEAR(t01(p0, 0.0, x, 0.0, 0.0).z, -dip, 1e-9);
  // By > 0, Bz = 0: angle pi/2, factor A(24) + A(25)/2 on By.
  const double py[6] = {2.0, -5.0, 3.0, 0.0, 1.0, 2.0};
  EXPECT_NEAR(t01(py, 0.0, x, 0.0, 0.0).y, (0.06816 + 0.55417 * 0.5) * 3.0, 1e-9);
}

// The field is continuous through the boundary layer (sigma = s0 -+ delta),
// and the 2004 layer is wider: at sigma = s0 + 0.004 the 2001 field is the
// outside field while the 2004 one is still blended.
TEST(Tsyganenko01Models, BoundaryLayer) {
  auto x_at = [](double sigma) { return 3.4397 + 34.586 * (sigma - 1.0); };  // kappa = 1, axis
  const double p01[6] = {2.0, -20.0, 0.0, 2.0, 1.0, 2.0};
  const double p04[10] = {2.0, -20.0, 0.0, 2.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  const double s0 = 1.196;
  for (double edge : {s0 - 0.003, s0 + 0.003}) {
    const Vec3 a = t01(p01, 0.0, x_at(edge) - 1e-9, 0.0, 0.0);
    const Vec3 b = t01(p01, 0.0, x_at(edge) + 1e-9, 0.0, 0.0);
    EXPECT_NEAR(a.z, b.z, 1e-6) << edge;
  }
  for (double edge : {s0 - 0.005, s0 + 0.005}) {
    const Vec3 a = t04(p04, 0.0, x_at(edge) - 1e-9, 0.0, 0.0);
    const Vec3 b = t04(p04, 0.0, x_at(edge) + 1e-9, 0.0, 0.0);
    EXPECT_NEAR(a.z, b.z, 1e-6) << edge;
  }
  const double x = x_at(s0 + 0.004), dip = 30115.0 / (x * x * x);
  EXPECT_NEAR(t01(p01, 0.0, x, 0.0, 0.0).z, 0.06816 * 2.0 - dip, 1e-9);
  EXPECT_GT(std::fabs(t04(p04, 0.0, x, 0.0, 0.0).z - (0.457468 * 2.0 - dip)), 0.05);
}

// The records written by the module sums, from the coefficient sets by hand.
TEST(Tsyganenko01Models, ParameterRecords) {
  // 2001, Pdyn 2 (kappa 1), Dst such that D* = 30, V2 = 3.
  const double pd = 2.0, dst = (30.0 + 13.0 * std::sqrt(pd)) / 0.8;
  const double p01[6] = {pd, dst, 0.5, -1.0, 2.0, 3.0};
  t01(p01, 10.0, -5.0, 1.0, 1.0);
  EXPECT_DOUBLE_EQ(kest::rh0.rh0, 8.94335);
  EXPECT_DOUBLE_EQ(kest::g.g, 28.3128);
  EXPECT_DOUBLE_EQ(kest::tail.mode1_shift, 0.68918 - 0.04604 * 3.0);
  EXPECT_EQ(kest::tail.mode2_shift, 0.0);
  EXPECT_DOUBLE_EQ(kest::tail.half_thickness, 2.33521);
  EXPECT_DOUBLE_EQ(kest::tail.flank_growth, 3.90147);
  EXPECT_DOUBLE_EQ(kest::birkpar.kappa1, 1.12761 + 0.01376 * 3.0);
  EXPECT_DOUBLE_EQ(kest::birkpar.kappa2, 1.02751 + 0.02969 * 3.0);
  EXPECT_NEAR(kest::rcpar.src_scale, 1.28978 * std::pow(20.0 / 30.0, 0.03139), 1e-13);
  EXPECT_NEAR(kest::rcpar.prc_scale, 0.98751 * std::pow(20.0 / 30.0, 0.21824), 1e-13);
  EXPECT_NEAR(kest::rcpar.prc_angle, 1.5707963 * std::tanh(30.0 / 41.60182), 1e-13);
  EXPECT_DOUBLE_EQ(kest::dphi_b_rho0.kappa, kest::birkpar.kappa2);

  // 2004, D* = 30 uses Z = 20 in the ring-current and Birkeland scales;
  // W1 = 0 gives half-thickness A(36) + A(69).
  const double p04[10] = {pd, dst, 0.5, -1.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  t04(p04, 10.0, -5.0, 1.0, 1.0);
  EXPECT_DOUBLE_EQ(kest::rh0_tsyg04.rh0, 7.5);
  EXPECT_DOUBLE_EQ(kest::g.g, 35.0);
  const double zt = std::pow(20.0, 0.3700000047683716);
  EXPECT_NEAR(kest::tail.mode1_shift, 5.75196 - 22.3113 / zt, 1e-13);
  EXPECT_NEAR(kest::tail.mode2_shift, 10.3526 - 64.3312 / zt, 1e-13);
  EXPECT_DOUBLE_EQ(kest::tail.half_thickness, 1.93625 + 0.564247);
  EXPECT_EQ(kest::tail.flank_growth, 4.7);
  EXPECT_DOUBLE_EQ(kest::birkpar.kappa1, 1.01032);
  EXPECT_DOUBLE_EQ(kest::birkpar.kappa2, 1.50059);
  EXPECT_DOUBLE_EQ(kest::rcpar.src_scale, 1.01977);
  EXPECT_DOUBLE_EQ(kest::rcpar.prc_scale, 0.971643);
  EXPECT_EQ(kest::rcpar.prc_angle, 1.29533);

  // 2004 storm: D* = -100 and Pdyn 4 scale everything by |D*|/20 and kappa.
  const double pd2 = 4.0, dst2 = (-100.0 + 13.0 * std::sqrt(pd2)) / 0.8;
  const double p04s[10] = {pd2, dst2, 0.5, -1.0, 3.0, 1.0, 1.0, 1.0, 1.0, 1.0};
  t04(p04s, 10.0, -5.0, 1.0, 1.0);
  const double kappa = std::pow(pd2 / 2.0, 0.154269);
  EXPECT_NEAR(kest::birkpar.kappa1, 1.01032 * std::pow(5.0, 0.215561), 1e-13);
  EXPECT_NEAR(kest::rcpar.src_scale, 1.01977 * std::pow(0.2, -0.0200859) * kappa, 1e-13);
  EXPECT_NEAR(kest::tail.half_thickness, 1.93625 * std::exp(-3.0 / 1.74545) + 0.564247, 1e-13);
}

// Inside the magnetopause the sum is the modules at the scaled point weighted
// by the amplitudes of the coefficient sets (written out here from the
// published sets, entry by entry): a swapped coefficient or driver fails.
TEST(Tsyganenko01Models, AmplitudesOfTheModules) {
  const double tilt = 14.0, psi = tilt * kPi / 180.0;
  const double x = -7.3, y = 2.2, z = 1.4;
  auto modules = [&](Model mdl, double kappa, Vec3& c, Vec3& t1, Vec3& t2, Vec3 r[4], Vec3& s,
                     Vec3& p) {
    const double X = kappa * x, Y = kappa * y, Z = kappa * z;
    const Vec3 c0 = m::shlcar3x3(X, Y, Z, psi);
    c = Vec3{c0.x * kappa * kappa * kappa, c0.y * kappa * kappa * kappa, c0.z * kappa * kappa * kappa};
    m::deformed(mdl, psi, X, Y, Z, t1, t2);
    m::birk_tot(mdl, psi, X, Y, Z, r);
    m::full_rc(psi, X, Y, Z, s, p);
  };
  {
    const double pd = 2.7, dst = -23.0, by = 1.2, bz = -2.5, v1 = 2.3, v2 = 4.1;
    const double p01[6] = {pd, dst, by, bz, v1, v2};
    const Vec3 got = t01(p01, tilt, x, y, z);  // also leaves the records of this call
    const double ds = 0.8 * dst - 13.0 * std::sqrt(pd), pp = pd / 2.0;
    const double kappa = std::pow(pp, 0.1579);
    Vec3 c, t1, t2, r[4], s, p;
    modules(Model::t01, kappa, c, t1, t2, r, s, p);
    const double theta = std::atan2(by, bz);
    const double f = 0.06816 + 0.55417 * std::sin(theta / 2) * std::sin(theta / 2);
    const double at1 = 2.48341 + 0.58315 * std::pow(pp, 1.24364) + 0.31917 * v1 - 0.08796 * ds;
    const double at2 = -1.17266 + 3.57478 * std::pow(pp, 0.38013) - 0.06143 * v1 - 0.01113 * ds;
    const double as = 0.70924 - 0.01675 * ds - 0.46056 * std::sqrt(pd);
    const double ap = -0.87754 - 0.03025 * ds + 0.18933 * std::sqrt(pd);
    const double a11 = 0.28089 + 0.16636 * v2, a12 = -0.02932 + 0.02592 * v2;
    const double a21 = -0.23537 - 0.07659 * v2, a22 = 0.09117 - 0.02492 * v2;
    auto want = [&](double Vec3::*k, double h) {
      return c.*k + at1 * t1.*k + at2 * t2.*k + as * s.*k + ap * p.*k + a11 * r[0].*k +
             a12 * r[1].*k + a21 * r[2].*k + a22 * r[3].*k + f * h;
    };
    EXPECT_NEAR(got.x, want(&Vec3::x, 0.0), 1e-9 * norm(got));
    EXPECT_NEAR(got.y, want(&Vec3::y, by), 1e-9 * norm(got));
    EXPECT_NEAR(got.z, want(&Vec3::z, bz), 1e-9 * norm(got));
  }
  {
    const double pd = 3.4, dst = -85.0, by = -2.0, bz = -7.5;
    const double w[6] = {1.7, 2.6, 5.1, 11.0, 2.4, 6.3};
    const double p04[10] = {pd, dst, by, bz, w[0], w[1], w[2], w[3], w[4], w[5]};
    const Vec3 got = t04(p04, tilt, x, y, z);
    const double pp = pd / 2.0;  // D* has coefficient 0 in every 2004 amplitude
    const double kappa = std::pow(pp, 0.154269);
    Vec3 c, t1, t2, r[4], s, p;
    modules(Model::t04, kappa, c, t1, t2, r, s, p);
    auto sat = [](double v, double k) { return k * v / std::sqrt(v * v + k * k); };
    const double at1 = 5.19884 + 0.923524 * std::pow(pp, 0.741917) + 8.68111 * sat(w[0], 0.714744);
    const double at2 = -6.44922 + 11.3109 * std::pow(pp, 0.227194) - 3.84555 * sat(w[1], 0.391687);
    const double as = 0.558081 + 0.937044 * sat(w[2], 3.31283);
    const double ap = 0.772433 + 0.687241 * sat(w[3], 75.0127);
    const double a11 = 0.320369 + 1.22531 * sat(w[4], 6.36283);
    const double a21 = -0.0432246 - 0.382436 * sat(w[5], 4.43561);
    const double f = 0.457468;
    auto want = [&](double Vec3::*k, double h) {
      return c.*k + at1 * t1.*k + at2 * t2.*k + as * s.*k + ap * p.*k + a11 * r[0].*k +
             a21 * r[2].*k + f * h;
    };
    EXPECT_NEAR(got.x, want(&Vec3::x, 0.0), 1e-9 * norm(got));
    EXPECT_NEAR(got.y, want(&Vec3::y, by), 1e-9 * norm(got));
    EXPECT_NEAR(got.z, want(&Vec3::z, bz), 1e-9 * norm(got));
  }
}

// A position that is not a number (a trace gone astray) gives a
// not-a-number field at once; the unbending iteration must not run forever.
// A pressure of zero gives not-a-number too.
TEST(Tsyganenko01Models, NotANumberEndsPromptly) {
  const double nan = std::nan("");
  const double p04[10] = {2.0, -10.0, 0.0, 1.0, 0.1, 0.1, 0.2, 0.3, 0.1, 0.1};
  for (double tilt : {0.0, 20.0}) {
    EXPECT_TRUE(std::isnan(t01(kT01Quiet, tilt, nan, 1.0, 2.0).z));
    EXPECT_TRUE(std::isnan(t04(p04, tilt, -5.0, nan, 2.0).z));
    EXPECT_TRUE(std::isnan(t04(p04, tilt, -5.0, 1.0, nan).z));
  }
  const double p0[6] = {0.0, -10.0, 0.0, 1.0, 1.0, 1.0};
  EXPECT_TRUE(std::isnan(t01(p0, 10.0, -5.0, 1.0, 1.0).z));
}

// The dipole of both models has the moment 30115 nT Re^3: on the dipole
// equator at zero tilt, Bz = 30115/r^3.
TEST(Tsyganenko01Models, DipoleLaw) {
  const Vec3 q = m::dipole_01(Model::t04, 0.0, 0.0, 4.0, 0.0);
  EXPECT_NEAR(q.z, 30115.0 / 64.0, 1e-12);
  const Vec3 p = m::dipole_01(Model::t01, 0.3, 0.0, 4.0, 0.0);  // y axis: perpendicular to any tilted axis
  EXPECT_NEAR(p.z, 30115.0 / 64.0 * std::cos(0.3), 1e-12);
  EXPECT_NEAR(p.x, 30115.0 / 64.0 * std::sin(0.3), 1e-12);
}

// Quiet-time 2001 field at geostationary midnight is a tail-like depression
// of tens of nT; the dayside is compressed (positive Bz); a storm W history in
// the 2004 model deepens the nightside depression and the ring-current
// depression near the Earth to the order of |Dst|.
TEST(Tsyganenko01Models, MagnitudesForTypicalDrivers) {
  const double quiet01[6] = {2.0, -10.0, 0.0, 1.0, 1.0, 1.5};
  const double bz_night = t01(quiet01, 0.0, -6.6, 0.0, 0.0).z;
  EXPECT_LT(bz_night, -10.0);
  EXPECT_GT(bz_night, -40.0);
  const double bz_day = t01(quiet01, 0.0, 6.6, 0.0, 0.0).z;
  EXPECT_GT(bz_day, 5.0);
  EXPECT_LT(bz_day, 40.0);

  const double quiet04[10] = {2.0, -10.0, 0.0, 1.0, 0.1, 0.1, 0.2, 0.3, 0.1, 0.1};
  const double storm04[10] = {5.0, -150.0, 4.0, -12.0, 3.0, 3.5, 8.0, 20.0, 4.0, 8.0};
  const double q_night = t04(quiet04, 0.0, -6.6, 0.0, 0.0).z;
  const double s_night = t04(storm04, 0.0, -6.6, 0.0, 0.0).z;
  EXPECT_LT(q_night, -10.0);
  EXPECT_GT(q_night, -40.0);
  EXPECT_LT(s_night, q_night - 20.0);
  const double s_inner = t04(storm04, 0.0, 0.0, 3.0, 0.0).z;  // dusk, Dst -150
  EXPECT_LT(s_inner, -75.0);
  EXPECT_GT(s_inner, -450.0);
  EXPECT_LT(s_inner, t04(quiet04, 0.0, 0.0, 3.0, 0.0).z - 75.0);
}

// On the Sun-Earth line at x = x0 (the magnetopause offset 3.4397 Re at
// Pdyn 2, where the pressure scale is 1) the radicand of the magnetopause
// coordinate, (a^2 - m^2)^2 in exact arithmetic, is a difference of two
// nearly equal numbers; rounding must not take it below zero and turn the
// whole field into not-a-number. Around that point the field is smooth.
TEST(T01Magnetopause, FiniteOnTheSunEarthLineAtTheOffset) {
  const double w0[10] = {2.0, -20.0, 1.0, -2.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  const double x0 = 3.4397;
  for (int model = 0; model < 2; ++model) {
    const Vec3 ref = model == 0 ? t01(kT01Quiet, 0.0, x0 + 1e-5, 0.0, 0.0)
                                : t04(w0, 0.0, x0 + 1e-5, 0.0, 0.0);
    int bad = 0;
    for (int k = -300; k <= 300; ++k) {
      const double x = x0 * (1.0 + k * 1e-11);
      const Vec3 b = model == 0 ? t01(kT01Quiet, 0.0, x, 0.0, 0.0) : t04(w0, 0.0, x, 0.0, 0.0);
      if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.z)) {
        ++bad;
        continue;
      }
      EXPECT_NEAR(b.x, ref.x, 1e-3) << model << " " << k;
      EXPECT_NEAR(b.z, ref.z, 1e-3) << model << " " << k;
    }
    EXPECT_EQ(bad, 0) << "model " << model;
  }
}

// Reference values: from tests/reference/extfield/t01_models.py, a
// double-precision evaluation of the models' published formulas (entries,
// pressure scaling, unbending and magnetopause, amplitudes, boundary layer;
// bent and warped tail sheets with their shielding; deformed conical
// Birkeland sheets with their shielding; ring-current potentials,
// quadrupole profiles and shielding), written apart from the library and
// using only the coefficient tables of data/tsyganenko. The rows below agree
// with it to better than 3e-12 of |B| (the Birkeland cones differentiate with
// steps of 1e-6, which amplifies rounding in both); the tolerance is 1e-9 of
// |B|. A wrong coefficient, a dropped term or a swapped record changes the
// field by 1e-6 of |B| or more.
constexpr double kTol = 1e-9;

// Quiet to storm drivers, night side, flanks, the dayside at large tilt, the
// tailward limit x = -15 at the largest tilt and pressure, zero tilt, and one
// point inside the boundary layer of the magnetopause (last row).
TEST(T01Reference, Model2001) {
  const struct {
    double parmod[6];  // Pdyn, Dst, By, Bz, G1 (or G2), G2 (or G3)
    double tilt;       // degrees
    double x, y, z;    // GSM, Re
    double b[3];       // GSM, nT
  } rows[] = {
      {{2.0, -30.0, 3.0, -5.0, 4.0, 6.0}, 10.0, -6.6, 0.5, 0.3,
       {-22.06421475548165, 2.3516258730176074, -39.2925576163504}},
      {{1.2, -80.0, -6.0, -12.0, 10.0, 20.0}, 30.0, -10.0, -3.0, 4.5,
       {17.965678104163345, 3.2266791400970716, -23.803455781511317}},
      {{5.0, 15.0, 4.0, 6.0, 1.0, 2.0}, -25.0, 3.0, -2.0, 1.5,
       {-7.5932476315557365, -0.7443394331111868, 14.878593202726663}},
      {{8.0, -250.0, 15.0, -18.0, 30.0, 45.0}, -35.0, -14.5, 4.0, -2.0,
       {67.59374174073433, -3.344105251063919, 19.831313649221958}},
      {{0.5, -5.0, -2.0, 3.0, 2.0, 3.0}, 0.0, 4.0, 0.0, 2.5,
       {-1.1773989238348872, -0.4050922758305115, -14.9043642863854}},
      {{3.0, -40.0, 5.0, -4.0, 6.0, 8.0}, 12.0, 2.0, 12.615, 1.5,
       {12.1820252393285, -3.3198824020126043, 7.201175320680038}},
  };
  int row = 0;
  for (const auto& r : rows) {
    kest::dip_ang.tilt = r.tilt;
    double p[6], x = r.x, y = r.y, z = r.z;
    for (int k = 0; k < 6; ++k) p[k] = r.parmod[k];
    Vec3 b;
    t01_01_(p, &x, &y, &z, &b.x, &b.y, &b.z);
    ext_test::expect_field(b, r.b, kTol, "t01_01 row " + std::to_string(row++));
  }
}

// The same points for the 2004 model; row 3 has all W = 0 and a positive Dst,
// the last row lies inside the wider boundary layer of this model.
TEST(T01Reference, Model2004) {
  const struct {
    double parmod[10];  // Pdyn, Dst, By, Bz, W1..W6
    double tilt;
    double x, y, z;
    double b[3];
  } rows[] = {
      {{2.0, -30.0, 3.0, -5.0, 0.5, 0.8, 0.4, 1.5, 0.6, 1.2}, 10.0, -6.6, 0.5, 0.3,
       {-26.37607933027305, 1.6454931457949795, -47.179913159244805}},
      {{3.5, -200.0, -6.0, -15.0, 6.0, 9.0, 5.0, 12.0, 4.0, 10.0}, 30.0, -10.0, -3.0, 4.0,
       {84.70450112103644, 1.7890876792151387, -4.180280455824759}},
      {{0.7, 18.0, 2.0, 4.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, -25.0, 3.0, -2.0, 1.5,
       {4.650264973351234, 0.8275200089923456, -11.900930033108418}},
      {{9.0, -300.0, 20.0, -20.0, 8.0, 12.0, 8.0, 15.0, 8.0, 15.0}, -35.0, -14.5, 4.0, -2.0,
       {61.7387918672028, 0.6995927736077618, 17.54994806336255}},
      {{0.5, -5.0, -2.0, 3.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 0.0, 4.0, 0.0, 2.5,
       {-8.748350102047361, 1.2367576407000822, -41.98733787962081}},
      {{3.0, -40.0, 5.0, -4.0, 1.0, 2.0, 1.0, 2.0, 1.0, 2.0}, 12.0, 2.0, 12.59, 1.0,
       {13.50947831588589, -5.439273594627224, 11.053038899920445}},
  };
  int row = 0;
  for (const auto& r : rows) {
    kest::dip_ang.tilt = r.tilt;
    double p[10], x = r.x, y = r.y, z = r.z;
    for (int k = 0; k < 10; ++k) p[k] = r.parmod[k];
    Vec3 b;
    t04_s_(p, &x, &y, &z, &b.x, &b.y, &b.z);
    ext_test::expect_field(b, r.b, kTol, "t04_s row " + std::to_string(row++));
  }
}

constexpr double kFill = -1.0e31;

struct Call {
  int kext = 9;
  int options[5] = {0, 0, 0, 0, 0};
  int sysaxes = 2;  // GSM
  int iyr = 2004, idoy = 100;
  double ut = 3600.0;
  double x[3] = {-6.6, 0.5, 0.3};
  double maginput[25] = {};
  double b[3] = {1.0, 2.0, 3.0};
  double blocal = 4.0;
  Call() {
    maginput[1] = -12.0;  // Dst
    maginput[4] = 2.3;    // Pdyn
    maginput[5] = 1.5;    // By
    maginput[6] = -2.0;   // Bz
    maginput[7] = 1.1;    // G1
    maginput[8] = 3.4;    // G2
    maginput[9] = 7.9;    // G3
    for (int k = 0; k < 6; ++k) maginput[10 + k] = 0.4 + 0.3 * k;  // W1..W6
  }
  void run() {
    get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x[0], &x[1], &x[2], maginput, b, &blocal);
  }
};

// The external part of the field (total minus the internal field alone),
// rotated to GSM, is the model called directly with the drivers in the slots
// of its code: G1, G2 for 9; G2, G3 for 10; W1..W6 for 11.
TEST(Tsyganenko01Field, DriverSlotsAndFrame) {
  for (int kext : {9, 10, 11}) {
    Call c;
    c.kext = kext;
    c.run();
    ASSERT_NE(c.blocal, kFill) << kext;
    Call c0 = c;
    c0.kext = 0;
    c0.run();
    double dgeo[3] = {c.b[0] - c0.b[0], c.b[1] - c0.b[1], c.b[2] - c0.b[2]}, dgsm[3];
    geo_gsm_(dgeo, dgsm);  // axes of the time, left by the calls

    const double* m = c.maginput;
    double x = c.x[0], y = c.x[1], z = c.x[2], e[3];
    if (kext == 11) {
      double p[10] = {m[4], m[1], m[5], m[6], m[10], m[11], m[12], m[13], m[14], m[15]};
      t04_s_(p, &x, &y, &z, &e[0], &e[1], &e[2]);
    } else {
      double p[6] = {m[4], m[1], m[5], m[6], kext == 9 ? m[7] : m[8], kext == 9 ? m[8] : m[9]};
      t01_01_(p, &x, &y, &z, &e[0], &e[1], &e[2]);
    }
    const double tol = 1e-8 * std::hypot(e[0], e[1], e[2]) + 1e-8;
    EXPECT_NEAR(dgsm[0], e[0], tol) << kext;
    EXPECT_NEAR(dgsm[1], e[1], tol) << kext;
    EXPECT_NEAR(dgsm[2], e[2], tol) << kext;
    // the model adds tens of nT at geostationary midnight
    EXPECT_GT(std::hypot(e[0], e[1], e[2]), 5.0) << kext;
  }
  // Codes 9 and 10 differ when G1 and G3 differ.
  Call a, b;
  b.kext = 10;
  a.run();
  b.run();
  EXPECT_NE(a.b[2], b.b[2]);
}

// A point tailward of x_GSM = -15 is refused (fill values), at any distance
// from the x axis; one just sunward of it is evaluated.
TEST(Tsyganenko01Field, TailwardLimit) {
  for (int kext : {9, 10, 11}) {
    for (const double yz : {0.0, 6.0}) {
      Call in, out;
      in.kext = out.kext = kext;
      in.x[0] = -14.99;
      out.x[0] = -15.01;
      in.x[1] = out.x[1] = yz;
      in.x[2] = out.x[2] = -0.5 * yz;
      in.run();
      out.run();
      EXPECT_NE(in.blocal, kFill) << kext;
      EXPECT_TRUE(std::isfinite(in.blocal)) << kext;
      EXPECT_EQ(out.blocal, kFill) << kext;
      EXPECT_EQ(out.b[0], kFill) << kext;
      EXPECT_EQ(out.b[1], kFill) << kext;
      EXPECT_EQ(out.b[2], kFill) << kext;
    }
  }
}

// Code 9 tests its drivers against inclusive ranges (fill outside); code 10
// and 11 take the same values untested.
TEST(Tsyganenko01Field, ValidityRangesOfCode9) {
  struct Case {
    int slot;  // index into maginput
    double value;
    bool valid;
  } cases[] = {
      {1, -50.0, true},  {1, -50.5, false}, {1, 20.0, true},   {1, 20.1, false},
      {4, 0.5, true},    {4, 0.49, false},  {4, 5.0, true},    {4, 5.01, false},
      {5, -5.0, true},   {5, 5.1, false},   {6, 5.0, true},    {6, -5.1, false},
      {7, 0.0, true},    {7, 10.2, false},  {8, 10.0, true},   {8, -0.1, false},
      {1, std::nan(""), false},
  };
  for (const Case& k : cases) {
    Call c;
    c.maginput[k.slot] = k.value;
    c.run();
    if (k.valid) {
      EXPECT_NE(c.blocal, kFill) << k.slot << " " << k.value;
    } else {
      EXPECT_EQ(c.blocal, kFill) << k.slot << " " << k.value;
      EXPECT_EQ(c.b[0], kFill) << k.slot << " " << k.value;
    }
  }
  // G3 is not a driver of code 9.
  Call g3;
  g3.maginput[9] = 50.0;
  g3.run();
  EXPECT_NE(g3.blocal, kFill);
  // A storm beyond the code 9 ranges is evaluated by codes 10 and 11.
  for (int kext : {10, 11}) {
    Call s;
    s.kext = kext;
    s.maginput[1] = -180.0;
    s.maginput[4] = 8.0;
    s.maginput[6] = -15.0;
    s.maginput[9] = 14.0;
    s.run();
    EXPECT_NE(s.blocal, kFill) << kext;
    EXPECT_TRUE(std::isfinite(s.blocal)) << kext;
  }
}

}  // namespace
