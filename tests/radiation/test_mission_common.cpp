// What the two mission-averaged electron models share
// (radiation/mission_common.cpp): laws that both models' results obey where
// the published models hold them (lower <= mean <= upper, integral fluxes
// falling with energy), the 50 energies of the caller's arrays, the longest
// mission, and the state each call sets up whatever was called before it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "flux_call.hpp"
#include "fresh_process.hpp"
#include "kest/radiation.h"
#include "mission_call.hpp"

namespace {

using flux_test::Guarded;
using mission_test::Call;
using Values = std::vector<double>;

// The lower and upper fluxes divide and multiply the mean by a factor above
// 1, so every result has 0 < lower < mean < upper: also the band and
// integral sums, and the MEO GNSS differential and band fluxes, which are
// differences of the integral bounds at two energies (the factor grows with
// energy, so the ordering there rests on the spectrum falling faster).
TEST(MissionModels, LowerBelowMeanBelowUpper) {
  struct Row {
    bool meo;
    int whichm, whatf;
    double e1, e2;
  } rows[] = {
      {false, 1, 1, 0.1, 0.0},         {false, 2, 1, 4.5, 0.0},       {false, 3, 1, 0.0015, 0.0},
      {false, 3, 2, 0.002, 0.9},       {false, 2, 2, 1.0, 3.5},       {false, 1, 3, 0.04, 0.0},
      {false, 3, 3, 1.28452, 0.0},     {true, 1, 1, 0.6, 0.0},        {true, 2, 1, 2.0, 0.0},
      {true, 2, 1, 0.28, 0.0},         {true, 2, 1, 2.24, 0.0},       {true, 2, 2, 0.28, 2.24},
      {true, 1, 2, 0.5, 0.51},         {true, 2, 3, 1.7, 0.0},
  };
  for (const Row& r : rows) {
    Call k;
    k.launch = 2003;
    k.duration = 7;
    k.whichm = r.whichm;
    k.whatf = r.whatf;
    k.bands({{r.e1, r.e2}});
    k.run(r.meo ? fly_in_meo_gnss1_ : fly_in_ruk1_);
    SCOPED_TRACE(testing::Message() << (r.meo ? "MEO" : "ruk") << " v" << r.whichm << " kind " << r.whatf << " E "
                                    << r.e1);
    EXPECT_GT(k.lower[0], 0.0);
    EXPECT_LT(k.lower[0], k.mean[0]);
    EXPECT_LT(k.mean[0], k.upper[0]);
  }
}

// The integral flux above E falls as E rises, inside each version's range,
// through the table energies and, for the geostationary model, the slope
// change of its uncertainty factor; the flux above the top of the range is
// 0 (ruk) or the table's last value (MEO GNSS).
TEST(MissionModels, IntegralFluxFallsWithEnergy) {
  struct Row {
    bool meo;
    int whichm;
    std::vector<double> e;
  } rows[] = {
      {false, 1, {0.03674, 0.05, 0.08874, 0.1255, 0.2, 0.6, 1.2, 1.28452}},
      {false, 2, {0.03, 0.06124, 0.5, 1.28452, 1.3, 3.0, 5.19615}},
      {false, 3, {0.0009171, 0.001, 0.00453, 0.01735, 0.03, 0.1, 1.98997, 5.0}},
      {true, 1, {0.28, 0.3, 0.4, 0.7, 1.12}},
      {true, 2, {0.28, 0.56, 0.57, 1.12, 1.6, 2.0, 2.24}},
  };
  for (const Row& r : rows) {
    Call k;
    k.launch = 1994;
    k.duration = 9;
    k.whichm = r.whichm;
    k.whatf = 3;
    k.energies(r.e);
    k.run(r.meo ? fly_in_meo_gnss1_ : fly_in_ruk1_);
    for (int j = 1; j < k.nene; ++j) {
      EXPECT_LT(k.mean[j], k.mean[j - 1]) << (r.meo ? "MEO" : "ruk") << " v" << r.whichm << " E " << r.e[j];
      EXPECT_LT(k.lower[j], k.lower[j - 1]) << (r.meo ? "MEO" : "ruk") << " v" << r.whichm << " E " << r.e[j];
      EXPECT_LT(k.upper[j], k.upper[j - 1]) << (r.meo ? "MEO" : "ruk") << " v" << r.whichm << " E " << r.e[j];
    }
  }
}

// ruk and MEO with all 50 energies of their arrays: the 50th computed, as
// alone, and nothing past the arrays.
TEST(MissionModels, TakeFiftyEnergies) {
  for (const bool meo : {false, true}) {
    SCOPED_TRACE(meo ? "MEO" : "ruk");
    const double e0 = meo ? 0.3 : 0.05, e1 = meo ? 1.1 : 1.2;
    Guarded energy(100), lower(50), mean(50), upper(50);
    for (int k = 0; k < 50; ++k) energy[2 * k] = e0 + (e1 - e0) * k / 50.0;
    int year = 2010, duration = 5, whichm = 2, whatf = 1, nene = 50;
    auto call = meo ? fly_in_meo_gnss1_ : fly_in_ruk1_;
    call(&year, &duration, &whichm, &whatf, &nene, energy.data(), lower.data(), mean.data(), upper.data());
    EXPECT_EQ(nene, 50);
    EXPECT_TRUE(energy.guards_intact() && lower.guards_intact() && mean.guards_intact() && upper.guards_intact());
    double e[100] = {energy[98], 0.0}, lo[50], me[50], up[50];
    int one = 1;
    call(&year, &duration, &whichm, &whatf, &one, e, lo, me, up);
    ASSERT_GT(me[0], 0.0);
    EXPECT_EQ(lower[49], lo[0]);
    EXPECT_EQ(mean[49], me[0]);
    EXPECT_EQ(upper[49], up[0]);
  }
}

// A duration beyond any mission (up to 2^31 years, which would take minutes
// to average) gives fill at once, in both mission models; 10000 years is
// averaged.
TEST(MissionModels, DurationBeyondAnyMissionGivesFill) {
  for (auto core : {fly_in_ruk1_, fly_in_meo_gnss1_}) {
    for (int duration : {10001, INT_MAX}) {
      Call d;
      d.duration = duration;
      d.whichm = 1;
      d.energies({0.5});
      alarm(10);
      d.run(core);
      alarm(0);
      EXPECT_EQ(d.mean[0], mission_test::kFill) << duration;
      EXPECT_EQ(d.upper[0], mission_test::kFill) << duration;
    }
    Call longest;
    longest.duration = 10000;
    longest.whichm = 1;
    longest.energies({0.5});
    longest.run(core);
    EXPECT_GT(longest.mean[0], 0.0);
  }
}

// ruk or MEO GNSS over the table energies of the version.
std::function<Values()> mission(bool meo, int whichm) {
  return [=] {
    int launch = 1996, duration = 7, wm = whichm, wf = 3, nene = 0;
    double energy[100] = {}, lower[50] = {}, mean[50] = {}, upper[50] = {};
    void* a[9] = {&launch, &duration, &wm, &wf, &nene, energy, lower, mean, upper};
    if (meo)
      fly_in_meo_gnss_(9, a);
    else
      fly_in_ruk_(9, a);
    Values v(mean, mean + 50);
    v.insert(v.end(), lower, lower + 50);
    v.insert(v.end(), upper, upper + 50);
    v.push_back(nene);
    return v;
  };
}

// ruk and MEO GNSS load their table version at every call and keep no
// result between calls: each call gives, bit for bit, the values of the same
// call made alone in a fresh process, whatever version or model came before.
TEST(MissionModels, EachCallGivesItsValueMadeAlone) {
  if (kest_test::rerun_alone_unless_first()) return;
  const struct {
    const char* name;
    std::function<Values()> before, after;
  } cases[] = {
      {"ruk version 1, then version 3", mission(false, 1), mission(false, 3)},
      {"MEO version 1, then ruk version 2", mission(true, 1), mission(false, 2)},
      {"ruk version 3, then MEO version 2", mission(false, 3), mission(true, 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Values alone = kest_test::in_fresh_process(c.after);
    const Values after = kest_test::in_fresh_process([&] {
      c.before();
      return c.after();
    });
    ASSERT_FALSE(alone.empty());
    ASSERT_EQ(after.size(), alone.size());
    EXPECT_GT(alone[0], 0.0);
    EXPECT_EQ(0, std::memcmp(after.data(), alone.data(), alone.size() * sizeof(double)));
  }
}

}  // namespace
