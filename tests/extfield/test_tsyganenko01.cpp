// Tsyganenko 2001 and 2004 models: compiled tables, divergence of every
// module and of the sum, the mirror symmetries of the model geometry, the
// field outside and across the magnetopause, the parameter records, the
// near-axis forms of the ring-current fields, and magnitudes for typical
// drivers.
#include <cmath>
#include <gtest/gtest.h>
#include <functional>
#include <iterator>
#include <algorithm>
#include <array>
#include <vector>

#include "extfield/extfield_state.hpp"
#include "extfield/tsyganenko01.hpp"
#include "extfield/tsyganenko01_tables.hpp"
#include "kest/extfield.h"
#include "magcoords/magcoords_state.hpp"

namespace {

using kest::t01::Model;
using kest::t01::Vec3;
namespace tab = kest::t01tab;
namespace m = kest::t01;

constexpr double kPi = 3.14159265358979323846;

using Field = std::function<Vec3(double, double, double)>;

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

// div B by central differences, relative to |B|/r. The modules differentiate
// numerically inside (steps 1e-6 and 1e-4), so the outer step is 3e-3 Re,
// where a field built right shows |div| r/|B| below about 2e-5; a wrong sign
// or a dropped term in a Jacobian gives 1e-2 or more.
double rel_div(const Field& f, double x, double y, double z, double h = 3.0e-3) {
  const double div = (f(x + h, y, z).x - f(x - h, y, z).x + f(x, y + h, z).y - f(x, y - h, z).y +
                      f(x, y, z + h).z - f(x, y, z - h).z) /
                     (2.0 * h);
  const double r = std::sqrt(x * x + y * y + z * z);
  return std::fabs(div) * r / norm(f(x, y, z));
}

// Points inside the model magnetopause (unscaled GSM, Re), off every axis.
constexpr double kPoints[][3] = {{-6.6, 0.4, 0.3},   {-9.7, -2.3, 1.9}, {-13.2, 4.1, -2.6},
                                 {4.2, 1.3, 2.2},    {2.385, -0.61, 1.173}, {-3.1, 5.2, -3.4},
                                 {0.7, -6.1, 4.4},   {-1.9, 0.8, 7.3}};

// Quiet and storm driver sets.
constexpr double kT01Quiet[6] = {2.0, -10.0, 1.5, -1.0, 2.0, 3.0};
constexpr double kT04Storm[10] = {4.0, -120.0, 3.0, -8.0, 1.8, 2.9, 6.5, 14.0, 3.1, 7.2};

// ---- Tables --------------------------------------------------------------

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

// ---- Divergence ----------------------------------------------------------

// Every module is divergence-free on its own, at zero and at large tilt, for
// both models' forms where they differ.
TEST(Tsyganenko01Modules, DivergenceFree) {
  kest::rh0.rh0 = 8.94335;
  kest::rh0_tsyg04.rh0 = 7.5;
  kest::g.g = 28.3128;
  kest::tail = kest::Tail{0.6, 1.3, 2.3, 3.9};
  kest::birkpar = kest::Birkpar{1.13, 1.04};
  kest::rcpar = kest::Rcpar{1.25, 0.95, 0.8};
  for (double psi : {0.0, 0.52, -0.31}) {
    const Field fields[] = {
        [&](double x, double y, double z) { return m::shlcar3x3(x, y, z, psi); },
        [&](double x, double y, double z) { Vec3 a, b; m::deformed(Model::t01, psi, x, y, z, a, b); return a; },
        [&](double x, double y, double z) { Vec3 a, b; m::deformed(Model::t04, psi, x, y, z, a, b); return b; },
        [&](double x, double y, double z) { Vec3 b[4]; m::birk_tot(Model::t01, psi, x, y, z, b); return b[0]; },
        [&](double x, double y, double z) { Vec3 b[4]; m::birk_tot(Model::t01, psi, x, y, z, b); return b[1]; },
        [&](double x, double y, double z) { Vec3 b[4]; m::birk_tot(Model::t04, psi, x, y, z, b); return b[2]; },
        [&](double x, double y, double z) { Vec3 b[4]; m::birk_tot(Model::t04, psi, x, y, z, b); return b[3]; },
        [&](double x, double y, double z) { Vec3 s, p; m::full_rc(psi, x, y, z, s, p); return s; },
        [&](double x, double y, double z) { Vec3 s, p; m::full_rc(psi, x, y, z, s, p); return p; },
    };
    for (std::size_t i = 0; i < std::size(fields); ++i)
      for (const auto& p : kPoints)
        EXPECT_LT(rel_div(fields[i], p[0], p[1], p[2]), 1e-4)
            << "module " << i << " psi " << psi << " at " << p[0] << " " << p[1] << " " << p[2];
  }
}

// The whole models inside the magnetopause, quiet and storm drivers.
TEST(Tsyganenko01Models, DivergenceFreeInside) {
  const double w0[10] = {2.0, -10.0, 1.5, -1.0, 0.3, 0.4, 0.5, 0.6, 0.2, 0.3};
  for (double tilt : {0.0, 27.0, -18.0}) {
    const Field fields[] = {
        [&](double x, double y, double z) { return t01(kT01Quiet, tilt, x, y, z); },
        [&](double x, double y, double z) { return t04(w0, tilt, x, y, z); },
        [&](double x, double y, double z) { return t04(kT04Storm, tilt, x, y, z); },
    };
    for (std::size_t i = 0; i < std::size(fields); ++i)
      for (const auto& p : kPoints)
        EXPECT_LT(rel_div(fields[i], p[0], p[1], p[2], 1e-3), 1e-4)
            << "model " << i << " tilt " << tilt << " at " << p[0] << " " << p[1] << " " << p[2];
  }
}

// ---- Symmetries ----------------------------------------------------------

// Turning over z together with the tilt mirrors the whole model geometry
// (bent and warped tail, Birkeland cones, ring current, shielding): the
// field at (x, y, -z) with tilt -psi is (-bx, -by, bz) of the field at
// (x, y, z) with tilt psi, when IMF By = 0.
TEST(Tsyganenko01Models, NorthSouthMirrorWithTilt) {
  const double p01[6] = {3.1, -35.0, 0.0, -3.0, 4.0, 5.5};
  const double p04[10] = {3.1, -80.0, 0.0, -6.0, 1.2, 2.1, 3.3, 8.0, 2.2, 4.4};
  for (double tilt : {0.0, 23.5}) {
    for (const auto& p : kPoints) {
      for (int model = 0; model < 2; ++model) {
        const Vec3 a = model == 0 ? t01(p01, tilt, p[0], p[1], p[2]) : t04(p04, tilt, p[0], p[1], p[2]);
        const Vec3 b = model == 0 ? t01(p01, -tilt, p[0], p[1], -p[2]) : t04(p04, -tilt, p[0], p[1], -p[2]);
        const double tol = 1e-9 * norm(a);
        EXPECT_NEAR(b.x, -a.x, tol) << model;
        EXPECT_NEAR(b.y, -a.y, tol) << model;
        EXPECT_NEAR(b.z, a.z, tol) << model;
      }
    }
  }
}

// Module symmetries: the shielding of the dipole has by odd in y at any tilt;
// each Birkeland field at zero tilt mirrors in y and z; the quadrupole part
// of the partial ring current mirrors in x, y and z; the two cones of a pair
// mirror in y and z together.
TEST(Tsyganenko01Modules, MirrorSymmetries) {
  for (const auto& p : kPoints) {
    const double x = p[0], y = p[1], z = p[2];
    const Vec3 s = m::shlcar3x3(x, y, z, 0.41), sy = m::shlcar3x3(x, -y, z, 0.41);
    EXPECT_NEAR(sy.x, s.x, 1e-10 * norm(s));
    EXPECT_NEAR(sy.y, -s.y, 1e-10 * norm(s));
    EXPECT_NEAR(sy.z, s.z, 1e-10 * norm(s));

    kest::birkpar = kest::Birkpar{1.2, 0.9};
    Vec3 b[4], by_[4], bz_[4];
    m::birk_tot(Model::t01, 0.0, x, y, z, b);
    m::birk_tot(Model::t01, 0.0, x, -y, z, by_);
    m::birk_tot(Model::t01, 0.0, x, y, -z, bz_);
    for (int k = 0; k < 4; ++k) {
      const double tol = 1e-9 * norm(b[k]);
      EXPECT_NEAR(by_[k].x, b[k].x, tol);
      EXPECT_NEAR(by_[k].y, -b[k].y, tol);
      EXPECT_NEAR(by_[k].z, b[k].z, tol);
      EXPECT_NEAR(bz_[k].x, -b[k].x, tol);
      EXPECT_NEAR(bz_[k].y, -b[k].y, tol);
      EXPECT_NEAR(bz_[k].z, b[k].z, tol);
    }

    const Vec3 q = m::prc_quad(x, y, z);
    const Vec3 qz = m::prc_quad(x, y, -z), qy = m::prc_quad(x, -y, z), qx = m::prc_quad(-x, y, z);
    const double tq = 1e-9 * norm(q);
    EXPECT_NEAR(qz.x, -q.x, tq);
    EXPECT_NEAR(qz.y, -q.y, tq);
    EXPECT_NEAR(qz.z, q.z, tq);
    EXPECT_NEAR(qy.x, q.x, tq);
    EXPECT_NEAR(qy.y, -q.y, tq);
    EXPECT_NEAR(qy.z, q.z, tq);
    EXPECT_NEAR(qx.x, q.x, tq);
    EXPECT_NEAR(qx.y, -q.y, tq);
    EXPECT_NEAR(qx.z, -q.z, tq);

    kest::modenum.m = 2;
    kest::dtheta.dtheta = 0.09;
    const Vec3 c = m::twocones(tab::cone_r2_m2, x, y, z), cm = m::twocones(tab::cone_r2_m2, x, -y, -z);
    EXPECT_NEAR(cm.x, -c.x, 1e-10 * norm(c));
    EXPECT_NEAR(cm.y, c.y, 1e-10 * norm(c));
    EXPECT_NEAR(cm.z, c.z, 1e-10 * norm(c));
  }
}

// On the dipole axis the quadrupole field is horizontal along x, of the same
// size and opposite sign north and south (the polar profile is even in
// cos(theta)).
TEST(Tsyganenko01Modules, QuadrupoleOnAxis) {
  const Vec3 n = m::prc_quad(0.0, 0.0, 4.0), s = m::prc_quad(0.0, 0.0, -4.0);
  EXPECT_EQ(n.y, 0.0);
  EXPECT_EQ(n.z, 0.0);
  EXPECT_NE(n.x, 0.0);
  EXPECT_DOUBLE_EQ(s.x, -n.x);
  EXPECT_DOUBLE_EQ(n.x, m::bt_prc_q(4.0, 0.01, 0.99994999875));
}

// The symmetric ring-current fields are axisymmetric about the dipole axis.
TEST(Tsyganenko01Modules, SymmetricRingCurrentIsAxisymmetric) {
  for (auto f : {m::rc_symm, m::prc_symm}) {
    const Vec3 a = f(-6.0, 0.0, 0.0), b = f(6.0, 0.0, 0.0), c = f(0.0, 6.0, 0.0);
    EXPECT_NEAR(b.z, a.z, 1e-9 * std::fabs(a.z));
    EXPECT_NEAR(c.z, a.z, 1e-9 * std::fabs(a.z));
    for (const Vec3& v : {a, b, c}) {
      EXPECT_NEAR(v.x, 0.0, 1e-6 * std::fabs(a.z));
      EXPECT_NEAR(v.y, 0.0, 1e-6 * std::fabs(a.z));
    }
    // On the axis: no horizontal field, a finite vertical one.
    const Vec3 ax = f(0.0, 0.0, 3.2);
    EXPECT_EQ(ax.x, 0.0);
    EXPECT_EQ(ax.y, 0.0);
    EXPECT_TRUE(std::isfinite(ax.z));
  }
}

// ---- Potentials and profiles --------------------------------------------

TEST(Tsyganenko01Modules, PotentialsNearAxisAndParity) {
  for (auto A : {m::ap, m::apprc}) {
    // even in cos(theta)
    EXPECT_NEAR(A(4.3, 0.6, -0.8), A(4.3, 0.6, 0.8), 1e-13 * std::fabs(A(4.3, 0.6, 0.8)));
    // linear in sin(theta) below 0.01, whatever cos(theta)
    EXPECT_DOUBLE_EQ(A(3.0, 0.005, 0.3), A(3.0, 0.01, 0.99994999875) * 0.5);
    EXPECT_EQ(A(3.0, 0.0, 1.0), 0.0);
  }
  double f, fa, fs;
  m::ffs(0.0, 0.0, 0.01, f, fa, fs);
  EXPECT_EQ(f, 0.0);
  EXPECT_DOUBLE_EQ(fa, 100.0);
  EXPECT_DOUBLE_EQ(fs, 100.0);
  // profile parities
  EXPECT_NEAR(m::br_prc_q(4.1, 0.7, -0.714), -m::br_prc_q(4.1, 0.7, 0.714), 1e-12);
  EXPECT_NEAR(m::bt_prc_q(4.1, 0.7, -0.714), m::bt_prc_q(4.1, 0.7, 0.714), 1e-12);
}

// Near the dipole axis (sin(theta) below 0.01 for the axisymmetric fields, up
// to 0.01 for the quadrupole) the model writes the ring-current fields in a
// near-axis form that does not join the outer form: across sin(theta) = 0.01
// the horizontal field of rc_symm jumps by about 0.1 nT. Expected values from
// tests/reference/extfield/t01_ring_current.py, an evaluation of the
// published formulas written apart from the library. The tolerance, 1e-9 of
// the field (1e-8 nT on a jump), covers the rounding of the inner central
// differences (steps 1e-4, which amplify rounding about 1e4 times); a near-
// axis term scaled per unit sin(theta) where the model takes it as returned
// changes the jump by 0.03 nT or more.
TEST(Tsyganenko01Modules, NearAxisForms) {
  struct Fn {
    const char* name;
    Vec3 (*f)(double, double, double);
  };
  const Fn fns[3] = {{"rc_symm", m::rc_symm}, {"prc_symm", m::prc_symm}, {"prc_quad", m::prc_quad}};
  // Outside minus inside sin(theta) = 0.01 at z = 3, at azimuth 0 and at
  // atan2(0.8, 0.6).
  const struct {
    int fn;
    double cphi, sphi;
    double jump[3];
  } jumps[] = {
      {0, 1.0, 0.0, {0.09978799247212787, 0.0, -0.0016116975571343062}},
      {1, 1.0, 0.0, {0.033700208677411449, 0.0, -0.00045330822116396163}},
      {2, 1.0, 0.0, {-0.058015773883962396, 0.0, 2.5706821976667626e-07}},
      {0, 0.6, 0.8, {0.059872795483276717, 0.079830393977702307, -0.0016116975571343062}},
      {1, 0.6, 0.8, {0.020220125206446865, 0.026960166941929157, -0.00045330822116396163}},
      {2, 0.6, 0.8, {-0.0051311338405515272, -0.039663480032558179, 1.5424093187388355e-07}},
  };
  const double xb = 0.03 / std::sqrt(1.0 - 1e-4);  // sin(theta) = 0.01 at z = 3
  for (const auto& j : jumps) {
    SCOPED_TRACE(testing::Message() << fns[j.fn].name << " azimuth " << j.cphi << " " << j.sphi);
    const double lo = xb * (1.0 - 1e-6), hi = xb * (1.0 + 1e-6);
    const Vec3 in = fns[j.fn].f(lo * j.cphi, lo * j.sphi, 3.0);
    const Vec3 out = fns[j.fn].f(hi * j.cphi, hi * j.sphi, 3.0);
    EXPECT_NEAR(out.x - in.x, j.jump[0], 1e-8);
    EXPECT_NEAR(out.y - in.y, j.jump[1], 1e-8);
    EXPECT_NEAR(out.z - in.z, j.jump[2], 1e-8);
  }
  // The telling value: rc_symm's bx jumps by about 0.1 nT there.
  {
    const Vec3 in = m::rc_symm(0.03, 0.0, 3.0), out = m::rc_symm(0.0301, 0.0, 3.0);
    EXPECT_GT(out.x - in.x, 0.09);
    EXPECT_LT(out.x - in.x, 0.11);
  }
  // Within 0.3 degrees of the axis, north and south, and on it.
  const struct {
    int fn;
    double x, y, z;
    double b[3];
  } near[] = {
      {0, 0.006, -0.004, 2.5, {-0.047862021172953018, 0.031908014115302009, -20.074799324582695}},
      {1, 0.006, -0.004, 2.5, {-0.0095300317161825434, 0.0063533544774550289, -4.0083989524929073}},
      {2, 0.006, -0.004, 2.5, {-9.4734968220947504, -0.0043946314372381393, 0.039634209609050897}},
      {0, -0.005, 0.003, -3.7, {-0.019261389662533501, 0.011556833797520101, -14.320787607443011}},
      {1, -0.005, 0.003, -3.7, {-0.0048375705551380287, 0.0029025423330828171, -3.6075003597416639}},
      {2, -0.005, 0.003, -3.7, {4.7931128198443274, 0.00069732443617038836, -0.012721835457557082}},
      {0, 0.0, 0.0, 2.0, {0.0, 0.0, -22.610294046585071}},
      {1, 0.0, 0.0, 2.0, {0.0, 0.0, -4.0832898372849051}},
      {2, 0.0, 0.0, 2.0, {-13.551952295908308, 0.0, 0.0}},
  };
  for (const auto& n : near) {
    SCOPED_TRACE(testing::Message() << fns[n.fn].name << " at " << n.x << " " << n.y << " " << n.z);
    const Vec3 b = fns[n.fn].f(n.x, n.y, n.z);
    const double tol = 1e-9 * std::sqrt(n.b[0] * n.b[0] + n.b[1] * n.b[1] + n.b[2] * n.b[2]);
    EXPECT_NEAR(b.x, n.b[0], tol);
    EXPECT_NEAR(b.y, n.b[1], tol);
    EXPECT_NEAR(b.z, n.b[2], tol);
  }
}

// ---- Conical sheets and the flat tail sheet ---------------------------

// The undeformed sheet: mode 1 inside the cone follows tan(theta/2), and the
// field is continuous across both edges of the sheet.
TEST(Tsyganenko01Modules, ConicalSheetInsideAndAcrossEdges) {
  const double theta0 = 0.7, dth = 0.06, r = 3.7, phi = 0.45;
  double bt, bf;
  const double th = 0.3;
  m::fialcos(r, th, phi, bt, bf, 1, theta0, dth);
  const double tg = std::tan(th / 2.0);
  EXPECT_NEAR(bt, 800.0 * tg * std::cos(phi) / (r * std::sin(th)), 1e-12 * std::fabs(bt));
  EXPECT_NEAR(bf, -800.0 * 0.5 * tg * (tg + 1.0 / tg) * std::sin(phi) / r, 1e-12 * std::fabs(bf));
  for (int mode : {1, 2}) {
    for (double edge : {theta0 - dth, theta0 + dth}) {
      double bt1, bf1, bt2, bf2;
      m::fialcos(r, edge - 1e-9, phi, bt1, bf1, mode, theta0, dth);
      m::fialcos(r, edge + 1e-9, phi, bt2, bf2, mode, theta0, dth);
      EXPECT_NEAR(bt1, bt2, 1e-6 * std::fabs(bt1));
      EXPECT_NEAR(bf1, bf2, 1e-6 * std::fabs(bf1));
    }
  }
}

// On the axis of a cone, and on the axis of the flat tail sheet, the field is
// the finite limit of its neighbourhood.
TEST(Tsyganenko01Modules, FieldOnSheetAxesIsTheLimit) {
  kest::modenum.m = 1;
  kest::dtheta.dtheta = 0.06;
  const Vec3 on = m::one_cone(tab::cone_r1_m1, 0.0, 0.0, 2.5);
  const Vec3 near = m::one_cone(tab::cone_r1_m1, 1e-6, 0.0, 2.5);
  EXPECT_TRUE(std::isfinite(on.x) && std::isfinite(on.y) && std::isfinite(on.z));
  EXPECT_NEAR(on.x, near.x, 1e-4 * norm(near));
  EXPECT_NEAR(on.y, near.y, 1e-4 * norm(near));
  EXPECT_NEAR(on.z, near.z, 1e-4 * norm(near));

  const Vec3 d0 = m::taildisk(2.5, 1.0, 3.9, 0.0, 0.0, 0.7);
  const Vec3 d1 = m::taildisk(2.5, 1.0, 3.9, 1e-7, 1e-7, 0.7);
  EXPECT_EQ(d0.x, 0.0);
  EXPECT_EQ(d0.y, 0.0);
  EXPECT_NEAR(d0.z, d1.z, 1e-5 * std::fabs(d1.z));
}

// At zero tilt the bending and warping are the identity.
TEST(Tsyganenko01Modules, ZeroTiltTailIsFlat) {
  kest::rh0.rh0 = 8.94335;
  kest::g.g = 28.3128;
  kest::tail = kest::Tail{0.6, 0.0, 2.3, 3.9};
  for (const auto& p : kPoints) {
    Vec3 d1, d2, u1, u2;
    m::deformed(Model::t01, 0.0, p[0], p[1], p[2], d1, d2);
    m::unwarped(p[0], p[1], p[2], u1, u2);
    EXPECT_NEAR(d1.x, u1.x, 1e-12 * norm(u1));
    EXPECT_NEAR(d1.y, u1.y, 1e-12 * norm(u1));
    EXPECT_NEAR(d1.z, u1.z, 1e-12 * norm(u1));
    EXPECT_NEAR(d2.z, u2.z, 1e-12 * norm(u2));
  }
}

// The 2001 and 2004 Birkeland fields agree where the scaled radius is at
// least 1 (and everywhere at zero tilt), and differ inside it when tilted.
TEST(Tsyganenko01Modules, BirkelandTwinsDifferOnlyInsideUnitSphere) {
  kest::birkpar = kest::Birkpar{1.0, 1.0};
  Vec3 a[4], b[4];
  m::birk_tot(Model::t01, 0.4, 2.1, -1.3, 0.9, a);
  m::birk_tot(Model::t04, 0.4, 2.1, -1.3, 0.9, b);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k].x, b[k].x);
  m::birk_tot(Model::t01, 0.0, 0.5, 0.3, 0.2, a);
  m::birk_tot(Model::t04, 0.0, 0.5, 0.3, 0.2, b);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k].z, b[k].z);
  m::birk_tot(Model::t01, 0.4, 0.5, 0.3, 0.2, a);
  m::birk_tot(Model::t04, 0.4, 0.5, 0.3, 0.2, b);
  EXPECT_NE(a[0].z, b[0].z);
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

// ---- Module sums ---------------------------------------------------------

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

// The 2001 dipole keeps its tilt's sine and cosine while the tilt moves by
// less than 1e-5 rad; the 2004 dipole follows every change.
TEST(Tsyganenko01Models, DipoleTiltCache) {
  const double psi = 0.3;
  const Vec3 a = m::dipole_01(Model::t01, psi, 3.0, 1.0, 2.0);
  const Vec3 b = m::dipole_01(Model::t01, psi + 5e-6, 3.0, 1.0, 2.0);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.z, b.z);
  const Vec3 c = m::dipole_01(Model::t01, psi + 2e-5, 3.0, 1.0, 2.0);
  EXPECT_NE(a.x, c.x);
  const Vec3 d = m::dipole_01(Model::t04, psi + 5e-6, 3.0, 1.0, 2.0);
  const Vec3 e = m::dipole_01(Model::t04, psi, 3.0, 1.0, 2.0);
  EXPECT_NE(d.x, e.x);
  // The field itself: on the dipole equator at zero tilt, Bz = 30115/r^3.
  const Vec3 q = m::dipole_01(Model::t04, 0.0, 0.0, 4.0, 0.0);
  EXPECT_NEAR(q.z, 30115.0 / 64.0, 1e-12);
}

// ---- Magnitudes for typical drivers ------------------------------------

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

}  // namespace

namespace {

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

}  // namespace
