/* kest: linkage conventions, the fill value and the fixed array sizes shared
 * by every public header (see kest.h for the conventions of the interface). */
#ifndef KEST_API_H
#define KEST_API_H

#if defined(__GNUC__)
#define KEST_API __attribute__((visibility("default")))
#else
#define KEST_API
#endif

#ifdef __cplusplus
#define KEST_BEGIN_C extern "C" {
#define KEST_END_C }
#else
#define KEST_BEGIN_C
#define KEST_END_C
#endif

/* The fill value: marks every output left without a computed value. Compare
   for exact equality (x == KEST_FILL). */
#define KEST_FILL (-1.0e31)

/* Fixed sizes of the caller's arrays. An array documented as (KEST_MAX_TIMES,
   n) is stored column by column with a leading dimension of exactly 100000,
   whatever ntime is: entry (i, k) of a C array a lies at
   a[(k - 1) * KEST_MAX_TIMES + (i - 1)], and the array must hold
   KEST_MAX_TIMES * n values even for one time. */
#define KEST_MAX_TIMES 100000          /* times or points per call; leading
                                          dimension of the two-dimensional
                                          outputs (fluxes, shell splitting,
                                          orbit rows) */
#define KEST_MAX_LINE_POINTS 1000      /* points of one traced field line */
#define KEST_SHELL_LINES 48            /* field lines of one traced drift shell */
#define KEST_MAGINPUT_SLOTS 25         /* magnetic inputs per time (maginput) */
#define KEST_MAX_ENERGIES 25           /* energies per AE8/AP8 or CRRES call */
#define KEST_MAX_MISSION_ENERGIES 50   /* energies per ruk or MEO GNSS call */
#define KEST_MAX_NAME 500              /* bytes of a file name or data path */

/* Every public entry X has this form: argc ignored, argv the addresses of the
   core's arguments in order, result always 9.9f. */
#define KEST_DECLARE_ENTRY(name) KEST_API float name(int argc, void **argv)

#endif
