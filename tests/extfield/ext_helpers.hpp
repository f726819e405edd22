// Shared helpers of the external-model tests: a field vector, the one
// finite-difference code (Jacobian, divergence, curl), the numbers of a
// published table in data/, the models at a point, the check against
// reference values, and the external field as the field entry delivers it.
#ifndef KEST_TESTS_EXTFIELD_EXT_HELPERS_HPP
#define KEST_TESTS_EXTFIELD_EXT_HELPERS_HPP

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "extfield/alexeev2000.hpp"
#include "extfield/tsyganenko01.hpp"
#include "kest/extfield.h"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "magcoords/magcoords_state.hpp"

namespace ext_test {

constexpr double kFill = -1.0e31;

struct Vec {
  double x, y, z;
};

inline double norm(const Vec& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

using Field = std::function<Vec(double, double, double)>;

// dB_i/dx_j at a point by central differences of step h (d[i][j], i the
// component, j the coordinate).
struct Jacobian {
  double d[3][3];
  double divergence() const { return d[0][0] + d[1][1] + d[2][2]; }
  // the size the divergence is compared with: the diagonal derivatives
  double diagonal() const { return std::fabs(d[0][0]) + std::fabs(d[1][1]) + std::fabs(d[2][2]); }
  // the size of the whole gradient tensor
  double frobenius() const {
    double s = 0.0;
    for (const auto& row : d)
      for (double v : row) s += v * v;
    return std::sqrt(s);
  }
  Vec curl() const { return {d[2][1] - d[1][2], d[0][2] - d[2][0], d[1][0] - d[0][1]}; }
};

inline Jacobian jacobian(const Field& f, double x, double y, double z, double h) {
  Jacobian j{};
  for (int k = 0; k < 3; ++k) {
    const double e[3] = {k == 0 ? h : 0.0, k == 1 ? h : 0.0, k == 2 ? h : 0.0};
    const Vec a = f(x + e[0], y + e[1], z + e[2]), b = f(x - e[0], y - e[1], z - e[2]);
    j.d[0][k] = (a.x - b.x) / (2 * h);
    j.d[1][k] = (a.y - b.y) / (2 * h);
    j.d[2][k] = (a.z - b.z) / (2 * h);
  }
  return j;
}

// All numbers of a published table in data/ (path below data/), in file
// order, comment lines skipped.
inline std::vector<double> published(const std::string& file) {
  std::ifstream in(std::string(KEST_SOURCE_DIR) + "/data/" + file);
  EXPECT_TRUE(in.good()) << file;
  std::vector<double> v;
  std::string line, word;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    while (words >> word) v.push_back(std::strtod(word.c_str(), nullptr));
  }
  return v;
}

// A compiled table against its published file, value by value: each compiled
// double is the nearest double of the published decimal (float_entry, from 1,
// names one entry published as a single-precision constant, held as the
// double of its nearest float).
inline void expect_published_table(const std::string& file, const double* table, std::size_t n,
                                   std::size_t float_entry = 0) {
  const std::vector<double> v = published(file);
  ASSERT_EQ(v.size(), n) << file;
  for (std::size_t i = 0; i < n; ++i) {
    const double want = i + 1 == float_entry ? static_cast<double>(static_cast<float>(v[i])) : v[i];
    EXPECT_EQ(table[i], want) << file << " entry " << i + 1;
  }
}

// The models at a point (Earth radii; SM for Mead and Olson-Pfitzer, GSM for
// the others), each with the tilt it reads set first: Mead and Tsyganenko
// 1987 (long and short tail) and 1989 for Kp class iopt at tilt degrees,
// Olson-Pfitzer 1977 quiet at tilt degrees, Olson-Pfitzer 1988 for density
// (cm^-3), speed (km/s) and Dst (nT), and the centred dipole at tilt psi
// (radians). Field in nT.
inline Vec mead(int iopt, double tilt, double x, double y, double z) {
  kest::dip_ang.tilt = tilt;
  Vec b{};
  mead_(&x, &y, &z, &iopt, &b.x, &b.y, &b.z);
  return b;
}

inline Vec t87l(int iopt, double tilt, double x, double y, double z) {
  kest::dip_ang.tilt = tilt;
  Vec b{};
  tsy87l_(&iopt, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

inline Vec t87s(int iopt, double tilt, double x, double y, double z) {
  kest::dip_ang.tilt = tilt;
  Vec b{};
  tsy87s_(&iopt, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

inline Vec t89(int iopt, double tilt, double x, double y, double z) {
  kest::dip_ang.tilt = tilt;
  Vec b{};
  t89c_(&iopt, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

inline Vec op77(double tilt, double x, double y, double z) {
  kest::dip_ang.tilt = tilt;
  Vec b{};
  bxyzmu_(&x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

inline Vec op88(double dens, double vel, double dst, double x, double y, double z) {
  Vec b{};
  bdyn_(&dens, &vel, &dst, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

inline Vec dip(double psi, double x, double y, double z) {
  Vec b{};
  dipole_(&psi, &x, &y, &z, &b.x, &b.y, &b.z);
  return b;
}

// A field against reference values, each component within rel |want|; what
// names the case in a failure.
inline void expect_field(const double* got, const double* want, double rel, const std::string& what = "") {
  const double tol = rel * std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " component " << k;
}
inline void expect_field(const Vec& got, const double* want, double rel, const std::string& what = "") {
  const double g[3] = {got.x, got.y, got.z};
  expect_field(g, want, rel, what);
}
inline void expect_field(const kest::t01::Vec3& got, const double* want, double rel, const std::string& what = "") {
  const double g[3] = {got.x, got.y, got.z};
  expect_field(g, want, rel, what);
}

// One get_field call at a point given in the model frame (sysaxes 2 GSM or 4
// SM); a second call without external model gives the internal field, and
// the difference is turned into the model frame. ok is false when the point
// was refused (fill values).
struct EntryResult {
  bool ok;
  Vec ext;  // external field in the model frame, nT
};

inline EntryResult external_via_get_field(int kext, const double* maginput, int sysaxes, double x, double y,
                                          double z, int iyr = 2005, int idoy = 80, double ut = 37800.0) {
  double mi[25];
  for (int k = 0; k < 25; ++k) mi[k] = maginput[k];
  int options[5] = {0, 0, 0, 0, 0};
  double b[3], bl, b0[3], bl0;
  double p[3] = {x, y, z};
  int k0 = 0;
  get_field1_(&k0, options, &sysaxes, &iyr, &idoy, &ut, &p[0], &p[1], &p[2], mi, b0, &bl0);
  get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &p[0], &p[1], &p[2], mi, b, &bl);
  if (bl == kFill) return {false, {kFill, kFill, kFill}};
  double d[3] = {b[0] - b0[0], b[1] - b0[1], b[2] - b0[2]}, m[3];
  if (sysaxes == 2)
    geo_gsm_(d, m);
  else
    geo_sm_(d, m);
  return {true, {m[0], m[1], m[2]}};
}

// A Kp-class model through the field entry: with code kext and Kp (times
// 10) kp10 in maginput(1), the entry must choose class want_class and give,
// at the GSM point, the model routine's own field for that class at the tilt
// the entry set.
using ClassModel = Vec (*)(int iopt, double tilt, double x, double y, double z);
inline void expect_entry_gives_class_field(int kext, double kp10, int want_class, ClassModel model,
                                           double x, double y, double z) {
  double mi[25] = {};
  mi[0] = kp10;
  const auto r = external_via_get_field(kext, mi, 2, x, y, z);
  ASSERT_TRUE(r.ok) << "kext " << kext;
  EXPECT_EQ(kest::index.kp_class, want_class) << "kext " << kext;
  const Vec want = model(want_class, kest::dip_ang.tilt, x, y, z);
  EXPECT_NEAR(r.ext.x, want.x, 1e-6) << "kext " << kext;
  EXPECT_NEAR(r.ext.y, want.y, 1e-6) << "kext " << kext;
  EXPECT_NEAR(r.ext.z, want.z, 1e-6) << "kext " << kext;
}

// Alexeev 2000: a parameter set from drivers (date 2004-03-20, 12 h), with
// the tilt (degrees) optionally overridden.
struct A2000Params {
  float p[10];
};
inline A2000Params a2000_params(float dens, float vel, float bz, float dst, float al, float psi = NAN) {
  A2000Params q{};
  const float imf[3] = {0.0f, 0.0f, bz};
  kest::a2k::submod(12.0f, 2004, 3, 20, dens, vel, imf, dst, al, q.p);
  if (!std::isnan(psi)) q.p[0] = psi;
  return q;
}

// Alexeev 2000: one source (0 dipole, 1 ring current, 2 tail, 3 and 4 the
// dipole's and the ring current's shielding, 5 region 1, 6 IMF) or the total
// (7) at a GSM point, for a parameter set.
inline Vec a2000_source(const A2000Params& q, int which, double x, double y, double z) {
  const float xf[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  float b[3], src[7][3];
  kest::a2k::a_field(xf, q.p, b, src);
  const float* v = which == 7 ? b : src[which];
  return {v[0], v[1], v[2]};
}

}  // namespace ext_test

#endif
