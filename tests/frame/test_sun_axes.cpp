// Sun position, sun and dipole axes, Cartesian rotations.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "frame/frame_state.hpp"
#include "fresh_process.hpp"
#include "kest/frame.h"
#include "restore.hpp"

namespace {

constexpr double deg = 180.0 / M_PI;

void set_epoch(double year) { init_dtd_(&year); }

double set_instant(int year, int doy, double ut) {
  double psi = 0.0;
  init_gsm_(&year, &doy, &ut, &psi);
  return psi;
}

using Rot = void (*)(double*, double*);

double dist(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

// Sun at 2000 January 1, 12 h UT, against the low-precision solar
// coordinates of Meeus (Astronomical Algorithms, ch. 25) and the IAU 1982
// sidereal time, evaluated here at T = 0.
TEST(Sun, FirstOfJanuaryNoon) {
  int y = 2000, d = 1;
  double s = 43200.0, gst, slong, ra, dec;
  sun_(&y, &d, &s, &gst, &slong, &ra, &dec);
  const double m = 357.52911 / deg;
  const double lam = 280.46646 + 1.914602 * std::sin(m) + 0.019993 * std::sin(2 * m) +
                     0.000289 * std::sin(3 * m);
  const double eps = 23.439291 / deg;
  const double lam_app = (lam - 0.00569) / deg;  // with aberration
  const double dec_ref = std::asin(std::sin(eps) * std::sin(lam_app)) * deg;
  double ra_ref = std::atan2(std::cos(eps) * std::sin(lam_app), std::cos(lam_app)) * deg;
  if (ra_ref < 0) ra_ref += 360.0;
  EXPECT_NEAR(slong * deg, lam, 0.02);           // about 280.4 degrees
  EXPECT_NEAR(dec * deg, dec_ref, 0.02);         // about -23.0 degrees
  EXPECT_NEAR(ra * deg, ra_ref, 0.02);           // about 281.3 degrees
  EXPECT_NEAR(gst * deg, 280.46061837, 0.02);
  EXPECT_NEAR(slong * deg, 280.0, 1.0);
  EXPECT_NEAR(dec * deg, -23.0, 0.5);
}

TEST(Sun, YearsOutsideEphemerisLeaveOutputs) {
  for (int y : {1900, 2100, 0, -5}) {
    int d = 100;
    double s = 1000.0, o[4] = {1.5, -2.5, 3.5, -4.5};
    sun_(&y, &d, &s, &o[0], &o[1], &o[2], &o[3]);
    EXPECT_EQ(o[0], 1.5);
    EXPECT_EQ(o[1], -2.5);
    EXPECT_EQ(o[2], 3.5);
    EXPECT_EQ(o[3], -4.5);
  }
}

TEST(InitGsm, OutsideYearsBeforeAnyEphemerisUseDefaultSun) {
  if (kest_test::rerun_alone_unless_first()) return;
  set_epoch(2005.0);
  const double psi = set_instant(2100, 50, 3600.0);
  EXPECT_EQ(kest::soleil.sun_dir[0], 1.0);
  EXPECT_EQ(kest::soleil.sun_dir[1], 0.0);
  EXPECT_EQ(kest::soleil.sun_dir[2], 0.0);
  EXPECT_EQ(kest::soleil.cos_gst, 1.0);
  EXPECT_EQ(kest::soleil.sin_gst, 0.0);
  const kest::Dipigrf& d = kest::dipigrf;
  EXPECT_DOUBLE_EQ(psi, std::asin(d.sin_th * d.cos_ph));
}

TEST(InitGsm, OutsideYearsKeepLastSunWithCurrentDipole) {
  set_epoch(2005.0);
  set_instant(2003, 200, 5000.0);
  const kest::Soleil s0 = kest::soleil;
  set_epoch(1965.0);  // another dipole
  const double psi = set_instant(1850, 10, 100.0);
  EXPECT_EQ(std::memcmp(&s0, &kest::soleil, sizeof s0), 0);
  const kest::Dipigrf& d = kest::dipigrf;
  const double geo_axis[3] = {d.sin_th * d.cos_ph, d.sin_th * d.sin_ph, d.cos_th};
  double gei_axis[3];
  geo_gei_(const_cast<double*>(geo_axis), gei_axis);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(kest::sundip.dip[i], gei_axis[i], 1e-15);
  EXPECT_NEAR(psi, std::asin(gei_axis[0] * s0.sun_dir[0] + gei_axis[1] * s0.sun_dir[1] +
                             gei_axis[2] * s0.sun_dir[2]), 1e-15);
  // The kept sun follows the last instant computed: another one changes it.
  set_instant(2003, 20, 5000.0);
  const kest::Soleil s1 = kest::soleil;
  EXPECT_NE(std::memcmp(&s0, &s1, sizeof s0), 0);
  set_instant(1850, 10, 100.0);
  EXPECT_EQ(std::memcmp(&s1, &kest::soleil, sizeof s1), 0);
}

// Near the solstices, over one day, the tilt reaches the axis colatitude
// plus the sun's declination (the obliquity, 23.44 degrees), with the sign of
// the season.
TEST(InitGsm, TiltNearSolstices) {
  set_epoch(2005.5);
  const double th = std::acos(kest::dipigrf.cos_th);
  const double obliquity = 23.4393 / deg;
  double hi = -10, lo = 10, ut_hi = 0, ut_lo = 0;
  for (int k = 0; k < 1440; ++k) {
    const double p = set_instant(2005, 172, 60.0 * k);
    if (p > hi) { hi = p; ut_hi = 60.0 * k; }
    const double q = set_instant(2005, 355, 60.0 * k);
    if (q < lo) { lo = q; ut_lo = 60.0 * k; }
  }
  EXPECT_NEAR(hi, th + obliquity, 0.003);
  EXPECT_NEAR(lo, -(th + obliquity), 0.003);
  EXPECT_NEAR(hi, 0.59, 0.02);
  // The northern pole (near 72 W) faces the sun near 16.8 h UT in June; the
  // December minimum comes half a day earlier.
  EXPECT_NEAR(ut_hi / 3600.0, 16.8, 0.3);
  EXPECT_NEAR(ut_lo / 3600.0, 4.8, 0.3);
}

class Frames : public testing::Test {
 protected:
  void SetUp() override {
    set_epoch(2003.3);
    psi_ = set_instant(2003, 100, 3723.5);
  }
  double psi_ = 0.0;
};

TEST_F(Frames, AxesAreOrthonormal) {
  const double* ax[4] = {kest::sundip.dip, kest::sundip.ygsm, kest::sundip.zgsm, kest::sundip.xsm};
  const double* s = kest::soleil.sun_dir;
  auto dot = [](const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  for (const double* a : ax) EXPECT_NEAR(dot(a, a), 1.0, 1e-14);
  EXPECT_NEAR(dot(s, s), 1.0, 1e-14);
  EXPECT_NEAR(dot(s, kest::sundip.ygsm), 0.0, 1e-14);
  EXPECT_NEAR(dot(s, kest::sundip.zgsm), 0.0, 1e-14);
  EXPECT_NEAR(dot(kest::sundip.dip, kest::sundip.xsm), 0.0, 1e-14);
  EXPECT_NEAR(dot(kest::sundip.dip, kest::sundip.ygsm), 0.0, 1e-14);
}

TEST_F(Frames, EveryRotationRoundTrips) {
  const struct { Rot fwd, back; const char* name; } pairs[] = {
      {geo_gei_, gei_geo_, "gei"}, {geo_gsm_, gsm_geo_, "gsm"}, {geo_sm_, sm_geo_, "sm"},
      {gsm_sm_, sm_gsm_, "gsm_sm"}, {geo_mag_, mag_geo_, "mag"}, {geo_gse_, gse_geo_, "gse"},
  };
  const double vecs[3][3] = {{2.385, -0.61, 1.173}, {-0.3, 4.2, -7.7}, {1.0, 0.0, 0.0}};
  for (const auto& p : pairs) {
    for (const auto& v0 : vecs) {
      double v[3] = {v0[0], v0[1], v0[2]}, a[3], b[3];
      p.fwd(v, a);
      p.back(a, b);
      EXPECT_LT(dist(v, b), 1e-12 * 8) << p.name;
      p.back(v, a);
      p.fwd(a, b);
      EXPECT_LT(dist(v, b), 1e-12 * 8) << p.name;
      // In place.
      double w[3] = {v0[0], v0[1], v0[2]};
      p.fwd(w, w);
      p.fwd(v, a);
      EXPECT_EQ(std::memcmp(w, a, sizeof w), 0) << p.name;
    }
  }
}

TEST_F(Frames, SmToGsmOfZAxisIsTilted) {
  double z[3] = {0, 0, 1}, out[3];
  sm_gsm_(z, out);
  EXPECT_NEAR(out[0], std::sin(psi_), 1e-14);
  EXPECT_NEAR(out[1], 0.0, 1e-14);
  EXPECT_NEAR(out[2], std::cos(psi_), 1e-14);
}

TEST_F(Frames, GeoSmThenSmGsmIsGeoGsm) {
  double v[3] = {-1.7, 0.45, 2.9}, a[3], b[3], c[3];
  geo_sm_(v, a);
  sm_gsm_(a, b);
  geo_gsm_(v, c);
  EXPECT_LT(dist(b, c), 1e-14 * 4);
}

TEST_F(Frames, MagAxisIsDipoleAxis) {
  double z[3] = {0, 0, 1}, out[3];
  mag_geo_(z, out);
  const kest::Dipigrf& d = kest::dipigrf;
  EXPECT_NEAR(out[0], d.sin_th * d.cos_ph, 1e-15);
  EXPECT_NEAR(out[1], d.sin_th * d.sin_ph, 1e-15);
  EXPECT_NEAR(out[2], d.cos_th, 1e-15);
  // The MAG y axis lies in the GEO equatorial plane.
  double yv[3] = {0, 1, 0};
  mag_geo_(yv, out);
  EXPECT_EQ(out[2], 0.0);
  // The dipole axis is the SM z axis.
  double ax[3] = {d.sin_th * d.cos_ph, d.sin_th * d.sin_ph, d.cos_th};
  geo_sm_(ax, out);
  EXPECT_NEAR(out[2], 1.0, 1e-14);
}

TEST_F(Frames, SunIsGsmAndGseXAxis) {
  double sun_geo[3], a[3];
  gei_geo_(kest::soleil.sun_dir, sun_geo);
  geo_gsm_(sun_geo, a);
  EXPECT_NEAR(a[0], 1.0, 1e-14);
  EXPECT_NEAR(std::hypot(a[1], a[2]), 0.0, 1e-14);
  geo_gse_(sun_geo, a);
  EXPECT_NEAR(a[0], 1.0, 1e-14);
  // The GSE y axis E x sun is perpendicular to the sun by construction.
  EXPECT_NEAR(a[1], 0.0, 1e-14);
  // The fixed ecliptic pole E = (0, -0.3978, 0.9175) lies 23.4401 degrees
  // from the GEI z axis, the ephemeris' obliquity of 2003 is 23.4389 degrees,
  // and its sun has no ecliptic latitude: the sun is within 0.0012 degree
  // (2.2e-5 rad) of the plane normal to E (by hand).
  EXPECT_NEAR(a[2], 0.0, 2.5e-5);
}

namespace {

// The Astronomical Almanac's low-precision sun (good to 0.01 degree over
// 1950-2050): apparent right ascension and declination, of date, radians,
// and the obliquity of date.
struct AlmanacSun {
  double ra, dec, eps;
};
AlmanacSun almanac_sun(double jd) {
  const double n = jd - 2451545.0;
  const double l = 280.460 + 0.9856474 * n;
  const double g = (357.528 + 0.9856003 * n) / deg;
  const double lam = (l + 1.915 * std::sin(g) + 0.020 * std::sin(2.0 * g)) / deg;
  const double eps = (23.439 - 0.0000004 * n) / deg;
  return {std::atan2(std::cos(eps) * std::sin(lam), std::cos(lam)), std::asin(std::sin(eps) * std::sin(lam)), eps};
}

// Greenwich mean sidereal time of the IAU 1982 expression, radians.
double iau_gmst(double jd) {
  const double d = jd - 2451545.0, t = d / 36525.0;
  return std::fmod(280.46061837 + 360.98564736629 * d + 0.000387933 * t * t, 360.0) / deg;
}

// Julian date of 0 h of 1 January (Gregorian, Meeus ch. 7).
double jd_new_year(int y) {
  y -= 1;
  const int a = y / 100;
  return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * 14) + 1 + 2 - a + a / 4 - 1524.5;
}

double angle_between(const double* a, const double* b) {
  const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

void convert(int in, int out, int y, int doy, double ut, const double* x, double* o) {
  double c[3] = {x[0], x[1], x[2]};
  coord_trans1_(&in, &out, &y, &doy, &ut, c, o);
}

}  // namespace

// The axes of the conversions at instants across 1965-2030, against
// references built here: the sun from the Almanac, turned to GEO by the IAU
// sidereal time; the dipole axis (-g11, -h11, -g10)/|.| from the IGRF
// coefficients of the mid-year epoch that the conversions use. The sun is the
// x axis of GSM and GSE and the tilt is 90 degrees less its angle from the
// axis, to the ephemeris' accuracy (measured at most 0.0024 degree for GSM
// and the tilt); GSE, with its fixed ecliptic pole (0, -0.3978, 0.9175),
// within 0.006 degree, and its z axis is the ecliptic pole of date to that
// too. The dipole is the z axis of MAG and SM and lies in the x-z plane of
// GSM, north of its equator, to rounding.
TEST(FrameAxes, SunAndDipoleAtInstantsFrom1965To2030) {
  struct Instant {
    int y, doy;
    double ut;
  } instants[] = {{1965, 1, 0.0},      {1968, 60, 40000.5}, {1977, 172, 61234.0}, {1984, 366, 86399.0},
                  {1993, 265, 3000.0}, {2000, 60, 43200.0}, {2004, 80, 21600.0},  {2012, 300, 9999.25},
                  {2016, 355, 70000.0}, {2023, 150, 500.0},  {2030, 365, 86000.0}};
  const double toler_gsm = 0.003 / deg, toler_gse = 0.006 / deg;
  const double ex[3] = {1, 0, 0}, ez[3] = {0, 0, 1};
  testing::internal::CaptureStdout();  // the IGRF warning of the years after 2015
  for (const Instant& t : instants) {
    const double jd = jd_new_year(t.y) + (t.doy - 1) + t.ut / 86400.0;
    const AlmanacSun s = almanac_sun(jd);
    const double gei[3] = {std::cos(s.dec) * std::cos(s.ra), std::cos(s.dec) * std::sin(s.ra), std::sin(s.dec)};
    const double g = iau_gmst(jd);
    const double sun[3] = {gei[0] * std::cos(g) + gei[1] * std::sin(g), gei[1] * std::cos(g) - gei[0] * std::sin(g),
                           gei[2]};
    double year = t.y + 0.5, gc[66], hc[66];
    int ierr = 0;
    get_igrf_coeffs_(&year, gc, hc, &ierr);
    const double b0 = std::sqrt(gc[1] * gc[1] + gc[2] * gc[2] + hc[2] * hc[2]);
    const double dip[3] = {-gc[2] / b0, -hc[2] / b0, -gc[1] / b0};
    double o[3];
    convert(1, 2, t.y, t.doy, t.ut, sun, o);
    EXPECT_LT(angle_between(o, ex), toler_gsm) << t.y << " " << t.doy;
    convert(1, 3, t.y, t.doy, t.ut, sun, o);
    EXPECT_LT(angle_between(o, ex), toler_gse) << t.y << " " << t.doy;
    const double pole[3] = {0.0, -std::sin(s.eps), std::cos(s.eps)};
    convert(5, 3, t.y, t.doy, t.ut, pole, o);
    EXPECT_LT(angle_between(o, ez), toler_gse) << t.y << " " << t.doy;
    convert(1, 6, t.y, t.doy, t.ut, dip, o);
    EXPECT_LT(angle_between(o, ez), 1e-14) << t.y << " " << t.doy;
    convert(1, 4, t.y, t.doy, t.ut, dip, o);
    EXPECT_LT(angle_between(o, ez), 1e-14) << t.y << " " << t.doy;
    convert(1, 2, t.y, t.doy, t.ut, dip, o);
    EXPECT_NEAR(o[1], 0.0, 1e-14) << t.y << " " << t.doy;
    EXPECT_GT(o[2], 0.0) << t.y << " " << t.doy;
    int y = t.y, doy = t.doy;
    double ut = t.ut, psi, x[3] = {1, 0, 0};
    geo2gsm1_(&y, &doy, &ut, &psi, x, o);
    EXPECT_NEAR(psi, M_PI / 2 - angle_between(sun, dip), toler_gsm) << t.y << " " << t.doy;
  }
  testing::internal::GetCapturedStdout();
}

// The Earth turns once in a mean sidereal day of 86164.0905 s: GEO to GEI
// gives the same vector again (the ephemeris' sidereal rate, 360.9856473354
// degrees a day, differs from the IAU rate by 1.7e-7 degree over the day).
// Its GEI is that of the mean equinox of date: over a sidereal year of
// 365.256363 days the sun's ecliptic longitude gains the general precession,
// 50.29 arcsec a year (measured 50.26 on average over 1965-2030, within
// 0.45 arcsec at single instants, from the equation of centre's slightly
// different anomaly).
TEST(FrameAxes, SiderealDayAndPrecessionOfTheEquinox) {
  struct Instant {
    int y, doy;
    double ut;
  } instants[] = {{1966, 45, 1234.5}, {1988, 200, 80000.0}, {2003, 364, 50000.0}, {2029, 101, 300.0}};
  const double v[3] = {0.31, -0.77, 0.52};
  testing::internal::CaptureStdout();
  double gain = 0.0;
  for (const Instant& t : instants) {
    int y2 = t.y, d2 = t.doy;
    double ut2 = t.ut + 86164.0905;
    if (ut2 >= 86400.0) ut2 -= 86400.0, ++d2;
    double a[3], b[3];
    convert(1, 5, t.y, t.doy, t.ut, v, a);
    convert(1, 5, y2, d2, ut2, v, b);
    EXPECT_LT(angle_between(a, b), 1e-6 / deg) << t.y;

    const double jd = jd_new_year(t.y) + (t.doy - 1) + t.ut / 86400.0 + 365.256363;
    int y3 = t.y + 1, d3 = static_cast<int>(jd - jd_new_year(t.y + 1)) + 1, y1 = t.y, d1 = t.doy;
    double ut3 = (jd - jd_new_year(t.y + 1) - (d3 - 1)) * 86400.0, ut1 = t.ut, o1[4], o2[4];
    sun_(&y1, &d1, &ut1, &o1[0], &o1[1], &o1[2], &o1[3]);
    sun_(&y3, &d3, &ut3, &o2[0], &o2[1], &o2[2], &o2[3]);
    const double dl = std::remainder(o2[1] - o1[1], 2 * M_PI) * deg * 3600.0;
    EXPECT_NEAR(dl, 50.29, 0.6) << t.y;
    gain += dl / 4;
  }
  EXPECT_NEAR(gain, 50.29, 0.3);
  testing::internal::GetCapturedStdout();
}

namespace {

// sun: Greenwich mean sidereal time, ecliptic longitude, right ascension and
// declination (radians) of the ephemeris, worked out step by step apart from
// the library (tests/reference/frame/ephemerides.py): day count from 1900
// January 0.5, angles reduced by truncation, RAD = 57.29577951308. The
// physical checks above (Meeus, the IAU sidereal time) hold only to 0.02
// degree, which a wrong digit deep in a constant would pass.
TEST(Sun, AnglesAtFourInstantsWorkedOutApart) {
  struct Case {
    int year, doy;
    double ut, gst, slong, srasn, sdec;
  } cases[] = {
      {1901, 1, 0.0, 1.7443707885304824, 4.8852945068361855, 4.900406131849556, -0.40286512565648047},
      {1957, 45, 12345.6, 3.409064416793586, 5.6755562187665225, 5.715206100677152, -0.22918431558529379},
      {2000, 1, 43200.0, 4.89494882290552, 4.893575238068224, 4.909361453843519, -0.4020141320368074},
      {2099, 200, 80000.0, 4.736204388648737, 2.0525733307542025, 2.0886420179582856, 0.3600634487120172},
  };
  for (const Case& c : cases) {
    int y = c.year, d = c.doy;
    double ut = c.ut, gst, slong, srasn, sdec;
    sun_(&y, &d, &ut, &gst, &slong, &srasn, &sdec);
    EXPECT_NEAR(gst, c.gst, 1e-12) << c.year;
    EXPECT_NEAR(slong, c.slong, 1e-12) << c.year;
    EXPECT_NEAR(srasn, c.srasn, 1e-12) << c.year;
    EXPECT_NEAR(sdec, c.sdec, 1e-12) << c.year;
  }
}

// GSE takes the ecliptic pole fixed at E = (0, -0.3978, 0.9175) in GEI and
// its y axis E x sun unnormalised. GEO z is GEI z, so its GSE image is
// (s3, -E2 s1, E3) with s the sun direction; the GEI vector E itself has the
// GSE z component E . E = 1.00005109.
TEST(GeoGse, FixedEclipticPole) {
  double year = 2001.5;
  init_dtd_(&year);
  int y = 2001, d = 123;
  double ut = 3456.0, psi;
  init_gsm_(&y, &d, &ut, &psi);
  const double* s = kest::soleil.sun_dir;
  double z[3] = {0.0, 0.0, 1.0}, out[3];
  geo_gse_(z, out);
  EXPECT_EQ(out[0], s[2]);
  EXPECT_NEAR(out[1], 0.3978 * s[0], 1e-16);
  EXPECT_EQ(out[2], 0.9175);
  double e_gei[3] = {0.0, -0.3978, 0.9175}, e_geo[3];
  gei_geo_(e_gei, e_geo);
  geo_gse_(e_geo, out);
  EXPECT_NEAR(out[2], 1.00005109, 1e-15);
  EXPECT_NEAR(out[1], 0.0, 1e-15);
}

}  // namespace

// sun_ under extreme inputs: an extreme day of year (formed in double
// precision) gives angles without overflow, a non-finite time of day angles
// that are not numbers, never a trap.
TEST(Sun, ExtremeDayOrNonFiniteTimeGivesAnglesWithoutATrap) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  struct GsmCase {
    int idoy;
    double ut;
    bool finite;
  } gsm_cases[] = {{INT_MAX, 0.0, true}, {INT_MIN, 0.0, true}, {100, nan, false},
                   {100, inf, false},   {100, 1e300, true}};
  for (const auto& c : gsm_cases) {
    int iyr = 2000, idoy = c.idoy;
    double secs = c.ut, gst = 0, slong = 0, srasn = 0, sdec = 0;
    sun_(&iyr, &idoy, &secs, &gst, &slong, &srasn, &sdec);
    EXPECT_EQ(std::isfinite(gst) && std::isfinite(sdec), c.finite) << c.idoy << " " << c.ut;
  }
}
