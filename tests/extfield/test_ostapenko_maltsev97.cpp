// Ostapenko-Maltsev 1997 model (ostapenko_maltsev97.cpp): amplitudes from
// the drivers and every regression coefficient, each basis field against its
// closed form, reference values of the whole model (directly and through the
// field entry), geostationary values, and the stop before any amplitudes. Its
// symmetries and divergence are rows of the tables in
// test_external_fields.cpp.
#include <cmath>
#include <gtest/gtest.h>

#include "ext_helpers.hpp"
#include "extfield/extfield_state.hpp"
#include "kest/extfield.h"
#include "magcoords/magcoords_state.hpp"
#include "support.hpp"

namespace {

using ext_test::Vec;

void amplitudes(double dst, double pdyn, double kp, double bz, double sin_tilt) {
  set_a_(&dst, &pdyn, &kp, &bz, &sin_tilt);
}

Vec om(double x, double y, double z) {
  double p[3] = {x, y, z}, b[3];
  bom97_(p, b);
  return {b[0], b[1], b[2]};
}

// At the reference drivers every amplitude is its constant term, held as the
// double of the published single-precision value; one standard deviation of
// Dst adds the Dst column.
TEST(OstapenkoMaltsev97, AmplitudesFromDrivers) {
  amplitudes(-16.9367, 2.278138, 2.30896, 0.018, 1.0);
  const kest::Coefom97& c = kest::coefom97;
  EXPECT_EQ(c.na, 17);
  EXPECT_EQ(c.a[0], -43.391998291015625);
  EXPECT_EQ(c.a[0], static_cast<double>(-43.392f));
  EXPECT_EQ(c.a[3], static_cast<double>(133.47f));
  EXPECT_EQ(c.a[8], static_cast<double>(1.2742f));
  EXPECT_EQ(c.a[14], static_cast<double>(12.97f));
  EXPECT_EQ(c.a[16], static_cast<double>(4.9085f));
  amplitudes(-16.9367 + 25.2834, 2.278138, 2.30896, 0.018, 1.0);
  EXPECT_NEAR(c.a[0], -43.392 + 20.364, 1e-5);
  EXPECT_NEAR(c.a[5], -130.1 + 46.964, 1e-5);
  // The five tilt-borne amplitudes scale with the sine of the tilt.
  amplitudes(-16.9367, 2.278138, 2.30896, 0.018, 0.25);
  EXPECT_NEAR(c.a[12], 0.25 * 23.179, 1e-5);
  EXPECT_NEAR(c.a[16], 0.25 * 4.9085, 1e-5);
  EXPECT_NEAR(c.a[11], 23.315, 1e-5);
}

// Ostapenko and Maltsev (1997): A(n) = T(n,0) + T(n,1) X1 + T(n,2) X2 +
// T(n,3) X3 + T(n,4) X4, as published (single-precision constants).
constexpr float kOm97[17][5] = {
    {-43.392f, 20.364f, -0.74532f, -3.2941f, -1.6294f},   {40.308f, -13.734f, 6.4463f, 3.4054f, 2.8944f},
    {7.0475f, -3.292f, 2.2886f, 0.10694f, 0.8028f},       {133.47f, -61.188f, 25.064f, 2.5815f, 11.37f},
    {-36.968f, 24.557f, -12.768f, 4.1262f, -4.2696f},     {-130.1f, 46.964f, -25.64f, -14.84f, -9.6417f},
    {23.632f, 4.9102f, 7.9419f, 4.3164f, 2.6925f},        {-1.7139f, -0.74376f, 0.28973f, -0.96157f, -0.50774f},
    {1.2742f, -15.849f, 7.172f, -1.6217f, -10.925f},      {-21.437f, -10.04f, -7.191f, -9.9341f, -5.0171f},
    {4.4863f, 3.1827f, -9.649f, -0.69168f, 3.4412f},      {23.315f, -6.8824f, 12.323f, 3.5851f, -6.1224f},
    {23.179f, -2.0127f, 9.06f, -0.18949f, 0.15f},         {-1.9672f, -1.3847f, 2.9655f, -3.4092f, 1.4149f},
    {12.97f, -4.3018f, 6.4866f, -0.12664f, -2.1103f},     {5.7215f, -3.193f, 2.2242f, 0.3512f, 0.091624f},
    {4.9085f, -1.0754f, 3.5705f, -0.99892f, -0.6214f},
};

// Means and standard deviations of the drivers in the model's data set: Dst
// (nT), dynamic pressure (nPa), Kp, IMF Bz (nT).
constexpr double kMean[4] = {-16.9367, 2.278138, 2.30896, 0.018};
constexpr double kSdev[4] = {25.2834, 1.882804, 1.35401, 3.7051};

// At the mean drivers every amplitude is exactly its published constant
// (held as the double of the single-precision value); one driver raised by
// its standard deviation adds that driver's column. A wrong entry, a column
// swap or a wrong normalisation fails here.
TEST(OstapenkoMaltsev97Table, EveryRegressionCoefficient) {
  double d[4] = {kMean[0], kMean[1], kMean[2], kMean[3]};
  double sin_tilt = 1.0;
  set_a_(&d[0], &d[1], &d[2], &d[3], &sin_tilt);
  for (int n = 0; n < 17; ++n) EXPECT_EQ(kest::coefom97.a[n], static_cast<double>(kOm97[n][0])) << "A" << n + 1;
  for (int k = 0; k < 4; ++k) {
    double v[4] = {kMean[0], kMean[1], kMean[2], kMean[3]};
    v[k] += kSdev[k];
    set_a_(&v[0], &v[1], &v[2], &v[3], &sin_tilt);
    for (int n = 0; n < 17; ++n) {
      const double want = static_cast<double>(kOm97[n][0]) + static_cast<double>(kOm97[n][k + 1]);
      EXPECT_NEAR(kest::coefom97.a[n], want, 1e-9 * (std::fabs(want) + 1.0)) << "A" << n + 1 << " driver " << k + 1;
    }
  }
  // With all four drivers at one deviation the columns add, and the tilt
  // sine multiplies A13..A17 only.
  double v[4] = {kMean[0] + kSdev[0], kMean[1] + kSdev[1], kMean[2] + kSdev[2], kMean[3] + kSdev[3]};
  sin_tilt = -0.375;
  set_a_(&v[0], &v[1], &v[2], &v[3], &sin_tilt);
  for (int n = 0; n < 17; ++n) {
    double want = 0.0;
    for (int k = 0; k < 5; ++k) want += static_cast<double>(kOm97[n][k]);
    if (n >= 12) want *= -0.375;
    EXPECT_NEAR(kest::coefom97.a[n], want, 1e-9 * (std::fabs(want) + 1.0)) << "A" << n + 1;
  }
  EXPECT_EQ(kest::coefom97.na, 17);
}

// Legendre polynomials written out, for the potentials of the test.
double leg(int n, double c) {
  switch (n) {
    case 1: return c;
    case 2: return 0.5 * (3 * c * c - 1);
    case 3: return 0.5 * (5 * c * c * c - 3 * c);
    case 4: return (35 * std::pow(c, 4) - 30 * c * c + 3) / 8;
    default: return (63 * std::pow(c, 5) - 70 * c * c * c + 15 * c) / 8;
  }
}
double dleg(int n, double c) {
  switch (n) {
    case 1: return 1.0;
    case 2: return 3 * c;
    case 3: return 0.5 * (15 * c * c - 3);
    case 4: return (140 * c * c * c - 60 * c) / 8;
    default: return (315 * std::pow(c, 4) - 210 * c * c + 15) / 8;
  }
}

// Each basis field, selected by a unit amplitude, against its closed form at
// the scaled point: gradients of r^n P_n(cos theta) and of sqrt(2/(n(n+1)))
// x r^(n-1) P_n'(cos theta) by central differences, the polynomial currents
// directly.
TEST(OstapenkoMaltsev97, BasisFieldsClosedForms) {
  const double X = 6.1, Y = -3.3, Z = 4.4;  // Earth radii
  const double x = 0.1 * X, y = 0.1 * Y, z = 0.1 * Z;
  auto axial = [](int n) {
    return [n](double u, double v, double w) {
      const double r = std::sqrt(u * u + v * v + w * w);
      return std::pow(r, n) * leg(n, w / r);
    };
  };
  auto azim = [](int n) {
    return [n](double u, double v, double w) {
      const double r = std::sqrt(u * u + v * v + w * w);
      return std::sqrt(2.0 / (n * (n + 1))) * u * std::pow(r, n - 1) * dleg(n, w / r);
    };
  };
  auto grad = [&](auto f) {
    const double h = 1e-5;
    return Vec{(f(x + h, y, z) - f(x - h, y, z)) / (2 * h), (f(x, y + h, z) - f(x, y - h, z)) / (2 * h),
               (f(x, y, z + h) - f(x, y, z - h)) / (2 * h)};
  };
  const double rho2 = x * x + y * y;
  const Vec want[17] = {
      grad(axial(1)), grad(axial(3)), grad(axial(5)),
      {0, 0, rho2}, {0, 0, rho2 * rho2}, {-2 * x * z * z * z, -2 * y * z * z * z, std::pow(z, 4)},
      grad(azim(2)), grad(azim(4)),
      {z, 0, 0}, {0, 0, x * rho2}, {z * z * z, 0, 0}, {-y * y * z, x * y * z, -0.5 * x * z * z},
      grad(axial(2)), grad(axial(4)),
      grad(azim(1)), grad(azim(3)), grad(azim(5))};
  kest::Coefom97& c = kest::coefom97;
  c.na = 17;
  for (int k = 0; k < 17; ++k) {
    for (int n = 0; n < 17; ++n) c.a[n] = n == k ? 1.0 : 0.0;
    const Vec b = om(X, Y, Z);
    const double tol = 1e-8 * (1.0 + ext_test::norm(want[k]));
    EXPECT_NEAR(b.x, want[k].x, tol) << "basis " << k + 1;
    EXPECT_NEAR(b.y, want[k].y, tol) << "basis " << k + 1;
    EXPECT_NEAR(b.z, want[k].z, tol) << "basis " << k + 1;
  }
}

// At the origin only the degree-1 fields remain: B = (A15, 0, A1).
TEST(OstapenkoMaltsev97, Origin) {
  amplitudes(-30.0, 3.0, 3.3, -2.0, 0.3);
  const Vec b = om(0.0, 0.0, 0.0);
  EXPECT_EQ(b.x, kest::coefom97.a[14]);
  EXPECT_EQ(b.y, 0.0);
  EXPECT_EQ(b.z, kest::coefom97.a[0]);
}

// Quiet drivers, zero tilt, geostationary distance on the x axis: the
// northward field is weakened at midnight (by some tens of nT) and
// strengthened at noon; Bx = By = 0 there.
TEST(OstapenkoMaltsev97, GeostationaryQuiet) {
  amplitudes(-10.0, 2.0, 2.0, 0.0, 0.0);
  const Vec night = om(-6.6, 0.0, 0.0), day = om(6.6, 0.0, 0.0);
  EXPECT_EQ(night.x, 0.0);
  EXPECT_EQ(night.y, 0.0);
  EXPECT_LT(night.z, -10.0);
  EXPECT_GT(night.z, -80.0);
  EXPECT_GT(day.z, 0.0);
  EXPECT_LT(day.z, 40.0);
}

// Through the field entry (code 8): amplitudes from Kp, Dst, Pdyn and Bz at
// every evaluation (a call with other drivers in between changes nothing), no
// region limit.
TEST(OstapenkoMaltsev97, ThroughFieldEntry) {
  double mi[25] = {};
  mi[0] = 33.0;
  mi[1] = -45.0;
  mi[4] = 3.5;
  mi[6] = -4.0;
  const auto r = ext_test::external_via_get_field(8, mi, 4, -6.6, 2.0, 1.0);
  ASSERT_TRUE(r.ok);
  amplitudes(-45.0, 3.5, 3.3, -4.0, std::sin(kest::dip_ang.tilt * M_PI / 180.0));
  const Vec want = om(-6.6, 2.0, 1.0);
  EXPECT_NEAR(r.ext.x, want.x, 1e-6);
  EXPECT_NEAR(r.ext.y, want.y, 1e-6);
  EXPECT_NEAR(r.ext.z, want.z, 1e-6);
  double other[25] = {};
  other[0] = 70.0;
  other[1] = -150.0;
  other[4] = 9.0;
  ASSERT_TRUE(ext_test::external_via_get_field(8, other, 4, -6.6, 2.0, 1.0).ok);
  const auto again = ext_test::external_via_get_field(8, mi, 4, -6.6, 2.0, 1.0);
  EXPECT_EQ(again.ext.x, r.ext.x);
  EXPECT_EQ(again.ext.z, r.ext.z);
  EXPECT_TRUE(ext_test::external_via_get_field(8, mi, 4, -150.0, 20.0, 30.0).ok);
}

// Reference values of the model as a whole at general points (no symmetry
// plane, every component non-zero), 2 to 60 Earth radii, with the drivers at
// the ends of their usual ranges and beyond, and tilts of -35 to 35 degrees:
// from tests/reference/extfield/ostapenko_maltsev97.py, an evaluation of the
// published formulas and regression coefficients (as the doubles of their
// single-precision values) written apart from the library. The two order a
// few sums differently and agree to a few 1e-15 of |B|; the tolerance is
// 1e-12 |B| per component for the model routines, and 1e-11 |B| through the
// field entry, whose external field is the difference of two totals and
// carries the rounding of the internal field and the rotations.
struct Drivers {
  double dst, pdyn, kp, bz, tilt_deg;
};

const Drivers kDrivers[] = {
    {-100.0, 10.0, 9.0, -10.0, 35.0},   // storm end of every driver, summer tilt
    {20.0, 0.5, 0.0, 10.0, -35.0},      // quiet end, winter tilt
    {-45.0, 3.5, 3.3, -4.0, 12.5},      // moderate
    {-250.0, 18.0, 8.7, -25.0, -22.0},  // beyond the usual ranges (the amplitudes stay linear)
};

struct Case {
  int drivers;
  double x[3];     // SM, Earth radii
  double want[3];  // SM, nT
};

const Case kCases[] = {
    {0, {-1.7, 0.9, 0.6}, {54.814229445733609, -5.1481001915699167, -127.03082903917354}},
    {0, {-6.6, 2.1, 1.3}, {100.00112837437311, -16.466803225490139, -64.266364695787402}},
    {0, {-55, -20, 12}, {-26437.849108524282, -8870.1578777836276, -78548.232676801985}},
    {0, {0.5, -1.2, -9.5}, {-40.764952742255119, 26.497709426758657, -121.45635856073254}},
    {1, {4, 3, -2}, {10.498089324237752, 4.678673861555037, 11.235227250866771}},
    {1, {-12, -5, 3}, {9.0527129902149834, -1.2982884282747398, 6.6614131604486735}},
    {1, {-30, 8, -6}, {131.99789031460563, -76.839427298493177, 179.20286141050917}},
    {1, {8, -4, 5}, {2.9603245834949146, 2.9571655882149486, 22.200066704625911}},
    {2, {-6.6, 2.1, 1.3}, {29.809276147472438, -5.7950118869943603, -38.816311647349828}},
    {2, {1.2, -1.4, 0.9}, {9.1865688036364972, 3.0774085605498129, -55.618428198993698}},
    {2, {-18, 11, -7.5}, {479.77700420490339, -233.07956124333751, -806.15363472257434}},
    {2, {-40, -33, 21}, {-29614.471813424869, -21916.296726700642, -44782.055366788984}},
    {3, {-3.1, -2.2, -1.6}, {-137.09320619830123, -30.13402356931908, -172.93423049704046}},
    {3, {-6.6, 2.1, 1.3}, {17.835178236172748, -9.3615758945516809, -97.59923938865208}},
    {3, {15, 9, -4}, {-522.28867926222267, -399.30930031712722, -1287.8383107891664}},
    {3, {-25, 4, 35}, {-123147.51765045301, 17716.255687383455, -118493.90884503144}},
};

TEST(OstapenkoMaltsev97, ReferenceValues) {
  int row = 0;
  for (const Case& c : kCases) {
    const Drivers& d = kDrivers[c.drivers];
    double dst = d.dst, pdyn = d.pdyn, kp = d.kp, bz = d.bz;
    double st = std::sin(d.tilt_deg * M_PI / 180.0);
    set_a_(&dst, &pdyn, &kp, &bz, &st);
    double x[3] = {c.x[0], c.x[1], c.x[2]}, b[3];
    bom97_(x, b);
    ext_test::expect_field(b, c.want, 1e-12, "row " + std::to_string(row++));
  }
}

// Through the field entry: Kp as maginput(1) / 10, Dst, Pdyn and Bz from
// their slots, the tilt of the date and time. The tilt column is the tilt the
// entry sets for that time, from the same evaluation: the IGRF-10
// 2005 dipole carried to 2005.5 by its secular variation (data/internal_field)
// and the low-precision solar ephemeris with its sidereal time, giving
// asin(sun direction . dipole axis) in degrees. It is checked first so that a
// row never compares fields at different tilts.
struct EntryCase {
  int iyr, idoy;
  double ut;
  double tilt_deg;
  double kp10, dst, pdyn, bz;
  double x[3];     // SM, Earth radii
  double want[3];  // SM, nT
};

const EntryCase kEntry[] = {
    {2005, 172, 61200.0, 33.660613901041962, 90, -100, 10, -10, {-6.6, 2.1, 1.3},
     {98.243455159147473, -16.235011275422639, -64.594284890464579}},
    {2005, 355, 18000.0, -33.649424785958246, 0, 20, 0.5, 10, {-6.6, 2.1, 1.3},
     {1.0202283392880476, 0.41488819120001313, -23.035419051815037}},
    {2005, 172, 61200.0, 33.660613901041962, 37, -45, 3.5, -4, {-42, 15, -9},
     {9407.981897855776, -2940.3475921730255, -19592.910301590535}},
    {2005, 355, 18000.0, -33.649424785958246, 53, -80, 6, -7.5, {3, -2, 2.5},
     {-0.13433016286639765, 3.8269457166533729, -65.028204623287266}},
};

TEST(OstapenkoMaltsev97, ReferenceValuesThroughFieldEntry) {
  int row = 0;
  for (const EntryCase& c : kEntry) {
    double mi[25] = {};
    mi[0] = c.kp10;
    mi[1] = c.dst;
    mi[4] = c.pdyn;
    mi[6] = c.bz;
    const auto r = ext_test::external_via_get_field(8, mi, 4, c.x[0], c.x[1], c.x[2], c.iyr, c.idoy, c.ut);
    ASSERT_TRUE(r.ok) << "row " << row;
    ASSERT_NEAR(kest::dip_ang.tilt, c.tilt_deg, 1e-9) << "row " << row;
    ext_test::expect_field(r.ext, c.want, 1e-11, "row " + std::to_string(row++));
  }
}

// The field before any amplitudes were set stops the process with the two
// message lines (na is 0 at the start of the process; set so in the child).
TEST(OstapenkoMaltsev97, FieldBeforeAmplitudesStops) {
  const kest_test::Outcome r = kest_test::in_child([] {
    kest::coefom97.na = 0;
    om(1.0, 2.0, 3.0);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, " ERROR GENERATED IN OSTAPENKO-MALTSEV 1997\n ERROR IN MODULE BAZ_T K#MF:17#0\n");
}

}  // namespace
