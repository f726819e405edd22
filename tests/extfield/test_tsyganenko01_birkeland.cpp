// Tsyganenko 2001 and 2004 Birkeland currents (tsyganenko01_birkeland.cpp):
// the conical sheet inside and across its edges and on its axis, the cone
// deformations against their published formulas, the 2001 and 2004 twins,
// and reference values of the four fields with their shielding.
#include <cmath>
#include <gtest/gtest.h>

#include "ext_helpers.hpp"
#include "extfield/extfield_state.hpp"
#include "extfield/tsyganenko01.hpp"
#include "extfield/tsyganenko01_tables.hpp"
#include "kest/extfield.h"
#include "magcoords/magcoords_state.hpp"

namespace {

using kest::t01::Model;
using kest::t01::Vec3;
namespace tab = kest::t01tab;
namespace m = kest::t01;

double norm(const Vec3& b) { return std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z); }
double sq(double v) { return v * v; }

// The undeformed sheet: mode 1 inside the cone follows tan(theta/2), and the
// field is continuous across both edges of the sheet.
TEST(Tsyganenko01Modules, ConicalSheetInsideAndAcrossEdges) {
  const double theta0 = 0.7, dth = 0.06, r = 3.7, phi = 0.45;
  double bt, bf;
  const double th = 0.3;
  m::fialcos(r, th, phi, bt, bf, 1, theta0, dth);
  const double tg = std::tan(th / 2.0);
  EXPECT_NEAR(bt, 800.0 * tg * std::cos(phi) / (r * std::sin(th)), 1e-12 * std::fabs(bt));
  EXPECT_NEAR(bf, -800.0 * 0.5 * tg * (tg + 1.0 / tg) * std::sin(phi) / r, 1e-12 * std::fabs(bf));
  for (int mode : {1, 2}) {
    for (double edge : {theta0 - dth, theta0 + dth}) {
      double bt1, bf1, bt2, bf2;
      m::fialcos(r, edge - 1e-9, phi, bt1, bf1, mode, theta0, dth);
      m::fialcos(r, edge + 1e-9, phi, bt2, bf2, mode, theta0, dth);
      EXPECT_NEAR(bt1, bt2, 1e-6 * std::fabs(bt1));
      EXPECT_NEAR(bf1, bf2, 1e-6 * std::fabs(bf1));
    }
  }
}

// On the axis of a cone the field is the finite limit of its neighbourhood.
TEST(Tsyganenko01Birkeland, FieldOnConeAxisIsTheLimit) {
  kest::modenum.m = 1;
  kest::dtheta.dtheta = 0.06;
  const Vec3 on = m::one_cone(tab::cone_r1_m1, 0.0, 0.0, 2.5);
  const Vec3 near = m::one_cone(tab::cone_r1_m1, 1e-6, 0.0, 2.5);
  EXPECT_TRUE(std::isfinite(on.x) && std::isfinite(on.y) && std::isfinite(on.z));
  EXPECT_NEAR(on.x, near.x, 1e-4 * norm(near));
  EXPECT_NEAR(on.y, near.y, 1e-4 * norm(near));
  EXPECT_NEAR(on.z, near.z, 1e-4 * norm(near));
}

// The 2001 and 2004 Birkeland fields agree where the scaled radius is at
// least 1 (and everywhere at zero tilt), and differ inside it when tilted.
TEST(Tsyganenko01Modules, BirkelandTwinsDifferOnlyInsideUnitSphere) {
  kest::birkpar = kest::Birkpar{1.0, 1.0};
  Vec3 a[4], b[4];
  m::birk_tot(Model::t01, 0.4, 2.1, -1.3, 0.9, a);
  m::birk_tot(Model::t04, 0.4, 2.1, -1.3, 0.9, b);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k].x, b[k].x);
  m::birk_tot(Model::t01, 0.0, 0.5, 0.3, 0.2, a);
  m::birk_tot(Model::t04, 0.0, 0.5, 0.3, 0.2, b);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k].z, b[k].z);
  m::birk_tot(Model::t01, 0.4, 0.5, 0.3, 0.2, a);
  m::birk_tot(Model::t04, 0.4, 0.5, 0.3, 0.2, b);
  EXPECT_NE(a[0].z, b[0].z);
}


// r_s and theta_s of a cone set c(1..31), as published (c numbered from 1).
double rs_published(const double* c0, double r, double t) {
  auto c = [c0](int k) { return c0[k - 1]; };
  return r + c(2) / r + c(3) * r / std::sqrt(r * r + sq(c(11))) + c(4) * r / (r * r + sq(c(12))) +
         (c(5) + c(6) / r + c(7) * r / std::sqrt(r * r + sq(c(13))) + c(8) * r / (r * r + sq(c(14)))) * std::cos(t) +
         (c(9) * r / std::sqrt(r * r + sq(c(15))) + c(10) * r / sq(r * r + sq(c(16)))) * std::cos(2 * t);
}
double ts_published(const double* c0, double r, double t) {
  auto c = [c0](int k) { return c0[k - 1]; };
  return t + (c(17) + c(18) / r + c(19) / (r * r) + c(20) * r / std::sqrt(r * r + sq(c(27)))) * std::sin(t) +
         (c(21) + c(22) * r / std::sqrt(r * r + sq(c(28))) + c(23) * r / (r * r + sq(c(29)))) * std::sin(2 * t) +
         (c(24) + c(25) / r + c(26) * r / (r * r + sq(c(30)))) * std::sin(3 * t);
}

TEST(Tsyganenko01Published, ConeDeformations) {
  const double* cones[4] = {tab::cone_r1_m1, tab::cone_r1_m2, tab::cone_r2_m1, tab::cone_r2_m2};
  for (int k = 0; k < 4; ++k) {
    for (double r : {1.3, 2.7, 5.5, 11.0}) {
      for (double t : {0.2, 0.9, 1.7, 2.6}) {
        EXPECT_NEAR(m::r_s(cones[k], r, t), rs_published(cones[k], r, t), 1e-13 * r) << k << " " << r << " " << t;
        EXPECT_NEAR(m::theta_s(cones[k], r, t), ts_published(cones[k], r, t), 1e-13) << k << " " << r << " " << t;
      }
    }
  }
  // No deformation: r and theta exactly.
  double flat[31] = {};
  flat[0] = 1.0;
  flat[30] = 0.7;
  EXPECT_EQ(m::r_s(flat, 3.3, 0.8), 3.3);
  EXPECT_EQ(m::theta_s(flat, 3.3, 0.8), 0.8);
}

// Reference values: from tests/reference/extfield/t01_models.py, a
// double-precision evaluation of the models' published formulas (entries,
// pressure scaling, unbending and magnetopause, amplitudes, boundary layer;
// bent and warped tail sheets with their shielding; deformed conical
// Birkeland sheets with their shielding; ring-current potentials,
// quadrupole profiles and shielding), written apart from the library and
// using only the coefficient tables of data/tsyganenko. The rows below agree
// with it to better than 3e-12 of |B| (the Birkeland cones differentiate with
// steps of 1e-6, which amplifies rounding in both); the tolerance is 1e-9 of
// |B|. A wrong coefficient, a dropped term or a swapped record changes the
// field by 1e-6 of |B| or more.
constexpr double kTol = 1e-9;

// The four Birkeland fields with their shielding. Outside the scaled unit
// sphere the twins agree; inside it (second point, tilted) the 2001 model
// clamps the tilt shift and the 2004 model does not.
TEST(T01Reference, BirkelandFields) {
  const struct {
    Model model;
    double psi, x, y, z;
    double b[4][3];  // R11, R12, R21, R22
  } rows[] = {
      {Model::t01, -0.3, -4.2, 3.1, 2.6,
       {{-4.898378377064016, -9.297471544171252, 4.108168964813176},
        {12.099895087599078, 12.956052971549013, 6.0619035398347165},
        {7.153088463034886, 2.4057780459012013, 6.4362447488320775},
        {-10.463951107493322, -11.021169353950912, -2.747753136639678}}},
      {Model::t04, -0.3, -4.2, 3.1, 2.6,
       {{-4.898378377064016, -9.297471544171252, 4.108168964813176},
        {12.099895087599078, 12.956052971549013, 6.0619035398347165},
        {7.153088463034886, 2.4057780459012013, 6.4362447488320775},
        {-10.463951107493322, -11.021169353950912, -2.747753136639678}}},
      {Model::t01, 0.5, 0.5, 0.3, 0.2,
       {{-6.72903194689453, 17.53033147045696, -23.31726333046945},
        {-7.661396646405494, 10.208328490891452, 0.2050760062918395},
        {-7.023103634295648, 24.039951414692503, -33.59841569200565},
        {-14.983259806687943, 19.564791188786725, 1.6267047108418702}}},
      {Model::t04, 0.5, 0.5, 0.3, 0.2,
       {{-6.729104004134561, 17.5304387863976, -23.31730871989765},
        {-7.661451925179925, 10.208399954516024, 0.20513844031834247},
        {-7.023310562808547, 24.040226267725348, -33.59844967155482},
        {-14.983444467580632, 19.565024196246686, 1.6269313538054535}}},
  };
  int row = 0;
  for (const auto& r : rows) {
    kest::birkpar = kest::Birkpar{1.2, 1.1};
    Vec3 b[4];
    m::birk_tot(r.model, r.psi, r.x, r.y, r.z, b);
    for (int k = 0; k < 4; ++k) ext_test::expect_field(b[k], r.b[k], kTol, "Birkeland row " + std::to_string(row));
    ++row;
  }
}

}  // namespace
