// The batch program end to end: each case runs kestrun in a fresh scratch
// folder on a small "epoch.tmp" and reads "position.tmp" back field by field.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support.hpp"

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
  bool has_output = false;
  std::vector<std::string> lines;  // of "position.tmp"
};

// Long enough for the largest runs here under the sanitizers.
constexpr kest_test::ChildLimits kSlowRun{600};

class Kestrun : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }

  std::string file(const std::string& name) const { return dir_.file(name); }
  void write_input(const std::string& text) { kest_test::write_file(file("epoch.tmp"), text); }

  // Runs kestrun in the folder; `before` is shell text run first in it
  // (ending in "&&"), `after` shell text run after it. Standard output is
  // captured, or closed when stdout_closed is set.
  RunResult run(const std::string& before = "", bool stdout_closed = false, const std::string& after = "") {
    std::string cmd = before + " '" + KESTRUN_PATH + "'" + (stdout_closed ? " >&-" : "");
    if (!after.empty()) cmd += "; s=$?; " + after + "; exit $s";
    const kest_test::Outcome o = kest_test::run_command(cmd, dir_.path, kSlowRun);
    RunResult r;
    r.status = o.status;
    r.out = o.out;
    r.err = o.err;
    r.has_output = kest_test::exists(file("position.tmp"));
    // Not a FIFO, whose opening would wait for a writer.
    if (fs::is_regular_file(file("position.tmp"))) r.lines = kest_test::read_lines(file("position.tmp"));
    return r;
  }

  // Files left under a temporary name ("<name>.tmpXXXXXX"), anywhere in the
  // folder.
  int temp_files() const {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir_.path)) {
      const std::string name = e.path().filename().string();
      if (name.size() > 10 && name.compare(name.size() - 10, 4, ".tmp") == 0) ++n;
    }
    return n;
  }

  kest_test::ScratchDir dir_;
};

// One input record in the format (A20,2X,A19,1X,I4,1X,F8.2).
std::string record(const std::string& epoch20, const std::string& time19, const std::string& tag4,
                   const std::string& lon8) {
  return epoch20 + "  " + time19 + " " + tag4 + " " + lon8 + "\n";
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream ss(line);
  for (std::string item; std::getline(ss, item, ',');) f.push_back(item);
  return f;
}

const std::string kE0 = "    63246528000000.0";  // 2004-03-15T00:00:00

TEST_F(Kestrun, EmptyInputGivesEmptyOutput) {
  write_input("");
  const RunResult r = run();
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.has_output);
  EXPECT_TRUE(r.lines.empty());
}

TEST_F(Kestrun, MissingInputIsReported) {
  const RunResult r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Error opening epoch file\n");
  EXPECT_FALSE(r.has_output);
}

TEST_F(Kestrun, RecordLayoutPositionsAndCarriedResults) {
  write_input(record("    63246527400000.0", "2004-03-14T23:50:00", "   7", "  -75.20") +
              record(kE0, "2004-03-15T00:00:00", "   8", "  -75.20") +
              record("    63246528600000.0", "2004-03-15T00:10:00", "   9", "   19.20") +
              record("    63246529200000.0", "2004-03-15T00:20:00", "  10", "   13345"));
  const RunResult r = run();
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 4u);
  const double ring = 6378.137 + 35793.0;
  const double lons[4] = {-75.20, -75.20, 19.20, 133.45};  // "   13345": two implied decimals
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string& line = r.lines[i];
    EXPECT_EQ(line.size(), 205u);
    const auto f = fields(line);
    ASSERT_EQ(f.size(), 14u);  // text, time text, tag, x, y, z, 8 results
    EXPECT_EQ(line.substr(20, 2), ", ");
    double x = std::stod(f[3]), y = std::stod(f[4]), z = std::stod(f[5]);
    // Printed to 0.001 km: the radius squared holds to the rounding of x, y, z.
    EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), ring, 1e-3);
    EXPECT_NEAR(std::atan2(y, x) * 180 / M_PI, lons[i], 1e-5);
    EXPECT_EQ(f[5], "       0.000");
    EXPECT_EQ(f[12], "  9.000000E+01");  // local pitch angle
  }
  // Own text, time text and tag on every line.
  EXPECT_EQ(r.lines[2].substr(0, 46), "    63246528600000.0, 2004-03-15T00:10:00,   9");
  // Before the first selected record: a failed computation (fill values, 90).
  const auto f0 = fields(r.lines[0]);
  for (int c = 6; c <= 11; ++c) EXPECT_EQ(f0[c], " -1.000000E+31") << c;
  EXPECT_EQ(f0[13], "  9.000000E+01");
  // Later records repeat the selected record's results.
  for (int i = 2; i < 4; ++i) EXPECT_EQ(r.lines[i].substr(85), r.lines[1].substr(85));
}

// The sun and the sidereal time are known for 1901-2099 only: on the last
// day of 2099 four hours give four magnetic local times six hours apart
// (the point turns with the Earth), on the first day of 2100 the results
// that need the sun (the Olson-Pfitzer field turns with the dipole tilt, and
// MLT) are the fill value, not the sun of the last instant computed.
TEST_F(Kestrun, RecordsOutsideTheSunYearsGetTheFillValue) {
  // EPOCH of 2099-12-31 and 2100-01-01 at 00:00: (days from 0000-01-01) x 86400000 ms.
  const double day2099 = 66269577600000.0, day2100 = 66269664000000.0;
  std::string text;
  const char* hours[4] = {"00", "06", "12", "18"};
  for (int d = 0; d < 2; ++d)
    for (int h = 0; h < 4; ++h) {
      char epoch[32], when[32];
      std::snprintf(epoch, sizeof epoch, "%20.1f", (d == 0 ? day2099 : day2100) + h * 6 * 3600000.0);
      std::snprintf(when, sizeof when, "%s%s:00:00", d == 0 ? "2099-12-31T" : "2100-01-01T", hours[h]);
      char tag[8];
      std::snprintf(tag, sizeof tag, "%4d", 4 * d + h + 1);
      text += record(epoch, when, tag, "  -75.20");
    }
  write_input(text);
  const RunResult r = run();
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 8u);
  for (int h = 0; h < 4; ++h) {
    SCOPED_TRACE(h);
    const auto f99 = fields(r.lines[h]), f00 = fields(r.lines[4 + h]);
    // 75.2 W at hour 6h: local time 6h - 5.01h; MLT within a few hours of it.
    const double mlt = std::stod(f99[11]);
    EXPECT_LT(std::fabs(std::remainder(mlt - (6.0 * h - 75.2 / 15.0), 24.0)), 3.0);
    for (int c = 6; c <= 11; ++c) EXPECT_NE(f99[c], " -1.000000E+31") << c;
    for (int c = 6; c <= 11; ++c) EXPECT_EQ(f00[c], " -1.000000E+31") << c;
    EXPECT_EQ(f00[13], "  9.000000E+01");
  }
}

TEST_F(Kestrun, MalformedRecordsAreRefusedWithTheirLineNumber) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {record(kE0, "2004-03-15T00:00:00", "   8", "  -75.20") +
           record(kE0, "2004-03-15T00:00:00", "  x8", "  -75.20"),
       "epoch.tmp, line 2: record tag (characters 43-46) is not an integer\n"},
      {record(kE0, "2004-03-15T00:00:00", "   8", "  -7a.20"),
       "epoch.tmp, line 1: longitude (characters 48-55) is not a number\n"},
      {record("    6324652800000x.0", "2004-03-15T00:00:00", "   8", "  -75.20"),
       "epoch.tmp, line 1: EPOCH text (characters 1-20) is not a number\n"},
      {record("                    ", "2004-03-15T00:00:00", "   8", "  -75.20"),
       "epoch.tmp, line 1: EPOCH text (characters 1-20) is not a number\n"},
      // Records not on the hour have their EPOCH text checked too.
      {record(kE0, "2004-03-15T00:00:00", "   8", "  -75.20") +
           record("                 abc", "2004-03-15T00:10:00", "   9", "  -75.20"),
       "epoch.tmp, line 2: EPOCH text (characters 1-20) is not a number\n"},
      // Blank up to column 55 but not beyond: a record, and a broken one.
      {record(kE0, "2004-03-15T00:00:00", "   8", "  -75.20") + std::string(60, ' ') + "x\n",
       "epoch.tmp, line 2: EPOCH text (characters 1-20) is not a number\n"},
      // A NUL byte once hid the rest of its line and the next record.
      {record(kE0, "2004-03-15T00:00:00", "   8", "  -75.20") +
           record(kE0, "2004-03-15T00:10:00", "   9", std::string("  -75.\0" "20", 8)) +
           record(kE0, "2004-03-15T00:20:00", "  10", "  -75.20"),
       "epoch.tmp, line 2: control character (code 0) at character 54\n"},
      {std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + "\n",
       "epoch.tmp, line 1: control character (code 127) at character 1\n"},
      {std::string("\0\0\0\0", 4), "epoch.tmp, line 1: control character (code 0) at character 1\n"},
      {record(kE0, "2004-03-15T00:00:00", "   8", "\t -75.20"),
       "epoch.tmp, line 1: control character (code 9) at character 48\n"},
      // CR-only line ends: the file is refused, not read as one record.
      {"    63246528000000.0  2004-03-15T00:00:00    8   -75.20\r"
       "    63246528600000.0  2004-03-15T00:10:00    9   -75.20\r",
       "epoch.tmp, line 1: carriage return at character 56 inside the line (lines must end in LF or CR LF)\n"},
  };
  for (const auto& c : cases) {
    write_input(c.text);
    fs::remove(file("position.tmp"));
    const RunResult r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
    EXPECT_FALSE(r.has_output);
    EXPECT_EQ(temp_files(), 0);
  }
}

TEST_F(Kestrun, LineEndsBlankLinesAndLongLinesReadAsPlainLines) {
  // CR LF line ends, a last line without its LF, text past column 55 (also
  // beyond any line buffer), and empty or all-blank lines anywhere (no
  // records) give the same output as the plain LF file.
  const std::string a = record(kE0, "2004-03-15T00:00:00", "   8", "  -75.20");
  const std::string b = record("    63246528600000.0", "2004-03-15T00:10:00", "   9", "   19.20");
  const auto body = [](const std::string& rec) { return rec.substr(0, rec.size() - 1); };
  write_input(a + b);
  const RunResult plain = run();
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(plain.lines.size(), 2u);
  const std::string variants[] = {
      body(a) + "\r\n" + body(b) + "\r\n",
      a + body(b),
      body(a) + "\r\n" + body(b) + "\r",
      body(a) + " trailing note" + std::string(5000, 'x') + "\n" + b,
      a + b + "\n",                                   // a trailing empty line
      a + b + "\n\n  \n",                            // several, one of blanks
      a + b + "   ",                                  // a last blank line without LF
      a + "   \n" + b,                                // an all-blank line in the middle
      a + std::string(5000, ' ') + "\n" + b,          // a long one
      "\n" + a + "\n" + b,                            // empty lines before records
      body(a) + "\r\n\r\n" + body(b) + "\r\n\r\n",  // CR LF empty lines
      body(a) + "\r\n  \r\n" + body(b) + "\r\n",      // a CR LF blank line
  };
  for (const auto& v : variants) {
    SCOPED_TRACE(v.substr(v.size() > 70 ? v.size() - 70 : 0));
    write_input(v);
    const RunResult r = run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.lines, plain.lines);
  }
}

TEST_F(Kestrun, FailedOutputLeavesEarlierResultAndNoTemporaryFile) {
  // Ten records make a 2060-byte output, beyond a 1-block file-size limit.
  std::string ten = record(kE0, "2004-03-15T00:00:00", "   8", "  -75.20");
  for (int i = 0; i < 9; ++i) ten += record(kE0, "2004-03-15T00:10:00", "   9", "  -75.20");
  struct Case {
    std::string input;
    std::string before;
    std::string message;
  } cases[] = {
      // A write that fails part-way (the disk full, a size limit).
      {ten, "ulimit -f 1 &&", "Error writing position file: File too large\n"},
      // A working directory that cannot take a file (removed under the run,
      // which holds even for root): found before anything is read.
      {ten, "mkdir gone && cd gone && rmdir ../gone &&", "Error opening position file\nNo such file or directory\n"},
      // A malformed record.
      {ten + "x\n", "", "epoch.tmp, line 11: EPOCH text (characters 1-20) is not a number\n"},
  };
  for (const auto& c : cases) {
    write_input(c.input);
    kest_test::write_file(file("position.tmp"), "earlier result\n");
    const RunResult r = run(c.before);
    EXPECT_EQ(r.status, 1) << c.before;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.lines, std::vector<std::string>{"earlier result"});
    EXPECT_EQ(temp_files(), 0);
  }
}

// Every kind of "position.tmp" gets the lines a new file gets: a regular
// file and a link's target are replaced whole (the link stays), a FIFO is
// written for its reader and stays a FIFO, a link to a character device
// writes to the device; none leaves a file beside it.
TEST_F(Kestrun, OutputReachesEveryKindOfPositionFile) {
  write_input(record(kE0, "2004-03-15T00:00:00", "   8", "  -75.20") +
              record("    63246528600000.0", "2004-03-15T00:10:00", "   9", "   19.20"));
  const RunResult fresh = run();
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  ASSERT_EQ(fresh.lines.size(), 2u);
  const std::string expected = kest_test::read_file(file("position.tmp"));

  struct Case {
    const char* what;
    const char* before;  // shell text run first in the folder
    const char* after;   // and after the run
    const char* result;  // the file that then holds the lines, if any
    const char* link;    // what "position.tmp" must still link to, if any
  } cases[] = {
      {"an earlier result", "echo earlier result > position.tmp &&", "", "position.tmp", nullptr},
      {"a link to a result in another folder",
       "mkdir results && echo earlier > results/pos.txt && ln -s results/pos.txt position.tmp &&", "",
       "results/pos.txt", "results/pos.txt"},
      {"a dangling link", "mkdir results && ln -s results/pos.txt position.tmp &&", "", "results/pos.txt",
       "results/pos.txt"},
      {"a FIFO read by another process", "mkfifo position.tmp && { cat position.tmp > copy.txt & } &&", "wait",
       "copy.txt", nullptr},
      {"a link to a character device", "ln -s /dev/null position.tmp &&", "", nullptr, "/dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"position.tmp", "results", "copy.txt"}) fs::remove_all(file(name));
    const RunResult r = run(c.before, false, c.after);
    EXPECT_EQ(r.status, 0) << r.err;
    if (c.result != nullptr) {
      EXPECT_EQ(kest_test::read_file(file(c.result)), expected);
    }
    if (c.link != nullptr) {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file("position.tmp"))));
      std::error_code ec;
      EXPECT_EQ(fs::read_symlink(file("position.tmp"), ec).string(), c.link);
    }
    if (std::string(c.after) == "wait") {
      EXPECT_TRUE(fs::is_fifo(file("position.tmp")));
    }
    EXPECT_EQ(temp_files(), 0);
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A "position.tmp" that cannot be written (a directory, or a link to one) is
// refused before "epoch.tmp" is read: the malformed record here is never
// reported, and the directory is left as it was.
TEST_F(Kestrun, PositionFileThatIsADirectoryIsRefusedBeforeAnyRecord) {
  write_input("not a record\n");
  for (const char* before : {"mkdir position.tmp &&", "mkdir folder && ln -s folder position.tmp &&"}) {
    SCOPED_TRACE(before);
    for (const char* name : {"position.tmp", "folder"}) fs::remove_all(file(name));
    const RunResult r = run(before);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error opening position file\nIs a directory\n");
    EXPECT_TRUE(fs::is_directory(file("position.tmp")));
    EXPECT_TRUE(fs::is_empty(file("position.tmp")));
    EXPECT_EQ(temp_files(), 0);
  }
}

// A long run ended by Ctrl-C or a kill: the process ends by that signal, the
// temporary output is removed and the earlier result stays.
TEST_F(Kestrun, InterruptedRunLeavesNoTemporaryFile) {
  std::string many;  // 500 selected records: some ten seconds of tracing
  for (int i = 0; i < 500; ++i) many += record(kE0, "2004-03-15T00:00:00", "   8", "  -75.20");
  for (int sig : {SIGINT, SIGTERM}) {
    write_input(many);
    kest_test::write_file(file("position.tmp"), "earlier result\n");
    const pid_t pid = kest_test::start_in_background([&] {
      if (chdir(dir_.path.c_str()) != 0) _exit(127);
      execl(KESTRUN_PATH, KESTRUN_PATH, static_cast<char*>(nullptr));
      _exit(127);
    });
    ASSERT_GE(pid, 0);
    // The temporary file is created before any record is read.
    for (int k = 0; k < 1000 && temp_files() == 0; ++k) usleep(10000);
    EXPECT_EQ(temp_files(), 1);
    kill(pid, sig);
    EXPECT_EQ(kest_test::finish(pid), 128 + sig);
    EXPECT_EQ(temp_files(), 0) << sig;
    EXPECT_EQ(kest_test::read_file(file("position.tmp")), "earlier result\n");
  }
}

// Started with standard output closed (from a daemon or a job runner), the
// program writes the same result: the library's warnings, which go to
// stdout, never reach "position.tmp". One record on the hour in each year
// from 2016 to 2099 draws one IGRF range warning per year, more text than
// one stdout buffer holds.
TEST_F(Kestrun, ClosedStandardOutputLeavesTheResultAsItIs) {
  using namespace std::chrono;
  std::string text;
  char epoch[32], tag[8];
  for (int y = 2016; y < 2100; ++y) {
    // kE0 is 2004-03-15T00:00:00 in milliseconds from 0000-01-01.
    const auto days = (sys_days{year{y} / March / 15} - sys_days{2004y / March / 15}).count();
    std::snprintf(epoch, sizeof epoch, "%20.1f", std::stod(kE0) + days * 86400000.0);
    std::snprintf(tag, sizeof tag, "%4d", y - 2015);
    text += record(epoch, std::to_string(y) + "-03-15T00:00:00", tag, "  -75.20");
  }
  write_input(text);
  const RunResult ref = run();
  ASSERT_EQ(ref.status, 0) << ref.err;
  ASSERT_EQ(ref.lines.size(), 84u);
  ASSERT_GT(ref.out.size(), 4096u);  // the warnings
  fs::remove(file("position.tmp"));
  const RunResult r = run("", true);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines, ref.lines);
  EXPECT_EQ(temp_files(), 0);
}

// A file of exactly 100000 records fills every slot: all are taken and the
// last one, the only whole hour, gets the line it gets alone. Blank lines
// among them and after them are no records and do not count.
TEST_F(Kestrun, ExactlyOneHundredThousandRecordsAreTaken) {
  const std::string last = record(kE0, "2004-03-15T00:00:00", "9999", "   19.20");
  write_input(last);
  const RunResult alone = run();
  ASSERT_EQ(alone.status, 0) << alone.err;
  ASSERT_EQ(alone.lines.size(), 1u);

  std::string text;
  const std::string line = record("    63246527400000.0", "2004-03-14T23:50:00", "   8", "  -75.20");
  text.reserve(line.size() * 100000 + 16);
  for (int i = 0; i < 99999; ++i) text += line;
  for (const std::string blanks : {"", "\n"}) {
    SCOPED_TRACE("blank lines: " + std::to_string(blanks.size()));
    write_input(blanks.empty() ? text + last : "  \n" + text + last + blanks);
    const RunResult r = run();
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 100000u);
    EXPECT_EQ(r.lines.back(), alone.lines[0]);
  }
}

TEST_F(Kestrun, MoreThan100000RecordsAreRefused) {
  std::string text;
  const std::string line = record(kE0, "2004-03-15T00:10:00", "   8", "  -75.20");
  text.reserve(line.size() * 100001);
  for (int i = 0; i < 100001; ++i) text += line;
  write_input(text);
  const RunResult r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("more than 100000 records"), std::string::npos) << r.err;
  EXPECT_FALSE(r.has_output);
}

}  // namespace
