// Coordinate transformation dispatch between the twelve systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kest.h"

namespace {

constexpr double kFill = -1.0e31;
constexpr double kAuKm = 149598500.0;

struct Time {
  int iyr, idoy;
  double ut;
};

void trans(int in, int out, Time t, double* xin, double* xout) { coord_trans1_(&in, &out, &t.iyr, &t.idoy, &t.ut, xin, xout); }

// Converts a copy, leaving the caller's vector alone.
void trans_copy(int in, int out, Time t, const double* x, double* xout) {
  double c[3] = {x[0], x[1], x[2]};
  trans(in, out, t, c, xout);
}

const Time kT{2004, 75, 43200.0};

TEST(CoordTrans, EqualCodesCopySilently) {
  for (int code : {15, 3, -2}) {
    double xin[3] = {2.385, -0.61, 1.173}, xout[3] = {0, 0, 0};
    testing::internal::CaptureStdout();
    trans(code, code, kT, xin, xout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(xout[k], xin[k]);
  }
}

TEST(CoordTrans, OutOfRangeCodesPrintAndFill) {
  struct Case {
    int in, out;
    const char* text;
  } cases[] = {{12, 20, " sysaxesIN out of range !\n"},
               {-1, 1, " sysaxesIN out of range !\n"},
               {1, -1, " sysaxesOUT out of range !\n"},
               {0, 12, " sysaxesOUT out of range !\n"}};
  for (const auto& c : cases) {
    double xin[3] = {1, 2, 3}, xout[3] = {0, 0, 0};
    testing::internal::CaptureStdout();
    trans(c.in, c.out, kT, xin, xout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(xout[k], kFill);
  }
}

TEST(CoordTrans, GeodeticSphericalAndRll) {
  double x[3], out[3];
  x[0] = 0, x[1] = 0, x[2] = 0;
  trans(0, 1, kT, x, out);  // GDZ (0, 0, 0): on the equatorial radius
  EXPECT_NEAR(out[0], 6378.137 / 6371.2, 1e-15);
  EXPECT_NEAR(out[1], 0.0, 1e-15);

  x[0] = 35793.0, x[1] = 27.5, x[2] = -75.2;  // GDZ to RLL copies lat, lon
  trans(0, 8, kT, x, out);
  double g[3];
  trans_copy(0, 1, kT, x, g);
  EXPECT_EQ(out[1], 27.5);
  EXPECT_EQ(out[2], -75.2);
  EXPECT_NEAR(out[0], std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]), 1e-14);

  x[0] = 1, x[1] = 0, x[2] = 0;  // RLL (1, 0, 0): back to (1, 0, 0), xIN(1) left in km
  trans(8, 1, kT, x, out);
  EXPECT_NEAR(out[0], 1.0, 1e-14);
  EXPECT_NEAR(out[2], 0.0, 1e-14);
  EXPECT_EQ(x[0], 6371.2);

  x[0] = 0, x[1] = -1, x[2] = 0;
  trans(1, 7, kT, x, out);
  EXPECT_NEAR(out[2], 270.0, 1e-12);
  trans(1, 0, kT, x, out);
  EXPECT_NEAR(out[2], -90.0, 1e-12);

  x[0] = 2, x[1] = 45, x[2] = 30;
  trans(7, 8, kT, x, out);
  EXPECT_NEAR(out[0], 2.0, 1e-14);
  EXPECT_NEAR(out[2], 30.0, 1e-10);
}

TEST(CoordTrans, VectorFormKeepsTheCallersInput) {
  int n = 2, in = 8, out = 1, iyr[2] = {2004, 1990}, idoy[2] = {75, 200};
  double ut[2] = {0.0, 3600.0}, xin[6] = {1, 0, 0, 1, 0, 0}, xout[6];
  coord_trans_vec1_(&n, &in, &out, iyr, idoy, ut, xin, xout);
  EXPECT_EQ(xin[0], 1.0);
  EXPECT_EQ(xin[3], 1.0);
  EXPECT_NEAR(xout[3], 1.0, 1e-14);
  // Out-of-range codes: message and fill value for every point.
  out = 13;
  testing::internal::CaptureStdout();
  coord_trans_vec1_(&n, &in, &out, iyr, idoy, ut, xin, xout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " sysaxesOUT out of range !\n sysaxesOUT out of range !\n");
  for (double v : xout) EXPECT_EQ(v, kFill);
}

TEST(CoordTrans, InPlaceRewritesOfTheInput) {
  const double p[3] = {1.5, -0.25, 0.75};
  double x[3], out[3];
  // GSE to HEE/HAE/HEEQ: xIN left in km.
  for (int to : {9, 10, 11}) {
    x[0] = p[0], x[1] = p[1], x[2] = p[2];
    trans(3, to, kT, x, out);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(x[k], p[k] * 6371.2) << to;
  }
  // HEE input to a geocentric system: xIN left multiplied by the AU.
  x[0] = 0.99, x[1] = 1e-5, x[2] = -2e-5;
  trans(9, 1, kT, x, out);
  EXPECT_EQ(x[0], 0.99 * kAuKm);
  // HAE, HEEQ and GEI inputs are never changed.
  for (int from : {10, 11, 5}) {
    x[0] = p[0], x[1] = p[1], x[2] = p[2];
    trans(from, 1, kT, x, out);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(x[k], p[k]) << from;
  }
}

// Every pair of the twelve systems, there and back, at several epochs: the
// rotations are orthonormal and the chains consistent, so the point comes
// back to rounding; the geodetic systems only to the tolerance of the
// geodetic iteration (up to ~0.1 km and 1e-4 degree).
TEST(CoordTrans, RoundTripsOverAllPairs) {
  const Time times[] = {{1970, 32, 3600.0}, {1985, 172, 43200.5}, {2000, 1, 0.0}, {2015, 300, 80000.0}};
  const double points[][3] = {{2.385, -0.61, 1.173}, {-4.2, 3.1, -0.9}};
  for (const Time& t : times)
    for (const auto& g : points)
      for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b) {
          double xa[3], xb[3], back[3], ga[3];
          trans_copy(1, a, t, g, xa);
          trans_copy(a, b, t, xa, xb);
          trans_copy(b, a, t, xb, back);
          trans_copy(a, 1, t, back, ga);
          const bool geodetic = a == 0 || a == 8 || b == 0 || b == 8;
          const double tol = geodetic ? 5e-5 : 1e-9;
          for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(ga[k], g[k], tol) << t.iyr << " " << a << " -> " << b << " component " << k;
        }
}

TEST(CoordTrans, RotationsPreserveLengthAndMagIsTheDipoleFrame) {
  const double g[3] = {2.385, -0.61, 1.173};
  const double r = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
  for (int to : {2, 3, 4, 5, 6}) {
    double out[3];
    trans_copy(1, to, kT, g, out);
    // The GSE z axis is the ecliptic pole to four digits, (0, -0.3978,
    // 0.9175) in GEI, of length 1.000025: GSE lengths grow by up to that.
    const double tol = to == 3 ? 3e-5 * r : 1e-13;
    EXPECT_NEAR(std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]), r, tol) << to;
  }
  // SM and MAG share the z axis (the dipole): equal z components.
  double sm[3], mag[3];
  trans_copy(1, 4, kT, g, sm);
  trans_copy(1, 6, kT, g, mag);
  EXPECT_NEAR(sm[2], mag[2], 1e-12);
}

}  // namespace

namespace {

// Columns: the images of the unit vectors of system a in system b.
void rotation_matrix(int a, int b, Time t, double m[3][3]) {
  for (int k = 0; k < 3; ++k) {
    double e[3] = {0, 0, 0}, o[3];
    e[k] = 1.0;
    trans_copy(a, b, t, e, o);
    for (int r = 0; r < 3; ++r) m[r][k] = o[r];
  }
}

double det3(const double m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Largest entry of M^T M - I.
double off_orthonormal(const double m[3][3]) {
  double w = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double s = m[0][i] * m[0][j] + m[1][i] * m[1][j] + m[2][i] * m[2][j];
      w = std::max(w, std::fabs(s - (i == j ? 1.0 : 0.0)));
    }
  return w;
}

}  // namespace

// Every geocentric Cartesian system and every heliocentric one is a proper
// rotation of the others: orthonormal, determinant +1 (a mirrored axis keeps
// lengths and round trips, not the sign of the determinant). GSE, whose fixed
// ecliptic pole (0, -0.3978, 0.9175) has the length 1.0000255 and lies up to
// 1e-4 rad off the plane normal to the sun of date, is orthonormal to 1.5e-4
// (measured 9.4e-5 over 1965-2030).
TEST(CoordTrans, RotationsAreProperAndOrthonormal) {
  const Time times[] = {{1967, 3, 7000.0}, {1996, 250, 60001.5}, {2028, 172, 43200.0}};
  const int geocentric[] = {1, 2, 3, 4, 5, 6};
  testing::internal::CaptureStdout();  // the IGRF warning of 2028
  for (const Time& t : times) {
    for (int a : geocentric)
      for (int b : geocentric) {
        if (a == b) continue;
        double m[3][3];
        rotation_matrix(a, b, t, m);
        const double tol = (a == 3 || b == 3) ? 1.5e-4 : 4e-15;
        EXPECT_LT(off_orthonormal(m), tol) << t.iyr << " " << a << " -> " << b;
        EXPECT_NEAR(det3(m), 1.0, tol) << t.iyr << " " << a << " -> " << b;
      }
    // The heliocentric systems share the origin, the sun.
    for (auto [a, b] : {std::pair{10, 9}, std::pair{10, 11}, std::pair{9, 11}}) {
      double m[3][3];
      rotation_matrix(a, b, t, m);
      EXPECT_LT(off_orthonormal(m), 4e-15) << t.iyr << " " << a << " -> " << b;
      EXPECT_NEAR(det3(m), 1.0, 4e-15) << t.iyr << " " << a << " -> " << b;
    }
  }
  testing::internal::GetCapturedStdout();
}

// A conversion through any third system is the direct conversion: A to B to
// C equals A to C for every three distinct systems of the twelve, at one
// time. Compared as GEO positions; the geodetic systems to the tolerance of
// the geodetic iteration (up to ~0.1 km, twice), the others to rounding
// (the heliospheric ones carry the AU in Earth radii, 23480).
TEST(CoordTrans, ChainsThroughAThirdSystemAgreeWithTheDirectConversion) {
  const Time times[] = {{1971, 301, 5123.5}, {2027, 45, 70000.0}};
  const double g[3] = {-2.385, 3.61, 1.173};
  testing::internal::CaptureStdout();  // the IGRF warning of 2027
  for (const Time& t : times) {
    double p[12][3];
    for (int a = 0; a < 12; ++a) trans_copy(1, a, t, g, p[a]);
    for (int a = 0; a < 12; ++a)
      for (int b = 0; b < 12; ++b)
        for (int c = 0; c < 12; ++c) {
          if (a == b || b == c || a == c) continue;
          double xb[3], via[3], direct[3], g1[3], g2[3];
          trans_copy(a, b, t, p[a], xb);
          trans_copy(b, c, t, xb, via);
          trans_copy(a, c, t, p[a], direct);
          trans_copy(c, 1, t, via, g1);
          trans_copy(c, 1, t, direct, g2);
          const bool geodetic = a == 0 || a == 8 || b == 0 || b == 8 || c == 0 || c == 8;
          const double tol = geodetic ? 5e-5 : 1e-9;
          for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(g1[k], g2[k], tol) << t.iyr << " " << a << " -> " << b << " -> " << c;
        }
  }
  testing::internal::GetCapturedStdout();
}

namespace {

bool tied_to_sun(int s) { return (s >= 2 && s <= 5) || s >= 9; }

// A valid position in system s at 2000, from one GEO point.
void position_in(int s, double* x) {
  const double g[3] = {2.385, -0.61, 1.173};
  trans_copy(1, s, Time{2000, 100, 3600.0}, g, x);
}

}  // namespace

// Outside 1901-2099 the sun is not known: every conversion with GSM, GSE,
// SM, GEI or a heliospheric system on either side gives the fill value and
// leaves the caller's position alone; GDZ, GEO, MAG, SPH and RLL among
// themselves need no sun and convert as at any other time (GDZ, GEO, SPH,
// RLL do not depend on the time; MAG takes the IGRF of the nearest valid
// year, 2015 for 2100 and 1965 for 1900, as in 2015 and 1964).
TEST(CoordTrans, OutsideTheSunsYearsOnlyTheConversionsWithoutTheSunHaveValues) {
  struct Row {
    Time t;
    int mag_year;
  } rows[] = {{{2100, 1, 0.0}, 2015}, {{1900, 365, 86000.0}, 1964}};
  testing::internal::CaptureStdout();  // the IGRF warnings
  for (const Row& r : rows)
    for (int a = 0; a < 12; ++a)
      for (int b = 0; b < 12; ++b) {
        if (a == b) continue;
        SCOPED_TRACE(testing::Message() << r.t.iyr << ": " << a << " -> " << b);
        double x[3], x0[3], out[3], ref[3];
        position_in(a, x);
        std::copy(x, x + 3, x0);
        trans(a, b, r.t, x, out);
        if (tied_to_sun(a) || tied_to_sun(b)) {
          for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], kFill);
          for (int k = 0; k < 3; ++k) EXPECT_EQ(x[k], x0[k]);
        } else {
          const bool mag = a == 6 || b == 6;
          trans_copy(a, b, Time{mag ? r.mag_year : 2000, 200, 7200.0}, x0, ref);
          for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], ref[k]);
        }
      }
  testing::internal::GetCapturedStdout();
}

// The thin conversions tied to the sun, at 1900 and 2100: the fill value in
// xOUT and in the tilt; the MAG pair converts with the nearest IGRF epoch.
TEST(ThinConversions, OutsideTheSunsYearsGiveTheFillValue) {
  using Rot = void (*)(int*, int*, double*, double*, double*);
  using RotTilt = void (*)(int*, int*, double*, double*, double*, double*);
  const Rot rots[] = {geo2gse1_, gse2geo1_, geo2gei1_, gei2geo1_, geo2sm1_, sm2geo1_, gsm2sm1_, sm2gsm1_};
  const RotTilt tilted[] = {geo2gsm1_, gsm2geo1_};
  testing::internal::CaptureStdout();  // the IGRF warnings
  for (int year : {1900, 2100}) {
    int iyr = year, idoy = 50;
    double ut = 1000.0;
    for (Rot f : rots) {
      double xin[3] = {2.385, -0.61, 1.173}, xout[3];
      f(&iyr, &idoy, &ut, xin, xout);
      for (double v : xout) EXPECT_EQ(v, kFill) << year;
    }
    for (RotTilt f : tilted) {
      double xin[3] = {2.385, -0.61, 1.173}, xout[3], psi = 0.0;
      f(&iyr, &idoy, &ut, &psi, xin, xout);
      EXPECT_EQ(psi, kFill) << year;
      for (double v : xout) EXPECT_EQ(v, kFill) << year;
    }
    double xin[3] = {2.385, -0.61, 1.173}, mag[3], ref[3];
    int near = year == 2100 ? 2015 : 1964;
    geo2mag1_(&iyr, xin, mag);
    geo2mag1_(&near, xin, ref);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(mag[k], ref[k]) << year;
  }
  testing::internal::GetCapturedStdout();
}

// Beyond the representable, and inputs that are not numbers: the fill value
// in all three components. GEO (1e300, 1e300, 1e300) has a squared distance
// beyond the largest double; a UT that is not a number has no sun. Equal
// codes copy only a position that holds numbers.
TEST(CoordTrans, ResultsThatCannotBeRepresentedAndNonNumbersGiveTheFillValue) {
  const double big = 1e300, nan = std::nan(""), inf = HUGE_VAL;
  struct Row {
    int in, out;
    Time t;
    double x[3];
  } rows[] = {
      {1, 0, kT, {big, big, big}},          {1, 7, kT, {big, big, big}},         {1, 8, kT, {big, big, big}},
      {7, 0, kT, {big, 20.0, 30.0}},       {8, 1, kT, {1e160, 20.0, 30.0}},
      {9, 1, kT, {2e300, 0.0, 0.0}},        {5, 1, {2004, 75, nan}, {1, 2, 3}},  {1, 2, {2004, 75, inf}, {1, 2, 3}},
      {9, 10, {2004, 75, nan}, {1, 0, 0}},  {1, 0, kT, {nan, 0.5, 0.5}},         {0, 1, kT, {100.0, inf, 0.0}},
      {10, 11, kT, {0.5, kFill, 0.0}},      {3, 9, kT, {1.0, 2.0, -inf}},        {4, 4, kT, {1.0, nan, 3.0}},
      {15, 15, kT, {kFill, 2.0, 3.0}},     {2, 4, kT, {kFill, 1.0, 1.0}},      {4, 2, kT, {1.0, 1.0, kFill}},
      {2, 4, kT, {1.0, nan, 1.0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.in << " -> " << r.out << " UT " << r.t.ut);
    double x[3] = {r.x[0], r.x[1], r.x[2]}, out[3];
    trans(r.in, r.out, r.t, x, out);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], kFill);
  }
}

// A conversion whose result is finite stays as it is, however far out: GEO
// (1e150, 1e150, 1e150) lies at latitude atan(1/sqrt 2) = 35.2643896828
// degrees, longitude 45, distance sqrt(3) 1e150; so far out the geodetic and
// the geocentric latitude agree, and the altitude is the distance less the
// ellipsoid's radius there (negligible), in km. A rotation keeps the length
// of GEO (1e300, 1e300, 1e300), whose square alone cannot be represented.
TEST(CoordTrans, FarPointsThatCanBeRepresentedConvert) {
  const double huge[3] = {1e300, 1e300, 1e300};
  for (int to : {2, 4, 5, 6}) {
    double g[3];
    trans_copy(1, to, kT, huge, g);
    const double len = std::sqrt(std::pow(g[0] / 1e300, 2) + std::pow(g[1] / 1e300, 2) + std::pow(g[2] / 1e300, 2));
    EXPECT_NEAR(len, std::sqrt(3.0), 1e-13) << to;
  }
  const double p[3] = {1e150, 1e150, 1e150};
  const double lat = std::atan(1.0 / std::sqrt(2.0)) * 180.0 / M_PI, r = std::sqrt(3.0) * 1e150;
  double out[3];
  trans_copy(1, 7, kT, p, out);
  EXPECT_NEAR(out[0], r, 1e-15 * r);
  EXPECT_NEAR(out[1], lat, 1e-12);
  EXPECT_NEAR(out[2], 45.0, 1e-12);
  trans_copy(1, 0, kT, p, out);
  EXPECT_NEAR(out[0], r * 6371.2, 1e-14 * r * 6371.2);
  EXPECT_NEAR(out[1], lat, 1e-12);
  EXPECT_NEAR(out[2], 45.0, 1e-12);
  trans_copy(1, 8, kT, p, out);
  EXPECT_NEAR(out[0], r, 1e-15 * r);
  EXPECT_NEAR(out[1], lat, 1e-12);
}

// A conversion refused for its time sets no frame state: after GEO to GSM
// with a UT that is not a number, infinite or the fill value, or in 2100,
// the sun and axes are still those of the last conversion made, so the bare
// rotations, which read them, give what they gave before.
TEST(ThinConversions, ARefusedTimeSetsNoFrameState) {
  int iyr = 2003, idoy = 200;
  double ut = 5000.0, psi, xin[3] = {2.385, -0.61, 1.173}, xout[3];
  geo2gsm1_(&iyr, &idoy, &ut, &psi, xin, xout);
  double gsm0[3], gse0[3];
  geo_gsm_(xin, gsm0);
  geo_gse_(xin, gse0);
  struct Row {
    int iyr;
    double ut;
  } rows[] = {{2003, std::nan("")}, {2003, HUGE_VAL}, {2003, -HUGE_VAL}, {2003, kFill}, {2100, 100.0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.iyr << " " << r.ut);
    int y = r.iyr, d = 201;
    double t = r.ut, p = 0.0, out[3], gsm[3], gse[3];
    geo2gsm1_(&y, &d, &t, &p, xin, out);
    EXPECT_EQ(p, kFill);
    for (double v : out) EXPECT_EQ(v, kFill);
    geo_gsm_(xin, gsm);
    geo_gse_(xin, gse);
    EXPECT_EQ(std::memcmp(gsm, gsm0, sizeof gsm), 0);
    EXPECT_EQ(std::memcmp(gse, gse0, sizeof gse), 0);
  }
}

// The ellipsoid normal of geodetic latitude phi passes the centre at the
// distance N e^2 |sin phi cos phi| (N the prime-vertical radius, e^2 =
// (a^2 - b^2)/a^2): at 45 degrees, hand derivation with a = 6378.137 km, b =
// 6356.752314 km, N = a^2 / sqrt((a^2 + b^2)/2) = 6388.838 km and e^2 =
// 6.69438e-3, that is 21.38 km. A point at a smaller distance from the
// centre cannot have that geodetic latitude, so an RLL position (r, 45, lon)
// with r below it names no point, and every conversion of it gives the fill
// value. Just beyond that distance the point exists and converts.
TEST(CoordTrans, RllRadiusBelowTheNormalsDistanceFromTheCentreGivesTheFillValue) {
  const double re = 6371.2;
  for (int out = 0; out <= 11; ++out) {
    if (out == 8) continue;  // equal codes copy
    for (double r_km : {0.0, 0.64, 21.0}) {
      SCOPED_TRACE(testing::Message() << "RLL -> " << out << ", r = " << r_km << " km");
      int in = 8, o = out, iyr = 2005, idoy = 100;
      double ut = 3600.0;
      double x[3] = {r_km / re, 45.0, 10.0}, xout[3] = {1.0, 2.0, 3.0};
      coord_trans1_(&in, &o, &iyr, &idoy, &ut, x, xout);
      EXPECT_EQ(xout[0], kFill);
      EXPECT_EQ(xout[1], kFill);
      EXPECT_EQ(xout[2], kFill);
    }
  }
  // 21.5 km: the point exists; back to RLL it has its radius again.
  int in = 8, o = 1, iyr = 2005, idoy = 100;
  double ut = 3600.0;
  double x[3] = {21.5 / re, 45.0, 10.0}, g[3];
  coord_trans1_(&in, &o, &iyr, &idoy, &ut, x, g);
  ASSERT_TRUE(std::isfinite(g[0]) && std::isfinite(g[1]) && std::isfinite(g[2]));
  EXPECT_NEAR(std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]), 21.5 / re, 1e-12);
}


TEST(CoordTrans, PolePointThroughTheHeliosphericFramesKeepsItsAltitude) {
  // A point over either pole taken to HEE, HAE or HEEQ (AU) and back to GDZ:
  // the astronomical unit leaves about 1e-7 km of rounding in the position,
  // which must not become km in the altitude.
  const int gdz = 0;
  for (int sys : {9, 10, 11})
    for (double lat : {90.0, -90.0})
      for (double ut : {0.0, 20000.0, 50000.0}) {
        int out = sys, back_sys = gdz, iyr = 2000, idoy = 1;
        double t = ut;
        double xin[3] = {500.0, lat, 0.0}, mid[3], back[3];
        coord_trans1_(const_cast<int*>(&gdz), &out, &iyr, &idoy, &t, xin, mid);
        coord_trans1_(&out, &back_sys, &iyr, &idoy, &t, mid, back);
        EXPECT_NEAR(back[0], 500.0, 1e-3) << "system " << sys << " lat " << lat << " ut " << ut;
        EXPECT_NEAR(back[1], lat, 1e-9);
      }
}

// The geocentric frames across the seams of the time arguments: midnight
// (86400 s of one day and 0 s of the next), 28/29 February to 1 March, and
// the New Year of common and leap years near both ends of the ephemeris.
//
// The axes are tied to the Earth's rotation and the sun's motion, so a
// position converted at two instants dt apart may move by at most the frame's
// turning rate times dt: the Earth turns at 7.292e-5 rad/s, the sun moves
// 2e-7 rad/s, and the dipole's daily circle about the rotation axis turns GSM
// and SM against GEI by less than the Earth's rate (8e-5 rad/s bounds them
// all). A day counted wrongly at a year end, or a seconds-of-day scale that
// does not meet the next day, would move them by a degree or by a second of
// rotation, thousands of times that bound.
//
// GSM, SM and MAG take the IGRF epoch of the middle of the year, so at a New
// Year their dipole axis steps by a year's secular change (0.01 to 0.045
// degree); those three are left out at the year ends.
namespace {

enum Sys { GDZ = 0, GEO, GSM, GSE, SM, GEI, MAG, SPH, RLL };

void input(int sys, double* x) {
  switch (sys) {
    case GDZ: x[0] = 512.5, x[1] = 31.7, x[2] = -44.2; break;  // km, deg, deg
    case SPH:
    case RLL: x[0] = 2.385, x[1] = -27.3, x[2] = 151.9; break;  // Re, deg, deg
    default: x[0] = 2.385, x[1] = -0.61, x[2] = 1.173; break;   // Re
  }
}

double radius(int sys, const double* p) { return sys == GDZ ? 1.0 + p[0] / 6371.2 : p[0]; }

// Displacement of the second position from the first relative to the
// first's distance from the centre. (radius, latitude, longitude) triples
// are compared on the sphere of their radius; for the small changes here
// that is the Cartesian displacement, whichever latitude the triple holds.
double relative_move(int sys, const double* p, const double* q) {
  if (sys == GDZ || sys == SPH || sys == RLL) {
    const double r = radius(sys, p), dr = radius(sys, q) - r;
    const double rad = M_PI / 180.0;
    const double dlat = (q[1] - p[1]) * rad;
    const double dlon = std::remainder(q[2] - p[2], 360.0) * rad * std::cos(p[1] * rad);
    return std::sqrt(dr * dr + r * r * (dlat * dlat + dlon * dlon)) / r;
  }
  const double d0 = q[0] - p[0], d1 = q[1] - p[1], d2 = q[2] - p[2];
  return std::sqrt((d0 * d0 + d1 * d1 + d2 * d2) / (p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
}

void convert_input(int in, int out, int iyr, int idoy, double ut, double* xout) {
  double x[3];
  input(in, x);
  coord_trans1_(&in, &out, &iyr, &idoy, &ut, x, xout);
}

TEST(CoordTrans, GeocentricFramesTurnContinuouslyAcrossMidnightAndNewYear) {
  struct Seam {
    int y1, d1, y2, d2;  // the day ending, the day beginning
    bool new_year;
  } seams[] = {
      {2003, 100, 2003, 101, false},  // an ordinary midnight
      {2003, 59, 2003, 60, false},    // 28 February to 1 March, common year
      {2004, 59, 2004, 60, false},    // 28 to 29 February, leap year
      {2004, 60, 2004, 61, false},    // 29 February to 1 March
      {1999, 365, 2000, 1, true},     {2000, 366, 2001, 1, true},
      {1904, 366, 1905, 1, true},     {2098, 365, 2099, 1, true},
  };
  constexpr double kRate = 8e-5;  // rad/s, bounds every frame's turning
  constexpr double kDt = 1e-3;    // s, either side of the seam
  // The IGRF warning of the years outside 1965-2015 is captured; the cases
  // that fail are kept and reported once the capture has ended.
  std::vector<std::string> failed;
  testing::internal::CaptureStdout();
  for (const Seam& s : seams) {
    for (int in = GDZ; in <= RLL; ++in) {
      for (int out = GDZ; out <= RLL; ++out) {
        if (in == out) continue;
        const bool dipole = in == GSM || in == SM || in == MAG || out == GSM || out == SM || out == MAG;
        if (s.new_year && dipole) continue;
        double before[3], after[3], end_of_day[3], start_of_day[3];
        convert_input(in, out, s.y1, s.d1, 86400.0 - kDt, before);
        convert_input(in, out, s.y2, s.d2, kDt, after);
        // 86400 s of a day is the same instant as 0 s of the next.
        convert_input(in, out, s.y1, s.d1, 86400.0, end_of_day);
        convert_input(in, out, s.y2, s.d2, 0.0, start_of_day);
        const double across = relative_move(out, before, after);
        const double same = relative_move(out, end_of_day, start_of_day);
        if (!(across < kRate * 2.0 * kDt) || !(same < 1e-12)) {
          char text[160];
          std::snprintf(text, sizeof text, "%d -> %d at %d/%d: moved %.3g across the seam, %.3g at the same instant",
                        in, out, s.y1, s.d1, across, same);
          failed.push_back(text);
        }
      }
    }
  }
  testing::internal::GetCapturedStdout();
  for (const std::string& f : failed) ADD_FAILURE() << f;
}

}  // namespace
