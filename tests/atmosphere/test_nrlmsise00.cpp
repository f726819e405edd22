// NRLMSISE-00 (atmosphere/nrlmsise00.cpp): release test cases, reference
// values through the driver and the entries, profile seams, caches, switches,
// selectors, units, the pressure-level search and the messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "atmosphere/atmosphere_state.hpp"
#include "fresh_process.hpp"
#include "kest/atmosphere.h"
#include "msis_test_util.hpp"
#include "support.hpp"

using msistest::gtd7;
using msistest::near;
using msistest::Point;
using msistest::Result;

namespace {

// Half a unit in the last printed place of a number as printed ("1.241E+03",
// "1241.42"), widened by 1e-5 relative: the release computes in single
// precision, so a value on a rounding edge may print either way.
double printed_tolerance(const std::string& text, double value) {
  const auto epos = text.find_first_of("Ee");
  const std::string mant = text.substr(0, epos);
  const auto dot = mant.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mant.size() - dot - 1);
  const int exponent = epos == std::string::npos ? 0 : std::stoi(text.substr(epos + 1));
  return 0.5 * std::pow(10.0, exponent - decimals) + 1e-5 * std::fabs(value);
}

}  // namespace

// The documented test cases of the release: gtd7, mass 48, daily Ap, all
// switches on. Columns: id, day, UT, alt, lat, lon, local time, F10.7 mean,
// F10.7, Ap, then Tinf, T, He, O, N2, O2, Ar, H, N, anomalous O, mass density.
TEST(Nrlmsise00, ReleaseTestCases) {
  const msistest::KeepSettings keep;
  std::ifstream in(std::string(KEST_TEST_DATA) + "/atmosphere/nrlmsise00_release_tests.txt");
  ASSERT_TRUE(in.good());
  msistest::set_switches(msistest::all_on());
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    std::vector<std::string> tok;
    for (std::string s; ls >> s;) tok.push_back(s);
    ASSERT_EQ(tok.size(), 21u) << line;
    Point p;
    p.iyd = std::stoi(tok[1]);
    p.sec = std::stod(tok[2]);
    p.alt = std::stod(tok[3]);
    p.glat = std::stod(tok[4]);
    p.glong = std::stod(tok[5]);
    p.stl = std::stod(tok[6]);
    p.f107a = std::stod(tok[7]);
    p.f107 = std::stod(tok[8]);
    p.ap.fill(std::stod(tok[9]));
    const Result r = gtd7(p);
    const double got[11] = {r.t[0], r.t[1], r.d[0], r.d[1], r.d[2], r.d[3],
                            r.d[4], r.d[6], r.d[7], r.d[8], r.d[5]};
    for (int k = 0; k < 11; ++k) {
      const std::string& text = tok[10 + k];
      const double want = std::stod(text);
      EXPECT_NEAR(got[k], want, printed_tolerance(text, want))
          << "case " << tok[0] << " column " << 11 + k;
    }
    ++cases;
  }
  if (cases == 0) GTEST_SKIP() << "the release test file holds no cases";
  EXPECT_EQ(cases, 15);
}

// Scale height kT/(mg) of hot oxygen at 550 km with the gravity of 45 degrees.
TEST(Nrlmsise00, Scalh) {
  const msistest::KeepSettings keep;
  kest::parmb.gsurf = 980.616;
  kest::parmb.re_eff = 6356.36;
  double alt = 550, xm = 16, temp = 4000;
  const double h = scalh_(&alt, &xm, &temp);
  EXPECT_NEAR(h, 250.2, 0.05);
  // Hand derivation: 831.4 T / (g(550) m).
  const double g = 980.616 / std::pow(1 + 550 / 6356.36, 2);
  EXPECT_NEAR(h, 831.4 * 4000 / (g * 16), 1e-9);
}

// The profile below 72.5 km continues the thermospheric values at 72.5 km for
// N2, He, O2, Ar and temperature, and the blend starting at 62.5 km is
// continuous too. (Just above 72.5 km the thermosphere takes the modulated
// lower-boundary gradient, exactly at 72.5 km the unmodulated one, as the
// published model does, so there the densities step: by about 0.1 per cent
// at this point, by up to about 1.2 per cent over the model's inputs; the
// temperature, pinned to the node at 72.5 km, does not.)
TEST(Nrlmsise00, ContinuousAcrossSeams) {
  for (double seam : {72.5, 62.5}) {
    Point above, below;
    above.alt = seam == 72.5 ? seam : seam + 1e-7;
    below.alt = seam - 1e-7;
    const Result a = gtd7(above), b = gtd7(below);
    for (int i : {0, 2, 3, 4}) EXPECT_NEAR(b.d[i] / a.d[i], 1.0, 1e-6) << seam << " species " << i;
    EXPECT_NEAR(b.t[1], a.t[1], 1e-5) << seam;
  }
  Point above, below;
  above.alt = 72.5 + 1e-7;
  below.alt = 72.5 - 1e-7;
  const Result a = gtd7(above), b = gtd7(below);
  EXPECT_NEAR(b.t[1], a.t[1], 1e-5);
  EXPECT_NEAR(b.d[2] / a.d[2], 1.0, 3e-3);
  // Exactly at 72.5 km every density comes from the thermosphere: O is there.
  Point p;
  p.alt = 72.5;
  EXPECT_GT(gtd7(p).d[1], 0.0);
  p.alt = 72.4;
  EXPECT_EQ(gtd7(p).d[1], 0.0);
}

// A repeated call returns identical values; the caches only save work, and
// a call 5 degrees further south, right after, is not given the kept values.
TEST(Nrlmsise00, RepeatedCallIdentical) {
  for (double alt : {400.0, 90.0, 50.0, 5.0}) {
    Point p;
    p.alt = alt;
    const Result a = gtd7(p), b = gtd7(p);
    EXPECT_EQ(a.d, b.d) << alt;
    EXPECT_EQ(a.t, b.t) << alt;
    p.glat -= 5.0;
    const Result south = gtd7(p);
    EXPECT_NE(south.d[2], a.d[2]) << alt;
    EXPECT_NE(south.t[1], a.t[1]) << alt;
  }
  // After a detour through other points (other altitude, other day) the first
  // point comes back the same, cached or not.
  Point p, q;
  p.alt = 50;
  q.alt = 300;
  q.iyd = 81;
  const Result first = gtd7(p);
  gtd7(q);
  q.alt = 20;
  gtd7(q);
  const Result again = gtd7(p);
  EXPECT_EQ(first.d, again.d);
  EXPECT_EQ(first.t, again.t);
}

// A new switch setting forces recomputation with unchanged inputs, and
// restoring the setting restores the values.
TEST(Nrlmsise00, SwitchChangeForcesRecomputation) {
  const msistest::KeepSettings keep;
  for (double alt : {400.0, 50.0}) {
    Point p;
    p.alt = alt;
    msistest::set_switches(msistest::all_on());
    const Result on = gtd7(p);
    auto sv = msistest::all_on();
    sv[6] = 0;  // diurnal terms off
    msistest::set_switches(sv);
    const Result off = gtd7(p);
    EXPECT_NE(on.t[1], off.t[1]) << alt;
    EXPECT_NE(on.d[2], off.d[2]) << alt;
    msistest::set_switches(msistest::all_on());
    const Result back = gtd7(p);
    EXPECT_EQ(on.d, back.d) << alt;
    EXPECT_EQ(on.t, back.t) << alt;
  }
}

// Before any switch setting the model runs with every switch on.
TEST(Nrlmsise00, DefaultSwitchesAllOn) {
  if (kest_test::rerun_alone_unless_first()) return;
  const msistest::KeepSettings keep;
  Point p;
  const Result first = gtd7(p);
  EXPECT_EQ(kest::cswi.isw, 64999);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(kest::csw.sw[i], 1.0);
  msistest::set_switches(msistest::all_on());
  const Result again = gtd7(p);
  EXPECT_EQ(first.d, again.d);
}

// The selectors: which slots each one fills.
TEST(Nrlmsise00, MassSelectors) {
  struct Row { double alt; int mass; std::vector<int> nonzero; } rows[] = {
      {50, 4, {0, 2}},          // He and N2 below 72.5 km, mass density 0
      {50, 49, {2}},            // only N2 below 62.5 km
      {50, 48, {0, 2, 3, 4, 5}},
      {600, 17, {8}},           // anomalous O alone
      {600, 28, {2}},           // N2 computed above 450 km when asked for
      {400, 49, {1, 2, 3}},
      // N2 is computed at every altitude up to 450 km, whatever the selector.
      {120, 1, {2, 6}},
      {120, 14, {2, 7}},
      {120, 40, {2, 4}},
      {120, 32, {2, 3}},
      {120, 16, {1, 2}},
      {500, 16, {1}}};
  for (const auto& r : rows) {
    Point p;
    p.alt = r.alt;
    p.mass = r.mass;
    const Result res = gtd7(p);
    for (int i = 0; i < 9; ++i) {
      const bool want = std::find(r.nonzero.begin(), r.nonzero.end(), i) != r.nonzero.end();
      EXPECT_EQ(res.d[i] != 0.0, want) << "alt " << r.alt << " mass " << r.mass << " slot " << i;
    }
    EXPECT_GT(res.t[1], 100.0);
  }
}

// The temperature at a point is that of the atmosphere, whatever species the
// selector asks for: every valid selector gives the t(2) of mass 48, in the
// full-altitude entry and in the thermosphere, also for anomalous oxygen
// alone above 450 km, where no other profile is evaluated. Each call follows
// one at another point, so a temperature kept from it would show. (Formerly
// anomalous oxygen alone above 450 km returned the kept temperature of an
// earlier call: 0 K as the first call of a process, 206.9 K after a call at
// 100 km, for 1250.1 K at 600 km.)
TEST(Nrlmsise00, TemperatureIndependentOfSelector) {
  using Fn = void (*)(int*, double*, double*, double*, double*, double*, double*, double*,
                      double*, int*, double*, double*);
  for (Fn f : {&gtd7_, &gts7_}) {
    for (double alt : {100.0, 300.0, 600.0}) {
      Point p;
      p.alt = alt;
      Result want;
      f(&p.iyd, &p.sec, &p.alt, &p.glat, &p.glong, &p.stl, &p.f107a, &p.f107, p.ap.data(),
        &p.mass, want.d.data(), want.t.data());
      for (int mass : {0, 4, 16, 28, 32, 40, 1, 14, 17, 49}) {
        Point q;  // another point first: other day, altitude and latitude
        q.iyd = 81;
        q.alt = 85.0;
        q.glat = -20.0;
        Result other;
        f(&q.iyd, &q.sec, &q.alt, &q.glat, &q.glong, &q.stl, &q.f107a, &q.f107, q.ap.data(),
          &q.mass, other.d.data(), other.t.data());
        Point s = p;
        s.mass = mass;
        Result r;
        r.t = {-1.0, -1.0};
        f(&s.iyd, &s.sec, &s.alt, &s.glat, &s.glong, &s.stl, &s.f107a, &s.f107, s.ap.data(),
          &s.mass, r.d.data(), r.t.data());
        EXPECT_EQ(r.t[1], want.t[1]) << (f == &gtd7_ ? "gtd7" : "gts7") << " alt " << alt
                                     << " mass " << mass;
        EXPECT_EQ(r.t[0], want.t[0]);
      }
    }
  }
}

// Temperatures only: mass 0 below 72.5 km writes t alone and gives the same
// temperature as a full evaluation.
TEST(Nrlmsise00, TemperatureOnly) {
  Point p;
  p.alt = 40;
  const Result full = gtd7(p);
  p.mass = 0;
  Result r;
  r.d.fill(-7.0);
  gtd7_(&p.iyd, &p.sec, &p.alt, &p.glat, &p.glong, &p.stl, &p.f107a, &p.f107, p.ap.data(),
        &p.mass, r.d.data(), r.t.data());
  for (double v : r.d) EXPECT_EQ(v, -7.0);
  EXPECT_DOUBLE_EQ(r.t[1], full.t[1]);
  EXPECT_DOUBLE_EQ(r.t[0], full.t[0]);
}

// Mass density is the mass-weighted sum of the species; gtd7d adds
// anomalous oxygen; the metric flag scales by 1e6 (densities) and 1e3.
TEST(Nrlmsise00, MassDensityUnitsAndDrag) {
  const msistest::KeepSettings keep;
  Point p;
  p.alt = 550;
  const Result r = gtd7(p);
  const double sum = 1.66e-24 * (4 * r.d[0] + 16 * r.d[1] + 28 * r.d[2] + 32 * r.d[3] +
                                 40 * r.d[4] + r.d[6] + 14 * r.d[7]);
  EXPECT_DOUBLE_EQ(r.d[5], sum);
  Result dd;
  gtd7d_(&p.iyd, &p.sec, &p.alt, &p.glat, &p.glong, &p.stl, &p.f107a, &p.f107, p.ap.data(),
         &p.mass, dd.d.data(), dd.t.data());
  EXPECT_DOUBLE_EQ(dd.d[5], sum + 1.66e-24 * 16 * r.d[8]);
  int yes = 1, no = 0;
  meters7_(&yes);
  for (double alt : {550.0, 50.0}) {
    p.alt = alt;
    const Result m = gtd7(p);
    meters7_(&no);
    const Result c = gtd7(p);
    meters7_(&yes);
    for (int i = 0; i < 9; ++i)
      EXPECT_NEAR(m.d[i], c.d[i] * (i == 5 ? 1e3 : 1e6), 1e-12 * m.d[i]) << alt << " " << i;
  }
  meters7_(&no);
}

// ghp7 finds the altitude of a pressure level; gtd7 there reproduces the
// pressure through the ideal gas law p = n k T.
TEST(Nrlmsise00, Ghp7RoundTrip) {
  for (double press : {1000.0, 100.0, 1.0, 1e-2, 1e-4, 1e-6, 1e-8}) {
    Point p;
    double alt = 0, d[9], t[2], pr = press;
    msistest::begin_capture();
    ghp7_(&p.iyd, &p.sec, &alt, &p.glat, &p.glong, &p.stl, &p.f107a, &p.f107, p.ap.data(), d, t,
          &pr);
    EXPECT_EQ(msistest::end_capture(), "") << press;
    p.alt = alt;
    const Result r = gtd7(p);
    const double n = r.d[0] + r.d[1] + r.d[2] + r.d[3] + r.d[4] + r.d[6] + r.d[7];
    EXPECT_NEAR(std::log10(1.3806e-19 * n * r.t[1]), std::log10(press), 0.00043) << press;
  }
}

TEST(Nrlmsise00, Ghp7NotConvergingMessage) {
  Point p;
  double alt = 0, d[9], t[2], pr = std::nan("");
  msistest::begin_capture();
  ghp7_(&p.iyd, &p.sec, &alt, &p.glat, &p.glong, &p.stl, &p.f107a, &p.f107, p.ap.data(), d, t,
        &pr);
  const std::string out = msistest::end_capture();
  EXPECT_EQ(out.rfind(" GHP7 NOT CONVERGING FOR PRESS", 0), 0u) << out;
  EXPECT_EQ(out.size(), std::string(" GHP7 NOT CONVERGING FOR PRESS").size() + 24 + 1) << out;
}

TEST(Nrlmsise00, InvalidMassMessage) {
  Point p;
  p.mass = 99;
  msistest::begin_capture();
  const Result r = gtd7(p);
  EXPECT_EQ(msistest::end_capture(), " MASS   99  NOT VALID\n");
  for (double v : r.d) EXPECT_EQ(v, 0.0);
  EXPECT_GT(r.t[0], 500.0);  // the exospheric temperature is still there
}

TEST(Nrlmsise00, Glob7sWrongParameterSetStops) {
  double p[100] = {};
  p[99] = 3.0;
  const kest_test::Outcome o = kest_test::in_child([&] { glob7s_(p); });
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, " WRONG PARAMETER SET FOR GLOB7S       2.0       3.0\n");
}

// glob7s accepts a set with 0 in word 100 and marks it with 2.
TEST(Nrlmsise00, Glob7sMarksSet) {
  Point p;
  gtd7(p);  // leaves the expansion values of a point
  double set[100];
  std::copy(kest::parm7.tlow_coef[0], kest::parm7.tlow_coef[0] + 100, set);
  const double g = glob7s_(set);
  set[99] = 0.0;
  EXPECT_EQ(glob7s_(set), g);
  EXPECT_EQ(set[99], 2.0);
}

// Switch 15 off from the start: no mixed N2 density exists; the densities
// below 72.5 km stay finite, positive and continuous at 72.5 km.
TEST(Nrlmsise00, NoMixingFromStartGivesFiniteProfile) {
  const msistest::KeepSettings keep;
  auto sv = msistest::all_on();
  sv[14] = 0;
  msistest::set_switches(sv);
  Point above, below;
  above.alt = 72.5;
  below.alt = 72.5 - 1e-7;
  const Result a = gtd7(above), b = gtd7(below);
  EXPECT_NEAR(b.d[2] / a.d[2], 1.0, 1e-6);
  for (double alt : {70.0, 50.0, 10.0}) {
    Point p;
    p.alt = alt;
    const Result r = gtd7(p);
    for (int i : {0, 2, 3, 4, 5}) {
      EXPECT_TRUE(std::isfinite(r.d[i])) << alt;
      EXPECT_GT(r.d[i], 0.0) << alt;
    }
  }
}

// The longitude terms vanish for a longitude of -1000 or less; the 3-hour
// mode leaves T9 and T13 at 0 for a set without a 3-hour scale.
TEST(Nrlmsise00, Globe7TermEdges) {
  const msistest::KeepSettings keep;
  msistest::set_switches(msistest::all_on());
  double yrd = 172, sec = 29000, lat = 60, lon = -1000, tloc = 16, fa = 150, f = 150;
  double ap[7] = {10, 12, 14, 16, 18, 20, 22};
  globe7_(&yrd, &sec, &lat, &lon, &tloc, &fa, &f, ap, kest::parm7.tinf_coef);
  EXPECT_EQ(kest::ttest.terms[10], 0.0);
  EXPECT_EQ(kest::ttest.terms[11], 0.0);
  EXPECT_EQ(kest::ttest.terms[12], 0.0);
  EXPECT_NE(kest::ttest.terms[8], 0.0);
  lon = -70;
  auto sv = msistest::all_on();
  sv[8] = -1;
  msistest::set_switches(sv);
  globe7_(&yrd, &sec, &lat, &lon, &tloc, &fa, &f, ap, kest::parm7.tinf_coef);
  const double apt = kest::lpoly.apt[0];
  EXPECT_NE(kest::ttest.terms[8], 0.0);
  EXPECT_NE(kest::ttest.terms[12], 0.0);
  globe7_(&yrd, &sec, &lat, &lon, &tloc, &fa, &f, ap, kest::parm7.dens_coef[8]);
  EXPECT_EQ(kest::ttest.terms[8], 0.0);
  EXPECT_EQ(kest::ttest.terms[12], 0.0);
  EXPECT_EQ(kest::lpoly.apt[0], apt);
  // G is the constant plus the switched terms.
  double g = globe7_(&yrd, &sec, &lat, &lon, &tloc, &fa, &f, ap, kest::parm7.tinf_coef);
  double sum = kest::parm7.tinf_coef[30];
  for (int i = 0; i < 14; ++i) sum += std::fabs(kest::csw.sw[i]) * kest::ttest.terms[i];
  EXPECT_EQ(g, sum);
}

// What another generation writes into the shared records between two calls
// does not change NRLMSISE-00's results.
TEST(Nrlmsise00, SharedRecordsDoNotLeakIn) {
  for (double alt : {400.0, 100.0, 50.0}) {
    Point p;
    p.alt = alt;
    const Result first = gtd7(p);
    // Scribble over every shared working record, as another generation's
    // evaluation at another point would.
    for (auto& col : kest::lpoly.plg)
      for (double& v : col) v = 0.37;
    kest::lpoly.ctloc = kest::lpoly.stloc = kest::lpoly.c2tloc = 0.1;
    kest::lpoly.s2tloc = kest::lpoly.c3tloc = kest::lpoly.s3tloc = 0.2;
    kest::lpoly.yday = 3;
    kest::lpoly.apdf = kest::lpoly.apt[0] = kest::lpoly.dfa = 11;
    kest::lpoly.xlong = 17;
    kest::gts3c.t_lb = 355;
    kest::gts3c.g0 = 9;
    kest::dmix.dm_n2 = 1e3;
    const Result again = gtd7(p);
    EXPECT_EQ(first.d, again.d) << alt;
    EXPECT_EQ(first.t, again.t) << alt;
  }
}

// Switch 2 off: gravity of latitude 45 everywhere. The marker words of the
// lower-atmosphere sets stay 2 after evaluations.
TEST(Nrlmsise00, GravityWithoutLatitudeAndMarkers) {
  const msistest::KeepSettings keep;
  auto sv = msistest::all_on();
  sv[1] = 0;
  msistest::set_switches(sv);
  for (double lat : {-80.0, 10.0, 70.0}) {
    Point p;
    p.glat = lat;
    p.alt = 30;
    gtd7(p);
    EXPECT_EQ(kest::parmb.gsurf, 980.616 * (1.0 - 0.0026373 * std::cos(2 * 1.74533e-2 * 45.0)));
  }
  for (const auto& set : kest::parm7.tlow_coef) EXPECT_EQ(set[99], 2.0);
  for (const auto& set : kest::parm7.tmid_coef) EXPECT_EQ(set[99], 2.0);
}

// The expected values below come from the reference evaluator
// tests/reference/atmosphere/msis_reference.py, written apart from the
// library's code from the models' published formulas and coefficients
// (data/msis), carrying its state from call to call as the models do;
// msistest::near gives the tolerance. Running the evaluator checks every
// value of these tables.

namespace {

using RefPoint = msistest::DriverRefPoint<9>;

// Daily Ap. The first point, 32.5 km, is the top node of the lowest spline
// section and the first evaluation of the process (each test runs in its own).
const RefPoint kDaily[] = {
    {172, 29000, 32.5, 60, -70, 150, 150,
     {4, 4, 4, 4, 4, 4, 4},
     {1455669061381.19, 0, 2.1691697185714646e+17, 5.819231604011668e+16, 2594652358869257.5, 1.3345771262242652e-05, 0, 0, 0},
     {1027.3184649, 244.6872058740768}},
    {15, 3600, 0, -90, 0, 70, 65,
     {3, 3, 3, 3, 3, 3, 3},
     {145115740813656.03, 0, 2.1624466646448673e+19, 5.801195667242786e+18, 2.586610577914958e+17, 0.0013304407813767454, 0, 0, 0},
     {1027.3184649, 261.4562304370967}},
    {81, 43200, 10, 25, 350, 180, 200,
     {12, 12, 12, 12, 12, 12, 12},
     {46946462704899.48, 0, 6.995741545601586e+18, 1.8767475844385375e+18, 8.367956249771338e+16, 0.00043041153339929734, 0, 0, 0},
     {1027.3184649, 230.2481346962667}},
    {300, 80000, 45, -45, -170, 220, 250,
     {30, 30, 30, 30, 30, 30, 30},
     {232485251579.14572, 0, 3.4643861102705184e+16, 9293908618022720, 414392544580008.06, 2.1314562985052873e-06, 0, 0, 0},
     {1027.3184649, 266.2107764958394}},
    {190, 50000, 62.5, 70, 100, 120, 110,
     {8, 8, 8, 8, 8, 8, 8},
     {33521998443.209957, 0, 4995290884317921, 1340086685535968.8, 59751171912768.81, 3.0733422543984516e-07, 0, 0, 0},
     {1027.3184649, 258.48275510608914}},
    {240, 20000, 68, 89.9, -120, 160, 170,
     {50, 50, 50, 50, 50, 50, 50},
     {13231851811.931286, 0, 1972011734340530.2, 521591016243831.06, 23578222318676.258, 1.209317020164763e-07, 0, 0, 0},
     {1027.3184649, 232.63251769394108}},
    {100, 0, 72.5, 0, 200, 150, 150,
     {20, 20, 20, 20, 20, 20, 20},
     {6947988963.198262, 7028955.542882484, 1024453297851967.2, 265554840499333.12, 12225329454028.234, 6.25346706099713e-08, 7.354910315619147e-31, 60414.771195861955, 4.877240284597206e-63},
     {1027.3184649, 207.21401083345233}},
    {355, 70000, 90, -75, 45, 90, 95,
     {100, 100, 100, 100, 100, 100, 100},
     {448960318.79219234, 122067086368.45074, 70156369315409.54, 17990861341480.84, 811410143672.4247, 4.273665438890814e-09, 71756557.43097603, 132741.7407893585, 4.5223617884306876e-49},
     {1027.3184649, 132.88463237754672}},
    {120, 10000, 123.435, 35, -30, 200, 230,
     {15, 15, 15, 15, 15, 15, 15},
     {20985377.10941279, 60625283858.67813, 254838230903.59546, 23832176228.189606, 1073604612.0352094, 1.4792543523182502e-11, 1728750.2051448838, 2592572.589408043, 2.3240882759226964e-31},
     {1027.3184649, 432.7639182075849}},
    {200, 60000, 200, -60, 300, 250, 280,
     {150, 150, 150, 150, 150, 150, 150},
     {9953136.988816686, 5786820273.846933, 5991391249.134676, 239218942.4391829, 7004325.199457752, 4.4860107351497295e-13, 28032.157557064646, 137036531.98011696, 1.2326289304527924e-08},
     {1357.4010062837651, 1228.976950785235}},
    {280, 40000, 300, 90, -150, 140, 120,
     {60, 60, 60, 60, 60, 60, 60},
     {3857239.8748264005, 522347800.93171793, 309413366.5024096, 14250452.392787432, 167098.00580001733, 2.916835582186277e-14, 47372.353884873286, 5141777.302842328, 15.763667593652086},
     {1200.9616355391481, 1182.0739638951102}},
    {50, 85000, 500, 10, 120, 100, 80,
     {6, 6, 6, 6, 6, 6, 6},
     {2531265.9984208182, 3773017.9762741607, 11474.494516629797, 128.01840506959562, 0.034963306177900895, 1.1926611881304228e-16, 247571.40449825057, 55768.04810006329, 4737.472952979998},
     {728.3183532816126, 728.3174504753079}},
    {330, 15000, 1000, -30, -179, 280, 300,
     {250, 250, 250, 250, 250, 250, 250},
     {1006428.0039203186, 5661691.639250329, 40875.90577264118, 89.78751557126171, 0.5947542839453146, 1.7992598741138206e-16, 6882.698980491396, 901576.1248593304, 300588.2975991791},
     {1909.4425281399438, 1909.387779891673}},
};
const RefPoint kHistory[] = {
    {172, 29000, 20, 60, -70, 150, 150,
     {30, 50, 80, 120, 60, 40, 20},
     {9902439631881.53, 0, 1.4756150803313997e+18, 3.958632576005046e+17, 1.7650569783384038e+16, 9.078690876335814e-05, 0, 0, 0},
     {1027.3184649, 225.27280295867098}},
    {60, 7200, 55, -80, 30, 140, 160,
     {5, 3, 9, 15, 12, 8, 6},
     {65983774616.651146, 0, 9832592421774586, 2637789568989468.5, 117612554253056.7, 6.049481894034697e-07, 0, 0, 0},
     {1027.3184649, 262.95847870148845}},
    {150, 40000, 110, 75, -100, 90, 85,
     {100, 200, 150, 90, 60, 40, 20},
     {6056872.3248136295, 21991002454.630917, 661286670782.7295, 143959341502.15033, 5598330253.153512, 3.933958534712128e-11, 4006008.1797672627, 156924.9386478187, 3.1967067037584756e-37},
     {1027.3184649, 434.0774566357139}},
    {270, 70000, 400, 5, 170, 210, 230,
     {30, 50, 80, 120, 60, 40, 20},
     {9418243.56882751, 372950263.3850861, 19229588.036340486, 189662.56140411424, 1579.672999988506, 1.0965116250191772e-14, 38999.249606492645, 4001048.242445559, 1221.8104618553152},
     {1093.1960764539099, 1092.4915022042553}},
    {10, 500, 800, -89, 250, 75, 70,
     {2, 3, 4, 2, 3, 4, 2},
     {61770.79640305774, 20438.726593576153, 7.476979448067399, 0.029323317712713536, 2.1013798094580663e-06, 1.0820720936197142e-18, 65548.91197370554, 856.3315620809814, 26063.274920017102},
     {868.034615597904, 868.0346046937642}},
};

}  // namespace

TEST(Nrlmsise00Reference, DailyAp) { msistest::check_driver_points(&nrlmsise00_, 1, kDaily); }

TEST(Nrlmsise00Reference, ApHistory) { msistest::check_driver_points(&nrlmsise00_, 2, kHistory); }

namespace {

// One call of gtd7_ (or gtd7d_) at the given point, compared with the
// expected densities and temperatures.
struct EntryCase {
  bool drag;  // gtd7d_: mass density with anomalous oxygen
  int iyd;
  double sec, alt, glat, glong, stl, f107a, f107;
  std::array<double, 9> d;
  std::array<double, 2> t;
};

void check_entry(const EntryCase& c, const char* what) {
  double ap[7] = {10, 20, 40, 80, 30, 15, 9};
  int iyd = c.iyd, mass = 48;
  double sec = c.sec, alt = c.alt, glat = c.glat, glong = c.glong, stl = c.stl;
  double f107a = c.f107a, f107 = c.f107, d[9] = {}, t[2] = {};
  (c.drag ? gtd7d_ : gtd7_)(&iyd, &sec, &alt, &glat, &glong, &stl, &f107a, &f107, ap, &mass, d,
                            t);
  for (int k = 0; k < 9; ++k)
    EXPECT_TRUE(near(d[k], c.d[k])) << what << " density " << k + 1 << ": " << d[k] << " vs "
                                    << c.d[k];
  for (int k = 0; k < 2; ++k)
    EXPECT_TRUE(near(t[k], c.t[k])) << what << " temperature " << k + 1 << ": " << t[k]
                                    << " vs " << c.t[k];
}

// Switch settings with values 0, 2, 3, 0.5 and -1 (3-hour Ap), then switch 9
// set to 0 after -1: the Ap terms are off but the longitude-Ap term keeps its
// 3-hour form. Then all switches on again: longitude -1000 (no longitude and

}  // namespace

// Switch settings with values 0, 2, 3, 0.5 and -1 (3-hour Ap), then switch 9
// set to 0 after -1: the Ap terms are off but the longitude-Ap term keeps its
// 3-hour form. Then all switches on again: longitude -1000 (no longitude and
// UT terms) with a negative local time, and gtd7d at 600 km.
TEST(Nrlmsise00Reference, SwitchSettingsAndVariants) {
  const msistest::KeepSettings keep;
  double sv[25];
  for (double& s : sv) s = 1.0;
  sv[1] = 0.0;   // no latitude-independent term; gravity at 45 degrees
  sv[4] = 3.0;   // main switch on, cross terms off
  sv[6] = 2.0;   // main switch off, cross terms on
  sv[8] = -1.0;  // 3-hour Ap history
  sv[13] = 0.5;
  tselec7_(sv);
  check_entry({false, 45, 30000, 50, -70, 10, 30.7, 130, 140,
               {165841390406.61993, 0, 2.471290568025785e+16, 6629731206842773, 295603421294404.25, 1.5204563460866535e-06, 0, 0, 0},
               {1027.3184649, 271.55318720067385}},
              "3-hour Ap, mixed switches, 50 km");
  check_entry({false, 45, 30000, 300, -70, 10, 30.7, 130, 140,
               {1087764.9293545226, 413728485.31998605, 276578970.6995798, 11254507.758098302, 152891.7830716154, 2.4669151848906188e-14, 69900.52140406027, 9027644.58641604, 22.516665421764138},
               {1294.6304615915299, 1240.3776574994338}},
              "3-hour Ap, mixed switches, 300 km");
  for (double& s : sv) s = 1.0;
  sv[8] = 0.0;
  tselec7_(sv);
  check_entry({false, 45, 30000, 300, -70, 10, 30.7, 130, 140,
               {1884101.1630547685, 414812066.33779943, 182297310.67035693, 6132450.402270873, 60514.875981763056, 1.994849143853343e-14, 86749.10977279984, 4968828.238578411, 66.28251254853886},
               {1107.5655067485723, 1088.1332236205135}},
              "switch 9 = 0 after -1, 300 km");
  check_entry({false, 45, 30000, 25, -70, 10, 30.7, 130, 140,
               {4301855752081.927, 0, 6.410423549309056e+17, 1.7197243255731405e+17, 7667828128506027, 3.9439996626688016e-05, 0, 0, 0},
               {1027.3184649, 231.38354425548758}},
              "switch 9 = 0 after -1, 25 km");
  for (double& s : sv) s = 1.0;
  tselec7_(sv);
  check_entry({false, 210, 50000, 150, 40, -1000, -3.5, 170, 160,
               {4410719.116554582, 12849804516.32862, 30790345094.30133, 1834634094.64952, 74324758.71386673, 1.8753030913848623e-12, 293463.85610757594, 19636060.10023061, 9.710273142175266e-21},
               {1144.5475896329274, 733.8985871089762}},
              "longitude -1000, 150 km");
  check_entry({true, 210, 50000, 600, 40, 75, 18, 170, 160,
               {656558.8127738489, 11283169.402199497, 177446.71218653905, 1282.3730396353176, 2.257414070386289, 3.260408046311156e-16, 37566.93351055305, 545396.6081915874, 35651.49763887656},
               {1255.4219990659112, 1254.4162857330616}},
              "gtd7d, 600 km");
}

// ghp7: altitude of a pressure level, all switches on.
TEST(Nrlmsise00Reference, PressureLevels) {
  const double cases[][2] = {{1e-3, 92.0299199408974}, {10.0, 31.84711596748234}, {1013.25, 0.11911601087127707}};
  for (const auto& c : cases) {
    int iyd = 210;
    double sec = 50000, glat = 40, glong = 75, stl = 18, f107a = 170, f107 = 160;
    double ap[7] = {10, 20, 40, 80, 30, 15, 9}, d[9] = {}, t[2] = {}, alt = 0.0, press = c[0];
    ghp7_(&iyd, &sec, &alt, &glat, &glong, &stl, &f107a, &f107, ap, d, t, &press);
    EXPECT_NEAR(alt, c[1], 1e-11 * std::fabs(c[1])) << press << " mb";
  }
}

// A thermosphere entry as the very first model call of the process (see
// msistest::check_first_thermosphere_call), for gts7 at the release test
// point at 400 km (published 1250.54 K and He 6.665E+05 cm-3); the exospheric
// temperature and He 6.665177E+05 to seven digits are those of the reference
// evaluator. Each test runs in its own process.
TEST(Nrlmsise00Reference, FirstThermosphereCallRunsWithSwitchesOn) {
  if (kest_test::rerun_alone_unless_first()) return;
  msistest::check_first_thermosphere_call(&gts7_, &gtd7_, 1250.5399435607994, 6.665177e5);
}

// Each parameter switch of the MSIS generations (15 to 22) governs its own
// quantity: turbopause mixing and corrections, exospheric temperature,
// lower-boundary temperature, lower-thermosphere nodes, lower-boundary
// gradient, middle-atmosphere nodes, lower-boundary densities, stratosphere
// nodes. With every switch on, a switch read at the wrong index goes
// unnoticed; here each is turned off alone, at an altitude where its quantity
// acts.
namespace {

// Densities He, O, N2, O2, Ar, mass density, H, N, anomalous O; temperatures.
const msistest::SwitchRow kNrlmsise00[] = {
    {15, 100.0, {40202656.44930518, 755461434620.0255, 9635499009210.0, 2791205245802.267, 236473976036.10107, 6.321002230285724e-10, 150821.47092898644, 8873128879.845045, 1.600806484067702e-42}, {1027.3184649, 218.2112960564899}},
    {16, 400.0, {2764025.5040811556, 167082078.98874128, 12349261.005266123, 152140.7124884202, 1349.719339332691, 5.146252058864355e-15, 37582.7167313397, 4645935.315414259, 10705.518660827307}, {1027.3184649, 1026.971930371126}},
    {17, 400.0, {3019165.7548438557, 273913019.72685546, 31506609.51488408, 449813.1128304708, 5272.790152723583, 8.948337613422276e-15, 36754.761378864125, 7075221.165638383, 10705.518660827312}, {1200.2910183650877, 1198.606683297134}},
    {18, 100.0, {140551393.4243315, 548239852210.711, 13250496536815.336, 2599613161693.7183, 136513942587.52643, 7.776012855622231e-10, 19663409.602212846, 568710.6462840505, 2.054125825104215e-42}, {1027.3184649, 183.23448000000005}},
    {19, 400.0, {2751260.385344795, 205127422.31023854, 19805196.621178884, 266725.83289617253, 2755.932445886449, 6.528191431030087e-15, 34991.83641343137, 5455405.763888564, 10705.518660827312}, {1200.2910183650877, 1194.511962825156}},
    {20, 50.0, {119776451194.33139, 0.0, 1.7848524628405208e+16, 4788223702062265.0, 213495127342668.9, 1.0981267395530107e-06, 0.0, 0.0, 0.0}, {1027.3184649, 264.9004963029429}},
    {21, 400.0, {3659922.18862576, 188141538.5762254, 17718486.79873782, 169065.249118293, 1553.085520512944, 5.9194310563462486e-15, 75549.98662454842, 2810901.813010725, 2724.592246995071}, {1200.2910183650877, 1198.2813350445388}},
    {22, 20.0, {10494556592061.299, 0.0, 1.563849570845051e+18, 4.195339243706018e+17, 1.8705986641663076e+16, 9.621551731230653e-05, 0.0, 0.0, 0.0}, {1027.3184649, 211.74881699999997}},
};

}  // namespace

TEST(MsisParameterSwitches, Nrlmsise00) {
  msistest::check_switch_rows(&gtd7_, &tselec7_, 9, kNrlmsise00);
}
