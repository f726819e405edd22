// The compiled internal-field coefficient tables: their sizes and the
// telling values the published models quote, then value by value against the
// plain-text copies of the published models in data/internal_field (from
// which tools/gen_internal_field.py writes them), and the fixed-epoch models
// as their loaders leave them in intfield. The telling values elsewhere guard
// a few dozen coefficients; a mistyped digit, a shifted row or a swapped
// column anywhere else in the 1700 published values fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/frame_state.hpp"
#include "frame/internal_field_tables.hpp"
#include "kest/frame.h"
#include "sh_reference.hpp"

namespace tb = kest::tables;

namespace {

// One data line of a table: degree, order and the values that follow.
struct Row {
  int n, m;
  std::vector<double> v;
};

std::vector<Row> read_table(const std::string& name) {
  std::ifstream in(std::string(KEST_SOURCE_DIR) + "/data/internal_field/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    Row r{};
    ls >> r.n >> r.m;
    double x;
    while (ls >> x) r.v.push_back(x);
    rows.push_back(r);
  }
  return rows;
}

// Slot of (n, m) in the 0-based layout of the tables: n(n+1)/2 + m.
int slot(int n, int m) { return n * (n + 1) / 2 + m; }

// Entry (i, j) of intfield.gh, numbered from 1, first index fastest.
double gh(int i, int j) { return kest::intfield.gh[j - 1][i - 1]; }

// Schmidt-to-Gauss factor in closed form, (2n-1)!!/(n-m)! sqrt(eps_m (n-m)!/(n+m)!).
double schmidt_to_gauss(int n, int m) {
  double dfact = 1.0;
  for (int k = 1; k <= 2 * n - 1; k += 2) dfact *= k;
  const double f = static_cast<double>(shref::factorial(n - m));
  return dfact / f * std::sqrt((m == 0 ? 1.0 : 2.0) * f / static_cast<double>(shref::factorial(n + m)));
}

}  // namespace

// Transcription guard: sizes and the published values quoted for the model.
TEST(IgrfTables, CountAndTellingValues) {
  EXPECT_EQ(2 * tb::igrf10_nepoch * tb::igrf10_nslot, 1188);
  EXPECT_EQ(2 * tb::igrf10_sv_nslot, 90);
  EXPECT_EQ(sizeof tb::igrf10_g / sizeof(double), 594u);
  EXPECT_EQ(sizeof tb::igrf10_sv_h / sizeof(double), 45u);
  struct Row { const double* table; int n, m; double value; };
  const Row rows[] = {
      {tb::igrf10_g[0], 1, 0, -30334.0},  {tb::igrf10_g[7], 1, 0, -29619.4},
      {tb::igrf10_g[8], 1, 0, -29556.8},  {tb::igrf10_g[8], 1, 1, -1671.8},
      {tb::igrf10_h[8], 1, 1, 5080.0},    {tb::igrf10_g[8], 2, 0, -2340.5},
      {tb::igrf10_g[8], 2, 1, 3047.0},    {tb::igrf10_h[8], 2, 1, -2594.9},
      {tb::igrf10_g[8], 10, 10, -2.2},    {tb::igrf10_h[8], 10, 10, -8.0},
      {tb::igrf10_sv_g, 1, 0, 8.8},       {tb::igrf10_sv_g, 1, 1, 10.8},
      {tb::igrf10_sv_h, 1, 1, -21.3},
  };
  for (const Row& r : rows) EXPECT_EQ(r.table[slot(r.n, r.m)], r.value) << r.n << "," << r.m;
  // Slot of (0,0) and every h with m = 0 are zero.
  for (int e = 0; e < tb::igrf10_nepoch; ++e) {
    EXPECT_EQ(tb::igrf10_g[e][0], 0.0);
    for (int n = 0; n <= 10; ++n) EXPECT_EQ(tb::igrf10_h[e][slot(n, 0)], 0.0);
  }
}

TEST(FixedEpochTables, CountAndTellingValues) {
  EXPECT_EQ(tb::jc1960_n, 27);
  EXPECT_EQ(tb::gsfc1266_n, 65);
  EXPECT_EQ(sizeof tb::gsfc1266_hddot / sizeof(double), 65u);
  const double jc[][3] = {{0, 30411.2, 0.0},      {1, 2147.4, -5798.9}, {2, 2403.5, 0.0},
                          {3, -5125.3, 3312.4},   {4, -1338.1, -157.9}, {26, 111.5, -32.5}};
  for (const auto& r : jc) {
    EXPECT_EQ(tb::jc1960_g[int(r[0])], r[1]);
    EXPECT_EQ(tb::jc1960_h[int(r[0])], r[2]);
  }
  const double gs[][7] = {
      {0, -30401.2, 0.0, 14.03, 0.0, -0.062, 0.0},
      {1, -2163.8, 5778.2, 8.76, -3.71, 0.114, -0.043},
      {2, -1540.1, 0.0, -23.29, 0.0, -0.154, 0.0},
  };
  for (const auto& r : gs) {
    const int i = int(r[0]);
    EXPECT_EQ(tb::gsfc1266_g[i], r[1]);
    EXPECT_EQ(tb::gsfc1266_h[i], r[2]);
    EXPECT_EQ(tb::gsfc1266_gdot[i], r[3]);
    EXPECT_EQ(tb::gsfc1266_hdot[i], r[4]);
    EXPECT_EQ(tb::gsfc1266_gddot[i], r[5]);
    EXPECT_EQ(tb::gsfc1266_hddot[i], r[6]);
  }
  EXPECT_EQ(tb::gsfc1266_g[3], 2997.9);
  EXPECT_EQ(tb::gsfc1266_h[3], -1932.0);
}

TEST(InternalFieldTables, IgrfEpochsAndSecularVariationAsPublished) {
  for (int e = 0; e < tb::igrf10_nepoch; ++e) {
    const int year = tb::igrf10_first_epoch + 5 * e;
    const std::vector<Row> rows = read_table("igrf10_" + std::to_string(year) + ".txt");
    ASSERT_EQ(rows.size(), 65u) << year;  // degrees 1-10
    for (const Row& r : rows) {
      ASSERT_EQ(r.v.size(), 2u) << year;
      EXPECT_EQ(tb::igrf10_g[e][slot(r.n, r.m)], r.v[0]) << year << " g(" << r.n << "," << r.m << ")";
      EXPECT_EQ(tb::igrf10_h[e][slot(r.n, r.m)], r.v[1]) << year << " h(" << r.n << "," << r.m << ")";
    }
  }
  const std::vector<Row> sv = read_table("igrf10_sv_2005_2010.txt");
  ASSERT_EQ(sv.size(), 44u);  // degrees 1-8
  for (const Row& r : sv) {
    EXPECT_EQ(tb::igrf10_sv_g[slot(r.n, r.m)], r.v[0]) << "sv g(" << r.n << "," << r.m << ")";
    EXPECT_EQ(tb::igrf10_sv_h[slot(r.n, r.m)], r.v[1]) << "sv h(" << r.n << "," << r.m << ")";
  }
}

// Jensen-Cain 1960 is published in the form intfield holds (Gauss-normalised,
// sign of the potential reversed): loaded, every entry is the published value.
// GSFC 12/66 is published in Schmidt form with the usual sign and evaluated
// ten years after its epoch: g~ = -S(n,m) (g + 10 g' + 100 g'').
TEST(InternalFieldTables, FixedEpochModelsAsPublishedAndAsLoaded) {
  const std::vector<Row> jc = read_table("jensen_cain_1960.txt");
  ASSERT_EQ(jc.size(), 27u);  // degrees 1-6
  jensenandcain1960_();
  for (const Row& r : jc) {
    const int k = slot(r.n, r.m) - 1;
    EXPECT_EQ(tb::jc1960_g[k], r.v[0]) << "JC g(" << r.n << "," << r.m << ")";
    EXPECT_EQ(tb::jc1960_h[k], r.v[1]) << "JC h(" << r.n << "," << r.m << ")";
    EXPECT_EQ(gh(r.n + 1, r.m + 1), r.v[0]) << "JC loaded g(" << r.n << "," << r.m << ")";
    if (r.m > 0) {
      EXPECT_EQ(gh(r.m, r.n + 1), r.v[1]) << "JC loaded h(" << r.n << "," << r.m << ")";
    }
  }

  const std::vector<Row> gs = read_table("gsfc_1266.txt");
  ASSERT_EQ(gs.size(), 65u);  // degrees 1-10
  const double* cols[6] = {tb::gsfc1266_g,    tb::gsfc1266_h,     tb::gsfc1266_gdot,
                           tb::gsfc1266_hdot, tb::gsfc1266_gddot, tb::gsfc1266_hddot};
  gsfc1266_();
  for (const Row& r : gs) {
    ASSERT_EQ(r.v.size(), 6u);
    const int k = slot(r.n, r.m) - 1;
    for (int c = 0; c < 6; ++c)
      EXPECT_EQ(cols[c][k], r.v[c]) << "GSFC column " << c << " (" << r.n << "," << r.m << ")";
    const double s = schmidt_to_gauss(r.n, r.m);
    const double g = -s * (r.v[0] + 10.0 * r.v[2] + 100.0 * r.v[4]);
    const double h = -s * (r.v[1] + 10.0 * r.v[3] + 100.0 * r.v[5]);
    EXPECT_NEAR(gh(r.n + 1, r.m + 1), g, 1e-12 * std::fabs(s) * 40000.0)
        << "GSFC loaded g(" << r.n << "," << r.m << ")";
    if (r.m > 0) {
      EXPECT_NEAR(gh(r.m, r.n + 1), h, 1e-12 * std::fabs(s) * 40000.0)
          << "GSFC loaded h(" << r.n << "," << r.m << ")";
    }
  }
}
