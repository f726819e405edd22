// What the AE8/AP8 and CRRES drivers share (radiation/flux_driver.cpp): the
// placing of each position in the driver's field model (every position
// system, a negative Lm; a point without a place, or in a sun system at a
// time the sun routines do not compute, gets the fill value, the points
// around it are computed as alone), and the field model each driver sets up
// at every call, whatever was called before.
//
// The CRRES tables used here are fixtures written by the test (value of
// energy ie, B/B0 cell ib, L cell il = ie x 10^6 + ib x 10^3 + il, or smooth
// positive values); they are not model data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "crres_fixture.hpp"
#include "flux_call.hpp"
#include "fresh_process.hpp"
#include "kest.h"
#include "support.hpp"

namespace {

using flux_test::Flux;
using flux_test::kFill;
using flux_test::kRows;
using flux_test::Points;

// One driver call over points that share a position system; returns the
// first column of the flux array (one energy) for the points.
struct Driver {
  const char* name;
  bool crres;
};

std::vector<double> fly_driver(const Driver& d, const std::string& dir, int sysaxes, std::vector<int> iyr,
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
    fly_driver(d, dir, 1, {2000}, {t}, {x}, {y}, {z});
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
      const std::vector<double> f = fly_driver(d, dir, p.sysaxes, years, std::vector<double>(n, t),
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
      const std::vector<double> both = fly_driver(d, dir, c.sysaxes, {2003, 2003}, {c.ut, 4000.0}, {c.x[0], second[0]},
                                           {c.x[1], second[1]}, {c.x[2], second[2]});
      const std::vector<double> alone =
          fly_driver(d, dir, c.sysaxes, {2003}, {4000.0}, {second[0]}, {second[1]}, {second[2]});
      ASSERT_GT(alone[0], 0.0);
      EXPECT_TRUE(same_bits(both[1], alone[0]));
      if (c.fill) {
        EXPECT_EQ(both[0], kFill);
      } else {
        // The UT is not read: the flux of the point with an ordinary UT.
        const std::vector<double> timed =
            fly_driver(d, dir, c.sysaxes, {2003}, {4000.0}, {c.x[0]}, {c.x[1]}, {c.x[2]});
        ASSERT_GT(timed[0], 0.0);
        EXPECT_TRUE(same_bits(both[0], timed[0]));
      }
    }
  }
}

// One position given in GDZ, GEO, SPH, MAG, GSM, GSE, SM, GEI and RLL gives
// one flux (up to the iterative geodetic conversion); RLL leaves the caller's
// radius as it was; a position code outside 0..8 gives fill.
TEST(FlyPoints, SamePointInEveryPositionSystem) {
  double lat = -12.5, lon = 231.0, alt = 2150.0, x, y, z;
  gdz_geo_(&lat, &lon, &alt, &x, &y, &z);
  const std::vector<double> e = {2.0, 0.0, 10.0, 0.0, 30.0, 50.0};
  Points gdz;
  gdz.add(alt, lat, lon);
  int whichm = 4, whatf = 3;
  const Flux ref = flux_test::fly(0, whichm, whatf, e, gdz);
  ASSERT_GT(ref.at(0, 1), 0.0);
  // Conversions in the map's field model (GSFC 12/66 loaded by the call).
  double xg[3] = {x, y, z}, xmag[3], xgsm[3], xgse[3], xsm[3], xgei[3], r, slat, slon;
  geo_mag_(xg, xmag);
  car_sph_(xg, &r, &slat, &slon);
  int yr = 2003, dy = 77;
  double t = 4000.0, psi;
  init_gsm_(&yr, &dy, &t, &psi);
  geo_gsm_(xg, xgsm);
  geo_gse_(xg, xgse);
  geo_sm_(xg, xsm);
  geo_gei_(xg, xgei);
  double rll_r = std::sqrt(x * x + y * y + z * z);
  struct Case {
    int sysaxes;
    double a, b, c;
  } cases[] = {{1, x, y, z},
               {7, r, slat, slon},
               {6, xmag[0], xmag[1], xmag[2]},
               {2, xgsm[0], xgsm[1], xgsm[2]},
               {3, xgse[0], xgse[1], xgse[2]},
               {4, xsm[0], xsm[1], xsm[2]},
               {5, xgei[0], xgei[1], xgei[2]},
               {8, rll_r, lat, lon}};
  for (const Case& c : cases) {
    Points p;
    p.add(c.a, c.b, c.c);
    const Flux f = flux_test::fly(c.sysaxes, whichm, whatf, e, p);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(f.at(0, k), ref.at(0, k), 1e-6 * ref.at(0, k)) << "sysaxes " << c.sysaxes << " column " << k;
    if (c.sysaxes == 8) {
      EXPECT_EQ(p.x1[0], rll_r);
    }
  }
  Points bad;
  bad.add(x, y, z);
  const Flux f = flux_test::fly(9, whichm, whatf, e, bad);
  for (int k = 0; k < 25; ++k) EXPECT_EQ(f.at(0, k), kFill);
}

// A point low over the far south (100 km, 67.5 S, 22.5 E) whose field line
// mirrors below the surface in the other hemisphere: calcul_lstar marks its
// Lm negative, and the AE8 MIN flux along positions is the lookup at -Lm
// (about 4.6) and Blocal/Bmin of the maps' field model, not the fill value of
// an L below the map.
TEST(FlyPoints, NegativeLmIsLookedUpAtItsSize) {
  int n = 1, sysaxes = 0, whichm = 1, whatf = 3, nene = 1;
  int iyr = 2003, idoy = 77;
  double energy[50] = {0.04}, ut = 4000.0, alt = 100.0, lat = -67.5, lon = 22.5;
  Flux f;
  fly_in_nasa_aeap1_(&n, &sysaxes, &whichm, &whatf, &nene, energy, &iyr, &idoy, &ut, &alt, &lat, &lon,
                     f.v.data());
  // The driver left its field model (Jensen-Cain 1960, no external field, no
  // L*).
  int t = 3, r = 0;
  double lm, lstar, xj, blocal, bmin;
  calcul_lstar_(&t, &r, &lat, &lon, &alt, &lm, &lstar, &xj, &blocal, &bmin);
  ASSERT_LT(lm, -1.2);
  ASSERT_GT(lm, -11.0);
  double l = -lm, bbo = blocal / bmin;
  Flux g;
  get_ae8_ap8_flux_(&n, &whichm, &whatf, &nene, energy, &bbo, &l, g.v.data());
  ASSERT_GT(g.at(0, 0), 0.0);
  EXPECT_EQ(f.at(0, 0), g.at(0, 0));
}

// ---- The field model of each call --------------------------------------------

using Values = std::vector<double>;
using Call = std::function<Values()>;

// The flux array of one call (100000 x 25), its rows 1..ntime kept.
Values flux_rows(const std::vector<double>& flux, int ntime) {
  Values out;
  for (int k = 0; k < 25; ++k)
    for (int i = 0; i < ntime; ++i) out.push_back(flux[i + static_cast<std::size_t>(kRows) * k]);
  return out;
}

// Runs the calls in order in a child process and returns the results of the
// last one; an empty vector when the child does not end normally. The
// replaced-selector and IGRF-range warnings are not under test.
Values in_fresh_process(const std::vector<Call>& calls) {
  return kest_test::in_fresh_process(
      [&] {
        Values v;
        for (const Call& c : calls) v = c();
        return v;
      },
      true);
}

// ---- The calls -------------------------------------------------------------

std::string table_dir;  // set by the test before any call runs

// AE8/AP8 along two positions, in GDZ (sysaxes 0) or GSM (2).
Call nasa(int whichm, int whatf, int sysaxes) {
  return [=] {
    int ntime = 2, sys = sysaxes, wm = whichm, wf = whatf, nene = 2;
    double energy[50] = {};
    const bool electrons = whichm <= 2;
    energy[0] = electrons ? 0.5 : 10.0, energy[1] = electrons ? 0.8 : 20.0;
    energy[2] = electrons ? 1.5 : 50.0, energy[3] = electrons ? 2.5 : 80.0;
    int iyr[2] = {1975, 2004}, idoy[2] = {30, 250};
    double ut[2] = {3600.0, 70000.0};
    double x1[2], x2[2], x3[2];
    if (sysaxes == 0) {
      x1[0] = 3000.0, x2[0] = 10.0, x3[0] = 40.0;  // km, degrees
      x1[1] = 8000.0, x2[1] = -25.0, x3[1] = 200.0;
    } else {
      x1[0] = 1.2, x2[0] = 1.0, x3[0] = 0.4;  // Earth radii
      x1[1] = -2.5, x2[1] = 1.5, x3[1] = -0.8;
    }
    std::vector<double> flux(25 * static_cast<std::size_t>(kRows), 7.0);
    void* a[13] = {&ntime, &sys, &wm, &wf, &nene, energy, iyr, idoy, ut, x1, x2, x3, flux.data()};
    fly_in_nasa_aeap_(13, a);
    return flux_rows(flux, 2);
  };
}

// CRRES along two GEO positions; whichm 5 picks each point's Ap15 table.
Call crres(int whichm, int whatf) {
  return [=] {
    int ntime = 2, sys = 1, wm = whichm, wf = whatf, nene = 2;
    double energy[50] = {};
    const bool protons = whichm <= 2;
    energy[0] = protons ? 3.0 : 1.0, energy[1] = protons ? 9.0 : 2.2;
    energy[2] = protons ? 20.0 : 3.0, energy[3] = protons ? 40.0 : 4.0;
    int iyr[2] = {1990, 2001}, idoy[2] = {100, 300};
    double ut[2] = {1000.0, 50000.0};
    double x1[2] = {protons ? 1.6 : 3.2, protons ? -1.3 : -4.0}, x2[2] = {1.2, 2.0}, x3[2] = {0.3, -0.5};
    double ap15[2] = {6.0, 30.0};
    std::vector<double> flux(25 * static_cast<std::size_t>(kRows), 7.0);
    std::string path = table_dir;
    int plen = static_cast<int>(path.size());
    void* a[16] = {&ntime, &sys, &wm, &wf, &nene, energy, iyr, idoy, ut, x1, x2, x3, ap15, flux.data(),
                   path.data(), &plen};
    fly_in_afrl_crres_(16, a);
    return flux_rows(flux, 2);
  };
}

// CRRES table lookup at given L and B/B0.
Call crres_lookup(int whichm) {
  return [=] {
    int ntime = 2, wm = whichm, wf = 2, nene = 1;
    const bool protons = whichm <= 2;
    double energy[50] = {};
    energy[0] = protons ? 5.0 : 1.0, energy[1] = protons ? 30.0 : 4.0;
    double bbo[2] = {1.3, 12.0}, lm[2] = {protons ? 2.0 : 3.0, protons ? 4.1 : 5.5}, ap15[2] = {8.0, 22.0};
    std::vector<double> flux(25 * static_cast<std::size_t>(kRows), 7.0);
    std::string path = table_dir;
    int plen = static_cast<int>(path.size());
    void* a[11] = {&ntime, &wm, &wf, &nene, energy, bbo, lm, ap15, flux.data(), path.data(), &plen};
    get_crres_flux_idl_(11, a);
    return flux_rows(flux, 2);
  };
}

double kp30[25] = {30.0};
// Olson-Pfitzer dynamic, Tsyganenko 1996 and Alexeev 2000 inputs in range.
double active[25] = {20.0, -30.0, 10.0, 420.0, 2.0, 1.0, -2.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                     0.0,  0.0,   0.0,  0.0,   -200.0};

Call field(int kext, int kint, int iyr, int idoy, double ut) {
  return [=] {
    int ke = kext, sys = 1, y = iyr, d = idoy;
    int options[5] = {0, 0, 0, 0, kint};
    double t = ut, x1 = 2.2, x2 = -1.5, x3 = 0.7, b[4];
    void* a[12] = {&ke, options, &sys, &y, &d, &t, &x1, &x2, &x3, kext == 4 ? kp30 : active, b, &b[3]};
    get_field_(12, a);
    return Values(b, b + 4);
  };
}

Call magequator(int kext, int kint) {
  return [=] {
    int ke = kext, sys = 0, y = 2003, d = 180;
    int options[5] = {0, 0, 0, 0, kint};
    double t = 30000.0, x1 = 6000.0, x2 = 30.0, x3 = 120.0, out[4];
    void* a[12] = {&ke, options, &sys, &y, &d, &t, &x1, &x2, &x3, active, &out[0], &out[1]};
    find_magequator_(12, a);
    return Values(out, out + 4);
  };
}

Call lstar(int kext, int kint) {
  return [=] {
    int ntime = 1, ke = kext, sys = 0, y = 1998, d = 100;
    int options[5] = {1, 0, 0, 0, kint};
    double t = 3600.0, x1 = 9000.0, x2 = 20.0, x3 = 30.0, out[6];
    void* a[17] = {&ntime, &ke, options, &sys, &y, &d, &t, &x1, &x2, &x3, kp30,
                   &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]};
    make_lstar_(17, a);
    return Values(out, out + 6);
  };
}

// GSM <-> GEO of the time, through the coordinate dispatcher.
Call coord(int in, int out, int iyr) {
  return [=] {
    int a1 = in, a2 = out, y = iyr, d = 77;
    double t = 40000.0, xin[3] = {1.5, -2.0, 0.6}, xout[3];
    void* a[7] = {&a1, &a2, &y, &d, &t, xin, xout};
    coord_trans_(7, a);
    return Values(xout, xout + 3);
  };
}

struct Case {
  const char* name;
  Call before;
  Call after;
};

// The flux drivers and the field, L* and frame entries share the model state
// (model selection, internal field, sun and dipole axes, tilt, model caches).
// Each flux driver sets up its own fixed field model, and each field entry its
// own: a call gives the same numbers, bit for bit, whatever was called before
// it. Each case runs one call after another in a child process and compares
// the second call's results with those of the same call made alone in a
// fresh child process.
TEST(FlyPoints, EachCallGivesItsValueMadeAlone) {
  if (kest_test::rerun_alone_unless_first()) return;
  crres_test::TableDir dir;
  table_dir = dir.path;
  for (int k = 0; k < 10; ++k)
    crres_test::write_smooth_table(dir.path + crres_test::table_file(k + 1), k < 2 ? 22 : 10, k < 2 ? 90 : 86,
                                   1.0 + 0.5 * k);

  const Case cases[] = {
      // A field or L* call, then a flux driver with its own fixed model.
      {"T89 IGRF field, then AE8 MAX", field(4, 0, 2005, 172, 43200.0), nasa(2, 3, 0)},
      {"Jensen-Cain field, then AP8 MAX (GSFC 12/66)", field(4, 2, 2005, 172, 43200.0), nasa(4, 1, 0)},
      {"L* in GSFC 12/66 with OP quiet, then AE8 MIN", lstar(5, 3), nasa(1, 2, 0)},
      {"Alexeev equator in the dipole, then CRRESELE by Ap15", magequator(12, 1), crres(5, 1)},
      {"T96 field in GSFC 12/66, then CRRESPRO active", field(7, 3, 1985, 182, 0.0), crres(2, 3)},
      {"GSM of 2099, then AP8 MIN along GSM points", coord(1, 2, 2099), nasa(3, 2, 2)},
      // A flux driver, then a field, L* or frame call with its own model.
      {"AE8 MAX, then T89 IGRF field", nasa(2, 3, 0), field(4, 0, 2005, 172, 43200.0)},
      {"AP8 MAX, then L* in IGRF", nasa(4, 1, 0), lstar(0, 0)},
      {"CRRES, then OP quiet field in the dipole of 1985 day 182", crres(1, 1), field(5, 1, 1985, 182, 0.0)},
      {"CRRES, then OP dynamic equator in IGRF", crres(3, 2), magequator(6, 0)},
      {"AE8 MIN along GSM points, then GSM to GEO", nasa(1, 1, 2), coord(2, 1, 1999)},
      // A flux driver, then another map, table or model.
      {"AP8 MAX, then AE8 MAX", nasa(4, 3, 0), nasa(2, 3, 0)},
      {"AE8 MIN, then AP8 MAX", nasa(1, 3, 0), nasa(4, 3, 0)},
      {"CRRESELE by Ap15, then the CRRESPRO quiet lookup", crres(5, 2), crres_lookup(1)},
      {"CRRESPRO lookup, then CRRESELE worst case", crres_lookup(2), crres(4, 3)},
      {"CRRES, then AE8 MAX", crres(4, 1), nasa(2, 1, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Values alone = in_fresh_process({c.after});
    const Values after = in_fresh_process({c.before, c.after});
    ASSERT_FALSE(alone.empty());
    // The case computes something: not every value the fill value.
    bool computed = false;
    for (double v : alone) computed = computed || (v != kFill && std::isfinite(v));
    EXPECT_TRUE(computed);
    ASSERT_EQ(after.size(), alone.size());
    std::size_t differ = 0, first = 0;
    for (std::size_t i = alone.size(); i-- > 0;)
      if (std::memcmp(&after[i], &alone[i], sizeof(double)) != 0) ++differ, first = i;
    EXPECT_EQ(differ, 0u) << "first at value " << first << ": " << after[first] << " after, " << alone[first]
                          << " alone";
  }
}

}  // namespace
