// Earth constants, geodetic and spherical conversions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>

#include "frame/frame_state.hpp"
#include "kest.h"

namespace {

constexpr double kRe = 6371.2, kA = 6378.137, kB = 6356.752314;

TEST(Initize, EarthConstants) {
  initize_();
  EXPECT_EQ(kest::gener.re, 6371.2);
  EXPECT_EQ(kest::gener.a2, kA * kA);
  EXPECT_EQ(kest::gener.b2, kB * kB);
}

TEST(GdzGeo, EquatorAndPoleOfTheEllipsoid) {
  double lat = 0, lon = 0, alt = 0, x, y, z;
  gdz_geo_(&lat, &lon, &alt, &x, &y, &z);
  EXPECT_NEAR(x, kA / kRe, 1e-15);
  EXPECT_NEAR(y, 0.0, 1e-15);
  EXPECT_NEAR(z, 0.0, 1e-15);
  lat = 90;
  gdz_geo_(&lat, &lon, &alt, &x, &y, &z);
  EXPECT_NEAR(z, kB / kRe, 1e-15);
  EXPECT_NEAR(std::hypot(x, y), 0.0, 1e-15);
}

TEST(GdzGeo, GeostationaryRingRadius) {
  // On the equator the ellipsoid normal is radial: r = a + h.
  for (double lon : {-175.3, -75.2, 0.0, 19.2, 133.7}) {
    double lat = 0, alt = 35793.0, x, y, z;
    gdz_geo_(&lat, &lon, &alt, &x, &y, &z);
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z) * kRe, kA + 35793.0, 1e-8);
    EXPECT_NEAR(std::atan2(y, x) * 180.0 / M_PI, lon, 1e-12);
  }
}

// Distance (km) of the point (rho, z) from the WGS84 ellipsoid, negative
// inside: the foot of the shortest line is where the line is normal to the
// ellipse (a cos t, b sin t), found by Newton's method on the parametric
// angle t from the best of a coarse scan.
double distance_from_ellipsoid(double rho, double z) {
  double t = 0.0, best = 1e300;
  for (int i = 0; i <= 720; ++i) {
    const double u = -M_PI / 2 + M_PI * i / 720;
    const double d = std::hypot(rho - kA * std::cos(u), z - kB * std::sin(u));
    if (d < best) best = d, t = u;
  }
  for (int k = 0; k < 30; ++k) {
    const double c = std::cos(t), s = std::sin(t);
    const double f = (rho - kA * c) * kA * s - (z - kB * s) * kB * c;
    const double fp = kA * kA * s * s + (rho - kA * c) * kA * c + kB * kB * c * c + (z - kB * s) * kB * s;
    t -= f / fp;
  }
  const double d = std::hypot(rho - kA * std::cos(t), z - kB * std::sin(t));
  return rho * rho / (kA * kA) + z * z / (kB * kB) < 1.0 ? -d : d;
}

// A point given by geodetic latitude, longitude and altitude lies at that
// distance from the ellipsoid, along the normal (the shortest distance from a
// point outside the evolute), at the longitude given modulo 360 and with z of
// the latitude's sign. rll_gdz gives the altitude back from the point's radius
// and the latitude; geo_gdz gives the latitude's sign back and the longitude
// reduced to (-180, 180].
TEST(GdzGeo, PointsLieAtTheirAltitudeFromTheEllipsoid) {
  struct Case {
    double lat, lon, alt;
  } cases[] = {{90.0, 0.0, 0.0},          {-90.0, 33.0, 612.5},    {0.0, 190.0, -35.0},    {0.0, -540.0, 20200.0},
               {45.0, 30.0, 0.0},         {-51.9, 414.66, 120.86}, {82.33, 239.75, -37.6}, {-12.5, -2.385, 400.0},
               {63.25, -149.9, 35793.0},  {-0.61, 1.173, 1.0e-3}};
  for (const Case& c : cases) {
    double lat = c.lat, lon = c.lon, alt = c.alt, x, y, z;
    gdz_geo_(&lat, &lon, &alt, &x, &y, &z);
    const double rho = std::hypot(x, y) * kRe, zk = z * kRe;
    EXPECT_NEAR(distance_from_ellipsoid(rho, zk), c.alt, 1e-8) << c.lat << " " << c.lon;
    if (c.lat != 0.0) {
      EXPECT_EQ(std::signbit(z), std::signbit(c.lat)) << c.lat;
    }
    if (std::fabs(c.lat) < 90.0) {
      EXPECT_NEAR(std::remainder(std::atan2(y, x) * 180.0 / M_PI - c.lon, 360.0), 0.0, 1e-12) << c.lon;
    }
    double r = std::sqrt(x * x + y * y + z * z), h;
    rll_gdz_(&r, &lat, &lon, &h);
    EXPECT_NEAR(h, c.alt, 1e-8) << c.lat << " " << c.lon;
    double la, lo, al;
    geo_gdz_(&x, &y, &z, &la, &lo, &al);
    if (c.lat != 0.0) {
      EXPECT_EQ(std::signbit(la), std::signbit(c.lat)) << c.lat;
    }
    if (std::fabs(c.lat) < 90.0) {
      EXPECT_TRUE(lo > -180.0 && lo <= 180.0) << lo;
      EXPECT_NEAR(std::remainder(lo - c.lon, 360.0), 0.0, 1e-12) << c.lon;
    }
  }
}

TEST(GeoGdz, LongitudeRangeAndSurfacePoint) {
  double x = 1, y = 0, z = 0, lat, lon, alt;
  geo_gdz_(&x, &y, &z, &lat, &lon, &alt);
  EXPECT_NEAR(lat, 0.0, 1e-12);
  EXPECT_NEAR(lon, 0.0, 1e-12);
  EXPECT_NEAR(alt, kRe - kA, 1e-9);
  x = 0;
  y = -1;
  geo_gdz_(&x, &y, &z, &lat, &lon, &alt);
  EXPECT_NEAR(lon, -90.0, 1e-12);  // (-180, 180]
  double v[3] = {0, -1, 0}, r, slat, slon;
  car_sph_(v, &r, &slat, &slon);
  EXPECT_NEAR(slon, 270.0, 1e-12);  // [0, 360)
}

// The loop ends when either change is small, so at 45 degrees, 30 degrees
// on the surface it stops after one pass, a little off the converged answer
// (45, 30, 0): at latitude 45.000112197603514 and height
// 0.08456883769669261 km (tests/reference/frame/geodetic_passes.py works
// the same passes out apart from the library).
TEST(GeoGdz, OnePassStoppingRuleAt45Degrees) {
  double lat = 45, lon = 30, alt = 0, x, y, z;
  gdz_geo_(&lat, &lon, &alt, &x, &y, &z);
  double la, lo, al;
  geo_gdz_(&x, &y, &z, &la, &lo, &al);
  EXPECT_GT(la, 45.0);
  EXPECT_LT(la - 45.0, 1e-3);
  EXPECT_NEAR(lo, 30.0, 1e-12);
  EXPECT_GT(std::fabs(al), 0.0);
  EXPECT_LT(std::fabs(al), 0.1);
  EXPECT_NEAR(la, 45.000112197603514, 1e-12);
  EXPECT_NEAR(al, 0.08456883769669261, 1e-9);
}

TEST(GeoGdz, RoundTripAwayFromTheSurface) {
  // The loop stops after one or two passes, within about 0.1 km and 1e-4
  // degree of the converged answer (the same passes, worked out apart in
  // tests/reference/frame/geodetic_passes.py, lie at most 0.015 km and
  // 7e-5 degree from it for these points).
  struct Case {
    double lat, lon, alt;
  } cases[] = {{0.0, -75.2, 35793.0}, {-33.7, 151.2, 20200.0}, {61.4, -149.9, 800.0}, {12.5, 2.385, 400.0}};
  for (const auto& c : cases) {
    double lat = c.lat, lon = c.lon, alt = c.alt, x, y, z, la, lo, al;
    gdz_geo_(&lat, &lon, &alt, &x, &y, &z);
    geo_gdz_(&x, &y, &z, &la, &lo, &al);
    EXPECT_NEAR(la, c.lat, 1e-4);
    EXPECT_NEAR(lo, c.lon, 1e-10);
    EXPECT_NEAR(al, c.alt, 0.1);
  }
}

TEST(GeoGdz, PolarAxisWithoutIteration) {
  for (double zz : {1.2, -2.385}) {
    double x = 0, y = 0, z = zz, lat, lon, alt;
    geo_gdz_(&x, &y, &z, &lat, &lon, &alt);
    EXPECT_EQ(lat, zz > 0 ? 90.0 : -90.0);
    EXPECT_NEAR(alt, std::fabs(zz) * kRe - kB, 1e-9);  // height above the pole
  }
}

TEST(RllGdz, EquatorialRadiusAndWriteBack) {
  double r = 1, lat = 0, lon = 0, alt;
  rll_gdz_(&r, &lat, &lon, &alt);
  EXPECT_NEAR(alt, kRe - kA, 1e-9);
  EXPECT_EQ(r, kRe);
  // Consistent with gdz_geo: the radius of a geodetic point gives its altitude back.
  double la = 52.3, lo = 4.9, al = 1234.5, x, y, z;
  gdz_geo_(&la, &lo, &al, &x, &y, &z);
  r = std::sqrt(x * x + y * y + z * z);
  rll_gdz_(&r, &la, &lo, &alt);
  EXPECT_NEAR(alt, 1234.5, 1e-6);
}

TEST(CarSph, PolesCentreAndRoundTrip) {
  double v[3] = {0, 0, -1}, r, lat, lon;
  car_sph_(v, &r, &lat, &lon);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(lat, -90.0);
  EXPECT_EQ(lon, 0.0);
  double c[3] = {0, 0, 0};
  car_sph_(c, &r, &lat, &lon);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(lat, 90.0);
  EXPECT_EQ(lon, 0.0);
  double p[3] = {2.385, -0.61, 1.173}, q[3];
  car_sph_(p, &r, &lat, &lon);
  sph_car_(&r, &lat, &lon, q);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(q[i], p[i], 1e-14);
}

TEST(SphCarVect, LocalFrameRotationAndInverse) {
  // At lat 0, lon 90 radial is +y, southward is -z, eastward is -x.
  double r = 1, lat = 0, lon = 90, vin[3] = {1, 2, 3}, vout[3], back[3];
  sph_car_vect_(&r, &lat, &lon, vin, vout);
  EXPECT_NEAR(vout[0], -3.0, 1e-14);
  EXPECT_NEAR(vout[1], 1.0, 1e-14);
  EXPECT_NEAR(vout[2], -2.0, 1e-14);
  lat = -37.5;
  lon = 212.0;
  sph_car_vect_(&r, &lat, &lon, vin, vout);
  car_sph_vect_(&r, &lat, &lon, vout, back);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], vin[i], 1e-14);
  // In place (vin and vout one array), both ways: the same numbers.
  double v[3] = {1, 2, 3};
  sph_car_vect_(&r, &lat, &lon, v, v);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i], vout[i]);
  car_sph_vect_(&r, &lat, &lon, v, v);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i], back[i]);
}

// Geodetic altitude of points a hair off the polar axis.
//
// Next to the axis the ellipsoid normal through a point is the axis itself,
// so the altitude is the height above the pole, |z| re - b, to within the
// point's distance from the axis (here at most 1e-9 of its radius, under a
// metre): an independent value for every row below.
TEST(GeoGdzNearAxis, AltitudeIsTheHeightAbovePole) {
  struct Case {
    double rho_over_r, z;  // distance from the axis relative to |z|; z in Re
  } cases[] = {
      {1e-15, 0.5},     {2.3e-15, 1.2},  {1e-14, 1.2},     {1e-14, 0.99}, {6.9e-14, -1.173},
      {1e-12, -2.385},  {9e-13, 6.61},   {3.1e-11, 1.0001}, {5e-11, 19.5}, {4e-14, 23455.0},
  };
  for (const Case& c : cases) {
    // The off-axis distance split between x and y, as a rotation leaves it.
    double x = 0.6 * c.rho_over_r * std::fabs(c.z), y = -0.8 * c.rho_over_r * std::fabs(c.z), z = c.z;
    double lat, lon, alt;
    geo_gdz_(&x, &y, &z, &lat, &lon, &alt);
    const double pole_height = std::fabs(c.z) * kRe - kB;
    EXPECT_NEAR(alt, pole_height, 1e-3 + 1e-12 * std::fabs(pole_height)) << "z " << c.z << " rho/r " << c.rho_over_r;
    EXPECT_NEAR(std::fabs(lat), 90.0, 1e-6) << "z " << c.z;
    EXPECT_EQ(lat > 0.0, c.z > 0.0);
  }
}

// Points deep inside the Earth, near the cusps of the ellipsoid's evolute
// (about 43 km from the centre on the polar axis), where the iteration
// swings between two latitudes instead of converging, and within some 60 km
// of the centre.
//
// Points 0.6-0.7 km off the polar axis and 42.84 km from the centre, found by
// a search for the longest runs of the unbounded iteration: each took 1 to 4
// million passes (0.1-0.25 s per call), so a series of such positions through
// an entry point would have run for hours.
TEST(GeoGdzNearCentre, PointsNearTheEvoluteCuspEndPromptly) {
  const double cases[][3] = {
      {9.7766198929290384e-05, 0.0, 0.0067240424255608318},
      {0.0, 0.00010632835054133476, 0.0067240111699206802},
      {9.228553822370504e-05, 0.0, -0.0067240611342328427},
      {-0.00011370854271356784, 0.0, 0.0067239819095477387},
  };
  alarm(10);  // each case 50 times: minutes with the unbounded iteration
  for (const auto& c : cases) {
    double lat = 0.0, lon = 0.0, alt = 0.0;
    for (int rep = 0; rep < 50; ++rep) {
      double x = c[0], y = c[1], z = c[2];
      geo_gdz_(&x, &y, &z, &lat, &lon, &alt);
    }
    // No converged answer exists here; the result must still be a sound
    // point near the pole on the point's side, its height within 20 km of
    // the height below that pole, |z| re - b = -6313.9 km.
    ASSERT_TRUE(std::isfinite(lat) && std::isfinite(alt));
    EXPECT_NEAR(lon, std::atan2(c[1], c[0]) * 180.0 / M_PI, 1e-12);
    EXPECT_GT(std::fabs(lat), 89.0);
    EXPECT_LE(std::fabs(lat), 90.0);
    EXPECT_EQ(std::signbit(lat), std::signbit(c[2]));
    EXPECT_NEAR(alt, std::fabs(c[2]) * kRe - kB, 20.0);
  }
  alarm(0);
}

// Points within some 60 km of the centre, where the height falls below
// -N (1 - e^2) and the latitude update points the normal into the far
// half-plane. The normal through the point must still come back as a
// geodetic latitude in [-90, 90], from the opposite longitude.
TEST(GeoGdzNearCentre, PointsNearTheCentreKeepALatitudeWithinNinetyDegrees) {
  // In the equatorial plane the normal through the point is the equatorial
  // radius through the far side: latitude 0, longitude of the point + 180,
  // depth a + rho below that equator point (by hand).
  const struct {
    double x, y, lon, alt;
  } plane[] = {
      {0.0, 0.0, 180.0, -kA},
      {0.001, 0.0, 180.0, -(kA + 0.001 * kRe)},
      {0.0, 0.002, -90.0, -(kA + 0.002 * kRe)},
      {-0.003, 0.0, 0.0, -(kA + 0.003 * kRe)},
  };
  for (const auto& c : plane) {
    double x = c.x, y = c.y, z = 0.0, lat, lon, alt;
    geo_gdz_(&x, &y, &z, &lat, &lon, &alt);
    EXPECT_EQ(lat, 0.0) << c.x << " " << c.y;
    EXPECT_NEAR(lon, c.lon, 1e-12) << c.x << " " << c.y;
    EXPECT_NEAR(alt, c.alt, 1e-9) << c.x << " " << c.y;
  }
  // Off the plane: a latitude in [-90, 90], the opposite longitude, and a
  // triple that gdz_geo takes back to the point (within the few km the
  // stopping rule leaves this deep inside).
  const double off[][3] = {
      {0.004, 0.002, -0.002}, {0.002, -0.001, 0.0005}, {0.005, 0.0, 0.003}};
  for (const auto& p : off) {
    double x = p[0], y = p[1], z = p[2], lat, lon, alt;
    geo_gdz_(&x, &y, &z, &lat, &lon, &alt);
    EXPECT_LE(std::fabs(lat), 90.0) << p[0] << " " << p[1] << " " << p[2];
    const double far = std::atan2(p[1], p[0]) * 180.0 / M_PI;
    EXPECT_NEAR(lon, far > 0.0 ? far - 180.0 : far + 180.0, 1e-12);
    double bx, by, bz;
    gdz_geo_(&lat, &lon, &alt, &bx, &by, &bz);
    EXPECT_LT(std::hypot(bx - p[0], by - p[1], bz - p[2]) * kRe, 2.0);
  }
}

// Points within 16 km of the centre, a few metres off the polar axis, where
// the loop stops on a small change of latitude near 90 degrees while the
// height rho / cos(phi) - N is still off by hundreds to thousands of km. The
// point lies on the axis to within 12 m, so its height is that below the pole,
// |z| re - b (by hand), and the triple must lead back to the point.
TEST(GeoGdzNearCentre, PointsNearTheCentreOnTheAxisGetTheDepthBelowThePole) {
  const double cases[][2] = {
      {1.1142810450821413e-06, -0.0022035380148724016},
      {4.452741802095931e-07, -0.0024173546931008289},
      {6.6917508580922132e-07, -0.0022351895608580664},
      {1.2598644676574875e-06, 0.0024535249524367773},
  };
  for (const auto& c : cases) {
    double x = c[0], y = 0.0, z = c[1], lat, lon, alt;
    geo_gdz_(&x, &y, &z, &lat, &lon, &alt);
    EXPECT_GT(std::fabs(lat), 89.9) << c[1];
    EXPECT_LE(std::fabs(lat), 90.0) << c[1];
    EXPECT_NEAR(alt, std::fabs(c[1]) * kRe - kB, 0.1) << c[1];
    double bx, by, bz;
    gdz_geo_(&lat, &lon, &alt, &bx, &by, &bz);
    EXPECT_LT(std::hypot(bx - c[0], by, bz - c[1]) * kRe, 0.05) << c[1];
  }
}

// Spherical longitudes stay in [0, 360): a point a hair to the west of the
// meridian 0 must not come out at exactly 360.
TEST(CarSphLongitude, BelowZeroByAHairIsTheMeridianNotThreeSixty) {
  struct Case {
    double x, y, z;
  } cases[] = {
      {1.0, -1e-20, 0.0}, {2.385, -1e-300, 1.173}, {6.6, -5e-324, -0.61}, {1.0, -1e-17, 0.0},
      {1.0, -1e-10, 0.3}, {-2.2, -1e-12, 0.0},
  };
  for (const Case& c : cases) {
    double v[3] = {c.x, c.y, c.z}, r, lat, lon;
    car_sph_(v, &r, &lat, &lon);
    EXPECT_GE(lon, 0.0) << c.x << " " << c.y;
    EXPECT_LT(lon, 360.0) << c.x << " " << c.y;
    // The direction the longitude names is the point's own.
    const double deg = 180.0 / M_PI;
    EXPECT_NEAR(std::remainder(lon - std::atan2(c.y, c.x) * deg, 360.0), 0.0, 1e-12);

    // The same through the coordinate dispatch, GEO to SPH.
    int geo = 1, sph = 7, iyr = 2001, idoy = 45;
    double ut = 3600.0, xin[3] = {c.x, c.y, c.z}, xout[3];
    coord_trans1_(&geo, &sph, &iyr, &idoy, &ut, xin, xout);
    EXPECT_GE(xout[2], 0.0);
    EXPECT_LT(xout[2], 360.0);
  }
}

// The five entries of this source take the fill value, and any value that
// is not finite, as no value: the fill value in every output (rll_gdz: the
// altitude; its radius stays as given). A result that overflows is the fill
// value in the outputs that depend on the overflow: GEO (1e300, 1e300,
// 1e300) has a squared distance beyond the largest double, an RLL radius of
// 1e160 Re too; and an RLL radius below the distance of its latitude's
// normal from the centre (21.38 km at 45 degrees, see CoordTrans.RllRadiusBelowTheNormalsDistanceFromTheCentreGivesTheFillValue) names
// no point.
TEST(GeodeticEntries, NoValueInOrOutGivesTheFillValue) {
  const double nan = std::nan(""), inf = HUGE_VAL, fill = -1.0e31;
  const double bad[] = {nan, inf, -inf, fill};
  auto all_fill = [&](const double* v) { return v[0] == fill && v[1] == fill && v[2] == fill; };
  for (double b : bad)
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(testing::Message() << "component " << k << " = " << b);
      double p[3] = {2.385, -0.61, 1.173}, out[3];
      p[k] = b;
      geo_gdz_(&p[0], &p[1], &p[2], &out[0], &out[1], &out[2]);
      EXPECT_TRUE(all_fill(out));
      car_sph_(p, &out[0], &out[1], &out[2]);
      EXPECT_TRUE(all_fill(out));
      double g[3] = {500.0, 27.5, -75.2};  // lat, lon, alt order varies below
      g[k] = b;
      gdz_geo_(&g[0], &g[1], &g[2], &out[0], &out[1], &out[2]);
      EXPECT_TRUE(all_fill(out));
      double s[3] = {2.385, 27.5, -75.2};
      s[k] = b;
      sph_car_(&s[0], &s[1], &s[2], out);
      EXPECT_TRUE(all_fill(out));
      if (k < 2) {  // rll_gdz reads the radius and the latitude only
        double r[3] = {2.385, 27.5, -75.2}, alt = 0.0;
        r[k] = b;
        const double r0 = r[0];
        rll_gdz_(&r[0], &r[1], &r[2], &alt);
        EXPECT_EQ(alt, fill);
        EXPECT_EQ(std::memcmp(&r[0], &r0, sizeof r0), 0);
      }
    }
  // The longitude of a point whose squares overflow is still its own, 45
  // degrees here: the magnetic local time of a far point reads it.
  double big[3] = {1e300, 1e300, 1e300}, out[3];
  geo_gdz_(&big[0], &big[1], &big[2], &out[0], &out[1], &out[2]);
  EXPECT_EQ(out[0], fill);
  EXPECT_NEAR(out[1], 45.0, 1e-12);
  EXPECT_EQ(out[2], fill);
  car_sph_(big, &out[0], &out[1], &out[2]);
  EXPECT_EQ(out[0], fill);
  EXPECT_EQ(out[1], fill);
  EXPECT_NEAR(out[2], 45.0, 1e-12);
  for (double r0 : {1e160, 0.64 / 6371.2}) {
    double r = r0, la = 45.0, lo = 10.0, h = 0.0;
    rll_gdz_(&r, &la, &lo, &h);
    EXPECT_EQ(h, fill) << r0;
  }
}

}  // namespace
