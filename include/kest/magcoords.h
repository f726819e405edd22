/* kest: public C interface of the magcoords subsystem: the field at a point,
 * Lm, L*, drift shells, field lines, mirror points, the magnetic equator and
 * local time (see kest.h for the conventions shared by every header). */
#ifndef KEST_MAGCOORDS_H
#define KEST_MAGCOORDS_H

#include "api.h"

KEST_BEGIN_C

/* ==== The arguments shared by the field and L* cores ======================
 *
 * kext: the external field model, added to the internal one.
 *
 *   kext model                          maginput read    valid range, inclusive
 *    0   none (internal field only)     -                -
 *    1   Mead                           1 Kp x 10        0 to 90
 *    2   Tsyganenko 1987 short tail     1 Kp x 10        0 to 90
 *    3   Tsyganenko 1987 long tail      1 Kp x 10        0 to 90
 *    4   Tsyganenko 1989 (T89c)         1 Kp x 10        0 to 90
 *    5   Olson-Pfitzer 1977 quiet       -                -
 *    6   Olson-Pfitzer 1988 dynamic     2 Dst            -100 to 20 nT
 *                                       3 density        5 to 50 cm-3
 *                                       4 speed          300 to 500 km/s
 *    7   Tsyganenko 1996                2 Dst            -100 to 20 nT
 *                                       5 Pdyn           0.5 to 10 nPa
 *                                       6, 7 IMF By, Bz  -10 to 10 nT
 *    8   Ostapenko-Maltsev 1997         1 Kp x 10, 2 Dst, 5 Pdyn, 7 IMF Bz
 *                                                        not tested
 *    9   Tsyganenko 2001                2 Dst            -50 to 20 nT
 *                                       5 Pdyn           0.5 to 5 nPa
 *                                       6, 7 IMF By, Bz  -5 to 5 nT
 *                                       8, 9 G1, G2      0 to 10
 *   10   Tsyganenko 2001 storm form     2, 5, 6, 7, 9 G2, 10 G3
 *                                                        not tested
 *   11   Tsyganenko 2004 storm          2, 5, 6, 7, 11-16 W1 to W6
 *                                                        not tested
 *   12   Alexeev 2000                   2 Dst, 3 density, 4 speed, 7 IMF Bz,
 *                                       17 AL (nT)       not tested
 *
 *   A time whose inputs lie outside the range gets KEST_FILL in its field
 *   and L outputs, without a message (a storm's Dst of -150 with kext 7 gives
 *   only fill values); for kext 8, 10, 11 and 12, which have no range, so
 *   does an input they read that is not finite or holds the fill value. The
 *   Kp-driven models use the Kp class of Kp x 10:
 *   Mead 1 up to 3, 2 below 20, 3 below 30, else 4; T87 short tail 8 classes
 *   at 7, 17, 20, 27, 37, 47, 53; T87 long tail 6 classes at 7, 17, 27, 37,
 *   47; T89 7 classes at 7, 17, 27, 37, 47, 57. Give Kp 2 as 20 (2- as 17,
 *   2+ as 23): a Kp of 2 given as 2 is Kp 0.2, an ordinary-looking quiet
 *   field.
 *   A point outside the model's region has no field: beyond 17, 30, 70, 70,
 *   15, 60 and 40 Earth radii for kext 1 to 7, tailward of x_GSM = -15 Earth
 *   radii for kext 9 to 11; kext 0, 8 and 12 have no limit (Alexeev 2000 adds
 *   no field beyond its own magnetopause). The Olson-Pfitzer quiet model adds
 *   no field inside 2 Earth radii.
 *   A kext outside 0 to 12 prints six lines on standard output (an empty line,
 *   41 "!", "Invalid external field specification", "Selecting Olson-Pfitzer
 *   (quiet)", 41 "!", an empty line) and uses code 5 for the call; the
 *   caller's kext is not changed.
 *
 * maginput(25, ntime): the 25 magnetic inputs of each time, contiguous
 *   (KEST_MAGINPUT_SLOTS); slot numbers as in the table, counted from 1:
 *   1 Kp x 10, 2 Dst (nT), 3 solar-wind density (cm-3), 4 solar-wind speed
 *   (km/s), 5 solar-wind dynamic pressure (nPa), 6 IMF By (nT), 7 IMF Bz (nT),
 *   8 to 10 G1 to G3, 11 to 16 W1 to W6, 17 AL (nT), 18 to 25 not read. In C,
 *   slot n of time i is maginput[25 * (i - 1) + (n - 1)]. Only the slots of
 *   the selected model are read; zeros elsewhere are fine.
 *
 * options(5): five integers.
 *   options(1)  what the L* output holds: 0 nothing (it keeps KEST_FILL),
 *               1 L*, 2 the magnetic flux Phi of the drift shell (nT Earth
 *               radii^2; make_lstar1_ and make_lstar_shell_splitting1_ only).
 *   options(2)  IGRF epoch renewal: 0 one epoch per year, its middle; k > 0
 *               the epoch is set at the first time of a call, when the year
 *               changes and at every time whose day of year is a multiple of
 *               k, to the latest multiple of k at or before that day (day 1
 *               before the first); times in between keep the epoch of the
 *               time before. IGRF and the eccentric dipole only.
 *   options(3)  L* resolution, 0 to 9: colatitude step of the foot-point
 *               search and of the flux integral 180 / (720 (value + 1))
 *               degrees (0: 0.25 degree; the batch program uses 2).
 *   options(4)  drift-shell field lines of L*: 25 (value + 1), value 0 to 9.
 *   options(5)  internal field: 0 IGRF-10, 1 eccentric tilted dipole,
 *               2 Jensen-Cain 1960, 3 GSFC 12/66 (1970.0). Outside 0 to 3:
 *               six lines ("Invalid internal field specification",
 *               "Selecting IGRF") and IGRF for the call; the caller's value
 *               is not changed.
 *   make_lstar1_ and make_lstar_shell_splitting1_ write back into options:
 *   options(3) outside 0 to 9 becomes 0 silently, options(4) outside 0 to 9
 *   becomes 0 after six lines ("Invalid number of drift shell field lines",
 *   "Selecting 25 field lines"). The other cores read only options(1),
 *   options(2) and options(5), and write nothing back.
 *
 * sysaxes, x1, x2, x3: the position, in the systems 0 to 8 of frame.h. GDZ
 *   (sysaxes 0) is x1 = altitude (km above WGS84), x2 = geodetic latitude,
 *   x3 = longitude (degrees): altitude FIRST. A point given as (latitude,
 *   longitude, altitude) is read as one a few tens of km above the surface:
 *   surface fields, fill values in L*, and no message.
 *
 * Time: iyr year, idoy day of year, UT seconds of the day.
 *
 * Every core sets up the model state for its times (model selection, IGRF
 * epoch, sun and dipole axes, drivers); the last call decides what the bare
 * routines of this header (champ_, sksyst_, calcul_lstar_, the tracers)
 * compute. A position code outside 0 to 8, a UT or position component that
 * is not finite or holds the fill value: KEST_FILL in every output of the
 * time. A year outside 1901-2099 has no sun: MLT is KEST_FILL, and so is
 * every field and L output of the time with an external model (kext 1 to
 * 12) or a position in GSM, GSE, SM or GEI; with kext 0 and a position in
 * GDZ, GEO, MAG, SPH or RLL they are computed as in any year. A date outside
 * 1965-2015 prints the IGRF warning (frame.h) at every call, once per year
 * of the times given (or per renewal of the epoch). */

/* ==== Field at a point =================================================== */

/* get_field1_: field vector and magnitude at one point.
 * Given:    kext  int  external model, 0 to 12 (table above)
 *           options(5)  int  only options(2) and options(5) are read
 *           sysaxes  int  system of x1, x2, x3, 0 to 8
 *           iyr, idoy  int  year, day of year
 *           UT  double  seconds of the day
 *           x1, x2, x3  double  the position (GDZ: altitude km, latitude,
 *                       longitude)
 *           maginput(25)  double  magnetic inputs of the time
 * Returned: BxGEO(3)  double  total field (internal + external), GEO
 *                     Cartesian components, nT
 *           Blocal  double  its magnitude, nT
 * Failure:  inputs outside the model's range, a point outside its region,
 *           the origin, and the cases above: KEST_FILL in all four outputs. */
KEST_API void get_field1_(int *kext, int *options, int *sysaxes, int *iyr,
                          int *idoy, double *UT, double *x1, double *x2,
                          double *x3, double *maginput, double *BxGEO,
                          double *Blocal);

/* champ_: total field at a GEO point for the model state the last core set.
 * Given:    xGEO(3)  double  GEO, Earth radii
 * Returned: BxGEO(3)  double  GEO components, nT; Blocal  double  nT
 *           ifail  int  0, or -1 when the point is refused (outside the
 *           model's region, no finite field, the polar axis with options(5)
 *           2 or 3): BxGEO and Blocal not written
 * Requires: a core's set-up for the time (get_field1_ for instance). */
KEST_API void champ_(double *xGEO, double *BxGEO, double *Blocal, int *ifail);

/* ==== Lm, L*, I, Bmin and local time ===================================== */

/* make_lstar1_: Lm, L* (or Phi), |B|, Bmin, I and MLT at a series of times
 * and points, for particles mirroring at the points (local pitch angle 90).
 * Given:    ntime  int  number of times, 0 or more; the arrays hold ntime
 *           kext  int  external model, 0 to 12
 *           sysaxes  int  system of the positions, 0 to 8
 *           iyr(ntime), idoy(ntime)  int  year, day of year of each time
 *           ut(ntime)  double  seconds of the day
 *           x1(ntime), x2(ntime), x3(ntime)  double  positions (GDZ:
 *                      altitude km, latitude, longitude)
 *           maginput(25, ntime)  double  magnetic inputs of each time
 * Given and returned: options(5)  int  (options(3), options(4) may be
 *                      replaced by 0, see above)
 * Returned: lm(ntime)  double  McIlwain's L (negative where the conjugate
 *                      mirror point lies below the surface)
 *           lstar(ntime)  double  L* (options(1) 1), Phi (2) or KEST_FILL (0)
 *           blocal(ntime), bmin(ntime)  double  |B| at the point, minimum
 *                      |B| on its field line, nT
 *           xj(ntime)  double  second invariant I, Earth radii
 *           mlt(ntime)  double  magnetic local time, hours in [0, 24)
 * Failure:  inputs outside the model's range: KEST_FILL in lm, lstar, xj,
 *           blocal, bmin of the time (mlt still computed). A bad position,
 *           UT or year: as said above the field cores. A field line that
 *           leaves the model's region, does not close, or has |Lm| above 10:
 *           KEST_FILL in what could not be computed (L* first).
 * Notes:    1. Each time starts its drift shell from the shell of the time
 *              before: pass the points of an orbit in time order; scattered
 *              points cost less one per call (docs/lstar.md). A new call
 *              starts afresh.
 *           2. Cost: some 20 ms a point at options (1, 0, 2, 0, 0).
 *           3. For a point less than about 1000 km up, Lm may come back
 *              negative and L* too high (docs/limits.md). */
KEST_API void make_lstar1_(int *ntime, int *kext, int *options, int *sysaxes,
                           int *iyr, int *idoy, double *ut, double *x1,
                           double *x2, double *x3, double *maginput,
                           double *lm, double *lstar, double *blocal,
                           double *bmin, double *xj, double *mlt);

/* make_lstar_shell_splitting1_: Lm, L* (or Phi), Bmirr and I for several
 * local pitch angles at each of a series of points (drift-shell splitting),
 * with Bmin and MLT of each point.
 * Given:    ntime  int  number of times, 0 to KEST_MAX_TIMES (100000)
 *           Nipa  int  number of pitch angles, 0 or more (0: Bmin and MLT
 *                      only)
 *           kext, sysaxes  int; iyr, idoy, UT, x1, x2, x3, maginput: as
 *                      make_lstar1_
 *           alpha(Nipa)  double  local pitch angles at the points, degrees
 * Given and returned: options(5)  int  as make_lstar1_
 * Returned: Lm, Lstar, Bmirr, XJ  double (KEST_MAX_TIMES, Nipa): entry (i, k)
 *                      for time i and pitch angle k; leading dimension
 *                      100000 WHATEVER ntime IS. In C:
 *                      double Lm[Nipa][KEST_MAX_TIMES], entry (i, k) at
 *                      Lm[k - 1][i - 1]; each array takes 800000 x Nipa
 *                      bytes, and a smaller one is overwritten past its end.
 *                      Bmirr is |B| at the mirror point, nT.
 *           Bmin(ntime), MLT(ntime)  double  nT, hours
 * Failure:  ntime above 100000 or Nipa below 0: the message
 *           "make_lstar_shell_splitting: more than 100000 times, nothing
 *           computed" (or "... negative number of pitch angles ...") on
 *           standard output and KEST_FILL in the first min(ntime, 100000)
 *           entries of every output. Inputs outside the model's range:
 *           KEST_FILL in the time's entries, MLT still computed. A mirror
 *           point not found (or a pitch angle without a value): KEST_FILL
 *           in its four entries. A bad position, UT or year: as said above
 *           the field cores.
 * Notes:    1. alpha 90 takes the point itself as the mirror point; every
 *              pitch angle starts its drift shell afresh. */
KEST_API void make_lstar_shell_splitting1_(int *ntime, int *Nipa, int *kext,
                                           int *options, int *sysaxes,
                                           int *iyr, int *idoy, double *UT,
                                           double *x1, double *x2, double *x3,
                                           double *alpha, double *maginput,
                                           double *Lm, double *Lstar,
                                           double *Bmirr, double *Bmin,
                                           double *XJ, double *MLT);

/* lstar_phi1_: L* to the magnetic flux Phi of the drift shell, or back,
 * Phi = 2 pi B0 / L* with B0 the dipole moment of the time's internal field.
 * Given:    ntime  int  number of values
 *           whichinv  int  1: L* to Phi; any other value: Phi to L*
 *           options(5)  int  only options(2) and options(5) are read
 *           iyr(ntime), idoy(ntime)  int  the times (the epoch of B0)
 * Given and returned: lstar(ntime), phi(ntime)  double  input or output by
 *           whichinv; Phi in nT Earth radii^2
 * Failure:  a zero, fill or not-finite input: KEST_FILL. */
KEST_API void lstar_phi1_(int *ntime, int *whichinv, int *options, int *iyr,
                          int *idoy, double *lstar, double *phi);

/* get_mlt1_: magnetic local time of a GEO point (12 h on the magnetic
 * meridian of the sun, 0 h opposite).
 * Given:    iyr, idoy  int; ut  double  seconds of the day
 *           xgeo(3)  double  GEO, Earth radii
 * Returned: mlt  double  hours in [0, 24)
 * Failure:  a year outside 1901-2099, a UT or component of xgeo that is not
 *           finite or holds the fill value: KEST_FILL. */
KEST_API void get_mlt1_(int *iyr, int *idoy, double *ut, double *xgeo,
                        double *mlt);

/* ==== Drift shells, field lines, mirror points, magnetic equator =========
 * A traced field line is a list of GEO points (Earth radii) with |B| (nT) at
 * each: from its foot point on r = 1 reached from the point along +B, in
 * steps against the field, to the first point below r = 1. At most
 * KEST_MAX_LINE_POINTS (1000) points; a line cut there ends above r = 1. */

/* drift_shell1_: Lm, L*, I, Bmin and the drift shell of one point: 48 field
 * lines, 7.5 degrees of longitude apart, line 1 through the point.
 * Given:    kext, options(5), sysaxes, iyr, idoy, UT, x1, x2, x3,
 *           maginput(25)  as get_field1_; options(1) 0 traces line 1 only
 *           and gives no L*, 1 or 2 the whole shell and L*; options(3) and
 *           options(4) are not read (fixed 0.25-degree step, 48 lines)
 * Returned: Lm, Lstar, Bmin, XJ  double  as make_lstar1_ (Lstar always L*,
 *                      never Phi, never negative)
 *           Blocal(1000, 48)  double  |B| at point k of line i, nT; in C
 *                      double Blocal[KEST_SHELL_LINES][KEST_MAX_LINE_POINTS]
 *           posit(3, 1000, 48)  double  GEO x, y, z of point k of line i,
 *                      Earth radii; in C double posit[48][1000][3]
 * Given and returned: ind(48)  int  points stored on line i; lines not
 *                      stored keep the caller's ind, Blocal and posit (give
 *                      ind zeros to tell them)
 * Failure:  inputs outside the model's range: Lm, Lstar, XJ, Bmin KEST_FILL,
 *           nothing stored. A line the search cannot close: Lstar KEST_FILL
 *           and the lines before it stored.
 * Notes:    1. Each call starts afresh (it clears the drift-shell memory):
 *              its result does not depend on earlier calls, an L* computed
 *              before it included. */
KEST_API void drift_shell1_(int *kext, int *options, int *sysaxes, int *iyr,
                            int *idoy, double *UT, double *x1, double *x2,
                            double *x3, double *maginput, double *Lm,
                            double *Lstar, double *Blocal, double *Bmin,
                            double *XJ, double *posit, int *ind);

/* trace_field_line1_: Lm, I, Bmin and the field line through one point.
 * Given:    kext, options(5), sysaxes, iyr, idoy, UT, x1, x2, x3,
 *           maginput(25)  as get_field1_
 * Returned: Lm, Bmin, XJ  double  as make_lstar1_
 *           Blocal(1000)  double  |B| at point k, nT
 *           posit(3, 1000)  double  GEO x, y, z of point k, Earth radii; in
 *                      C double posit[KEST_MAX_LINE_POINTS][3]; KEST_FILL
 *                      beyond Nposit
 *           Nposit  int  points stored (0 when no line was traced)
 * Failure:  inputs outside the model's range: Lm, XJ, Bmin KEST_FILL,
 *           Nposit 0. */
KEST_API void trace_field_line1_(int *kext, int *options, int *sysaxes,
                                 int *iyr, int *idoy, double *UT, double *x1,
                                 double *x2, double *x3, double *maginput,
                                 double *Lm, double *Blocal, double *Bmin,
                                 double *XJ, double *posit, int *Nposit);

/* find_mirror_point1_: mirror point of a particle of local pitch angle alpha
 * at one point.
 * Given:    kext, options(5), sysaxes, iyr, idoy, UT, x1, x2, x3,
 *           maginput(25)  as get_field1_
 *           alpha  double  local pitch angle, degrees (alpha and 180 -
 *                  alpha give the same mirror point; 90: the point itself)
 * Returned: Blocal  double  |B| at the point, nT
 *           Bmirr  double  |B| at the mirror point, nT
 *           xGEO(3)  double  GEO position of the mirror point, Earth radii
 * Failure:  inside the loss cone (mirror point below r = 1), alpha 0 or 180
 *           or without a value, no crossing within 999 steps: Bmirr and xGEO
 *           KEST_FILL. */
KEST_API void find_mirror_point1_(int *kext, int *options, int *sysaxes,
                                  int *iyr, int *idoy, double *UT, double *x1,
                                  double *x2, double *x3, double *alpha,
                                  double *maginput, double *Blocal,
                                  double *Bmirr, double *xGEO);

/* find_magequator1_: the magnetic equator (minimum of |B|) of the field line
 * through one point.
 * Given:    kext, options(5), sysaxes, iyr, idoy, UT, x1, x2, x3,
 *           maginput(25)  as get_field1_
 * Returned: Bmin  double  minimum |B| on the line, nT
 *           xGEO(3)  double  GEO position of the minimum, Earth radii
 * Failure:  no minimum found within 499 steps: Bmin and xGEO KEST_FILL. */
KEST_API void find_magequator1_(int *kext, int *options, int *sysaxes,
                                int *iyr, int *idoy, double *UT, double *x1,
                                double *x2, double *x3, double *maginput,
                                double *Bmin, double *xGEO);

/* get_hemi1_: the side of its field line's minimum on which a point lies.
 * Given:    kext, options(5), sysaxes, iyr, idoy, UT, x1, x2, x3,
 *           maginput(25)  as get_field1_
 * Returned: xHEMI  int  +1 where |B| grows along +B (the northern side of
 *           the minimum), -1 otherwise, 0 when no field could be evaluated */
KEST_API void get_hemi1_(int *kext, int *options, int *sysaxes, int *iyr,
                         int *idoy, double *UT, double *x1, double *x2,
                         double *x3, double *maginput, int *xHEMI);

/* ==== The tracing stages, for callers that set the model state up
 * themselves (every core above does). Geodetic input: lati, longi degrees,
 * alti km above WGS84. Each requires a core's set-up for the time. ======== */

/* sksyst_: one fourth-order Runge-Kutta step along the field direction.
 * Given:    h  double  step, Earth radii; positive along B
 *           xin(3)  double  GEO, Earth radii
 * Returned: xout(3)  double  end point; bl  double  |B| there, nT
 *           ifail  int  0, or negative when the model refused a point
 *           (xout and bl then KEST_FILL) */
KEST_API void sksyst_(double *h, double *xin, double *xout, double *bl,
                      int *ifail);

/* calcul_lstar_: Lm, L* (or Phi), I, Blocal and Bmin of one point.
 * Given:    t_resol  int  options(3) + 1 (1 to 10)
 *           r_resol  int  options(4) + 1 (1 to 10)
 *           lati, longi, alti  double  geodetic point
 * Returned: lm, lstar, xj, blocal, bmin  double  as make_lstar1_ */
KEST_API void calcul_lstar_(int *t_resol, int *r_resol, double *lati,
                            double *longi, double *alti, double *lm,
                            double *lstar, double *xj, double *blocal,
                            double *bmin);

/* trace_drift_shell_: the tracer of drift_shell1_ (same outputs, ind of
 * lines not stored as given). Called directly it starts its search from the
 * drift shell of the last L* computed, where drift_shell1_ starts afresh: a
 * shell of another point can leave Lstar KEST_FILL. */
KEST_API void trace_drift_shell_(double *lati, double *longi, double *alti,
                                 double *Lm, double *Lstar, double *XJ,
                                 double *Blocal, double *Bmin, double *posit,
                                 int *ind);

/* field_line_tracing_: the tracer of trace_field_line1_ (posit beyond Nposit
 * left as given). */
KEST_API void field_line_tracing_(double *lati, double *longi, double *alti,
                                  double *Lm, double *XJ, double *Blocal,
                                  double *Bmin, double *posit, int *Nposit);

/* find_bm_: the mirror-point search of find_mirror_point1_ (alpha degrees;
 * Blocal, Bmirr nT; xGEO(3) Earth radii). */
KEST_API void find_bm_(double *lati, double *longi, double *alti,
                       double *alpha, double *Blocal, double *Bmirr,
                       double *xGEO);

/* loc_equator_: the equator search of find_magequator1_ (Bmin nT, xGEO(3)
 * Earth radii). */
KEST_API void loc_equator_(double *lati, double *longi, double *alti,
                           double *Bmin, double *xGEO);

/* ==== Entries X(argc, argv): argv = the addresses of the core's arguments,
 * in order; argc ignored; result 9.9f. ====================================
 *   get_field        -> get_field1_        (12)
 *   make_lstar       -> make_lstar1_       (17: &ntime, &kext, options,
 *                       &sysaxes, iyr, idoy, ut, x1, x2, x3, maginput, lm,
 *                       lstar, blocal, bmin, xj, mlt)
 *   make_lstar_shell_splitting -> make_lstar_shell_splitting1_ (19: &ntime,
 *                       &Nipa, &kext, options, &sysaxes, iyr, idoy, UT, x1,
 *                       x2, x3, alpha, maginput, Lm, Lstar, Bmirr, Bmin, XJ,
 *                       MLT; alpha BEFORE maginput, Bmin BETWEEN Bmirr and
 *                       XJ)
 *   lstar_phi        -> lstar_phi1_        (7)
 *   get_mlt          -> get_mlt1_          (5)
 *   drift_shell      -> drift_shell1_      (17)
 *   trace_field_line -> trace_field_line1_ (16)
 *   find_mirror_point -> find_mirror_point1_ (14)
 *   find_magequator  -> find_magequator1_  (12)
 *   get_hemi         -> get_hemi1_         (11) */
KEST_DECLARE_ENTRY(get_field_);
KEST_DECLARE_ENTRY(make_lstar_);
KEST_DECLARE_ENTRY(make_lstar_shell_splitting_);
KEST_DECLARE_ENTRY(lstar_phi_);
KEST_DECLARE_ENTRY(get_mlt_);
KEST_DECLARE_ENTRY(drift_shell_);
KEST_DECLARE_ENTRY(trace_field_line_);
KEST_DECLARE_ENTRY(find_mirror_point_);
KEST_DECLARE_ENTRY(find_magequator_);
KEST_DECLARE_ENTRY(get_hemi_);

KEST_END_C

#endif
