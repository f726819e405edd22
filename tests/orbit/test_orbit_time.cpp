// Calendar arithmetic of the orbit drivers (orbit_time): the date of a time
// after an epoch, exact over centuries and at once for times beyond any
// calendar, and the day of year of a date near the ends of the int range.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "kest/frame.h"
#include "orbit/orbit_time.hpp"

namespace {

// Exact over centuries (day counts of the proleptic Gregorian calendar:
// 365242 days from 2006-04-10 to 3006-04-10, 547864 from 0506-04-10), and
// at once for times beyond any calendar, whose year the calendar routines
// refuse.
TEST(OrbitTime, DatesFarFromTheEpoch) {
  struct Case {
    double days;
    int year, mon, day;
  };
  const Case cases[] = {{365242.0, 3006, 4, 10}, {-547864.0, 506, 4, 10}, {0.0, 2006, 4, 10}};
  for (const Case& c : cases) {
    int y, mon, day, hr, minute;
    double sec;
    kest::date_after(2006, 100.25, c.days * 1440.0, y, mon, day, hr, minute, sec);
    EXPECT_EQ(y, c.year) << c.days;
    EXPECT_EQ(mon, c.mon) << c.days;
    EXPECT_EQ(day, c.day) << c.days;
    EXPECT_EQ(hr, 6) << c.days;
  }
  for (double t : {1.0e300, -1.0e300, 1.0e20, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    int y, mon, day, hr, minute;
    double sec;
    kest::date_after(2006, 100.0, t, y, mon, day, hr, minute, sec);
    EXPECT_TRUE(y > 5000000 || y < -4716) << t << " " << y;
  }
}

// The day of year is the difference of two day numbers plus one: 61 for
// 1 March 2000 (31 + 29 + 1), and, for a day near INT_MIN, the difference
// taken in 64 bits (the sanitizer build traps on an overflow).
TEST(OrbitTime, DayOfYearOfADayAtTheEndOfTheIntRange) {
  EXPECT_EQ(kest::day_of_year(2000, 3, 1, 6, 0, 0.0), 61.25);
  int y = 2000, mon = -1000, day = INT_MIN, one = 1;
  const long long expected =
      static_cast<long long>(julday_(&y, &mon, &day)) - julday_(&y, &one, &one) + 1;
  EXPECT_EQ(kest::day_of_year(2000, -1000, INT_MIN, 0, 0, 0.0), static_cast<double>(expected));
}

}  // namespace
