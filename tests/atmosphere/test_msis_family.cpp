// The full-altitude bodies of MSISE-90 and NRLMSISE-00
// (atmosphere/msis_family.cpp), through gtd6 and gtd7: the middle-atmosphere
// nodes of an entry call are the point's own after a direct thermosphere call
// for another point, and the top node of the lowest spline section needs no
// earlier call below it.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "fresh_process.hpp"
#include "kest/atmosphere.h"
#include "msis_test_util.hpp"

// Entry calls (gtd7, gtd6) below 72.5 km, called again for the same place and
// time after a direct thermosphere call (gts7, gts6) for another point: the
// second call gives what it gives made alone, first in a fresh process.
// Between the two entry calls the thermosphere rewrites the
// lower-thermosphere nodes and the expansion values that the entry's
// middle-atmosphere nodes are built from.

namespace {

using msistest::Model;

struct Case {
  const char* name;
  Model entry, thermosphere;
  double first_alt;  // the entry's first call at the point
  double alt;        // its second call there, the one compared
};

// 50 km then 20 km renews the lower nodes (20, 15, 10, 0 km); 72.5 km then
// 50 km renews the upper ones (55, 45, 32.5 km) from the 72.5 km node.
const Case kCases[] = {
    {"gtd7_lower", &gtd7_, &gts7_, 50.0, 20.0},
    {"gtd7_upper", &gtd7_, &gts7_, 72.5, 50.0},
    {"gtd6_lower", &gtd6_, &gts6_, 50.0, 20.0},
    {"gtd6_upper", &gtd6_, &gts6_, 72.5, 50.0},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Out {
  double d[9];
  double t[2];
};

Out call(Model f, double alt, double glat, double f107, int mass) {
  int iyd = 172;
  double sec = 29000.0, glong = -70.0, stl = 16.0, f107a = 150.0;
  double ap[7] = {4, 4, 4, 4, 4, 4, 4};
  Out o{};
  f(&iyd, &sec, &alt, &glat, &glong, &stl, &f107a, &f107, ap, &mass, o.d, o.t);
  return o;
}

class EntryAfterThermosphere : public ::testing::TestWithParam<Case> {};

TEST_P(EntryAfterThermosphere, SecondCallGivesTheValueOfTheCallAlone) {
  if (kest_test::rerun_alone_unless_first()) return;
  const Case& c = GetParam();
  // The call alone: the first model evaluation of this test's process.
  const Out alone = call(c.entry, c.alt, 60.0, 150.0, 28);
  call(c.entry, c.first_alt, 60.0, 150.0, 28);
  call(c.thermosphere, 400.0, -30.0, 200.0, 48);  // another point
  const Out again = call(c.entry, c.alt, 60.0, 150.0, 28);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(again.d[k], alone.d[k]) << "density " << k + 1;
  EXPECT_EQ(again.t[0], alone.t[0]);
  EXPECT_EQ(again.t[1], alone.t[1]);
  EXPECT_GT(alone.d[2], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Msis, EntryAfterThermosphere, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// At 32.5 km the lower spline section contributes only its top node, so the
// result is the same whatever the call history; a first call there must not
// read node temperatures that no call has set yet. MSISE-90 and NRLMSISE-00
// share this profile.
TEST(MsisTopOfLowerSection, FirstCallEqualsCallAfterLowerOne) {
  if (kest_test::rerun_alone_unless_first()) return;
  using Entry = void (*)(int*, double*, double*, double*, double*, double*, double*, double*,
                         double*, int*, double*, double*);
  for (Entry f : {Entry(&gtd6_), Entry(&gtd7_)}) {
    int iyd = 172, mass = 48;
    double sec = 29000.0, glat = 60.0, glong = -70.0, stl = 11.3, f107a = 150.0, f107 = 150.0;
    double ap[7] = {4, 4, 4, 4, 4, 4, 4};
    double top = 32.5, low = 20.0;
    double d1[9] = {}, t1[2] = {}, d2[9] = {}, t2[2] = {}, dl[9] = {}, tl[2] = {};
    f(&iyd, &sec, &top, &glat, &glong, &stl, &f107a, &f107, ap, &mass, d1, t1);
    f(&iyd, &sec, &low, &glat, &glong, &stl, &f107a, &f107, ap, &mass, dl, tl);
    f(&iyd, &sec, &top, &glat, &glong, &stl, &f107a, &f107, ap, &mass, d2, t2);
    for (int k = 0; k < 8; ++k) {
      EXPECT_TRUE(std::isfinite(d1[k])) << k;
      EXPECT_EQ(d1[k], d2[k]) << k;
    }
    EXPECT_TRUE(std::isfinite(t1[1]));
    EXPECT_EQ(t1[1], t2[1]);
  }
}
