// The mirror point of a particle (find_mirror_point, find_bm): 90 degrees is
// the point itself, the mirror field of other pitch angles and their
// supplements, pitch angles without a mirror point above the surface, and
// reference values.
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

TEST(MirrorPoint, NinetyDegreesIsThePointItself) {
  Point p = mc_test::inner_point();
  Mirror m;
  m.find(p, 90.0);
  EXPECT_EQ(m.bmirr, m.blocal);
  EXPECT_EQ(m.blocal, field_at(p, p.x));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(m.xgeo[k], p.x[k]);
  // The tracer itself with 90 degrees, where the field grows along the
  // chosen direction, stays at the point too.
  double lat, lon, alt, bl, bm, xm[3], a = 90.0;
  geo_gdz_(&p.x[0], &p.x[1], &p.x[2], &lat, &lon, &alt);
  find_bm_(&lat, &lon, &alt, &a, &bl, &bm, xm);
  EXPECT_EQ(bm, bl);
  EXPECT_NEAR(bl, m.blocal, 1e-5 * bl);
  EXPECT_LT(dist(xm, p.x), 1e-5);
}

TEST(MirrorPoint, MirrorFieldAndSymmetricAngles) {
  Point p = mc_test::inner_point();
  for (double alpha : {70.0, 45.0, 30.0}) {
    SCOPED_TRACE(alpha);
    Mirror m, s;
    m.find(p, alpha);
    s.find(p, 180.0 - alpha);
    ASSERT_NE(m.bmirr, kFill);
    const double sa = std::sin(alpha * kPi / 180.0);
    const double target = m.blocal / (sa * sa);
    // The mirror point is the last point below the target, within 1/100 of
    // a step of the crossing.
    EXPECT_LE(m.bmirr, target);
    EXPECT_GT(m.bmirr, target * (1.0 - 2e-3));
    // Bmirr is the field at the point returned.
    EXPECT_NEAR(field_at(p, m.xgeo), m.bmirr, 1e-9 * m.bmirr);
    // Only sin^2 alpha matters.
    EXPECT_NEAR(s.bmirr, m.bmirr, 1e-9 * m.bmirr);
    EXPECT_LT(dist(s.xgeo, m.xgeo), 1e-6);
    // The mirror point lies on the same field line: same equator.
    Equator e0, e1;
    e0.find(p);
    Point q = p;
    for (int k = 0; k < 3; ++k) q.x[k] = m.xgeo[k];
    e1.find(q);
    EXPECT_NEAR(e1.bmin, e0.bmin, 1e-3 * e0.bmin);
  }
}

TEST(MirrorPoint, NoFiniteOrLostMirrorPointGivesFill) {
  Point p = mc_test::inner_point();
  // alpha 0: no finite mirror field; 3 degrees: far inside the loss cone of
  // a line through 3.9 Earth radii; the fill value (no angle given) or an
  // angle that is not finite: no mirror field either.
  for (double alpha : {0.0, 180.0, 3.0, 177.0, kFill, std::nan(""), HUGE_VAL}) {
    SCOPED_TRACE(alpha);
    Mirror m;
    m.find(p, alpha);
    EXPECT_EQ(m.bmirr, kFill);
    for (double v : m.xgeo) EXPECT_EQ(v, kFill);
    // Blocal is the field at the point, reached through the geodetic round
    // trip of the set-up (GEO to geodetic and back moves it by metres).
    EXPECT_NEAR(m.blocal, field_at(p, p.x), 1e-5 * m.blocal);
  }
  // Out-of-range inputs: all five values fill.
  Point q = mc_test::inner_point();
  q.kext = 1;
  q.maginput[0] = 95.0;
  Mirror m;
  m.find(q, 45.0);
  EXPECT_EQ(m.blocal, kFill);
  EXPECT_EQ(m.bmirr, kFill);
  for (double v : m.xgeo) EXPECT_EQ(v, kFill);
}

// Mirror points of two particles (IGRF at L 4 on the day side, 30 degrees;
// IGRF with the Olson-Pfitzer quiet model at geostationary distance at night,
// 60 degrees) and one inside the loss cone (L 1.4, 30 degrees), against the
// independent evaluation of tests/reference/magcoords/lstar_reference.py (see
// CalculLstar.ReferenceValues in test_lstar.cpp for what it computes and the
// tolerance; positions to 1e-9 Earth radii).
TEST(MirrorPoint, ReferenceValues) {
  struct Row {
    const char* where;
    int kext, iyr, idoy;
    double ut, alt, lat, lon;
    double alpha, bmirr, x[3];
  };
  const Row rows[] = {
      {"kDayL4", 0, 2005, 100, 43200.0, 20000.0, 10.0, 30.0, 30.0, 1706.490382961355,
       {2.0829415521428909, 1.021219146867447, 1.7564146394237719}},
      {"kGeoNightOp", 5, 2014, 200, 0.0, 35786.0, -5.0, 180.0, 60.0, 155.37029341807852,
       {-5.87735637687822, 0.18856914407664277, -1.5989924875949171}},
      {"kLowL, inside the loss cone", 0, 1985, 250, 7200.0, 1500.0, -25.0, -50.0, 30.0, kFill,
       {kFill, kFill, kFill}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.where);
    Point p = mc_test::geodetic_point(r.kext, r.iyr, r.idoy, r.ut, r.alt, r.lat, r.lon);
    Mirror m;
    m.find(p, r.alpha);
    mc_test::expect_rel(m.bmirr, r.bmirr, 1e-9, "Bmirr");
    for (int k = 0; k < 3; ++k) {
      if (r.x[k] == kFill)
        EXPECT_EQ(m.xgeo[k], kFill);
      else
        EXPECT_NEAR(m.xgeo[k], r.x[k], 1e-9);
    }
  }
}

}  // namespace
