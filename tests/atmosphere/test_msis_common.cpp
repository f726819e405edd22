// The computations the MSIS generations share (atmosphere/msis_common.cpp)
// through each generation's public routines: the switch setters and the
// input-change cache, gravity by latitude, the cubic splines and the profile
// routines, the turbopause blend and the chemistry corrections, the magnetic
// activity functions of the expansions and their date code, and the message
// texts of the shared routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "atmosphere/atmosphere_state.hpp"
#include "fresh_process.hpp"
#include "kest/atmosphere.h"
#include "msis_test_util.hpp"

using msistest::Point;
using msistest::Result;

namespace {

using Globe = double (*)(double*, double*, double*, double*, double*, double*, double*, double*,
                         double*);
using msistest::Setter;

struct Gen {
  const char* name;
  Globe globe;
  Setter setter;
};
const Gen kGens[3] = {{"globe7", &globe7_, &tselec7_},
                      {"globe6", &globe6_, &tselec5_},
                      {"globe5", &globe5_, &tselec_}};

void set_switches(Setter setter, double sw9) {
  std::array<double, 25> sv;
  sv.fill(1.0);
  sv[8] = sw9;
  setter(sv.data());
}

// Weight of history slot j (2..7) in the normalised 3-hour sum for the decay
// e per 3 hours: slots 2 to 5 are the current and the three preceding 3-hour
// values (weights 1, e, e^2, e^3); slots 6 and 7 are means of the next two
// runs of eight values (weights e^4 (1 + e + ... + e^7) and e^12 (1 + ... +
// e^7)). The normalisation is 1 + sqrt(e) (1 + e + ... + e^18).
double slot_weight(int j, double e) {
  double run8 = 0.0, run19 = 0.0;
  for (int k = 0; k < 8; ++k) run8 += std::pow(e, k);
  for (int k = 0; k < 19; ++k) run19 += std::pow(e, k);
  const double w[6] = {1.0, e, e * e, e * e * e, std::pow(e, 4) * run8, std::pow(e, 12) * run8};
  return w[j - 2] / (1.0 + std::sqrt(e) * run19);
}

}  // namespace

// With p(26) = 1 the Ap function is linear, g(ap) = ap - 4, so one history
// slot raised to 5 (the others at 4) gives that slot's weight. p(52) =
// ln 2 / 10800 s with p(139) = 0 makes the decay 1/2 per 3 hours. The daily
// Ap (slot 1) takes no part.
TEST(MsisActivity, ThreeHourHistoryWeights) {
  const msistest::KeepSettings keep;
  for (const Gen& g : kGens) {
    set_switches(g.setter, -1.0);
    for (int j = 1; j <= 7; ++j) {
      std::array<double, 150> p{};
      p[50] = 1.0;                          // p(51): scale of the history term
      p[51] = std::log(2.0) / 10800.0;      // p(52): decay 1/2 per 3 hours
      p[25] = 1.0;                          // p(26): linear Ap function
      std::array<double, 7> ap;
      ap.fill(4.0);
      ap[j - 1] = (j == 1) ? 90.0 : 5.0;
      double yrd = 172, sec = 29000, lat = 60, lon = -70, tloc = 16, fa = 150, f = 150;
      const double got = g.globe(&yrd, &sec, &lat, &lon, &tloc, &fa, &f, ap.data(), p.data());
      const double want = (j == 1) ? 0.0 : slot_weight(j, 0.5);
      EXPECT_NEAR(got, want, 1e-13) << g.name << " slot " << j;
    }
  }
  // Hand values for e = 1/2: normalisation 1 + 2 (1 - 2^-19) / sqrt(2).
  const double norm = 1.0 + 2.0 * (1.0 - std::ldexp(1.0, -19)) / std::sqrt(2.0);
  EXPECT_NEAR(slot_weight(2, 0.5), 1.0 / norm, 1e-15);
  EXPECT_NEAR(slot_weight(6, 0.5), 0.0625 * 1.9921875 / norm, 1e-15);
  EXPECT_NEAR(slot_weight(7, 0.5), std::ldexp(1.0, -12) * 1.9921875 / norm, 1e-15);
}

// MSISE-90 and MSIS-86 also form the history with a second decay, p(54) of
// the thermospheric set, which their lower-atmosphere expansions read: here
// 1/4 per 3 hours.
TEST(MsisActivity, SecondDecayOfTheOlderGenerations) {
  const msistest::KeepSettings keep;
  struct Lower {
    const char* name;
    Globe globe;
    Setter setter;
    double (*lower)(double*);
    int word;  // the lower expansion's coefficient of the history term
    int size;
  } gens[] = {{"glob6s", &globe6_, &tselec5_, &glob6s_, 51, 100},
              {"glob5l", &globe5_, &tselec_, &glob5l_, 3, 25}};
  for (const Lower& g : gens) {
    set_switches(g.setter, -1.0);
    for (int j = 2; j <= 7; ++j) {
      std::array<double, 150> p{};
      p[50] = 1.0;
      p[51] = std::log(2.0) / 10800.0;
      p[53] = std::log(4.0) / 10800.0;  // p(54): second decay 1/4 per 3 hours
      p[25] = 1.0;
      std::array<double, 7> ap;
      ap.fill(4.0);
      ap[j - 1] = 5.0;
      double yrd = 172, sec = 29000, lat = 60, lon = -70, tloc = 16, fa = 150, f = 150;
      g.globe(&yrd, &sec, &lat, &lon, &tloc, &fa, &f, ap.data(), p.data());
      std::array<double, 100> q{};
      q[g.word - 1] = 1.0;
      EXPECT_NEAR(g.lower(q.data()), slot_weight(j, 0.25), 1e-13) << g.name << " slot " << j;
    }
  }
}

// Daily Ap function apdf = apd + (p45 - 1)(apd + (exp(-p44 apd) - 1)/p44),
// apd = Ap - 4, with p(33) = 1 the only term weight; a negative p(44) is
// taken as 1e-5.
TEST(MsisActivity, DailyApFunction) {
  const msistest::KeepSettings keep;
  struct Row {
    double ap, p44, p45, apdf;
  } rows[] = {
      {24, 0.1, 2.0, 40.0 + (std::exp(-2.0) - 1.0) / 0.1},  // 31.35335...
      {24, 0.1, 1.0, 20.0},                                 // p45 = 1: linear
      {4, 0.1, 3.0, 0.0},                                   // quiet: 0
      {24, -0.5, 2.0, 40.0 + (std::exp(-2e-4) - 1.0) / 1e-5},
  };
  EXPECT_NEAR(rows[0].apdf, 31.353352832366127, 1e-12);
  for (const Gen& g : kGens) {
    set_switches(g.setter, 1.0);
    for (const Row& r : rows) {
      std::array<double, 150> p{};
      p[32] = 1.0;  // p(33)
      p[43] = r.p44;
      p[44] = r.p45;
      std::array<double, 7> ap;
      ap.fill(500.0);  // the history slots take no part
      ap[0] = r.ap;
      double yrd = 172, sec = 29000, lat = 60, lon = -70, tloc = 16, fa = 150, f = 150;
      EXPECT_NEAR(g.globe(&yrd, &sec, &lat, &lon, &tloc, &fa, &f, ap.data(), p.data()), r.apdf,
                  1e-10)
          << g.name << " Ap " << r.ap << " p44 " << r.p44 << " p45 " << r.p45;
    }
  }
}

// The date code year x 1000 + day: only the day enters the expansions; the
// year part is split off.
TEST(MsisActivity, DateCodeSplit) {
  const msistest::KeepSettings keep;
  for (const Gen& g : kGens) {
    set_switches(g.setter, 1.0);
    std::array<double, 150> p{};
    std::array<double, 7> ap{4, 4, 4, 4, 4, 4, 4};
    double sec = 29000, lat = 60, lon = -70, tloc = 16, fa = 150, f = 150;
    for (double yrd : {90123.0, 123.0}) {
      g.globe(&yrd, &sec, &lat, &lon, &tloc, &fa, &f, ap.data(), p.data());
      EXPECT_EQ(kest::lpolyi.year_part, yrd > 1000 ? 90 : 0) << g.name;
      EXPECT_EQ(kest::lpoly.yday, 123.0) << g.name;
    }
  }
}

// The blend returns the diffusive density unchanged far above the
// turbopause (ylog below -10) and the mixed one far below it (above 10), in
// every generation.
TEST(MsisActivity, BlendBeyondItsLimits) {
  double (*blends[3])(double*, double*, double*, double*, double*) = {&dnet7_, &dnet6_, &dnet_};
  for (auto blend : blends) {
    double zhm = 28, xmm = 28.95, xm = 4;
    const double a = zhm / (xmm - xm);
    for (double ylog : {-10.5, 10.5}) {
      double dd = 2.5e9, dm = 2.5e9 * std::exp(ylog / a);
      const double v = blend(&dd, &dm, &zhm, &xmm, &xm);
      EXPECT_EQ(v, ylog < 0 ? dd : dm) << ylog;
    }
  }
  // The corrections at e = (alt - zh)/h1 = 70 exactly still use the formula
  // (with a huge r the factor is visibly not 1); beyond 70 exactly 1.
  double (*cors[2])(double*, double*, double*, double*) = {&ccor7_, &ccor_};
  for (auto cor : cors) {
    double zh = 0, h1 = 1, r = 1e31, at = 70, beyond = 70.5;
    EXPECT_NEAR(cor(&at, &r, &h1, &zh), std::exp(1e31 / (1 + std::exp(70.0))), 1e-9);
    EXPECT_EQ(cor(&beyond, &r, &h1, &zh), 1.0);
  }
}

// The expansions G of the three MSIS generations with a year-and-day that is
// not a number, infinite or beyond the 32-bit year range: no trap and no
// out-of-range conversion of its year part; such a date code names no day,
// and G is the fill value.

TEST(MsisHostile, YearAndDayBeyondTheIntegers) {
  const msistest::KeepSettings keep;
  prmsg5_();  // MSIS-86 coefficients, zero until loaded
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const double cases[] = {nan, inf, -inf, 1e300, -1e300, 3e12, -2.2e12};
  using Globe = double (*)(double*, double*, double*, double*, double*, double*, double*, double*, double*);
  struct Generation {
    const char* name;
    Globe globe;
    double* coef;
  } generations[] = {{"globe7", &globe7_, kest::parm7.tinf_coef},
                     {"globe6", &globe6_, kest::parm6.tinf_coef},
                     {"globe5", &globe5_, kest::parm5.tinf_coef}};
  for (const Generation& g : generations)
    for (const double c : cases) {
      double yrd = c, sec = 29000, lat = 60, lon = -70, tloc = 16, fa = 150, f = 150;
      double ap[7] = {4, 4, 4, 4, 4, 4, 4};
      EXPECT_EQ(g.globe(&yrd, &sec, &lat, &lon, &tloc, &fa, &f, ap, g.coef), KEST_FILL)
          << g.name << " " << c;
    }
}

// A spline section without nodes: the profile routines read no node of the
// caller's empty arrays and give the fill value, as density and temperature.
TEST(MsisHostile, ProfilesWithoutNodes) {
  double alt = 50.0, dlb = 1.0, tinf = 1000.0, tlb = 400.0, xm = 28.0, alpha = 0.0, zlb = 120.0, s2 = 0.02;
  double tg[2] = {0.0, 0.0}, g3[2] = {0.0, 0.0}, g2[2] = {0.0, 0.0};
  double z5[5] = {72.5, 55.0, 45.0, 32.5, 20.0}, t5[5] = {200.0, 250.0, 260.0, 230.0, 220.0};
  // An altitude that is not a number is not below the joining altitude: the
  // spline section, never set up, is not integrated.
  for (auto densu : {&densu7_, &densu6_}) {
    double nan_alt = std::nan(""), tz = 0.0;
    int five = 5;
    double zn[5] = {123.435, 110.0, 100.0, 90.0, 72.5}, tn[5] = {400.0, 300.0, 250.0, 200.0, 190.0};
    EXPECT_TRUE(std::isnan(densu(&nan_alt, &dlb, &tinf, &tlb, &xm, &alpha, &tz, &zlb, &s2, &five, zn, tn, tg)));
  }
  for (int empty : {0, -3}) {
    for (auto densu : {&densu7_, &densu6_}) {
      double tz = 0.0;
      EXPECT_EQ(densu(&alt, &dlb, &tinf, &tlb, &xm, &alpha, &tz, &zlb, &s2, &empty, nullptr, nullptr, tg), -1.0e31);
      EXPECT_EQ(tz, -1.0e31);
    }
    int five = 5;
    for (auto densm : {&densm7_, &densm6_}) {
      double d0 = 1.0, tz = 0.0;
      // No upper nodes; then upper nodes but no lower ones at 10 km.
      EXPECT_EQ(densm(&alt, &d0, &xm, &tz, &five, z5, t5, g3, &empty, nullptr, nullptr, g2), -1.0e31);
      EXPECT_EQ(tz, -1.0e31);
      double low = 10.0;
      EXPECT_EQ(densm(&low, &d0, &xm, &tz, &empty, nullptr, nullptr, g3, &five, z5, t5, g2), -1.0e31);
      EXPECT_EQ(tz, -1.0e31);
    }
  }
}

// Sections of more than 100 nodes are splines of their first 100. Through
// points on the line y = 2x + 1 with free ends the spline is that line, so
// past node 100 value and integral follow it exactly: y = 2x + 1 and the
// integral from 0, x^2 + x. Formerly the second derivatives beyond node 100,
// which the spline never sets, were read.
TEST(MsisHostile, SplinesOfMoreThan100Nodes) {
  constexpr int n = 150;
  constexpr double unset = 7.25e77;
  using Spline = void (*)(double*, double*, int*, double*, double*, double*);
  using Eval = void (*)(double*, double*, double*, int*, double*, double*);
  struct Family {
    Spline spline;
    Eval splint, splini;
  } families[] = {{&spline7_, &splint7_, &splini7_}, {&spline6_, &splint6_, &splini6_}};
  for (const Family& f : families) {
    std::vector<double> x(n), y(n), y2(n, unset);
    for (int i = 0; i < n; ++i) {
      x[i] = i;
      y[i] = 2.0 * i + 1.0;
    }
    int nn = n;
    double free_end = 1e30;
    f.spline(x.data(), y.data(), &nn, &free_end, &free_end, y2.data());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(y2[i], 0.0) << i;
    for (int i = 100; i < n; ++i) EXPECT_EQ(y2[i], unset) << i;
    for (double at : {50.25, 120.5, 149.0}) {
      double v = 0, integral = 0;
      f.splint(x.data(), y.data(), y2.data(), &nn, &at, &v);
      f.splini(x.data(), y.data(), y2.data(), &nn, &at, &integral);
      EXPECT_NEAR(v, 2.0 * at + 1.0, 1e-9) << at;
      EXPECT_NEAR(integral, at * at + at, 1e-7) << at;
    }
  }
}

// Gravity of the international formula at the equator, 45 degrees and the pole.
TEST(Nrlmsise00, Glatf7) {
  struct Row { double lat, gv, reff; } rows[] = {
      {0.0, 978.0298, 6334.94}, {45.0, 980.616, 6356.36}, {90.0, 983.2022, 6377.82}};
  for (auto r : rows) {
    double gv = 0, reff = 0;
    glatf7_(&r.lat, &gv, &reff);
    EXPECT_NEAR(gv, r.gv, 5e-5) << r.lat;
    EXPECT_NEAR(reff, r.reff, 5e-3) << r.lat;
  }
}

// The input cache of a fresh process: both slots start empty.
TEST(Nrlmsise00, Vtst7SlotsAndSwitches) {
  if (kest_test::rerun_alone_unless_first()) return;
  const msistest::KeepSettings keep;
  int iyd = 100, slot1 = 1, slot2 = 2;
  double sec = 0, glat = 10, glong = 20, stl = 1, fa = 150, f = 150;
  double ap[7] = {4, 4, 4, 4, 4, 4, 4};
  msistest::set_switches(msistest::all_on());
  EXPECT_EQ(vtst7_(&iyd, &sec, &glat, &glong, &stl, &fa, &f, ap, &slot1), 1.0);
  EXPECT_EQ(vtst7_(&iyd, &sec, &glat, &glong, &stl, &fa, &f, ap, &slot1), 0.0);
  EXPECT_EQ(vtst7_(&iyd, &sec, &glat, &glong, &stl, &fa, &f, ap, &slot2), 1.0);  // own slot
  ap[6] = 5;
  EXPECT_EQ(vtst7_(&iyd, &sec, &glat, &glong, &stl, &fa, &f, ap, &slot1), 1.0);
  auto sv = msistest::all_on();
  sv[24] = 2;  // sw 0, swc 1: still a change
  msistest::set_switches(sv);
  EXPECT_EQ(vtst7_(&iyd, &sec, &glat, &glong, &stl, &fa, &f, ap, &slot1), 1.0);
  EXPECT_EQ(vtst7_(&iyd, &sec, &glat, &glong, &stl, &fa, &f, ap, &slot1), 0.0);
}

TEST(Nrlmsise00, Tselec7Mapping) {
  const msistest::KeepSettings keep;
  std::array<double, 25> sv = msistest::all_on();
  // value -> (sw, swc)
  struct Row { double v, sw, swc; } rows[] = {{2, 0, 1},   {-1, -1, 1}, {3, 1, 0},  {0.5, 0.5, 0},
                                              {0, 0, 0},   {1, 1, 1},   {-2, -0.0, 1}, {-3, -1, 0}};
  for (std::size_t i = 0; i < std::size(rows); ++i) sv[i] = rows[i].v;
  kest::cswi.isw = 0;
  msistest::set_switches(sv);
  EXPECT_EQ(kest::cswi.isw, 64999);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(kest::csw.sw[i], rows[i].sw) << rows[i].v;
    EXPECT_EQ(kest::csw.swc[i], rows[i].swc) << rows[i].v;
  }
  std::array<double, 25> back{};
  tretrv7_(back.data());
  EXPECT_EQ(back, sv);
}

TEST(MsisSwitches, SettersOfTheOlderGenerations) {
  if (kest_test::rerun_alone_unless_first()) return;
  const msistest::KeepSettings keep;
  std::array<double, 25> back{};
  tretrv_(back.data());  // zeros before any tselec call
  for (double v : back) EXPECT_EQ(v, 0.0);
  std::array<double, 25> sv;
  sv.fill(1.0);
  const double vals[] = {2, -1, 3, 0.5, 0, -2};
  for (int i = 0; i < 6; ++i) sv[i] = vals[i];
  // MSISE-90: swc 1 only for |value| 1 or 2.
  tselec5_(sv.data());
  const double sw5[] = {0, -1, 1, 0.5, 0, -0.0}, swc5[] = {1, 1, 0, 0, 0, 1};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(kest::csw.sw[i], sw5[i]);
    EXPECT_EQ(kest::csw.swc[i], swc5[i]);
  }
  tretrv5_(back.data());
  EXPECT_EQ(back, sv);
  // MSIS-86: swc 1 for any non-zero value.
  tselec_(sv.data());
  const double swc86[] = {1, 1, 1, 1, 0, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(kest::csw.swc[i], swc86[i]);
  tretrv_(back.data());
  EXPECT_EQ(back, sv);
  // Each setter keeps its own copy.
  std::array<double, 25> other;
  other.fill(0.25);
  tselec7_(other.data());
  tretrv5_(back.data());
  EXPECT_EQ(back, sv);
}

// With end slopes given, the cubic spline reproduces a cubic polynomial
// exactly; its integral is the polynomial's integral.
TEST(Nrlmsise00, SplineReproducesCubic) {
  auto f = [](double x) { return 0.5 * x * x * x - 2 * x * x + x - 3; };
  auto df = [](double x) { return 1.5 * x * x - 4 * x + 1; };
  auto F = [](double x) { return 0.125 * x * x * x * x - 2.0 / 3 * x * x * x + 0.5 * x * x - 3 * x; };
  double x[5] = {-1.3, 0.0, 0.4, 1.7, 2.385}, y[5], y2[5];
  for (int i = 0; i < 5; ++i) y[i] = f(x[i]);
  int n = 5;
  double yp1 = df(x[0]), ypn = df(x[4]);
  spline7_(x, y, &n, &yp1, &ypn, y2);
  for (double xv : {-1.3, -0.61, 0.4, 1.173, 2.0, 2.385}) {
    double v = 0, vi = 0;
    splint7_(x, y, y2, &n, &xv, &v);
    splini7_(x, y, y2, &n, &xv, &vi);
    EXPECT_NEAR(v, f(xv), 1e-12) << xv;
    EXPECT_NEAR(vi, F(xv) - F(x[0]), 1e-12) << xv;
  }
  // Natural spline: zero second derivatives at both ends.
  double big = 1e30;
  spline7_(x, y, &n, &big, &big, y2);
  EXPECT_EQ(y2[0], 0.0);
  EXPECT_EQ(y2[4], 0.0);
}

// Isothermal atmosphere (tinf = tlb, flat nodes): both the Bates part and the
// spline part of densu7 give the barometric law in geopotential height.
TEST(Nrlmsise00, Densu7IsothermalBarometricLaw) {
  const msistest::KeepSettings keep;
  kest::parmb.gsurf = 979.5;
  kest::parmb.re_eff = 6345.0;
  const double T = 830.0, zlb = 120.0, xm = 16.0, dlb = 3.7e9;
  double zn[5] = {123.435, 110, 100, 90, 72.5}, tn[5] = {0, T, T, T, T}, tgn[2] = {0, 0};
  const double R = 6345.0, glb = 979.5 / std::pow(1 + zlb / R, 2);
  for (double alt : {600.0, 200.0, 123.435, 115.0, 95.0, 80.0}) {
    double a = alt, d = dlb, tinf = T, tlb = T, m = xm, alpha = 0, tz = 0, zl = zlb, s2 = 0.0213;
    int n = 5;
    const double got = densu7_(&a, &d, &tinf, &tlb, &m, &alpha, &tz, &zl, &s2, &n, zn, tn, tgn);
    const double zeta = (alt - zlb) * (R + zlb) / (R + alt);
    EXPECT_NEAR(got / (dlb * std::exp(-xm * glb * zeta / (831.4 * T))), 1.0, 1e-12) << alt;
    EXPECT_NEAR(tz, T, 1e-9) << alt;
  }
  // The spline joins the Bates profile: its top node takes the Bates values.
  EXPECT_EQ(tn[0], T);
  EXPECT_EQ(tgn[0], 0.0);
}

// The Bates temperature profile above za, in closed form.
TEST(Nrlmsise00, Densu7BatesTemperature) {
  const msistest::KeepSettings keep;
  kest::parmb.gsurf = 980.0;
  kest::parmb.re_eff = 6356.0;
  double zn[5] = {123.435, 110, 100, 90, 72.5}, tn[5] = {-1, 240, 195, 187, 213}, tgn[2] = {-1, -2};
  for (double alt : {130.0, 400.0, 1000.0}) {
    double a = alt, d = 1, tinf = 1100, tlb = 386, m = 0, alpha = 0, tz = 0, zl = 120, s2 = 0.02;
    int n = 5;
    const double got = densu7_(&a, &d, &tinf, &tlb, &m, &alpha, &tz, &zl, &s2, &n, zn, tn, tgn);
    const double zeta = (alt - 120) * (6356 + 120) / (6356 + alt);
    EXPECT_NEAR(got, 1100 - (1100 - 386) * std::exp(-0.02 * zeta), 1e-9);
    EXPECT_EQ(got, tz);
  }
  EXPECT_EQ(tn[0], -1.0);  // untouched above za
  EXPECT_EQ(tgn[0], -1.0);
}

// densm7 in an isothermal middle atmosphere: barometric law from 72.5 km down
// through both sections, and below the last node by extrapolation.
TEST(Nrlmsise00, Densm7IsothermalBarometricLaw) {
  const msistest::KeepSettings keep;
  kest::parmb.gsurf = 980.2;
  kest::parmb.re_eff = 6360.0;
  const double T = 250.0, R = 6360.0, xm = 28.95, d0 = 2.2e15;
  double zn2[4] = {72.5, 55, 45, 32.5}, tn2[4] = {T, T, T, T}, tg2[2] = {0, 0};
  double zn3[5] = {32.5, 20, 15, 10, 0}, tn3[5] = {T, T, T, T, T}, tg3[2] = {0, 0};
  const double g72 = 980.2 / std::pow(1 + 72.5 / R, 2);
  for (double alt : {72.5, 60.0, 32.5, 12.0, 0.0, -0.4}) {
    double a = alt, d = d0, m = xm, tz = 0;
    int n3 = 5, n2 = 4;
    const double got = densm7_(&a, &d, &m, &tz, &n3, zn3, tn3, tg3, &n2, zn2, tn2, tg2);
    const double zeta = (alt - 72.5) * (R + 72.5) / (R + alt);
    EXPECT_NEAR(got / (d0 * std::exp(-xm * g72 * zeta / (831.4 * T))), 1.0, 1e-12) << alt;
    EXPECT_NEAR(tz, T, 1e-9);
  }
  // Above the top node: d0 returned, tz untouched.
  double a = 80, d = d0, m = xm, tz = -5;
  int n3 = 5, n2 = 4;
  EXPECT_EQ(densm7_(&a, &d, &m, &tz, &n3, zn3, tn3, tg3, &n2, zn2, tn2, tg2), d0);
  EXPECT_EQ(tz, -5.0);
}

// The corrections and the mixing blend against their closed forms.
TEST(Nrlmsise00, CorrectionsAndBlend) {
  double alt = 105, r = -0.73, h1 = 12.5, zh = 105, h2 = 4.2;
  EXPECT_NEAR(ccor7_(&alt, &r, &h1, &zh), std::exp(r / 2), 1e-15);
  EXPECT_EQ(ccor2_(&alt, &r, &h1, &zh, &h1), ccor7_(&alt, &r, &h1, &zh));
  double far = zh + 70.0001 * h1;
  EXPECT_EQ(ccor7_(&far, &r, &h1, &zh), 1.0);
  far = zh - 70.0001 * h1;
  EXPECT_EQ(ccor7_(&far, &r, &h1, &zh), std::exp(r));
  // One scale far below, the other not: the formula is used.
  double mixed = zh - 71 * h2;
  double h1b = 100;
  EXPECT_NEAR(ccor2_(&mixed, &r, &h1b, &zh, &h2),
              std::exp(r / (1 + 0.5 * (std::exp((mixed - zh) / h1b) + std::exp((mixed - zh) / h2)))),
              1e-15);

  double dd = 3.1e10, dm = 3.1e10, zhm = 28, xmm = 28.95, xm = 16;
  const double a = zhm / (xmm - xm);
  EXPECT_NEAR(dnet7_(&dd, &dm, &zhm, &xmm, &xm) / (dd * std::pow(2.0, 1 / a)), 1.0, 1e-14);
  // (dd^a + dm^a)^(1/a) for unequal densities.
  double dd2 = 1e9, dm2 = 4e9;
  EXPECT_NEAR(dnet7_(&dd2, &dm2, &zhm, &xmm, &xm) / std::pow(std::pow(1e9, a) + std::pow(4e9, a), 1 / a),
              1.0, 1e-12);
}

TEST(Nrlmsise00, Dnet7NonPositiveDensities) {
  double zhm = 28, xmm = 28.95, xm = 4;
  struct Row { double dd, dm, result, dd_after; } rows[] = {
      {0, 0, 1, 1}, {5, 0, 5, 5}, {0, 7, 7, 0}, {-2, 7, 7, -2}, {5, -1, 5, 5}};
  for (auto r : rows) {
    double dd = r.dd, dm = r.dm;
    msistest::begin_capture();
    const double v = dnet7_(&dd, &dm, &zhm, &xmm, &xm);
    const std::string out = msistest::end_capture();
    EXPECT_EQ(out.rfind(" DNET7 LOG ERROR ", 0), 0u) << out;
    EXPECT_EQ(v, r.result);
    EXPECT_EQ(dd, r.dd_after);
  }
}

TEST(Nrlmsise00, SplintBadNodesMessage) {
  double xa[2] = {1, 1}, ya[2] = {1, 2}, y2a[2] = {0, 0}, x = 1, y = 0;
  int n = 2;
  msistest::begin_capture();
  splint7_(xa, ya, y2a, &n, &x, &y);
  EXPECT_EQ(msistest::end_capture(), " BAD XA INPUT TO SPLINT7\n");
}

TEST(MsisMessages, OlderGenerationTexts) {
  double xa[2] = {3, 3}, ya[2] = {1, 2}, y2a[2] = {0, 0}, x = 3, y = 0;
  int n = 2;
  msistest::begin_capture();
  splint6_(xa, ya, y2a, &n, &x, &y);
  EXPECT_EQ(msistest::end_capture(), " BAD XA INPUT TO SPLINT6\n");
  double dd = 0, dm = 0, zhm = 28, xmm = 28.95, xm = 16;
  msistest::begin_capture();
  EXPECT_EQ(dnet6_(&dd, &dm, &zhm, &xmm, &xm), 1.0);
  EXPECT_EQ(msistest::end_capture().rfind(" DNET6 LOG ERROR ", 0), 0u);
  // MSIS-86's blend tests nothing and prints nothing.
  double dd2 = 3e9, dm2 = 5e9;
  msistest::begin_capture();
  const double a = zhm / (xmm - xm);
  EXPECT_NEAR(dnet_(&dd2, &dm2, &zhm, &xmm, &xm) / std::pow(std::pow(3e9, a) + std::pow(5e9, a), 1 / a),
              1.0, 1e-12);
  EXPECT_EQ(msistest::end_capture(), "");

  int iyd = 172, bad = 2;
  double sec = 29000, alt = 400, lat = 60, lon = -70, stl = 16, fa = 150, f = 150;
  double ap[7] = {4, 4, 4, 4, 4, 4, 4}, d[8], t[2] = {0, -5};
  for (double& v : d) v = -7;
  msistest::begin_capture();
  gts5_(&iyd, &sec, &alt, &lat, &lon, &stl, &fa, &f, ap, &bad, d, t);
  EXPECT_EQ(msistest::end_capture(), " MASS    2  NOT VALID\n");
  for (double v : d) EXPECT_EQ(v, -7.0);  // left as they were
  EXPECT_EQ(t[1], -5.0);
  msistest::begin_capture();
  gts6_(&iyd, &sec, &alt, &lat, &lon, &stl, &fa, &f, ap, &bad, d, t);
  EXPECT_EQ(msistest::end_capture(), " MASS    2  NOT VALID\n");
  for (double v : d) EXPECT_EQ(v, 0.0);

  double press = std::nan(""), dd8[8], tt[2], z = 0;
  msistest::begin_capture();
  ghp6_(&iyd, &sec, &z, &lat, &lon, &stl, &fa, &f, ap, dd8, tt, &press);
  EXPECT_EQ(msistest::end_capture().rfind(" GHP6 NOT CONVERGING FOR PRESS", 0), 0u);
}
