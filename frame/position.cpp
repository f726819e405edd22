// The position systems 0 to 8 as GEO and geodetic points (see position.hpp).
#include "frame/position.hpp"

#include <cmath>

#include "frame/conventions.hpp"
#include "kest/frame.h"

namespace {

enum Sys { GDZ = 0, GEO, GSM, GSE, SM, GEI, MAG, SPH, RLL };

inline bool finite3(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

bool no_value(double* geo, kest::GeodeticPoint* gd) {
  if (geo != nullptr) geo[0] = geo[1] = geo[2] = kest::baddata;
  if (gd != nullptr) gd->lat = gd->lon = gd->alt = kest::baddata;
  return false;
}

}  // namespace

namespace kest {

bool place_position(int sysaxes, double* x, FrameSetup setup, const PositionTime& t, double* geo,
                    GeodeticPoint* gd) {
  if (sysaxes < GDZ || sysaxes > RLL) return no_value(geo, gd);
  if (!is_value(x[0]) || !is_value(x[1]) || !is_value(x[2])) return no_value(geo, gd);
  const bool sun_system = sysaxes >= GSM && sysaxes <= GEI;
  if (sun_system && setup != FrameSetup::by_caller && !(in_sun_years(t.iyr) && is_value(t.ut)))
    return no_value(geo, gd);

  // GDZ and RLL: the geodetic point is the position itself.
  if (sysaxes == GDZ || sysaxes == RLL) {
    GeodeticPoint p{x[1], x[2], x[0]};
    if (sysaxes == RLL) {
      double r = x[0];
      rll_gdz_(&r, &x[1], &x[2], &p.alt);
      // The normal of geodetic latitude phi passes the centre at N e^2
      // |sin phi cos phi| (up to some 21 km): a radius below that names no
      // point of that latitude, and the altitude's radicand is negative.
      if (!std::isfinite(p.alt)) return no_value(geo, gd);
      x[0] = r;
    }
    if (geo != nullptr) {
      gdz_geo_(&p.lat, &p.lon, &p.alt, &geo[0], &geo[1], &geo[2]);
      if (!finite3(geo)) return no_value(geo, gd);
    }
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
      if (setup == FrameSetup::epoch_and_sun) {
        double psi;
        if (sysaxes == GSM) gsm2geo1_(&iyr, &idoy, &ut, &psi, x, g);
        if (sysaxes == GSE) gse2geo1_(&iyr, &idoy, &ut, x, g);
        if (sysaxes == SM) sm2geo1_(&iyr, &idoy, &ut, x, g);
        if (sysaxes == GEI) gei2geo1_(&iyr, &idoy, &ut, x, g);
        break;
      }
      if (setup == FrameSetup::sun) {
        double psi;
        init_gsm_(&iyr, &idoy, &ut, &psi);
      }
      if (sysaxes == GSM) gsm_geo_(x, g);
      if (sysaxes == GSE) gse_geo_(x, g);
      if (sysaxes == SM) sm_geo_(x, g);
      if (sysaxes == GEI) gei_geo_(x, g);
      break;
    case MAG:
      if (setup == FrameSetup::epoch_and_sun)
        mag2geo1_(&iyr, x, g);
      else
        mag_geo_(x, g);
      break;
    case SPH:
      sph_car_(&x[0], &x[1], &x[2], g);
      break;
  }
  if (!finite3(g)) return no_value(geo, gd);
  if (gd != nullptr) {
    geo_gdz_(&g[0], &g[1], &g[2], &gd->lat, &gd->lon, &gd->alt);
    if (!std::isfinite(gd->lat) || !std::isfinite(gd->lon) || !std::isfinite(gd->alt)) return no_value(geo, gd);
  }
  return true;
}

}  // namespace kest
