// Element files written by the tests of the two-line element reader and
// driver, the driver run in a child process, and the table of outcomes both
// test files use: exit status, a fragment of each message stream, and the
// output (no file, a line count with the first and last times, or the output
// of the same sets written cleanly).
#ifndef KEST_TESTS_ORBIT_TLE_CASES_HPP
#define KEST_TESTS_ORBIT_TLE_CASES_HPP

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kest/orbit.h"
#include "support.hpp"

namespace tle_cases {

// Checksum of an element line: the digits of columns 1-68, each minus sign
// counting 1, modulo 10 (the published lines below carry it: 5 and 4).
inline char checksum(const std::string& line) {
  int sum = 0;
  for (size_t i = 0; i < 68 && i < line.size(); ++i) {
    if (line[i] >= '0' && line[i] <= '9') sum += line[i] - '0';
    if (line[i] == '-') ++sum;
  }
  return static_cast<char>('0' + sum % 10);
}

// DELTA 1 DEB (06251) as published in the SGP4 verification suite.
inline const std::string pub1 =
    "1 06251U 62025E   06176.82412014  .00008885  00000-0  12808-3 0  3985";
inline const std::string pub2 =
    "2 06251  58.0579  54.0425 0030035 139.1568 221.1854 15.56387291  6774";

// A line with its checksum (column 69) made good.
inline std::string with_checksum(std::string l) {
  l.resize(69, ' ');
  l[68] = checksum(l);
  return l;
}
// Line 1 with columns 19-32 (epoch) replaced, and its checksum made good.
inline std::string line1_at(const std::string& epoch14) {
  std::string l = pub1;
  l.replace(18, 14, epoch14);
  return with_checksum(l);
}
// Line 2 with columns first..first+text-1 replaced, checksum made good.
inline std::string line2_with(int first, const std::string& text) {
  std::string l = pub2;
  l.replace(first - 1, text.size(), text);
  return with_checksum(l);
}
// Line 1 at the epoch with columns first..first+text-1 replaced, checksum
// made good.
inline std::string line1_with(const std::string& epoch14, int first, const std::string& text) {
  std::string l = line1_at(epoch14);
  l.replace(first - 1, text.size(), text);
  return with_checksum(l);
}
inline std::string set_at(const std::string& epoch14, const std::string& eol = "\n") {
  return line1_at(epoch14) + eol + pub2 + eol;
}
// Three sets at days 100, 101 and 102 of 2006 (10, 11 and 12 April), with
// `gap` between them.
inline std::string three(const std::string& gap, const std::string& eol = "\n") {
  return set_at("06100.00000000", eol) + gap + set_at("06101.00000000", eol) + gap +
         set_at("06102.00000000", eol);
}
// Two sets at days 100 and 101 of 2006, each line passed through
// edit(set 1 or 2, line 1 or 2, the line) and written with its checksum made
// good when it still reaches column 69.
inline std::string two_edited(const std::function<std::string(int, int, std::string)>& edit) {
  std::string text;
  int set = 0;
  for (const char* epoch : {"06100.00000000", "06101.00000000"}) {
    ++set;
    const std::string l1 = line1_at(epoch);
    for (int n = 1; n <= 2; ++n) {
      std::string l = edit(set, n, n == 1 ? l1 : pub2);
      if (l.size() >= 69) l = with_checksum(l);
      text += l + "\n";
    }
  }
  return text;
}

// The driver run in this process on an element file of a scratch folder,
// through the argument-vector entry; go() returns the output lines.
struct TleRun {
  kest_test::ScratchDir scratch;
  std::string dir, in, out;
  explicit TleRun(const std::string& elements) : dir(scratch.path) {
    in = dir + "/sets.tle";
    out = dir + "/orbit.txt";
    kest_test::write_file(in, elements);
  }
  std::vector<std::string> go(int runtype, double start, double stop, double step) {
    std::string i = in, o = out;
    int li = static_cast<int>(i.size()), lo = static_cast<int>(o.size());
    void* argv[8] = {&runtype, &start, &stop, &step, i.data(), &li, o.data(), &lo};
    EXPECT_FLOAT_EQ(sgp4_tle_(8, argv), 9.9f);
    return kest_test::read_lines(out);
  }
};

// How a run ended, what it printed and what it left.
struct TleOutcome {
  kest_test::Outcome child;
  bool file = false;
  std::vector<std::string> lines;
  bool temp_left = false;  // a temporary output file left in the folder
};

// Runs sgp4_tle1_ in a child process: 10 s of time, 64 MB of file. A
// stdin_fd of 0 or more becomes the child's standard input.
inline TleOutcome run_tle(const std::string& dir, const std::string& in, const std::string& out,
                          int runtype, double start, double stop, double step,
                          int stdin_fd = -1) {
  TleOutcome r;
  r.child = kest_test::in_child(
      [&] {
        if (stdin_fd >= 0 && dup2(stdin_fd, 0) < 0) _exit(99);
        std::string i = in, o = out;
        int li = static_cast<int>(i.size()), lo = static_cast<int>(o.size());
        int rt = runtype;
        double a = start, b = stop, c = step;
        sgp4_tle1_(&rt, &a, &b, &c, i.data(), &li, o.data(), &lo);
      },
      kest_test::ChildLimits{10, 64u << 20});
  r.file = kest_test::exists(out);
  if (r.file) r.lines = kest_test::read_lines(out);
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name).find(".tmp") != std::string::npos) r.temp_left = true;
    closedir(d);
  }
  return r;
}

// The date and time columns (1-27) of an output line.
inline std::string when(const std::string& line) { return line.substr(0, 27); }

// One row of a table of element files.
struct Case {
  const char* name;
  std::string elements;
  int runtype;
  double start, stop, step;
  int status;
  std::string err;          // fragment of standard error; empty: nothing there
  std::string out;          // fragment of standard output; empty: not checked
  int lines;                // no_file, any_lines, or the count of lines
  std::string first, last;  // times of the first and last lines ("" unchecked)
  std::string clean;        // non-empty: the output must equal that of this file
};

inline constexpr int no_file = -1;
inline constexpr int any_lines = -2;

// Runs one row in a scratch folder and checks its outcome (a failed
// assertion ends the row only, not the table).
inline void check_case(const Case& c) {
  SCOPED_TRACE(c.name);
  const kest_test::ScratchDir scratch;
  const std::string& dir = scratch.path;
  kest_test::write_file(dir + "/sets.tle", c.elements);
  const TleOutcome r = run_tle(dir, dir + "/sets.tle", dir + "/orbit.txt", c.runtype, c.start,
                               c.stop, c.step);
  EXPECT_EQ(r.child.status, c.status) << r.child.err;
  if (c.err.empty()) {
    EXPECT_EQ(r.child.err, "");
  } else {
    EXPECT_NE(r.child.err.find(c.err), std::string::npos) << r.child.err;
  }
  if (!c.out.empty()) {
    EXPECT_NE(r.child.out.find(c.out), std::string::npos) << r.child.out;
  }
  EXPECT_FALSE(r.temp_left);
  if (c.lines == no_file) {
    EXPECT_FALSE(r.file);
    return;
  }
  ASSERT_TRUE(r.file);
  if (c.lines != any_lines) {
    ASSERT_EQ(static_cast<int>(r.lines.size()), c.lines);
  }
  if (!c.first.empty() || !c.last.empty()) {
    ASSERT_FALSE(r.lines.empty());
    if (!c.first.empty()) {
      EXPECT_EQ(when(r.lines.front()), c.first);
    }
    if (!c.last.empty()) {
      EXPECT_EQ(when(r.lines.back()), c.last);
    }
  }
  if (!c.clean.empty()) {
    const std::string cdir = dir + "/clean";
    mkdir(cdir.c_str(), 0700);
    kest_test::write_file(cdir + "/sets.tle", c.clean);
    const TleOutcome ref = run_tle(cdir, cdir + "/sets.tle", cdir + "/orbit.txt", c.runtype,
                                   c.start, c.stop, c.step);
    ASSERT_EQ(ref.child.status, 0);
    EXPECT_EQ(r.lines, ref.lines);
  }
}

}  // namespace tle_cases

#endif
