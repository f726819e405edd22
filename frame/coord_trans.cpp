// Coordinate transformation between the twelve coordinate systems, and the
// thin conversions between GEO and each geocentric system.
//
// Codes: 0 GDZ (alt km, geodetic lat, lon), 1 GEO, 2 GSM, 3 GSE, 4 SM, 5 GEI,
// 6 MAG (Cartesian, Re), 7 SPH (r Re, geocentric lat, lon), 8 RLL (r Re,
// geodetic lat, lon), 9 HEE, 10 HAE, 11 HEEQ (Cartesian, AU).
//
// Every conversion sets the frame for its own time (IGRF epoch of mid-year,
// sun and dipole axes of the moment); nothing is cached, so a series with one
// time pays the set-up per point and step. The mid-year epoch makes the
// dipole axis of GSM, SM and MAG step at each New Year by a year's secular
// change (0.017 to 0.045 degree from 1966 to 2014, 0.0085 into 1965 and
// 0.021 into 2015 from the nearest-year rule, none before or after); the
// sun, the sidereal time and the other geocentric frames run on
// continuously across midnight and the year end.
#include <cmath>
#include <cstddef>

#include "frame/conventions.hpp"
#include "frame/geodetic.hpp"
#include "frame/position.hpp"
#include "kest/frame.h"

namespace {

enum Sys { GDZ = 0, GEO, GSM, GSE, SM, GEI, MAG, SPH, RLL, HEE, HAE, HEEQ };

// Sets the IGRF epoch of the middle of the year and the sun and dipole axes
// of the moment; returns the tilt (radians).
double set_frame(int* iyr, int* idoy, double* ut) {
  double decy = *iyr + 0.5;
  init_dtd_(&decy);
  double psi = 0.0;
  init_gsm_(iyr, idoy, ut, &psi);
  return psi;
}

void set_epoch(int* iyr) {
  double decy = *iyr + 0.5;
  init_dtd_(&decy);
}

using kest::are_finite;
using kest::are_values;
using kest::fill3;

// The systems whose axes follow the sun: GSM, GSE, SM, GEI and the
// heliospheric ones. MAG needs only the dipole of the IGRF epoch.
// (One bit per system; the callers have tested the code, 0 to 11.)
constexpr unsigned kSunSystems = 1u << GSM | 1u << GSE | 1u << SM | 1u << GEI | 1u << HEE | 1u << HAE | 1u << HEEQ;
bool tied_to_sun(int sys) { return (kSunSystems >> sys) & 1u; }

using Rotation = void (*)(double*, double*);

// A rotation of the frame of a time, for a position and time already
// tested: the frame set up, the rotation, and the fill value for a result
// that overflows (a point near the largest double).
template <Rotation rotate>
void rotate_at(int* iyr, int* idoy, double* ut, double* xin, double* xout) {
  set_frame(iyr, idoy, ut);
  rotate(xin, xout);
  if (!are_finite(xout)) fill3(xout);
}
template <Rotation rotate>
void rotate_at_epoch(int* iyr, double* xin, double* xout) {
  set_epoch(iyr);
  rotate(xin, xout);
  if (!are_finite(xout)) fill3(xout);
}

// A thin conversion tied to the sun: the frame of the time, then the
// rotation. A time whose sun is not known (a year outside 1901-2099, where
// the ephemeris computes nothing, or a UT without a value) sets nothing and
// gives the fill value in xout and psi; a component of xin without a value,
// or a result that overflows, the fill value in xout.
template <Rotation rotate>
void sun_conversion(int* iyr, int* idoy, double* ut, double* psi, double* xin, double* xout) {
  if (!kest::sun_known(*iyr, *ut)) {
    fill3(xout);
    if (psi != nullptr) *psi = kest::baddata;
    return;
  }
  const double tilt = set_frame(iyr, idoy, ut);
  if (psi != nullptr) *psi = tilt;
  if (!are_values(xin)) {
    fill3(xout);
    return;
  }
  rotate(xin, xout);
  if (!are_finite(xout)) fill3(xout);
}

// A MAG conversion: the IGRF epoch of the year, then the rotation; the same
// rules for xin and the result.
template <Rotation rotate>
void mag_conversion(int* iyr, double* xin, double* xout) {
  if (!are_values(xin)) {
    fill3(xout);
    return;
  }
  rotate_at_epoch<rotate>(iyr, xin, xout);
}

}  // namespace

// Thin conversions: set the frame for (iyr, idoy, ut), then one rotation.
// Given: iyr, idoy int; ut double s (the MAG pair: iyr only, the IGRF epoch
// of its mid-year); xin(3) double. Returned: xout(3) double (and psi, the
// dipole tilt in radians, for the GSM pair).
// State: write dgrf, model, dipigrf, soleil, sundip (the MAG pair only the
// first three).
// Failure: a year outside 1901-2099 or a UT that is not finite or is the
// fill value, where the sun is not known: the fill value in xout (and psi)
// without a message, no frame state set; the MAG pair needs no sun and
// converts for any year. A component of xin that is not finite or is the
// fill value, or a result that overflows: the fill value in xout (psi is
// the tilt of the time). A year before 1965 or after 2014 (its mid-year
// outside 1965.0-2015.0) gives the IGRF warning and the nearest epoch
// (init_dtd_).
extern "C" void geo2gsm1_(int* iyr, int* idoy, double* ut, double* psi, double* xin, double* xout) {
  sun_conversion<geo_gsm_>(iyr, idoy, ut, psi, xin, xout);
}
extern "C" void gsm2geo1_(int* iyr, int* idoy, double* ut, double* psi, double* xin, double* xout) {
  sun_conversion<gsm_geo_>(iyr, idoy, ut, psi, xin, xout);
}
extern "C" void geo2gse1_(int* iyr, int* idoy, double* ut, double* xin, double* xout) {
  sun_conversion<geo_gse_>(iyr, idoy, ut, nullptr, xin, xout);
}
extern "C" void gse2geo1_(int* iyr, int* idoy, double* ut, double* xin, double* xout) {
  sun_conversion<gse_geo_>(iyr, idoy, ut, nullptr, xin, xout);
}
extern "C" void geo2gei1_(int* iyr, int* idoy, double* ut, double* xin, double* xout) {
  sun_conversion<geo_gei_>(iyr, idoy, ut, nullptr, xin, xout);
}
extern "C" void gei2geo1_(int* iyr, int* idoy, double* ut, double* xin, double* xout) {
  sun_conversion<gei_geo_>(iyr, idoy, ut, nullptr, xin, xout);
}
extern "C" void geo2sm1_(int* iyr, int* idoy, double* ut, double* xin, double* xout) {
  sun_conversion<geo_sm_>(iyr, idoy, ut, nullptr, xin, xout);
}
extern "C" void sm2geo1_(int* iyr, int* idoy, double* ut, double* xin, double* xout) {
  sun_conversion<sm_geo_>(iyr, idoy, ut, nullptr, xin, xout);
}
extern "C" void gsm2sm1_(int* iyr, int* idoy, double* ut, double* xin, double* xout) {
  sun_conversion<gsm_sm_>(iyr, idoy, ut, nullptr, xin, xout);
}
extern "C" void sm2gsm1_(int* iyr, int* idoy, double* ut, double* xin, double* xout) {
  sun_conversion<sm_gsm_>(iyr, idoy, ut, nullptr, xin, xout);
}
extern "C" void geo2mag1_(int* iyr, double* xin, double* xout) { mag_conversion<geo_mag_>(iyr, xin, xout); }
extern "C" void mag2geo1_(int* iyr, double* xin, double* xout) { mag_conversion<mag_geo_>(iyr, xin, xout); }

namespace {

// The conversion of coord_trans1 for two distinct codes 0-11, a position
// whose components hold numbers and a time whose sun is known where one is
// needed: the direct path of the pair, or the input system to GEO and GEO to
// the output system.
void convert(int in, int out, int* iyr, int* idoy, double* ut, double* xin, double* xout) {
  double w1[3], w2[3];
  // Direct paths, without the GEO step (both sides tied to the sun). A
  // position in 0-8 is tested here, as placing tests it on the way to GEO.
  if (tied_to_sun(in) && tied_to_sun(out)) {
    if (in <= RLL && !are_values(xin)) {
      fill3(xout);
      return;
    }
    switch (in * 100 + out) {
      case GSM * 100 + SM: rotate_at<gsm_sm_>(iyr, idoy, ut, xin, xout); return;
      case SM * 100 + GSM: rotate_at<sm_gsm_>(iyr, idoy, ut, xin, xout); return;
      case GSE * 100 + HEE: gse2hee1_(iyr, idoy, ut, xin, xout); return;
      case GSE * 100 + HAE:
        gse2hee1_(iyr, idoy, ut, xin, w1);
        hee2hae1_(iyr, idoy, ut, w1, xout);
        return;
      case GSE * 100 + HEEQ:
        gse2hee1_(iyr, idoy, ut, xin, w1);
        hee2hae1_(iyr, idoy, ut, w1, w2);
        hae2heeq1_(iyr, idoy, ut, w2, xout);
        return;
      case HEE * 100 + HAE: hee2hae1_(iyr, idoy, ut, xin, xout); return;
      case HEE * 100 + HEEQ:
        hee2hae1_(iyr, idoy, ut, xin, w1);
        hae2heeq1_(iyr, idoy, ut, w1, xout);
        return;
      case HAE * 100 + HEE: hae2hee1_(iyr, idoy, ut, xin, xout); return;
      case HAE * 100 + HEEQ: hae2heeq1_(iyr, idoy, ut, xin, xout); return;
      case HEEQ * 100 + HAE: heeq2hae1_(iyr, idoy, ut, xin, xout); return;
      case HEEQ * 100 + HEE:
        heeq2hae1_(iyr, idoy, ut, xin, w1);
        hae2hee1_(iyr, idoy, ut, w1, xout);
        return;
      default: break;
    }
  }

  // First half: the input system to a GEO Cartesian vector g (Re). A
  // position that names no point, or a chain that overflowed on its way,
  // has no value.
  double g[3];
  if (in <= RLL) {
    if (!kest::place_position(in, xin, kest::FrameSetup::epoch_and_sun, {*iyr, *idoy, *ut}, g, nullptr)) {
      fill3(xout);
      return;
    }
  } else {
    switch (in) {
      case HEE:
        hee2gse1_(iyr, idoy, ut, xin, w1);
        gse2geo1_(iyr, idoy, ut, w1, g);
        break;
      case HAE:
        hae2hee1_(iyr, idoy, ut, xin, w1);
        hee2gse1_(iyr, idoy, ut, w1, w2);
        gse2geo1_(iyr, idoy, ut, w2, g);
        break;
      default:  // HEEQ
        heeq2hae1_(iyr, idoy, ut, xin, w1);
        hae2hee1_(iyr, idoy, ut, w1, w2);
        hee2gse1_(iyr, idoy, ut, w2, w1);
        gse2geo1_(iyr, idoy, ut, w1, g);
        break;
    }
    if (!are_values(g)) {
      fill3(xout);
      return;
    }
  }

  // Second half: g to the output system.
  switch (out) {
    case GDZ: {
      double lat, lon, alt;
      kest::geo_to_gdz(g[0], g[1], g[2], &lat, &lon, &alt);
      xout[0] = alt, xout[1] = lat, xout[2] = lon;
      // Beyond some 1e154 Earth radii the squares overflow: the altitude
      // is infinite and the latitude that of a wrong normal.
      if (!std::isfinite(alt)) fill3(xout);
      break;
    }
    case GEO: xout[0] = g[0], xout[1] = g[1], xout[2] = g[2]; break;
    case GSM: rotate_at<geo_gsm_>(iyr, idoy, ut, g, xout); break;
    case GSE: rotate_at<geo_gse_>(iyr, idoy, ut, g, xout); break;
    case SM: rotate_at<geo_sm_>(iyr, idoy, ut, g, xout); break;
    case GEI: rotate_at<geo_gei_>(iyr, idoy, ut, g, xout); break;
    case MAG: rotate_at_epoch<geo_mag_>(iyr, g, xout); break;
    case SPH:
      car_sph_(g, &xout[0], &xout[1], &xout[2]);
      // An overflowing radius: no longitude is given without the rest.
      if (xout[0] == kest::baddata) fill3(xout);
      break;
    case RLL: {
      double lat, lon, alt;
      const double r = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
      if (in == GDZ) {
        lat = xin[1];
        lon = xin[2];
      } else {
        kest::geo_to_gdz(g[0], g[1], g[2], &lat, &lon, &alt);
      }
      xout[0] = r, xout[1] = lat, xout[2] = lon;
      // An overflowing radius comes with the latitude of a wrong normal.
      if (!std::isfinite(r)) fill3(xout);
      break;
    }
    case HEE:
      geo2gse1_(iyr, idoy, ut, g, w1);
      gse2hee1_(iyr, idoy, ut, w1, xout);
      break;
    case HAE:
      geo2gse1_(iyr, idoy, ut, g, w1);
      gse2hee1_(iyr, idoy, ut, w1, w2);
      hee2hae1_(iyr, idoy, ut, w2, xout);
      break;
    case HEEQ:
      geo2gse1_(iyr, idoy, ut, g, w1);
      gse2hee1_(iyr, idoy, ut, w1, w2);
      hee2hae1_(iyr, idoy, ut, w2, w1);
      hae2heeq1_(iyr, idoy, ut, w1, xout);
      break;
  }
}

}  // namespace

// coord_trans1: converts one position between two coordinate systems.
// Given:    sysaxesin, sysaxesout  int  codes 0-11; iyr, idoy int; ut double s
// Given and returned: xin(3)  double; rewritten in three cases: an RLL input
//           leaves xin(1) in km; GSE to HEE/HAE/HEEQ leaves xin in km; an
//           HEE input to a geocentric system leaves xin in km.
// Returned: xout(3)  double
// State:    writes the frame records of the time through the thin
//           conversions, sunmah through the heliospheric steps and gener
//           through an RLL input and the heliospheric steps; equal codes
//           touch nothing.
// Failure:  an input or output code outside 0-11: "sysaxesIN out of range !"
//           or "sysaxesOUT out of range !" on standard output, fill value in
//           xout. Equal codes are not tested as codes (a position that
//           holds numbers is copied silently). Years
//           before 1965 or after 2014 as in the thin conversions. Without a
//           message, the fill value in all three components of xout for:
//           a component of xin that is not finite or is the fill value
//           (equal codes too); a conversion with GSM, GSE, SM, GEI, HEE,
//           HAE or HEEQ on either side at a time whose sun is not known (a
//           year outside 1901-2099, a UT not finite or the fill value); an
//           RLL radius below the distance of its latitude's ellipsoid normal
//           from the centre (within some 21 km of it); a result that
//           overflows (beyond some 1e154 Earth radii, or 1e300 AU).
//           Conversions among GDZ, GEO, MAG, SPH and RLL need no sun and
//           convert for any year. The caller's xin is rewritten only by a
//           conversion that got under way.
extern "C" void coord_trans1_(int* sysaxesin, int* sysaxesout, int* iyr, int* idoy, double* ut, double* xin,
                              double* xout) {
  const int in = *sysaxesin, out = *sysaxesout;
  if (in == out) {
    if (!are_values(xin)) {
      fill3(xout);
      return;
    }
    for (int k = 0; k < 3; ++k) xout[k] = xin[k];
    return;
  }
  if (in < 0 || in > 11) {
    kest::msg("sysaxesIN out of range !");
    fill3(xout);
    return;
  }
  if (out < 0 || out > 11) {
    kest::msg("sysaxesOUT out of range !");
    fill3(xout);
    return;
  }
  // Only the conversions among GDZ, GEO, MAG, SPH and RLL need no sun. (The
  // components of a position in 0-8 are tested where it is placed.)
  if ((in > RLL && !are_values(xin)) || ((tied_to_sun(in) || tied_to_sun(out)) && !kest::sun_known(*iyr, *ut))) {
    fill3(xout);
    return;
  }
  // Every step tests its own result: an overflow anywhere on the way gives
  // the fill value in all three components.
  convert(in, out, iyr, idoy, ut, xin, xout);
}

// coord_trans_vec1: converts a series of positions, each with its own time.
// Given: ntime int; sysaxesin, sysaxesout int; iyr(ntime), idoy(ntime) int;
//        ut(ntime) double; xin(3, ntime) double (never changed).
// Returned: xout(3, ntime) double.  Nothing happens for ntime <= 0.
// Failure: as coord_trans1 for each point: a code out of range writes its
//          message and the fill value once per point.
extern "C" void coord_trans_vec1_(int* ntime, int* sysaxesin, int* sysaxesout, int* iyr, int* idoy, double* ut,
                                  double* xin, double* xout) {
  for (int i = 0; i < *ntime; ++i) {
    int y = iyr[i], d = idoy[i];
    double t = ut[i];
    // Column offsets in the pointer's width: 3 i leaves the int range for
    // series beyond 715 million points.
    const std::ptrdiff_t c = 3 * static_cast<std::ptrdiff_t>(i);
    double x[3] = {xin[c], xin[c + 1], xin[c + 2]};
    coord_trans1_(sysaxesin, sysaxesout, &y, &d, &t, x, &xout[c]);
  }
}
