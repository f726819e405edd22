// Cost of one coordinate conversion through coord_trans1_: GEO to GDZ (the
// geodetic iteration: three arctangents, two cosines and a sine for most
// points) and GDZ to GEO (one sine and cosine pair of latitude and of
// longitude). A new point each call, spread by the golden ratio over 1.5 to
// 6.5 Earth radii (GEO) or 300 to 30300 km and every latitude and longitude
// (GDZ), at one time (10 April 2005 12:00), where neither conversion needs
// the sun.
#include <benchmark/benchmark.h>

#include "kest/frame.h"

namespace {

void run_conversion(benchmark::State& state, int in, int out) {
  int iyr = 2005, idoy = 100;
  double ut = 43200.0;
  long i = 0;
  for (auto _ : state) {
    double t = static_cast<double>(i++) * 0.6180339887;
    t -= static_cast<double>(static_cast<long>(t));
    double x[3], y[3];
    if (in == 1) {
      x[0] = 1.5 + 5.0 * t, x[1] = 0.3 - t, x[2] = 2.0 * t - 0.7;
    } else {
      x[0] = 300.0 + 30000.0 * t, x[1] = 170.0 * t - 85.0, x[2] = 360.0 * t - 180.0;
    }
    coord_trans1_(&in, &out, &iyr, &idoy, &ut, x, y);
    benchmark::DoNotOptimize(y);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CoordTransGeoToGdz(benchmark::State& state) { run_conversion(state, 1, 0); }
void BM_CoordTransGdzToGeo(benchmark::State& state) { run_conversion(state, 0, 1); }

}  // namespace

BENCHMARK(BM_CoordTransGeoToGdz);
BENCHMARK(BM_CoordTransGdzToGeo);
