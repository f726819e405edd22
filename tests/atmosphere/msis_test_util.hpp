// Small helpers shared by the MSIS tests: evaluation points and their
// results, series of points for the drivers, reference points and rows of
// expected values, a stdout capture that flushes the C stream first, and a
// guard over the settings.
#ifndef KEST_TESTS_ATMOSPHERE_MSIS_TEST_UTIL_HPP
#define KEST_TESTS_ATMOSPHERE_MSIS_TEST_UTIL_HPP

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "atmosphere/atmosphere_state.hpp"
#include "kest/atmosphere.h"
#include "restore.hpp"

namespace msistest {

// The MSIS settings a process keeps from call to call: the switches and
// whether a setter ran, the gravity of the direct thermosphere calls, and the
// unit flags. A test that changes them, directly or through a driver (which
// leaves switch 9 at -1 after a 3-hour Ap run), holds one, so that the tests
// after it in the same program start from the settings of a fresh process.
struct KeepSettings {
  kest_test::Restore<kest::Csw, kest::Cswi, kest::Parmb, kest::Metsel7, kest::Metsel> keep{
      kest::csw, kest::cswi, kest::parmb, kest::metsel7, kest::metsel};
};

// The point routines of the three generations (gtd7, gtd6, gts7, gts6, gts5)
// share one signature.
using Model = void (*)(int*, double*, double*, double*, double*, double*, double*, double*,
                       double*, int*, double*, double*);
using Setter = void (*)(double*);

struct Point {
  int iyd = 172;
  double sec = 29000.0, alt = 400.0, glat = 60.0, glong = -70.0, stl = 16.0;
  double f107a = 150.0, f107 = 150.0;
  std::array<double, 7> ap{4, 4, 4, 4, 4, 4, 4};
  int mass = 48;
};

struct Result {
  std::array<double, 9> d{};
  std::array<double, 2> t{};
};

inline Result call(Model f, Point p) {
  Result r;
  f(&p.iyd, &p.sec, &p.alt, &p.glat, &p.glong, &p.stl, &p.f107a, &p.f107, p.ap.data(), &p.mass,
    r.d.data(), r.t.data());
  return r;
}

inline Result gtd7(Point p) { return call(&gtd7_, p); }

inline void set_switches(std::array<double, 25> sv) { tselec7_(sv.data()); }

inline std::array<double, 25> all_on() {
  std::array<double, 25> s;
  s.fill(1.0);
  return s;
}

// The three drivers share one signature (n, whichAp, doy, ut, alt, lat, lon,
// f107a, f107, ap(7), densities, temperatures); nd is the number of density
// columns each fills.
using Driver = void (*)(int*, int*, int*, double*, double*, double*, double*, double*, double*,
                        double*, double*, double*);
struct DriverGen {
  const char* name;
  Driver drv;
  int nd;
  double floor_km;  // lowest altitude the driver evaluates
};
inline const DriverGen kDriverGens[3] = {{"nrlmsise00", &nrlmsise00_, 9, -1e9},
                                         {"msise90", &msise90_, 8, -1e9},
                                         {"msis86", &msis86_, 8, 85.0}};

constexpr std::array<double, 7> kQuiet{4, 4, 4, 4, 4, 4, 4};
constexpr std::array<double, 7> kStorm{12, 80, 56, 39, 27, 22, 15};

// A series of points for the drivers.
struct Series {
  std::vector<int> doy;
  std::vector<double> ut, alt, lat, lon, f107a, f107, ap;
  void add(int d, double u, double a, double la, double lo, double fa, double f,
           std::array<double, 7> apv) {
    doy.push_back(d);
    ut.push_back(u);
    alt.push_back(a);
    lat.push_back(la);
    lon.push_back(lo);
    f107a.push_back(fa);
    f107.push_back(f);
    ap.insert(ap.end(), apv.begin(), apv.end());
  }
  int size() const { return static_cast<int>(doy.size()); }
};

struct Output {
  std::vector<double> dens, temp;
};

inline Output run(Driver drv, int nd, Series s, int which_ap) {
  Output o;
  o.dens.assign(static_cast<std::size_t>(nd) * s.size(), 0.0);
  o.temp.assign(2u * s.size(), 0.0);
  int n = s.size();
  drv(&n, &which_ap, s.doy.data(), s.ut.data(), s.alt.data(), s.lat.data(), s.lon.data(),
      s.f107a.data(), s.f107.data(), s.ap.data(), o.dens.data(), o.temp.data());
  return o;
}

// Agreement with a value of the reference evaluator
// (tests/reference/atmosphere/msis_reference.py): 1e-11 relative; an
// expected 0 must be exactly 0. Both evaluate the same formulas in double
// precision, some sums in another order: they agree to about 1e-14, and the
// bound leaves room for the ill-conditioned Ap-history sums while staying far
// below any change of a model term.
inline bool near(double got, double want) {
  return want == 0.0 ? got == 0.0 : std::fabs(got / want - 1.0) <= 1e-11;
}

// A driver point with its expected densities (nd columns) and temperatures.
template <int ND>
struct DriverRefPoint {
  int doy;
  double ut, alt, lat, lon, f107a, f107;
  std::array<double, 7> ap;
  std::array<double, ND> d;  // densities as the driver orders them
  std::array<double, 2> t;   // exospheric, local (K)
};

// Runs a driver once over all the points and compares every density and
// temperature with the expected one (near).
template <int ND, std::size_t N>
void check_driver_points(Driver drv, int which_ap, const DriverRefPoint<ND> (&pts)[N]) {
  const KeepSettings keep;
  Series s;
  for (const DriverRefPoint<ND>& p : pts) s.add(p.doy, p.ut, p.alt, p.lat, p.lon, p.f107a, p.f107, p.ap);
  const Output o = run(drv, ND, s, which_ap);
  for (std::size_t i = 0; i < N; ++i) {
    for (int k = 0; k < ND; ++k)
      EXPECT_TRUE(near(o.dens[ND * i + k], pts[i].d[k]))
          << "point " << i << " (" << pts[i].alt << " km) density " << k + 1 << ": "
          << o.dens[ND * i + k] << " vs " << pts[i].d[k];
    for (int k = 0; k < 2; ++k)
      EXPECT_TRUE(near(o.temp[2 * i + k], pts[i].t[k]))
          << "point " << i << " (" << pts[i].alt << " km) temperature " << k + 1 << ": "
          << o.temp[2 * i + k] << " vs " << pts[i].t[k];
  }
}

// One parameter switch (15 to 22) turned off alone, all others 1, at an
// altitude where its quantity acts; expected densities (He, O, N2, O2, Ar,
// mass density, H, N, anomalous O) and temperatures.
struct SwitchRow {
  int off;     // switch turned off (numbered from 1)
  double alt;  // km
  std::array<double, 9> d;
  std::array<double, 2> t;
};

// Evaluates each row at one place and time with activity off its reference
// values, so that the flux, Ap and local-time terms all take part.
template <std::size_t N>
void check_switch_rows(Model entry, Setter setter, int nd, const SwitchRow (&rows)[N]) {
  const KeepSettings keep;
  for (const SwitchRow& r : rows) {
    std::array<double, 25> sv = all_on();
    sv[r.off - 1] = 0.0;
    setter(sv.data());
    Point p;
    p.iyd = 300;
    p.sec = 50000;
    p.alt = r.alt;
    p.glat = -35;
    p.glong = 120;
    p.stl = 120.0 / 15 + 50000.0 / 3600;
    p.f107a = 180;
    p.f107 = 210;
    p.ap.fill(25);
    const Result o = call(entry, p);
    for (int k = 0; k < nd; ++k)
      EXPECT_TRUE(near(o.d[k], r.d[k])) << "switch " << r.off << " off, " << r.alt
                                        << " km, density " << k + 1 << ": " << o.d[k] << " vs "
                                        << r.d[k];
    for (int k = 0; k < 2; ++k)
      EXPECT_TRUE(near(o.t[k], r.t[k])) << "switch " << r.off << " off, " << r.alt
                                        << " km, temperature " << k + 1 << ": " << o.t[k]
                                        << " vs " << r.t[k];
  }
}

// A thermosphere entry as the very first model call of the process, before
// any switch setting, runs with every switch on: its exospheric temperature
// (which needs no gravity) is the modulated one that a second call, made once
// the switches are set, gives at the same inputs. Nor has any full-altitude
// entry set the gravity yet: the call takes it for its own latitude, as that
// entry would, so its densities are those the same call gives after the full
// entry (when there is one) has run at the point. want_t and want_he (when
// above 0) are the expected exospheric temperature and He density.
inline void check_first_thermosphere_call(Model f, Model full, double want_t, double want_he) {
  Point p;
  const Result first = call(f, p), second = call(f, p);
  if (want_t > 0.0) {
    EXPECT_TRUE(near(first.t[0], want_t)) << first.t[0];
  }
  if (want_he > 0.0) {
    EXPECT_NEAR(first.d[0], want_he, 1e-6 * want_he);
  }
  EXPECT_EQ(first.t[0], second.t[0]);
  if (full != nullptr) {
    call(full, p);
    const Result after = call(f, p);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(first.d[k], after.d[k]) << "density " << k;
  }
}

inline void begin_capture() {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
}
inline std::string end_capture() {
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

}  // namespace msistest

#endif
