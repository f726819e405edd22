// The position systems 0 to 8 as points: one placing serves the coordinate
// conversions, the field and L* set-up and the flux drivers, so a point
// given in any system is the same point for all three.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "kest.h"

namespace {

constexpr double kFill = -1.0e31;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Time {
  int iyr, idoy;
  double ut;
};
const Time kT{2004, 75, 43200.0};
// A point in the inner belt, where AE8 MAX gives electron fluxes.
const double kGeo[3] = {1.9, -1.2, 0.9};

void to_system(int s, Time t, const double* geo, double* x) {
  int in = 1;
  double c[3] = {geo[0], geo[1], geo[2]};
  coord_trans1_(&in, &s, &t.iyr, &t.idoy, &t.ut, c, x);
}

// |B| of IGRF alone (mid-year epoch, as the coordinate conversions use).
double field_at(int s, Time t, double* x) {
  int kext = 0, options[5] = {0, 0, 0, 0, 0};
  double maginput[25] = {}, b[3], blocal;
  get_field1_(&kext, options, &s, &t.iyr, &t.idoy, &t.ut, &x[0], &x[1], &x[2], maginput, b, &blocal);
  return blocal;
}

// AE8 MAX differential electron flux at 1 MeV of one point.
double flux_at(int s, Time t, double* x) {
  static double flux[25 * 100000];
  int n = 1, whichm = 2, whatf = 1, nene = 1;
  double energy[2 * 25] = {1.0, 0.0};
  fly_in_nasa_aeap1_(&n, &s, &whichm, &whatf, &nene, energy, &t.iyr, &t.idoy, &t.ut, &x[0], &x[1], &x[2], flux);
  return flux[0];
}

// The point given in each system gives the field and the flux of the GEO
// point. GDZ and RLL positions carry the geodetic conversion's stopping
// rule (up to 0.1 km, 2e-5 of |B| here; a little more in the flux, which
// follows L steeply); the rotations only rounding. The flux drivers take
// GSM, SM and MAG in the axes of the maps' own dipole, not the date's IGRF
// one, so those three give another point there.
TEST(Position, EverySystemIsTheSamePointForEveryCaller) {
  double g[3] = {kGeo[0], kGeo[1], kGeo[2]};
  const double b_geo = field_at(1, kT, g);
  const double f_geo = flux_at(1, kT, g);
  ASSERT_GT(b_geo, 1000.0);
  ASSERT_GT(f_geo, 0.0);
  for (int s = 0; s <= 8; ++s) {
    SCOPED_TRACE(s);
    const bool geodetic = s == 0 || s == 8;
    double x[3];
    to_system(s, kT, kGeo, x);
    const double x1 = x[0];
    EXPECT_NEAR(field_at(s, kT, x), b_geo, (geodetic ? 1e-4 : 1e-12) * b_geo);
    EXPECT_EQ(x[0], x1);  // an RLL radius stays as the caller gave it
    const double f = flux_at(s, kT, x);
    EXPECT_EQ(x[0], x1);
    if (s == 2 || s == 4 || s == 6) {
      EXPECT_GT(f, 0.0);
    } else {
      EXPECT_NEAR(f, f_geo, (geodetic ? 1e-3 : 1e-9) * f_geo);
    }
  }
}

// A position with no value gives the fill value from every caller, and
// leaves the caller's position as it was: a component that is not finite or
// holds the fill value, an RLL radius that no point of its latitude has
// (0.001 Re, 6 km from the centre, at 45 degrees; the normals of 45 degrees
// pass the centre 21 km off), and a GSM, GSE, SM or GEI position at a time
// whose sun is not known (outside 1901-2099) or whose UT is not a number.
TEST(Position, APositionWithNoValueGivesTheFillValue) {
  struct Row {
    int s;
    Time t;
    double x[3];
  } rows[] = {
      {1, kT, {kNaN, 0.5, 0.5}},       {1, kT, {1.5, kFill, 0.5}},         {1, kT, {1.5, 0.5, kInf}},
      {0, kT, {kFill, 20.0, 30.0}},     {0, kT, {500.0, kNaN, 30.0}},       {7, kT, {2.0, 10.0, -kInf}},
      {6, kT, {kFill, 1.0, 1.0}},       {8, kT, {kFill, 45.0, 30.0}},       {8, kT, {0.001, 45.0, 30.0}},
      {2, {2100, 1, 0.0}, {2, 1, 1}},   {3, {1900, 365, 0.0}, {2, 1, 1}},   {4, {2100, 60, 0.0}, {2, 1, 1}},
      {5, {1900, 1, 0.0}, {2, 1, 1}},   {5, {2004, 75, kNaN}, {2, 1, 1}},   {2, {2004, 75, kFill}, {2, 1, 1}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "system " << r.s << " year " << r.t.iyr << " (" << r.x[0] << ", "
                                    << r.x[1] << ", " << r.x[2] << ")");
    double x[3] = {r.x[0], r.x[1], r.x[2]}, out[3];
    int in = r.s, to = r.s == 1 ? 7 : 1;
    Time t = r.t;
    coord_trans1_(&in, &to, &t.iyr, &t.idoy, &t.ut, x, out);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], kFill);
    EXPECT_EQ(std::memcmp(x, r.x, sizeof x), 0);
    EXPECT_EQ(flux_at(r.s, r.t, x), kFill);
    // The field cores set the sun of the time in their own set-up, which
    // answers for its years; the rest reaches them through the placing.
    if (r.t.iyr == kT.iyr) {
      EXPECT_EQ(field_at(r.s, r.t, x), kFill);
    }
  }
}

}  // namespace
