// Shared parts of the AE8/AP8 and CRRES flux drivers (see flux_driver.hpp).
#include "radiation/flux_driver.hpp"

#include <algorithm>

#include "frame/conventions.hpp"
#include "frame/position.hpp"
#include "kest/frame.h"
#include "kest/magcoords.h"

namespace {

constexpr const char* kBang = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";
constexpr const char* kTooManyPoints = "Flux models: more than 100000 points in one call, no flux computed";
constexpr const char* kTooManyEnergies = "Flux models: more than 25 energies in one call, no flux computed";

// Geodetic latitude, longitude (degrees) and altitude (km) of a point given in
// the position system sysaxes; a GSM, GSE, SM or GEI position is turned with
// the sun and axes of its own time (the tilt of that time is not the driver's
// dip_ang). Returns false for a system outside 0..8 and for a position with
// no value (see place_position).
bool geodetic_of(int sysaxes, int iyr, int idoy, double ut, double x1, double x2, double x3, double& lati,
                 double& longi, double& alti) {
  double x[3] = {x1, x2, x3};  // a copy: an RLL radius is left in km
  kest::GeodeticPoint gd;
  if (!kest::place_position(sysaxes, x, kest::FrameSetup::sun, {iyr, idoy, ut}, nullptr, &gd)) return false;
  lati = gd.lat;
  longi = gd.lon;
  alti = gd.alt;
  return true;
}

}  // namespace

namespace kest {

void flux_warn_replaced(const char* message, const char* choice) {
  msg_lines({"", kBang, message, choice, kBang, ""});
}

bool flux_call_fits(int ntime, int nene, double* flux) {
  if (ntime <= kFluxMaxPoints && nene <= kFluxMaxEnergies) return true;
  msg(ntime > kFluxMaxPoints ? kTooManyPoints : kTooManyEnergies);
  const int rows = std::min(ntime, kFluxMaxPoints);
  for (int k = 0; k < kFluxMaxEnergies; ++k)
    for (int i = 0; i < rows; ++i) flux[i + kFluxMaxPoints * k] = baddata;
  return false;
}

void fly_points(FlyWork& w, int ntime, int sysaxes, const int* iyr, const int* idoy, const double* ut,
                const double* x1, const double* x2, const double* x3) {
  // The lowest resolutions of the L search: no L* is wanted, only Lm, the
  // local field and the minimum field on the line.
  int t_resol = 3, r_resol = 0;
  for (int i = 0; i < ntime; ++i) {
    double lati = 0.0, longi = 0.0, alti = 0.0;
    if (!geodetic_of(sysaxes, iyr[i], idoy[i], ut[i], x1[i], x2[i], x3[i], lati, longi, alti)) {
      w.lm[i] = w.lstar[i] = w.xj[i] = w.blocal[i] = w.bmin[i] = w.bbo[i] = baddata;
      continue;
    }
    calcul_lstar_(&t_resol, &r_resol, &lati, &longi, &alti, &w.lm[i], &w.lstar[i], &w.xj[i], &w.blocal[i],
                  &w.bmin[i]);
    // A fill Bmin under a valid Lm gives a tiny negative ratio, which the
    // lookups raise to 1 (the equator of the shell).
    w.bbo[i] = w.blocal[i] / w.bmin[i];
    // The tables want the size of L: a line marked as not closed (negative
    // Lm) is looked up at its magnitude.
    if (w.lm[i] <= 0.0 && w.lm[i] != baddata) w.lm[i] = 0.0 - w.lm[i];
  }
}

}  // namespace kest
