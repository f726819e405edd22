// Atmosphere drivers: one MSIS generation over a series of points.
//
// One body serves the three drivers; a generation brings its model routine,
// its switch setter, its number of density slots and (MSIS-86, a
// thermosphere model) its lowest altitude. The drivers are where the inputs
// of a point enter the atmosphere models: what the models cannot take is
// refused here, point by point, and the models below compute what they are
// given.
#include <cmath>
#include <limits>

#include "atmosphere/atmosphere_state.hpp"
#include "frame/conventions.hpp"
#include "kest/atmosphere.h"

namespace {

using ModelFn = void (*)(int*, double*, double*, double*, double*, double*, double*, double*,
                         double*, int*, double*, double*);
using SetterFn = void (*)(double*);

struct DriverSpec {
  ModelFn model;
  SetterFn setter;
  int n_dens;
  double floor_km;  // lowest altitude evaluated (MSIS-86; the others none)
};

constexpr double kInf = std::numeric_limits<double>::infinity();

// Whether the models can take the inputs of one point. Each must be a number
// (finite, and not the fill value that an earlier stage, such as an orbit row
// after a propagation error, leaves where it had none: read as a place or
// time it would give the atmosphere of no place). The solar flux indices must
// be above 0 and the Ap values the models read at least 0: the expansions
// would still give an ordinary-looking atmosphere for a sun or magnetosphere
// that cannot be (an exospheric temperature of some 700 K at F10.7 0). Of
// the seven Ap values only the daily Ap is read unless the 3-hour history is
// selected, so a caller may leave the others unset. The altitude must be at
// least the generation's floor.
bool accepted(const DriverSpec& g, bool history, double ut, double alt, double lat, double lon,
              double f107a, double f107, const double* ap) {
  using kest::is_value;
  using std::isfinite;
  // The fill value is negative: the flux and Ap tests refuse it as well.
  bool ok = is_value(ut) && is_value(alt) && is_value(lat) && is_value(lon) &&
            alt >= g.floor_km && isfinite(f107a) && f107a > 0.0 && isfinite(f107) && f107 > 0.0;
  const int ap_read = history ? 7 : 1;
  for (int k = 0; k < ap_read; ++k) ok = ok && isfinite(ap[k]) && ap[k] >= 0.0;
  return ok;
}

// Whether an evaluation gave an atmosphere: finite densities of at least 0
// and finite temperatures above 0. Finite inputs far outside the models'
// range (a flux or Ap of thousands, an altitude far below the ground)
// overflow the expansions or carry the profiles past their domain. Within the
// range this leaves every computed point alone but one family, of the models
// themselves: in the strongest storms (a daily Ap above about 230 at F10.7
// 150) poleward of about 55 degrees the lower-thermosphere temperature
// spline (NRLMSISE-00, rarely MSISE-90) can pass through infinity to
// negative values, and points between about 109 and 121 km fail here.
bool sound(int n_dens, const double* d, const double* t) {
  // Each test is false for not-a-number as well.
  constexpr double kMax = std::numeric_limits<double>::max();
  bool ok = t[0] > 0.0 && t[0] <= kMax && t[1] > 0.0 && t[1] <= kMax;
  for (int k = 0; k < n_dens; ++k) ok = ok && d[k] >= 0.0 && d[k] <= kMax;
  return ok;
}

void run_driver(const DriverSpec& g, int* ntime, int* whichAp, int* idoy, double* UT, double* alt,
                double* lat, double* lon, double* f107a, double* f107, double* ap,
                double* Density, double* Temp) {
  const bool history = *whichAp == 2;
  double sv[25];
  for (double& s : sv) s = 1.0;
  if (history) sv[8] = -1.0;  // 3-hour Ap history
  g.setter(sv);
  kest::cswi.isw = kest::kSwitchesSet;

  // Every point is evaluated: the arrays are the caller's, sized for ntime.
  for (int i = 0; i < *ntime; ++i) {
    double* dens = Density + static_cast<long>(g.n_dens) * i;
    double* temp = Temp + 2L * i;
    double* api = ap + 7L * i;  // read only, by the models too
    if (accepted(g, history, UT[i], alt[i], lat[i], lon[i], f107a[i], f107[i], api)) {
      int iyd = idoy[i];
      int mass = 48;
      // Not reduced to 0-24 h: the models use it only through sines and cosines.
      double stl = lon[i] * (1.0 / 15.0) + UT[i] * (1.0 / 3600.0);
      g.model(&iyd, &UT[i], &alt[i], &lat[i], &lon[i], &stl, &f107a[i], &f107[i], api, &mass, dens,
              temp);
      if (sound(g.n_dens, dens, temp)) continue;
    }
    for (int k = 0; k < g.n_dens; ++k) dens[k] = kest::baddata;
    temp[0] = temp[1] = kest::baddata;
  }
}

constexpr DriverSpec kMsis86{&gts5_, &tselec_, 8, 85.0};
constexpr DriverSpec kMsise90{&gtd6_, &tselec5_, 8, -kInf};
constexpr DriverSpec kNrlmsise00{&gtd7_, &tselec7_, 9, -kInf};

}  // namespace

// msis86, msise90, nrlmsise00: evaluate one generation at ntime points.
// Given:    ntime (any count; 0 or less evaluates nothing), whichAp (2: 3-hour
//           Ap history, else daily Ap), idoy, UT (s), alt (km), lat, lon
//           (deg), f107a, f107 per point, ap(7, ntime).
// Returned: Density(8 or 9, ntime) in cm-3 and g/cm3 (m-3 and kg/m3 while
//           the generation's unit setter meters, meter6 or meters7 asks for
//           metric units: the drivers leave that setting alone),
//           Temp(2, ntime) in K.
// State:    sets all switches through the generation's setter (switch 9 = -1
//           for whichAp 2) and leaves them so; through the model, writes the
//           generation's own caches and the shared MSIS records (see gtd7,
//           gtd6, gts5).
// Failure:  a point with an input that is not finite or is the fill value
//           (of ap, ap(1) only unless whichAp is 2), an F10.7 or 81-day
//           F10.7 of 0 or below, an Ap value it reads below 0, and for
//           msis86 a point below 85 km, gets the fill value -1.0E31 in all
//           its outputs; the model is not called for it.
//           A point whose evaluation gives a value that is not finite, a
//           negative density or a temperature that is not positive (finite
//           inputs far outside the model's range) gets the fill value too.
// Notes:    the local solar time lon/15 + UT/3600 is not reduced to 0-24 h;
//           the bare day of year is the date code (no year).
extern "C" void msis86_(int* ntime, int* whichAp, int* idoy, double* UT, double* alt, double* lat,
                        double* lon, double* f107a, double* f107, double* ap, double* Density,
                        double* Temp) {
  run_driver(kMsis86, ntime, whichAp, idoy, UT, alt, lat, lon, f107a, f107, ap, Density, Temp);
}

extern "C" void msise90_(int* ntime, int* whichAp, int* idoy, double* UT, double* alt,
                         double* lat, double* lon, double* f107a, double* f107, double* ap,
                         double* Density, double* Temp) {
  run_driver(kMsise90, ntime, whichAp, idoy, UT, alt, lat, lon, f107a, f107, ap, Density, Temp);
}

extern "C" void nrlmsise00_(int* ntime, int* whichAp, int* idoy, double* UT, double* alt,
                            double* lat, double* lon, double* f107a, double* f107, double* ap,
                            double* Density, double* Temp) {
  run_driver(kNrlmsise00, ntime, whichAp, idoy, UT, alt, lat, lon, f107a, f107, ap, Density, Temp);
}
