// The compiled coefficient records of the three MSIS generations
// (atmosphere/msis_tables.hpp, written by tools/gen_msis.py from data/msis):
// word for word against the plain-text copies of the published records, and
// read back against the published telling values, so that a mistyped digit,
// a dropped, shifted or swapped word or column, in the generator or in an
// edit of its output, fails here; MSIS-86's records loaded on its first
// evaluation, once.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "atmosphere/atmosphere_state.hpp"
#include "fresh_process.hpp"
#include "kest/atmosphere.h"
#include "restore.hpp"

using kest::lower5;
using kest::lower6;
using kest::lower7;
using kest::mavg6;
using kest::mavg7;
using kest::parm5;
using kest::parm6;
using kest::parm7;

namespace {

// All numbers of a record file in order (lines starting with # skipped).
std::vector<double> read_record(const std::string& name) {
  // The path starts at KEST_SOURCE_DIR, so the records are read from the source tree. A file that
  // fails to open is only flagged here; the empty vector then fails the size assertion in
  // expect_record.
  std::ifstream in(std::string(KEST_SOURCE_DIR) + "/data/msis/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::vector<double> v;
  std::string line;
  while (std::getline(in, line)) {
    // Only a # in the first column marks a comment line; blank lines carry no numbers.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    // Every whitespace-separated token is parsed with std::stod, so only the order of the numbers
    // matters, not how they are split across lines. A token that is not a number throws
    // std::invalid_argument and ends the test.
    std::string tok;
    while (ls >> tok) v.push_back(std::stod(tok));
  }
  return v;
}

// Compares the record r (a struct of doubles only) word for word.
template <class R>
void expect_record(const R& r, const std::string& name) {
  const std::vector<double> want = read_record(name);
  // The record is treated as n consecutive doubles, which holds only while R has nothing but
  // double members and no padding; for parm7, n is 3200.
  const std::size_t n = sizeof(R) / sizeof(double);
  // The assertion stops at a count mismatch, so a dropped or extra word is reported once instead
  // of shifting every later word into a failure.
  ASSERT_EQ(want.size(), n) << name;
  const double* got = reinterpret_cast<const double*>(&r);
  int bad = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // The comparison is exact, so the compiled value and the parsed text must be the same double.
    // Only the first five mismatches are printed, but bad still counts all of them for the final
    // check.
    if (got[i] != want[i] && ++bad <= 5)
      ADD_FAILURE() << name << " word " << i + 1 << ": compiled " << got[i] << ", published "
                    << want[i];
  }
  EXPECT_EQ(bad, 0) << name;
}

}  // namespace

TEST(MsisCoefficientRecords, Nrlmsise00) {
  // Each record is compared word for word in declaration order, so a swapped column fails even
  // when every value is present.
  expect_record(kest::parm7, "nrlmsise00_parm7.txt");
  expect_record(kest::lower7, "nrlmsise00_lower7.txt");
  expect_record(kest::mavg7, "nrlmsise00_mavg7.txt");
}

TEST(MsisCoefficientRecords, Msise90) {
  expect_record(kest::parm6, "msise90_parm6.txt");
  expect_record(kest::lower6, "msise90_lower6.txt");
  expect_record(kest::mavg6, "msise90_mavg6.txt");
}

// MSIS-86 loads its records on its first evaluation.
TEST(MsisCoefficientRecords, Msis86) {
  int iyd = 172, mass = 48;
  double sec = 29000, alt = 400, lat = 60, lon = -70, stl = 16, fa = 150, f = 150;
  double ap[7] = {4, 4, 4, 4, 4, 4, 4}, d[8], t[2];
  // This call runs first because MSIS-86's records hold zeros until its first evaluation loads
  // them; d and t are only written, never checked.
  gts5_(&iyd, &sec, &alt, &lat, &lon, &stl, &fa, &f, ap, &mass, d, t);
  expect_record(kest::parm5, "msis86_parm5.txt");
  expect_record(kest::lower5, "msis86_lower5.txt");
}

namespace {

std::vector<const double*> sets150() {
  // The 150-word sets of parm7, in order: tinf_coef, each row of dens_coef, then grad_coef.
  // FirstWordOfEverySet and StructuralWords rely on this order.
  std::vector<const double*> s{parm7.tinf_coef};
  for (auto& c : parm7.dens_coef) s.push_back(c);
  s.push_back(parm7.grad_coef);
  return s;
}

std::vector<const double*> sets100() {
  // The 100-word sets: each row of tlow_coef, then each row of tmid_coef.
  std::vector<const double*> s;
  for (auto& c : parm7.tlow_coef) s.push_back(c);
  for (auto& c : parm7.tmid_coef) s.push_back(c);
  return s;
}

}  // namespace

TEST(Nrlmsise00Tables, RecordSizes) {
  // Whole-record sizes catch an array added to or removed from a record, which value checks would
  // miss.
  EXPECT_EQ(sizeof(parm7) / sizeof(double), 3200u);
  EXPECT_EQ(sizeof(lower7) / sizeof(double), 90u);
  EXPECT_EQ(sizeof(mavg7) / sizeof(double), 10u);
}

TEST(Nrlmsise00Tables, FirstWordOfEverySet) {
  // Expected first words, one per set in the order sets150 gives, so a set moved to another place
  // fails here even if its contents are right.
  const std::vector<double> first150 = {0.986573, 1.09979, 1.02315, 1.16112, 0.944846, 1.3558,
                                        1.04761,  1.26376, 70.9557, 0.060405, 0.956827};
  const auto s150 = sets150();
  for (std::size_t k = 0; k < s150.size(); ++k) EXPECT_EQ(s150[k][0], first150[k]) << "set " << k;
  const std::vector<double> first100 = {1.00858,  0.939664, 0.985982, 1.0032,  0.981637,
                                        1.00422,  1.0189,   0.975801, 0.960722, 1.03123,
                                        1.00828,  1.57293,  0.860028, 1.06029};
  const auto s100 = sets100();
  for (std::size_t k = 0; k < s100.size(); ++k) EXPECT_EQ(s100[k][0], first100[k]) << "set " << k;
}

TEST(Nrlmsise00Tables, StructuralWords) {
  for (const double* p : sets100()) EXPECT_EQ(p[99], 2.0);  // the glob7s marker
  // Counts how often dens_coef[8] turns up among the 150-word sets; it must appear exactly once.
  int anomalous = 0;
  for (const double* p : sets150()) {
    EXPECT_EQ(p[30], 0.0);         // constant of G
    // Word 24 of every 150-word set must be at least this bound.
    EXPECT_GE(p[24], 0.0538205);   // 3-hour Ap shape, never raised
    if (p == parm7.dens_coef[8]) {
      EXPECT_EQ(p[51], 0.0);       // no 3-hour Ap scale for anomalous O
      ++anomalous;
    } else {
      EXPECT_GE(p[51], 2.47425e-5);
      EXPECT_LE(p[51], 4.34428e-5);
    }
  }
  EXPECT_EQ(anomalous, 1);
  EXPECT_EQ(parm7.tinf_coef[13], -8.6165);
  // Counts the non-zero words among a set's 150, so a zero filled in or a value lost shows as a
  // changed count: 21 for dens_coef[2], 13 for dens_coef[8].
  auto nonzero = [](const double* p) {
    int n = 0;
    for (int i = 0; i < 150; ++i) n += p[i] != 0.0;
    return n;
  };
  EXPECT_EQ(nonzero(parm7.dens_coef[2]), 21);
  EXPECT_EQ(nonzero(parm7.dens_coef[8]), 13);
  // sam_coef is 1.0 in words 0 to 49 and 0.0 in words 50 to 99.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(parm7.sam_coef[i], i < 50 ? 1.0 : 0.0);
}

TEST(Nrlmsise00Tables, AuxCoefInFull) {
  const double col1[25] = {1.0993, 3.90631, 3.07165, 0.986161, 16.3536, 4.6383, 1.0, 0, 0, 0,
                           0,      0,       0,       0,        0,       0,      0,   0, 0, 0,
                           0,      0,       1.2884,  0.0310302, 0.118339};
  const double col2[25] = {1.0,      0.7,      1.1502,   3.44689,     1.2884,  1.0,     1.08738,
                           1.22947,  1.10016,  0.734129, 1.15241,     2.22784, 0.795046, 4.01612,
                           4.47749,  123.435,  -0.0760535, 1.68986e-06, 0.744294, 1.03604, 172.783,
                           1.1502,   3.44689,  -0.74623, 0.949154};
  // aux_coef is indexed [column][row], so row i + 1 in a message is the 1-based word of the
  // column, matching col1 and col2.
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(parm7.aux_coef[0][i], col1[i]) << "row " << i + 1;
    EXPECT_EQ(parm7.aux_coef[1][i], col2[i]) << "row " << i + 1;
  }
}

TEST(Nrlmsise00Tables, LowerAndMiddleRecordsInFull) {
  const double lb_temp[10] = {1041.3, 386, 195, 16.6728, 213, 120, 240, 187, -2, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(lower7.lb_temp[i], lb_temp[i]);
  // Written as 10 rows of 8 columns, while lb_dens is indexed [column][row]; the swapped indexing
  // in the loop catches a generator that transposed the table.
  const double lb_dens[10][8] = {
      {2.456e7, 8.594e10, 2.81e11, 3.3e10, 1.33e9, 1.761e5, 1.0e7, 1.0e6},
      {6.71072e-6, 1, 0, 0.26827, 0.0119615, 1, 1, 1},
      {100, 105, 105, 105, 105, 95, 105, 105},
      {0, -8, 28, 1, 0, -8, -8, -8},
      {110, 110, 28.95, 110, 110, 110, 110, 550},
      {10, 10, 0, 10, 10, 10, 10, 76},
      {0, 90, 0, 110, 0, 90, 90, 90},
      {0, 2, 0, -10, 0, 2, 2, 2},
      {0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 4000}};
  for (int i = 0; i < 10; ++i)
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(lower7.lb_dens[k][i], lb_dens[i][k]) << "row " << i + 1 << " column " << k + 1;
  const double mid_avg[10] = {261, 264, 229, 217, 217, 223, 286.76, -2.9394, 2.5, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(mavg7.mid_avg[i], mid_avg[i]);
  // Values the model reads by position.
  EXPECT_EQ(parm7.aux_coef[1][15], 123.435);                        // za
  // Column 8, row 10 of lb_dens (4000) times aux_coef column 1, word 7 (1.0) gives 4000.
  EXPECT_EQ(lower7.lb_dens[7][9] * parm7.aux_coef[0][6], 4000.0);  // hot-O temperature
}

TEST(Nrlmsise00Tables, VersionText) {
  // The three character fields are fixed-width, so each is copied with its exact length (12, 8 and
  // 8) before the joined text is compared.
  EXPECT_EQ(std::string(kest::datim7.ver_date, 12) + std::string(kest::datim7.ver_time, 8) +
                std::string(kest::datim7.ver_name, 8),
            "01-FEB-02   15:49:27MSISE-00");
}

TEST(Msise90Tables, TellingValues) {
  // MSISE-90's parameter record is 3100 words, 100 fewer than NRLMSISE-00's 3200.
  EXPECT_EQ(sizeof(parm6) / sizeof(double), 3100u);
  EXPECT_EQ(sizeof(lower6) / sizeof(double), 90u);
  EXPECT_EQ(parm6.tinf_coef[0], 0.99604);
  EXPECT_EQ(parm6.tinf_coef[13], -8.45398);
  EXPECT_EQ(parm6.grad_coef[0], 0.951363);
  EXPECT_EQ(parm6.dens_coef[2][0], 1.06903);
  EXPECT_EQ(parm6.dens_coef[3][0], 0.976619);
  EXPECT_EQ(parm6.aux_coef[1][15], 122.807);
  EXPECT_EQ(parm6.aux_coef[0][24], 0.140925);
  EXPECT_EQ(parm6.aux_coef[1][24], 0.962736);
  const double tlow1[4] = {1.02083, 0.92488, 0.972669, 0.999368};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(parm6.tlow_coef[k][0], tlow1[k]);
  const double tmid1[10] = {0.981637, 1.00422, 1.0189, 0.975801, 0.960722,
                            1.03123,  1.00828, 1.57293, 0.866492, 1.06029};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(parm6.tmid_coef[k][0], tmid1[k]);
  // No marker in word 100 (its lower-atmosphere expansion does not demand one).
  for (int k = 0; k < 4; ++k) EXPECT_EQ(parm6.tlow_coef[k][99], 0.0);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(parm6.tmid_coef[k][99], 0.0);
}

TEST(Msise90Tables, LowerAndMiddleRecordsInFull) {
  const double lb_temp[10] = {1041.3, 386.0, 195.0, 16.6728, 213.0, 120.0, 240.0, 187.0, -2.0, 0.0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(lower6.lb_temp[i], lb_temp[i]);
  // Only 8 rows are listed; rows 9 and 10 of every column must be zero, which the conditional in
  // the loop checks.
  const double lb_dens[8][8] = {
      {2.456E7, 8.594E10, 2.81E11, 3.30E10, 1.33E9, 1.761E5, 1.00E7, 1.00E7},
      {6.71072E-6, 0.54, 0.0, 0.26827, 0.0119615, 1.0, 1.0, 1.0},
      {100.0, 105.0, 105.0, 105.0, 105.0, 95.0, 105.0, 105.0},
      {0.0, -8.0, 28.0, 0.0, 0.0, -8.0, -8.0, -8.0},
      {110.0, 110.0, 28.95, 110.0, 110.0, 110.0, 110.0, 110.0},
      {10.0, 10.0, 0.0, 10.0, 10.0, 10.0, 10.0, 10.0},
      {0.0, 90.0, 0.0, 0.0, 0.0, 90.0, 90.0, 90.0},
      {0.0, 2.0, 0.0, 0.0, 0.0, 2.0, 2.0, 2.0}};
  for (int i = 0; i < 10; ++i)
    for (int k = 0; k < 8; ++k)
      EXPECT_EQ(lower6.lb_dens[k][i], i < 8 ? lb_dens[i][k] : 0.0) << i + 1 << "," << k + 1;
  const double mid_avg[10] = {261.0, 264.0, 229.0, 217.0, 217.0, 223.0, 286.76, -2.9394, 2.5, 0.0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(mavg6.mid_avg[i], mid_avg[i]);
  EXPECT_EQ(std::string(kest::datim6.ver_date, 28), "12-MAR-90   15:09:04MSISE 90");
}

// MSIS-86 holds zeros until its first evaluation loads the records.
TEST(Msis86Tables, LoadedOnFirstCall) {
  // The zero checks before the gts5_ call hold only while no MSIS-86 evaluation has run in the
  // process, so the test returns at once when this reports true.
  if (kest_test::rerun_alone_unless_first()) return;
  EXPECT_EQ(lower5.lb_temp[0], 0.0);
  EXPECT_EQ(parm5.dens_coef[6][0], 0.0);
  int iyd = 172, mass = 48;
  double sec = 29000, alt = 400, lat = 60, lon = -70, stl = 16, fa = 150, f = 150;
  double ap[7] = {4, 4, 4, 4, 4, 4, 4}, d[8], t[2];
  gts5_(&iyd, &sec, &alt, &lat, &lon, &stl, &fa, &f, ap, &mass, d, t);
  // The same call also fills parmb and the version text in datime, checked below.
  EXPECT_EQ(lower5.lb_temp[0], 1041.3);
  EXPECT_EQ(parm5.dens_coef[6][0], 57.3587);
  EXPECT_EQ(kest::parmb.gsurf, 980.665);
  EXPECT_EQ(kest::parmb.re_eff, 6356.77);
  EXPECT_EQ(std::string(kest::datime.ver_name, 8), "CIRA-86 ");

  const double lb_temp[8] = {1041.3, 386.0, 190.0, 16.6728, 115.0, 120.0, 94.5537, 0.0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lower5.lb_temp[i], lb_temp[i]);
  // As in the other generations, written as rows by columns and checked against
  // lb_dens[column][row].
  const double lb_dens[8][7] = {
      {24560000.0, 85940000000.0, 281000000000.0, 33000000000.0, 1330000000.0, 176100.0, 10000000.0},
      {6.71072e-06, 0.54, 0, 0.26827, 0.0119615, 1.0, 1.0},
      {100.0, 105.0, 105.0, 105.0, 105.0, 95.0, 105.0},
      {0, -8.0, 28.0, 0, 0, -8.0, -8.0},
      {110.0, 110.0, 28.95, 110.0, 110.0, 110.0, 110.0},
      {10.0, 10.0, 0, 10.0, 10.0, 10.0, 10.0},
      {0, 90.0, 0, 0, 0, 90.0, 90.0},
      {0, 2.0, 0, 0, 0, 2.0, 2.0}};
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 7; ++k) EXPECT_EQ(lower5.lb_dens[k][i], lb_dens[i][k]) << i + 1 << "," << k + 1;
  const double aux1[6] = {0.933804, 5.47446, 0.153263, 0.919303, 16.4109, 4.27083};
  const double aux2[25] = {1.15897, 0.471094, 1.09459, 5.25012, 1.0,     1.0,        1.03999,
                           0.767132, 1.10514, 1.75636, 1.10845, 2.33439, 0.796532,  4.3152,
                           4.073,    1.01885, 0.239547, 2.53791e-06, 0.842931, 1.04192, 2.00202,
                           1.0,      1.0,     1.0,     1.0};
  for (int i = 0; i < 25; ++i) {
    // Column 1 of aux_coef has six values and zeros after them; column 2 has all 25.
    EXPECT_EQ(parm5.aux_coef[0][i], i < 6 ? aux1[i] : 0.0);
    EXPECT_EQ(parm5.aux_coef[1][i], aux2[i]);
  }

  // First words, and the last non-zero word of each 150-word set.
  struct Row { const double* p; double p1, p2, p3; int last; } rows[] = {
      {parm5.tinf_coef, 0.99604, 0.0385528, 0.00303445, 139},
      {parm5.grad_coef, 0.951363, -0.0467542, 0.12026, 45},
      {parm5.dens_coef[0], 1.04934, -0.0288362, -0.207095, 139},
      {parm5.dens_coef[1], 0.931113, -0.138721, -0.133457, 133},
      {parm5.dens_coef[3], 0.931402, 0.137976, 0, 97},
      {parm5.dens_coef[4], 0.868053, 0.236364, 0.134306, 137},
      {parm5.dens_coef[5], 1.27515, -0.210472, -0.177924, 132},
      {parm5.dens_coef[6], 57.3587, -0.398747, 0, 132}};
  // Each row gives its set's first three words and the 1-based position of its last non-zero word.
  // For example, tinf_coef must end with index 138, word 139, with only zeros after it.
  for (const auto& r : rows) {
    EXPECT_EQ(r.p[0], r.p1);
    EXPECT_EQ(r.p[1], r.p2);
    EXPECT_EQ(r.p[2], r.p3);
    int last = 0;
    for (int i = 0; i < 150; ++i)
      if (r.p[i] != 0.0) last = i + 1;
    EXPECT_EQ(last, r.last) << r.p1;
    // grad_coef is left out of the lower bounds on words 24 and 43.
    if (r.p != parm5.grad_coef) {
      EXPECT_GE(r.p[24], 0.0757809);
      EXPECT_GE(r.p[43], 0.0988213);
    }
  }
  EXPECT_EQ(parm5.tinf_coef[51], 4.04995e-05);
  EXPECT_EQ(parm5.grad_coef[51], 0.0);
  // dens_coef[2] is left out here and below because it is laid out as windows, checked next.
  for (int k : {0, 1, 3, 4, 5, 6}) {
    EXPECT_GE(parm5.dens_coef[k][51], 2.77654e-05);
    EXPECT_LE(parm5.dens_coef[k][51], 3.45044e-05);
  }
  // The five windows of column 3.
  const double window1[5] = {1.06903, 0.976619, 0.998594, 0.949197, 0.15284};
  // Window w starts at word 25w with window1[w] and has -8.45398 at its word 10; for w = 2 that is
  // words 50 and 60.
  for (int w = 0; w < 5; ++w) {
    EXPECT_EQ(parm5.dens_coef[2][25 * w], window1[w]);
    EXPECT_EQ(parm5.dens_coef[2][25 * w + 10], -8.45398);
  }
  for (int i = 125; i < 150; ++i) EXPECT_EQ(parm5.dens_coef[2][i], 0.0);
  // 1464 values, 758 of them zero.
  int zeros = 0;
  // The zero count covers every word of both records, so a stray value or a lost one changes the
  // total.
  for (double v : parm5.tinf_coef) zeros += v == 0.0;
  for (auto& c : parm5.dens_coef)
    for (double v : c) zeros += v == 0.0;
  for (double v : parm5.grad_coef) zeros += v == 0.0;
  for (auto& c : parm5.aux_coef)
    for (double v : c) zeros += v == 0.0;
  for (double v : lower5.lb_temp) zeros += v == 0.0;
  for (auto& c : lower5.lb_dens)
    for (double v : c) zeros += v == 0.0;
  EXPECT_EQ(zeros, 758);
  // za = 115 * 1.01885
  EXPECT_NEAR(lower5.lb_temp[4] * parm5.aux_coef[1][15], 117.16775, 1e-9);
}

// The loader runs once: a word changed after the first call stays changed.
TEST(Msis86Tables, NotReloaded) {
  int iyd = 172, mass = 48;
  double sec = 29000, alt = 400, lat = 60, lon = -70, stl = 16, fa = 150, f = 150;
  double ap[7] = {4, 4, 4, 4, 4, 4, 4}, d[8], t[2];
  // The first call makes sure the loader has run before the record is captured.
  gts5_(&iyd, &sec, &alt, &lat, &lon, &stl, &fa, &f, ap, &mass, d, t);
  // Built after the first call, so what it keeps is the loaded record, not zeros.
  const kest_test::Restore loaded(parm5);  // the tables as loaded, for the tests after this one
  // A second load would overwrite this word, so 7.0 surviving the second call shows that the
  // records are loaded only once.
  parm5.tinf_coef[149] = 7.0;
  gts5_(&iyd, &sec, &alt, &lat, &lon, &stl, &fa, &f, ap, &mass, d, t);
  EXPECT_EQ(parm5.tinf_coef[149], 7.0);
}
