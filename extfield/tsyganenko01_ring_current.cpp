// Ring current of the Tsyganenko 2001 and 2004 models.
//
// Two sources, each with its own shielding field: a symmetric ring current,
// axisymmetric about the dipole axis, and a partial ring current made of an
// axisymmetric part and a local-time (quadrupole) part turned about the
// dipole axis. The axisymmetric fields come from azimuthal vector potentials
// (two thick current loops in a deformed dipolar coordinate system), so they
// are divergence-free by construction up to the central differences. The
// 2004 model has the same formulas and tables; one body serves both.
#include <cmath>

#include "extfield/extfield_state.hpp"
#include "extfield/tsyganenko01.hpp"
#include "extfield/tsyganenko01_tables.hpp"

namespace kest::t01 {

namespace {

constexpr double kDelta = 1.0e-4;       // difference step, Re and radians
constexpr double kHalfInvDelta = 5000;  // 1/(2 kDelta)
constexpr double kAxisSin = 0.01;       // near-axis threshold of sin(theta)
constexpr double kAxisCos = 0.99994999875;

// e^u, taken as 0 for u < -500 so that no factor underflows.
double ex(double u) { return u < -500.0 ? 0.0 : std::exp(u); }

// Vector potential of a thick circular loop of radius a and thickness d at
// cylindrical (rho, z), complete elliptic integrals by the polynomial
// approximations of Abramowitz and Stegun 17.3.34 and 17.3.36.
double loop_potential(double a, double d, double rho, double z) {
  const double xk2 = 4.0 * a * rho / ((a + rho) * (a + rho) + z * z + d * d);
  const double xk = std::sqrt(xk2);
  const double xkrho12 = xk * std::sqrt(rho);
  const double xk2s = 1.0 - xk2;
  const double dl = std::log(1.0 / xk2s);
  const double elk =
      1.38629436112 +
      xk2s * (0.09666344259 + xk2s * (0.03590092383 + xk2s * (0.03742563713 + xk2s * 0.01451196212))) +
      dl * (0.5 + xk2s * (0.12498593597 +
                          xk2s * (0.06880248576 + xk2s * (0.03328355346 + xk2s * 0.00441787012))));
  const double ele =
      1.0 + xk2s * (0.44325141463 + xk2s * (0.0626060122 + xk2s * (0.04757383546 + xk2s * 0.01736506451))) +
      dl * xk2s *
          (0.2499836831 + xk2s * (0.09200180037 + xk2s * (0.04069697526 + xk2s * 0.00526449639)));
  return ((1.0 - xk2 * 0.5) * elk - ele) / xkrho12;
}

// Position (rho, z) of deformed dipolar coordinates alpha = sin^2/R,
// gamma = cos/R^2 (the closed-form inversion of the dipolar coordinates).
void dipolar_to_position(double alpha, double gamma, double& rhos, double& zs) {
  const double gamma2 = gamma * gamma;
  const double h = 0.5 * alpha * alpha;
  const double f = 64.0 / 27.0 * gamma2 + h * h;
  const double q = std::pow(std::sqrt(f) + h, 1.0 / 3.0);
  const double g23 = std::pow(gamma2, 1.0 / 3.0);
  double c = q - 4.0 * g23 / (3.0 * q);
  if (c < 0.0) c = 0.0;
  const double g = std::sqrt(c * c + 4.0 * g23);
  const double rs = 4.0 / ((std::sqrt(2.0 * g - c) + std::sqrt(c)) * (g + c));
  const double costheta = gamma * rs * rs;
  const double sintheta = std::sqrt(1.0 - costheta * costheta);
  rhos = rs * sintheta;
  zs = rs * costheta;
}

// Field of an axisymmetric azimuthal vector potential A(r, sin, cos) by
// central differences.
template <double (*A)(double, double, double)>
Vec3 symmetric_field(double x, double y, double z) {
  const double rho2 = x * x + y * y;
  const double r2 = rho2 + z * z;
  const double r = std::sqrt(r2);
  const double rp = r + kDelta, rm = r - kDelta;
  const double sint = std::sqrt(rho2) / r;
  const double cost = z / r;
  if (sint >= kAxisSin) {
    const double t = std::atan2(sint, cost);
    const double tp = t + kDelta, tm = t - kDelta;
    const double sp = std::sin(tp), cp = std::cos(tp), sm = std::sin(tm), cm = std::cos(tm);
    const double br = (sp * A(r, sp, cp) - sm * A(r, sm, cm)) / (r * sint) * kHalfInvDelta;
    const double bt = (rm * A(rm, sint, cost) - rp * A(rp, sint, cost)) / r * kHalfInvDelta;
    const double fxy = (br + bt * cost / sint) / r;
    return Vec3{fxy * x, fxy * y, br * cost - bt * sint};
  }
  // Near the axis the potential is linear in sin(theta), A = a(r) sin(theta),
  // with a(r) from the potential at sin(theta) = 0.01. The model's near-axis
  // form takes a per unit sin(theta) but the radial derivative of r A as the
  // potential returns it (not divided by 0.01), so the two forms do not join
  // at sin(theta) = 0.01. Kept as the model defines it: its published fields
  // near the axis are these.
  const double a = A(r, kAxisSin, kAxisCos) / kAxisSin;
  const double d = (rp * A(rp, kAxisSin, kAxisCos) - rm * A(rm, kAxisSin, kAxisCos)) * kHalfInvDelta;
  const double fxy = z * (2.0 * a - d) / (r * r2);
  return Vec3{fxy * x, fxy * y, (2.0 * a * cost * cost + d * sint * sint) / r};
}

// Step function of the partial ring-current profiles.
// f = a fa rises linearly (f = a / a0) between -a0 and a0 and levels off at
// -1 and 1 beyond, its corners at |a| = a0 rounded over a width of about da;
// fs = df/da.
void ffs_impl(double a, double a0, double da, double& f, double& fa, double& fs) {
  const double sq1 = std::sqrt((a + a0) * (a + a0) + da * da);
  const double sq2 = std::sqrt((a - a0) * (a - a0) + da * da);
  fa = 2.0 / (sq1 + sq2);
  f = fa * a;
  fs = 0.5 * (sq1 + sq2) / (sq1 * sq2) * (1.0 - f * f);
}

}  // namespace

// full_rc: symmetric and partial ring current with their shielding fields.
// Given:    psi  tilt, radians;  x, y, z  scaled GSM position, Re
// Returned: src, prc  fields of the two sources, GSM, nT, before amplitudes
// State:    reads rcpar.
void full_rc(double psi, double x, double y, double z, Vec3& src, Vec3& prc) {
  Vec3 hs, hp;
  src_prc(rcpar.src_scale, rcpar.prc_scale, rcpar.prc_angle, psi, x, y, z, hs, hp);
  const Vec3 fs = rc_shield(t01tab::shield_src_table, psi, rcpar.src_scale - 1.0, x, y, z);
  const Vec3 fp = rc_shield(t01tab::shield_prc_table, psi, rcpar.prc_scale - 1.0, x, y, z);
  src = Vec3{fs.x + hs.x, fs.y + hs.y, fs.z + hs.z};
  prc = Vec3{fp.x + hp.x, fp.y + hp.y, fp.z + hp.z};
}

// src_prc: both ring-current sources without shielding, in GSM.
// Given:    src_scale, prc_scale  scale factors (positions are divided by
//           them);  prc_angle  rotation of the quadrupole part about the
//           dipole axis, radians;  psi  tilt, radians;  x, y, z  GSM, Re
// Returned: src, prc  GSM, nT
void src_prc(double src_scale, double prc_scale, double prc_angle, double psi, double x,
             double y, double z, Vec3& src, Vec3& prc) {
  const double sps = std::sin(psi), cps = std::cos(psi);
  const double xt = x * cps - z * sps;
  const double zt = z * cps + x * sps;
  const double xts = xt / src_scale, yts = y / src_scale, zts = zt / src_scale;
  const double xta = xt / prc_scale, yta = y / prc_scale, zta = zt / prc_scale;
  const Vec3 bs = rc_symm(xts, yts, zts);
  const Vec3 ba = prc_symm(xta, yta, zta);
  const double cp = std::cos(prc_angle), sp = std::sin(prc_angle);
  const double xr = xta * cp - yta * sp;
  const double yr = xta * sp + yta * cp;
  const Vec3 bq = prc_quad(xr, yr, zta);
  const double bxq = bq.x * cp + bq.y * sp;
  const double byq = -bq.x * sp + bq.y * cp;
  const Vec3 bp{ba.x + bxq, ba.y + byq, ba.z + bq.z};
  src = Vec3{bs.x * cps + bs.z * sps, bs.y, bs.z * cps - bs.x * sps};
  prc = Vec3{bp.x * cps + bp.z * sps, bp.y, bp.z * cps - bp.x * sps};
}

// rc_symm, prc_symm: fields of the potentials ap and apprc at a point of the
// scaled solar-magnetic frame (Re in, nT out).
// Notes:    1. Within sin(theta) < 0.01 of the axis the field is the model's
//             near-axis form of the potential taken linear in sin(theta). It
//             does not join the outer form: across sin(theta) = 0.01 the
//             horizontal field jumps (rc_symm bx by about 0.1 nT at x = 0.03,
//             z = 3), and inside the cone the field is not divergence-free.
Vec3 rc_symm(double x, double y, double z) { return symmetric_field<ap>(x, y, z); }
Vec3 prc_symm(double x, double y, double z) { return symmetric_field<apprc>(x, y, z); }

// ap: vector potential of the symmetric ring current.
// Given:    r  radius, Re (> 0);  sint, cost  of the colatitude
// Returned: the azimuthal potential (its curl is the field in nT)
// Notes:    1. Below sin(theta) = 0.01 the potential is taken at 0.01 and
//             scaled by sin(theta)/0.01, so that it vanishes on the axis.
double ap(double r, double sint, double cost) {
  // Loop amplitudes, radii and thicknesses; deformation terms.
  constexpr double a1 = -563.3722359, a2 = 425.0891691, rrc1 = 4.150588549, dd1 = 2.266150226,
                   rrc2 = 3.334503403, dd2 = 3.079071195, p1 = 0.02602428295, r1 = 8.937790598,
                   dr1 = 3.327934895, dla1 = 0.4487061833, p2 = 0.09125832351, r2 = 6.243029867,
                   dr2 = 1.75014591, dla2 = 0.4181957162, p3 = 0.06106691992, r3 = 2.079908581,
                   dr3 = 0.6828548533;
  const bool prox = sint < kAxisSin;
  const double s1 = prox ? kAxisSin : sint;
  const double c1 = prox ? kAxisCos : cost;
  const double alpha = s1 * s1 / r;
  const double gamma = c1 / (r * r);
  const double arg1 = -((r - r1) / dr1) * ((r - r1) / dr1) - (c1 / dla1) * (c1 / dla1);
  const double arg2 = -((r - r2) / dr2) * ((r - r2) / dr2) - (c1 / dla2) * (c1 / dla2);
  const double arg3 = -((r - r3) / dr3) * ((r - r3) / dr3);
  const double dexp1 = ex(arg1), dexp2 = ex(arg2), dexp3 = ex(arg3);
  const double alpha_s = alpha * (1.0 + p1 * dexp1 + p2 * dexp2 + p3 * dexp3);
  const double gamma_s = gamma;
  double rhos, zs;
  dipolar_to_position(alpha_s, gamma_s, rhos, zs);
  double result = a1 * loop_potential(rrc1, dd1, rhos, zs) + a2 * loop_potential(rrc2, dd2, rhos, zs);
  if (prox) result *= sint / kAxisSin;
  return result;
}

// apprc: vector potential of the axisymmetric part of the partial ring
// current (arguments and near-axis rule as for ap).
double apprc(double r, double sint, double cost) {
  constexpr double a1 = -80.11202281, a2 = 12.58246758, rrc1 = 6.560486035, dd1 = 1.930711037,
                   rrc2 = 3.827208119, dd2 = 0.7789990504, p1 = 0.3058309043,
                   alpha1 = 0.1817139853, dal1 = 0.1257532909, beta1 = 3.422509402,
                   dg1 = 0.04742939676, p2 = 103.1601001, alpha2 = -0.00764731187,
                   dal2 = 0.1046487459, beta2 = 2.958863546, dg2 = 0.01172314188,
                   beta3 = 0.4382872938, p3 = -4.800458958, alpha3 = -0.02845643596,
                   dal3 = 0.2188114228, beta4 = 2.545944574, dg3 = 0.00813272793,
                   beta5 = 0.35868244, q0 = 0.0113490815, q1 = 14.51339943,
                   alpha4 = 0.2647095287, dal4 = 0.07091230197, dg4 = 0.01512963586,
                   q2 = 6.861329631, alpha5 = 0.1677400816, dal5 = 0.04433648846,
                   beta6 = 0.7665599464, dg5 = 0.05553741389, beta7 = 0.7277854652;
  const bool prox = sint < kAxisSin;
  const double s1 = prox ? kAxisSin : sint;
  const double c1 = prox ? kAxisCos : cost;
  const double alpha = s1 * s1 / r;
  const double gamma = c1 / (r * r);
  auto sq = [](double v) { return v * v; };
  const double sv1 = 1.0 + sq((alpha - alpha1) / dal1);
  const double sv2 = 1.0 + sq((alpha - alpha2) / dal2);
  const double sv3 = 1.0 + sq((alpha - alpha3) / dal3);
  const double sv5 = 1.0 + sq((alpha - alpha5) / dal5);
  const double tv2 = 1.0 + sq(gamma / dg2);
  const double tv3 = 1.0 + sq(gamma / dg3);
  const double tv5 = 1.0 + sq(gamma / dg5);
  const double alpha_s =
      alpha * (1.0 + p1 * ex(-sq(gamma / dg1)) / std::pow(sv1, beta1) +
               p2 * sq(alpha - alpha2) / (std::pow(sv2, beta2) * std::pow(tv2, beta3)) +
               p3 * (alpha - alpha3) / (std::pow(sv3, beta4) * std::pow(tv3, beta5)));
  const double gamma_s =
      gamma * (1.0 + q0 + q1 * (alpha - alpha4) * ex(-sq((alpha - alpha4) / dal4) - sq(gamma / dg4)) +
               q2 * (alpha - alpha5) / (std::pow(sv5, beta6) * std::pow(tv5, beta7)));
  double rhos, zs;
  dipolar_to_position(alpha_s, gamma_s, rhos, zs);
  double result = a1 * loop_potential(rrc1, dd1, rhos, zs) + a2 * loop_potential(rrc2, dd2, rhos, zs);
  if (prox) result *= sint / kAxisSin;
  return result;
}

// prc_quad: field of the local-time (quadrupole) part of the partial ring
// current, in its own frame (Re in, nT out).
// Notes:    1. Within sin(theta) <= 0.01 of the axis the profiles are taken at
//             sin(theta) = 0.01 and the field is written in the model's
//             Cartesian near-axis form, with (r sin(theta))^2 at 0.01 in the
//             denominators. It does not join the outer form: across
//             sin(theta) = 0.01 the field jumps by some hundredths of a nT.
Vec3 prc_quad(double x, double y, double z) {
  const double rho = std::sqrt(x * x + y * y);
  const double r = std::sqrt(x * x + y * y + z * z);
  const double rp = r + kDelta, rm = r - kDelta;
  const double sint = rho / r, cost = z / r;
  if (sint > kAxisSin) {
    const double cphi = x / rho, sphi = y / rho;
    const double br = br_prc_q(r, sint, cost);
    const double bt = bt_prc_q(r, sint, cost);
    const double dbrr = (br_prc_q(rp, sint, cost) - br_prc_q(rm, sint, cost)) / (2.0 * kDelta);
    const double theta = std::atan2(sint, cost);
    const double tp = theta + kDelta, tm = theta - kDelta;
    const double dbtt = (bt_prc_q(r, std::sin(tp), std::cos(tp)) - bt_prc_q(r, std::sin(tm), std::cos(tm))) /
                        (2.0 * kDelta);
    const double g = r * dbrr + br + dbtt;
    return Vec3{sint * (br + g * sphi * sphi) + cost * bt, -sint * sphi * cphi * g,
                (br * cost - bt * sint) * cphi};
  }
  const double st = kAxisSin;
  const double ct = z < 0.0 ? -kAxisCos : kAxisCos;
  const double theta = std::atan2(st, ct);
  const double tp = theta + kDelta, tm = theta - kDelta;
  const double br = br_prc_q(r, st, ct);
  const double bt = bt_prc_q(r, st, ct);
  const double dbrr = (br_prc_q(rp, st, ct) - br_prc_q(rm, st, ct)) / (2.0 * kDelta);
  const double dbtt =
      (bt_prc_q(r, std::sin(tp), std::cos(tp)) - bt_prc_q(r, std::sin(tm), std::cos(tm))) / (2.0 * kDelta);
  const double g = r * dbrr + dbtt;
  const double d = (r * st) * (r * st);
  return Vec3{(br * (x * x + 2.0 * y * y) + g * y * y) / d + bt * cost, -(br + g) * x * y / d,
              (br * cost / st - bt) * x / r};
}

// ffs: smooth step of the partial ring-current profiles (see ffs_impl).
void ffs(double a, double a0, double da, double& f, double& fa, double& fs) {
  ffs_impl(a, a0, da, f, fa, fs);
}

// br_prc_q: radial profile of the quadrupole part (odd in cos(theta)).
double br_prc_q(double r, double sint, double cost) {
  const double sc = sint * cost;
  const double c2 = cost * cost;
  const double alpha = sint * sint / r;
  const double gamma = cost / (r * r);
  double f, fa, fs;
  ffs_impl(alpha, 0.1417519429, 0.00638801311, f, fa, fs);
  const double d1 = sc * std::pow(f, 2.318824273) / (std::pow(r / 5.303934488, 4.213397467) + 1.0);
  const double d2 = d1 * c2;
  ffs_impl(alpha, 0.1401142771, 0.02306094179, f, fa, fs);
  const double d3 = sc * std::pow(fs, 0.7955534018) / (std::pow(r / 3.462235072, 2.56874301) + 1.0);
  const double d4 = d3 * c2;
  ffs_impl(alpha, 0.1485233485, 0.02319676273, f, fa, fs);
  const double d5 = sc * std::pow(alpha, 3.477425908) * std::pow(fs, 1.92215511) /
                    (std::pow(r / 7.830223587, 8.492933868) + 1.0);
  const double d6 = d5 * c2;
  const double u1 = 1.0 + ((alpha - 0.1295221828) / 0.01753008801) * ((alpha - 0.1295221828) / 0.01753008801);
  const double v1 = 1.0 + (gamma / 0.01125504083) * (gamma / 0.01125504083);
  const double h1 = sc / (u1 * v1);
  const double h2 = h1 / u1, h3 = h2 / u1, h4 = h3 / u1;
  const double u5 = 1.0 + ((alpha - 0.1811846095) / 0.04841237481) * ((alpha - 0.1811846095) / 0.04841237481);
  const double v5 = 1.0 + (gamma / 0.01981805097) * (gamma / 0.01981805097);
  const double h5 = sc / (u5 * v5);
  const double h6 = h5 / u5, h7 = h6 / u5, h8 = h7 / u5;
  const double r4 = r * r * r * r;
  auto p4 = [](double v) { return v * v * v * v; };
  const double t1 = sc / (p4(6.557801891) + r4);
  const double t2 = c2 * sc / (p4(6.348576071) + r4);
  const double t3 = c2 * c2 * sc / (p4(5.744436687) + r4);
  ffs_impl(alpha, 0.2265212965, 0.1301957209, f, fa, fs);
  const double t4 = sc * fs / (((r - 1.2) / 0.5654023158) * ((r - 1.2) / 0.5654023158) + 1.0);
  return -21.2666329 * d1 + 32.24527521 * d2 - 6.062894078 * d3 + 7.515660734 * d4 +
         233.7341288 * d5 - 227.1195714 * d6 + 8.483233889 * h1 + 16.80642754 * h2 -
         24.63534184 * h3 + 9.067120578 * h4 - 1.052686913 * h5 - 12.08384538 * h6 +
         18.61969572 * h7 - 12.71686069 * h8 + 47017.35679 * t1 - 50646.71204 * t2 +
         7746.058231 * t3 + 1.531069371 * t4;
}

// bt_prc_q: polar profile of the quadrupole part (even in cos(theta)).
double bt_prc_q(double r, double sint, double cost) {
  const double c2 = cost * cost;
  const double alpha = sint * sint / r;
  const double gamma = cost / (r * r);
  double f, fa, fs;
  ffs_impl(alpha, 0.207172136, 0.05030555417, f, fa, fs);
  const double d1 = std::pow(f, 1.243288286) / (std::pow(r / 7.471332374, 3.180533613) + 1.0);
  const double d2 = d1 * c2;
  ffs_impl(alpha, 0.1568504222, 0.02092910682, f, fa, fs);
  const double d3 = std::pow(fa, 1.376743507) / std::pow(r, 1.985148197);
  const double d4 = d3 * c2;
  ffs_impl(alpha, 0.1701395257, 0.101987007, f, fa, fs);
  const double d5 = std::pow(alpha, 1.056309517) * std::pow(fs, 0.315713994) /
                    (std::pow(r / 6.293740981, 5.671824276) + 1.0);
  const double d6 = d5 * c2;
  ffs_impl(gamma, 0.0, 0.0104069608, f, fa, fs);
  const double u = 1.0 + ((alpha - 0.1280772299) / 0.02189060799) * ((alpha - 0.1280772299) / 0.02189060799);
  const double e1 = fs / u;
  const double e2 = e1 / u, e3 = e2 / u, e4 = e3 / u;
  const double u1 = 1.0 + ((alpha - 0.1648265607) / 0.04701592613) * ((alpha - 0.1648265607) / 0.04701592613);
  const double v1 = 1.0 + (gamma / 0.01526400086) * (gamma / 0.01526400086);
  const double h1 = 1.0 / (u1 * v1);
  const double h2 = h1 / u1, h3 = h2 / u1, h4 = h3 / u1;
  const double r4 = r * r * r * r;
  const double t1 = 1.0 / (12.88384229 * 12.88384229 + r4);
  const double t2 = c2 / (3.361775101 * 3.361775101 + r4);
  const double t3 = c2 * c2 / (23.44173897 * 23.44173897 + r4);
  return 12.74640393 * d1 - 7.516393516 * d2 - 5.476233865 * d3 + 3.212704645 * d4 -
         59.10926169 * d5 + 46.62198189 * d6 - 0.01644280062 * e1 + 0.1234229112 * e2 -
         0.08579198697 * e3 + 0.01321366966 * e4 + 0.8970494003 * h1 + 9.136186247 * h2 -
         38.19301215 * h3 + 21.73775846 * h4 - 410.0783424 * t1 - 69.9083269 * t2 -
         848.854344 * t3;
}

// rc_shield: shielding field of one ring-current source, 18 Cartesian
// harmonics in two tilted frames.
// Given:    a  86-value table;  psi  tilt, radians;  scale_offset  the
//           source's scale factor minus 1;  x, y, z  scaled GSM, Re
// Returned: field, GSM, nT
Vec3 rc_shield(const double* a, double psi, double scale_offset, double x, double y, double z) {
  const double e = scale_offset;
  const double fac = (e + 1.0) * (e + 1.0) * (e + 1.0);
  const double cps = std::cos(psi), sps = std::sin(psi);
  const double s3ps = 2.0 * cps;
  const double ct1 = std::cos(a[84] * psi), st1 = std::sin(a[84] * psi);
  const double ct2 = std::cos(a[85] * psi), st2 = std::sin(a[85] * psi);
  const double x1 = x * ct1 - z * st1, z1 = z * ct1 + x * st1;
  const double x2 = x * ct2 - z * st2, z2 = z * ct2 + x * st2;
  const double* p = a + 72;
  const double* r = a + 75;
  const double* q = a + 78;
  const double* s = a + 81;
  ShieldTrig trig;
  shield_trig(p, r, q, s, y, z1, z2, trig);
  const auto& [cyp, syp, czr, szr, cyq, syq, czs, szs] = trig;
  Vec3 b{0.0, 0.0, 0.0};
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k, ++n) {
      const double g = std::sqrt(1.0 / (r[k] * r[k]) + 1.0 / (p[i] * p[i]));
      const double ee = std::exp(g * x1);
      const double cy = cyp[i], sy = syp[i], cz = czr[k], sz = szr[k];
      const double fx = -g * ee * cy * sz * fac;
      const double hy = ee / p[i] * sy * sz * fac;
      const double fz = -ee / r[k] * cy * cz * fac;
      const double hx = fx * ct1 + fz * st1;
      const double hz = fz * ct1 - fx * st1;
      const double* c = a + 4 * n;
      const double amp = c[0] + c[1] * e + c[2] * cps + c[3] * e * cps;
      b.x += amp * hx;
      b.y += amp * hy;
      b.z += amp * hz;
    }
  }
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k, ++n) {
      const double g = std::sqrt(1.0 / (s[k] * s[k]) + 1.0 / (q[i] * q[i]));
      const double ee = std::exp(g * x2);
      const double cy = cyq[i], sy = syq[i], cz = czs[k], sz = szs[k];
      const double fx = -sps * g * ee * cy * cz * fac;
      const double hy = sps * ee / q[i] * sy * cz * fac;
      const double fz = sps * ee / s[k] * cy * sz * fac;
      const double hx = fx * ct2 + fz * st2;
      const double hz = fz * ct2 - fx * st2;
      const double* c = a + 4 * n;
      const double amp = c[0] + c[1] * e + c[2] * s3ps + c[3] * e * s3ps;
      b.x += amp * hx;
      b.y += amp * hy;
      b.z += amp * hz;
    }
  }
  return b;
}

}  // namespace kest::t01
