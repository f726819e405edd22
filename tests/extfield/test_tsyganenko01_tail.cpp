// Tsyganenko 2001 and 2004 tail modules (tsyganenko01_tail.cpp): the flat
// sheet against its published formula, the bending and warping at zero tilt,
// the sheet's axis and points where a squared distance underflows, and
// reference values of both modes.
#include <cmath>
#include <gtest/gtest.h>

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

double norm(const Vec3& b) { return std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z); }
double sq(double v) { return v * v; }

// Points inside the model magnetopause (unscaled GSM, Re), off every axis.
constexpr double kPoints[][3] = {{-6.6, 0.4, 0.3},   {-9.7, -2.3, 1.9}, {-13.2, 4.1, -2.6},
                                 {4.2, 1.3, 2.2},    {2.385, -0.61, 1.173}, {-3.1, 5.2, -3.4},
                                 {0.7, -6.1, 4.4},   {-1.9, 0.8, 7.3}};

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

// On the axis of the flat tail sheet the field is the finite limit of its
// neighbourhood.
TEST(Tsyganenko01Tail, FieldOnSheetAxisIsTheLimit) {
  const Vec3 d0 = m::taildisk(2.5, 1.0, 3.9, 0.0, 0.0, 0.7);
  const Vec3 d1 = m::taildisk(2.5, 1.0, 3.9, 1e-7, 1e-7, 0.7);
  EXPECT_EQ(d0.x, 0.0);
  EXPECT_EQ(d0.y, 0.0);
  EXPECT_NEAR(d0.z, d1.z, 1e-5 * std::fabs(d1.z));
}


Vec3 taildisk_published(double d0, double dx, double dy, double x, double y, double z) {
  const double F[5] = {-71.09346626, -1014.308601, -1272.939359, -3224.935936, -44546.86232};
  const double B[5] = {10.90101242, 12.68393898, 13.51791954, 14.86775017, 15.12306404};
  const double C[5] = {0.7954069972, 0.6716601849, 1.174866319, 2.56524992, 10.0198679};
  const double rho = std::hypot(x, y), drx = x / rho, dry = y / rho;
  const double e = std::exp(x / 7), D = d0 + dy * sq(y / 20) + dx * e;
  const double dDy = dy * y * 0.005, dDx = dx / 7 * e;
  const double zeta = std::sqrt(z * z + D * D);
  const double dzx = D * dDx / zeta, dzy = D * dDy / zeta, dzz = z / zeta;
  Vec3 out{0, 0, 0};
  for (int i = 0; i < 5; ++i) {
    const double b = B[i], c = C[i];
    const double s1 = std::hypot(rho + b, zeta + c), s2 = std::hypot(rho - b, zeta + c);
    const double d1r = (rho + b) / s1, d2r = (rho - b) / s2, d1z = (zeta + c) / s1, d2z = (zeta + c) / s2;
    const double s1x = d1r * drx + d1z * dzx, s1y = d1r * dry + d1z * dzy, s1z = d1z * dzz;
    const double s2x = d2r * drx + d2z * dzx, s2y = d2r * dry + d2z * dzy, s2z = d2z * dzz;
    const double P = s1 * s2, S = s1 + s2, f = std::sqrt(S * S - 4 * b * b), A = f / (P * S * S);
    const double dA1 = (1 / (f * s2) - A / S * (s2 * s2 + s1 * (3 * s1 + 4 * s2))) / (s1 * S);
    const double dA2 = (1 / (f * s1) - A / S * (s1 * s1 + s2 * (3 * s2 + 4 * s1))) / (s2 * S);
    const double dAx = dA1 * s1x + dA2 * s2x, dAy = dA1 * s1y + dA2 * s2y, dAz = dA1 * s1z + dA2 * s2z;
    out.x -= F[i] * x * dAz;
    out.y -= F[i] * y * dAz;
    out.z += F[i] * (2 * A + x * dAx + y * dAy);
  }
  return out;
}

TEST(Tsyganenko01Published, FlatTailSheet) {
  const double pts[][3] = {{-8.0, 1.5, 0.7}, {-14.5, -4.2, -1.9}, {-3.0, 6.0, 2.5}, {2.0, -0.8, 0.3}};
  for (const auto& p : pts) {
    for (double dx : {0.0, 1.0}) {
      const Vec3 a = m::taildisk(2.6, dx, 3.9, p[0], p[1], p[2]);
      const Vec3 b = taildisk_published(2.6, dx, 3.9, p[0], p[1], p[2]);
      const double tol = 1e-11 * std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
      EXPECT_NEAR(a.x, b.x, tol) << p[0] << " " << dx;
      EXPECT_NEAR(a.y, b.y, tol) << p[0] << " " << dx;
      EXPECT_NEAR(a.z, b.z, tol) << p[0] << " " << dx;
    }
  }
}

// Points and tilts that slightly wrong input produces: a hair off the
// Sun-Earth line, where a square of the distance underflows. The field is
// continuous there, so the value at such a point must be the value on the
// axis itself (to rounding), not not-a-number.
struct B {
  double x, y, z;
};

B t01(double tilt_deg, double x, double y, double z) {
  kest::dip_ang.tilt = tilt_deg;
  double p[6] = {2.0, -10.0, 1.0, -1.0, 2.0, 2.0};
  B b{};
  t01_01_(p, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

B t04(double tilt_deg, double x, double y, double z) {
  kest::dip_ang.tilt = tilt_deg;
  double p[10] = {2.0, -10.0, 1.0, -1.0, 0.5, 0.7, 0.9, 1.1, 1.3, 1.5};
  B b{};
  t04_s_(p, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

void expect_same_field(const B& got, const B& ref) {
  ASSERT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z));
  const double scale = std::fabs(ref.x) + std::fabs(ref.y) + std::fabs(ref.z);
  EXPECT_NEAR(got.x, ref.x, 1e-9 * scale);
  EXPECT_NEAR(got.y, ref.y, 1e-9 * scale);
  EXPECT_NEAR(got.z, ref.z, 1e-9 * scale);
}

// A point on the Sun-Earth line but for an offset of 1e-170 Re or less: y^2 +
// z^2 underflows to zero while y or z is not zero. The tail sheet's azimuth
// about the x axis must then be taken as on the axis. So must a dipole tilt
// so small (1e-300 degree) that the bent point's z underflows when squared.
struct NearAxisCase {
  double tilt, x, y, z;
};

TEST(Tsyganenko01Tail, SheetAzimuthWhereRhoSquaredUnderflows) {
  const NearAxisCase cases[] = {
      {0.0, 5.0, 1e-170, 0.0},   {0.0, 5.0, 0.0, 1e-170},    {0.0, -10.0, 0.0, 1e-200},
      {0.0, 3.0, -1e-310, 0.0},  {0.0, -10.0, 0.0, -1e-310}, {1e-300, 5.0, 0.0, 0.0},
      {1e-300, -10.0, 0.0, 0.0}, {2.2250738585072014e-308, 1.0, 0.0, 0.0},
  };
  for (const NearAxisCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "tilt " << c.tilt << " at (" << c.x << ", " << c.y << ", " << c.z << ")");
    expect_same_field(t01(c.tilt, c.x, c.y, c.z), t01(0.0, c.x, 0.0, 0.0));
    expect_same_field(t04(c.tilt, c.x, c.y, c.z), t04(0.0, c.x, 0.0, 0.0));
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

// Both tail modes, bent, warped and shielded, for the records of each model.
TEST(T01Reference, TailModes) {
  const struct {
    Model model;
    double shift1, shift2, half_thickness, flank_growth, g, rh0;
    double psi, x, y, z;
    double b1[3], b2[3];
  } rows[] = {
      {Model::t01, 0.5, 0.0, 2.3, 3.9, 28.3128, 8.94335, 0.4, -9.0, 2.5, 1.8,
       {-2.014714653872516, 0.2492971040890743, -1.40314112556135},
       {-3.4525306655474948, 0.053506657824472593, -6.241781250871886}},
      {Model::t04, 4.5, 8.0, 2.5, 4.7, 35.0, 7.5, -0.5, -7.0, -3.5, -2.2,
       {0.6984397724581626, 0.10508541808753614, -0.33149054993663246},
       {2.518633955159342, 0.05481325963395393, -3.183765363071493}},
  };
  int row = 0;
  for (const auto& r : rows) {
    kest::tail = kest::Tail{r.shift1, r.shift2, r.half_thickness, r.flank_growth};
    kest::g.g = r.g;
    (r.model == Model::t01 ? kest::rh0 : kest::rh0_tsyg04).rh0 = r.rh0;
    Vec3 b1, b2;
    m::deformed(r.model, r.psi, r.x, r.y, r.z, b1, b2);
    ext_test::expect_field(b1, r.b1, kTol, "tail mode 1 row " + std::to_string(row));
    ext_test::expect_field(b2, r.b2, kTol, "tail mode 2 row " + std::to_string(row++));
  }
}

}  // namespace
