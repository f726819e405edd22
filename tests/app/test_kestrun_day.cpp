// The batch program end to end on a day of a geostationary point: 144 records
// every 10 minutes at longitude -75.2, of which the 24 on the hour are
// computed (IGRF 2004 with the Olson-Pfitzer quiet model).
//
// Where the expected output tests/data/app/geo_day/position.tmp comes from:
//   - positions (columns 4-6): hand derivation, x^2 + y^2 = (6378.137 +
//     35793)^2 km^2, atan2(y, x) = -75.2 degrees, z = 0;
//   - Blocal, Bmin, I, Lm, L*, MLT and the equatorial pitch angle (columns
//     7-12 and 14) of all 24 hours: an evaluation written apart from this
//     library, in plain Python, from the published IGRF-10 coefficients
//     (DGRF 2000 and IGRF 2005 weighted to 2004.5) and the published
//     Olson-Pfitzer quiet coefficients (data/olson_pfitzer), with its own
//     Schmidt-normalised Legendre sum, the low-precision solar ephemeris,
//     the tilt-dependent SM frame, a fourth-order Runge-Kutta field-line
//     trace of step Lb/50, the Hilton approximation for Lm, the drift shell
//     of 25 lines on a 2160-step colatitude grid (each hour starting from the
//     previous hour's foot points) and the polar-cap flux sum for L*
//     (tests/reference/app: geo_day.py and make_golden.py remake the file,
//     see its README). The
//     file holds that evaluation's digits; the library's own output agreed
//     with them in all but three of the 168 values, which differed by one
//     unit of the seventh digit;
//   - column 13 is the fixed local pitch angle 90;
//   - column 14 = asin(sqrt(Bmin / Blocal)) of columns 7 and 8.
// The checks below repeat the properties on every run and compare every
// field with the expected file to the precision of its printing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support.hpp"

namespace fs = std::filesystem;

namespace {

using kest_test::read_lines;

// Long enough for a day's run under the sanitizers.
constexpr kest_test::ChildLimits kSlowRun{1200};

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream ss(line);
  for (std::string item; std::getline(ss, item, ',');) f.push_back(item);
  return f;
}

// Runs kestrun in the folder; true when it ends with status 0.
bool run_kestrun(const std::string& folder) {
  const kest_test::Outcome o = kest_test::run_command("'" KESTRUN_PATH "' >/dev/null", folder, kSlowRun);
  EXPECT_EQ(o.status, 0) << o.err;
  return o.status == 0;
}

TEST(KestrunDay, GeostationaryDayMatchesTheIndependentEvaluation) {
  kest_test::ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  const fs::path data = fs::path(KEST_TEST_DATA) / "app" / "geo_day";
  fs::copy_file(data / "epoch.tmp", dir.file("epoch.tmp"));
  ASSERT_TRUE(run_kestrun(dir.path));
  const auto out = read_lines(dir.file("position.tmp"));
  const auto golden = read_lines(data / "position.tmp");

  ASSERT_EQ(out.size(), 144u);
  ASSERT_EQ(golden.size(), 144u);
  const double r_expected = 6378.137 + 35793.0;
  std::vector<std::string> hourly;  // the result columns of the latest selected record
  double last_mlt = -1.0;
  for (std::size_t n = 0; n < out.size(); ++n) {
    SCOPED_TRACE("record " + std::to_string(n + 1));
    EXPECT_EQ(out[n].size(), 205u);
    const auto f = fields(out[n]);
    const auto g = fields(golden[n]);
    ASSERT_EQ(f.size(), 14u);
    ASSERT_EQ(g.size(), 14u);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(f[c], g[c]);
    // Positions are printed to 0.001 km, the results to seven significant
    // digits (a unit of the last digit is at most 1e-6 of the value).
    for (int c = 3; c < 6; ++c) EXPECT_NEAR(std::stod(f[c]), std::stod(g[c]), 1e-3) << "column " << c + 1;
    for (int c = 6; c < 14; ++c) {
      const double v = std::stod(f[c]), w = std::stod(g[c]);
      EXPECT_NEAR(v, w, 2e-6 * std::fabs(w)) << "column " << c + 1;
    }

    const double x = std::stod(f[3]), y = std::stod(f[4]), z = std::stod(f[5]);
    EXPECT_NEAR(std::hypot(x, y, z), r_expected, 2e-3);
    EXPECT_EQ(f[12], "  9.000000E+01");

    const bool selected = f[1].substr(15, 2) == "00";  // ":mm" of " yyyy-mm-ddThh:mm:ss"
    std::vector<std::string> results(f.begin() + 6, f.end());
    if (selected) {
      hourly = results;
      const double blocal = std::stod(f[6]), bmin = std::stod(f[7]);
      const double lm = std::stod(f[9]), lstar = std::stod(f[10]), mlt = std::stod(f[11]);
      EXPECT_LE(bmin, blocal);
      EXPECT_GT(lm, 6.0);
      EXPECT_LT(lm, 8.0);
      EXPECT_GT(lstar, 6.0);
      EXPECT_LT(lstar, 8.0);
      EXPECT_GE(mlt, 0.0);
      EXPECT_LT(mlt, 24.0);
      if (last_mlt >= 0.0) {
        const double step = std::fmod(mlt - last_mlt + 24.0, 24.0);
        EXPECT_NEAR(step, 1.0, 0.1);
      }
      last_mlt = mlt;
      const double pitch = std::asin(std::sqrt(bmin / blocal)) * 45.0 / std::atan(1.0);
      EXPECT_NEAR(std::stod(f[13]), pitch, 1e-3);
    } else {
      ASSERT_FALSE(hourly.empty());
      EXPECT_EQ(results, hourly);  // a non-hourly record carries the latest hourly results
    }
  }
}

// The day split into parts of six whole hours, each run in a directory of its
// own (as one would spread a long list over several processes): every part
// starts its L* search afresh, so the first part matches the whole run, and
// later parts differ only in L*, by up to about 0.3 per cent (each foot point
// settles on a colatitude grid anchored where its search started; here at
// most 0.299 per cent, checked to 0.5). Blocal, Bmin, I, Lm, MLT and the
// pitch angles do not depend on the drift-shell memory and match the
// independent evaluation to the printed digits.
TEST(KestrunDay, ADaySplitIntoPartsMatchesTheWholeRunExceptForLstar) {
  const fs::path data = fs::path(KEST_TEST_DATA) / "app" / "geo_day";
  const auto input = read_lines(data / "epoch.tmp");
  const auto golden = read_lines(data / "position.tmp");
  ASSERT_EQ(input.size(), 144u);
  kest_test::ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  // A part begins at every sixth record on the hour (characters 37-38 "00").
  std::vector<std::vector<std::string>> parts;
  int hours = 0;
  for (const auto& line : input) {
    if (line.substr(36, 2) == "00" && hours++ % 6 == 0) parts.emplace_back();
    parts.back().push_back(line);
  }
  ASSERT_EQ(parts.size(), 4u);
  std::vector<std::string> out;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string part = dir.file("part" + std::to_string(k));
    fs::create_directory(part);
    std::string text;
    for (const auto& line : parts[k]) text += line + "\n";
    kest_test::write_file(part + "/epoch.tmp", text);
    ASSERT_TRUE(run_kestrun(part)) << k;
    for (const auto& line : read_lines(part + "/position.tmp")) out.push_back(line);
  }

  ASSERT_EQ(out.size(), 144u);
  for (std::size_t n = 0; n < out.size(); ++n) {
    SCOPED_TRACE("record " + std::to_string(n + 1));
    const auto f = fields(out[n]);
    const auto g = fields(golden[n]);
    ASSERT_EQ(f.size(), 14u);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(f[c], g[c]);
    for (int c = 6; c < 14; ++c) {
      const double v = std::stod(f[c]), w = std::stod(g[c]);
      const bool later_lstar = c == 10 && n >= parts[0].size();
      EXPECT_NEAR(v, w, (later_lstar ? 5e-3 : 2e-6) * std::fabs(w)) << "column " << c + 1;
    }
  }
}

}  // namespace
