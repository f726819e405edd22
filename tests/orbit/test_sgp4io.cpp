// The two-line element reader (twoline2rvsgp4_, run through the driver that
// opens its file): the fields and heights it stores, what it reads from an
// element file and what it refuses, and the look-ahead of run type 0 on any
// stream. (The driver's windows and output are in test_sgp4_tle.cpp.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kest/orbit.h"
#include "orbit/orbit_state.hpp"
#include "support.hpp"
#include "tle_cases.hpp"

namespace {

using namespace tle_cases;

// Fields of the reader in the element record, after a run of type 1 (which
// reads the first set only).
TEST(TleReader, FieldsYearsAndImpliedDecimals) {
  const double xpdotp = 1440.0 / 6.28318530717959;
  struct Case {
    std::string epoch;
    double jd;  // Julian date of the epoch, from 2000-01-01 0h = 2451544.5
  };
  // 2049-01-01: 49 years with 13 leap days after 2000-01-01; 1950-01-01:
  // 50 years with 12 leap days before it; 2008 day 264.51782528.
  const std::vector<Case> cases = {
      {"49001.00000000", 2451544.5 + 49 * 365 + 13},
      {"50001.00000000", 2451544.5 - 50 * 365 - 12},
      {"08264.51782528", 2451544.5 + 8 * 365 + 2 + 263.51782528},
  };
  for (const auto& c : cases) {
    // Line 1 with a second mean-motion term " 00000-0" written as
    // " 12345-5" and B* " 28098-4"; a checksum that is
    // no digit (a warning only).
    const std::string l1 = "1 06251U 62025E   " + c.epoch + " -.00008885  12345-5  28098-4 0  398x";
    TleRun good(l1 + "\n" + pub2 + "\n");
    good.go(1, 0.0, 60.0, 60.0);
    const kest::Elsetrec& s = kest::elsetrec;
    EXPECT_NEAR(s.epoch_jd, c.jd, 1e-8) << c.epoch;
    EXPECT_DOUBLE_EQ(s.bstar, 0.28098e-4);
    EXPECT_DOUBLE_EQ(s.mean_motion_dot, -0.00008885 / (xpdotp * 1440.0));
    EXPECT_DOUBLE_EQ(s.mean_motion_ddot, 0.12345e-5 / (xpdotp * 1440.0 * 1440.0));
    EXPECT_DOUBLE_EQ(s.eccentricity, 0.0030035);
    EXPECT_EQ(s.satellite_number, 6251);
    EXPECT_EQ(s.revolution_number, 677);  // columns 64-68; 69 is the checksum
    EXPECT_EQ(std::string(s.designator, 12), " 62025E     ");  // columns 9-18 and two blanks
  }
}

// Heights the reader stores: perigee and apogee heights a (1 -+ e) - 1
// above the reference sphere, with a from the Kozai mean motion; within 1e-6
// of e = 1 the apogee gets the marker 999999.9 and the perigee
// 2 (4 / (n^2)^(1/3)).
TEST(TleReader, PerigeeAndApogeeHeights) {
  const double xpdotp = 1440.0 / 6.28318530717959;
  const double tumin = std::sqrt(6378.137 * 6378.137 * 6378.137 / 398600.5) / 60.0;
  const std::string l1 = "1 06251U 62025E   06176.82412014  .00008885  00000-0  12808-3 0  398 ";
  struct Case {
    const char* ecc;  // columns 27-33
    double e;
    bool marker;
  } const cases[] = {{"0030035", 0.0030035, false},
                     {"9999985", 0.9999985, false},
                     {"9999995", 0.9999995, true}};
  for (const Case& c : cases) {
    const std::string l2 = std::string("2 06251  58.0579  54.0425 ") + c.ecc +
                           " 139.1568 221.1854 15.56387291  677 ";
    TleRun run(l1 + "\n" + l2 + "\n");
    testing::internal::CaptureStdout();
    run.go(1, 0.0, 60.0, 60.0);
    testing::internal::GetCapturedStdout();
    const kest::Elsetrec& s = kest::elsetrec;
    const double n = 15.56387291 / xpdotp;
    ASSERT_DOUBLE_EQ(s.eccentricity, c.e);
    const double a = std::pow(n * tumin, -2.0 / 3.0);
    EXPECT_NEAR(s.semi_major_axis, a, 1e-12);
    if (c.marker) {
      EXPECT_EQ(s.apogee_height, 999999.9);
      EXPECT_NEAR(s.perigee_height, 2.0 * (4.0 / std::cbrt(n * n)), 1e-12);
    } else {
      EXPECT_NEAR(s.perigee_height, a * (1.0 - c.e) - 1.0, 1e-12);
      EXPECT_NEAR(s.apogee_height, a * (1.0 + c.e) - 1.0, 1e-12);
    }
  }
}

// Element files as they come: files that keep working as they always did,
// epochs and fields that show a broken file (refused before any date is
// formed from them: a message naming file, line and columns, exit status 1,
// no output), sets the propagator refuses at their epoch, blank lines and
// line ends, and what the format fixes about the two lines of a set. Each
// accepted form gives the output of the same sets written cleanly. Each row
// runs in a child process under a time and file-size limit.
TEST(TleReader, ElementFilesReadAndRefused) {
  const std::string day100 = "10/04/2006   1: 0: 0.000000";
  // The last of three sets is not propagated: the lines end at the third
  // epoch.
  const std::string day103 = "12/04/2006   0: 0: 0.000000";
  const std::string day101 = "11/04/2006   0: 0: 0.000000";
  const std::string clean2 = set_at("06100.00000000") + set_at("06101.00000000");
  const std::string clean3 = three("");
  const char* const not_day =
      "columns 21-32 (epoch day) are not a day of year from 1.0 to below 367.0";
  std::string shipped;
  {
    std::stringstream t;
    t << std::ifstream(std::string(KEST_SOURCE_DIR) + "/examples/delta1deb.tle").rdbuf();
    shipped = t.str();
  }
  std::string verification;
  {
    std::stringstream t;
    t << std::ifstream(std::string(KEST_TEST_DATA) + "/orbit/SGP4-VER.TLE").rdbuf();
    verification = t.str();
  }
  const std::vector<Case> cases = {
      // Files that keep working as they always did.
      {"shipped example", shipped, 1, 0, 0, 600, 0, "", "", 144,
       "25/06/2006  19:56:43.980096", "26/06/2006  19:46:43.980096", ""},
      {"three clean sets", clean3, 0, 0, 0, 3600, 0, "", "", 48, day100, day103, ""},
      // The verification file (CR LF ends, extra columns after 69): its first
      // set, epoch 2000 day 179.78495062 = 27 June 18:50:19.733568.
      {"verification file, first set", verification, 1, 0, 21600, 3600, 0, "", "", 6,
       "27/06/2000  19:50:19.733568", "28/06/2000   0:50:19.733568", ""},
      // Its hand-edited sets carry stale checksums (line 100: the digits of
      // columns 1-68 sum to 142): warnings, and the file runs to its end.
      {"verification file, all sets", verification, 0, 0, 0, 86400, 0,
       "line 100: checksum in column 69 is \"4\", the columns 1-68 give 2", "passed over", any_lines,
       "", "", ""},

      // An absurd epoch: refused before any date is formed from it.
      {"epoch day 1.0E+20", set_at("061.0E+20     "), 0, 0, 0, 600, 1,
       std::string("line 1: ") + not_day + ": \"1.0E+20     \"", "", no_file, "", "", ""},
      {"epoch day 999999999999", set_at("06999999999999"), 0, 0, 0, 600, 1,
       std::string("line 1: ") + not_day, "", no_file, "", "", ""},
      {"epoch day below 1", set_at("06000.50000000"), 0, 0, 0, 600, 1,
       std::string("line 1: ") + not_day, "", no_file, "", "", ""},
      {"epoch day 367", set_at("06367.00000000"), 0, 0, 0, 600, 1,
       std::string("line 1: ") + not_day, "", no_file, "", "", ""},
      {"epoch day not a number", set_at("06NaN         "), 0, 0, 0, 600, 1,
       "line 1: columns 21-32 (epoch day) are not a number", "", no_file, "", "", ""},
      // Control bytes in a field are shown as \xNN: a NUL does not cut the
      // message short, an escape sequence does not reach the terminal.
      {"NUL in a field", line1_at("06100.00000000") + "\n" + line2_with(9, std::string("12\0" "4.567", 8)) + "\n", 0, 0, 0,
       600, 1, "line 2: columns 9-16 (inclination) are not a number: \"12\\x004.567\"", "", no_file, "", "", ""},
      {"escape sequence in a field", line1_at("06100.00000000") + "\n" + line2_with(9, "\x1b[31m1.0") + "\n", 0, 0,
       0, 600, 1, "line 2: columns 9-16 (inclination) are not a number: \"\\x1b[31m1.0\"", "", no_file, "", "", ""},
      {"epoch year negative", set_at("-1100.00000000"), 0, 0, 0, 600, 1,
       "line 1: columns 19-20 (epoch year) are not a two-digit year", "", no_file, "", "", ""},
      // An exponent that keeps the day in range reads as its value.
      {"epoch day 1.0E+2", set_at("061.0E+2      "), 1, 0, 7200, 3600, 0, "", "", 2,
       day100, "10/04/2006   2: 0: 0.000000", ""},
      // A lost decimal point in a later epoch (the next set's epoch bounds
      // the window of the first): refused, not 7.6e10 days of output.
      {"lost decimal point in a later epoch", set_at("06176.82412014") + set_at("04076000000000"),
       0, 0, 0, 600, 1, std::string("line 3: ") + not_day, "", no_file, "", "", ""},
      {"later epoch day 1825480189.5", set_at("06176.82412014") + set_at("061825480189.5"), 0, 0,
       0, 600, 1, std::string("line 3: ") + not_day, "", no_file, "", "", ""},
      // Exponents in other fields.
      {"inclination 1.0E+20", line1_at("06100.00000000") + "\n" + line2_with(9, "1.0E+20 ") + "\n",
       0, 0, 0, 600, 1, "line 2: columns 9-16 (inclination) are not an angle from 0 to 180 degrees",
       "", no_file, "", "", ""},
      {"mean anomaly negative", line1_at("06100.00000000") + "\n" + line2_with(44, "-10.0000") + "\n",
       0, 0, 0, 600, 1, "line 2: columns 44-51 (mean anomaly) are not an angle from 0 to 360",
       "", no_file, "", "", ""},
      // 1.5e20 rev/day: a semi-major axis of about 1e-13 Earth radii, which
      // the model refuses with an error code; the set gives no lines and
      // says why.
      {"mean motion 1.5E+20", line1_at("06100.00000000") + "\n" + line2_with(53, "   1.5E+20 ") + "\n",
       1, 0, 0, 600, 0, "line 1: the element set fails at its epoch (SGP4 error ",
       "# *** SGP4 Model Error ***", 0, "", "", ""},
      // Sets the propagator refuses at their epoch give no lines; standard
      // output has the code, standard error names the file and the set's
      // line, and the sets around them give their lines. Epochs of days
      // 100, 100.5, 101 and 102: 12 hourly lines of the first set, none of
      // the second, 24 of the third; the last is not propagated.
      {"eccentricity 1.5 between valid sets",
       set_at("06100.00000000") + line1_at("06100.50000000") + "\n" + line2_with(27, "1.5    ") +
           "\n" + set_at("06101.00000000") + set_at("06102.00000000"),
       0, 0, 0, 3600, 0, "line 3: the element set fails at its epoch (SGP4 error 1); it gives no lines",
       "# *** SGP4 Model Error ***           1", 36, day100, day103, ""},
      {"mean motion 0 between valid sets",
       set_at("06100.00000000") + line1_at("06100.50000000") + "\n" +
           line2_with(53, " 0.00000000") + "\n" + set_at("06101.00000000") + set_at("06102.00000000"),
       0, 0, 0, 3600, 0, "line 3: the element set fails at its epoch (SGP4 error 2); it gives no lines",
       "# *** SGP4 Model Error ***           2", 36, day100, day103, ""},
      // A perigee below the surface (e 0.2 at 15 rev/day: a perigee radius
      // of 0.87 Earth radii) is announced at its epoch, at apogee; the set
      // is propagated until its radius falls below the surface.
      {"perigee below the surface",
       line1_at("06100.00000000") + "\n" +
           line2_with(27, "2000000 139.1568 180.0000 15.00000000") + "\n",
       1, 0, 3600, 60, 0,
       "line 1: the element set's perigee lies below the Earth's surface (SGP4 error 5); it is "
       "propagated while its radius stays above it", "# Error in SGP4 ..            6", any_lines,
       day100.substr(0, 11) + "  0: 1: 0.000000", "", ""},

      // Blank lines are skipped like comments, wherever they stand.
      {"blank lines between sets", three("\n"), 0, 0, 0, 3600, 0, "", "", 48, day100, day103,
       clean3},
      {"blank lines at start, between and at end", "\n\n" + three("\n\n") + "\n\n", 0, 0, 0, 3600,
       0, "", "", 48, day100, day103, clean3},
      {"lines of blanks and tabs", " \t \n" + three("    \n\t\n"), 0, 0, 0, 3600, 0, "", "", 48,
       day100, day103, clean3},
      {"blank line inside a set", line1_at("06100.00000000") + "\n\n" + pub2 + "\n", 1, 0, 7200,
       3600, 0, "", "", 2, day100, "10/04/2006   2: 0: 0.000000", ""},
      {"50000 blank lines before a set", std::string(50000, '\n') + clean3, 0, 0, 0, 3600, 0, "",
       "", 48, day100, day103, clean3},
      {"CR line ends", three("", "\r"), 0, 0, 0, 3600, 0, "", "", 48, day100, day103, clean3},
      {"CR LF line ends", three("\r\n", "\r\n"), 0, 0, 0, 3600, 0, "", "", 48, day100, day103,
       clean3},

      // What the format fixes about the two lines.
      // What shows a line missing or doubled: the number of the other line
      // in column 1, a line that is no line of a set, a set without its
      // second line.
      {"line 2 before its line 1", pub2 + "\n" + pub1 + "\n", 0, 0, 0, 600, 1,
       "line 1: column 1 holds \"2\" where the first line of an element set is expected", "",
       no_file, "", "", ""},
      {"first line doubled", line1_at("06100.00000000") + "\n" + set_at("06100.00000000"), 0, 0, 0,
       600, 1, "line 2: column 1 holds \"1\" where the second line of an element set is expected",
       "", no_file, "", "", ""},
      {"stray line between sets", set_at("06100.00000000") + "DELTA 1 DEB\n" +
       set_at("06101.00000000"), 0, 0, 0, 600, 1,
       "line 3: column 1 holds \"D\", which is no line number (a digit or blank)", "", no_file, "",
       "", ""},
      {"set without its second line", set_at("06100.00000000") + line1_at("06101.00000000") + "\n",
       0, 0, 0, 600, 1, "line 3: element set without its second line", "", no_file, "", "", ""},

      // What the reader takes as written: any digit or a blank as line
      // number, any satellite number on line 2 (a warning when it is not
      // line 1's), any classification letter, short lines read as padded
      // with blanks (a line 2 without revolution number, a line 1 without
      // element number; neither is used). Each gives the output of the
      // same sets written cleanly; two sets, so that the look-ahead of run
      // type 0 reads the edited first line of the second set too.
      {"blank line numbers", two_edited([](int, int, std::string l) { l[0] = ' '; return l; }), 0, 0,
       0, 3600, 0, "", "", 24, day100, day101, clean2},
      {"line numbers 0 and 9",
       two_edited([](int, int n, std::string l) { l[0] = n == 1 ? '0' : '9'; return l; }), 0, 0, 0,
       3600, 0, "", "", 24, day100, day101, clean2},
      // Column 1 counts in the checksum: the stale one is a warning.
      {"second line numbered 3", line1_at("06100.00000000") + "\n3" + pub2.substr(1) + "\n", 1, 0,
       3600, 600, 0, "line 2: checksum in column 69 is \"4\", the columns 1-68 give 5; the line is "
       "used as read", "", 6, "", "", line1_at("06100.00000000") + "\n" + pub2 + "\n"},
      {"satellite numbers differ",
       two_edited([](int set, int n, std::string l) {
         if (set == 1 && n == 2) l.replace(2, 5, "06252");
         return l;
       }),
       0, 0, 0, 3600, 0,
       "line 2: satellite number \"06252\" in columns 3-7, line 1 before it has 6251; the line is "
       "used as read", "", 24, day100, day101, clean2},
      {"line-2 satellite number not a number",
       two_edited([](int set, int n, std::string l) {
         if (set == 2 && n == 2) l.replace(2, 5, "A\x01 C?");
         return l;
       }),
       0, 0, 0, 3600, 0,
       "line 4: satellite number \"A\\x01 C?\" in columns 3-7, line 3 before it has 6251", "", 24,
       day100, day101, clean2},
      {"classification letters", two_edited([](int set, int n, std::string l) {
         if (n == 1) l[7] = set == 1 ? 'S' : ' ';
         return l;
       }), 0, 0, 0, 3600, 0, "", "", 24, day100, day101, clean2},
      {"classification digit and minus sign", two_edited([](int set, int n, std::string l) {
         if (n == 1) l[7] = set == 1 ? '7' : '-';
         return l;
       }), 0, 0, 0, 3600, 0, "", "", 24, day100, day101, clean2},
      {"line 2 without revolution number", two_edited([](int, int n, std::string l) {
         return n == 2 ? l.substr(0, 63) : l;
       }), 0, 0, 0, 3600, 0, "", "", 24, day100, day101, clean2},
      {"line 2 ending inside the revolution number", two_edited([](int, int n, std::string l) {
         return n == 2 ? l.substr(0, 66) : l;
       }), 0, 0, 0, 3600, 0, "", "", 24, day100, day101, clean2},
      {"line 1 without element number", two_edited([](int, int n, std::string l) {
         return n == 1 ? l.substr(0, 63) : l;
       }), 0, 0, 0, 3600, 0, "", "", 24, day100, day101, clean2},
      // Fields cut off read as blank, as 0: a line 1 ending at column 52
      // is the line with B*, ephemeris type and element number 0; a line 2
      // ending at column 40 has mean motion 0, which the propagator refuses
      // (code 2: no lines).
      {"line 1 cut short", pub1.substr(0, 52) + "\n" + pub2 + "\n", 1, 0, 3600, 600, 0, "", "", 6,
       "", "", with_checksum(pub1.substr(0, 52) + "  00000-0 0    0") + "\n" + pub2 + "\n"},
      {"line 2 cut short", line1_at("06100.00000000") + "\n" + pub2.substr(0, 40) + "\n", 1, 0,
       600, 60, 0, "line 1: the element set fails at its epoch (SGP4 error 2); it gives no lines",
       "# *** SGP4 Model Error ***           2", 0, "", "", ""},
      // A stale checksum warns and the line is used as read.
      {"stale checksum", pub1.substr(0, 68) + "0\n" + pub2 + "\n", 1, 0, 1200, 600, 0,
       "line 1: checksum in column 69 is \"0\", the columns 1-68 give 5; the line is used as read",
       "", 2, "25/06/2006  19:56:43.980096", "25/06/2006  20: 6:43.980096",
       pub1 + "\n" + pub2 + "\n"},
      {"no checksum", pub1.substr(0, 68) + "\n" + pub2.substr(0, 68) + "\n", 1, 0, 1200, 600, 0,
       "", "", 2, "", "", pub1 + "\n" + pub2 + "\n"},
      // A control byte in the checksum column is shown escaped: a NUL would
      // cut the warning short, an escape would drive the terminal.
      {"NUL as checksum", pub1.substr(0, 68) + std::string(1, '\0') + "\n" + pub2 + "\n", 1, 0, 1200,
       600, 0,
       "line 1: checksum in column 69 is \"\\x00\", the columns 1-68 give 5; the line is used as read",
       "", 2, "", "", pub1 + "\n" + pub2 + "\n"},
      {"escape as checksum", pub1.substr(0, 68) + "\x1b\n" + pub2 + "\n", 1, 0, 1200, 600, 0,
       "line 1: checksum in column 69 is \"\\x1b\", the columns 1-68 give 5", "", 2, "", "",
       pub1 + "\n" + pub2 + "\n"},
  };
  for (const Case& c : cases) check_case(c);
}

// Where the element file comes from: a regular file, a FIFO, or a pipe read
// as /dev/stdin. The two last cannot be positioned, so the look-ahead for
// the next epoch must work on what it has read.
enum class Source { file, fifo, standard_input };

// Starts a child that writes text to fd, or to the FIFO at fifo when fd is
// negative (opening it waits for the reader), then closes it. It has 10 s;
// other_fd (if not negative) is closed in it first.
pid_t start_writer(const std::string& text, const std::string& fifo, int fd, int other_fd) {
  return kest_test::start_in_background(
      [&] {
        if (other_fd >= 0) close(other_fd);
        if (fd < 0) fd = open(fifo.c_str(), O_WRONLY);
        if (fd < 0) _exit(2);
        size_t done = 0;
        while (done < text.size()) {
          const ssize_t n = write(fd, text.data() + done, text.size() - done);
          if (n <= 0) _exit(3);
          done += static_cast<size_t>(n);
        }
        close(fd);
      },
      10);
}

// Runs the driver on `elements` taken from `src` in the folder dir; `name`
// receives the element file name the driver was given.
TleOutcome run_source(Source src, const std::string& dir, const std::string& elements, int runtype,
                   double start, double stop, double step, std::string& name) {
  const std::string out = dir + "/orbit.txt";
  if (src == Source::file) {
    name = dir + "/sets.tle";
    kest_test::write_file(name, elements);
    return run_tle(dir, name, out, runtype, start, stop, step);
  }
  pid_t writer = -1;
  TleOutcome r;
  if (src == Source::fifo) {
    name = dir + "/sets.fifo";
    if (mkfifo(name.c_str(), 0600) != 0) {
      ADD_FAILURE() << "mkfifo " << name;
      return r;
    }
    writer = start_writer(elements, name, -1, -1);
    r = run_tle(dir, name, out, runtype, start, stop, step);
  } else {
    name = "/dev/stdin";
    int p[2];
    if (pipe(p) != 0) {
      ADD_FAILURE() << "pipe";
      return r;
    }
    writer = start_writer(elements, "", p[1], p[0]);
    close(p[1]);
    r = run_tle(dir, name, out, runtype, start, stop, step, p[0]);
    close(p[0]);
  }
  // A writer still waiting (the reader stopped before reading everything)
  // is ended here rather than left to its alarm.
  if (writer > 0) kill(writer, SIGKILL);
  kest_test::finish(writer);
  return r;
}

// The look-ahead of mode 0 reads the first line of the next set to find the
// window's end, and passes over sets whose epoch is not later. Every row
// runs from a regular file, a FIFO and a pipe on standard input: each gives
// the status, messages (naming the file and the line) and output of the row,
// and the output and notes of the two streams equal those of the file. A
// set passed over is read like any set: a field that is not a number stops
// the process. Comment and blank lines before the set looked at keep their
// line numbers in the messages that follow.
TEST(TleReader, LookAheadOnAnyStreamAndPassedOverSetsChecked) {
  struct Row {
    const char* name;
    std::string elements;
    double step;
    int status;
    std::string err;  // after `element file "NAME", `; empty: nothing on standard error
    std::string out;  // fragment of standard output; empty: nothing there
    int lines;        // no_file or the count of lines
    std::string first, last;
  };
  const std::string s99 = set_at("06099.00000000"), s100 = set_at("06100.00000000");
  const std::string s101 = set_at("06101.00000000");
  const std::string day100 = "10/04/2006   1: 0: 0.000000", day101 = "11/04/2006   0: 0: 0.000000";
  const std::string gap = "# comment\n\n \t\n# comment\n";  // lines 3-6 after a first set
  const std::string bad_mm = line2_with(53, "15.5638yyyy");
  const std::string nan = "are not a number";
  const std::string passed5 =
      "# Element set at line 5 passed over: its epoch is not later than the set before it";
  const std::vector<Row> rows = {
      // Two sets a day apart (epochs 25 and 26 June 2006 19:46:43.980096),
      // one-minute steps: one day of lines; the last set is not propagated.
      {"two sets one day apart", set_at("06176.82412014") + set_at("06177.82412014"), 60, 0, "",
       "", 1440, "25/06/2006  19:47:43.980096", "26/06/2006  19:46:43.980096"},
      {"comment and blank lines before the later set", s100 + gap + s101, 3600, 0, "", "", 24,
       day100, day101},

      // A set passed over with a field that is not a number, in line 1 or
      // line 2, at an earlier or the same epoch.
      {"passed over, B* not a number", s100 + line1_with("06099.00000000", 54, " 1280Z") + "\n" +
       pub2 + "\n" + s101, 3600, 1, "line 3: columns 54-59 (B*) " + nan + ": \" 1280Z\"", "",
       no_file, "", ""},
      {"passed over, first mean-motion term not a number",
       s100 + line1_with("06099.00000000", 34, " .0000XXXX") + "\n" + pub2 + "\n", 3600, 1,
       "line 3: columns 34-43 (first mean-motion term) " + nan, "", no_file, "", ""},
      {"passed over, inclination not a number",
       s100 + line1_at("06099.00000000") + "\n" + line2_with(9, " 58.0x79") + "\n" + s101, 3600,
       1, "line 4: columns 9-16 (inclination) " + nan + ": \" 58.0x79\"", "", no_file, "", ""},
      {"passed over, mean motion not a number",
       s100 + line1_at("06099.00000000") + "\n" + bad_mm + "\n" + s101, 3600, 1,
       "line 4: columns 53-63 (mean motion) " + nan, "", no_file, "", ""},
      {"passed over at the same epoch, eccentricity not a number",
       s100 + line1_at("06100.00000000") + "\n" + line2_with(27, "00300x5") + "\n" + s101, 3600,
       1, "line 4: columns 27-33 (eccentricity) " + nan, "", no_file, "", ""},
      {"passed over, inclination 181 degrees",
       s100 + line1_at("06099.00000000") + "\n" + line2_with(9, "181.0000") + "\n" + s101, 3600,
       1, "line 4: columns 9-16 (inclination) are not an angle from 0 to 180 degrees", "",
       no_file, "", ""},
      {"passed over, satellite numbers differ",
       s100 + line1_at("06099.00000000") + "\n" + line2_with(3, "06252") + "\n" + s101, 3600, 0,
       "line 4: satellite number \"06252\" in columns 3-7, line 3 before it has 6251; the line is "
       "used as read",
       "# Element set at line 3 passed over", 24, day100, day101},
      {"passed over after comment lines, mean motion not a number",
       s100 + "# comment\n\n" + line1_at("06099.00000000") + "\n" + bad_mm + "\n" + s101, 3600, 1,
       "line 6: columns 53-63 (mean motion) " + nan, "", no_file, "", ""},
      // A valid set passed over: noted with its line, the output that of the
      // two other sets.
      {"valid set passed over after comment lines", s100 + "# comment\n\n" + s99 + s101, 3600, 0,
       "", passed5, 24, day100, day101},

      // Faults of the set after the look-ahead, with comment and blank
      // lines before it (lines 3-6): the messages keep their line numbers.
      {"later set, B* not a number", s100 + gap + line1_with("06101.00000000", 54, " 1280Z") +
       "\n" + pub2 + "\n", 3600, 1, "line 7: columns 54-59 (B*) " + nan, "", no_file, "", ""},
      {"later set, mean motion not a number", s100 + gap + line1_at("06101.00000000") + "\n" +
       bad_mm + "\n", 3600, 1, "line 8: columns 53-63 (mean motion) " + nan, "", no_file, "", ""},
      {"later set, stale checksum",
       s100 + gap + pub1.substr(0, 18) + "06101.00000000" + pub1.substr(32, 36) + "0\n" + pub2 +
           "\n", 3600, 0,
       "line 7: checksum in column 69 is \"0\", the columns 1-68 give 1; the line is used as read",
       "", 24, day100, day101},
      {"later set without its second line", s100 + gap + s101 + "\n# comment\n" +
       line1_at("06102.00000000") + "\n", 3600, 1, "line 11: element set without its second line",
       "", no_file, "", ""},
      {"stray line after comment lines", s100 + gap + "DELTA 1 DEB\n", 3600, 1,
       "line 7: column 1 holds \"D\", which is no line number (a digit or blank), where the first "
       "line of an element set is expected", "", no_file, "", ""},
      {"passed over, then a later set with its mean motion not a number",
       s100 + "# comment\n\n" + s99 + "# comment\n" + line1_at("06101.00000000") + "\n" + bad_mm +
           "\n", 3600, 1, "line 9: columns 53-63 (mean motion) " + nan, passed5, no_file, "", ""},
  };
  const bool have_stdin = access("/dev/stdin", F_OK) == 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> file_lines;
    std::string file_out;
    for (Source src : {Source::file, Source::fifo, Source::standard_input}) {
      if (src == Source::standard_input && !have_stdin) continue;
      const kest_test::ScratchDir scratch;
      const std::string& dir = scratch.path;
      std::string name;
      const TleOutcome r = run_source(src, dir, row.elements, 0, 0, 0, row.step, name);
      SCOPED_TRACE(name);
      EXPECT_EQ(r.child.status, row.status) << r.child.err;
      if (row.err.empty()) {
        EXPECT_EQ(r.child.err, "");
      } else {
        EXPECT_NE(r.child.err.find("element file \"" + name + "\", " + row.err), std::string::npos)
            << r.child.err;
      }
      if (row.out.empty()) {
        EXPECT_EQ(r.child.out, "");
      } else {
        EXPECT_NE(r.child.out.find(row.out), std::string::npos) << r.child.out;
      }
      EXPECT_FALSE(r.temp_left);
      if (row.lines == no_file) {
        EXPECT_FALSE(r.file);
      } else if (r.file) {
        EXPECT_EQ(static_cast<int>(r.lines.size()), row.lines);
        if (!r.lines.empty()) {
          EXPECT_EQ(when(r.lines.front()), row.first);
          EXPECT_EQ(when(r.lines.back()), row.last);
        }
      } else {
        ADD_FAILURE() << "no output file";
      }
      if (src == Source::file) {
        file_lines = r.lines;
        file_out = r.child.out;
      } else {
        EXPECT_EQ(r.lines, file_lines);
        EXPECT_EQ(r.child.out, file_out);
      }
    }
  }
}

}  // namespace
