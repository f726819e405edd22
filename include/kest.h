/*
 * kest: geophysical models for space physics, C interface.
 *
 * This header and the subsystem headers it includes are the API reference:
 *   kest/api.h         linkage, KEST_FILL and the fixed array sizes
 *   kest/frame.h       calendar, coordinate systems (the sysaxes table),
 *                      internal field, sun and dipole axes
 *   kest/magcoords.h   field at a point, Lm, L*, drift shells, field lines,
 *                      mirror points (the kext, options and maginput tables)
 *   kest/extfield.h    the external field models called one by one
 *   kest/radiation.h   AE8/AP8, CRRES, ruk and MEO GNSS fluxes (whichm, whatf)
 *   kest/orbit.h       SGP4, two-line element files, element sets
 *   kest/atmosphere.h  MSIS-86, MSISE-90, NRLMSISE-00
 *
 * Names. Every routine is exported with C linkage under its name followed by
 * one underscore (julday_, coord_trans1_, make_lstar1_). The entries X_ with
 * the signature float X_(int argc, void **argv) take the addresses of the
 * arguments of their core (X1_, or the routine named beside them) in argv,
 * in order; argc is ignored and the result is always 9.9f. Calling the core
 * directly is the same computation.
 *
 * A program may define routines of its own under the library's names (the
 * Numerical Recipes julday, dot, sun ...): its own calls reach its routines,
 * while the library's calls of its routines stay with the library's own (it
 * is linked with -Bsymbolic-functions; not the benchmark build, -DKEST_BENCH=ON),
 * so its dates and fields do not move.
 *
 * Arguments. Every argument of a core is passed by reference (a pointer), as
 * in Fortran, so a Fortran program calls the same symbols. Arrays are
 * described numbered from 1 and stored column by column (first index
 * fastest): maginput(25, ntime) holds the 25 inputs of one time one after
 * the other. Where a leading dimension is fixed (KEST_MAX_TIMES and the
 * others in kest/api.h) the caller's array must have that size, whatever
 * the count of the call. "Given and returned" marks arguments the routine
 * writes back into.
 *
 * Units. Cartesian positions in Earth radii of 6371.2 km (the heliospheric
 * HEE, HAE and HEEQ in astronomical units of 149598500 km); geodetic
 * altitude in km above the WGS84 ellipsoid (6378.137 km, 6356.752314 km);
 * fields in nT; angles in degrees, radians where a header says so (the dipole
 * tilt psi of the GSM rotations, sun_, get_terms_, the SGP4 core and vector
 * routines, rv2coe_); times as year, day of year (1 = 1 January) and seconds
 * of the day (UT). The models keep their own constants where the header says
 * so (SGP4 and the element sets: km and Earth radii of 6378.137 km).
 *
 * Fill value. KEST_FILL (-1.0E31) marks every output left without a computed
 * value. An input that is not finite or holds the fill value (an input
 * "without a value" in the headers) gives the fill value in every output
 * that depends on it; no entry (nor the core it calls) returns NaN or an
 * infinity, from valid or invalid input. The numerical routines below the
 * entries test nothing their callers test: called directly, some return
 * NaN (init_gsm_ with a UT that is not finite, igrf_ at the origin, the
 * MSIS model routines with a NaN input).
 *
 * Dates. The internal field IGRF-10 covers 1965 to 2015: a later or earlier
 * date prints a six-line warning on standard output at every set-up and uses
 * the nearest valid year (2015.0 for every later date). The sun is computed
 * for the years 1901 to 2099; a time outside them gives the fill value where
 * the sun is needed: a conversion with GSM, GSE, SM, GEI, HEE, HAE or HEEQ on
 * either side, MLT, orbit positions in any system but GEI, flux-driver
 * points in GSM, GSE, SM or GEI, and the field and L outputs of the cores
 * with an external model (kext 1 to 12) or a position in GSM, GSE, SM or
 * GEI. GDZ, GEO, MAG, SPH and RLL convert among themselves for any year (MAG
 * reads only the dipole of the IGRF epoch), and the cores with kext 0 and a
 * position in one of them compute everything but MLT.
 *
 * State. The library keeps its model state (model selection, epoch, sun and
 * dipole axes, drift-shell memory, MSIS switches ...) in fixed global records
 * and allocates nothing at run time. NOTHING IS RE-ENTRANT: call it from one
 * thread; to use several cores, run one process per part of the work.
 *
 * Messages and stops. Warnings go to standard output, each line beginning
 * with one blank; the batch program, sgp4_tle1_ (its stops and warnings) and
 * the CRRES table reader write to standard error. Where the library must stop
 * (a date outside the calendar, a file that cannot be read, a bad selector
 * of the mission models) it prints its message and exits with status 1.
 *
 * Numbers in files (element files, CRRES tables, result files) are read and
 * written with a decimal point whatever locale the caller has set.
 */
#ifndef KEST_H
#define KEST_H

#include "kest/api.h"
#include "kest/frame.h"
#include "kest/magcoords.h"
#include "kest/extfield.h"
#include "kest/radiation.h"
#include "kest/orbit.h"
#include "kest/atmosphere.h"

#endif
