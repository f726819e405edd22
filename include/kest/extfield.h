/* kest: public C interface of the extfield subsystem: the external field
 * models called one by one (see kest.h for the conventions shared by every
 * header).
 *
 * Most callers select a model through kext in the field and L* cores of
 * magcoords.h, which set the tilt and drivers for each time and keep them
 * within the models' ranges and regions (the kext table there). The routines
 * below give the field of the magnetospheric currents alone (no internal
 * field) at one point, in the model's own frame (SM or GSM), Earth radii in,
 * nT out. They test no input (the Tsyganenko 1987 pair aside). Those that
 * read the dipole tilt take it, in degrees, from the set-up of the last core
 * call (or of init_gsm_ through a core); the T96 stages and dipole_ take it
 * in radians as an argument. */
#ifndef KEST_EXTFIELD_H
#define KEST_EXTFIELD_H

#include "api.h"

KEST_BEGIN_C

/* ==== Mead (kext 1) =====================================================
 * mead_: Mead (1964), Mead-Fairfield (1975) field.
 * Given:    x, y, z  double  SM position, Earth radii
 *           iopt  int  Kp class 1 to 4 (magcoords.h)
 * Returned: bx, by, bz  double  field, nT, in the frame turned 4 degrees
 *           about the SM z axis in which the model was fitted (not turned
 *           back)
 * Failure:  a class outside 1 to 4: the zero vector. */
KEST_API void mead_(double *x, double *y, double *z, int *iopt,
                    double *bx, double *by, double *bz);

/* ==== Tsyganenko 1987 (kext 2 short tail, 3 long tail) ====================
 * tsy87s_, tsy87l_: Tsyganenko (1987) field for a Kp class.
 * Given:    iopt  int  Kp class, 1 to 8 (short tail) or 1 to 6 (long tail)
 *           x, y, z  double  GSM position, Earth radii
 * Returned: bx, by, bz  double  GSM field, nT
 * Failure:  a class out of range: the zero vector; a position or tilt that
 *           is not finite: KEST_FILL in all three. */
KEST_API void tsy87s_(int *iopt, double *x, double *y, double *z,
                      double *bx, double *by, double *bz);
KEST_API void tsy87l_(int *iopt, double *x, double *y, double *z,
                      double *bx, double *by, double *bz);

/* ==== Tsyganenko 1989 (kext 4) ===========================================
 * t89c_: T89c field for a Kp class.
 * Given:    iopt  int  Kp class 1 to 7
 *           x, y, z  double  GSM position, Earth radii
 * Returned: bx, by, bz  double  GSM field, nT
 * Failure:  a class outside 1 to 7: the zero vector. */
KEST_API void t89c_(int *iopt, double *x, double *y, double *z,
                    double *bx, double *by, double *bz);

/* t89_: T89 field and basis fields for a parameter column.
 * Given:    flag  int  1 when a is a new column (the first call must be 1)
 *           a(30)  double  parameters A1 to A30
 *           xi(4)  double  GSM x, y, z (Earth radii) and tilt (radians)
 * Returned: f(3)  double  GSM field, nT
 *           der(3, 30)  double  basis field k per unit Ak in column k
 *           (k = 1 to 17) */
KEST_API void t89_(int *flag, double *a, double *xi, double *f, double *der);

/* ==== Olson-Pfitzer 1977 quiet (kext 5) ==================================
 * bxyzmu_: Olson-Pfitzer quiet field.
 * Given:    x, y, z  double  SM position, Earth radii
 * Returned: bx, by, bz  double  SM field, nT; zero inside 2 and beyond 15
 *           Earth radii (ramped in between 2 and 2.5) */
KEST_API void bxyzmu_(double *x, double *y, double *z,
                      double *bx, double *by, double *bz);

/* ==== Olson-Pfitzer 1988 dynamic (kext 6) ================================
 * bdyn_: Olson-Pfitzer dynamic field.
 * Given:    dens  double  solar-wind density, cm-3
 *           vel  double  solar-wind speed, km/s
 *           dst  double  Dst, nT
 *           x, y, z  double  SM position, Earth radii
 * Returned: bx, by, bz  double  SM field, nT
 * Notes:    1. No tilt dependence. The magnetopause factors have poles
 *              sunward of the magnetopause: the model holds inside it only
 *              (docs/limits.md). */
KEST_API void bdyn_(double *dens, double *vel, double *dst, double *x,
                    double *y, double *z, double *bx, double *by, double *bz);
/* stdoff_: magnetopause standoff distance, Earth radii, from speed (km/s)
 * and density (cm-3): SPEED FIRST. */
KEST_API double stdoff_(double *vel, double *dens);
/* ringst_: ring-current strength from the standoff (Earth radii) and Dst (nT). */
KEST_API double ringst_(double *standoff, double *dst);
/* bdynam_: the three current systems for a standoff, ring and tail strength;
 * x(3) SM, Earth radii; b(3) SM, nT. */
KEST_API void bdynam_(double *x, double *b, double *standoff, double *ring,
                      double *tail);
/* bfmagp_, bftail_, bfring_: one current system (magnetopause, tail, ring),
 * unit strength, at x(3) (SM, Earth radii; the first two scaled by 10.5 /
 * standoff): b(3) nT. */
KEST_API void bfmagp_(double *x, double *b);
KEST_API void bftail_(double *x, double *b);
KEST_API void bfring_(double *x, double *b);

/* ==== Tsyganenko 1996 (kext 7) ===========================================
 * t96_01_: T96_01 field.
 * Given:    parmod(4)  double  1 Pdyn (nPa), 2 Dst (nT), 3 IMF By, 4 IMF Bz
 *           (nT); the other slots of a 10-slot array are not read
 *           x, y, z  double  GSM position, Earth radii
 * Returned: bx, by, bz  double  GSM field, nT; outside the magnetopause the
 *           penetrated IMF minus the model's dipole of 30574 nT
 * Notes:    1. Valid for Pdyn 0.5-10 nPa, Dst -100 to 20 nT, By and Bz -10
 *              to 10 nT within 40 Earth radii (what the cores enforce). */
KEST_API void t96_01_(double *parmod, double *x, double *y, double *z,
                      double *bx, double *by, double *bz);

/* birk1tot_02_, birk2tot_02_: Region-1 and Region-2 Birkeland current
 * systems of T96_01 with their shielding fields, per unit amplitude.
 * Given:    psi  double  dipole tilt, radians
 *           x, y, z  double  GSM position already multiplied by T96's
 *           pressure factor, Earth radii
 * Returned: bx, by, bz  double  GSM field, nT */
KEST_API void birk1tot_02_(double *psi, double *x, double *y, double *z,
                           double *bx, double *by, double *bz);
KEST_API void birk2tot_02_(double *psi, double *x, double *y, double *z,
                           double *bx, double *by, double *bz);

/* dipole_: centred dipole of moment 30574 nT (the T96 model's).
 * Given:    psi  double  tilt, radians; x, y, z  double  GSM, Earth radii
 * Returned: bx, by, bz  double  GSM field, nT
 * Notes:    1. Keeps the sine and cosine of the last tilt and reuses them
 *              for a tilt within 1e-5 rad of it, as published. */
KEST_API void dipole_(double *psi, double *x, double *y, double *z,
                      double *bx, double *by, double *bz);

/* ==== Ostapenko-Maltsev 1997 (kext 8) ====================================
 * set_a_: basis amplitudes for the drivers.
 * Given:    dst  double  Dst, nT; pdyn  double  dynamic pressure, nPa;
 *           kp  double  Kp itself (not times 10); bz  double  IMF Bz, nT;
 *           sin_tilt  double  sine of the dipole tilt */
KEST_API void set_a_(double *dst, double *pdyn, double *kp, double *bz,
                     double *sin_tilt);
/* bom97_: field at xin(3) (SM, Earth radii): b(3) SM, nT.
 * Requires: set_a_ (without it: " ERROR GENERATED IN OSTAPENKO-MALTSEV 1997"
 *           and " ERROR IN MODULE BAZ_T K#MF:17#0" on standard output, then
 *           a stop with exit status 1). */
KEST_API void bom97_(double *xin, double *b);

/* ==== Tsyganenko 2001 (kext 9, 10) and 2004 (kext 11) =====================
 * t01_01_: Tsyganenko 2001 field.
 * Given:    parmod(6)  double  Pdyn (nPa), Dst (nT), IMF By, Bz (nT), then
 *           G1, G2 (kext 9) or G2, G3 (kext 10, the storm form)
 *           x, y, z  double  GSM position, Earth radii
 * Returned: bx, by, bz  double  GSM field, nT (no dipole)
 * t04_s_: Tsyganenko 2004 storm field.
 * Given:    parmod(10)  double  Pdyn, Dst, IMF By, Bz, W1 to W6
 *           x, y, z  double  GSM position, Earth radii
 * Returned: bx, by, bz  double  GSM field, nT (no dipole)
 * Notes:    1. Meant for x_GSM >= -15 Earth radii (the cores refuse points
 *              tailward of it).
 *           2. Within 0.57 degree of the ring current's axis the published
 *              near-axis formulas apply: they do not join the off-axis form
 *              (a step of about 0.1 nT at the cone's edge) and are not
 *              divergence-free inside the cone (docs/limits.md). */
KEST_API void t01_01_(double *parmod, double *x, double *y, double *z,
                      double *bx, double *by, double *bz);
KEST_API void t04_s_(double *parmod, double *x, double *y, double *z,
                     double *bx, double *by, double *bz);

/* ==== Alexeev 2000 paraboloid model (kext 12) =============================
 * a2000_: Alexeev 2000 field, in single precision.
 * Given:    ro  float  solar-wind density, cm-3; v  float  speed, km/s
 *           bimf(3)  float  IMF, GSM, nT; dst, al  float  Dst, AL, nT
 *           x(3)  float  GSM position, Earth radii
 * Returned: bm(3)  float  GSM field without the model's dipole, nT; zero
 *           beyond the model's magnetopause
 * Requires: the date and time of the set-up of a core with kext 12.
 * Notes:    1. Computes its own dipole tilt and strength from the date and
 *              time (its own sun and dipole harmonics), not the frame's. */
KEST_API void a2000_(float *ro, float *v, float *bimf, float *dst, float *al,
                     float *x, float *bm);
/* pstatus_: the Alexeev 2000 source switches, elements 5 (dipole), 6, 8
 * (tail; on only at 1), 4, 7 (dipole share of the shielding), 9 (region-1
 * currents) and 3 (IMF penetration), in this order. */
KEST_API void pstatus_(float *s5, float *s6, float *s8, float *s4, float *s7,
                       float *s9, float *s3);

KEST_END_C

#endif
