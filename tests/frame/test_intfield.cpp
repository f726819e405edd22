// Eccentric tilted dipole and the fixed-epoch models (Jensen-Cain 1960,
// GSFC 12/66), and the physical laws every internal field model obeys
// (IGRF included).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "frame/frame_state.hpp"
#include "frame/internal_field_tables.hpp"
#include "fresh_process.hpp"
#include "kest/frame.h"
#include "sh_reference.hpp"

namespace tb = kest::tables;

namespace {

// Entry (i, j) of intfield.gh, numbered from 1, first index fastest.
double gh(int i, int j) { return kest::intfield.gh[j - 1][i - 1]; }

// Schmidt-to-Gauss factor (2n-1)!! / (n-m)! * sqrt(eps_m (n-m)!/(n+m)!).
double schmidt_to_gauss(int n, int m) {
  double dfact = 1.0;
  for (int k = 1; k <= 2 * n - 1; k += 2) dfact *= k;
  const double f = shref::factorial(n - m);
  return dfact / f * std::sqrt((m == 0 ? 1.0 : 2.0) * f / shref::factorial(n + m));
}

// The loaded model back in Schmidt form with the usual sign.
shref::Coeffs loaded_as_schmidt(int degree) {
  shref::Coeffs k;
  k.nmax = degree;
  for (int n = 1; n <= degree; ++n)
    for (int m = 0; m <= n; ++m) {
      const double s = schmidt_to_gauss(n, m);
      k.g[n][m] = -gh(n + 1, m + 1) / s;
      k.h[n][m] = m == 0 ? 0.0 : -gh(m, n + 1) / s;
    }
  return k;
}

void field(void (*f)(double*, double*, double*, double*, double*, double*), double x, double y,
           double z, double b[3]) {
  f(&x, &y, &z, &b[0], &b[1], &b[2]);
}

}  // namespace


TEST(JensenCain1960, LoadsTableAndDipole) {
  jensenandcain1960_();
  EXPECT_EQ(kest::intfield.nmax, 7);
  EXPECT_EQ(gh(1, 1), 0.0);
  EXPECT_EQ(gh(2, 1), 30411.2);
  EXPECT_EQ(gh(2, 2), 2147.4);
  EXPECT_EQ(gh(1, 2), -5798.9);
  EXPECT_EQ(gh(7, 7), 111.5);
  EXPECT_EQ(gh(6, 7), -32.5);
  // Dipole moment of the published degree-1 terms: 31033.5 nT.
  EXPECT_NEAR(kest::dipigrf.b0, 31033.5, 0.05);
  EXPECT_NEAR(kest::dipigrf.cos_th, 30411.2 / kest::dipigrf.b0, 1e-14);
  EXPECT_NEAR(std::atan2(kest::dipigrf.sin_ph, kest::dipigrf.cos_ph),
              std::atan(5798.9 / -2147.4), 1e-14);
  // The eccentric centre is a property of the field, not of its
  // normalisation: it lies close to the IGRF centre five years later.
  const kest::Dipigrf jc = kest::dipigrf;
  double y = 1965.0;
  init_dtd_(&y);
  const kest::Dipigrf& ig = kest::dipigrf;
  const double d = std::sqrt((jc.x0 - ig.x0) * (jc.x0 - ig.x0) + (jc.y0 - ig.y0) * (jc.y0 - ig.y0) +
                             (jc.z0 - ig.z0) * (jc.z0 - ig.z0));
  EXPECT_LT(d * 6371.2, 60.0);
}

TEST(Gsfc1266, LoadsModelAt1970) {
  gsfc1266_();
  EXPECT_EQ(kest::intfield.nmax, 11);
  EXPECT_NEAR(gh(2, 1), -(-30401.2 + 10 * 14.03 + 100 * (-0.062)), 1e-9);
  EXPECT_NEAR(gh(2, 1), 30267.1, 1e-9);
  EXPECT_NEAR(gh(3, 1), -1.5 * (-1540.1 + 10 * (-23.29) + 100 * (-0.154)), 1e-9);
  EXPECT_NEAR(gh(3, 1), 2682.6, 1e-9);
  // h(1,1) at (1, 2), with the same factor as g(1,1).
  EXPECT_NEAR(gh(1, 2), -(5778.2 + 10 * (-3.71) + 100 * (-0.043)), 1e-9);
  const double b0 = std::sqrt(gh(2, 1) * gh(2, 1) + gh(2, 2) * gh(2, 2) + gh(1, 2) * gh(1, 2));
  EXPECT_NEAR(kest::dipigrf.b0, b0, 1e-9);
  // Centre close to that of DGRF 1970.
  const kest::Dipigrf gs = kest::dipigrf;
  double y = 1970.0;
  init_dtd_(&y);
  const kest::Dipigrf& ig = kest::dipigrf;
  const double d = std::sqrt((gs.x0 - ig.x0) * (gs.x0 - ig.x0) + (gs.y0 - ig.y0) * (gs.y0 - ig.y0) +
                             (gs.z0 - ig.z0) * (gs.z0 - ig.z0));
  EXPECT_LT(d * 6371.2, 60.0);
}

TEST(FixedEpoch, JensenCainAfterGsfcSumsToDegreeSixOnly) {
  jensenandcain1960_();
  double b1[3], b2[3];
  field(get_intfield_, 0.7, -0.4, 0.9, b1);
  gsfc1266_();
  const double gsfc_g88 = gh(9, 9);
  jensenandcain1960_();
  EXPECT_EQ(gh(9, 9), gsfc_g88);  // degrees 7-10 of GSFC remain
  EXPECT_NE(gh(9, 9), 0.0);
  field(get_intfield_, 0.7, -0.4, 0.9, b2);
  EXPECT_EQ(std::memcmp(b1, b2, sizeof b1), 0);
}

TEST(FixedEpoch, AgreesWithIndependentLegendreSum) {
  const double pts[8][3] = {{1.0, 0.0, 0.0},    {-0.61, 0.35, -0.72}, {2.385, -0.61, 1.173},
                            {0.12, 1.05, 0.3},  {-1.3, -0.9, 0.4},    {0.01, -0.02, 1.2},
                            {3.7, 4.1, -2.2},   {0.5, -0.2, -1.1}};
  for (int model = 0; model < 2; ++model) {
    if (model == 0) jensenandcain1960_(); else gsfc1266_();
    const shref::Coeffs k = loaded_as_schmidt(kest::intfield.nmax - 1);
    for (const auto& p : pts) {
      double b[3], ref[3];
      field(get_intfield_, p[0], p[1], p[2], b);
      shref::field(k, p[0], p[1], p[2], ref);
      const double mag = std::sqrt(ref[0] * ref[0] + ref[1] * ref[1] + ref[2] * ref[2]);
      // The recursion constants are eight-decimal cuts: about 1e-7 relative.
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], ref[i], 1e-6 * mag) << model << " " << i;
    }
  }
}

TEST(FixedEpoch, PolarAxisIsRefusedWithFillEverywhere) {
  jensenandcain1960_();
  const double pts[][3] = {{0, 0, 1.5}, {0, 0, -2.0}, {1e-7, 0.0, 1.5}, {0.0, -3e-7, -1.1}};
  for (const auto& p : pts) {
    double b[3];
    field(get_intfield_, p[0], p[1], p[2], b);
    for (double v : b) EXPECT_EQ(v, -1.0e31);
  }
  // Just outside the threshold the field is computed, and points down near
  // the north pole.
  double b[3];
  field(get_intfield_, 2e-6, 0.0, 1.5, b);
  EXPECT_LT(b[2], -10000.0);
  EXPECT_LT(std::fabs(b[1]), 1.0e5);
}

TEST(FixedEpoch, ZeroFieldBeforeAnyLoad) {
  if (kest_test::rerun_alone_unless_first()) return;
  double b[3];
  field(get_intfield_, 1.1, 0.3, -0.2, b);
  EXPECT_EQ(b[0], 0.0);
  EXPECT_EQ(b[1], 0.0);
  EXPECT_EQ(b[2], 0.0);
}

TEST(Dtd, CentredAxialDipoleByHand) {
  kest::dipigrf = {30000.0, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0};
  double b[3];
  field(dtd_, 0, 0, 1, b);
  EXPECT_DOUBLE_EQ(b[2], -60000.0);
  EXPECT_EQ(b[0], 0.0);
  EXPECT_EQ(b[1], 0.0);
  field(dtd_, 2, 0, 0, b);
  EXPECT_DOUBLE_EQ(b[2], 30000.0 / 8);
  EXPECT_EQ(b[0], 0.0);
  EXPECT_EQ(b[1], 0.0);
  // An offset centre shifts the whole field.
  kest::dipigrf.x0 = 0.1;
  kest::dipigrf.y0 = -0.05;
  double c[3];
  field(dtd_, 2.1, -0.05, 0, c);
  EXPECT_DOUBLE_EQ(c[2], 30000.0 / 8);
}

TEST(Dtd, MatchesIgrfFarOut) {
  double y = 1985.5;
  init_dtd_(&y);
  const double pts[][3] = {{8.0, 3.0, 4.0}, {-6.0, -7.0, 2.0}, {1.0, 2.0, -9.0}};
  for (const auto& p : pts) {
    double a[3], b[3];
    field(dtd_, p[0], p[1], p[2], a);
    field(igrf_, p[0], p[1], p[2], b);
    const double mag = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 0.01 * mag);
  }
}

namespace {

// get_intfield against a Gauss-normalised sum written out here, with the
// recursion constants K(n,m) = ((n-1)^2 - m^2)/((2n-1)(2n-3)) cut after the
// eighth decimal (K(2,0) after the ninth) by integer arithmetic. The cut
// constants differ from the exact ones by up to 1e-8, so only this
// reference, not an exact Legendre sum, can see a wrong digit among those
// of the degrees a loaded model reaches (up to 10).
double cut_k(int n, int m) {
  const long long num = static_cast<long long>(n - 1) * (n - 1) - static_cast<long long>(m) * m;
  const long long den = static_cast<long long>(2 * n - 1) * (2 * n - 3);
  if (n == 2 && m == 0) return static_cast<double>(num * 1000000000LL / den) / 1e9;
  return static_cast<double>(num * 100000000LL / den) / 1e8;
}

void gauss_sum(double x, double y, double z, double b[3]) {
  const double r = std::sqrt(x * x + y * y + z * z);
  const double th = std::atan2(std::sqrt(x * x + y * y), z), ph = std::atan2(y, x);
  const double s = std::sin(th), c = std::cos(th), a = 1.0 / r;
  int nlast = 1;
  while (nlast < 12 && kest::intfield.nmax > nlast + 1) ++nlast;
  double p[13][13] = {}, dp[13][13] = {};
  p[0][0] = 1.0;
  double br = 0.0, bt = 0.0, q = 0.0;
  for (int n = 1; n <= nlast; ++n) {
    for (int m = 0; m <= n; ++m) {
      if (m == n) {
        p[n][n] = s * p[n - 1][n - 1];
        dp[n][n] = s * dp[n - 1][n - 1] + c * p[n - 1][n - 1];
      } else {
        const double k = m <= n - 2 ? cut_k(n, m) : 0.0;
        const double p2 = m <= n - 2 ? p[n - 2][m] : 0.0, d2 = m <= n - 2 ? dp[n - 2][m] : 0.0;
        p[n][m] = c * p[n - 1][m] - k * p2;
        dp[n][m] = c * dp[n - 1][m] - s * p[n - 1][m] - k * d2;
      }
    }
    const double an = std::pow(a, n + 2);
    for (int m = 0; m <= n; ++m) {
      const double g = gh(n + 1, m + 1), h = m == 0 ? 0.0 : gh(m, n + 1);
      const double cm = std::cos(m * ph), sm = std::sin(m * ph);
      br -= (n + 1) * an * (g * cm + h * sm) * p[n][m];
      bt += an * (g * cm + h * sm) * dp[n][m];
      q += an * m * (h * cm - g * sm) * p[n][m];
    }
  }
  const double bp = q / s;
  b[0] = (br * s + bt * c) * std::cos(ph) - bp * std::sin(ph);
  b[1] = (br * s + bt * c) * std::sin(ph) + bp * std::cos(ph);
  b[2] = br * c - bt * s;
}

TEST(FixedEpoch, SumUsesTheCutRecursionConstants) {
  // Points near the surface, where the high degrees weigh most, all
  // latitudes and longitudes.
  const double pts[][3] = {{1.0, 0.0, 0.0},     {-0.61, 0.35, -0.72}, {0.12, 1.05, 0.3},
                           {0.01, -0.02, 1.01}, {-0.3, -0.2, -0.95},  {0.7, -0.7, 0.2},
                           {-0.99, 0.05, 0.1},  {0.4, 0.5, 0.77}};
  // The values of the formulas are the same; only the rounding of the two
  // orders of summation differs (about 1e-15 of the field).
  for (int model = 0; model < 2; ++model) {
    if (model == 0)
      jensenandcain1960_();
    else
      gsfc1266_();
    for (const auto& pt : pts) {
      double x = pt[0], y = pt[1], z = pt[2], b[3], ref[3];
      get_intfield_(&x, &y, &z, &b[0], &b[1], &b[2]);
      gauss_sum(x, y, z, ref);
      const double mag = std::sqrt(ref[0] * ref[0] + ref[1] * ref[1] + ref[2] * ref[2]);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], ref[i], 2e-14 * mag) << model << " " << x << " " << i;
    }
  }
}

}  // namespace

// Physical laws every internal field model obeys: a potential field (zero
// divergence and curl), a surface field between about 22000 and 67000 nT,
// and Bz -> 2 g(1,0)/r^3 far out along the axis. The surface range is a
// round figure: the 1965-1970 models reach about 68000 nT south of
// Australia, so the upper bound is 69000 nT.
namespace {

using FieldFn = void (*)(double*, double*, double*, double*, double*, double*);

struct ModelCase {
  const char* name;
  void (*load)();
  FieldFn field;
  double (*g10)();  // Schmidt g(1,0) of the loaded model, nT
};

void load_igrf2007() { double y = 2007.5; init_dtd_(&y); }
void load_igrf1965() { double y = 1965.0; init_dtd_(&y); }
void load_dipole1985() { double y = 1985.5; init_dtd_(&y); }
double g10_igrf() { return kest::dgrf.gnm[1]; }
double g10_dipole() { return -kest::dipigrf.b0 * kest::dipigrf.cos_th; }
double g10_fixed() { return -kest::intfield.gh[0][1]; }

const ModelCase cases[] = {
    {"igrf2007", load_igrf2007, igrf_, g10_igrf},
    {"igrf1965", load_igrf1965, igrf_, g10_igrf},
    {"dtd1985", load_dipole1985, dtd_, g10_dipole},
    {"jensen_cain", jensenandcain1960_, get_intfield_, g10_fixed},
    {"gsfc1266", gsfc1266_, get_intfield_, g10_fixed},
};

void eval(FieldFn f, const double p[3], double b[3]) {
  double x = p[0], y = p[1], z = p[2];
  f(&x, &y, &z, &b[0], &b[1], &b[2]);
}

}  // namespace

TEST(InternalFields, DivergenceAndCurlVanish) {
  const double pts[][3] = {{1.05, 0.2, 0.3}, {-0.61, 0.75, -0.42}, {2.385, -0.61, 1.173},
                           {0.3, -0.4, -1.3}, {-4.0, 2.5, 3.0}};
  const double h = 1e-4;
  for (const ModelCase& c : cases) {
    c.load();
    for (const auto& p : pts) {
      double j[3][3];  // j[i][k] = dB_i/dx_k
      for (int k = 0; k < 3; ++k) {
        double pp[3] = {p[0], p[1], p[2]}, pm[3] = {p[0], p[1], p[2]}, bp[3], bm[3];
        pp[k] += h;
        pm[k] -= h;
        eval(c.field, pp, bp);
        eval(c.field, pm, bm);
        for (int i = 0; i < 3; ++i) j[i][k] = (bp[i] - bm[i]) / (2 * h);
      }
      double b[3];
      eval(c.field, p, b);
      const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      const double scale = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]) / r;
      EXPECT_LT(std::fabs(j[0][0] + j[1][1] + j[2][2]) / scale, 1e-6) << c.name;
      EXPECT_LT(std::fabs(j[2][1] - j[1][2]) / scale, 1e-6) << c.name;
      EXPECT_LT(std::fabs(j[0][2] - j[2][0]) / scale, 1e-6) << c.name;
      EXPECT_LT(std::fabs(j[1][0] - j[0][1]) / scale, 1e-6) << c.name;
    }
  }
}

TEST(InternalFields, SurfaceFieldWithinKnownRange) {
  for (const ModelCase& c : cases) {
    c.load();
    double lo = 1e9, hi = 0;
    for (int ilat = -85; ilat <= 85; ilat += 5) {
      for (int ilon = 0; ilon < 360; ilon += 10) {
        const double la = ilat * M_PI / 180, lo_ = ilon * M_PI / 180;
        const double p[3] = {std::cos(la) * std::cos(lo_), std::cos(la) * std::sin(lo_),
                             std::sin(la)};
        double b[3];
        eval(c.field, p, b);
        const double m = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
        lo = std::min(lo, m);
        hi = std::max(hi, m);
      }
    }
    EXPECT_GT(lo, 22000.0) << c.name;
    EXPECT_LT(hi, 69000.0) << c.name;
  }
}

TEST(InternalFields, FarAxialFieldTendsToDipole) {
  for (const ModelCase& c : cases) {
    c.load();
    const double g10 = c.g10();
    double prev = 1e9;
    for (double r : {10.0, 100.0, 1000.0}) {
      const double p[3] = {1e-4 * r, 0.0, r};  // just off the axis
      double b[3];
      eval(c.field, p, b);
      const double rel = std::fabs(b[2] / (2 * g10 / (r * r * r)) - 1.0);
      EXPECT_LT(rel, 0.3 / r) << c.name << " r=" << r;
      EXPECT_LT(rel, prev) << c.name;
      prev = rel;
    }
  }
}
