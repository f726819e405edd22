// NASA AE8/AP8 (radiation/ae8_ap8.cpp): the interpolation inside one map
// (trara1 in energy, trara2 in L and B/B0), the flux of (L, B/B0) points
// (get_ae8_ap8_flux, get_ae8_ap8_flux_idl) and along positions
// (fly_in_nasa_aeap, fly_in_nasa_aeap1): map values and values derived by
// hand from the map layout, the kinds of flux, the ranges and fill values,
// the inputs without a flux, the full flux array, the field model of the maps
// and the selector warnings, and fluxes between the map nodes and at
// positions against the evaluators of tests/reference/radiation/.
//
// How each point is placed in the driver's field model (the position systems,
// the times the sun routines compute, a negative Lm) is tested with the CRRES
// driver's in test_flux_driver.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "ae8ap8_map_files.hpp"
#include "flux_call.hpp"
#include "kest.h"
#include "magcoords/magcoords_state.hpp"
#include "radiation/flux_tables.hpp"
#include "radiation/radiation_state.hpp"

namespace {

using ae8ap8_test::file_words;
using ae8ap8_test::kMaps;
using ae8ap8_test::map_node;
using ae8ap8_test::MapCase;
using flux_test::fly;
using flux_test::Flux;
using flux_test::Guarded;
using flux_test::kFill;
using flux_test::kRows;
using flux_test::lookup;
using flux_test::Points;

// ---- The interpolation inside one map (trara1, trara2) ---------------------

// Log10 of the integral flux above e in one map at L and B/B0.
double log_flux(const int* map, double l, double bb0, double e) {
  double f = -1.0;
  kest::trara1(map, map + 8, l, &bb0, e, &f);
  return f;
}

// At a tabulated energy and a tabulated L the lookup returns the map's own
// values: log flux G/1024 at the equator, and (G - 256 n)/1024 at the rise of
// B/B0 that is the sum of the first n increments (each increment is the rise
// over which the log flux falls by a quarter decade). Checked on every L block
// of every energy block of the four published maps, read from the files.
TEST(Ae8Ap8Lookup, GridNodesGiveTheMapValues) {
  for (const MapCase& c : kMaps) {
    SCOPED_TRACE(c.file);
    const std::vector<int> w = file_words(c.file);
    const int* body = w.data() + 8;
    const double escale = w[3], lscale = w[4], bscale = w[5];
    int checked = 0;
    for (int o = 0; body[o] != 0; o += body[o]) {
      const double e = body[o + 1] / escale;
      for (int p = o + 2; p < o + body[o]; p += body[p]) {
        const int len = body[p], lstored = body[p + 1], g = body[p + 2];
        if (len < 4 || lstored == 0 || g <= 0) continue;
        // The walk matches equal fluxes on this block and the next one in L;
        // below the lowest flux the next block tabulates it gives up (no flux),
        // so only the levels both blocks reach are nodes of the lookup.
        const int q = p + len;
        const int next_lowest = body[q] >= 4 ? body[q + 2] - 256 * (body[q] - 3) : body[q + 2];
        // Half a unit above the stored L and B/B0 keeps the truncation to the
        // scaled grid on the node itself.
        const double l = (lstored + 0.5) / lscale;
        ASSERT_NEAR(log_flux(w.data(), l, 1.0, e), g / 1024.0, 1e-12) << "L " << l << " E " << e;
        int k = 0;
        for (int n = 1; 4 + n - 1 < len; ++n) {
          const int d = body[p + 3 + n - 1];
          k += d;
          const int gn = g - 256 * n;
          if (d == 0 || gn <= 0 || gn < next_lowest) break;
          ASSERT_NEAR(log_flux(w.data(), l, 1.0 + (k + 0.5) / bscale, e), gn / 1024.0, 1e-9)
              << "L " << l << " E " << e << " vertex " << n;
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 1000);
  }
}

// The integral flux cannot rise with energy or with B/B0 (further from the
// equator along the same line): a sweep over the four maps.
TEST(Ae8Ap8Lookup, IntegralFluxFallsWithEnergyAndBB0) {
  const double ls[] = {1.23, 1.61, 2.37, 3.9, 5.55, 6.8};
  const double bs[] = {1.0, 1.17, 1.9, 4.3};
  for (const MapCase& c : kMaps) {
    SCOPED_TRACE(c.file);
    const double emax = c.emev[c.nenergy - 1] * 1.2;
    for (double l : ls) {
      double prev_b[60];
      for (int ib = 0; ib < 4; ++ib) {
        double prev = 1e9;
        for (int i = 0; i < 60; ++i) {
          const double e = c.emev[0] * std::pow(emax / c.emev[0], i / 59.0);
          const double f = log_flux(c.words, l, bs[ib], e);
          EXPECT_LE(f, prev + 1e-12) << "L " << l << " B/B0 " << bs[ib] << " E " << e;
          if (ib > 0) {
            EXPECT_LE(f, prev_b[i] + 1e-12) << "L " << l << " B/B0 " << bs[ib] << " E " << e;
          }
          prev = f;
          prev_b[i] = f;
        }
      }
    }
  }
}

// A small map written here (3 energies, one L block each at L 2) whose lookup
// values follow by hand from the layout: header {id, 4, year, energy scale
// 100, L scale 100, B/B0 scale 100, flux scale 1024, words}.
// Energy block with one flux-carrying L block at stored L 200 (L = 2) of log
// g and the given increments, between the L 0 block and the closing L block.
void add_energy(std::vector<int>& b, int stored_e, int g, std::vector<int> incs) {
  std::vector<int> sub = {3, 0, 0};
  if (g > 0) {
    sub.push_back(3 + static_cast<int>(incs.size()));
    sub.push_back(200);
    sub.push_back(g);
    sub.insert(sub.end(), incs.begin(), incs.end());
  }
  sub.insert(sub.end(), {3, 32767, 0});
  b.push_back(2 + static_cast<int>(sub.size()));
  b.push_back(stored_e);
  b.insert(b.end(), sub.begin(), sub.end());
}

std::vector<int> synthetic(int g1, int g2, int g3) {
  std::vector<int> b;
  add_energy(b, 100, g1, {10, 20, 40, 80});
  add_energy(b, 200, g2, {10, 20, 40, 80});
  add_energy(b, 300, g3, {10, 20, 40, 80});
  b.push_back(0);
  std::vector<int> w = {1, 4, 2000, 100, 100, 100, 1024, static_cast<int>(b.size())};
  w.insert(w.end(), b.begin(), b.end());
  return w;
}

// In B/B0 at the tabulated L: a polyline through (0, G), (10, G - 256),
// (30, G - 512), (70, G - 768), (150, G - 1024) in scaled units; beyond its
// last vertex no flux. In energy: linear between the tabulated energies,
// extrapolated beyond them and floored at 0.
TEST(Ae8Ap8Lookup, SyntheticMapByHand) {
  const std::vector<int> m = synthetic(5 * 1024, 4 * 1024, 2 * 1024);
  const double l = 2.005;  // scaled L 200
  // B/B0 of a scaled rise bv (half a unit above, so that truncation gives bv).
  auto b = [](int bv) { return 1.0 + (bv + 0.5) / 100.0; };
  struct Row {
    double bb0, e, expect;
  } rows[] = {
      {1.0, 2.0, 4.0},
      {b(5), 2.0, 4.0 - 0.25 * 0.5},            // half the first increment
      {b(20), 2.0, 4.0 - 0.25 - 0.25 * 0.5},    // half the second
      {b(90), 2.0, 4.0 - 0.75 - 0.25 * 20 / 80},
      {b(150), 2.0, 3.0},                       // the last vertex
      {b(151), 2.0, 0.0},                       // beyond the last vertex
      {1.0, 1.5, 4.5},                          // between the first two energies
      {1.0, 2.5, 3.0},
      {1.0, 0.5, 5.5},                          // below the first energy
      {1.0, 3.5, 1.0},                          // above the last: extrapolated
      {1.0, 4.5, 0.0},                          // ... and floored at 0
      {0.3, 2.0, 4.0},                          // B/B0 below 1 is the equator
  };
  for (const Row& r : rows)
    EXPECT_NEAR(log_flux(m.data(), l, r.bb0, r.e), r.expect, 1e-12) << "B/B0 " << r.bb0 << " E " << r.e;
  EXPECT_EQ(kest::tra2.fistep, 256.0);
  // The caller's B/B0 below 1 reads 1 afterwards.
  double bb0 = 0.3, f = 0.0;
  kest::trara1(m.data(), m.data() + 8, l, &bb0, 2.0, &f);
  EXPECT_EQ(bb0, 1.0);
}

// Where the upper energy has no flux, the value between it and the energy
// below is limited by the extrapolation of the two energies below: with 10
// and 4 decades at 1 and 2 MeV and none at 3 MeV, 2.5 MeV gives
// min(4 - 4 x 0.5, 4 - 6 x 0.5) = 1, and 2.8 MeV gives none.
TEST(Ae8Ap8Lookup, EmptyUpperEnergyLimitedByTheSlopeBelow) {
  const std::vector<int> m = synthetic(10 * 1024, 4 * 1024, 0);
  EXPECT_NEAR(log_flux(m.data(), 2.005, 1.0, 2.5), 1.0, 1e-12);
  EXPECT_NEAR(log_flux(m.data(), 2.005, 1.0, 2.2), 4.0 - 6.0 * 0.2, 1e-12);
  EXPECT_EQ(log_flux(m.data(), 2.005, 1.0, 2.8), 0.0);
  // A flux-less first pair is not limited (there is no energy below).
  const std::vector<int> z = synthetic(4 * 1024, 0, 0);
  EXPECT_NEAR(log_flux(z.data(), 2.005, 1.0, 1.5), 2.0, 1e-12);
}

// Between two tabulated L values the equatorial log flux is linear in the
// scaled L: AP8 MIN at 10 MeV, a quarter of the way between each pair of
// adjacent flux-carrying L blocks, against the words of the published file.
TEST(Ae8Ap8Lookup, EquatorLinearInLBetweenBlocks) {
  const std::vector<int> w = file_words("ap8min.asc");
  const int* body = w.data() + 8;
  int o = 0;
  while (body[o + 1] != 1000) o += body[o];  // the 10 MeV block
  int checked = 0;
  for (int p = o + 2; body[p + body[p] + 1] != 32767; p += body[p]) {
    const int q = p + body[p];
    if (body[p] < 4 || body[q] < 4 || body[p + 2] == 0 || body[q + 2] == 0) continue;
    const int l1 = body[p + 1], l2 = body[q + 1];
    if (l2 - l1 < 4) continue;
    const int lv = (3 * l1 + l2) / 4;
    const double expect = (body[p + 2] + (body[q + 2] - body[p + 2]) * double(lv - l1) / (l2 - l1)) / 1024.0;
    EXPECT_NEAR(log_flux(w.data(), (lv + 0.5) / 2048.0, 1.0, 10.0), expect, 1e-12) << "scaled L " << lv;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

// ---- The flux of (L, B/B0) points (get_ae8_ap8_flux) -------------------------

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One point (L 3, B/B0 1.2) of AE8 MAX, one column per energy pair.
Flux ae8max_l3(int whatf, std::vector<double> energy) {
  std::vector<double> bbo = {1.2};
  return lookup(2, whatf, std::move(energy), {3.0}, bbo);
}

// Electron energies 0.1 .. 1.3 MeV, all with fluxes at L 3 to 6.
double ae8_energy(int k) { return 0.1 + 0.05 * k; }

// The accepted L ranges (bounds included) and the write-back of B/B0 below 1,
// which happens only for the points whose L is accepted; columns beyond Nene
// keep the fill value.
TEST(Ae8Ap8Flux, LRangesWriteBackAndUnusedColumns) {
  struct Case {
    int whichm;
    std::vector<double> lm;
    std::vector<bool> accepted;
  } cases[] = {
      {1, {1.19, 1.2, 11.0, 11.0001, kFill}, {false, true, true, false, false}},
      {2, {1.19, 1.2, 11.0, 11.0001, kFill}, {false, true, true, false, false}},
      {3, {1.16, 1.17, 7.0, 7.0001, kFill}, {false, true, true, false, false}},
      {4, {1.16, 1.17, 7.0, 7.0001, kFill}, {false, true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.whichm);
    std::vector<double> bbo(c.lm.size(), -0.5);
    const Flux f = lookup(c.whichm, 3, {0.5, 0.0, 1.0, 0.0, 2.0, 0.0}, c.lm, bbo);
    for (std::size_t i = 0; i < c.lm.size(); ++i) {
      EXPECT_EQ(bbo[i], c.accepted[i] ? 1.0 : -0.5) << "L " << c.lm[i];
      if (!c.accepted[i]) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(f.at(i, k), kFill);
      }
      for (int k = 3; k < 25; ++k) EXPECT_EQ(f.at(i, k), kFill);
    }
    EXPECT_EQ(f.at(c.lm.size(), 0), 7.0);  // rows beyond ntime untouched
  }
  // With no energies no lookup takes place and nothing is written back.
  std::vector<double> bbo = {0.2};
  lookup(1, 3, {}, {3.0}, bbo);
  EXPECT_EQ(bbo[0], 0.2);
}

// A B/B0 below 1 is read as the equator (and written back as 1), but a B/B0
// that is the fill value, infinite or not a number names no place on the
// line: the fill value, nothing written back.
TEST(Ae8Ap8Flux, BB0WithoutAValueGivesFill) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  std::vector<double> bbo = {kFill, -inf, nan, inf, -5.0, 1.0};
  const std::vector<double> lm(bbo.size(), 3.0);
  const Flux f = lookup(2, 3, {0.5, 0.0}, lm, bbo);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.at(i, 0), kFill) << "point " << i;
  EXPECT_EQ(bbo[0], kFill);
  EXPECT_EQ(bbo[1], -inf);
  EXPECT_GT(f.at(5, 0), 0.0);
  EXPECT_EQ(f.at(4, 0), f.at(5, 0));
  EXPECT_EQ(bbo[4], 1.0);
}

// At a tabulated L and energy on the equator the integral flux is the map's
// value, 10^(G/1024): AP8 MIN above 10 MeV at L 1.5, the heart of the inner
// proton belt, of the order of 10^5 protons cm^-2 s^-1; AE8 MAX above 1 MeV
// at L 4.5, the outer electron belt, of the order of 10^6.
TEST(Ae8Ap8Flux, IntegralFluxAtMapNodes) {
  struct Case {
    int whichm;
    const char* file;
    double e;
    int stored_e, stored_l;
    double lscale, lo, hi;
  } cases[] = {
      {3, "ap8min.asc", 10.0, 1000, 3072, 2048.0, 1e5, 1e6},
      {4, "ap8max.asc", 10.0, 1000, 3072, 2048.0, 1e5, 1e6},
      {2, "ae8max.asc", 1.0, 6400, 9450, 2100.0, 1e6, 1e7},
  };
  for (const Case& c : cases) {
    const int g = map_node(c.file, c.stored_e, c.stored_l);
    ASSERT_GT(g, 0) << c.file;
    std::vector<double> bbo = {1.0};
    const Flux f = lookup(c.whichm, 3, {c.e, 0.0}, {(c.stored_l + 0.5) / c.lscale}, bbo);
    EXPECT_NEAR(f.at(0, 0), std::pow(10.0, g / 1024.0), 1e-12 * f.at(0, 0)) << c.file;
    EXPECT_GT(f.at(0, 0), c.lo);
    EXPECT_LT(f.at(0, 0), c.hi);
  }
}

// The three kinds from the integral spectrum J: differential = (J(E - 0.001)
// - J(E + 0.001)) / 0.002; band mean = (J(E1) - J(E2)) / (E2 - E1); a band of
// zero width gives the differential flux. Zero flux (an energy far above the
// map) leaves the fill value.
TEST(Ae8Ap8Flux, KindsFromTheIntegralSpectrum) {
  const std::vector<double> lm = {4.43, 1.71};
  auto integral = [&](int whichm, double e, int i) {
    std::vector<double> bbo = {1.3, 1.08};
    return lookup(whichm, 3, {e, 0.0}, lm, bbo).at(i, 0);
  };
  for (int whichm : {2, 3}) {
    SCOPED_TRACE(whichm);
    const double e = whichm == 2 ? 1.2 : 17.0, e2 = whichm == 2 ? 2.2 : 33.0;
    std::vector<double> bbo = {1.3, 1.08};
    const Flux d = lookup(whichm, 1, {e, 0.0}, lm, bbo);
    const Flux band = lookup(whichm, 2, {e, e2, e, e}, lm, bbo);
    const int i = whichm == 2 ? 0 : 1;
    const double jd = (integral(whichm, e - 0.001, i) - integral(whichm, e + 0.001, i)) / 0.002;
    ASSERT_GT(jd, 0.0);
    EXPECT_NEAR(d.at(i, 0), jd, 1e-9 * jd);
    const double jb = (integral(whichm, e, i) - integral(whichm, e2, i)) / (e2 - e);
    EXPECT_NEAR(band.at(i, 0), jb, 1e-12 * jb);
    EXPECT_EQ(band.at(i, 1), d.at(i, 0));
  }
  std::vector<double> bbo = {1.0};
  EXPECT_EQ(lookup(1, 3, {12.0, 0.0}, {4.0}, bbo).at(0, 0), kFill);
  EXPECT_EQ(lookup(1, 1, {12.0, 0.0}, {4.0}, bbo).at(0, 0), kFill);
}

// The lookup does not check its selectors: an invalid one leaves every flux
// at the fill value, prints nothing and writes nothing back (no map is read).
TEST(Ae8Ap8Flux, LookupInvalidSelectorsGiveFill) {
  for (auto [whichm, whatf] : {std::pair{0, 3}, std::pair{5, 3}, std::pair{1, 0}, std::pair{1, 4}}) {
    std::vector<double> bbo = {0.5};
    testing::internal::CaptureStdout();
    const Flux f = lookup(whichm, whatf, {1.0, 2.0}, {3.0}, bbo);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int k = 0; k < 25; ++k) EXPECT_EQ(f.at(0, k), kFill);
    EXPECT_EQ(bbo[0], 0.5);
  }
}

// More points or energies than the flux array holds: one message line, the
// fill value in every row the array has, nothing computed.
TEST(Ae8Ap8Flux, CallsBeyondTheArrayAreRefused) {
  Flux f;
  std::vector<double> lm(kRows + 1, 3.0), bbo(kRows + 1, 0.5), energy(50, 1.0);
  int n = kRows + 1, whichm = 1, whatf = 3, nene = 1;
  testing::internal::CaptureStdout();
  get_ae8_ap8_flux_(&n, &whichm, &whatf, &nene, energy.data(), bbo.data(), lm.data(), f.v.data());
  EXPECT_NE(testing::internal::GetCapturedStdout().find("more than 100000 points"), std::string::npos);
  EXPECT_EQ(f.at(0, 0), kFill);
  EXPECT_EQ(f.at(kRows - 1, 24), kFill);
  EXPECT_EQ(bbo[0], 0.5);
  n = 1;
  nene = 26;
  f.v.assign(kRows * 25, 7.0);
  testing::internal::CaptureStdout();
  get_ae8_ap8_flux_(&n, &whichm, &whatf, &nene, energy.data(), bbo.data(), lm.data(), f.v.data());
  EXPECT_NE(testing::internal::GetCapturedStdout().find("more than 25 energies"), std::string::npos);
  EXPECT_EQ(f.at(0, 24), kFill);
  EXPECT_EQ(f.at(1, 0), 7.0);
}

// The argument-vector entry passes the addresses on unchanged.
TEST(Ae8Ap8Flux, EntryCallsTheLookup) {
  Flux f;
  int n = 1, whichm = 3, whatf = 3, nene = 1;
  double energy[50] = {10.0}, bbo = 0.8, lm = 1.5;
  void* argv[8] = {&n, &whichm, &whatf, &nene, energy, &bbo, &lm, f.v.data()};
  EXPECT_FLOAT_EQ(get_ae8_ap8_flux_idl_(8, argv), 9.9f);
  EXPECT_EQ(bbo, 1.0);
  std::vector<double> b = {1.0};
  EXPECT_EQ(f.at(0, 0), lookup(3, 3, {10.0, 0.0}, {1.5}, b).at(0, 0));
}

TEST(Ae8Ap8Flux, EnergiesMustBePositiveAndFinite) {
  const double good = 1.0;  // MeV, inside the electron map
  struct Case {
    int whatf;
    double e1, e2;
  } cases[] = {
      {1, 0.0, 0.0},     {1, -1.0, 0.0},     {1, -1e300, 0.0},  {1, kNaN, 0.0},  {1, kInf, 0.0},
      {1, -kInf, 0.0},   {1, 1e300, 0.0},    {2, 0.0, 2.0},     {2, 0.5, -1.0},  {2, -1.0, -1.0},
      {2, 0.5, kNaN},    {2, -1e300, 1.0},   {2, kNaN, kNaN},   {3, 0.0, 0.0},   {3, -5.0, 0.0},
      {3, -1e300, 0.0},  {3, kNaN, 0.0},     {3, -kInf, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.whatf << " E " << c.e1 << " " << c.e2);
    // The hostile column between two good ones.
    const double e2_good = c.whatf == 2 ? 2.0 : 0.0;
    const Flux both = ae8max_l3(c.whatf, {good, e2_good, c.e1, c.e2, good, e2_good});
    const Flux alone = ae8max_l3(c.whatf, {good, e2_good});
    EXPECT_EQ(both.at(0, 1), kFill);
    EXPECT_GT(alone.at(0, 0), 0.0);
    EXPECT_EQ(both.at(0, 0), alone.at(0, 0));
    EXPECT_EQ(both.at(0, 2), alone.at(0, 0));
    EXPECT_TRUE(both.guards_intact());
  }
}

// A band a few ulps wide, as computed band edges give (0.1 + 0.2 against
// 0.3), has a mean that tends to the differential flux at E1; the difference
// of two integral fluxes equal to within rounding gave 0, a negative zero or
// a multiple of it. Such bands give the differential flux, and a band of
// 1e-6 relative width (well resolved) stays within 1e-5 of it.
TEST(Ae8Ap8Flux, BandsNarrowerThanRoundingGiveTheDifferentialFlux) {
  const double e1 = 0.3;
  const double up = std::nextafter(e1, 1.0), down = std::nextafter(e1, 0.0);
  const double diff = ae8max_l3(1, {e1, 0.0}).at(0, 0);
  ASSERT_GT(diff, 1.0e6);
  for (double e2 : {0.1 + 0.2, up, std::nextafter(up, 1.0), down, std::nextafter(down, 0.0), e1 * (1.0 + 1e-12)}) {
    SCOPED_TRACE(testing::Message() << "E2 - E1 = " << e2 - e1);
    EXPECT_EQ(ae8max_l3(2, {e1, e2}).at(0, 0), diff);
  }
  EXPECT_NEAR(ae8max_l3(2, {e1, e1 * (1.0 + 1e-6)}).at(0, 0), diff, 1e-5 * diff);
}

// Far below the maps' first energy the integral flux is extrapolated
// linearly in energy from the first two map energies, so over a band less
// than some 1e-15 MeV wide (however wide relative to E1: here E2 = 1.5 E1)
// the two integral fluxes are the same double: their difference, 0, is no
// mean flux, and the entry gets the fill value, like a zero flux elsewhere.
// A differential flux there (E1 tiny, the step 0.001 MeV around it) is well
// resolved and stays a positive value.
TEST(Ae8Ap8Flux, ABandTooNarrowForTheIntegralFluxesGivesFill) {
  for (const double e1 : {1.0e-309, 6.9252772967215871e-310, 1.0e-300, 1.0e-30}) {
    const double e2 = e1 * 1.5;
    SCOPED_TRACE(testing::Message() << "E1 " << e1 << " E2 " << e2);
    EXPECT_EQ(ae8max_l3(2, {e1, e2}).at(0, 0), kFill);
    EXPECT_GT(ae8max_l3(1, {e1, 0.0}).at(0, 0), 1.0e6);
  }
}

// Near the edge of the belts, where the flux is a few particles per cm2 s,
// the lookup's integral flux can rise with energy over the 0.002 MeV step:
// AP8 MIN at L 1.7728, B/B0 4.826172445700002 gives 1.06125 above 0.749 MeV
// and 1.06171 above 0.751 MeV, a negative differential flux. A flux cannot
// be negative: the fill value (the integral flux there stays a value).
TEST(Ae8Ap8Flux, AnIntegralFluxRisingWithEnergyGivesNoDifferentialFlux) {
  std::vector<double> flux(static_cast<std::size_t>(kRows) * 25);
  struct Case {
    int whichm, whatf;
    double e1, e2, lm, bbo;
  } cases[] = {
      {3, 1, 0.75, 0.0, 1.7728000000000033, 4.826172445700002},
      {2, 1, 0.04, 0.0, 1.357600000000001, 1.8769000000000002},
      {2, 2, 0.04, 0.068, 1.357600000000001, 1.8769000000000002},
      {4, 1, 0.1, 0.0, 1.4960000000000018, 2.5713530000000007},
  };
  for (Case c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.whichm << " kind " << c.whatf << " E " << c.e1);
    int n = 1, nene = 1, kind3 = 3;
    double energy[50] = {c.e1, c.e2};
    double bbo = c.bbo, lm = c.lm;
    get_ae8_ap8_flux_(&n, &c.whichm, &c.whatf, &nene, energy, &bbo, &lm, flux.data());
    EXPECT_EQ(flux[0], kFill);
    get_ae8_ap8_flux_(&n, &c.whichm, &kind3, &nene, energy, &bbo, &lm, flux.data());
    EXPECT_GT(flux[0], 1.0);
  }
}

// Between two tabulated L values the lookup follows curves of equal flux;
// at a tabulated L it must meet the curve of that L from both sides. Off the
// equator (B/B0 > 1) the log flux one lattice step below a tabulated L,
// at it and one step above lie on one smooth curve: the step across the
// tabulated L is no larger than three times the larger step beside it (a
// 1e-3 decade allowance for the integer quantisation). A lookup that took
// the wrong pair of L blocks, or the wrong weight, near a tabulated L jumps
// there. Across the four maps this holds at every tabulated L inside the
// belts where the flux does not vanish (some 15000 cases checked).
TEST(Ae8Ap8Flux, ContinuousAcrossTabulatedL) {
  struct Row {
    int whichm;
    int stored_l;  // tabulated L x the map's L scale (2100 electrons, 2048 protons)
    double bb0, e;
  } rows[] = {
      {2, 6300, 1.3, 1.0},    // AE8 MAX, L 3.0, 1 MeV: the slot between the belts
      {1, 9659, 1.05, 0.25},  // AE8 MIN, L 4.6, outer belt
      {2, 13859, 2.0, 2.0},   // AE8 MAX, L 6.6, geostationary
      {3, 4096, 1.1, 10.0},   // AP8 MIN, L 2.0, 10 MeV
      {3, 8192, 1.4, 1.0},    // AP8 MIN, L 4.0, 1 MeV
      {4, 3072, 1.2, 30.0},   // AP8 MAX, L 1.5, 30 MeV: the heart of the inner belt
  };
  static double flux[100000 * 25];
  for (const Row& r : rows) {
    const double scale = r.whichm <= 2 ? 2100.0 : 2048.0;
    int ntime = 4, whichm = r.whichm, whatf = 3, nene = 1;
    double energy[2] = {r.e, 0.0};
    double lm[4], bbo[4], lg[4];
    for (int i = 0; i < 4; ++i) {
      lm[i] = (r.stored_l - 2 + i + 0.5) / scale;  // lattice steps -2, -1, 0, +1
      bbo[i] = r.bb0;
    }
    get_ae8_ap8_flux_(&ntime, &whichm, &whatf, &nene, energy, bbo, lm, flux);
    for (int i = 0; i < 4; ++i) {
      ASSERT_GT(flux[i], 1.0) << "whichm " << r.whichm << " L " << lm[i];
      lg[i] = std::log10(flux[i]);
    }
    const double across = std::fabs(lg[2] - lg[1]);
    const double beside = std::fmax(std::fabs(lg[1] - lg[0]), std::fabs(lg[3] - lg[2]));
    EXPECT_LE(across, 3.0 * beside + 1e-3) << "whichm " << r.whichm << " L " << r.stored_l / scale << " B/B0 "
                                           << r.bb0 << " E " << r.e;
  }
}

// A call that fills the caller's arrays exactly (100000 points, 25
// energies): the last point of the last energy sits at flux[i + 100000 k],
// equal to the same point asked for alone, and nothing is written past the
// arrays (guard cells after them; an ASan build also sees reads).
TEST(Ae8Ap8Flux, FullArrayKeepsItsLeadingDimension) {
  struct Case {
    int ntime, nene;
  };
  for (const Case c : {Case{kRows, 25}, Case{kRows - 1, 24}, Case{1, 25}}) {
    SCOPED_TRACE(testing::Message() << "ntime " << c.ntime << ", Nene " << c.nene);
    Guarded energy(50), bbo(c.ntime), lm(c.ntime), flux(static_cast<std::size_t>(kRows) * 25, -5.0);
    for (int k = 0; k < 25; ++k) energy[2 * k] = ae8_energy(k);
    for (int i = 0; i < c.ntime; ++i) {
      bbo[i] = 1.0 + (i % 7) * 0.3;
      lm[i] = 3.0 + (i % 31) * 0.1;
    }
    int n = c.ntime, whichm = 2, whatf = 1, nene = c.nene;
    get_ae8_ap8_flux_(&n, &whichm, &whatf, &nene, energy.data(), bbo.data(), lm.data(), flux.data());
    EXPECT_TRUE(energy.guards_intact() && bbo.guards_intact() && lm.guards_intact() && flux.guards_intact());

    const int i = c.ntime - 1, k = c.nene - 1;
    double e[2] = {ae8_energy(k), 0.0}, b = bbo[i], l = lm[i];
    std::vector<double> alone(static_cast<std::size_t>(kRows) * 25);
    int one = 1;
    get_ae8_ap8_flux_(&one, &whichm, &whatf, &one, e, &b, &l, alone.data());
    ASSERT_GT(alone[0], 0.0);
    EXPECT_EQ(flux[i + static_cast<std::size_t>(kRows) * k], alone[0]);
    // Energies beyond Nene and points beyond ntime are not the caller's.
    if (c.nene < 25) {
      EXPECT_EQ(flux[i + static_cast<std::size_t>(kRows) * c.nene], kFill);
    }
    if (c.ntime < kRows) {
      EXPECT_EQ(flux[c.ntime + static_cast<std::size_t>(kRows) * k], -5.0);
    }
  }
}

struct Point {
  int whichm, whatf;
  double e1, e2, l, bbo, flux;
};

// Lookup of (L, B/B0) points; whichm 1 AE8 MIN, 2 AE8 MAX, 3 AP8 MIN, 4 AP8
// MAX; whatf 1 differential at e1, 2 mean over e1..e2, 3 integral above e1.
const std::vector<Point> kInterior = {
    {1, 3, 0.37, 0.0, 2.3713, 4.3021, 94285.79999625178},
    {1, 1, 1.23, 0.0, 4.6122, 2.9117, 2341388.4044929873},
    {1, 2, 0.6, 1.6, 5.8341, 1.7352, 3267688.034873112},
    {2, 3, 2.71, 0.0, 3.4309, 6.8143, 50400.366654847436},
    {2, 1, 0.18, 0.0, 6.2738, 11.5237, 36628910.62004724},
    {2, 2, 1.1, 2.2, 1.8719, 1.4427, 47373.89712071477},
    {3, 3, 17.3, 0.0, 1.6302, 1.9103, 11552.011744682002},
    {3, 1, 3.1, 0.0, 2.2906, 3.7014, 66864.71369098581},
    {3, 2, 44.0, 71.0, 1.4103, 1.3702, 112.17926512792265},
    {4, 3, 0.7, 0.0, 3.1706, 9.4012, 881658.5606544035},
    {4, 1, 125.0, 0.0, 1.5203, 1.6204, 39.713187146844575},
    {4, 2, 7.3, 12.5, 2.6108, 2.3508, 1485.5801095515674},
};

// The upper energy block gives no flux here: the result is the extrapolation
// of the two blocks below, which is the smaller.
const std::vector<Point> kUpperBlockEmpty = {
    {1, 3, 2.1, 0.0, 2.6714, 18.8315, 2.484280465108011},
    {4, 3, 10.45, 0.0, 3.3306, 5.3309, 4.861505750930683},
};

// Above the highest energy of the map (400 MeV protons, 7 MeV electrons):
// extrapolation of the two highest blocks.
const std::vector<Point> kAboveTheMap = {
    {4, 3, 430.0, 0.0, 1.8316, 1.2611, 10.144890497662221},
    {2, 3, 7.3, 0.0, 3.1513, 1.3117, 1.2624079273404643},
};

// B/B0 beyond the last increment of the L block with the larger equatorial
// flux: the walk goes on along the other block from the equator (the inner
// edge of the proton belt, where the lower-flux block reaches further in B/B0),
// or, beyond both blocks or past the matched level of the other one, the
// sub-map has no flux and the energy step is limited by the blocks below.
const std::vector<Point> kBeyondTheBrighterBlock = {
    {4, 3, 182.9, 0.0, 1.4383, 2.0969, 82.57198096467026},   // both energy blocks continue on the other block
    {4, 3, 43.2, 0.0, 1.4294, 2.0647, 305.65831459861147},   // the upper one does
    {3, 3, 70.6, 0.0, 1.5651, 2.9744, 68.57262534756738},    // both, AP8 MIN
    {1, 3, 4.04, 0.0, 1.6292, 2.8052, 1.0833098496781837},   // upper block: the walk of the lower one ends
    {2, 3, 5.64, 0.0, 3.9683, 49.3617, 2.7668638084449766},  // upper block: beyond both blocks
};

double point_flux(const Point& p) {
  static std::vector<double> flux(static_cast<std::size_t>(kRows) * 25);
  int n = 1, whichm = p.whichm, whatf = p.whatf, nene = 1;
  double energy[50] = {p.e1, p.e2};
  double lm = p.l, bbo = p.bbo;
  get_ae8_ap8_flux_(&n, &whichm, &whatf, &nene, energy, &bbo, &lm, flux.data());
  return flux[0];
}

// Between the map nodes, against ae8ap8_lookup.py (tests/reference/radiation),
// which walks the published map files apart from this library: energies, L
// values and B/B0 values between the nodes, B/B0 well above 1, all three kinds
// of flux. It reproduces every value to the last digit; the L and B/B0 values
// lie well inside an integer step of the scaled map grid, so the comparison
// does not hang on a last bit; the tolerance is 1e-12 relative.
TEST(Ae8Ap8Reference, LookupBetweenMapNodes) {
  for (const auto* table : {&kInterior, &kUpperBlockEmpty, &kAboveTheMap, &kBeyondTheBrighterBlock})
    for (const Point& p : *table)
      EXPECT_NEAR(point_flux(p), p.flux, 1e-12 * p.flux)
          << "map " << p.whichm << " kind " << p.whatf << " E " << p.e1 << " L " << p.l << " B/B0 " << p.bbo;
}

// ---- Along positions (fly_in_nasa_aeap) --------------------------------------

// Through the whole chain: on the dipole equator at 1.5 Earth radii (inner
// proton belt) AP8 MIN gives 10^5 to 10^6 protons above 10 MeV; at 10 Earth
// radii the proton maps end (L above 7) and at 12 the electron maps (L above
// 11): fill.
TEST(Ae8Ap8Fly, InnerBeltAndBeyondTheMaps) {
  Points p;
  p.add(1.5, 0.0, 0.0);
  p.add(10.0, 0.0, 0.0);
  p.add(12.0, 0.0, 0.0);
  int whichm = 3, whatf = 3;
  const Flux pro = fly(6, whichm, whatf, {10.0, 0.0}, p);
  EXPECT_GT(pro.at(0, 0), 1e5);
  EXPECT_LT(pro.at(0, 0), 1e6);
  EXPECT_EQ(pro.at(1, 0), kFill);
  whichm = 1;
  const Flux ele = fly(6, whichm, whatf, {0.5, 0.0}, p);
  EXPECT_GT(ele.at(1, 0), 0.0);
  EXPECT_EQ(ele.at(2, 0), kFill);
}

// The maps are static and each point stands alone: along geodetic positions
// a point's fluxes are the lookup at the Lm and B/B0 of its own field line in
// the maps' field model (Jensen-Cain 1960, GSFC 12/66 for AP8 MAX; no external
// field), whatever the date of the point, the other points of the call or
// their order. The reference takes Lm, Blocal and Bmin from make_lstar1_ with
// that internal model, all points at one other date, and looks them up with
// get_ae8_ap8_flux_ (|Lm| for a line marked not closed). The points span the
// inner and outer belts, the slot, the South Atlantic Anomaly, a line that
// mirrors below the surface in the other hemisphere, and beyond the maps.
TEST(Ae8Ap8Fly, PointFluxIsTheLookupAtItsOwnFieldLine) {
  struct Pos {
    double alt, lat, lon;
    int iyr, idoy;
    double ut;
  } const pos[] = {{1850.0, -25.0, -40.0, 2003, 77, 4000.0},  {500.0, -30.0, -45.0, 1995, 200, 30000.0},
                   {1200.0, 10.0, 120.0, 2010, 15, 80000.0},  {20000.0, 5.0, -70.0, 1972, 366, 0.0},
                   {3000.0, 40.0, 10.0, 1980, 300, 100.0},    {10000.0, -20.0, 200.0, 1965, 180, 43200.0},
                   {6000.0, 50.0, -100.0, 2001, 250, 20000.0}, {100.0, -67.5, 22.5, 2019, 1, 86399.0},
                   {35786.0, 0.0, 75.0, 2015, 100, 5000.0},   {100000.0, 10.0, 10.0, 1990, 33, 7.0}};
  const int n = static_cast<int>(std::size(pos));
  Points fwd, rev;
  for (int i = 0; i < n; ++i) fwd.add(pos[i].alt, pos[i].lat, pos[i].lon, pos[i].iyr, pos[i].idoy, pos[i].ut);
  for (int i = n - 1; i >= 0; --i)
    rev.add(pos[i].alt, pos[i].lat, pos[i].lon, pos[i].iyr, pos[i].idoy, pos[i].ut);
  struct Case {
    int whichm, whatf;
    std::vector<double> energy;
  } const cases[] = {{1, 3, {0.1, 0.0, 1.0, 0.0, 3.0, 0.0}}, {2, 1, {0.5, 0.0, 2.0, 0.0}},
                     {2, 2, {0.3, 0.6, 1.0, 2.5}},         {3, 3, {1.0, 0.0, 10.0, 0.0, 100.0, 0.0}},
                     {4, 1, {5.0, 0.0, 30.0, 0.0}},         {4, 2, {10.0, 50.0}}};
  for (const Case& c : cases) {
    int whichm = c.whichm, whatf = c.whatf;
    const int nene = static_cast<int>(c.energy.size() / 2);
    const Flux f = fly(0, whichm, whatf, c.energy, fwd);
    const Flux r = fly(0, whichm, whatf, c.energy, rev);

    int kext = 0, options[5] = {0, 0, 0, 0, c.whichm == 4 ? 3 : 2}, sysaxes = 0, m = n;
    std::vector<int> iyr(n, 2008), idoy(n, 123);
    std::vector<double> ut(n, 7777.0), maginput(25 * n, 0.0), lm(n), lstar(n), blocal(n), bmin(n), xj(n),
        mlt(n);
    make_lstar1_(&m, &kext, options, &sysaxes, iyr.data(), idoy.data(), ut.data(), fwd.x1.data(),
                 fwd.x2.data(), fwd.x3.data(), maginput.data(), lm.data(), lstar.data(), blocal.data(),
                 bmin.data(), xj.data(), mlt.data());
    std::vector<double> l(n), bbo(n);
    for (int i = 0; i < n; ++i) {
      l[i] = lm[i] == kFill ? kFill : std::fabs(lm[i]);
      bbo[i] = blocal[i] / bmin[i];
    }
    const Flux g = lookup(c.whichm, c.whatf, c.energy, l, bbo);

    int valid = 0;
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < nene; ++k) {
        const std::string at = "map " + std::to_string(c.whichm) + " kind " + std::to_string(c.whatf) +
                               " point " + std::to_string(i) + " energy " + std::to_string(k);
        EXPECT_EQ(f.at(i, k), g.at(i, k)) << at;
        EXPECT_EQ(f.at(i, k), r.at(n - 1 - i, k)) << at << " (reversed call)";
        if (f.at(i, k) > 0.0) ++valid;
      }
    EXPECT_GE(valid, 2 * nene) << "map " << c.whichm << " kind " << c.whatf;  // not a comparison of fills
    EXPECT_EQ(f.at(n - 1, 0), kFill);                                        // far beyond every map
  }
}

// The field model of the maps: Jensen-Cain 1960 for AE8 and AP8 MIN, GSFC
// 12/66 for AP8 MAX, without external field and L*, set at every call
// whatever an earlier call chose: the same AE8 MIN flux before and after an
// AP8 MAX call, and a proton flux that differs between the two models.
TEST(Ae8Ap8Fly, FieldModelOfTheMapsAtEveryCall) {
  Points p;
  p.add(1850.0, -25.0, -40.0, 2003, 77, 4000.0);  // South Atlantic Anomaly, inner belt
  int whichm = 1, whatf = 3;
  const Flux a = fly(0, whichm, whatf, {0.3, 0.0}, p);
  EXPECT_EQ(kest::magmod.kext, 0);
  EXPECT_EQ(kest::magmod.lstar_opt, 0);
  EXPECT_EQ(kest::magmod.kint, 2);
  whichm = 4;
  const Flux pmax = fly(0, whichm, whatf, {30.0, 0.0}, p);
  EXPECT_EQ(kest::magmod.kint, 3);
  EXPECT_EQ(kest::flag_l.set, 0);
  whichm = 3;
  const Flux pmin = fly(0, whichm, whatf, {30.0, 0.0}, p);
  EXPECT_NE(pmin.at(0, 0), pmax.at(0, 0));
  whichm = 1;
  const Flux b = fly(0, whichm, whatf, {0.3, 0.0}, p);
  EXPECT_GT(a.at(0, 0), 0.0);
  EXPECT_EQ(a.at(0, 0), b.at(0, 0));
}

// The dipole tilt of the map epoch is left in dip_ang (degrees): 1960 day 0
// with Jensen-Cain 1960, 1970 day 0 with GSFC 12/66, both at 0 h: near
// midwinter midnight the northern dipole end leans away from the sun by
// roughly the 23.4 degree obliquity plus the dipole's own tilt.
TEST(Ae8Ap8Fly, DipoleTiltOfTheMapEpoch) {
  Points none;
  for (int whichm : {1, 4}) {
    int m = whichm, k = 3;
    fly(0, m, k, {1.0, 0.0}, none);
    EXPECT_LT(kest::dip_ang.tilt, -23.4 + 1.0);
    EXPECT_GT(kest::dip_ang.tilt, -23.4 - 12.0);
  }
}

// Invalid selectors: the six-line warning, then the call goes on with 1 (AE8
// MIN, differential flux) and the caller's variables read 1. With no points
// nothing is written into the flux array.
TEST(Ae8Ap8Fly, InvalidSelectorsAreReplacedWithAWarning) {
  const std::string bang = " !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
  struct Case {
    int whichm, whatf;
    std::string out;
  } cases[] = {
      {0, 3, "\n" + bang + " Invalid NASA AE8 or AP8 specification\n Selecting AE8 min\n" + bang + "\n"},
      {5, 2, "\n" + bang + " Invalid NASA AE8 or AP8 specification\n Selecting AE8 min\n" + bang + "\n"},
      {2, 4, "\n" + bang + " Invalid flux output specification\n Selecting differential flux\n" + bang + "\n"},
      {3, 3, ""},
  };
  for (const Case& c : cases) {
    Points none;
    int whichm = c.whichm, whatf = c.whatf;
    testing::internal::CaptureStdout();
    const Flux f = fly(0, whichm, whatf, {1.0, 0.0}, none);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(whichm, c.whichm >= 1 && c.whichm <= 4 ? c.whichm : 1);
    EXPECT_EQ(whatf, c.whatf >= 1 && c.whatf <= 3 ? c.whatf : 1);
    EXPECT_EQ(kest::magmod.kint, whichm == 4 ? 3 : 2);
    EXPECT_EQ(f.at(0, 0), 7.0);
  }
  // The replaced selectors give AE8 MIN differential fluxes.
  Points p;
  p.add(1.5, 0.0, 0.0);
  int whichm = 0, whatf = 9;
  testing::internal::CaptureStdout();
  const Flux f = fly(6, whichm, whatf, {0.5, 0.0}, p);
  testing::internal::GetCapturedStdout();
  whichm = 1;
  whatf = 1;
  EXPECT_EQ(f.at(0, 0), fly(6, whichm, whatf, {0.5, 0.0}, p).at(0, 0));
}

// The argument-vector entry of the driver.
TEST(Ae8Ap8Fly, EntryCallsTheDriver) {
  int n = 1, sysaxes = 6, whichm = 3, whatf = 3, nene = 1, iyr = 2003, idoy = 77;
  double energy[50] = {10.0}, ut = 4000.0, x1 = 1.5, x2 = 0.0, x3 = 0.0;
  Flux f;
  void* argv[13] = {&n, &sysaxes, &whichm, &whatf, &nene, energy, &iyr, &idoy, &ut, &x1, &x2, &x3, f.v.data()};
  EXPECT_FLOAT_EQ(fly_in_nasa_aeap_(13, argv), 9.9f);
  Points p;
  p.add(1.5, 0.0, 0.0);
  EXPECT_EQ(f.at(0, 0), fly(6, whichm, whatf, {10.0, 0.0}, p).at(0, 0));
}

// The position driver over 100000 points: only the first and the last are
// positions (the others are not numbers and give fill values), so the call is
// cheap and the last one must equal the same position alone.
TEST(Ae8Ap8Fly, FullArrayPlacesTheLastPoint) {
  const int n = kRows;
  Guarded energy(50), flux(static_cast<std::size_t>(kRows) * 25), ut(n), x1(n, NAN), x2(n, 10.0), x3(n, 30.0);
  std::vector<int> iyr(n, 2000), idoy(n, 1);
  for (int k = 0; k < 25; ++k) energy[2 * k] = ae8_energy(k);
  x1[0] = x1[n - 1] = 20000.0;  // GDZ: altitude km, latitude, longitude
  int ntime = n, sysaxes = 0, whichm = 2, whatf = 1, nene = 25;
  fly_in_nasa_aeap1_(&ntime, &sysaxes, &whichm, &whatf, &nene, energy.data(), iyr.data(), idoy.data(), ut.data(),
                     x1.data(), x2.data(), x3.data(), flux.data());
  EXPECT_TRUE(energy.guards_intact() && flux.guards_intact() && x1.guards_intact());
  int one = 1, y = 2000, d = 1;
  double e[2] = {ae8_energy(24), 0.0}, t = 0.0, a = 20000.0, b = 10.0, c = 30.0;
  std::vector<double> alone(static_cast<std::size_t>(kRows) * 25);
  fly_in_nasa_aeap1_(&one, &sysaxes, &whichm, &whatf, &one, e, &y, &d, &t, &a, &b, &c, alone.data());
  ASSERT_GT(alone[0], 0.0);
  EXPECT_EQ(flux[(n - 1) + static_cast<std::size_t>(kRows) * 24], alone[0]);
  EXPECT_EQ(flux[(n - 2) + static_cast<std::size_t>(kRows) * 24], kFill);
}

struct Position {
  int sysaxes, whichm, whatf;
  double e1, e2;
  int iyr, idoy;
  double ut, x1, x2, x3, flux;
};

// sysaxes 0 GDZ (altitude km, latitude, longitude), 1 GEO and 2 GSM (Earth
// radii); the time matters for GSM only.
const std::vector<Position> kPositions = {
    {0, 1, 2, 0.3, 0.9, 2004, 117, 66793.1, 7871.1, -24.62, -154.96, 2205111.0945060784},
    {0, 2, 3, 2.3, 0.0, 2004, 126, 14118.0, 13987.4, -34.29, 48.59, 36353.2791727191},
    {0, 3, 1, 4.5, 0.0, 1985, 162, 34660.6, 3044.3, 22.08, -97.54, 13698.397009360633},
    {0, 4, 2, 7.0, 18.0, 1985, 136, 12064.1, 2047.8, 30.77, 51.43, 213.30104618662034},
    {1, 1, 3, 1.7, 0.0, 1999, 10, 9665.4, 2.651, 1.8993, 2.1532, 354854.4612817571},
    {1, 2, 1, 0.85, 0.0, 1999, 217, 60185.5, -0.4212, 1.8768, 1.2995, 1390872.5160901377},
    {1, 3, 2, 12.0, 35.0, 1999, 80, 16407.2, 0.6931, 1.1209, 0.5479, 683.091150982752},
    {1, 4, 3, 55.0, 0.0, 2004, 154, 39504.2, -0.7981, -0.8595, -0.396, 2196.9203712174044},
    {2, 1, 1, 0.55, 0.0, 2004, 5, 9665.9, 0.642, -1.5079, -0.0569, 8443393.585427897},
    {2, 2, 2, 0.45, 1.35, 1985, 190, 50328.8, -0.0923, -3.5759, 1.736, 10566655.128442885},
    {2, 3, 3, 25.0, 0.0, 1985, 212, 2141.5, 0.3796, 1.3965, -0.4523, 21034.697541571502},
    {2, 4, 1, 1.5, 0.0, 1999, 114, 17243.1, 0.921, 0.5426, -0.9838, 71164.25513854847},
};

// At positions in GDZ, GEO and GSM, against ae8ap8_positions.py
// (tests/reference/radiation), which traces each point apart from this library
// in the field model of its map (Jensen-Cain 1960, GSFC 12/66 at 1970 for AP8
// MAX, from their published coefficients, no external field): the geodetic
// conversions, the low-precision sun for the GSM points, the Runge-Kutta
// field-line step of Lb/50, the bounce integral with its trapezoid end,
// Hilton's formula for Lm and the parabolic refinement of Bmin; then the map
// lookup of ae8ap8_lookup.py at that L and B/B0. It reproduces every value to
// the last digit. Those L and B/B0 lie at least 0.2 of a map step away from a
// step, so the last digits of a trace leave the flux unchanged; the tolerance
// is 1e-9 relative.
TEST(Ae8Ap8Reference, DriverAtPositions) {
  static std::vector<double> flux(kRows * 25);
  for (const Position& p : kPositions) {
    int n = 1, sysaxes = p.sysaxes, whichm = p.whichm, whatf = p.whatf, nene = 1, iyr = p.iyr, idoy = p.idoy;
    double energy[50] = {p.e1, p.e2};
    double ut = p.ut, x1 = p.x1, x2 = p.x2, x3 = p.x3;
    fly_in_nasa_aeap1_(&n, &sysaxes, &whichm, &whatf, &nene, energy, &iyr, &idoy, &ut, &x1, &x2, &x3, flux.data());
    EXPECT_NEAR(flux[0], p.flux, 1e-9 * p.flux)
        << "sysaxes " << p.sysaxes << " map " << p.whichm << " kind " << p.whatf << " at " << p.x1 << ", " << p.x2
        << ", " << p.x3;
  }
}

}  // namespace
