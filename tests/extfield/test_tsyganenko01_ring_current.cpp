// Tsyganenko 2001 and 2004 ring currents (tsyganenko01_ring_current.cpp):
// the vector potentials and quadrupole profiles against their published
// formulas, axisymmetry and parities, the fields on and near the dipole axis,
// and reference values of both sources with their shielding.
#include <cmath>
#include <gtest/gtest.h>
#include <functional>

#include "ext_helpers.hpp"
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


// Complete elliptic integrals by the polynomials of Abramowitz and Stegun
// 17.3.34 and 17.3.36, and the potential of one thick loop.
double loop(double a, double d, double rho, double z) {
  const double k2 = 4 * a * rho / ((a + rho) * (a + rho) + z * z + d * d);
  const double m1 = 1 - k2, l = std::log(1 / m1);
  const double kk = 1.38629436112 + m1 * (0.09666344259 + m1 * (0.03590092383 + m1 * (0.03742563713 + m1 * 0.01451196212))) +
                    l * (0.5 + m1 * (0.12498593597 + m1 * (0.06880248576 + m1 * (0.03328355346 + m1 * 0.00441787012))));
  const double ee = 1 + m1 * (0.44325141463 + m1 * (0.0626060122 + m1 * (0.04757383546 + m1 * 0.01736506451))) +
                    l * m1 * (0.2499836831 + m1 * (0.09200180037 + m1 * (0.04069697526 + m1 * 0.00526449639)));
  return ((1 - k2 / 2) * kk - ee) / (std::sqrt(k2) * std::sqrt(rho));
}

// Position of the deformed dipolar coordinates (alpha*, gamma*), then the
// two-loop potential there.
double two_loops(double alpha, double gamma, const double p[6]) {
  const double g2 = gamma * gamma, h = alpha * alpha / 2;
  const double f = 64.0 / 27.0 * g2 + h * h;
  const double q = std::cbrt(std::sqrt(f) + h);
  double c = q - 4 * std::cbrt(g2) / (3 * q);
  if (c < 0) c = 0;
  const double g = std::sqrt(c * c + 4 * std::cbrt(g2));
  const double rs = 4 / ((std::sqrt(2 * g - c) + std::sqrt(c)) * (g + c));
  const double ct = gamma * rs * rs, st = std::sqrt(1 - ct * ct);
  return p[0] * loop(p[2], p[3], rs * st, rs * ct) + p[1] * loop(p[4], p[5], rs * st, rs * ct);
}

double ex(double u) { return u < -500 ? 0.0 : std::exp(u); }
double sq(double v) { return v * v; }

double ap_published(double r, double st, double ct) {
  const double loops[6] = {-563.3722359, 425.0891691, 4.150588549, 2.266150226, 3.334503403, 3.079071195};
  const double p1 = 0.02602428295, r1 = 8.937790598, w1 = 3.327934895, l1 = 0.4487061833;
  const double p2 = 0.09125832351, r2 = 6.243029867, w2 = 1.75014591, l2 = 0.4181957162;
  const double p3 = 0.06106691992, r3 = 2.079908581, w3 = 0.6828548533;
  const double alpha = st * st / r, gamma = ct / (r * r);
  const double e1 = ex(-sq((r - r1) / w1) - sq(ct / l1)), e2 = ex(-sq((r - r2) / w2) - sq(ct / l2));
  const double e3 = ex(-sq((r - r3) / w3));
  return two_loops(alpha * (1 + p1 * e1 + p2 * e2 + p3 * e3), gamma, loops);
}

double apprc_published(double r, double st, double ct) {
  const double loops[6] = {-80.11202281, 12.58246758, 6.560486035, 1.930711037, 3.827208119, 0.7789990504};
  const double p1 = 0.3058309043, ac1 = 0.1817139853, d1 = 0.1257532909, b1 = 3.422509402, g1 = 0.04742939676;
  const double p2 = 103.1601001, ac2 = -0.00764731187, d2 = 0.1046487459, b2 = 2.958863546, g2 = 0.01172314188,
               b3 = 0.4382872938;
  const double p3 = -4.800458958, ac3 = -0.02845643596, d3 = 0.2188114228, b4 = 2.545944574, g3 = 0.00813272793,
               b5 = 0.35868244;
  const double q0 = 0.0113490815;
  const double q1 = 14.51339943, ac4 = 0.2647095287, d4 = 0.07091230197, g4 = 0.01512963586;
  const double q2 = 6.861329631, ac5 = 0.1677400816, d5 = 0.04433648846, b6 = 0.7665599464, g5 = 0.05553741389,
               b7 = 0.7277854652;
  const double a = st * st / r, g = ct / (r * r);
  auto S = [&](double ac, double d) { return 1 + sq((a - ac) / d); };
  auto T = [&](double gw) { return 1 + sq(g / gw); };
  const double as = a * (1 + p1 * ex(-sq(g / g1)) / std::pow(S(ac1, d1), b1) +
                         p2 * sq(a - ac2) / (std::pow(S(ac2, d2), b2) * std::pow(T(g2), b3)) +
                         p3 * (a - ac3) / (std::pow(S(ac3, d3), b4) * std::pow(T(g3), b5)));
  const double gs = g * (1 + q0 + q1 * (a - ac4) * ex(-sq((a - ac4) / d4) - sq(g / g4)) +
                         q2 * (a - ac5) / (std::pow(S(ac5, d5), b6) * std::pow(T(g5), b7)));
  return two_loops(as, gs, loops);
}

TEST(Tsyganenko01Published, RingCurrentPotentials) {
  const double pts[][2] = {{2.3, 0.9}, {3.7, 0.35}, {4.6, -0.2}, {6.1, 0.6}, {9.4, 1.3}, {1.6, 0.05}};
  for (const auto& p : pts) {
    const double st = std::sin(p[1] + 0.3), ct = std::cos(p[1] + 0.3);
    const double a = ap_published(p[0], st, ct), b = apprc_published(p[0], st, ct);
    EXPECT_NEAR(m::ap(p[0], st, ct), a, 1e-11 * std::fabs(a)) << p[0] << " " << p[1];
    EXPECT_NEAR(m::apprc(p[0], st, ct), b, 1e-11 * std::fabs(b)) << p[0] << " " << p[1];
  }
  // On the equator the deformed radius is 1/alpha*: without the loops'
  // deformation the potential of ap there is the two loops at rho = r, z = 0.
  const double loops[6] = {-563.3722359, 425.0891691, 4.150588549, 2.266150226, 3.334503403, 3.079071195};
  const double r = 40.0;  // every deformation term is below e^-100 here
  EXPECT_NEAR(m::ap(r, 1.0, 0.0), loops[0] * loop(loops[2], loops[3], r, 0) + loops[1] * loop(loops[4], loops[5], r, 0),
              1e-12 * std::fabs(m::ap(r, 1.0, 0.0)));
}


void ffs(double a, double a0, double da, double& f, double& fa, double& fs) {
  const double q1 = std::sqrt(sq(a + a0) + da * da), q2 = std::sqrt(sq(a - a0) + da * da);
  fa = 2 / (q1 + q2);
  f = fa * a;
  fs = 0.5 * (q1 + q2) / (q1 * q2) * (1 - f * f);
}
double F(double a, double a0, double da) { double f, fa, fs; ffs(a, a0, da, f, fa, fs); return f; }
double FA(double a, double a0, double da) { double f, fa, fs; ffs(a, a0, da, f, fa, fs); return fa; }
double FS(double a, double a0, double da) { double f, fa, fs; ffs(a, a0, da, f, fa, fs); return fs; }

double br_published(double r, double st, double ct) {
  const double sc = st * ct, c2 = ct * ct, a = st * st / r, g = ct / (r * r);
  const double d1 = sc * std::pow(F(a, 0.1417519429, 0.00638801311), 2.318824273) /
                    (std::pow(r / 5.303934488, 4.213397467) + 1);
  const double d3 = sc * std::pow(FS(a, 0.1401142771, 0.02306094179), 0.7955534018) /
                    (std::pow(r / 3.462235072, 2.56874301) + 1);
  const double d5 = sc * std::pow(a, 3.477425908) * std::pow(FS(a, 0.1485233485, 0.02319676273), 1.92215511) /
                    (std::pow(r / 7.830223587, 8.492933868) + 1);
  const double u = 1 + sq((a - 0.1295221828) / 0.01753008801), v = 1 + sq(g / 0.01125504083);
  const double h1 = sc / (u * v);
  const double u5 = 1 + sq((a - 0.1811846095) / 0.04841237481), v5 = 1 + sq(g / 0.01981805097);
  const double h5 = sc / (u5 * v5);
  const double r4 = std::pow(r, 4);
  const double t1 = sc / (std::pow(6.557801891, 4) + r4), t2 = c2 * sc / (std::pow(6.348576071, 4) + r4);
  const double t3 = c2 * c2 * sc / (std::pow(5.744436687, 4) + r4);
  const double t4 = sc * FS(a, 0.2265212965, 0.1301957209) / (sq((r - 1.2) / 0.5654023158) + 1);
  return -21.2666329 * d1 + 32.24527521 * d1 * c2 - 6.062894078 * d3 + 7.515660734 * d3 * c2 +
         233.7341288 * d5 - 227.1195714 * d5 * c2 + 8.483233889 * h1 + 16.80642754 * h1 / u -
         24.63534184 * h1 / (u * u) + 9.067120578 * h1 / (u * u * u) - 1.052686913 * h5 -
         12.08384538 * h5 / u5 + 18.61969572 * h5 / (u5 * u5) - 12.71686069 * h5 / (u5 * u5 * u5) +
         47017.35679 * t1 - 50646.71204 * t2 + 7746.058231 * t3 + 1.531069371 * t4;
}

double bt_published(double r, double st, double ct) {
  const double c2 = ct * ct, a = st * st / r, g = ct / (r * r);
  const double d1 = std::pow(F(a, 0.207172136, 0.05030555417), 1.243288286) /
                    (std::pow(r / 7.471332374, 3.180533613) + 1);
  const double d3 = std::pow(FA(a, 0.1568504222, 0.02092910682), 1.376743507) / std::pow(r, 1.985148197);
  const double d5 = std::pow(a, 1.056309517) * std::pow(FS(a, 0.1701395257, 0.101987007), 0.315713994) /
                    (std::pow(r / 6.293740981, 5.671824276) + 1);
  const double u = 1 + sq((a - 0.1280772299) / 0.02189060799);
  const double e1 = FS(g, 0.0, 0.0104069608) / u;
  const double u1 = 1 + sq((a - 0.1648265607) / 0.04701592613), v1 = 1 + sq(g / 0.01526400086);
  const double h1 = 1 / (u1 * v1);
  const double r4 = std::pow(r, 4);
  const double t1 = 1 / (sq(12.88384229) + r4), t2 = c2 / (sq(3.361775101) + r4), t3 = c2 * c2 / (sq(23.44173897) + r4);
  return 12.74640393 * d1 - 7.516393516 * d1 * c2 - 5.476233865 * d3 + 3.212704645 * d3 * c2 -
         59.10926169 * d5 + 46.62198189 * d5 * c2 - 0.01644280062 * e1 + 0.1234229112 * e1 / u -
         0.08579198697 * e1 / (u * u) + 0.01321366966 * e1 / (u * u * u) + 0.8970494003 * h1 +
         9.136186247 * h1 / u1 - 38.19301215 * h1 / (u1 * u1) + 21.73775846 * h1 / (u1 * u1 * u1) -
         410.0783424 * t1 - 69.9083269 * t2 - 848.854344 * t3;
}

TEST(Tsyganenko01Published, QuadrupoleProfiles) {
  // points across the profiles' features (alpha = sin^2/r near 0.13 to 0.23)
  const double pts[][2] = {{2.1, 0.55}, {3.3, 0.75}, {4.4, 0.9}, {5.7, 1.2}, {7.9, 1.45}, {12.0, 2.2}, {1.4, 0.3}};
  for (const auto& p : pts) {
    const double st = std::sin(p[1]), ct = std::cos(p[1]);
    const double br = br_published(p[0], st, ct), bt = bt_published(p[0], st, ct);
    EXPECT_NEAR(m::br_prc_q(p[0], st, ct), br, 1e-11 * std::fabs(br) + 1e-13) << p[0] << " " << p[1];
    EXPECT_NEAR(m::bt_prc_q(p[0], st, ct), bt, 1e-11 * std::fabs(bt) + 1e-13) << p[0] << " " << p[1];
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

// Symmetric and partial ring current with their shielding fields.
TEST(T01Reference, RingCurrents) {
  const struct {
    double src_scale, prc_scale, prc_angle;
    double psi, x, y, z;
    double src[3], prc[3];
  } rows[] = {
      {1.1, 0.9, 0.8, 0.25, -5.5, -2.0, 1.2,
       {-2.4876234958245087, -0.5699660523108702, -3.4913078264603277},
       {-2.1162811900847776, -0.08412684370514731, -7.905283332347782}},
      {0.85, 1.3, 1.29533, -0.45, 2.5, 3.0, -1.5,
       {8.986471584868617, 9.338515229783729, -7.723247252794358},
       {0.12146596765733086, -0.08059107514168343, -9.250515998431775}},
  };
  int row = 0;
  for (const auto& r : rows) {
    kest::rcpar = kest::Rcpar{r.src_scale, r.prc_scale, r.prc_angle};
    Vec3 src, prc;
    m::full_rc(r.psi, r.x, r.y, r.z, src, prc);
    ext_test::expect_field(src, r.src, kTol, "symmetric ring current row " + std::to_string(row));
    ext_test::expect_field(prc, r.prc, kTol, "partial ring current row " + std::to_string(row++));
  }
}

}  // namespace
