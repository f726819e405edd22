// The side of its field line's minimum on which a point lies (get_hemi).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cores.hpp"
#include "kest/frame.h"
#include "kest/magcoords.h"

namespace {

using mc_test::dist;
using mc_test::Equator;
using mc_test::field_at;
using mc_test::hemi;
using mc_test::kFill;
using mc_test::kPi;
using mc_test::Mirror;
using mc_test::Point;

TEST(Hemisphere, SignFlipsAcrossTheEquatorOfTheLine) {
  Point p = mc_test::inner_point();
  std::vector<double> bl(1000), pos(3000);
  int np = 0;
  double lm, bmin, xj;
  trace_field_line1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                     p.maginput, &lm, bl.data(), &bmin, &xj, pos.data(), &np);
  ASSERT_GT(np, 20);
  int kmin = 0;
  for (int k = 1; k < np; ++k)
    if (bl[k] < bl[kmin]) kmin = k;
  // The line is stored from its northern foot (reached along +B).
  EXPECT_EQ(hemi(p, &pos[3 * (kmin / 2)]), 1);
  EXPECT_EQ(hemi(p, &pos[3 * ((kmin + np) / 2)]), -1);
}

TEST(Hemisphere, RefusedPointAndGeodeticInputLeftAsGiven) {
  Point p = mc_test::inner_point();
  p.kext = 5;
  const double far[3] = {20.0, 1.0, 0.0};
  EXPECT_EQ(hemi(p, far), 0);
  Point q = mc_test::inner_point();
  q.sysaxes = 0;
  double x1 = 3000.0, x2 = 40.0, x3 = 255.0;
  int h = 99;
  get_hemi1_(&q.kext, q.options, &q.sysaxes, &q.iyr, &q.idoy, &q.ut, &x1, &x2, &x3, q.maginput, &h);
  EXPECT_EQ(x1, 3000.0);
  EXPECT_EQ(x2, 40.0);
  EXPECT_EQ(x3, 255.0);
  EXPECT_EQ(h, 1);  // 40 degrees north, low altitude: north of the minimum
  x2 = -40.0;
  get_hemi1_(&q.kext, q.options, &q.sysaxes, &q.iyr, &q.idoy, &q.ut, &x1, &x2, &x3, q.maginput, &h);
  EXPECT_EQ(h, -1);
}

// A GSM, SM or MAG position names the point that the field's own dipole
// places: that of a fixed-epoch internal model (Jensen-Cain 1960, GSFC
// 12/66), or the IGRF of a renewal day. The hemisphere is that of this point,
// the one where the field was evaluated (find_mirror_point1_ at 90 degrees
// gives it back in GEO), not of the point the mid-year IGRF dipole would
// place, some 0.05 Earth radii away at 4 Earth radii, fifty times the step
// the hemisphere test takes along the field. Points 4 Earth radii out, within
// 0.3 Earth radii of the equatorial plane, all around the Earth.
TEST(Hemisphere, PositionsAreThePointsTheFieldWasEvaluatedAt) {
  struct Case {
    int sysaxes, kint, renewal_days;
  } cases[] = {{2, 2, 0}, {4, 2, 0}, {6, 3, 0}, {2, 3, 0}, {6, 0, 10}};
  for (const Case& c : cases) {
    Point p = mc_test::inner_point();
    p.sysaxes = c.sysaxes;
    p.options[1] = c.renewal_days;
    p.options[4] = c.kint;
    p.idoy = 123;
    int mismatches = 0, signs[2] = {0, 0};
    for (int iz = -3; iz <= 3; ++iz)
      for (int il = 0; il < 8; ++il) {
        const double lon = il * kPi / 4.0;
        const double x[3] = {4.0 * std::cos(lon), 4.0 * std::sin(lon), 0.1 * iz};
        Point q = p;
        q.x[0] = x[0], q.x[1] = x[1], q.x[2] = x[2];
        Mirror m;
        m.find(q, 90.0);
        ASSERT_NE(m.bmirr, kFill);
        Point g = p;
        g.sysaxes = 1;
        const int h = hemi(p, x);
        ASSERT_NE(h, 0);
        signs[h > 0] += 1;
        if (h != hemi(g, m.xgeo)) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << "system " << c.sysaxes << " internal model " << c.kint << " renewal "
                             << c.renewal_days;
    EXPECT_GT(signs[0], 5);
    EXPECT_GT(signs[1], 5);
  }
}

}  // namespace
