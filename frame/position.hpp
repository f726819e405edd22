// A position given in one of the position systems 0 to 8 (GDZ, GEO, GSM,
// GSE, SM, GEI, MAG, SPH, RLL), turned into a GEO point and, where wanted,
// its geodetic coordinates: the one place where the coordinate conversions,
// the field and L* set-up and the flux drivers place a caller's position.
//
// Internal to the library (not part of the public C interface). Inline:
// a conversion between two systems pays no call for the placing.
#ifndef KEST_FRAME_POSITION_HPP
#define KEST_FRAME_POSITION_HPP

#include <cmath>

#include "frame/conventions.hpp"
#include "frame/geodetic.hpp"
#include "kest/frame.h"

namespace kest {

// The time of a position: year, day of year (1 = 1 January), seconds of day.
struct PositionTime {
  int iyr;
  int idoy;
  double ut;
};

// What frame state the placing sets for the position's time. Only the
// systems tied to the sun (GSM, GSE, SM, GEI) and MAG read any.
enum class FrameSetup {
  // None: the caller has set the internal field and the sun and axes of the
  // time (the per-time set-up of the field cores). The time is not read.
  by_caller,
  // The sun and axes of the time (init_gsm) on the caller's internal field,
  // for GSM, GSE, SM and GEI (the flux drivers, whose field model is fixed).
  sun,
  // The IGRF epoch of the middle of the year and the sun and axes of the
  // time, as every coordinate conversion sets them (MAG: the epoch only).
  epoch_and_sun,
};

// Geodetic coordinates of a point: latitude and longitude in degrees,
// altitude in km above the WGS84 ellipsoid.
struct GeodeticPoint {
  double lat;
  double lon;
  double alt;
};

namespace position_detail {

enum Sys { GDZ = 0, GEO, GSM, GSE, SM, GEI, MAG, SPH, RLL };

inline bool no_value(double* geo, GeodeticPoint* gd) {
  if (geo != nullptr) fill3(geo);
  if (gd != nullptr) gd->lat = gd->lon = gd->alt = baddata;
  return false;
}

}  // namespace position_detail

// place_position: a position in the system sysaxes as a GEO point.
// Given:    sysaxes  int  position system, 0 to 8
//           setup    the frame state to set (see FrameSetup)
//           t        the time of the position (not read for by_caller)
// Given and returned: x(3)  double  the position in its system; an RLL
//           radius x(1) is left in km (rll_gdz_), so a caller that keeps its
//           position passes a copy.
// Returned: geo(3)  double  GEO, Earth radii (nullptr: not wanted)
//           gd      geodetic coordinates of the point (nullptr: not wanted)
//           true when the position names a point; false, with the fill
//           value in whatever was wanted, when it has no value.
// State:    as the frame setup says: for GSM, GSE, SM, GEI init_gsm_ (sun),
//           with init_dtd_ of the middle of the year before it
//           (epoch_and_sun, as the thin conversions set them); for MAG
//           init_dtd_ (epoch_and_sun); for RLL gener (rll_gdz_). Nothing
//           when false is returned before the conversion.
// Failure:  false (no value) for: a system outside 0..8; a component of x
//           that is not finite or holds the fill value; with the setup sun
//           or epoch_and_sun, a GSM, GSE, SM or GEI position whose year lies
//           outside the sun's years 1901-2099 or whose UT is not finite or
//           holds the fill value (the sun of the time is not known); an RLL
//           radius that no point of its geodetic latitude has; a point whose
//           GEO or geodetic coordinates overflow.
// Notes:    1. GDZ and RLL keep their latitude and longitude as given (the
//              geodetic point is the position itself, the altitude of RLL
//              from rll_gdz_); GEO is computed from them as gdz_geo_ does. The
//              other systems go to GEO first, then with geo_gdz_ to geodetic
//              coordinates.
//           2. With by_caller the years of the sun are the caller's
//              concern: it set the sun of the time it knows.
inline bool place_position(int sysaxes, double* x, FrameSetup setup, const PositionTime& t, double* geo,
                           GeodeticPoint* gd) {
  using namespace position_detail;
  if (sysaxes < GDZ || sysaxes > RLL) return no_value(geo, gd);
  if (!are_values(x)) return no_value(geo, gd);
  const bool sun_system = sysaxes >= GSM && sysaxes <= GEI;
  if (sun_system && setup != FrameSetup::by_caller && !sun_known(t.iyr, t.ut)) return no_value(geo, gd);

  // GDZ and RLL: the geodetic point is the position itself.
  if (sysaxes == GDZ || sysaxes == RLL) {
    GeodeticPoint p{x[1], x[2], x[0]};
    if (sysaxes == RLL) {
      double r = x[0];
      rll_gdz_(&r, &x[1], &x[2], &p.alt);
      // The normal of geodetic latitude phi passes the centre at N e^2
      // |sin phi cos phi| (up to some 21 km): a radius below that names no
      // point of that latitude, and the altitude's radicand is negative.
      if (!is_value(p.alt)) return no_value(geo, gd);
      x[0] = r;
    }
    // A geodetic point of finite coordinates is a finite GEO point.
    if (geo != nullptr) gdz_to_geo(p.lat, p.lon, p.alt, &geo[0], &geo[1], &geo[2]);
    if (gd != nullptr) *gd = p;
    return true;
  }

  double scratch[3];
  double* g = geo != nullptr ? geo : scratch;
  int iyr = t.iyr, idoy = t.idoy;
  double ut = t.ut;
  switch (sysaxes) {
    case GEO:
      g[0] = x[0], g[1] = x[1], g[2] = x[2];
      break;
    case GSM:
    case GSE:
    case SM:
    case GEI:
      // The frame of the time, as the thin conversions set it (their tests
      // of the time and the position are made above).
      if (setup == FrameSetup::epoch_and_sun) {
        double decy = iyr + 0.5;
        init_dtd_(&decy);
      }
      if (setup != FrameSetup::by_caller) {
        double psi = 0.0;
        init_gsm_(&iyr, &idoy, &ut, &psi);
      }
      if (sysaxes == GSM) gsm_geo_(x, g);
      if (sysaxes == GSE) gse_geo_(x, g);
      if (sysaxes == SM) sm_geo_(x, g);
      if (sysaxes == GEI) gei_geo_(x, g);
      break;
    case MAG:
      if (setup == FrameSetup::epoch_and_sun) {
        double decy = iyr + 0.5;
        init_dtd_(&decy);
      }
      mag_geo_(x, g);
      break;
    case SPH:
      sph_car_(&x[0], &x[1], &x[2], g);
      break;
  }
  // A rotation of a point near the largest double may overflow (sph_car_
  // cannot); a GEO position is its own point, its components tested above.
  if ((sysaxes != GEO && sysaxes != SPH) && !are_finite(g)) return no_value(geo, gd);
  if (gd != nullptr) {
    geo_to_gdz(g[0], g[1], g[2], &gd->lat, &gd->lon, &gd->alt);
    if (!std::isfinite(gd->alt)) return no_value(geo, gd);  // geo_to_gdz overflows in alt alone
  }
  return true;
}

}  // namespace kest

#endif
