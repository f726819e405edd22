// The three atmosphere drivers (msis86, msise90, nrlmsise00): which points
// they refuse and which they compute, the count of points, the Ap mode, the
// local time, and each point as the model gives it at its own inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kest/atmosphere.h"
#include "msis_test_util.hpp"

using msistest::DriverGen;
using msistest::kQuiet;
using msistest::kStorm;
using msistest::Output;
using msistest::Series;
using msistest::run;

namespace {

constexpr const auto& kGens = msistest::kDriverGens;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kFill = KEST_FILL;

std::array<double, 7> all_ap(double v) {
  std::array<double, 7> a;
  a.fill(v);
  return a;
}

std::array<double, 7> quiet_with(int slot, double v) {
  std::array<double, 7> a = kQuiet;
  a[slot - 1] = v;
  return a;
}

// What a driver gives a point.
enum class Expect {
  Refused,     // the fill value in all outputs; the model is not run (nothing printed)
  Overflow,    // the fill value in all outputs: the model ran and gave no atmosphere
  BelowFloor,  // refused by msis86 (below 85 km), computed by the others
  Computed,    // finite densities of at least 0, a temperature of the atmosphere
  AsQuiet,     // computed, and equal to the same point with the history slots at 4
};

struct Row {
  const char* what;
  double ut, alt, lat, lon, f107a, f107;
  std::array<double, 7> ap;
  int which_ap;
  Expect expect;
  double n2_above = 0.0;  // a computed N2 density above this (cm-3)
};

std::vector<Row> rows() {
  using E = Expect;
  std::vector<Row> r = {
      // Not a number, infinite, or the fill value that an earlier stage
      // leaves where it had no number: no place, time or activity.
      {"altitude NaN", 29000, kNan, 60, -70, 150, 150, kQuiet, 1, E::Refused},
      {"latitude NaN", 29000, 400, kNan, -70, 150, 150, kQuiet, 1, E::Refused},
      {"longitude inf", 29000, 400, 60, kInf, 150, 150, kQuiet, 1, E::Refused},
      {"UT NaN", kNan, 400, 60, -70, 150, 150, kQuiet, 1, E::Refused},
      {"daily Ap NaN", 29000, 400, 60, -70, 150, 150, quiet_with(1, kNan), 1, E::Refused},
      {"UT fill", kFill, 400, 60, -70, 150, 150, kQuiet, 1, E::Refused},
      {"altitude fill", 29000, kFill, 60, -70, 150, 150, kQuiet, 1, E::Refused},
      {"latitude fill", 29000, 400, kFill, -70, 150, 150, kQuiet, 1, E::Refused},
      {"longitude fill", 29000, 400, 60, kFill, 150, 150, kQuiet, 1, E::Refused},
      {"F10.7 mean fill", 29000, 400, 60, -70, kFill, 150, kQuiet, 1, E::Refused},
      {"F10.7 fill", 29000, 400, 60, -70, 150, kFill, kQuiet, 1, E::Refused},
      {"daily Ap fill", 29000, 400, 60, -70, 150, 150, quiet_with(1, kFill), 1, E::Refused},
      {"3-hour Ap fill, history used", 29000, 400, 60, -70, 150, 150, quiet_with(4, kFill), 2,
       E::Refused},
      {"3-hour Ap NaN, history used", 29000, 400, 60, -70, 150, 150, quiet_with(4, kNan), 2,
       E::Refused},
      // With the daily Ap the history slots enter no term: whatever a caller
      // leaves there changes nothing.
      {"3-hour Ap fill, daily Ap used", 29000, 400, 60, -70, 150, 150, quiet_with(4, kFill), 1,
       E::AsQuiet},
      {"3-hour Ap all NaN, daily Ap used", 29000, 400, 60, -70, 150, 150,
       {4, kNan, kNan, kNan, kNan, kNan, kNan}, 1, E::AsQuiet},
      {"3-hour Ap unset, daily Ap used", 29000, 400, 60, -70, 150, 150,
       {4, 300, -kInf, 0, kInf, 1e300, kNan}, 1, E::AsQuiet},
      // No sun gives a flux of 0 or below, no magnetosphere an Ap below 0.
      {"F10.7 0", 29000, 400, 60, -70, 150, 0, kQuiet, 1, E::Refused},
      {"F10.7 mean 0", 29000, 400, 60, -70, 0, 150, kQuiet, 1, E::Refused},
      {"F10.7 -50", 29000, 400, 60, -70, -50, -50, kQuiet, 2, E::Refused},
      {"daily Ap -5", 29000, 400, 60, -70, 150, 150, quiet_with(1, -5), 1, E::Refused},
      {"daily Ap -5, history used", 29000, 400, 60, -70, 150, 150, quiet_with(1, -5), 2,
       E::Refused},
      // The model's wide physical range is computed: Ap 0, the strongest
      // storms with the strongest flux.
      {"Ap 0", 29000, 400, 60, -70, 150, 150, all_ap(0), 2, E::Computed},
      {"strongest storm", 29000, 400, 60, -70, 300, 300, all_ap(400), 1, E::Computed},
      {"strongest storm, history", 29000, 400, 60, -70, 300, 300, all_ap(400), 2, E::Computed},
      // MSIS-86 is a thermosphere model: its driver evaluates from 85 km up;
      // the others down to the ground.
      {"85 km", 29000, 85.0, 45, 10, 150, 150, kQuiet, 1, E::Computed},
      {"84.9 km", 29000, 84.9, 45, 10, 150, 150, kQuiet, 1, E::BelowFloor},
      {"85 km, altitude NaN", 29000, kNan, 45, 10, 150, 150, kQuiet, 1, E::Refused},
      {"ground", 29000, 0.0, 45, 10, 150, 150, kQuiet, 1, E::BelowFloor, 1e19},
  };
  for (int k = 2; k <= 7; ++k) {
    r.push_back({"3-hour Ap -5, history used", 29000, 400, 60, -70, 150, 150, quiet_with(k, -5),
                 2, E::Refused});
    r.push_back({"3-hour Ap -5, daily Ap used", 29000, 400, 60, -70, 150, 150, quiet_with(k, -5),
                 1, E::AsQuiet});
  }
  // Finite inputs far outside the models' range overflow the expansions or
  // carry the profiles past their domain; on the old drivers each gave
  // not-a-number, infinite or negative values for at least one generation.
  // Below 72.5 km the thermospheric N2 density at 72.5 km, which the profile
  // below starts from, came out negative for some, and a stand-in of 1 cm-3
  // was carried down as a plausible-looking result.
  const struct {
    double alt, f107a, f107, ap;
    Expect expect;
  } activity[] = {
      {400, 1e300, 150, 4, E::Overflow},   {400, 150, 1e300, 4, E::Overflow},
      {400, 150, 150, 1e300, E::Overflow}, {400, 150, 150, -1e300, E::Refused},
      {400, 1e5, 1e5, 4, E::Overflow},     {-1000, 150, 150, 4, E::Overflow},
      {-1e6, 150, 150, 4, E::Overflow},    {0, 150, 150, -100, E::Refused},
      {50, 150, 150, -1000, E::Refused},   {20, -1e5, 150, 4, E::Refused},
      // Extreme but real: the strongest flux and activity of record, quiet
      // conditions, and (for the full-altitude models) a little below sea
      // level.
      {400, 300, 400, 400, E::Computed},   {150, 65, 65, 0, E::Computed},
      {90, 150, 150, 400, E::Computed},    {1000, 250, 300, 300, E::Computed},
      {-0.4, 150, 150, 4, E::BelowFloor},  {0, 65, 400, 400, E::BelowFloor},
  };
  for (const auto& a : activity)
    for (int which_ap : {1, 2})
      r.push_back({"activity range", 29000, a.alt, 60, -70, a.f107a, a.f107, all_ap(a.ap), which_ap,
                   a.expect});
  return r;
}

std::string describe(const DriverGen& g, const Row& r) {
  return std::string(g.name) + " " + r.what + " (alt " + std::to_string(r.alt) + ", F10.7 " +
         std::to_string(r.f107a) + "/" + std::to_string(r.f107) + ", ap(1) " +
         std::to_string(r.ap[0]) + ", whichAp " + std::to_string(r.which_ap) + ")";
}

}  // namespace

// Each row is evaluated between two ordinary points. The row's point gets the
// fill value in all its outputs, or a computed atmosphere, as the table says;
// the points around it get what they get without it; a point refused for its
// inputs prints nothing (the model is not run for it).
TEST(MsisDrivers, WhichPointsGetTheFillValue) {
  const msistest::KeepSettings keep;
  for (const DriverGen& g : kGens) {
    for (const Row& r : rows()) {
      SCOPED_TRACE(describe(g, r));
      Expect e = r.expect;
      if (e == Expect::BelowFloor) e = r.alt < g.floor_km ? Expect::Refused : Expect::Computed;
      Series s, around;
      s.add(172, 29000, 400, 60, -70, 150, 150, kQuiet);
      s.add(172, r.ut, r.alt, r.lat, r.lon, r.f107a, r.f107, r.ap);
      s.add(81, 75000, 250, -30, 120, 180, 160, kStorm);
      around.add(172, 29000, 400, 60, -70, 150, 150, kQuiet);
      around.add(81, 75000, 250, -30, 120, 180, 160, kStorm);
      msistest::begin_capture();
      const Output o = run(g.drv, g.nd, s, r.which_ap);
      const std::string printed = msistest::end_capture();
      if (e == Expect::Refused) {
        EXPECT_EQ(printed, "");
      }
      const Output a = run(g.drv, g.nd, around, r.which_ap);
      const int nd = g.nd;
      for (int k = 0; k < nd; ++k) {
        EXPECT_EQ(o.dens[k], a.dens[k]);
        EXPECT_EQ(o.dens[2 * nd + k], a.dens[nd + k]);
      }
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(o.temp[k], a.temp[k]);
        EXPECT_EQ(o.temp[4 + k], a.temp[2 + k]);
      }
      const double* d = o.dens.data() + nd;
      const double* t = o.temp.data() + 2;
      if (e == Expect::Refused || e == Expect::Overflow) {
        for (int k = 0; k < nd; ++k) EXPECT_EQ(d[k], KEST_FILL) << "density " << k + 1;
        EXPECT_EQ(t[0], KEST_FILL);
        EXPECT_EQ(t[1], KEST_FILL);
        continue;
      }
      for (int k = 0; k < nd; ++k) {
        EXPECT_TRUE(std::isfinite(d[k])) << "density " << k + 1;
        EXPECT_GE(d[k], 0.0) << "density " << k + 1;
      }
      EXPECT_GT(d[5], 0.0);  // mass density
      // Temperature at the altitude: the summer polar mesopause near 90 km is
      // the coldest place of the atmosphere, about 120 K.
      EXPECT_GT(t[1], 90.0);
      EXPECT_LT(t[1], 3000.0);
      EXPECT_GT(t[0], 500.0);  // exospheric
      if (r.n2_above > 0.0) {
        EXPECT_GT(d[2], r.n2_above);
      }
      if (e == Expect::AsQuiet) {
        Series q;
        std::array<double, 7> ap = kQuiet;
        ap[0] = r.ap[0];
        q.add(172, r.ut, r.alt, r.lat, r.lon, r.f107a, r.f107, ap);
        const Output oq = run(g.drv, g.nd, q, r.which_ap);
        for (int k = 0; k < nd; ++k) EXPECT_EQ(d[k], oq.dens[k]) << "density " << k + 1;
        EXPECT_EQ(t[0], oq.temp[0]);
        EXPECT_EQ(t[1], oq.temp[1]);
      }
    }
  }
}

// No point is evaluated for a count of 0, yet the switches are set. A count
// past 100000 is evaluated to its last point, which equals that point alone
// (the arrays are the caller's; no work array bounds them).
TEST(MsisDrivers, CountLimits) {
  const msistest::KeepSettings keep;
  Series s;
  s.add(172, 29000, 400, 60, -70, 150, 150, kQuiet);
  for (const DriverGen& gen : kGens) {
    std::vector<double> dens(gen.nd, -3.0), temp(2, -3.0);
    int n = 0, which = 2;
    gen.drv(&n, &which, s.doy.data(), s.ut.data(), s.alt.data(), s.lat.data(), s.lon.data(),
            s.f107a.data(), s.f107.data(), s.ap.data(), dens.data(), temp.data());
    for (double v : dens) EXPECT_EQ(v, -3.0);
    EXPECT_EQ(kest::csw.sw[8], -1.0) << gen.name;
    EXPECT_EQ(kest::cswi.isw, 64999);
  }
  const int count = 100005;
  Series many;
  many.doy.assign(count, 172);
  many.ut.assign(count, 29000);
  many.alt.assign(count, 400);
  many.lat.assign(count, 60);
  many.lon.assign(count, -70);
  many.f107a.assign(count, 150);
  many.f107.assign(count, 150);
  many.ap.assign(7 * count, 4);
  // The last point differs from the others in every input.
  Series last;
  last.add(81, 75000, 250, -30, 120, 180, 160, kStorm);
  many.doy.back() = last.doy[0];
  many.ut.back() = last.ut[0];
  many.alt.back() = last.alt[0];
  many.lat.back() = last.lat[0];
  many.lon.back() = last.lon[0];
  many.f107a.back() = last.f107a[0];
  many.f107.back() = last.f107[0];
  std::copy(kStorm.begin(), kStorm.end(), many.ap.end() - 7);
  for (const DriverGen& gen : kGens) {
    for (int which : {1, 2}) {
      msistest::begin_capture();
      const Output all = run(gen.drv, gen.nd, many, which);
      EXPECT_EQ(msistest::end_capture(), "") << gen.name;
      const Output alone = run(gen.drv, gen.nd, last, which);
      const std::vector<double> tail_d(all.dens.end() - gen.nd, all.dens.end());
      const std::vector<double> tail_t(all.temp.end() - 2, all.temp.end());
      EXPECT_EQ(tail_d, alone.dens) << gen.name << " whichAp " << which;
      EXPECT_EQ(tail_t, alone.temp) << gen.name << " whichAp " << which;
      EXPECT_GT(alone.temp[1], 500.0) << gen.name;  // a computed temperature
    }
  }
}

// Each point of a driver call gets the generation's model routine at that
// point's own inputs as the driver derives them (the bare day of year as date
// code, local time lon/15 + UT/3600, mass 48, all switches on and switch 9 =
// -1 for the Ap history), whatever the other points of the call and their
// order. The models keep caches keyed on their inputs; the points come in
// families that differ from a base point in one input only (the altitude, on
// either side of the 72.5 km node, each of the seven Ap slots, either flux,
// the day, the latitude, and longitude and UT together at the same local
// time), so that a cache key missing an input would hand a point its
// neighbour's values.
TEST(MsisDrivers, EachPointIsTheModelAtItsOwnInputs) {
  const msistest::KeepSettings keep;
  const msistest::Model models[3] = {&gtd7_, &gtd6_, &gts5_};  // in the order of kGens
  void (*const setters[3])(double*) = {&tselec7_, &tselec5_, &tselec_};
  Series s;
  const std::array<double, 7> ap0{9, 27, 15, 48, 22, 18, 12};
  for (double alt : {420.0, 125.0, 88.0, 64.0}) {
    s.add(172, 29000, alt, 60, -70, 150, 140, ap0);
    s.add(172, 29000, alt < 72.5 ? 80.0 : alt - 25.0, 60, -70, 150, 140, ap0);
    s.add(172, 29000, alt < 72.5 ? 40.0 : alt - 50.0, 60, -70, 150, 140, ap0);
    for (int k = 0; k < 7; ++k) {
      std::array<double, 7> a = ap0;
      a[k] += 30.0;
      s.add(172, 29000, alt, 60, -70, 150, 140, a);
    }
    s.add(172, 29000, alt, 60, -70, 190, 140, ap0);
    s.add(172, 29000, alt, 60, -70, 150, 200, ap0);
    s.add(173, 29000, alt, 60, -70, 150, 140, ap0);
    s.add(172, 29000, alt, 35, -70, 150, 140, ap0);
    s.add(172, 29000 - 3600, alt, 60, -55, 150, 140, ap0);
    s.add(172, 29000, alt, 60, -70, 150, 140, ap0);  // the base point again
  }
  Series r;
  for (int i = s.size() - 1; i >= 0; --i) {
    r.add(s.doy[i], s.ut[i], s.alt[i], s.lat[i], s.lon[i], s.f107a[i], s.f107[i],
          {s.ap[7 * i], s.ap[7 * i + 1], s.ap[7 * i + 2], s.ap[7 * i + 3], s.ap[7 * i + 4],
           s.ap[7 * i + 5], s.ap[7 * i + 6]});
  }
  const int n = s.size();
  for (int g = 0; g < 3; ++g) {
    const int nd = kGens[g].nd;
    for (int which_ap : {1, 2}) {
      const Output o = run(kGens[g].drv, nd, s, which_ap);
      const Output b = run(kGens[g].drv, nd, r, which_ap);
      std::array<double, 25> sv = msistest::all_on();
      if (which_ap == 2) sv[8] = -1.0;
      setters[g](sv.data());
      int evaluated = 0;
      for (int i = n - 1; i >= 0; --i) {  // the model routine alone, in the other order
        const std::string at = std::string(kGens[g].name) + " whichAp " + std::to_string(which_ap) +
                               " point " + std::to_string(i);
        const int j = n - 1 - i;
        for (int k = 0; k < nd; ++k) EXPECT_EQ(b.dens[nd * j + k], o.dens[nd * i + k]) << at;
        for (int k = 0; k < 2; ++k) EXPECT_EQ(b.temp[2 * j + k], o.temp[2 * i + k]) << at;
        if (!(s.alt[i] >= kGens[g].floor_km)) {
          EXPECT_EQ(o.temp[2 * i], -1.0e31) << at;  // the fill value below the floor
          continue;
        }
        int iyd = s.doy[i], mass = 48;
        double sec = s.ut[i], alt = s.alt[i], lat = s.lat[i], lon = s.lon[i], fa = s.f107a[i],
               f = s.f107[i], stl = lon * (1.0 / 15.0) + sec * (1.0 / 3600.0), d[9] = {}, t[2] = {};
        std::array<double, 7> ap;
        for (int k = 0; k < 7; ++k) ap[k] = s.ap[7 * i + k];
        models[g](&iyd, &sec, &alt, &lat, &lon, &stl, &fa, &f, ap.data(), &mass, d, t);
        for (int k = 0; k < nd; ++k) EXPECT_EQ(o.dens[nd * i + k], d[k]) << at << " density " << k + 1;
        for (int k = 0; k < 2; ++k) EXPECT_EQ(o.temp[2 * i + k], t[k]) << at << " temperature " << k + 1;
        ++evaluated;
      }
      EXPECT_GE(evaluated, n / 2) << kGens[g].name;
    }
  }
}

// Only whichAp = 2 selects the 3-hour Ap history.
TEST(MsisDrivers, OnlyWhichAp2SelectsHistory) {
  const msistest::KeepSettings keep;
  Series s;
  s.add(172, 29000, 400, 60, -70, 150, 150, kStorm);
  for (const DriverGen& gen : kGens) {
    const Output daily = run(gen.drv, gen.nd, s, 1);
    for (int w : {0, 3, -2}) {
      const Output o = run(gen.drv, gen.nd, s, w);
      EXPECT_EQ(o.dens, daily.dens) << gen.name << " " << w;
      EXPECT_EQ(o.temp, daily.temp) << gen.name << " " << w;
    }
    const Output hist = run(gen.drv, gen.nd, s, 2);
    EXPECT_NE(hist.temp[0], daily.temp[0]) << gen.name;
    EXPECT_NE(hist.dens[5], daily.dens[5]) << gen.name;
  }
}

// The local solar time is lon/15 + UT/3600 as is: -150 degrees at 00:30 UT
// is -9.5 h, not 14.5 h.
TEST(MsisDrivers, LocalTimeNotReduced) {
  const msistest::KeepSettings keep;
  Series s;
  s.add(172, 1800, 300, 20, -150, 150, 150, kQuiet);
  const Output o = run(&nrlmsise00_, 9, s, 1);
  msistest::set_switches(msistest::all_on());
  msistest::Point p;
  p.sec = 1800;
  p.alt = 300;
  p.glat = 20;
  p.glong = -150;
  p.stl = -9.5;
  const msistest::Result r = msistest::gtd7(p);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(o.dens[k], r.d[k]) << k;
  EXPECT_EQ(o.temp[1], r.t[1]);
}
