// The geodetic conversions for the library's own callers.
//
// Internal to the library (not part of the public C interface).
#ifndef KEST_FRAME_GEODETIC_HPP
#define KEST_FRAME_GEODETIC_HPP

namespace kest {

// geo_to_gdz: geo_gdz_ without its tests of the point and of the result,
// for callers that have tested the point themselves (the coordinate
// conversions and the placing of positions) and test the result.
// Given:    x, y, z  double  GEO, Earth radii (finite)
// Returned: lat, lon, alt as geo_gdz_ gives them; alt is infinite for a
//           point whose squared distance overflows.
// State:    writes gener (initize_).
void geo_to_gdz(double x, double y, double z, double* lat, double* lon, double* alt);

// gdz_to_geo: gdz_geo_ without its test of the inputs, for callers that
// have tested them. Finite inputs give a finite point.
// Given:    lat, lon  double  degrees; alt  double  km (finite)
// Returned: x, y, z  double  GEO, Earth radii
// State:    writes gener (initize_).
void gdz_to_geo(double lat, double lon, double alt, double* x, double* y, double* z);

}  // namespace kest

#endif
