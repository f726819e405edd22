// A centred dipole along the GEO z axis for the tracer tests: the IGRF moment
// of 2004 day 75, 0 h UT, with the sun and dipole axes of that instant
// rebuilt around the axial dipole, so that every field line is a dipole line
// r = L cos^2(latitude) whose invariants are known in closed form; with
// them the exact I of such a line and McIlwain's L from I by Hilton's formula.
#pragma once

#include <cmath>

#include "cores.hpp"
#include "frame/frame_state.hpp"
#include "kest/frame.h"
#include "magcoords/field_setup.hpp"
#include "magcoords/magcoords_state.hpp"

// Sets the field models up as make_lstar does (options(1) = lstar_opt,
// internal field only), then replaces the IGRF dipole by the axial one and
// forgets any drift shell kept from earlier calls. Returns |B0| (nT).
inline double set_axial_dipole(int lstar_opt = 1) {
  int kext = 0, options[5] = {lstar_opt, 0, 0, 0, 1}, sysaxes = 1;
  int iyr = 2004, idoy = 75;
  double ut = 0.0;
  const double m[25] = {};
  kest::FieldSetup s{};
  kest::field_setup_call(s, kest::kSetupMakeLstar, &kext, options, &sysaxes);
  kest::field_setup_time(s, iyr, idoy, ut, 2.0, 0.0, 0.0, m);
  kest::Dipigrf& d = kest::dipigrf;
  d.x0 = d.y0 = d.z0 = 0.0;
  d.cos_th = 1.0;
  d.sin_th = 0.0;
  d.cos_ph = 1.0;
  d.sin_ph = 0.0;
  double psi;
  init_gsm_(&iyr, &idoy, &ut, &psi);
  kest::flag_l.set = 0;
  return std::fabs(d.b0);
}

// Exact I / L of a centred-dipole line mirroring at latitude lm (radians),
// with l = lm sin(u) to take out the square-root ends, by Simpson's rule.
inline double dipole_i_over_l(double lm) {
  auto g = [](double l) {
    const double s = std::sin(l);
    return std::sqrt(1.0 + 3.0 * s * s) / std::pow(std::cos(l), 6);
  };
  const double gm = g(lm);
  const int n = 20000;
  const double h = mc_test::kPi / n;
  double sum = 0.0;
  for (int k = 0; k <= n; ++k) {
    const double u = -mc_test::kPi / 2.0 + k * h;
    const double l = lm * std::sin(u);
    const double s = std::sin(l);
    const double f = std::fmax(0.0, 1.0 - g(l) / gm);
    const double w = (k == 0 || k == n) ? 1.0 : (k % 2 ? 4.0 : 2.0);
    sum += w * std::sqrt(f) * std::cos(l) * std::sqrt(1.0 + 3.0 * s * s) * lm * std::cos(u);
  }
  return sum * h / 3.0;
}

// McIlwain's L by Hilton's formula from I (Earth radii), the mirror field Bm
// and the dipole moment B0 (nT), written out as published.
inline double hilton(double xj, double bm, double b0) {
  const double x = xj * xj * xj * bm / b0;
  const double poly = 1.0 + 1.35047 * std::pow(x, 1.0 / 3.0) + 0.465376 * std::pow(x, 2.0 / 3.0) + 0.0475455 * x;
  return std::pow(poly * b0 / bm, 1.0 / 3.0);
}
