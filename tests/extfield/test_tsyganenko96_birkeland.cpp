// Tsyganenko 1996 Region-1 and Region-2 current systems
// (tsyganenko96_birkeland.cpp): the elementary source fields against
// independent mathematics (dipole law, Biot-Savart loops), the Region-2
// functions, the continuity of each system across its zone boundaries and
// blending layers, and reference values in every zone. Their divergence,
// symmetries and the Region-2 tilt cache are rows of the tables in
// test_external_fields.cpp.
#include <cmath>
#include <gtest/gtest.h>

#include "ext_helpers.hpp"
#include "extfield/tsyganenko96.hpp"
#include "kest/extfield.h"

namespace {

using namespace kest::t96;

constexpr double kM = 30574.0;  // dipole moment of the model, nT Re^3

double norm(const double b[3]) { return std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]); }

// Unit dipoles: on the x axis the x dipole gives 2M along x, the z dipole -M
// along z.
TEST(T96Blocks, DipoleTriple) {
  double b[3][3];
  dipxyz(1.0, 0.0, 0.0, b);
  EXPECT_DOUBLE_EQ(b[0][0], 2.0 * kM);
  EXPECT_EQ(b[0][1], 0.0);
  EXPECT_EQ(b[0][2], 0.0);
  EXPECT_DOUBLE_EQ(b[2][2], -kM);
  dipxyz(0.0, -2.0, 0.0, b);  // the y dipole on its own axis: 2M/8 along y
  EXPECT_DOUBLE_EQ(b[1][1], 2.0 * kM / 8.0);
}

// Field of a circular loop of radius rl in the plane z = 0 by numerical
// Biot-Savart integration, with mu0 I / 4 pi = 1/2 (on the axis the loop
// gives pi rl^2 / (rl^2 + z^2)^(3/2)). The periodic trapezoid rule converges
// exponentially away from the wire.
void biot_savart_loop(double x, double y, double z, double rl, double b[3]) {
  const int n = 4000;
  const double pi = 4.0 * std::atan(1.0);
  b[0] = b[1] = b[2] = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = 2.0 * pi * i / n;
    const double dl[3] = {-rl * std::sin(t) * 2.0 * pi / n, rl * std::cos(t) * 2.0 * pi / n, 0.0};
    const double d[3] = {x - rl * std::cos(t), y - rl * std::sin(t), z};
    const double r3 = std::pow(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.5);
    b[0] += 0.5 * (dl[1] * d[2] - dl[2] * d[1]) / r3;
    b[1] += 0.5 * (dl[2] * d[0] - dl[0] * d[2]) / r3;
    b[2] += 0.5 * (dl[0] * d[1] - dl[1] * d[0]) / r3;
  }
}

TEST(T96Blocks, CircleLoopIsBiotSavart) {
  // Off the axis (complete elliptic integrals), next to the axis (the limit
  // form below 1e-6), near the plane of the loop and far from it. The
  // elliptic-integral approximations hold to about 1e-7 relative.
  const double cases[][4] = {{0.3, 0.4, 0.7, 1.0},  {2.385, -0.61, 1.173, 1.5}, {-0.2, 0.1, 0.05, 2.925},
                             {5e-7, 0.0, 0.8, 1.0}, {0.0, 0.0, -1.3, 7.83281},  {9.0, -4.0, 6.0, 2.7}};
  for (const auto& c : cases) {
    double b[3], want[3];
    circle(c[0], c[1], c[2], c[3], b);
    biot_savart_loop(c[0], c[1], c[2], c[3], want);
    const double tol = 1e-6 * norm(want);
    EXPECT_NEAR(b[0], want[0], tol) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_NEAR(b[1], want[1], tol);
    EXPECT_NEAR(b[2], want[2], tol);
  }
  // On the axis: pi rl^2 / (rl^2 + z^2)^(3/2) along z, nothing across.
  double b[3];
  circle(0.0, 0.0, 0.8, 1.3, b);
  const double pi = 4.0 * std::atan(1.0);
  EXPECT_EQ(b[0], 0.0);
  EXPECT_EQ(b[1], 0.0);
  EXPECT_NEAR(b[2], pi * 1.69 / std::pow(1.69 + 0.64, 1.5), 1e-7 * b[2]);
}

// Crossed loops without inclination are two coincident loops.
TEST(T96Blocks, CrossedLoopsWithoutInclination) {
  double b[3], one[3];
  crosslp(1.7, -0.4, 0.9, b, 0.55, 2.8, 0.0);
  circle(1.7 - 0.55, -0.4, 0.9, 2.8, one);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(b[k], 2.0 * one[k], 1e-12 * norm(one));
}

// Smooth step, polar functions and the shell parameter in its dipolar limit.
TEST(T96Blocks, Region2Functions) {
  EXPECT_EQ(tksi(-0.0451, -0.03, 0.015), 0.0);
  EXPECT_EQ(tksi(-0.03, -0.03, 0.015), 0.5);
  EXPECT_EQ(tksi(-0.015, -0.03, 0.015), 1.0);
  EXPECT_EQ(tksi(0.2, 0.03, 0.015), 1.0);
  // The two cubic pieces are odd about the centre: t(c + d) = 1 - t(c - d).
  for (double d : {0.001, 0.006, 0.0149})
    EXPECT_NEAR(tksi(0.03 + d, 0.03, 0.015), 1.0 - tksi(0.03 - d, 0.03, 0.015), 1e-15);

  EXPECT_DOUBLE_EQ(fexp(1.0, 5.58594), 1.0);
  EXPECT_DOUBLE_EQ(fexp1(1.0, 23.7125), 1.0);
  EXPECT_EQ(fexp1(0.0, -16.7125), 1.0);
  EXPECT_EQ(fexp(-0.4, -9.28828), -fexp(0.4, -9.28828));
  EXPECT_EQ(fexp1(-0.4, 5.1), fexp1(0.4, 5.1));

  // Inside r0 = 1.21563 the point is not stretched: sin^2(colatitude)/r less
  // sin^2 of the oval colatitude (21 degrees at noon, 26.5 at midnight).
  const double x = 0.8, y = 0.3, z = 0.5;
  const double r = std::sqrt(x * x + y * y + z * z);
  const double theta = 0.3665191 + 0.5 * 0.09599309 * (1.0 - x / std::hypot(x, y));
  EXPECT_NEAR(xksi(x, y, z), (x * x + y * y) / (r * r * r) - std::sin(theta) * std::sin(theta), 1e-14);
  EXPECT_EQ(xksi(0.0, 0.0, 0.9), -1.0);  // on the axis
  // Earthward of the Region-2 shell positive, beyond it negative.
  EXPECT_GT(xksi(-3.0, 0.0, 0.0), 0.0);
  EXPECT_LT(xksi(-9.0, 0.0, 0.0), 0.0);
}


// Point of foot colatitude t (rad) at distance r and azimuth pas in the
// deformed dipole frame, for tilt ps (inverse of the foot mapping
// sin t = sin(tas) / (sin^6(tas) (1 - r^3) + r^3)^(1/6)).
void region1_point(double ps, double r, double t, double pas, bool north, double p[3]) {
  double s, c;
  hinged_tilt(ps, r, &s, &c);
  const double st = std::sqrt(r) / std::pow(r * r * r + std::pow(std::sin(t), -6.0) - 1.0, 1.0 / 6.0);
  const double ct = (north ? 1.0 : -1.0) * std::sqrt(1.0 - st * st);
  const double xb = r * st * std::cos(pas), yb = r * st * std::sin(pas), zb = r * ct;
  p[0] = xb * c + zb * s;
  p[1] = yb;
  p[2] = -xb * s + zb * c;
}

// The field is continuous across the four internal boundaries of the
// transition layers (the oval at 12 degrees from the pole at noon, 20 at
// midnight, layers 2 degrees wide), and each side is the zone it should be.
TEST(T96Region1, ContinuousAcrossZoneBoundaries) {
  const double deg = 0.01745329, h = 0.034906, eps = 2e-7;
  for (double ps : {0.0, 0.3})
    for (double r : {1.5, 3.0, 6.0, 10.0})
      for (double pas : {0.0, 1.5, 3.0}) {
        const double tn = 12.0 * deg + 8.0 * deg * std::sin(pas / 2) * std::sin(pas / 2);
        // (foot colatitude of the boundary, hemisphere, zone below, zone above)
        struct Edge {
          double t;
          bool north;
          int below, above;
        } edges[] = {{tn - h, true, 1, 3}, {tn + h, true, 3, 2}, {tn - h, false, 1, 4}, {tn + h, false, 4, 2}};
        for (const Edge& e : edges) {
          double p1[3], p2[3], b1[3], b2[3];
          region1_point(ps, r, e.t - eps, pas, e.north, p1);
          region1_point(ps, r, e.t + eps, pas, e.north, p2);
          double pp = ps;
          birk1tot_02_(&pp, &p1[0], &p1[1], &p1[2], &b1[0], &b1[1], &b1[2]);
          EXPECT_EQ(birk1_last_zone(), e.below) << r << " " << pas;
          birk1tot_02_(&pp, &p2[0], &p2[1], &p2[2], &b2[0], &b2[1], &b2[2]);
          EXPECT_EQ(birk1_last_zone(), e.above) << r << " " << pas;
          const double jump[3] = {b2[0] - b1[0], b2[1] - b1[1], b2[2] - b1[2]};
          EXPECT_LT(norm(jump), 1e-4 * norm(b1)) << "tilt " << ps << " r " << r << " pas " << pas;
        }
      }
}

// Along rays in the dipole-aligned frame the shell parameter falls through
// the layer bounds -0.045, -0.015, 0.015 and 0.045; the field is continuous
// across each.
TEST(T96Region2, ContinuousAcrossBlendingLayers) {
  const double dirs[][3] = {{-1.0, 0.0, 0.05}, {0.6, 0.7, 0.3}, {-0.3, -0.9, -0.2}};
  for (double ps : {0.0, 0.25})
    for (const auto& d : dirs) {
      const double dn = norm(d);
      const double c = std::cos(ps), s = std::sin(ps);
      auto k_at = [&](double r) {
        const double x = r * d[0] / dn, y = r * d[1] / dn, z = r * d[2] / dn;
        return xksi(x * c - z * s, y, z * c + x * s);
      };
      for (double bound : {0.045, 0.015, -0.015, -0.045}) {
        double lo = 1.5, hi = 25.0;  // k falls from positive to negative
        ASSERT_GT(k_at(lo), bound);
        ASSERT_LT(k_at(hi), bound);
        for (int it = 0; it < 80; ++it) {
          const double mid = 0.5 * (lo + hi);
          (k_at(mid) > bound ? lo : hi) = mid;
        }
        double b1[3], b2[3];
        const double r1 = lo - 1e-7, r2 = hi + 1e-7;
        r2_birk(r1 * d[0] / dn, r1 * d[1] / dn, r1 * d[2] / dn, ps, b1);
        r2_birk(r2 * d[0] / dn, r2 * d[1] / dn, r2 * d[2] / dn, ps, b2);
        const double jump[3] = {b2[0] - b1[0], b2[1] - b1[1], b2[2] - b1[2]};
        EXPECT_LT(norm(jump), 1e-4 * norm(b1)) << "bound " << bound << " tilt " << ps;
      }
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

struct ModuleCase {
  double ps, x, y, z;  // tilt (rad), scaled GSM point (Re)
  double b[3];         // nT per unit amplitude
};

// Region 1, one point per zone of the foot colatitude: high latitude,
// plasma sheet, northern and southern transition layers.
TEST(T96Reference, Region1InEachZone) {
  const struct {
    int zone;
    ModuleCase c;
  } rows[] = {
      {1, {0.2, 2.6, -2.9, 5.3, {12.505229594692835, 5.6510982582472389, -4.6414142136917356}}},
      {2, {0.2, -4.8, 2.7, -0.3, {0.86411189753244222, 0.90758531163412759, 4.4326881469743729}}},
      {3, {-0.3, -7.8, 1.3, 2.1, {0.59918108156884209, 0.03166381047634672, 4.4517377849110309}}},
      {4, {0.2, -5.9, 0.4, -2.7, {-1.7577918215933475, 0.17214352671718414, 6.2998937109507969}}},
  };
  int row = 0;
  for (const auto& r : rows) {
    double ps = r.c.ps, x = r.c.x, y = r.c.y, z = r.c.z, b[3];
    birk1tot_02_(&ps, &x, &y, &z, &b[0], &b[1], &b[2]);
    EXPECT_EQ(kest::t96::birk1_last_zone(), r.zone) << "row " << row;
    ext_test::expect_field(b, r.c.b, kTol, "Region 1 row " + std::to_string(row++));
  }
}

// Region 2, one point in each range of the shell parameter: outer field,
// outer-sheet blend, sheet, inner-sheet blend, inner field.
TEST(T96Reference, Region2InEachZone) {
  const ModuleCase rows[] = {
      {0.2, -5.9, 0.4, -2.7, {-0.23044975112542049, 0.023941933730302033, -0.19155053156628898}},
      {-0.3, -4.9, -3.0, 1.2, {0.30846156214892212, 0.25943563102959688, -0.18544021768852098}},
      {0.2, -4.8, 2.7, -0.3, {-0.33101945170902786, 0.047389406267586393, -0.58394706039061195}},
      {0.45, 3.4, 4.2, 0.1, {0.033765719192488476, -0.043293904634030697, -0.025128969689012348}},
      {-0.3, -3.1, -2.5, -0.6, {0.22247597183374673, -0.023078310151964689, -0.60295253652127401}},
  };
  const double lo[] = {-1.0, -0.045, -0.015, 0.015, 0.045}, hi[] = {-0.045, -0.015, 0.015, 0.045, 1.0};
  int row = 0;
  for (const auto& r : rows) {
    double ps = r.ps, x = r.x, y = r.y, z = r.z, b[3];
    const double c = std::cos(ps), s = std::sin(ps);
    const double k = kest::t96::xksi(x * c - z * s, y, z * c + x * s);
    EXPECT_GE(k, lo[row]) << "row " << row;
    EXPECT_LT(k, hi[row]) << "row " << row;
    birk2tot_02_(&ps, &x, &y, &z, &b[0], &b[1], &b[2]);
    ext_test::expect_field(b, r.b, kTol, "Region 2 row " + std::to_string(row++));
  }
}

}  // namespace
