// The external field models as one family: the laws every model and module
// obeys, each a table over models (mirror symmetries and the components that
// vanish on symmetry planes; div B, and curl B where the field is a potential
// field, by one finite-difference code); the caches that models keep between
// calls, each row checked against a fresh process; the senses the field of
// the magnetospheric currents must have, through the field entry; and the
// seams of the solar-wind driver formulas.
#include <cmath>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ext_helpers.hpp"
#include "extfield/alexeev2000.hpp"
#include "extfield/champ_adaptors.hpp"
#include "extfield/extfield_state.hpp"
#include "extfield/tsyganenko01.hpp"
#include "extfield/tsyganenko01_tables.hpp"
#include "extfield/tsyganenko89_tables.hpp"
#include "extfield/tsyganenko96.hpp"
#include "extfield/tsyganenko96_tables.hpp"
#include "fresh_process.hpp"
#include "kest/extfield.h"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "magcoords/magcoords_state.hpp"
#include "restore.hpp"

namespace {

using ext_test::dip;
using ext_test::Field;
using ext_test::mead;
using ext_test::norm;
using ext_test::op77;
using ext_test::op88;
using ext_test::t89;
using ext_test::Vec;

// ---- The models at a point ------------------------------------------------

Vec t87(bool long_tail, int iopt, double tilt, double x, double y, double z) {
  return (long_tail ? ext_test::t87l : ext_test::t87s)(iopt, tilt, x, y, z);
}

// Ostapenko-Maltsev 1997 with the amplitudes of the drivers and the sine of
// the tilt.
Vec om97(const std::array<double, 4>& drivers, double sin_tilt, double x, double y, double z) {
  double dst = drivers[0], pdyn = drivers[1], kp = drivers[2], bz = drivers[3], st = sin_tilt;
  set_a_(&dst, &pdyn, &kp, &bz, &st);
  double p[3] = {x, y, z}, b[3];
  bom97_(p, b);
  return {b[0], b[1], b[2]};
}

Vec t96(const std::array<double, 4>& parmod, double tilt, double x, double y, double z) {
  kest::dip_ang.tilt = tilt;
  double p[4] = {parmod[0], parmod[1], parmod[2], parmod[3]};
  Vec b{};
  t96_01_(p, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

Vec t01(const std::array<double, 6>& parmod, double tilt, double x, double y, double z) {
  kest::dip_ang.tilt = tilt;
  double p[6];
  std::copy(parmod.begin(), parmod.end(), p);
  Vec b{};
  t01_01_(p, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

Vec t04(const std::array<double, 10>& parmod, double tilt, double x, double y, double z) {
  kest::dip_ang.tilt = tilt;
  double p[10];
  std::copy(parmod.begin(), parmod.end(), p);
  Vec b{};
  t04_s_(p, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

Vec of(const kest::t01::Vec3& v) { return {v.x, v.y, v.z}; }
Vec of(const double (&v)[3]) { return {v[0], v[1], v[2]}; }

// The records the Tsyganenko 2001/2004 module sums write before they call the
// modules, at typical values.
void set_t01_records() {
  kest::rh0.rh0 = 8.94335;
  kest::rh0_tsyg04.rh0 = 7.5;
  kest::g.g = 28.3128;
  kest::tail = kest::Tail{0.6, 1.3, 2.3, 3.9};
  kest::birkpar = kest::Birkpar{1.13, 1.04};
  kest::rcpar = kest::Rcpar{1.25, 0.95, 0.8};
}

// Points inside the Tsyganenko 2001/2004 magnetopause (unscaled GSM, Re), off
// every axis.
const std::vector<std::array<double, 3>> kT01Points = {
    {-6.6, 0.4, 0.3}, {-9.7, -2.3, 1.9},    {-13.2, 4.1, -2.6}, {4.2, 1.3, 2.2},
    {2.385, -0.61, 1.173}, {-3.1, 5.2, -3.4}, {0.7, -6.1, 4.4},  {-1.9, 0.8, 7.3}};

// ---- Mirror symmetries ----------------------------------------------------

// A model or module at a point for a tilt (degrees; the row says when it is
// another tilt parameter).
using TiltField = std::function<Vec(double tilt, double x, double y, double z)>;

// The mirror images the models are built with, with the signs the field
// components take:
//   y:           (x, -y, z), same tilt           -> (Bx, -By, Bz)
//   north_south: (x, y, -z), opposite tilt       -> (-Bx, -By, Bz)
//   z:           (x, y, -z), same tilt           -> (-Bx, -By, Bz)
//   x:           (-x, y, z), same tilt           -> (Bx, -By, -Bz)
//   yz:          (x, -y, -z), same tilt          -> (-Bx, By, Bz)
enum class Mirror { y, north_south, z, x, yz };

struct MirrorRow {
  std::string name;
  TiltField f;
  Mirror mirror;
  std::vector<std::array<double, 4>> cases;  // x, y, z, tilt
  double rel, abs;  // tolerance rel |B| + abs; both 0: to 4 ulp of each component
};

std::vector<std::array<double, 4>> with_tilts(const std::vector<std::array<double, 3>>& pts,
                                              std::initializer_list<double> tilts, double rmax = 1e9) {
  std::vector<std::array<double, 4>> out;
  for (const auto& p : pts) {
    if (std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) > rmax) continue;
    for (double t : tilts) out.push_back({p[0], p[1], p[2], t});
  }
  return out;
}

std::vector<MirrorRow> mirror_rows() {
  std::vector<MirrorRow> rows;
  // Mead: turning the tilt over with z reverses Bx and By.
  for (int iopt = 1; iopt <= 4; ++iopt)
    rows.push_back({"Mead class " + std::to_string(iopt),
                    [iopt](double t, double x, double y, double z) { return mead(iopt, t, x, y, z); },
                    Mirror::north_south,
                    with_tilts({{2.385, -0.61, 1.173}, {-6.6, 3.1, -2.2}, {8.0, -4.0, 5.5}}, {23.0}), 0.0, 1e-12});
  // Olson-Pfitzer quiet: north-south at any tilt, By odd in y.
  const std::vector<std::array<double, 4>> op77_cases = {
      {2.385, -0.61, 1.173, 23.4}, {-6.1, 3.3, -2.7, -17.2}, {-9.5, -7.2, 4.8, 8.9},
      {4.4, 1.9, -10.3, -31.0},    {1.6, -1.1, 1.9, 0.7}};
  for (Mirror m : {Mirror::north_south, Mirror::y}) rows.push_back({"Olson-Pfitzer quiet", op77, m, op77_cases, 0.0, 0.0});
  // Olson-Pfitzer dynamic: Bx odd in z and even in y, By odd in both, Bz even.
  const auto op88_at = [](double, double x, double y, double z) { return op88(8.0, 450.0, -35.0, x, y, z); };
  for (Mirror m : {Mirror::y, Mirror::z})
    rows.push_back({"Olson-Pfitzer dynamic", op88_at, m,
                    with_tilts({{-6.6, 2.1, 1.3}, {-25.0, -7.0, 3.5}, {4.0, 3.0, -2.0}, {-45.0, 12.0, -6.0}}, {0.0}),
                    1e-12, 1e-12});
  // Ostapenko-Maltsev 1997, its tilt parameter the sine of the tilt.
  const auto om97_at = [](double st, double x, double y, double z) {
    return om97({-40.0, 4.0, 4.3, -5.0}, st, x, y, z);
  };
  for (Mirror m : {Mirror::y, Mirror::north_south})
    rows.push_back({"Ostapenko-Maltsev 1997", om97_at, m,
                    with_tilts({{-6.6, 2.1, 1.3}, {-25.0, -7.0, 3.5}, {4.0, 3.0, -2.0}}, {0.0, 0.45, -0.2}), 1e-12,
                    1e-12});
  // Tsyganenko 1987 and 1989, every class.
  const std::vector<std::array<double, 3>> t8x_pts = {{-6.6, 2.1, 1.3}, {-25.0, -7.0, 3.5}, {4.0, 3.0, -2.0},
                                                      {-55.0, 12.0, -6.0}};
  for (bool long_tail : {false, true})
    for (int iopt = 1; iopt <= (long_tail ? 6 : 8); ++iopt)
      for (Mirror m : {Mirror::y, Mirror::north_south})
        rows.push_back({std::string(long_tail ? "Tsyganenko 1987 long" : "Tsyganenko 1987 short") + " class " +
                            std::to_string(iopt),
                        [long_tail, iopt](double t, double x, double y, double z) {
                          return t87(long_tail, iopt, t, x, y, z);
                        },
                        m, with_tilts(t8x_pts, {0.0, 27.0, -14.0}, long_tail ? 70.0 : 30.0), 1e-12, 1e-12});
  for (int iopt = 1; iopt <= 7; ++iopt)
    for (Mirror m : {Mirror::y, Mirror::north_south})
      rows.push_back({"Tsyganenko 1989 class " + std::to_string(iopt),
                      [iopt](double t, double x, double y, double z) { return t89(iopt, t, x, y, z); }, m,
                      with_tilts(t8x_pts, {0.0, 27.0, -14.0}), 1e-12, 1e-12});
  // Tsyganenko 1996: with By = 0 every current system is symmetric in y, at
  // any tilt; with no IMF, reversing the tilt mirrors the magnetosphere in z.
  const std::vector<std::array<double, 3>> t96_pts = {
      {-6.6, 1.2, 0.5}, {-20.0, 3.0, 4.0}, {5.0, 2.0, 3.0},  {-3.0, 1.0, 4.0},   {2.0, 0.5, 3.0},  {-10.0, 5.0, 1.0},
      {0.5, 0.2, 1.2},  {-8.0, 2.0, -3.0}, {1.0, -1.5, -0.4}, {9.0, 6.0, 3.0},   {-30.0, 8.0, -6.0}, {-1.1, 9.0, 0.0}};
  rows.push_back({"Tsyganenko 1996, By = 0",
                  [](double t, double x, double y, double z) { return t96({3.0, -45.0, 0.0, -6.0}, t, x, y, z); },
                  Mirror::y, with_tilts(t96_pts, {23.0}), 1e-9, 0.0});
  rows.push_back({"Tsyganenko 1996, no IMF",
                  [](double t, double x, double y, double z) { return t96({1.5, -10.0, 0.0, 0.0}, t, x, y, z); },
                  Mirror::north_south, with_tilts(t96_pts, {18.0}), 1e-9, 0.0});
  // ... and its Region-2 sheet alone: Bx and By change sign under z -> -z.
  rows.push_back({"Tsyganenko 1996 Region-2 sheet",
                  [](double, double x, double y, double z) {
                    double b[3];
                    kest::t96::r2sheet(x, y, z, b);
                    return of(b);
                  },
                  Mirror::z, {{-5.0, 2.0, 1.3, 0.0}}, 1e-12, 0.0});
  // Tsyganenko 2001 and 2004: turning over z together with the tilt mirrors
  // the whole geometry (bent and warped tail, cones, ring current,
  // shielding) when IMF By = 0.
  rows.push_back({"Tsyganenko 2001",
                  [](double t, double x, double y, double z) { return t01({3.1, -35.0, 0.0, -3.0, 4.0, 5.5}, t, x, y, z); },
                  Mirror::north_south, with_tilts(kT01Points, {0.0, 23.5}), 1e-9, 0.0});
  rows.push_back({"Tsyganenko 2004",
                  [](double t, double x, double y, double z) {
                    return t04({3.1, -80.0, 0.0, -6.0, 1.2, 2.1, 3.3, 8.0, 2.2, 4.4}, t, x, y, z);
                  },
                  Mirror::north_south, with_tilts(kT01Points, {0.0, 23.5}), 1e-9, 0.0});
  // ... and their modules (tilts in radians): the shielding of the dipole has
  // by odd in y at any tilt; each Birkeland field at zero tilt mirrors in y
  // and z; the quadrupole part of the partial ring current mirrors in x, y
  // and z; the two cones of a pair mirror in y and z together.
  rows.push_back({"Tsyganenko 2001 dipole shielding",
                  [](double psi, double x, double y, double z) { return of(kest::t01::shlcar3x3(x, y, z, psi)); },
                  Mirror::y, with_tilts(kT01Points, {0.41}), 1e-10, 0.0});
  for (int k = 0; k < 4; ++k)
    for (Mirror m : {Mirror::y, Mirror::z})
      rows.push_back({"Tsyganenko 2001 Birkeland field " + std::to_string(k),
                      [k](double psi, double x, double y, double z) {
                        kest::birkpar = kest::Birkpar{1.2, 0.9};
                        kest::t01::Vec3 b[4];
                        kest::t01::birk_tot(kest::t01::Model::t01, psi, x, y, z, b);
                        return of(b[k]);
                      },
                      m, with_tilts(kT01Points, {0.0}), 1e-9, 0.0});
  for (Mirror m : {Mirror::z, Mirror::y, Mirror::x})
    rows.push_back({"Tsyganenko 2001 partial-ring-current quadrupole",
                    [](double, double x, double y, double z) { return of(kest::t01::prc_quad(x, y, z)); }, m,
                    with_tilts(kT01Points, {0.0}), 1e-9, 0.0});
  rows.push_back({"Tsyganenko 2001 cone pair",
                  [](double, double x, double y, double z) {
                    kest::modenum.m = 2;
                    kest::dtheta.dtheta = 0.09;
                    return of(kest::t01::twocones(kest::t01tab::cone_r2_m2, x, y, z));
                  },
                  Mirror::yz, with_tilts(kT01Points, {0.0}), 1e-10, 0.0});
  // Alexeev 2000 at zero tilt: mirror-symmetric in y with zero IMF By; with no
  // IMF also antisymmetric in z like the dipole. Single precision.
  const std::vector<std::array<double, 3>> a2k_pts = {{5.5, 2.1, 1.4}, {-7.3, 3.0, -2.2}, {-19.0, 4.5, 3.3},
                                                      {1.2, 1.9, -0.7}};
  const ext_test::A2000Params qy = ext_test::a2000_params(6, 420, -4, -50, -400, 0.0f);
  const ext_test::A2000Params qz = ext_test::a2000_params(6, 420, 0, -50, -400, 0.0f);
  rows.push_back({"Alexeev 2000, IMF Bz only",
                  [qy](double, double x, double y, double z) { return ext_test::a2000_source(qy, 7, x, y, z); },
                  Mirror::y, with_tilts(a2k_pts, {0.0}), 1e-5, 1e-5});
  rows.push_back({"Alexeev 2000, no IMF",
                  [qz](double, double x, double y, double z) { return ext_test::a2000_source(qz, 7, x, y, z); },
                  Mirror::z, with_tilts(a2k_pts, {0.0}), 1e-5, 1e-5});
  return rows;
}

TEST(ExternalFields, MirrorSymmetries) {
  for (const MirrorRow& r : mirror_rows()) {
    for (const auto& c : r.cases) {
      const double x = c[0], y = c[1], z = c[2], t = c[3];
      SCOPED_TRACE(testing::Message() << r.name << " mirror " << static_cast<int>(r.mirror) << " at " << x << " "
                                      << y << " " << z << " tilt " << t);
      const Vec a = r.f(t, x, y, z);
      Vec b{}, want{};
      switch (r.mirror) {
        case Mirror::y: b = r.f(t, x, -y, z), want = {a.x, -a.y, a.z}; break;
        case Mirror::north_south: b = r.f(-t, x, y, -z), want = {-a.x, -a.y, a.z}; break;
        case Mirror::z: b = r.f(t, x, y, -z), want = {-a.x, -a.y, a.z}; break;
        case Mirror::x: b = r.f(t, -x, y, z), want = {a.x, -a.y, -a.z}; break;
        case Mirror::yz: b = r.f(t, x, -y, -z), want = {-a.x, a.y, a.z}; break;
      }
      if (r.rel == 0.0 && r.abs == 0.0) {
        EXPECT_DOUBLE_EQ(b.x, want.x);
        EXPECT_DOUBLE_EQ(b.y, want.y);
        EXPECT_DOUBLE_EQ(b.z, want.z);
      } else {
        const double tol = r.rel * norm(a) + r.abs;
        EXPECT_NEAR(b.x, want.x, tol);
        EXPECT_NEAR(b.y, want.y, tol);
        EXPECT_NEAR(b.z, want.z, tol);
      }
    }
  }
}

// On a symmetry plane the components odd under its mirror vanish: By on
// y = 0 (at any tilt), and Bx and By on z = 0 at zero tilt (for the models
// whose tilt terms alone break that mirror). exact: the component is 0.0
// itself; otherwise it is within abs of 0.
struct PlaneRow {
  std::string name;
  TiltField f;
  bool on_y0;              // plane y = 0 (By vanishes), else z = 0 (Bx, and By unless bx_only)
  bool bx_only;            // on z = 0 only Bx is held
  bool bz_nonzero;         // and Bz is not 0 there
  std::vector<std::array<double, 4>> cases;  // points (the plane coordinate set by the row), tilt
  double abs;              // 0: exactly zero
};

std::vector<PlaneRow> plane_rows() {
  std::vector<PlaneRow> rows;
  for (int iopt = 1; iopt <= 4; ++iopt)
    rows.push_back({"Mead class " + std::to_string(iopt),
                    [iopt](double t, double x, double y, double z) { return mead(iopt, t, x, y, z); }, false, false,
                    false, with_tilts({{2.385, -0.61, 0.0}, {-6.6, 3.1, 0.0}, {8.0, -4.0, 0.0}}, {0.0}), 0.0});
  rows.push_back({"Olson-Pfitzer quiet", op77, false, false, true,
                  with_tilts({{3.7, 1.2, 0.0}, {-8.1, -4.4, 0.0}, {0.4, 9.3, 0.0}, {-12.0, 6.5, 0.0}}, {0.0}), 0.0});
  rows.push_back({"Olson-Pfitzer dynamic",
                  [](double, double x, double y, double z) { return op88(8.0, 450.0, -35.0, x, y, z); }, false, false,
                  false,
                  with_tilts({{-6.6, 2.1, 0.0}, {-25.0, -7.0, 0.0}, {4.0, 3.0, 0.0}, {-45.0, 12.0, 0.0}}, {0.0}), 0.0});
  const auto om97_at = [](double st, double x, double y, double z) {
    return om97({-40.0, 4.0, 4.3, -5.0}, st, x, y, z);
  };
  const std::vector<std::array<double, 3>> om_pts = {{-6.6, 2.1, 1.3}, {-25.0, -7.0, 3.5}, {4.0, 3.0, -2.0}};
  rows.push_back({"Ostapenko-Maltsev 1997 (sine of the tilt)", om97_at, true, false, false,
                  with_tilts(om_pts, {0.0, 0.45, -0.2}), 0.0});
  rows.push_back({"Ostapenko-Maltsev 1997", om97_at, false, false, false, with_tilts(om_pts, {0.0}), 0.0});
  const std::vector<std::array<double, 3>> t8x_pts = {{-6.6, 2.1, 1.3}, {-25.0, -7.0, 3.5}, {4.0, 3.0, -2.0},
                                                      {-55.0, 12.0, -6.0}};
  for (bool long_tail : {false, true})
    for (int iopt = 1; iopt <= (long_tail ? 6 : 8); ++iopt) {
      const std::string name = std::string(long_tail ? "Tsyganenko 1987 long" : "Tsyganenko 1987 short") +
                               " class " + std::to_string(iopt);
      const TiltField f = [long_tail, iopt](double t, double x, double y, double z) {
        return t87(long_tail, iopt, t, x, y, z);
      };
      const double rmax = long_tail ? 70.0 : 30.0;
      rows.push_back({name, f, true, false, false, with_tilts(t8x_pts, {0.0, 27.0, -14.0}, rmax), 0.0});
      rows.push_back({name, f, false, true, false, with_tilts(t8x_pts, {0.0}, rmax), 1e-12});
    }
  for (int iopt = 1; iopt <= 7; ++iopt) {
    const TiltField f = [iopt](double t, double x, double y, double z) { return t89(iopt, t, x, y, z); };
    rows.push_back({"Tsyganenko 1989 class " + std::to_string(iopt), f, true, false, false,
                    with_tilts(t8x_pts, {0.0, 27.0, -14.0}), 0.0});
    rows.push_back({"Tsyganenko 1989 class " + std::to_string(iopt), f, false, true, false, with_tilts(t8x_pts, {0.0}),
                    1e-12});
  }
  return rows;
}

TEST(ExternalFields, ComponentsVanishingOnSymmetryPlanes) {
  for (const PlaneRow& r : plane_rows()) {
    for (const auto& c : r.cases) {
      const double x = c[0], y = r.on_y0 ? 0.0 : c[1], z = r.on_y0 ? c[2] : 0.0, t = c[3];
      SCOPED_TRACE(testing::Message() << r.name << " at " << x << " " << y << " " << z << " tilt " << t);
      const Vec b = r.f(t, x, y, z);
      auto zero = [&](double v) {
        if (r.abs == 0.0) {
          EXPECT_EQ(v, 0.0);
        } else {
          EXPECT_NEAR(v, 0.0, r.abs);
        }
      };
      if (r.on_y0) {
        zero(b.y);
      } else {
        zero(b.x);
        if (!r.bx_only) zero(b.y);
      }
      if (r.bz_nonzero) {
        EXPECT_NE(b.z, 0.0);
      }
    }
  }
}

// ---- Divergence and curl --------------------------------------------------

// What |div B| (and |curl B|) is compared with at the point: |B|/r, the sum
// of the magnitudes of the diagonal derivatives (plus 1), the norm of the
// whole gradient tensor, or nT per Earth radius.
enum class Scale { b_over_r, diagonal, diagonal_plus_one, gradient, nt };

struct DivRow {
  std::string name;
  Field f;
  std::array<double, 3> p;
  double h;           // difference step, Earth radii
  Scale scale;
  double bound;       // |div B| < bound x scale
  double curl_bound;  // |curl B| < curl_bound x scale for a potential field; < 0: not one
  bool curl_norm;     // the norm of curl B (else its largest component)
};

std::vector<DivRow> div_rows() {
  std::vector<DivRow> rows;
  auto add = [&rows](const std::string& name, const Field& f, const std::vector<std::array<double, 3>>& pts,
                     double h, Scale scale, double bound, double curl_bound = -1.0, bool curl_norm = false) {
    for (const auto& p : pts) rows.push_back({name, f, p, h, scale, bound, curl_bound, curl_norm});
  };
  // Centred dipole: a potential field.
  add("centred dipole", [](double x, double y, double z) { return dip(0.4, x, y, z); }, {{3.1, -1.7, 2.2}}, 1e-5,
      Scale::diagonal, 1e-6, 1e-6);
  // Mead: the coefficients were fitted as a divergence-free field; a2 + b1 +
  // 2 c5, a4 + b2 + c6 and 2 a5 + b3 + c7 vanish to the last published digit
  // (0.01 nT), so div B stays below 0.1 * 0.01 * (|Z| + |T| + |X T|) * 3 in nT
  // per Earth radius; a mistyped coefficient gives at least ten times more.
  // The components belong to the frame turned by 4 degrees, so the
  // divergence is taken in that frame (u, v along the turned axes).
  for (int iopt = 1; iopt <= 4; ++iopt)
    for (double tilt : {-30.0, 0.0, 17.0})
      for (const auto& p : std::vector<std::array<double, 3>>{{2.385, -0.61, 1.173}, {-6.6, 3.1, -2.2},
                                                              {8.0, -4.0, 5.5}, {-12.0, 5.0, 7.0}}) {
        const double c = 0.99756405, s = 0.06975647;
        const double T = 0.1 * tilt, Z = 0.1 * p[2], X = 0.1 * p[0];
        const double bound = 0.1 * 0.01 * (std::fabs(Z) + std::fabs(T) + std::fabs(X * T)) * 3.0 + 1e-9;
        add("Mead class " + std::to_string(iopt) + " tilt " + std::to_string(tilt),
            [iopt, tilt, c, s](double u, double v, double z) { return mead(iopt, tilt, u * c + v * s, v * c - u * s, z); },
            {p}, 1e-3, Scale::nt, bound);
      }
  // Olson-Pfitzer quiet: a least-squares fit of a field of distant currents
  // by a series that does not enforce div B = 0, so the divergence is small
  // only against the gradient: up to about a fifth of its norm where the fit
  // is worst (nightside near the equator), a few hundredths elsewhere. A term
  // in the wrong slot breaks this bound by far.
  for (const auto& q : std::vector<std::array<double, 4>>{{0.0, -6.6, 0.0, 1.0}, {15.0, 4.2, -2.3, 1.7},
                                                          {0.0, -10.0, 0.0, 2.0}, {0.0, -5.0, 2.0, 3.0},
                                                          {-25.0, -8.0, 3.5, -4.0}, {-5.0, 2.7, 1.1, -0.8}}) {
    const double tilt = q[0];
    add("Olson-Pfitzer quiet tilt " + std::to_string(tilt),
        [tilt](double x, double y, double z) { return op77(tilt, x, y, z); }, {{q[1], q[2], q[3]}}, 1e-4,
        Scale::gradient, 0.2);
  }
  // Ostapenko-Maltsev 1997: every basis field is divergence-free.
  for (double st : {0.0, 0.4})
    add("Ostapenko-Maltsev 1997 sin(tilt) " + std::to_string(st),
        [st](double x, double y, double z) { return om97({-60.0, 5.0, 5.0, -8.0}, st, x, y, z); },
        {{-6.6, 1.0, 2.0}, {-20.0, 5.0, -3.0}, {3.0, 2.0, 1.0}}, 1e-3, Scale::diagonal, 1e-7);
  // Tsyganenko 1987: the tail sheet with its images and the ring current are
  // divergence-free in closed form (class-1 short-tail tail and ring current
  // with the closure coefficients zeroed); the long-tail model as a whole to
  // the rounding of its published closure coefficients (a relative 1e-4 of the
  // field gradients). The whole short-tail field, against |B| / r: the
  // closure field to the rounding of its four-digit coefficients, which
  // leaves up to 7e-4 at these points (most where the field is weak, on the
  // sheet side at x = -15 with a tilt of -30 degrees); a closure term of the
  // wrong form (A3 y z in Bx in place of A3 y^2) would leave about 2e-2 at
  // x = -15.
  static const double kTailRingClass1[24] = {0,     0,      0,      0,    0,    0,    0,     0,
                                             0,     0,      0,      0,    0,    0,    18.41, -270.3,
                                             -25.94, 5.21, -6.2, 2.29, 11.96, 8.315, 44.22, 11.15};
  const std::vector<std::array<double, 3>> t87_pts = {{-6.6, 1.0, 2.0}, {-20.0, 5.0, -3.0}, {3.0, 2.0, 1.0},
                                                      {-40.0, -10.0, 4.0}};
  for (double tilt : {0.0, 25.0}) {
    add("Tsyganenko 1987 tail and ring current, tilt " + std::to_string(tilt),
        [tilt](double x, double y, double z) {
          kest::dip_ang.tilt = tilt;
          double b[3];
          kest::t87_short_field(1, kTailRingClass1, x, y, z, b);
          return of(b);
        },
        t87_pts, 1e-4, Scale::diagonal_plus_one, 1e-7);
    for (int iopt = 1; iopt <= 6; ++iopt)
      add("Tsyganenko 1987 long class " + std::to_string(iopt) + " tilt " + std::to_string(tilt),
          [iopt, tilt](double x, double y, double z) { return t87(true, iopt, tilt, x, y, z); }, t87_pts, 1e-4,
          Scale::diagonal, 2e-4);
  }
  for (double tilt : {0.0, 25.0, -30.0})
    for (int iopt = 1; iopt <= 8; ++iopt)
      add("Tsyganenko 1987 short class " + std::to_string(iopt) + " tilt " + std::to_string(tilt),
          [iopt, tilt](double x, double y, double z) { return t87(false, iopt, tilt, x, y, z); },
          {{-6.6, 1.0, 2.0}, {-15.0, 4.0, -3.0}, {3.0, 2.0, 1.0}, {-25.0, -8.0, 5.0}}, 1e-4, Scale::b_over_r, 2e-3);
  // Tsyganenko 1989: every basis field is a curl.
  for (int iopt : {1, 4, 7})
    for (double tilt : {0.0, 25.0, -33.0})
      add("Tsyganenko 1989 class " + std::to_string(iopt) + " tilt " + std::to_string(tilt),
          [iopt, tilt](double x, double y, double z) { return t89(iopt, tilt, x, y, z); },
          {{-6.6, 1.0, 2.0}, {-20.0, 5.0, -3.0}, {3.0, 2.0, 1.0}, {-40.0, -10.0, 4.0}, {-10.0, 0.5, 0.3}}, 1e-4,
          Scale::diagonal, 1e-7);
  // Tsyganenko 1996: every elementary source and curl-free expansion is a
  // potential field away from its sources; steps of 1e-4 resolve div and curl
  // to about 1e-6 of |B|/r.
  {
    namespace t = kest::t96;
    const double ps = 0.35;
    const std::vector<std::array<double, 3>> pts = {{2.385, -0.61, 1.173}, {-6.6, 3.1, -2.2}, {-12.5, -4.0, 5.5},
                                                    {4.0, 5.0, -3.0}};
    const std::vector<std::pair<std::string, std::function<void(double, double, double, double*)>>> sources = {
        {"crosslp", [](double x, double y, double z, double* b) { t::crosslp(x, y, z, b, 0.55, 2.8, 0.1375); }},
        {"loops4",
         [](double x, double y, double z, double* b) { t::loops4(x, y, z, b, -1.775, 4.3, -0.275, 2.7, 0.4312, 1.55); }},
        {"dipdistr0", [](double x, double y, double z, double* b) { t::dipdistr(x, y, z, b, 0); }},
        {"dipdistr1", [](double x, double y, double z, double* b) { t::dipdistr(x, y, z, b, 1); }},
        {"bconic3",
         [](double x, double y, double z, double* b) {
           double cx[5], cy[5], cz[5];
           t::bconic(x, y, z, cx, cy, cz, 5);
           b[0] = cx[2];
           b[1] = cy[2];
           b[2] = cz[2];
         }},
        {"r2inner", [](double x, double y, double z, double* b) { t::r2inner(x, y, z, b); }},
        {"r2outer", [](double x, double y, double z, double* b) { t::r2outer(x, y, z, b); }},
        {"dipshld", [ps](double x, double y, double z, double* b) { t::dipshld(ps, x, y, z, b); }},
        {"intercon", [](double x, double y, double z, double* b) { t::intercon(x, y, z, b); }},
        {"birk1shld", [ps](double x, double y, double z, double* b) { t::birk1shld(ps, x, y, z, b); }},
        {"birk2shl", [ps](double x, double y, double z, double* b) { t::birk2shl(x, y, z, ps, b); }},
        {"ring shield",
         [ps](double x, double y, double z, double* b) {
           t::shlcar3x3(t::shield_ring_current, x, y, z, std::sin(ps), b);
         }},
        {"tail3 shield",
         [ps](double x, double y, double z, double* b) {
           t::shlcar3x3(t::shield_tail_mode3, x, y, z, std::sin(ps), b);
         }},
    };
    for (const auto& [name, src] : sources)
      add("Tsyganenko 1996 " + name,
          [src = src](double x, double y, double z) {
            double b[3];
            src(x, y, z, b);
            return of(b);
          },
          pts, 1e-4, Scale::b_over_r, 1e-5, 1e-5);
    // Every basis column of the two Region-1 expansions (dipoles, loops,
    // conical harmonics), each on its own.
    for (int col = 0; col < 26 + 79; ++col)
      add(std::string("Tsyganenko 1996 ") + (col < 26 ? "diploop1" : "condip1") + " column " +
              std::to_string(col < 26 ? col + 1 : col - 25),
          [ps, col](double x, double y, double z) {
            const double xi[4] = {x, y, z, ps};
            double d1[26][3], d2[79][3];
            if (col < 26) {
              t::diploop1(xi, d1);
              return of(d1[col]);
            }
            t::condip1(xi, d2);
            return of(d2[col - 26]);
          },
          {{2.385, -0.61, 1.173}, {-6.1, 2.3, -1.7}}, 1e-4, Scale::b_over_r, 1e-5, 1e-5);
    // The tail and ring-current modules carry distributed currents but are
    // solenoidal everywhere, bending and warping included.
    for (double tilt : {0.0, 0.45, -0.3})
      for (int mod = 0; mod < 3; ++mod)
        add("Tsyganenko 1996 tail/ring module " + std::to_string(mod) + " tilt " + std::to_string(tilt),
            [tilt, mod](double x, double y, double z) {
              double r[3][3];
              t::tailrc96(std::sin(tilt), x, y, z, r[0], r[1], r[2]);
              return of(r[mod]);
            },
            {{-6.6, 1.2, 0.5}, {-20.0, 3.0, 4.0}, {5.0, 2.0, 3.0}, {-11.0, -7.0, -1.0}, {0.5, 0.2, 1.2}}, 1e-4,
            Scale::b_over_r, 1e-5);
    // The whole model where no layer of the Birkeland systems passes (those
    // are interpolated or fitted component by component and not solenoidal
    // there): points in the lobes, the dayside and the inner magnetosphere,
    // checked to lie outside the Region-1 transition layers and the Region-2
    // sheet and its blending layers in ExternalFields.DivergenceFree.
    for (const auto& q : std::vector<std::array<double, 4>>{{-20.0, 3.0, 4.0, 25.0}, {5.0, 2.0, 3.0, 25.0},
                                                            {-10.0, -5.0, 1.0, 0.0}, {-8.0, 2.0, -3.0, 0.0},
                                                            {2.0, 0.5, 3.0, 0.0}, {-3.0, 1.0, 4.0, 0.0},
                                                            {-25.0, -6.0, 8.0, -20.0}}) {
      const double tilt = q[3];
      add("Tsyganenko 1996 model tilt " + std::to_string(tilt),
          [tilt](double x, double y, double z) { return t96({2.0, -20.0, 0.0, -2.0}, tilt, x, y, z); },
          {{q[0], q[1], q[2]}}, 1e-4, Scale::b_over_r, 1e-5);
    }
  }
  // Tsyganenko 2001 and 2004: every module on its own, at zero and at large
  // tilt, for both models' forms where they differ. The modules
  // differentiate numerically inside (steps 1e-6 and 1e-4), so the outer step
  // is 3e-3 Re, where a field built right shows |div| r/|B| below about
  // 2e-5; a wrong sign or a dropped term in a Jacobian gives 1e-2 or more.
  {
    namespace m = kest::t01;
    using M = kest::t01::Model;
    for (double psi : {0.0, 0.52, -0.31}) {
      const std::vector<std::pair<std::string, Field>> modules = {
          {"dipole shielding", [psi](double x, double y, double z) { return of(m::shlcar3x3(x, y, z, psi)); }},
          {"2001 tail mode 1",
           [psi](double x, double y, double z) {
             set_t01_records();
             m::Vec3 a, b;
             m::deformed(M::t01, psi, x, y, z, a, b);
             return of(a);
           }},
          {"2004 tail mode 2",
           [psi](double x, double y, double z) {
             set_t01_records();
             m::Vec3 a, b;
             m::deformed(M::t04, psi, x, y, z, a, b);
             return of(b);
           }},
      };
      for (const auto& [name, f] : modules) add("Tsyganenko " + name + " psi " + std::to_string(psi), f, kT01Points, 3e-3, Scale::b_over_r, 1e-4);
      for (int k = 0; k < 4; ++k)
        add("Tsyganenko Birkeland field " + std::to_string(k) + " psi " + std::to_string(psi),
            [psi, k](double x, double y, double z) {
              set_t01_records();
              m::Vec3 b[4];
              m::birk_tot(k < 2 ? M::t01 : M::t04, psi, x, y, z, b);
              return of(b[k]);
            },
            kT01Points, 3e-3, Scale::b_over_r, 1e-4);
      for (int k = 0; k < 2; ++k)
        add(std::string("Tsyganenko ") + (k == 0 ? "symmetric" : "partial") + " ring current psi " +
                std::to_string(psi),
            [psi, k](double x, double y, double z) {
              set_t01_records();
              m::Vec3 s, p;
              m::full_rc(psi, x, y, z, s, p);
              return of(k == 0 ? s : p);
            },
            kT01Points, 3e-3, Scale::b_over_r, 1e-4);
    }
    // The whole models inside the magnetopause, quiet and storm drivers.
    for (double tilt : {0.0, 27.0, -18.0}) {
      add("Tsyganenko 2001 quiet tilt " + std::to_string(tilt),
          [tilt](double x, double y, double z) { return t01({2.0, -10.0, 1.5, -1.0, 2.0, 3.0}, tilt, x, y, z); },
          kT01Points, 1e-3, Scale::b_over_r, 1e-4);
      add("Tsyganenko 2004 quiet tilt " + std::to_string(tilt),
          [tilt](double x, double y, double z) {
            return t04({2.0, -10.0, 1.5, -1.0, 0.3, 0.4, 0.5, 0.6, 0.2, 0.3}, tilt, x, y, z);
          },
          kT01Points, 1e-3, Scale::b_over_r, 1e-4);
      add("Tsyganenko 2004 storm tilt " + std::to_string(tilt),
          [tilt](double x, double y, double z) {
            return t04({4.0, -120.0, 3.0, -8.0, 1.8, 2.9, 6.5, 14.0, 3.1, 7.2}, tilt, x, y, z);
          },
          kT01Points, 1e-3, Scale::b_over_r, 1e-4);
    }
  }
  // Alexeev 2000: away from its currents every source is divergence-free;
  // the shielding field is also curl-free (a potential field inside the
  // magnetopause), and the tail at zero tilt (no stretch) is a potential
  // field off its sheet. Single precision, step 0.02 Re, each relative to
  // |B| / r: of order 1 for any field whose components are wrong by a sign or
  // a term.
  {
    const ext_test::A2000Params q = ext_test::a2000_params(7, 450, -2, -40, -300, -12.0f);
    const ext_test::A2000Params q0 = ext_test::a2000_params(7, 450, -2, -40, -300, 0.0f);
    struct Case {
      const ext_test::A2000Params* q;
      int which;
      std::array<double, 3> p;
      bool curl_free;
      const char* what;
    } cases[] = {
        {&q, 3, {4.1, -2.3, 3.2}, true, "shielding, near form"},
        {&q, 3, {-3.0, 1.5, -2.0}, true, "shielding, near form, nightside"},
        {&q, 4, {-15.0, 3.0, -4.0}, true, "shielding, far form"},
        {&q, 3, {-25.0, -5.0, 6.0}, true, "shielding, far form, far tail"},
        {&q, 1, {2.2, 1.0, -1.5}, false, "ring current, inside the ring"},
        {&q, 1, {-5.5, 4.0, 2.0}, true, "ring current, outside the ring"},
        {&q0, 2, {-6.0, 2.0, 3.0}, true, "tail, inside the sheet's edge"},
        {&q0, 2, {-18.0, -3.0, 4.0}, true, "tail, beyond the edge, north"},
        {&q0, 2, {-22.0, 5.0, -3.5}, true, "tail, beyond the edge, south"},
        {&q, 2, {-18.0, -3.0, 4.0}, false, "tail, tilted (stretched): div only"},
        {&q, 5, {3.0, 2.0, 1.0}, true, "region 1, outside the caps"},
        {&q, 5, {0.8, 0.3, 2.5}, true, "region 1, northern cap"},
        {&q, 5, {-0.5, 0.2, -2.2}, true, "region 1, southern cap"},
    };
    for (const Case& c : cases) {
      const ext_test::A2000Params params = *c.q;
      const int which = c.which;
      add(std::string("Alexeev 2000 ") + c.what,
          [params, which](double x, double y, double z) { return ext_test::a2000_source(params, which, x, y, z); },
          {c.p}, 0.02, Scale::b_over_r, c.which == 2 && c.q == &q ? 0.05 : 3e-3, c.curl_free ? 3e-3 : -1.0, true);
    }
  }
  return rows;
}

TEST(ExternalFields, DivergenceFree) {
  // The Tsyganenko 1996 model rows lie outside the Region-1 transition layers
  // (zone 1 or 2) and outside the Region-2 sheet and its blending layers
  // (|xksi| > 0.045) at Pdyn = 2, where the modules see the point unscaled.
  for (const auto& q : std::vector<std::array<double, 4>>{{-20.0, 3.0, 4.0, 25.0}, {5.0, 2.0, 3.0, 25.0},
                                                          {-10.0, -5.0, 1.0, 0.0}, {-8.0, 2.0, -3.0, 0.0},
                                                          {2.0, 0.5, 3.0, 0.0}, {-3.0, 1.0, 4.0, 0.0},
                                                          {-25.0, -6.0, 8.0, -20.0}}) {
    double ps = q[3] * 4.0 * std::atan(1.0) / 180.0, x = q[0], y = q[1], z = q[2], r1[3];
    birk1tot_02_(&ps, &x, &y, &z, &r1[0], &r1[1], &r1[2]);
    ASSERT_LE(kest::t96::birk1_last_zone(), 2) << q[0] << " " << q[1];
    const double c = std::cos(ps), s = std::sin(ps);
    ASSERT_GT(std::fabs(kest::t96::xksi(x * c - z * s, y, z * c + x * s)), 0.046) << q[0] << " " << q[1];
  }
  for (const DivRow& r : div_rows()) {
    SCOPED_TRACE(testing::Message() << r.name << " at " << r.p[0] << " " << r.p[1] << " " << r.p[2]);
    const ext_test::Jacobian j = ext_test::jacobian(r.f, r.p[0], r.p[1], r.p[2], r.h);
    double scale = 1.0;
    switch (r.scale) {
      case Scale::b_over_r: scale = norm(r.f(r.p[0], r.p[1], r.p[2])) / std::hypot(r.p[0], r.p[1], r.p[2]); break;
      case Scale::diagonal: scale = j.diagonal(); break;
      case Scale::diagonal_plus_one: scale = 1.0 + j.diagonal(); break;
      case Scale::gradient: scale = j.frobenius(); break;
      case Scale::nt: scale = 1.0; break;
    }
    EXPECT_LT(std::fabs(j.divergence()), r.bound * scale);
    if (r.curl_bound >= 0.0) {
      const Vec c = j.curl();
      const double curl = r.curl_norm ? norm(c) : std::max({std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)});
      EXPECT_LT(curl, r.curl_bound * scale);
    }
  }
}

// ---- Caches ---------------------------------------------------------------

// A model that keeps values between calls (a loaded class, the coefficients
// or the sine and cosine of a tilt). f(k) is its field for input k (0 ..
// inputs - 1, then the window input, if any). Every input, given in any
// order, must give what it gives as the first call of a fresh process (a
// cache that never reloads fails there), consecutive different inputs must
// give different fields, and the same input again the same field. The window
// input lies within the model's reuse tolerance of the last input: it gives
// that input's field (reuses) or its own (follows).
enum class Window { none, reuses, follows };

struct CacheRow {
  std::string name;
  std::function<Vec(int)> f;
  int inputs;
  Window window;
};

std::vector<CacheRow> cache_rows() {
  std::vector<CacheRow> rows;
  // Centred dipole: the sine and cosine of the tilt, kept while it moves by
  // less than 1e-5 rad.
  rows.push_back({"centred dipole",
                  [](int k) {
                    const double psi[3] = {0.3, -0.2, -0.2 + 9e-6};
                    return dip(psi[k], 2.0, 1.0, -1.5);
                  },
                  2, Window::reuses});
  // Olson-Pfitzer quiet: the series coefficients of a tilt.
  rows.push_back({"Olson-Pfitzer quiet",
                  [](int k) {
                    const double q[3][4] = {{-14.3, -5.2, 2.1, 1.4}, {27.0, 3.0, 3.0, 3.0}, {0.0, 6.0, -2.0, 0.5}};
                    return op77(q[k][0], q[k][1], q[k][2], q[k][3]);
                  },
                  3, Window::none});
  // Tsyganenko 1987: the parameters of a class, every class at three points
  // and tilts.
  for (bool long_tail : {false, true}) {
    const int n = long_tail ? 6 : 8;
    rows.push_back({long_tail ? "Tsyganenko 1987 long" : "Tsyganenko 1987 short",
                    [long_tail](int k) {
                      const double p[3][4] = {{-9.0, 2.0, 1.5, 12.0}, {-20.0, -5.0, 3.0, -8.0}, {2.0, 1.0, -4.0, 30.0}};
                      const auto& q = p[k % 3];
                      return t87(long_tail, 1 + k / 3, q[3], q[0], q[1], q[2]);
                    },
                    3 * n, Window::none});
  }
  // Tsyganenko 1989: the column of a class, and a caller's own column given to
  // t89 in between (the class loaded by t89c is not replaced by it).
  rows.push_back({"Tsyganenko 1989", [](int k) { return t89(k == 0 ? 2 : 6, 12.0, -9.0, 2.0, 1.5); }, 2,
                  Window::none});
  rows.push_back({"Tsyganenko 1989, a caller's own column",
                  [](int k) {
                    if (k == 0) return t89(2, 12.0, -9.0, 2.0, 1.5);
                    double a[30], der[3 * 30], xi[4] = {-9.3, 3.7, 2.2, 0.1}, f[3];
                    for (int i = 0; i < 30; ++i) a[i] = kest::t89::params[5][i];
                    a[0] *= 3.0;
                    int flag = 1;
                    t89_(&flag, a, xi, f, der);
                    return of(f);
                  },
                  2, Window::none});
  // Tsyganenko 2001 and 2004 beyond the magnetopause (the penetrated IMF less
  // the dipole): the 2001 dipole keeps its tilt's sine and cosine while the
  // tilt moves by less than 1e-5 rad, the 2004 dipole follows every change.
  const double tilts[3] = {10.0, 20.0, 20.0 + 5e-6 * 180.0 / (4.0 * std::atan(1.0))};
  rows.push_back({"Tsyganenko 2001",
                  [tilts](int k) { return t01({2.0, -5.0, 1.0, 2.0, 1.0, 2.0}, tilts[k], 13.0, 1.0, 2.0); }, 2,
                  Window::reuses});
  rows.push_back({"Tsyganenko 2004",
                  [tilts](int k) {
                    return t04({2.0, -5.0, 1.0, 2.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, tilts[k], 13.0, 1.0, 2.0);
                  },
                  2, Window::follows});
  // Tsyganenko 1996 Region 2: the cosine and sine of a tilt that moved by
  // more than 1e-10 rad.
  rows.push_back({"Tsyganenko 1996 Region 2",
                  [](int k) {
                    const double psi[4] = {0.7, 0.3, 0.3 + 5e-10, 0.3 + 5e-10 - 8e-11};
                    double b[3];
                    kest::t96::r2_birk(-5.0, 2.0, 2.5, psi[k], b);
                    return of(b);
                  },
                  3, Window::reuses});
  return rows;
}

bool same(const Vec& a, const Vec& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST(ExternalFields, CachesReloadOnChangedInput) {
  if (kest_test::rerun_alone_unless_first()) return;
  const std::vector<CacheRow> rows = cache_rows();
  // Every input as the first call of a fresh process, before this process
  // evaluates anything.
  std::vector<std::vector<Vec>> fresh(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int n = rows[i].inputs + (rows[i].window == Window::none ? 0 : 1);
    for (int k = 0; k < n; ++k) {
      const std::vector<double> v = kest_test::in_fresh_process([&] {
        const Vec b = rows[i].f(k);
        return std::vector<double>{b.x, b.y, b.z};
      });
      ASSERT_EQ(v.size(), 3u) << rows[i].name << " input " << k;
      fresh[i].push_back({v[0], v[1], v[2]});
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CacheRow& r = rows[i];
    SCOPED_TRACE(r.name);
    const int n = r.inputs;
    // In order, then interleaved so that every call changes the input.
    std::vector<int> order;
    for (int k = 0; k < n; ++k) order.push_back(k);
    for (int k = 0; k < n; ++k) order.push_back(k % 2 == 0 ? n - 1 - k / 2 : k / 2);
    Vec last{};
    int last_k = -1;
    for (int k : order) {
      const Vec b = r.f(k);
      EXPECT_TRUE(same(b, fresh[i][k])) << "input " << k << " after input " << last_k;
      if (last_k >= 0 && last_k != k) {
        EXPECT_FALSE(same(b, last)) << "inputs " << last_k << " and " << k;
      }
      last = b;
      last_k = k;
    }
    EXPECT_TRUE(same(r.f(last_k), last)) << "the same input again";
    if (r.window != Window::none) {
      last = r.f(n - 1);
      last_k = n - 1;
      EXPECT_TRUE(same(last, fresh[i][n - 1]));
      const Vec w = r.f(n);
      EXPECT_FALSE(same(fresh[i][n], last)) << "the window input has a field of its own";
      if (r.window == Window::reuses) {
        EXPECT_TRUE(same(w, last)) << "within the window: the kept values of input " << last_k;
      } else {
        EXPECT_TRUE(same(w, fresh[i][n])) << "within the window: its own field";
      }
    }
  }
}

// ---- Senses through the field entry -----------------------------------------

// Every external model against the senses the field of the magnetospheric
// currents must have, through the field entry as a user meets it (codes 1 to
// 12, GSM points, the external part as the entry's field less the internal
// field alone):
//   - the tail lobes: Bx sunward north of the current sheet and antisunward
//     south of it, stronger for stronger driving;
//   - the dayside: the magnetopause currents compress the dipole (Bz > 0),
//     the more so under a higher solar-wind dynamic pressure;
//   - the ring current depresses the field near the Earth, the more so for a
//     more negative Dst or a higher Kp;
//   - with the northern dipole end towards the sun the tail current sheet lies
//     north of the GSM equator but not beyond the dipole equator, and the
//     mirror image for the opposite tilt;
//   - the penetrated IMF has the sign of IMF By;
//   - near the Earth the external field is small: tens to about a hundred nT
//     quiet, a few hundred under the active drivers below.
// Each model is held to these only where it is built to hold them: Mead and
// Olson-Pfitzer quiet within their radius limits, the 2001/2004 models
// sunward of x = -15, Ostapenko-Maltsev 1997 (a polynomial expansion in r / 10
// Re fitted to the inner magnetosphere) to x = -10 on the midnight meridian;
// dayside points lie well inside each model's magnetopause.
namespace senses {



// Slots of the magnetic inputs (0-based); kW sets W1..W6 together.
enum Slot { kKp = 0, kDst = 1, kDens = 2, kVel = 3, kPdyn = 4, kBy = 5, kBz = 6, kG1 = 7, kG2 = 8, kG3 = 9,
            kW = 10, kAl = 16 };

struct Inputs {
  double m[25] = {};
  Inputs(std::initializer_list<std::pair<Slot, double>> v) {
    for (const auto& [slot, value] : v) {
      if (slot == kW)
        for (int k = 0; k < 6; ++k) m[kW + k] = value;
      else
        m[slot] = value;
    }
  }
};

// Instants of the frame: tilt within 0.01 degree of zero (2005, day 84,
// 10:10 UT), about +34 degrees (day 172, 17:00 UT: northern summer, the
// northern dipole end over North America facing the sun) and about -34
// degrees (day 355, 05:00 UT).
struct Instant {
  int iyr, idoy;
  double ut;
};
constexpr Instant kUntilted{2005, 84, 36600.0};
constexpr Instant kNorthSunward{2005, 172, 61200.0};
constexpr Instant kSouthSunward{2005, 355, 18000.0};

// External field (GSM, nT) at a GSM point through the field entry; the
// tilt of the instant is left in kest::dip_ang.
Vec external(int kext, const Inputs& in, const Instant& t, double x, double y, double z) {
  const auto r = ext_test::external_via_get_field(kext, in.m, 2, x, y, z, t.iyr, t.idoy, t.ut);
  EXPECT_TRUE(r.ok) << "code " << kext << " refused (" << x << ", " << y << ", " << z << ")";
  return r.ext;
}

// Per model: quiet and active drivers, quiet drivers under a higher dynamic
// pressure (models that take it; empty otherwise), and tail distances (the
// 2001/2004 models at x = -14: a GSM x of exactly -15 can come back from the
// entry's turn to GEO and back a rounding beyond the limit and be refused).
struct Model {
  const char* name;
  int kext;
  Inputs quiet, active, pressed;
  std::vector<double> tail_x;
  bool driven = true;  // has drivers at all
};

const std::vector<Model>& models() {
  static const std::vector<Model> m = {
      {"Mead", 1, {{kKp, 10}}, {{kKp, 50}}, {}, {-8.0, -15.0}},
      {"Tsyganenko 1987 short", 2, {{kKp, 10}}, {{kKp, 50}}, {}, {-10.0, -20.0}},
      {"Tsyganenko 1987 long", 3, {{kKp, 10}}, {{kKp, 50}}, {}, {-10.0, -20.0, -30.0}},
      {"Tsyganenko 1989", 4, {{kKp, 10}}, {{kKp, 50}}, {}, {-10.0, -20.0, -30.0}},
      {"Olson-Pfitzer quiet", 5, {}, {}, {}, {-8.0, -12.0}, false},
      {"Olson-Pfitzer dynamic", 6, {{kDst, -5}, {kDens, 5}, {kVel, 400}},
       {{kDst, -80}, {kDens, 20}, {kVel, 450}}, {{kDst, -5}, {kDens, 15}, {kVel, 400}}, {-10.0, -20.0, -30.0}},
      {"Tsyganenko 1996", 7, {{kPdyn, 1}, {kDst, -5}, {kBz, 2}}, {{kPdyn, 4}, {kDst, -60}, {kBz, -6}},
       {{kPdyn, 4}, {kDst, -5}, {kBz, 2}}, {-10.0, -20.0, -30.0}},
      {"Ostapenko-Maltsev 1997", 8, {{kKp, 10}, {kDst, -5}, {kPdyn, 1}, {kBz, 2}},
       {{kKp, 50}, {kDst, -60}, {kPdyn, 4}, {kBz, -6}}, {{kKp, 10}, {kDst, -5}, {kPdyn, 4}, {kBz, 2}},
       {-8.0, -10.0}},
      {"Tsyganenko 2001", 9, {{kPdyn, 1}, {kDst, -5}, {kBz, 2}, {kG1, 1}, {kG2, 1}},
       {{kPdyn, 4}, {kDst, -45}, {kBz, -5}, {kG1, 8}, {kG2, 6}},
       {{kPdyn, 4}, {kDst, -5}, {kBz, 2}, {kG1, 1}, {kG2, 1}}, {-10.0, -14.0}},
      {"Tsyganenko 2001 storm form", 10, {{kPdyn, 1}, {kDst, -5}, {kBz, 2}, {kG2, 1}, {kG3, 1}},
       {{kPdyn, 4}, {kDst, -60}, {kBz, -6}, {kG2, 8}, {kG3, 6}},
       {{kPdyn, 4}, {kDst, -5}, {kBz, 2}, {kG2, 1}, {kG3, 1}}, {-10.0, -14.0}},
      {"Tsyganenko 2004", 11, {{kPdyn, 1}, {kDst, -5}, {kBz, 2}, {kW, 0.1}},
       {{kPdyn, 4}, {kDst, -60}, {kBz, -6}, {kW, 1}}, {{kPdyn, 4}, {kDst, -5}, {kBz, 2}, {kW, 0.1}},
       {-10.0, -14.0}},
      {"Alexeev 2000", 12, {{kDens, 5}, {kVel, 400}, {kDst, -5}, {kBz, 2}, {kAl, -50}},
       {{kDens, 10}, {kVel, 500}, {kDst, -60}, {kBz, -6}, {kAl, -500}},
       {{kDens, 15}, {kVel, 400}, {kDst, -5}, {kBz, 2}, {kAl, -50}}, {-10.0, -20.0, -30.0}},
  };
  return m;
}

bool takes_pressure(const Model& m) {
  for (double v : m.pressed.m)
    if (v != 0.0) return true;
  return false;
}

// At zero tilt, 3 Re above and below the midnight meridian's equator, the
// external Bx points to the sun in the north and away from it in the south;
// the active drivers (higher Kp class, more negative Dst, southward IMF,
// higher pressure or G / W / AL) strengthen it.
TEST(ExternalFieldSenses, TailLobesReverseAcrossTheSheetAndGrowWithActivity) {
  for (const Model& m : models()) {
    for (double x : m.tail_x) {
      const Vec north = external(m.kext, m.quiet, kUntilted, x, 0.0, 3.0);
      ASSERT_LT(std::fabs(kest::dip_ang.tilt), 0.05);
      const Vec south = external(m.kext, m.quiet, kUntilted, x, 0.0, -3.0);
      EXPECT_GT(north.x, 0.0) << m.name << " x " << x;
      EXPECT_LT(south.x, 0.0) << m.name << " x " << x;
      if (!m.driven) continue;
      const Vec active = external(m.kext, m.active, kUntilted, x, 0.0, 3.0);
      EXPECT_GT(active.x, north.x) << m.name << " x " << x;
    }
  }
}

// At 7 Re on the Sun-Earth line the quiet external Bz is positive, and a
// higher dynamic pressure (or solar-wind density at the same speed) raises it.
TEST(ExternalFieldSenses, DaysideCompressedMoreUnderHigherPressure) {
  for (const Model& m : models()) {
    const Vec quiet = external(m.kext, m.quiet, kUntilted, 7.0, 0.0, 0.0);
    EXPECT_GT(quiet.z, 0.0) << m.name;
    if (!takes_pressure(m)) continue;
    const Vec pressed = external(m.kext, m.pressed, kUntilted, 7.0, 0.0, 0.0);
    EXPECT_GT(pressed.z, quiet.z) << m.name;
  }
}

// On the circle r = 3 Re of the equator (mean over eight local times) the
// external Bz is negative, and more so under the active drivers.
TEST(ExternalFieldSenses, RingCurrentDepressesTheFieldNearTheEarth) {
  const double pi = 4.0 * std::atan(1.0);
  for (const Model& m : models()) {
    double quiet = 0.0, active = 0.0;
    for (int k = 0; k < 8; ++k) {
      const double x = 3.0 * std::cos(k * pi / 4.0), y = 3.0 * std::sin(k * pi / 4.0);
      quiet += external(m.kext, m.quiet, kUntilted, x, y, 0.0).z / 8.0;
      active += external(m.kext, m.active, kUntilted, x, y, 0.0).z / 8.0;
    }
    EXPECT_LT(quiet, 0.0) << m.name;
    if (m.driven) {
      EXPECT_LT(active, quiet) << m.name;
    }
  }
}

// With the northern dipole end towards the sun the tail current sheet is
// lifted north of the GSM equator: near the Earth it follows the dipole
// equator, further out it hinges back towards the solar-wind direction, so
// on the midnight meridian it lies between the GSM equator and the dipole
// equator z = |x| tan(tilt). The external Bx is therefore antisunward on the
// GSM equator and sunward on the dipole equator; the opposite tilt gives the
// mirror image. (Olson-Pfitzer dynamic has no tilt dependence: its sheet is
// the dipole equator itself, and only its side of the GSM equator is held.)
TEST(ExternalFieldSenses, TiltedCurrentSheetLiesBetweenTheEquators) {
  const double deg = 4.0 * std::atan(1.0) / 180.0;
  for (const Model& m : models()) {
    for (double x : {-10.0, -14.0, -20.0}) {
      if (x < m.tail_x.back()) continue;
      for (const Instant& t : {kNorthSunward, kSouthSunward}) {
        const Vec on_gsm = external(m.kext, m.quiet, t, x, 0.0, 0.0);
        const double tilt = kest::dip_ang.tilt;
        ASSERT_GT(std::fabs(tilt), 30.0);
        const double s = tilt > 0.0 ? 1.0 : -1.0;  // the side the sheet is lifted to
        EXPECT_LT(s * on_gsm.x, 0.0) << m.name << " x " << x << " tilt " << tilt;
        if (m.kext == 6) continue;
        const Vec on_dipole = external(m.kext, m.quiet, t, x, 0.0, -x * std::tan(tilt * deg));
        EXPECT_GT(s * on_dipole.x, 0.0) << m.name << " x " << x << " tilt " << tilt;
      }
    }
  }
}

// Just above the ground (r = 1.02 Re, the ionosphere) and at r = 2 Re, at
// zero tilt and at a tilt of 34 degrees, no external field exceeds 200 nT for
// the quiet drivers (the quiet ring current gives tens of nT, the quiet
// field-aligned currents up to about a hundred at high latitudes) or 600 nT
// for the active ones (Dst of -45 to -80 nT with moderate Birkeland
// currents), against an internal field of 30000 to 60000 nT at the ground.
TEST(ExternalFieldSenses, SmallAgainstTheInternalFieldNearTheEarth) {
  const double deg = 4.0 * std::atan(1.0) / 180.0;
  for (const Model& m : models()) {
    double quiet = 0.0, active = 0.0;
    for (const Instant& t : {kUntilted, kNorthSunward})
      for (double r : {1.02, 2.0})
        for (int lat = -85; lat <= 85; lat += 10)
          for (int lon = 0; lon < 360; lon += 15) {
            const double x = r * std::cos(lat * deg) * std::cos(lon * deg);
            const double y = r * std::cos(lat * deg) * std::sin(lon * deg), z = r * std::sin(lat * deg);
            quiet = std::fmax(quiet, ext_test::norm(external(m.kext, m.quiet, t, x, y, z)));
            active = std::fmax(active, ext_test::norm(external(m.kext, m.active, t, x, y, z)));
          }
    EXPECT_LT(quiet, 200.0) << m.name;
    EXPECT_LT(active, 600.0) << m.name;
  }
}

// The penetrated IMF carries IMF By into the magnetosphere with its sign: the
// fields for By = +4 and -4 nT (all else equal) differ by a field along +y.
// The 2001 and 2004 models add a uniform fraction of the IMF inside, Alexeev
// 2000 a fraction of each component (called directly: the field entry gives
// that model no IMF By). (Tsyganenko 1996 has its own test.)
TEST(ExternalFieldSenses, PenetratedImfFollowsBy) {
  const double pts[][3] = {{-6.2, 2.1, 1.3}, {4.4, -3.7, 2.2}, {-12.5, 5.2, -3.1}};
  for (int kext : {9, 11}) {
    Inputs plus{{kPdyn, 2}, {kDst, -20}, {kBy, 4}, {kBz, -2}, {kG1, 3}, {kG2, 4}, {kW, 0.5}};
    Inputs minus = plus;
    minus.m[kBy] = -4;
    for (const auto& p : pts) {
      const Vec a = external(kext, plus, kUntilted, p[0], p[1], p[2]);
      const Vec b = external(kext, minus, kUntilted, p[0], p[1], p[2]);
      EXPECT_GT(a.y - b.y, 0.0) << "code " << kext << " at " << p[0];
      EXPECT_NEAR(a.x - b.x, 0.0, 1e-9 * ext_test::norm(a)) << "code " << kext;
      EXPECT_NEAR(a.z - b.z, 0.0, 1e-9 * ext_test::norm(a)) << "code " << kext;
    }
  }
  // Alexeev 2000 at the date and time the entry sets.
  const Inputs a2000{{kDens, 5}, {kVel, 400}, {kDst, -20}, {kBz, -2}, {kAl, -100}};
  external(12, a2000, kUntilted, -6.2, 2.1, 1.3);
  for (const auto& p : pts) {
    float ro = 5.0f, v = 400.0f, dst = -20.0f, al = -100.0f;
    float plus[3] = {0.0f, 4.0f, -2.0f}, minus[3] = {0.0f, -4.0f, -2.0f};
    float x[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])}, a[3], b[3];
    a2000_(&ro, &v, plus, &dst, &al, x, a);
    a2000_(&ro, &v, minus, &dst, &al, x, b);
    EXPECT_GT(a[1] - b[1], 0.0f) << "Alexeev 2000 at " << p[0];
  }
}

}  // namespace senses

// ---- Seams of the driver formulas ---------------------------------------------

// The solar-wind driven models across the seams of their driver formulas.
// Where a driver formula changes branch the published formulas join, so the
// field does too: the change across a seam over a step 2h shrinks with h
// like the slope of the field times 2h. A jump that stays as h shrinks is a
// wrong branch (a wrapped clock angle in the wrong quadrant, a saturation
// taken from the wrong side, a switch value that does not meet the formula
// it replaces).
namespace seams {


struct V3 {
  double x, y, z;
};

double dist(const V3& a, const V3& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// Field as a function of the one driver that crosses the seam.
using Driver = std::function<V3(double)>;

// |f(s + h) - f(s - h)| against the one-sided slopes measured over H = 1000 h:
// a continuous seam keeps the change below 2 × the larger slope × 2h (the
// slope may step at the seam); floor is the rounding level of the model.
void expect_continuous(const char* what, const Driver& f, double s, double h, double floor) {
  const double big = 1000.0 * h;
  const V3 c = f(s);
  const double slope = std::max(dist(f(s + big), c), dist(c, f(s - big))) / big;
  const double change = dist(f(s + h), f(s - h));
  EXPECT_LE(change, 4.0 * slope * h + floor) << what << " at " << s << " (slope " << slope << " nT per unit)";
}

V3 t96(const double (&p)[4], double x, double y, double z) {
  double q[10] = {p[0], p[1], p[2], p[3], 0, 0, 0, 0, 0, 0};
  V3 b;
  t96_01_(q, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

V3 t01(const double (&p)[6], double x, double y, double z) {
  double q[10] = {p[0], p[1], p[2], p[3], p[4], p[5], 0, 0, 0, 0};
  V3 b;
  t01_01_(q, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

V3 t04(const double (&p)[10], double x, double y, double z) {
  double q[10];
  std::copy(p, p + 10, q);
  V3 b;
  t04_s_(q, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

// Points in the inner magnetosphere, the tail, the dayside and on the flank,
// and one beyond the dayside magnetopause of every model here (where the
// result is the penetrated IMF less the dipole).
constexpr double kPoints[][3] = {{-6.6, 0.4, 0.3}, {-10.0, 3.0, 2.0}, {5.0, -4.0, 6.0}, {-3.0, 9.5, -4.0},
                                 {13.5, 2.0, 1.0}};

// Tsyganenko 1996, 2001 and 2004: the IMF clock angle theta = atan2(By, Bz)
// is moved into (0, 2 pi], so under a northward IMF it jumps from 2 pi to 0
// as By passes 0 (it enters through cos, sin and sin^2(theta/2), which
// join); with By = 0 it is pi for Bz < 0 and 0 for Bz = 0, where the IMF
// terms vanish. The Dst correction D* = 0.8 Dst - 13 sqrt(Pdyn) is taken
// as |D*| saturated at 20 nT (2001: max(|D*|, 20), both signs; 2004: from
// min(D*, -20)).
TEST(DriverSeams, TsyganenkoImfClockAngleAndDstSaturation) {
  kest_test::Restore<kest::DipAng> keep(kest::dip_ang);
  const double pdyn = 2.7, root = 13.0 * std::sqrt(pdyn);
  const double dst_at_dstar_minus20 = (root - 20.0) / 0.8, dst_at_dstar_plus20 = (root + 20.0) / 0.8;
  for (double tilt : {0.0, 13.0}) {
    kest::dip_ang.tilt = tilt;
    for (const auto& p : kPoints) {
      const double x = p[0], y = p[1], z = p[2];
      struct Case {
        const char* what;
        Driver f;
        double seam;
      };
      const std::vector<Case> cases = {
          {"T96 By through 0, Bz 3.3", [&](double v) { return t96({pdyn, -30, v, 3.3}, x, y, z); }, 0.0},
          {"T96 Bz through 0, By 0", [&](double v) { return t96({pdyn, -30, 0, v}, x, y, z); }, 0.0},
          {"T01 By through 0, Bz 3.3", [&](double v) { return t01({pdyn, -30, v, 3.3, 3.1, 4.4}, x, y, z); }, 0.0},
          {"T01 Bz through 0, By 0", [&](double v) { return t01({pdyn, -30, 0, v, 3.1, 4.4}, x, y, z); }, 0.0},
          {"T01 D* through -20", [&](double v) { return t01({pdyn, v, 2.1, -3.3, 3.1, 4.4}, x, y, z); },
           dst_at_dstar_minus20},
          {"T01 D* through +20", [&](double v) { return t01({pdyn, v, 2.1, -3.3, 3.1, 4.4}, x, y, z); },
           dst_at_dstar_plus20},
          {"T04 By through 0, Bz 3.3",
           [&](double v) { return t04({pdyn, -30, v, 3.3, 0.4, 0.6, 1.1, 0.9, 0.5, 1.3}, x, y, z); }, 0.0},
          {"T04 D* through -20",
           [&](double v) { return t04({pdyn, v, 2.1, -3.3, 0.4, 0.6, 1.1, 0.9, 0.5, 1.3}, x, y, z); },
           dst_at_dstar_minus20},
      };
      for (const Case& c : cases) expect_continuous(c.what, c.f, c.seam, 1e-7, 1e-7);
    }
  }
}

// Alexeev 2000: the subsolar distance R1 = P^(-1/6.6) (11.4 + K Bz) takes K
// = 0.013 for Bz >= 0 and 0.14 below (K Bz is 0 at the switch); the
// region-1 intensity starts from 0.327744, replaced by -0.2034 Bz from Bz =
// -1.61133 nT on (the two agree there); the ring-current field at the
// centre is Dst - 10 below Dst = 0 and -10 from 0 on. Single precision: the
// step is 1e-4 nT and the floor the rounding of a field of some 50 nT.
TEST(DriverSeams, Alexeev2000MagnetopauseRegionOneAndRingCurrent) {
  kest_test::Restore<kest::A2000Time> keep(kest::a2000_time);
  kest::a2000_time.year = 2004;
  kest::a2000_time.month = 3;
  kest::a2000_time.day = 21;
  kest::a2000_time.ut_a2000 = 10.5;
  auto a2000 = [](float bz, float dst, const double (&p)[3]) {
    float ro = 7.0f, v = 450.0f, al = -250.0f, imf[3] = {0.0f, 0.0f, bz};
    float x[3] = {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])}, b[3];
    a2000_(&ro, &v, imf, &dst, &al, x, b);
    return V3{b[0], b[1], b[2]};
  };
  // Points inside the paraboloid and clear of the model's thin current
  // sheets (tail sheet, inner edge of the tail, polar-cap cone, r = R1).
  constexpr double pts[][3] = {{-6.6, 0.0, 0.0}, {-10.0, 3.0, 2.0}, {5.0, -4.0, 6.0}, {2.385, -0.61, 1.173}};
  for (const auto& p : pts) {
    expect_continuous("A2000 Bz through 0", [&](double v) { return a2000(static_cast<float>(v), -35.0f, p); },
                      0.0, 1e-4, 2e-5);
    expect_continuous("A2000 Bz through -1.61133",
                      [&](double v) { return a2000(static_cast<float>(v), -35.0f, p); }, -1.61133, 1e-4, 2e-5);
    expect_continuous("A2000 Dst through 0", [&](double v) { return a2000(-3.0f, static_cast<float>(v), p); },
                      0.0, 1e-4, 2e-5);
  }
}

}  // namespace seams

}  // namespace
