// What the AE8/AP8 and CRRES drivers share: the placing of each position in
// the driver's field model (a point without a place gets the fill value, the
// points around it are computed as alone).
//
// The CRRES tables used here are fixtures written by the test (value of
// energy ie, B/B0 cell ib, L cell il = ie x 10^6 + ib x 10^3 + il); they are
// not model data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "crres_fixture.hpp"
#include "kest.h"
#include "support.hpp"

namespace {

constexpr double kFill = -1.0e31;
constexpr int kRows = 100000;

// One driver call over points that share a position system; returns the
// first column of the flux array (one energy) for the points.
struct Driver {
  const char* name;
  bool crres;
};

std::vector<double> fly(const Driver& d, const std::string& dir, int sysaxes, std::vector<int> iyr,
                        std::vector<double> ut, std::vector<double> x1, std::vector<double> x2,
                        std::vector<double> x3) {
  int n = static_cast<int>(x1.size()), sys = sysaxes, whatf = 3, nene = 1;
  std::vector<int> idoy(n, 77);
  std::vector<double> flux(static_cast<std::size_t>(kRows) * 25, 7.0), ap15(n, 0.0);
  double energy[50] = {};
  if (d.crres) {
    int whichm = 1, len = static_cast<int>(dir.size());
    std::string path = dir;
    energy[0] = 6.8;
    fly_in_afrl_crres1_(&n, &sys, &whichm, &whatf, &nene, energy, iyr.data(), idoy.data(), ut.data(), x1.data(),
                        x2.data(), x3.data(), ap15.data(), flux.data(), path.data(), &len);
  } else {
    int whichm = 2;
    energy[0] = 0.5;
    fly_in_nasa_aeap1_(&n, &sys, &whichm, &whatf, &nene, energy, iyr.data(), idoy.data(), ut.data(), x1.data(),
                       x2.data(), x3.data(), flux.data());
  }
  return std::vector<double>(flux.begin(), flux.begin() + n);
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The sun routines compute the sun's direction only for 1901 to 2099. A
// position in GSM, GSE, SM or GEI is turned to GEO with the sun of its own
// time, so at a time in 1900 or 2100 it names no place: the fill value for
// that point (not a flux at the sun of whatever instant was computed last).
// GDZ, GEO, MAG, SPH and RLL need no sun: the same flux, bit for bit, in any
// year. Neither driver reads the time otherwise (CRRES turns its external
// field with the tilt of mid-1985). In each call the point of 2000 is given
// first and last, the other years between: the refused points change
// nothing around them.
TEST(FlyPoints, TimesOutsideTheSunYears) {
  kest_test::ScratchDir tmp;
  const std::string dir = tmp.path + "/";
  crres_test::write_table(dir + "crrespro_quiet.txt", 22, 90, crres_test::code_field);
  // One place (2150 km over 12.5 S, 231 E, in the inner belt of both models)
  // in every system, the sun systems at day 77 of 2000, 4000 s.
  double lat = -12.5, lon = 231.0, alt = 2150.0, x, y, z;
  gdz_geo_(&lat, &lon, &alt, &x, &y, &z);
  const double t = 4000.0;
  const std::vector<int> years = {2000, 2100, 1900, 1901, 2099, 2000};
  for (const Driver d : {Driver{"AE8 MAX", false}, Driver{"CRRESPRO quiet", true}}) {
    // GSM, SM and MAG in the axes of the driver's own dipole: one call
    // leaves its internal field loaded.
    fly(d, dir, 1, {2000}, {t}, {x}, {y}, {z});
    double xg[3] = {x, y, z}, xmag[3], xgsm[3], xgse[3], xsm[3], xgei[3], r, slat, slon, psi;
    int yr = 2000, dy = 77;
    double ut = t;
    car_sph_(xg, &r, &slat, &slon);
    geo_mag_(xg, xmag);
    init_gsm_(&yr, &dy, &ut, &psi);
    geo_gsm_(xg, xgsm);
    geo_gse_(xg, xgse);
    geo_sm_(xg, xsm);
    geo_gei_(xg, xgei);
    const struct Place {
      int sysaxes;
      double a, b, c;
      bool needs_sun;
    } places[] = {{0, alt, lat, lon, false},
                  {1, x, y, z, false},
                  {6, xmag[0], xmag[1], xmag[2], false},
                  {7, r, slat, slon, false},
                  {8, r, lat, lon, false},
                  {2, xgsm[0], xgsm[1], xgsm[2], true},
                  {3, xgse[0], xgse[1], xgse[2], true},
                  {4, xsm[0], xsm[1], xsm[2], true},
                  {5, xgei[0], xgei[1], xgei[2], true}};
    for (const Place& p : places) {
      SCOPED_TRACE(testing::Message() << d.name << ", system " << p.sysaxes);
      const std::size_t n = years.size();
      const std::vector<double> f = fly(d, dir, p.sysaxes, years, std::vector<double>(n, t),
                                        std::vector<double>(n, p.a), std::vector<double>(n, p.b),
                                        std::vector<double>(n, p.c));
      ASSERT_GT(f[0], 0.0);
      EXPECT_TRUE(same_bits(f[n - 1], f[0]));
      for (std::size_t i = 1; i + 1 < n; ++i) {
        const bool outside = years[i] == 1900 || years[i] == 2100;
        if (p.needs_sun && outside) {
          EXPECT_EQ(f[i], kFill) << years[i];
        } else if (p.needs_sun) {
          EXPECT_GT(f[i], 0.0) << years[i];  // the sun of that year: another place
        } else {
          EXPECT_TRUE(same_bits(f[i], f[0])) << years[i] << ": " << f[i] << " against " << f[0];
        }
      }
    }
  }
}

// A position component or, in a system turned with the sun of the point's
// time, a UT that is not finite or holds the fill value (what an earlier
// stage leaves where it had no value) names no place: the fill value for that
// point, in both drivers, and the point after it is computed as alone. Read
// as a number, a fill latitude or longitude wraps to an ordinary angle and
// gave an ordinary flux. A UT the system does not read (GEO, GDZ) changes
// nothing.
TEST(FlyPoints, PositionsAndTimesWithoutAValueGiveFill) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  kest_test::ScratchDir tmp;
  const std::string dir = tmp.path + "/";
  crres_test::write_table(dir + "crrespro_quiet.txt", 22, 90, crres_test::code_field);
  struct Case {
    int sysaxes;
    double ut, x[3];
    bool fill;
  } cases[] = {
      {1, 4000.0, {kNaN, 0.0, 0.0}, true},      {0, 4000.0, {1000.0, kNaN, 0.0}, true},
      {8, 4000.0, {kInf, 0.0, 0.0}, true},      {2, kNaN, {2.0, 0.0, 0.0}, true},
      {2, 4000.0, {-kInf, 0.0, 0.0}, true},     {7, 4000.0, {kNaN, 0.0, 0.0}, true},
      {0, 4000.0, {1000.0, kFill, 30.0}, true}, {0, 4000.0, {1000.0, 10.0, kFill}, true},
      {0, 4000.0, {kFill, 10.0, 30.0}, true},   {1, 4000.0, {2.0, kFill, 0.0}, true},
      {6, 4000.0, {2.0, 0.0, kFill}, true},     {7, 4000.0, {2.0, kFill, 30.0}, true},
      {8, 4000.0, {2.0, 10.0, kFill}, true},    {3, kFill, {2.0, 0.0, 0.0}, true},
      {5, kInf, {2.0, 0.0, 0.0}, true},         {4, 4000.0, {2.0, 0.0, kFill}, true},
      {1, kFill, {2.0, 0.0, 0.0}, false},       {0, kNaN, {3000.0, 10.0, 30.0}, false},
  };
  for (const Driver d : {Driver{"AE8 MAX", false}, Driver{"CRRESPRO quiet", true}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << d.name << ", system " << c.sysaxes << " UT " << c.ut << " x " << c.x[0]
                                      << " " << c.x[1] << " " << c.x[2]);
      // Point 2 in the same system: near the equator at 2 Earth radii (GDZ
      // and RLL by their own coordinates).
      const double second[3] = {c.sysaxes == 0 ? 6000.0 : 2.0, c.sysaxes == 0 || c.sysaxes == 8 ? 10.0 : 0.0,
                                c.sysaxes == 0 || c.sysaxes == 8 ? 30.0 : 0.0};
      const std::vector<double> both = fly(d, dir, c.sysaxes, {2003, 2003}, {c.ut, 4000.0}, {c.x[0], second[0]},
                                           {c.x[1], second[1]}, {c.x[2], second[2]});
      const std::vector<double> alone =
          fly(d, dir, c.sysaxes, {2003}, {4000.0}, {second[0]}, {second[1]}, {second[2]});
      ASSERT_GT(alone[0], 0.0);
      EXPECT_TRUE(same_bits(both[1], alone[0]));
      if (c.fill) {
        EXPECT_EQ(both[0], kFill);
      } else {
        // The UT is not read: the flux of the point with an ordinary UT.
        const std::vector<double> timed =
            fly(d, dir, c.sysaxes, {2003}, {4000.0}, {c.x[0]}, {c.x[1]}, {c.x[2]});
        ASSERT_GT(timed[0], 0.0);
        EXPECT_TRUE(same_bits(both[0], timed[0]));
      }
    }
  }
}

}  // namespace
