// The two-line element driver (sgp4_tle1_ and its entry sgp4_tle): the
// output lines of small element files, the windows of both run types, the
// last and single sets, the seconds carry, the years outside the sun's,
// the positions against a chain built here from the SGP4 core and the frame
// services, the file faults, windows and steps that never end, and the
// output written as in the C locale. (What the reader takes from a file is
// in test_sgp4io.cpp.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "comma_locale.hpp"
#include "kest/frame.h"
#include "kest/orbit.h"
#include "support.hpp"
#include "tle_cases.hpp"

namespace {

using namespace tle_cases;

// Decimal year of a time of day in a common year, as columns 29-41 print it.
std::string decy_text(int year, int doy, double seconds_of_day) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%13.8f", year + (doy - 1 + seconds_of_day / 86400.0) / 365.0);
  return buf;
}

TEST(TleDriver, ModeZeroWindowsEndAtTheNextEpochAndTheLastSetIsNotPropagated) {
  // Days 100 and 101 of 2006 (10 and 11 April), one-minute steps: the first
  // set from one minute after its epoch up to the second epoch (1440 lines);
  // the second set, having no later set to end its window, gives none.
  TleRun run(set_at("06100.00000000") + set_at("06101.00000000"));
  const auto lines = run.go(0, 0.0, 0.0, 60.0);
  ASSERT_EQ(lines.size(), 1440u);
  EXPECT_EQ(when(lines[0]), "10/04/2006   0: 1: 0.000000");
  EXPECT_EQ(when(lines[1439]), "11/04/2006   0: 0: 0.000000");
  EXPECT_EQ(lines[0].substr(27, 14), " " + decy_text(2006, 100, 60.0));
  EXPECT_EQ(lines[1439].substr(27, 14), " " + decy_text(2006, 101, 0.0));
  for (const auto& l : lines) ASSERT_EQ(l.size(), 93u);
}

TEST(TleDriver, ModeZeroWindowsJoinAtEpochsInsideTheDay) {
  // 12 hours apart, epochs at 19:46:43.980096 and 07:46:43.980096, across the
  // end of 2006: the joining line lies exactly on the later epoch.
  TleRun run(set_at("06365.82412014") + set_at("07001.32412014"));
  const auto lines = run.go(0, 0.0, 0.0, 60.0);
  ASSERT_EQ(lines.size(), 720u);
  EXPECT_EQ(when(lines[0]), "31/12/2006  19:47:43.980096");
  EXPECT_EQ(when(lines[719]), "01/01/2007   7:46:43.980096");
  // The decimal year counts whole seconds: 19:47:43 of day 365, the 0.980096 s
  // dropped (2006.99952001; with the fraction it would read 2006.99952004).
  EXPECT_EQ(lines[0].substr(27, 14), " " + decy_text(2006, 365, 19 * 3600 + 47 * 60 + 43.0));
}

TEST(TleDriver, ModeZeroPassesOverAnEarlierSetAndSaysSo) {
  // Epochs day 10, day 5, day 20 of 2006; one-day steps: the day-10 set up to
  // day 20, the day-5 set passed over, the day-20 set (last) not propagated.
  TleRun run("# three sets\n" + set_at("06010.00000000") + set_at("06005.00000000") +
          set_at("06020.00000000"));
  testing::internal::CaptureStdout();
  const auto lines = run.go(0, 0.0, 0.0, 86400.0);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(when(lines[0]), "11/01/2006   0: 0: 0.000000");
  EXPECT_EQ(when(lines[9]), "20/01/2006   0: 0: 0.000000");
  EXPECT_EQ(out, " # Element set at line 4 passed over: its epoch is not later than the set before it\n");
}

// A single set with comment lines around and between its lines: run type 0
// writes an empty output file (the set, being the last, is not propagated);
// run type 1 propagates it over the day after its epoch.
TEST(TleDriver, ASingleSetWithComments) {
  const std::string l1 = line1_at("06100.50000000");
  TleRun run("# first comment\n#\n" + l1 + "\n# between the two lines\n" + pub2 + "\n# end\n\n");
  EXPECT_TRUE(run.go(0, 0.0, 0.0, 3600.0).empty());
  EXPECT_TRUE(kest_test::exists(run.out));
  const auto lines = run.go(1, 0.0, 0.0, 3600.0);
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(when(lines[0]), "10/04/2006  13: 0: 0.000000");
  EXPECT_EQ(when(lines[23]), "11/04/2006  12: 0: 0.000000");
}

TEST(TleDriver, ModeOneWindows) {
  TleRun run(set_at("06100.50000000") + set_at("06101.00000000"));
  // A zero start: the first line one step after the epoch; stop on the grid.
  auto lines = run.go(1, 0.0, 180.0, 60.0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(when(lines[0]), "10/04/2006  12: 1: 0.000000");
  EXPECT_EQ(when(lines[2]), "10/04/2006  12: 3: 0.000000");
  // A start of 30 s is itself the first time; the stop 180 s is off the grid.
  lines = run.go(1, 30.0, 180.0, 60.0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(when(lines[0]), "10/04/2006  12: 0:30.000000");
  EXPECT_EQ(when(lines[1]), "10/04/2006  12: 1:30.000000");
  EXPECT_EQ(when(lines[2]), "10/04/2006  12: 2:30.000000");
  // stop <= start: one day from the start; only the first set is used.
  lines = run.go(1, 0.0, 0.0, 7200.0);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(when(lines[11]), "11/04/2006  12: 0: 0.000000");
  // A step of 0 or below is 60 s.
  EXPECT_EQ(run.go(1, 0.0, 180.0, 0.0).size(), 3u);
  EXPECT_EQ(run.go(1, 0.0, 180.0, -5.0).size(), 3u);
}

TEST(TleDriver, SecondsCarryIntoMinuteHourDayAndYear) {
  // Epoch 2006 day 365.99999999 = 31 Dec 23:59:59.999136; a start 0.3
  // microseconds short of the new year prints as the new year itself.
  TleRun run(set_at("06365.99999999"));
  const double start = 86400.0 * (1.0 - 0.99999999) - 3.0e-7;
  const auto lines = run.go(1, start, start + 86400.0, 86400.0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(when(lines[0]), "01/01/2007   0: 0: 0.000000");
  EXPECT_EQ(lines[0].substr(28, 13), "2007.00000000");
  EXPECT_EQ(when(lines[1]), "02/01/2007   0: 0: 0.000000");
}

// A window reaching back from an epoch at midnight: 20 s is no whole number
// of minutes, so the backward grid start - step + k*step lands a rounding
// error (2e-15 minutes) before the epoch. That instant is the new year's
// midnight, not hour 24 of 31 December. Every line of the window is the
// epoch (2023-01-01 00:00) plus -600 + 20 k seconds, written out by hand.
TEST(TleDriver, BackwardGridThroughMidnightDatesEachLineInItsDay) {
  TleRun run(set_at("23001.00000000"));
  const auto lines = run.go(1, -600.0, 600.0, 20.0);
  ASSERT_EQ(lines.size(), 61u);
  for (int k = 0; k <= 60; ++k) {
    const int s = -600 + 20 * k;
    const int sod = s < 0 ? 86400 + s : s;  // seconds of the day
    char expected[40];
    std::snprintf(expected, sizeof expected, "%s %3d:%2d:%9.6f",
                  s < 0 ? "31/12/2022" : "01/01/2023", sod / 3600, sod % 3600 / 60,
                  static_cast<double>(sod % 60));
    EXPECT_EQ(when(lines[k]), expected) << k;
  }
}

// Windows some 255 years after the epoch (2006-04-10 00:00), two steps long,
// of a drag-free set: start + 2 step rounds to a few microseconds past the
// end, further than the fixed margin of 1e-8 minutes. The end is a time of
// the grid and has its line: three lines. The dates are the epoch plus the
// window's seconds, counted by hand on the Gregorian calendar.
TEST(TleDriver, FarWindowKeepsTheLineOnItsEnd) {
  // Line 1 without drag terms; its checksum (column 69) made good by hand.
  TleRun run("1 06251U 62025E   06100.00000000  .00000000  00000-0  00000-0 0  3989\n" + pub2 + "\n");
  struct Case {
    double start, step;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {8053048315.0, 21600.0, "18/06/2261  13:51:55", "19/06/2261   1:51:55"},
      {8098058075.0, 10.0, "21/11/2262  12:34:35", "21/11/2262  12:34:55"},
  };
  for (const Case& w : cases) {
    testing::internal::CaptureStdout();  // the field model's warnings on years past 2015
    const auto lines = run.go(1, w.start, w.start + 2.0 * w.step, w.step);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(lines.size(), 3u) << w.start;
    // Columns 1-20: date, hour, minute and whole seconds (the times hold
    // some 2e-6 s here, so the decimals are not compared).
    EXPECT_EQ(lines[0].substr(0, 20), w.first);
    EXPECT_EQ(lines[2].substr(0, 20), w.last);
  }
}

// GEI to GEO turns by the Greenwich sidereal time, which the frame's sun
// routines give for the years 1901 to 2099 only. A line at another time keeps
// its place, date and time and holds the fill value in its three position
// fields, written in exponent form right-justified in the 17 columns; lines
// of those years hold positions. Drag-free sets (checksums made good by
// hand) at 2049-12-31 12:00 and 1950-01-01 00:00, windows of four hourly
// lines across the ends of 2099 and 1900: the offsets are the seconds
// between those dates on the Gregorian calendar.
TEST(TleDriver, LinesOutsideTheSunYearsHoldTheFillValue) {
  struct Case {
    const char* line1;
    double start;
    const char* first;  // date and time of the first line
    bool value[4];      // line k holds a position
  };
  const Case cases[] = {
      {"1 06251U 62025E   49365.50000000  .00000000  00000-0  00000-0 0  3984", 1577872800.0,
       "31/12/2099  22: 0: 0.000000", {true, true, false, false}},
      {"1 06251U 62025E   50001.00000000  .00000000  00000-0  00000-0 0  3988", -1546308000.0,
       "31/12/1900  22: 0: 0.000000", {false, false, true, true}},
  };
  const std::string fill = "    -1.000000E+31";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    TleRun run(std::string(c.line1) + "\n" + pub2 + "\n");
    testing::internal::CaptureStdout();  // the field model's warnings outside its years
    const auto lines = run.go(1, c.start, c.start + 3.0 * 3600.0, 3600.0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(when(lines[0]), c.first);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const std::string& l = lines[k];
      ASSERT_EQ(l.size(), 93u);
      for (int f = 0; f < 3; ++f) {
        const std::string field = l.substr(42 + 17 * f, 17);
        if (c.value[k]) {
          EXPECT_NE(field, fill);
          EXPECT_EQ(field.find('E'), std::string::npos);
        } else {
          EXPECT_EQ(field, fill);
          EXPECT_EQ(std::strtod(field.c_str(), nullptr), -1.0e31);
        }
      }
      if (c.value[k]) {  // a low orbit: some 400 to 1000 km up
        const double alt = std::stod(l.substr(42, 17));
        EXPECT_GT(alt, 300.0);
        EXPECT_LT(alt, 1100.0);
      }
    }
  }
}

// Nothing of one call carries into the next: the same files give the same
// output, and another element file (the second epoch half a day later)
// gives its own.
TEST(TleDriver, TwoCallsWriteTheSameFile) {
  TleRun run(set_at("06100.00000000") + set_at("06100.50000000"));
  const auto first = run.go(0, 0.0, 0.0, 600.0);
  const auto second = run.go(0, 0.0, 0.0, 600.0);
  EXPECT_EQ(first.size(), 72u);
  EXPECT_EQ(first, second);
  kest_test::write_file(run.in, set_at("06100.00000000") + set_at("06101.00000000"));
  const auto third = run.go(0, 0.0, 0.0, 600.0);
  EXPECT_EQ(third.size(), 144u);
  EXPECT_EQ(std::vector<std::string>(third.begin(), third.begin() + 72), first);
}

TEST(TleDriver, ASetFailingAtItsEpochGivesNoLines) {
  // 18 revolutions per day: a = (xke/n)^(2/3) = (0.07437/0.07854)^(2/3),
  // about 0.964 Earth radii: radius below the surface at the epoch (code 6).
  std::string l2 = pub2;
  l2.replace(52, 11, "18.00000000");
  TleRun run(line1_at("06100.00000000") + "\n" + l2 + "\n");
  testing::internal::CaptureStdout();
  const auto lines = run.go(1, 0.0, 600.0, 60.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " # *** SGP4 Model Error ***           6\n");
  EXPECT_TRUE(lines.empty());
}

TEST(TleDriver, AnotherRunTypeIsRefusedWithoutOutput) {
  TleRun run(set_at("06100.00000000"));
  testing::internal::CaptureStdout();
  run.go(2, 0.0, 600.0, 60.0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("runtype must be 0"), std::string::npos);
  EXPECT_FALSE(kest_test::exists(run.out));
}

// File faults stop the process: message on standard error naming the file
// (and line), exit status 1, no output file left behind.
TEST(TleDriverDeathTest, FileFaults) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  struct Case {
    std::string elements;  // empty: no element file at all
    std::string message;   // regular expression
  };
  std::string bad2 = pub2;
  bad2.replace(52, 11, "15.5638x291");
  const std::vector<Case> cases = {
      {"", "cannot open the element file \".*/sets.tle\""},
      {"<directory>", "cannot read the element file \".*/sets.tle\": Is a directory"},
      {"# c\n" + line1_at("06100.00000000") + "\n" + bad2 + "\n",
       "sets.tle\", line 3: columns 53-63 \\(mean motion\\) are not a number: \"15.5638x291\""},
      {set_at("06100.00000000") + line1_at("06101.00000000") + "\n",
       "sets.tle\", line 3: element set without its second line"},
      {set_at("06100.00000000") + line1_at("06099.00000000") + "\n",
       "sets.tle\", line 3: element set without its second line"},
      {set_at("06100.00000000") + line1_at("06x01.00000000") + "\n" + pub2,
       "line 3: columns 21-32 \\(epoch day\\) are not a number"},
  };
  for (const auto& c : cases) {
    TleRun run(c.elements);
    if (c.elements.empty() || c.elements == "<directory>") std::remove(run.in.c_str());
    if (c.elements == "<directory>") mkdir(run.in.c_str(), 0700);
    EXPECT_EXIT({ run.go(0, 0.0, 0.0, 60.0); }, testing::ExitedWithCode(1), c.message);
    EXPECT_FALSE(kest_test::exists(run.out)) << c.message;
  }
}

TEST(TleDriverDeathTest, FileNamesLongerThan500BytesAreRefused) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  TleRun run(set_at("06100.00000000"));
  // 500 bytes and trailing blanks are accepted: the name is the run's file
  // padded; 501 bytes of name are refused, not cut.
  std::string padded = run.in + std::string(600, ' ');
  std::string o = run.out;
  int runtype = 1, lp = static_cast<int>(padded.size()), lo = static_cast<int>(o.size());
  double start = 0.0, stop = 120.0, step = 60.0;
  sgp4_tle1_(&runtype, &start, &stop, &step, padded.data(), &lp, o.data(), &lo);
  EXPECT_EQ(kest_test::read_lines(run.out).size(), 2u);
  std::string longname = run.dir + "/" + std::string(501 - run.dir.size() - 1, 'x');
  ASSERT_EQ(longname.size(), 501u);
  int ll = 501;
  EXPECT_EXIT(sgp4_tle1_(&runtype, &start, &stop, &step, longname.data(), &ll, o.data(), &lo),
              testing::ExitedWithCode(1), "element file name longer than 500 bytes");
}

// Names in zero-padded buffers (a C caller's char name[600] = {0}) end at
// their first NUL: the padding does not count towards the 500 bytes, and a
// message names the file in full, with the reason after it.
TEST(TleDriverDeathTest, ZeroPaddedNamesEndAtTheirFirstNul) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  TleRun run(set_at("06100.00000000"));
  std::vector<char> in(600, '\0'), out(600, '\0');
  run.in.copy(in.data(), run.in.size());
  run.out.copy(out.data(), run.out.size());
  int runtype = 1, li = 600, lo = 600;
  double start = 0.0, stop = 120.0, step = 60.0;
  sgp4_tle1_(&runtype, &start, &stop, &step, in.data(), &li, out.data(), &lo);
  EXPECT_EQ(kest_test::read_lines(run.out).size(), 2u);
  std::remove(run.in.c_str());
  li = static_cast<int>(run.in.size()) + 8;
  EXPECT_EXIT(sgp4_tle1_(&runtype, &start, &stop, &step, in.data(), &li, out.data(), &lo),
              testing::ExitedWithCode(1), "sets.tle\": No such file or directory");
}

// The chain of the driver rebuilt here: elements read by hand, sgp4init_ and
// sgp4_ of the core with WGS-84, GEI to GEO (gei2geo1_) and to geodetic
// coordinates (geo_gdz_) with the time of each line.
TEST(TleDriver, PositionsAgreeWithTheCoreAndFrameChain) {
  TleRun run(set_at("06176.82412014"));
  const auto lines = run.go(1, 0.0, 360.0 * 60.0, 1200.0);
  ASSERT_EQ(lines.size(), 18u);

  const double deg = 3.14159265358979323846 / 180.0;
  const double xpdotp = 1440.0 / (2.0 * 3.14159265358979323846);
  int grav = 84, satn = 6251, error = 0;
  double bstar = 0.12808e-3, ecc = 0.0030035, incl = 58.0579 * deg, node = 54.0425 * deg;
  double argp = 139.1568 * deg, mo = 221.1854 * deg, no = 15.56387291 / xpdotp;
  // Epoch: 2006 day 176.82412014; days from 1949-12-31 00:00: 2006-01-01 is
  // day 20454 (56 years of which 14 leap: 56*365 + 14 = 20454, plus 1).
  double epoch = 20455.0 + 175.82412014;
  sgp4init_(&grav, &satn, &bstar, &ecc, &epoch, &argp, &incl, &mo, &no, &node, &error);
  ASSERT_EQ(error, 0);
  for (size_t k = 0; k < lines.size(); ++k) {
    double t = 20.0 * static_cast<double>(k + 1), r[3], v[3];
    sgp4_(&grav, &t, r, v, &error);
    ASSERT_EQ(error, 0);
    // Time of the line: epoch 19:46:43.980096 on 25 June (day 176) + t.
    const double sod = 0.82412014 * 86400.0 + t * 60.0;
    int year = 2006, doy = 176 + static_cast<int>(sod / 86400.0);
    double ut = std::fmod(sod, 86400.0);
    double gei[3] = {r[0] / 6371.2, r[1] / 6371.2, r[2] / 6371.2}, geo[3], lat, lon, alt;
    gei2geo1_(&year, &doy, &ut, gei, geo);
    geo_gdz_(&geo[0], &geo[1], &geo[2], &lat, &lon, &alt);
    const std::string& l = lines[k];
    EXPECT_NEAR(std::stod(l.substr(42, 17)), alt, 2e-6) << k;
    EXPECT_NEAR(std::stod(l.substr(59, 17)), lat, 2e-6) << k;
    EXPECT_NEAR(std::stod(l.substr(76, 17)), lon, 2e-6) << k;
    char hms[32];
    const int h = static_cast<int>(ut / 3600.0), m = static_cast<int>((ut - h * 3600.0) / 60.0);
    std::snprintf(hms, sizeof hms, "%3d:%2d:%9.6f", h, m, ut - h * 3600.0 - m * 60.0);
    EXPECT_EQ(l.substr(10, 17), std::string(" ") + hms) << k;
  }
}

// The shipped example: one set, propagated by run type 1 over the day after
// its epoch (stop not after start).
TEST(TleDriver, ExampleElementFile) {
  std::ifstream in(std::string(KEST_SOURCE_DIR) + "/examples/delta1deb.tle");
  std::stringstream text;
  text << in.rdbuf();
  TleRun run(text.str());
  const auto lines = run.go(1, 0.0, 0.0, 600.0);
  ASSERT_EQ(lines.size(), 144u);
  EXPECT_EQ(when(lines[0]), "25/06/2006  19:56:43.980096");   // epoch 19:46:43.980096
  EXPECT_EQ(when(lines[143]), "26/06/2006  19:46:43.980096");
}

// Windows and steps that would never end, that reach outside the years the
// output dates, or that are no numbers; and a fault in a later set after
// lines were written. Each row runs in a child process under a time and
// file-size limit.
TEST(TleDriver, WindowsAndStepsFromTheWild) {
  const std::string clean3 = three("");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double fill = -1.0e31;
  std::string drag_free = line1_at("06176.50000040");
  drag_free.replace(33, 28, " .00000000  00000-0  00000-0");  // columns 34-61
  drag_free = with_checksum(drag_free) + "\n" + pub2 + "\n";
  const double beyond_9999 = 252251063999.96545;
  const std::vector<Case> cases = {
      // A fault in a later set after lines were written: no partial file.
      {"bad third set after two sets of lines",
       three("").substr(0, 2 * (pub1.size() + pub2.size() + 2)) + line1_at("06102.00000000") +
           "\n" + line2_with(53, "15.5638x291") + "\n",
       0, 0, 0, 3600, 1, "line 6: columns 53-63 (mean motion) are not a number", "", no_file, "",
       "", ""},

      // Windows and steps that would never end.
      {"step of a microsecond", clean3, 0, 0, 0, 1.0e-6, 1,
       "line 1 would be propagated over", "", no_file, "", "", ""},
      {"window of 1e20 seconds", clean3, 1, 0, 1.0e20, 1.0e18, 1,
       "reaches outside the years 1 to 9999", "", no_file, "", "", ""},
      {"step of 1e300 seconds", clean3, 1, 0, 1.0e300, 1.0e300, 1,
       "reaches outside the years 1 to 9999", "", no_file, "", "", ""},
      // So far from the epoch that the one-day window start + 1440 minutes
      // rounds back to its start: no grid time lies in it, yet it is no date.
      {"start of 1e300 seconds", clean3, 1, 1.0e300, 0, 600, 1,
       "reaches outside the years 1 to 9999", "", no_file, "", "", ""},
      {"start and stop of -1e300 seconds", clean3, 1, -1.0e300, -1.0e300, 600, 1,
       "reaches outside the years 1 to 9999", "", no_file, "", "", ""},
      // The four-digit year column ends with 9999. A set without drag at
      // 2006 day 176.50000040 reaches 10000-01-01 00:00 some 2.5225106e11 s
      // after its epoch, where its calendar date resolves about 40 microseconds:
      // this stop falls in the last half microsecond of 9999 and prints as
      // 10000-01-01 00:00:00.000000, so the window is refused like any other
      // beyond 9999; one second earlier it runs.
      {"window ending as the year 10000 prints", drag_free, 1, beyond_9999 - 1.0, beyond_9999,
       1.0, 1, "reaches outside the years 1 to 9999", "", no_file, "", "", ""},
      {"window ending a second before the year 10000", drag_free, 1, beyond_9999 - 2.0,
       beyond_9999 - 1.0, 1.0, 0, "", "", 2, "", "", ""},
      // A start, stop or step that is not a finite number is refused before
      // any file is touched; a NaN takes no default (one day, 60 s).
      {"step not a number", clean3, 1, 0, 3600, nan, 0, "", "must be finite", no_file, "", "",
       ""},
      {"stop not a number", clean3, 1, 0, nan, 600, 0, "", "must be finite", no_file, "", "", ""},
      {"start not a number", clean3, 1, nan, 3600, 600, 0, "", "must be finite", no_file, "", "",
       ""},
      {"step not a number, each set to the next", clean3, 0, 0, 0, nan, 0, "", "must be finite",
       no_file, "", "", ""},
      {"infinite step", clean3, 1, 0, 3600, inf, 0, "", "must be finite", no_file, "", "", ""},
      // The fill value is no start, stop or step either: refused, not
      // taken as a number (no one-day or 60 s default).
      {"step the fill value", clean3, 1, 0, 3600, fill, 0, "", "must be finite", no_file, "", "",
       ""},
      {"stop the fill value", clean3, 1, 0, fill, 600, 0, "", "must be finite", no_file, "", "",
       ""},
      {"start the fill value", clean3, 0, fill, 0, 600, 0, "", "must be finite", no_file, "", "",
       ""},
  };
  for (const Case& c : cases) check_case(c);
}

// The element file named as the output file, directly or through a hard
// link: refused before anything is created, the elements untouched.
TEST(TleDriver, OutputNamedLikeTheElementFileIsRefused) {
  const kest_test::ScratchDir scratch;
  const std::string& dir = scratch.path;
  const std::string in = dir + "/sets.tle", link = dir + "/same.tle";
  const std::string elements = set_at("06100.00000000");
  kest_test::write_file(in, elements);
  ASSERT_EQ(::link(in.c_str(), link.c_str()), 0);
  for (const std::string& out : {in, link}) {
    SCOPED_TRACE(out);
    const TleOutcome r = run_tle(dir, in, out, 0, 0, 0, 600);
    EXPECT_EQ(r.child.status, 1);
    EXPECT_NE(r.child.err.find("is the element file"), std::string::npos) << r.child.err;
    std::stringstream t;
    t << std::ifstream(in).rdbuf();
    EXPECT_EQ(t.str(), elements);
    EXPECT_FALSE(r.temp_left);
  }
}

// A run that fails leaves the output name as it was: an earlier complete
// output stays whole, never replaced by a part of the new one.
TEST(TleDriver, AFailedRunLeavesThePreviousOutput) {
  const kest_test::ScratchDir scratch;
  const std::string& dir = scratch.path;
  const std::string out = dir + "/orbit.txt";
  kest_test::write_file(out, "earlier output\n");
  kest_test::write_file(dir + "/sets.tle", set_at("06100.00000000") + set_at("06101.00000000") +
                                    line1_at("06102.00000000") + "\n");
  const TleOutcome r = run_tle(dir, dir + "/sets.tle", out, 0, 0, 0, 600);
  EXPECT_EQ(r.child.status, 1);
  EXPECT_NE(r.child.err.find("line 5: element set without its second line"), std::string::npos) << r.child.err;
  EXPECT_EQ(kest_test::read_lines(out), std::vector<std::string>{"earlier output"});
  EXPECT_FALSE(r.temp_left);
}

// The output file as the caller names it: through a symbolic link the link's
// target is replaced whole and the link stays; a FIFO is written in place,
// from its start, to the process reading it.
TEST(TleDriver, OutputThroughALinkAndIntoAFifo) {
  const kest_test::ScratchDir scratch;
  const std::string& dir = scratch.path;
  const std::string in = dir + "/sets.tle";
  kest_test::write_file(in, set_at("06100.00000000"));
  const TleOutcome plain = run_tle(dir, in, dir + "/plain.txt", 1, 0, 3600, 600);
  ASSERT_EQ(plain.child.status, 0);
  ASSERT_FALSE(plain.lines.empty());

  // A link to an older, longer file: the target ends up holding the new
  // lines only, and the name is still a link to it.
  const std::string target = dir + "/target.txt", link = dir + "/link.txt";
  kest_test::write_file(target, std::string(5000, 'x') + "\n");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  const TleOutcome linked = run_tle(dir, in, link, 1, 0, 3600, 600);
  EXPECT_EQ(linked.child.status, 0);
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(kest_test::read_lines(target), plain.lines);
  EXPECT_FALSE(linked.temp_left);

  // A FIFO: another process reads what the driver writes into it.
  const std::string fifo = dir + "/orbit.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string copy = dir + "/copy.txt";
  const std::string cat = "cat '" + fifo + "' > '" + copy + "'";
  const pid_t reader = kest_test::start_in_background(
      [&] {
        execl("/bin/sh", "sh", "-c", cat.c_str(), static_cast<char*>(nullptr));
        _exit(127);
      },
      10);
  // (Not run_tle: it would read the FIFO back itself.)
  const kest_test::Outcome piped = kest_test::in_child(
      [&] {
        std::string i = in, o = fifo;
        int li = static_cast<int>(i.size()), lo = static_cast<int>(o.size());
        int rt = 1;
        double a = 0, b = 3600, c = 600;
        sgp4_tle1_(&rt, &a, &b, &c, i.data(), &li, o.data(), &lo);
      },
      kest_test::ChildLimits{10, 64u << 20});
  EXPECT_EQ(kest_test::finish(reader), 0);
  EXPECT_EQ(piped.status, 0);
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(kest_test::read_lines(copy), plain.lines);
}

// The driver called from a host program whose locale writes a decimal
// comma: the file is read and the output written exactly as in the C locale.
std::vector<std::string> run_minutes(const std::string& dir, const std::string& name) {
  std::string in = dir + "/sets.tle", out = dir + "/" + name;
  int li = static_cast<int>(in.size()), lo = static_cast<int>(out.size());
  int runtype = 1;
  double start = 0.0, stop = 3600.0, step = 60.0;
  sgp4_tle1_(&runtype, &start, &stop, &step, in.data(), &li, out.data(), &lo);
  return kest_test::read_lines(out);
}

TEST(TleDriver, DecimalCommaLocaleWritesTheOutputOfTheCLocale) {
  const kest_test::ScratchDir scratch;
  const std::string& dir = scratch.path;
  kest_test::write_file(dir + "/sets.tle", pub1 + "\n" + pub2 + "\n");
  const auto c_lines = run_minutes(dir, "c.txt");
  // An hour of minutes after the epoch, 0.82412014 d = 19:46:43.980096.
  ASSERT_EQ(c_lines.size(), 60u);
  ASSERT_EQ(c_lines[0].substr(0, 27), "25/06/2006  19:47:43.980096");

  const kest_test::DecimalCommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale can be built here";
  // Before, the epoch day "06176.82412014" was refused as not a number and
  // the caller's process stopped.
  const auto comma_lines = run_minutes(dir, "comma.txt");
  EXPECT_EQ(comma_lines, c_lines);
}

}  // namespace
