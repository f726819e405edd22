// MSIS-86 (atmosphere/msis86.cpp): reference values through the driver and
// the entry, its profile in closed form and its own gravity.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "atmosphere/atmosphere_state.hpp"
#include "comma_locale.hpp"
#include "fresh_process.hpp"
#include "kest/atmosphere.h"
#include "msis_test_util.hpp"

// The MSIS-86 profile: temperature t0 at z0, continuous temperature and
// density at za, and the temperature alone for mass 0.
TEST(Msis86, DenssProfile) {
  double tinf = 1100, tlb = 380, t0 = 185, za = 117.2, z0 = 94.4, r12 = 0.15, zlb = 120, s2 = 0.02;
  double alpha = 0, xm = 28, dlb = 3e11, tz = 0;
  auto prof = [&](double alt, double m) {
    return denss_(&alt, &dlb, &tinf, &tlb, &m, &alpha, &tz, &zlb, &s2, &t0, &za, &z0, &r12);
  };
  EXPECT_NEAR(prof(z0, 0), t0, 1e-9);
  EXPECT_EQ(tz, prof(z0, 0));
  const double t_above = prof(za + 1e-9, 0), t_below = prof(za - 1e-9, 0);
  EXPECT_NEAR(t_above, t_below, 1e-6);
  const double d_above = prof(za + 1e-9, xm), d_below = prof(za - 1e-9, xm);
  EXPECT_NEAR(d_below / d_above, 1.0, 1e-9);
  // Hydrostatic: d ln n / dz = -(1/T)(dT/dz)(1 + alpha) - m g / (k T) just below za.
  const double h = 1e-3, z = 105.0;
  const double dlnn = (std::log(prof(z + h, xm)) - std::log(prof(z - h, xm))) / (2 * h);
  const double dT = (prof(z + h, 0) - prof(z - h, 0)) / (2 * h);
  const double T = prof(z, 0);
  const double g = 980.665 / std::pow(1 + z / 6356.77, 2);
  EXPECT_NEAR(dlnn, -dT / T - xm * g / (831.4 * T), 1e-6);
}

// The MSIS-86 profile's diagnostic line (a negative exospheric temperature
// makes the temperature at the point negative) writes its numbers with a
// decimal point also in a host whose locale writes a decimal comma: the very
// line of the C locale, whose first five numbers read back as the inputs.
TEST(Msis86, DenssDiagnosticLineInADecimalCommaLocale) {
  double alt = 300.0, dlb = 3e11, tinf = -4195.25, tlb = 220.5, xm = 28.0, alpha = 0.0, tz = 0.0;
  double zlb = 120.0, s2 = 0.0155, t0 = 129.75, za = 117.2, z0 = 94.4, r12 = 0.15;
  auto line = [&] {
    msistest::begin_capture();
    denss_(&alt, &dlb, &tinf, &tlb, &xm, &alpha, &tz, &zlb, &s2, &t0, &za, &z0, &r12);
    return msistest::end_capture();
  };
  const std::string plain = line();
  const double given[5] = {alt, xm, tinf, tlb, t0};
  const char* p = plain.c_str();
  for (double g : given) {
    char* end = nullptr;
    EXPECT_NEAR(std::strtod(p, &end), g, 5e-7 * std::fabs(g)) << plain;
    ASSERT_NE(end, p) << plain;
    p = end;
  }
  const kest_test::DecimalCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale can be built here";
  EXPECT_EQ(line(), plain);
}

// MSIS-86 computes with its own gravity whatever the later generations
// leave in the shared gravity record.
TEST(Msis86, OwnGravity) {
  const msistest::KeepSettings keep;
  tselec_(msistest::all_on().data());
  int iyd = 172, mass = 48;
  double sec = 29000, alt = 300, lat = 60, lon = -70, stl = 16, fa = 150, f = 150;
  double ap[7] = {4, 4, 4, 4, 4, 4, 4}, d1[8], t1[2], d2[8], t2[2];
  gts5_(&iyd, &sec, &alt, &lat, &lon, &stl, &fa, &f, ap, &mass, d1, t1);
  kest::parmb.gsurf = 970.0;
  kest::parmb.re_eff = 6300.0;
  gts5_(&iyd, &sec, &alt, &lat, &lon, &stl, &fa, &f, ap, &mass, d2, t2);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d1[i], d2[i]);
}

// The expected values below come from the reference evaluator
// tests/reference/atmosphere/msis_reference.py, written apart from the
// library's code from the models' published formulas and coefficients
// (data/msis), carrying its state from call to call as the models do;
// msistest::near gives the tolerance. Running the evaluator checks every
// value of these tables.

namespace {

using RefPoint = msistest::DriverRefPoint<8>;

const RefPoint kMsis86Daily[] = {
    {172, 29000, 85, 60, -70, 150, 150,
     {4, 4, 4, 4, 4, 4, 4},
     {1644973709.6867869, 72880235325.983658, 236042014697404.31, 62297189599518.086, 2843678140756.1025, 1.4471226767253275e-08, 215668439.33904251, 187608.27743399987},
     {1110.5572766382265, 151.83899599950846}},
    {81, 43200, 95, -35, 140, 70, 75,
     {9, 9, 9, 9, 9, 9, 9},
     {181434334.50021112, 343740723413.8457, 20018257942986.438, 5071517947720.7109, 214378187888.27194, 1.2232134043562483e-09, 40104392.495461591, 223596.76658976005},
     {740.45915708976861, 180.78927512489696}},
    {300, 3600, 117, 10, 300, 200, 180,
     {27, 27, 27, 27, 27, 27, 27},
     {44796702.759881236, 151142718567.69901, 607940557480.67639, 71921947133.463882, 2865326450.9944634, 3.6282530011709029e-11, 3542872.3347793077, 2041975.0027960429},
     {1131.3599791321237, 322.54869485759247}},
    {200, 50000, 150, 45, 0, 180, 250,
     {48, 48, 48, 48, 48, 48, 48},
     {4014413.480513813, 14166586852.807102, 34094793465.799049, 2479272041.9509311, 110275902.48114681, 2.1008587060622751e-12, 147810.66313081185, 35284298.493369713},
     {1481.8014015722354, 845.79205018475511}},
    {100, 60000, 300, -20, 200, 250, 240,
     {80, 80, 80, 80, 80, 80, 80},
     {17992301.064189091, 2168304183.291121, 295431009.92346025, 13448266.317058606, 93873.896277516877, 7.2751405467688013e-14, 24718.960211682126, 25365661.455174558},
     {1123.1678230164769, 1117.9807522089734}},
    {250, 20000, 1000, 90, -45, 75, 70,
     {2, 2, 2, 2, 2, 2, 2},
     {71369.162231197857, 197.7747497639933, 0.0009807522969108608, 1.1603817976162028e-06, 4.5414431281337542e-12, 5.8921218247620445e-19, 66153.693545243528, 10.880850912570002},
     {779.18529608146139, 779.18529608039682}},
};
const RefPoint kMsis86History[] = {
    {150, 40000, 120, -65, -100, 90, 85,
     {30, 50, 80, 120, 60, 40, 20},
     {22237505.088989161, 46366004042.602341, 243845927093.26495, 48358149753.45977, 1689461400.6729634, 1.5246564793260976e-11, 3694140.7521484103, 262193.57123898913},
     {1022.9076517349561, 432.80180494773799}},
    {270, 70000, 400, 5, 170, 210, 230,
     {5, 3, 9, 15, 12, 8, 6},
     {7667386.352125858, 287344705.01310742, 13809146.056041941, 341092.36691785755, 836.83136315561535, 8.4366044624853148e-15, 39062.501162403103, 4033102.727586776},
     {1052.96815258741, 1052.6980876256955}},
};

}  // namespace

TEST(Msis86Reference, DailyAp) { msistest::check_driver_points(&msis86_, 1, kMsis86Daily); }

TEST(Msis86Reference, ApHistory) { msistest::check_driver_points(&msis86_, 2, kMsis86History); }

// The first call of the process is gts5 (see
// msistest::check_first_thermosphere_call).
TEST(Msis86FirstCall, ThermosphereRunsWithSwitchesOn) {
  if (kest_test::rerun_alone_unless_first()) return;
  msistest::check_first_thermosphere_call(&gts5_, nullptr, 0.0, 0.0);
}

// Each parameter switch (15 to 22) turned off alone (see test_nrlmsise00.cpp);
// in MSIS-86 switches 18, 20 and 22 govern T0, z0 and the profile ratio r12.
namespace {

const msistest::SwitchRow kMsis86[] = {
    {15, 120.0, {18969209.695168443, 102666068460.69225, 378256153669.4766, 35307970344.4393, 2399467965.6639705, 2.2372973266664447e-11, 89529.4129599823, 1282543201.5181656}, {1214.8641990901729, 387.5685231325266}},
    {16, 400.0, {2775805.724359976, 186666709.76052985, 12666935.322140416, 312252.30154776195, 1479.9346527924677, 5.6891995243411484e-15, 35562.727204599134, 4621216.233748498}, {1037.176452, 1036.7984887820128}},
    {17, 400.0, {2814546.242015336, 255327218.4521724, 25154257.381818406, 702147.4091761439, 4267.078115002006, 8.145034326590776e-15, 32849.39330890622, 5940146.2991398275}, {1214.8641990901729, 1212.264254440017}},
    {18, 100.0, {114895777.51374404, 438786872196.3461, 9363163195550.137, 2136356051702.1504, 97345036773.3743, 5.668017491662263e-10, 15030106.154860292, 548425.634439742}, {1214.8641990901729, 195.2946268772596}},
    {19, 400.0, {2810761.304244551, 243627489.1278258, 22670513.084190235, 620862.0653735832, 3631.8790598292094, 7.70939591110175e-15, 33277.84515916877, 5722216.254224086}, {1214.8641990901729, 1210.0472400470794}},
    {20, 100.0, {129920548.59803863, 490824182112.36163, 10585660737667.05, 2420982559448.2295, 110972385146.01147, 6.410298660901515e-10, 16812703.265579317, 611590.6774296575}, {1214.8641990901729, 185.54143178637054}},
    {21, 400.0, {3916037.655875703, 210618625.3629328, 21610046.793727994, 666052.6288760086, 2270.13255407903, 6.7253996348422145e-15, 83916.90155851505, 2808120.7268139445}, {1214.8641990901729, 1212.4801223265852}},
    {22, 100.0, {146264086.78303397, 543144327768.15955, 11917367566929.885, 2732818045572.66, 126337323188.81554, 7.219022679337301e-10, 18320267.020570878, 672614.8978480723}, {1214.8641990901729, 183.3395436579272}},
};

}  // namespace

TEST(MsisParameterSwitches, Msis86) {
  msistest::check_switch_rows(&gts5_, &tselec_, 8, kMsis86);
}
