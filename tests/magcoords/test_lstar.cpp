// Lm and L* of one point (lstar.cpp): the field-line step sksyst and the L*
// computation calcul_lstar, here mostly through the array core at single
// points.
//
// Expected values come from dipole geometry (Lm and L* of a dipole field line
// equal the line's equatorial distance; the exact bounce integral of a
// centred dipole), from the physics of the model (the night side is
// stretched, Bmin <= Blocal, the loss cone), and from an independent
// evaluation of the whole computation (tests/reference/magcoords).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "axial_dipole.hpp"
#include "cores.hpp"
#include "frame/frame_state.hpp"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "magcoords/magcoords_state.hpp"
#include "restore.hpp"

namespace {

using mc_test::kFill;
using mc_test::kPi;
using mc_test::norm;
using mc_test::Series;

// The field-model state of one time, as a core's set-up leaves it.
void set_time(int kext, int kint, int iyr, int idoy, double ut) {
  int options[5] = {1, 0, 0, 0, kint}, sysaxes = 1;
  double x1 = 2.0, x2 = 0.0, x3 = 0.0, m[25] = {}, b[3], bl;
  get_field1_(&kext, options, &sysaxes, &iyr, &idoy, &ut, &x1, &x2, &x3, m, b, &bl);
}

// Unit dipole axis and centre of the current eccentric dipole (GEO).
void dipole_frame(double axis[3], double centre[3]) {
  const kest::Dipigrf& d = kest::dipigrf;
  axis[0] = d.sin_th * d.cos_ph;
  axis[1] = d.sin_th * d.sin_ph;
  axis[2] = d.cos_th;
  centre[0] = d.x0;
  centre[1] = d.y0;
  centre[2] = d.z0;
}

TEST(Sksyst, ZeroStepReturnsTheStartPointAndItsField) {
  set_time(0, 0, 2004, 75, 0.0);
  double xin[3] = {2.385, -0.61, 1.173}, xout[3], bl = 0.0, b[3], bref = 0.0, h = 0.0;
  int ifail = 7, ifail2 = 0;
  sksyst_(&h, xin, xout, &bl, &ifail);
  champ_(xin, b, &bref, &ifail2);
  EXPECT_EQ(ifail, 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(xout[k], xin[k]);
  EXPECT_EQ(bl, bref);
}

// A step along the dipole field keeps the point on its field line: the
// dipole L = r / cos^2(latitude) about the dipole's own centre is conserved
// to the order of the Runge-Kutta error.
TEST(Sksyst, StepFollowsTheDipoleFieldLineAndRefusalIsReported) {
  set_time(0, 1, 2004, 75, 0.0);
  double axis[3], c[3];
  dipole_frame(axis, c);
  auto dipole_l = [&](const double* x) {
    double d[3] = {x[0] - c[0], x[1] - c[1], x[2] - c[2]};
    const double r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double z = d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2];
    return std::sqrt(r2) / (1.0 - z * z / r2);
  };
  double x[3] = {3.1, 1.2, 0.8}, xn[3], bl = 0.0, h = 0.05;
  int ifail = 0;
  sksyst_(&h, x, xn, &bl, &ifail);
  ASSERT_EQ(ifail, 0);
  EXPECT_NEAR(dipole_l(xn), dipole_l(x), 1e-8);
  const double step = std::hypot(xn[0] - x[0], xn[1] - x[1], xn[2] - x[2]);
  EXPECT_NEAR(step, 0.05, 1e-4);

  // Olson-Pfitzer quiet refuses beyond 15 Earth radii.
  set_time(5, 0, 2004, 75, 0.0);
  double far[3] = {0.0, 15.2, 0.0};
  h = 0.1;
  sksyst_(&h, far, xn, &bl, &ifail);
  EXPECT_LT(ifail, 0);
}

// A refused step leaves no value: the end point and |B| come back as the fill
// value, whether the start point itself is refused or a later stage of the
// step crosses the model's 15 Earth-radius boundary. A caller stepping with
// the same arrays must not read the previous step's point as this one's.
TEST(Sksyst, RefusedStepWritesTheFillValue) {
  set_time(5, 0, 2004, 75, 0.0);
  struct Case {
    const char* what;
    double x[3], h;
    bool start_accepted;
  };
  const Case cases[] = {
      {"start beyond 15 Re", {0.0, 15.2, 0.0}, 0.1, false},
      {"start at 14.99 Re, step outward", {0.0, 10.6, 10.6}, -0.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double x[3] = {c.x[0], c.x[1], c.x[2]}, b[3], b0 = 0.0, h = c.h;
    int ifail0 = 0;
    champ_(x, b, &b0, &ifail0);
    EXPECT_EQ(ifail0 == 0, c.start_accepted);
    double xout[3] = {12345.678, 12345.678, 12345.678}, bl = 12345.678;
    int ifail = 0;
    sksyst_(&h, x, xout, &bl, &ifail);
    EXPECT_LT(ifail, 0);
    for (double v : xout) EXPECT_EQ(v, KEST_FILL);
    EXPECT_EQ(bl, KEST_FILL);
  }
}

// Eccentric dipole, no external field: at the dipole's equator the point is
// the minimum of its line (I = 0, Lm = distance from the dipole centre); off
// the equator Lm stays the line's dipole L; L* is the same within a few per
// cent (the flux is taken over the Earth's sphere, not the dipole's).
TEST(CalculLstar, DipoleLinesGiveTheirDipoleL) {
  set_time(0, 1, 2004, 75, 0.0);
  double axis[3], c[3];
  dipole_frame(axis, c);
  // A GEO direction perpendicular to the axis, and one 20 degrees above it.
  double e[3] = {-axis[1], axis[0], 0.0};
  const double ne = std::hypot(e[0], e[1]);
  for (double& v : e) v /= ne;
  const double r = 6.6;
  Series s;
  s.options[4] = 1;
  s.add(2004, 75, 0.0, c[0] + r * e[0], c[1] + r * e[1], c[2] + r * e[2]);
  const double lat = 20.0 * kPi / 180.0;
  const double l20 = r / (std::cos(lat) * std::cos(lat));
  s.add(2004, 75, 0.0, c[0] + r * (std::cos(lat) * e[0] + std::sin(lat) * axis[0]),
        c[1] + r * (std::cos(lat) * e[1] + std::sin(lat) * axis[1]),
        c[2] + r * (std::cos(lat) * e[2] + std::sin(lat) * axis[2]));
  s.run();

  EXPECT_NEAR(s.lm[0], r, 1e-6 * r);
  EXPECT_NEAR(s.xj[0], 0.0, 1e-4);
  EXPECT_NEAR(s.bmin[0], s.blocal[0], 1e-6 * s.blocal[0]);
  EXPECT_NEAR(s.lstar[0], s.lm[0], 0.03 * s.lm[0]);

  EXPECT_NEAR(s.lm[1], l20, 0.005 * l20);  // Hilton's formula, mirror at 20 degrees
  // Bmin of a dipole line: B0 / L^3.
  EXPECT_NEAR(s.bmin[1], kest::dipigrf.b0 / (l20 * l20 * l20), 1e-3 * s.bmin[1]);
  EXPECT_GT(s.xj[1], 0.0);
  EXPECT_NEAR(s.lstar[1], s.lm[1], 0.03 * s.lm[1]);
}

// IGRF with the Olson-Pfitzer quiet model at 6.6 Earth radii: the night side
// is stretched (larger Lm at midnight than at noon), Bmin never exceeds
// Blocal, and the MLT of the two times is midnight and noon.
TEST(CalculLstar, OlsonPfitzerNightSideIsStretched) {
  Series s;
  s.kext = 5;
  s.options[3] = 0;
  // Longitude 0 at 00 UT is near midnight, at 12 UT near noon (equinox).
  s.add(2004, 80, 0.0, 6.6, 0.0, 0.0);
  s.add(2004, 80, 43200.0, 6.6, 0.0, 0.0);
  s.add(2004, 80, 21600.0, 0.0, 6.6, 0.5);
  s.run();
  EXPECT_NEAR(std::remainder(s.mlt[0], 24.0), 0.0, 1.5);
  EXPECT_NEAR(s.mlt[1], 12.0, 1.5);
  EXPECT_GT(s.lm[0], s.lm[1] + 0.3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(s.bmin[i], s.blocal[i]) << i;
    EXPECT_GT(s.lm[i], 5.5) << i;
    EXPECT_LT(s.lm[i], 8.0) << i;
    EXPECT_GT(s.lstar[i], 5.5) << i;
    EXPECT_LT(s.lstar[i], s.lm[i]) << i;  // quiet-time shells: L* below Lm at 6.6 Re
  }
}

// options(1) = 0: no L*, the flag stays clear (so no retry can happen), the
// other outputs are computed. |Lm| above 10: no L* either.
TEST(CalculLstar, NoLstarWhenNotAskedOrLmBeyondTen) {
  Series s;
  s.options[0] = 0;
  s.add(2004, 75, 0.0, 6.6, 0.0, 0.0);
  s.add(2004, 75, 3600.0, 4.0, 2.0, 0.5);
  s.run();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(s.lstar[i], kFill);
    EXPECT_GT(s.lm[i], 3.0);
    EXPECT_GT(s.xj[i], 0.0);
    EXPECT_NE(s.blocal[i], kFill);
    EXPECT_NE(s.bmin[i], kFill);
  }
  EXPECT_EQ(kest::flag_l.set, 0);

  Series far;
  far.add(2004, 75, 0.0, 10.8, 0.0, 0.0);
  far.run();
  EXPECT_GT(far.lm[0], 10.0);
  EXPECT_EQ(far.lstar[0], kFill);
  EXPECT_EQ(kest::flag_l.set, 0);
}

// A particle mirroring 100 km above the region conjugate to the South
// Atlantic Anomaly: the field at its conjugate foot is weaker than at the
// point, so the conjugate mirror point lies below the surface: Lm and L* are
// negative.
TEST(CalculLstar, ConjugateMirrorBelowSurfaceGivesNegativeLm) {
  Series s;
  s.sysaxes = 0;  // altitude km, latitude, longitude
  s.add(2004, 75, 0.0, 100.0, 15.0, -90.0);
  s.add(2004, 75, 0.0, 20000.0, 15.0, -90.0);  // well above: a trapped line
  s.run();
  EXPECT_LT(s.lm[0], 0.0);
  EXPECT_LT(s.lstar[0], 0.0);
  EXPECT_NE(s.lstar[0], kFill);
  EXPECT_GT(s.lm[1], 0.0);
}

// The finest drift shell, 250 lines, fills the whole of calotte and agrees
// with the 25-line shell; resolutions outside 1..10 handed to calcul_lstar
// directly act as 1 (never more lines than calotte holds).
TEST(CalculLstar, ShellResolutions) {
  Series coarse, fine;
  coarse.add(2004, 75, 0.0, 4.1, 2.2, 0.4);
  fine.add(2004, 75, 0.0, 4.1, 2.2, 0.4);
  fine.options[3] = 9;
  coarse.run();
  fine.run();
  ASSERT_NE(fine.lstar[0], kFill);
  EXPECT_NEAR(fine.lstar[0], coarse.lstar[0], 5e-3 * coarse.lstar[0]);
  // Line 250 lies just west of line 1 and has almost its foot colatitude.
  EXPECT_NEAR(kest::calotte.colat[249], kest::calotte.colat[0], 0.01);

  // The model state of that time is the one the fine run left; the point in
  // geodetic coordinates as the set-up converts it.
  double x[3] = {4.1, 2.2, 0.4}, lati, longi, alti;
  geo_gdz_(&x[0], &x[1], &x[2], &lati, &longi, &alti);
  double ref[5], odd[5];
  int one = 1, zero = 0, eleven = 11;
  kest::flag_l.set = 0;
  calcul_lstar_(&one, &one, &lati, &longi, &alti, &ref[0], &ref[1], &ref[2], &ref[3], &ref[4]);
  kest::flag_l.set = 0;
  calcul_lstar_(&zero, &eleven, &lati, &longi, &alti, &odd[0], &odd[1], &odd[2], &odd[3], &odd[4]);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(odd[k], ref[k]) << k;
}

// Lm, L*, Blocal, Bmin and I of make_lstar at single points (one point per
// call, so no drift-shell memory), IGRF alone and IGRF with the Olson-Pfitzer
// quiet model, against an independent double-precision evaluation of the
// field and of every stage of the computation (tests/reference/magcoords/
// lstar_reference.py, written apart from the library from the published
// models and the algorithm: IGRF-10 synthesis from data/internal_field, WGS84
// geodetic conversion, the low-precision sun and the SM axes, the quiet
// Olson-Pfitzer series from data/olson_pfitzer, Runge-Kutta steps along
// B/|B|, the bounce integral, Hilton's formula, the colatitude search and the
// polar-cap flux). The two agree to about 1e-14 relative; the tolerance of
// 1e-9 leaves room for rounding in another order of the same arithmetic and
// is far below any change of step, stopping rule or bracket (which moves
// these values by 1e-4 or more).
TEST(CalculLstar, ReferenceValues) {
  struct Row {
    const char* where;
    int kext, iyr, idoy;
    double ut, alt, lat, lon;  // seconds; km, degrees
    double lm, lstar, blocal, bmin, xj;
  };
  const Row rows[] = {
      {"kDayL4", 0, 2005, 100, 43200.0, 20000.0, 10.0, 30.0, 4.2132054566757597, 4.1519416021503774,
       426.87239232440743, 400.90721647738161, 0.18987649489036723},
      {"kLowL", 0, 1985, 250, 7200.0, 1500.0, -25.0, -50.0, 1.3925726937977543, 1.2906835629723734,
       13564.232040200821, 11285.113888253869, 0.18831213400297991},
      {"kGeoNight", 0, 2014, 200, 0.0, 35786.0, -5.0, 180.0, 6.7151625253292568, 6.6583344535062006,
       109.55045327633337, 98.662267869403692, 0.50925689270023389},
      // Conjugate mirror point below the surface: negative Lm; the drift
      // shell's lines do not close within the step budget, so no L*.
      {"kLossCone", 0, 2010, 108, 8109.0, 191.0, 30.2, -24.2, -1.2528348105473313, kFill, 36012.742507225266,
       14841.323003219406, 0.73545510067411524},
      {"kDayL4Op", 5, 2005, 100, 43200.0, 20000.0, 10.0, 30.0, 4.270381879185587, 3.9708823586002193,
       412.42908968099209, 384.02877808684991, 0.21126496613903201},
      {"kGeoNightOp", 5, 2014, 200, 0.0, 35786.0, -5.0, 180.0, 6.4359143862051438, 5.7763176980872775,
       116.5299167039862, 112.79191528223902, 0.17909187802509058},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.where);
    mc_test::Point p = mc_test::geodetic_point(r.kext, r.iyr, r.idoy, r.ut, r.alt, r.lat, r.lon);
    mc_test::LstarPoint o;
    o.run(p);
    mc_test::expect_rel(o.lm, r.lm, 1e-9, "Lm");
    mc_test::expect_rel(o.lstar, r.lstar, 1e-9, "L*");
    mc_test::expect_rel(o.blocal, r.blocal, 1e-9, "Blocal");
    mc_test::expect_rel(o.bmin, r.bmin, 1e-9, "Bmin");
    mc_test::expect_rel(o.xj, r.xj, 1e-9, "I");
  }
}

// ---- A centred axial dipole ------------------------------------------------

// Points (altitude km, geodetic latitude and longitude, degrees) and their
// mirror images across the equator give the same Lm, I, Bmin and L*; Lm is
// the line's L to the accuracy of Hilton's formula and of I, Bmin is B0/L^3.
TEST(CalculLstar, AxialDipoleLineInBothHemispheres) {
  kest_test::Restore guard(kest::dipigrf, kest::soleil, kest::sundip, kest::magmod, kest::flag_l);
  struct Case {
    double alt, lat, lon;
  } cases[] = {{12000.0, 20.0, 30.0}, {20000.0, 35.0, -100.0}, {3000.0, 40.0, 200.0}, {25000.0, 15.0, 77.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alt " << c.alt << " lat " << c.lat);
    const double b0 = set_axial_dipole(1);
    struct Out {
      double lm, lstar, xj, blocal, bmin, foot;
    } o[2];
    for (int h = 0; h < 2; ++h) {
      int tr = 1, rr = 1;
      double lat = h == 0 ? c.lat : -c.lat, lon = c.lon, alt = c.alt;
      kest::flag_l.set = 0;
      calcul_lstar_(&tr, &rr, &lat, &lon, &alt, &o[h].lm, &o[h].lstar, &o[h].xj, &o[h].blocal, &o[h].bmin);
      ASSERT_NE(o[h].lstar, kFill);
      o[h].foot = kest::calotte.colat[0];
    }
    // Mirror images: the bounce traces run the same steps reflected in z.
    EXPECT_NEAR(o[1].lm, o[0].lm, 1e-12 * o[0].lm);
    EXPECT_NEAR(o[1].xj, o[0].xj, 1e-12 * o[0].xj);
    EXPECT_NEAR(o[1].bmin, o[0].bmin, 1e-12 * o[0].bmin);
    // Both points reach the same foot along +B, by paths of different
    // length: the same colatitude to the tracing error, far below a step of
    // the search. The shell's colatitude grid is anchored there; should the
    // two anchors straddle a point of the flux sum's grid, L* would move by
    // one strip of it, about 1.3 % here.
    EXPECT_NEAR(o[1].foot, o[0].foot, 1e-4);
    EXPECT_NEAR(o[1].lstar, o[0].lstar, 0.015 * o[0].lstar);

    double lat = c.lat, lon = c.lon, alt = c.alt, x[3];
    gdz_geo_(&lat, &lon, &alt, &x[0], &x[1], &x[2]);
    const double r = norm(x), lambda = std::asin(x[2] / r);
    const double l = r / (std::cos(lambda) * std::cos(lambda));
    const double bm = b0 * std::sqrt(1.0 + 3.0 * std::sin(lambda) * std::sin(lambda)) / (r * r * r);
    const double i_exact = l * dipole_i_over_l(lambda);
    EXPECT_NEAR(o[0].blocal, bm, 1e-12 * bm);
    // The parabola through the lowest point and its neighbours, a step of
    // L/50 apart, misses the quartic part of |B| near the equator: a few
    // parts in 1e7.
    EXPECT_NEAR(o[0].bmin, b0 / (l * l * l), 2e-6 * o[0].bmin);
    // The trapezoid sum cuts under sqrt(1 - B/Bm) at its square-root ends,
    // which outweighs its error inside: it lies below the integral, by less
    // than 1 % on these bounce paths of 25 steps or more.
    EXPECT_LT(o[0].xj, i_exact);
    EXPECT_GT(o[0].xj, 0.99 * i_exact);
    // Hilton's formula with the exact I gives L to 1e-4 at these mirror
    // latitudes; the traced I, a little low, moves Lm by about 1e-3 more.
    EXPECT_NEAR(hilton(i_exact, bm, b0), l, 1e-4 * l);
    EXPECT_NEAR(o[0].lm, l, 1.2e-3 * l);
  }
}

}  // namespace
