// Calls of the AE8/AP8 lookup and driver with their arguments: the flux array
// flux(100000, 25) followed by guard cells that must never be written, a
// caller's array of any size with guard cells, and the points of a driver
// call.
#ifndef KEST_TEST_FLUX_CALL_HPP
#define KEST_TEST_FLUX_CALL_HPP

#include <algorithm>
#include <cstddef>
#include <vector>

#include "kest.h"

namespace flux_test {

inline constexpr double kFill = -1.0e31;
inline constexpr int kRows = 100000;  // leading dimension of every flux array
inline constexpr double kGuard = 7.0;
inline constexpr int kGuards = 4;

// The flux array of one call, every entry (and the guards after it) 7.0 before
// the call.
struct Flux {
  std::vector<double> v = std::vector<double>(static_cast<std::size_t>(kRows) * 25 + kGuards, kGuard);
  double at(int i, int k) const { return v[i + static_cast<std::size_t>(kRows) * k]; }
  bool guards_intact() const {
    for (std::size_t i = static_cast<std::size_t>(kRows) * 25; i < v.size(); ++i)
      if (v[i] != kGuard) return false;
    return true;
  }
};

// A caller's array of n values followed by guard cells.
struct Guarded {
  std::vector<double> v;
  std::size_t n;
  explicit Guarded(std::size_t size, double init = 0.0) : v(size + kGuards, kGuard), n(size) {
    std::fill(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n), init);
  }
  double* data() { return v.data(); }
  double& operator[](std::size_t i) { return v[i]; }
  bool guards_intact() const {
    for (std::size_t i = n; i < v.size(); ++i)
      if (v[i] != kGuard) return false;
    return true;
  }
};

// get_ae8_ap8_flux_ for points (L, B/B0); bbo is read and written back.
inline Flux lookup(int whichm, int whatf, std::vector<double> energy, std::vector<double> lm,
                   std::vector<double>& bbo) {
  Flux f;
  int n = static_cast<int>(lm.size()), nene = static_cast<int>(energy.size() / 2);
  energy.resize(50, 0.0);
  get_ae8_ap8_flux_(&n, &whichm, &whatf, &nene, energy.data(), bbo.data(), lm.data(), f.v.data());
  return f;
}

// The points of a driver call: time and position of each.
struct Points {
  std::vector<int> iyr, idoy;
  std::vector<double> ut, x1, x2, x3;
  void add(double a, double b, double c, int y = 2003, int d = 77, double t = 4000.0) {
    iyr.push_back(y);
    idoy.push_back(d);
    ut.push_back(t);
    x1.push_back(a);
    x2.push_back(b);
    x3.push_back(c);
  }
};

// fly_in_nasa_aeap1_ over the points; whichm and whatf are written back.
inline Flux fly(int sysaxes, int& whichm, int& whatf, std::vector<double> energy, Points& p) {
  Flux f;
  int n = static_cast<int>(p.x1.size()), nene = static_cast<int>(energy.size() / 2);
  energy.resize(50, 0.0);
  fly_in_nasa_aeap1_(&n, &sysaxes, &whichm, &whatf, &nene, energy.data(), p.iyr.data(), p.idoy.data(),
                     p.ut.data(), p.x1.data(), p.x2.data(), p.x3.data(), f.v.data());
  return f;
}

}  // namespace flux_test

#endif
