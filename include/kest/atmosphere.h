/* kest: public C interface of the atmosphere subsystem: the MSIS-86,
 * MSISE-90 and NRLMSISE-00 neutral atmospheres (see kest.h for the
 * conventions shared by every header). */
#ifndef KEST_ATMOSPHERE_H
#define KEST_ATMOSPHERE_H

#include "api.h"

KEST_BEGIN_C

/* ==== Atmosphere drivers ==================================================
 * msis86_, msise90_, nrlmsise00_: one generation of the model at a series of
 * points.
 * Given:    ntime  int  number of points, any count (0 or below: none)
 *           whichAp  int  2: the 3-hour Ap history ap(2..7); any other
 *                  value: the daily Ap ap(1)
 *           idoy(ntime)  int  day of year (no year enters the models)
 *           UT(ntime)  double  seconds of the day
 *           alt(ntime)  double  altitude, km (msis86: 85 km and above)
 *           lat(ntime), lon(ntime)  double  geodetic latitude, longitude,
 *                  degrees
 *           f107a(ntime)  double  81-day mean of F10.7 centred on the day
 *           f107(ntime)  double  F10.7 of the previous day
 *           ap(7, ntime)  double  per point: 1 daily Ap; 2 the 3-hour ap of
 *                  the time; 3, 4, 5 the 3-hour ap 3, 6 and 9 hours earlier;
 *                  6 the mean of the eight 3-hour ap 12 to 33 hours earlier;
 *                  7 the mean of the eight 36 to 57 hours earlier (slots 2
 *                  to 7 read only with whichAp 2)
 * Returned: Density(9, ntime) for nrlmsise00_, Density(8, ntime) for the
 *                  others: 1 He, 2 O, 3 N2, 4 O2, 5 Ar (cm-3), 6 total mass
 *                  density (g/cm3; nrlmsise00_: without anomalous O, as
 *                  gtd7_), 7 H, 8 N (cm-3), 9 anomalous O (cm-3,
 *                  nrlmsise00_ only)
 *           Temp(2, ntime)  double  1 exospheric temperature, 2 temperature
 *                  at the altitude, K
 * Failure:  KEST_FILL in all outputs of a point with an input that is not
 *           finite or holds the fill value (of ap: ap(1) with the daily Ap,
 *           all seven with whichAp 2), an F10.7 (daily or 81-day mean) of 0
 *           or below, an Ap it reads below 0, or (msis86_) an altitude below
 *           85 km; and of a point whose evaluation gives a value that is not
 *           finite, a negative density or a temperature that is not positive
 *           (the strongest storms, docs/limits.md).
 * Notes:    1. The local solar time is lon / 15 + UT / 3600 hours.
 *           2. Each call sets all model switches on (switch 9 -1 for whichAp
 *              2); they stay so for later calls of the model routines of
 *              every generation.
 *           3. Densities come in m-3 and kg/m3 once the generation's unit
 *              setter (meters_, meter6_, meters7_) has asked for metric
 *              units; the drivers do not reset it.
 *           4. Storm-time and altitude-step limits: docs/limits.md. */
KEST_API void msis86_(int *ntime, int *whichAp, int *idoy, double *UT, double *alt,
                      double *lat, double *lon, double *f107a, double *f107, double *ap,
                      double *Density, double *Temp);
KEST_API void msise90_(int *ntime, int *whichAp, int *idoy, double *UT, double *alt,
                       double *lat, double *lon, double *f107a, double *f107, double *ap,
                       double *Density, double *Temp);
KEST_API void nrlmsise00_(int *ntime, int *whichAp, int *idoy, double *UT, double *alt,
                          double *lat, double *lon, double *f107a, double *f107, double *ap,
                          double *Density, double *Temp);

/* Entries X(argc, argv): argv = the 12 addresses of the driver's arguments
 * (&ntime, &whichAp, idoy, UT, alt, lat, lon, f107a, f107, ap, Density,
 * Temp), argc ignored, result 9.9f:
 *   msis86_idl -> msis86_   msise90_idl -> msise90_   nrlmsise00_idl -> nrlmsise00_ */
KEST_DECLARE_ENTRY(msis86_idl_);
KEST_DECLARE_ENTRY(msise90_idl_);
KEST_DECLARE_ENTRY(nrlmsise00_idl_);

/* ==== The model routines =================================================
 * For callers who need a model routine directly. They test no input, as
 * published (the drivers above test it): a NaN altitude or longitude gives
 * NaN. Only the expansions globe7_, globe6_ and globe5_ refuse a date code
 * whose year part (yrd / 1000, truncated) is not a 32-bit integer: KEST_FILL,
 * nothing evaluated or kept. The three generations share their switches
 * (the last switch setter of any generation governs all), and the models
 * keep caches: see docs/limits.md for the results that depend on earlier
 * calls. The point arguments of gtd7_, gtd7d_, gts7_, gtd6_, gts6_
 * and gts5_:
 *   iyd    int     year x 1000 + day of year (only the day enters)
 *   sec    double  UT, seconds
 *   alt    double  altitude, km
 *   glat, glong  double  geodetic latitude, longitude, degrees (glong -1000
 *          or less switches the longitude and UT terms off)
 *   stl    double  local apparent solar time, hours
 *   f107a, f107  double  as for the drivers
 *   ap(7)  double  as for the drivers (slots 2 to 7 read when switch 9 is -1)
 *   mass   int     0 temperatures only, 48 all species, 4 He, 16 O, 28 N2,
 *          32 O2, 40 Ar, 1 H, 14 N, 17 anomalous O (NRLMSISE-00), 49 O and O2
 *   d      double  d(9): He, O, N2, O2, Ar, mass density, H, N, anomalous O
 *          (cm-3, g/cm3; m-3, kg/m3 in metric units); d(8) for MSISE-90 and
 *          MSIS-86
 *   t(2)   double  exospheric temperature, temperature at alt, K
 * The unit setters meters_, meter6_, meters7_ take a Fortran logical: an
 * odd value asks for metric units, an even one for cm-3 and g/cm3. */

/* ---- NRLMSISE-00 (Picone, Hedin, Drob and Aikin, J. Geophys. Res. 107,
 * 1468, 2002) ------------------------------------------------------------
 * gtd7_: 0 km upwards, mass density without anomalous O; gtd7d_: the same
 * with anomalous O in the mass density (the effective density for satellite
 * drag); ghp7_: the altitude alt of the pressure level press (mb), with d
 * and t there; gts7_: the thermosphere alone (72.5 km and up). The other
 * routines are the model's stages: gravity (glatf7_), input cache (vtst7_),
 * unit setter (meters7_), scale height (scalh_, km), switches (tselec7_ sets
 * the 25 switches from sv(25), tretrv7_ returns them), expansions (globe7_,
 * glob7s_; glob7s_ stops the process, exit status 1, with "WRONG PARAMETER
 * SET FOR GLOB7S" when p(100) is neither 0 nor 2), profiles (densu7_,
 * densm7_), splines (spline7_, splint7_, splini7_), turbopause and chemistry
 * corrections (dnet7_, ccor7_, ccor2_). */
KEST_API void gtd7_(int *iyd, double *sec, double *alt, double *glat, double *glong,
                    double *stl, double *f107a, double *f107, double *ap, int *mass,
                    double *d, double *t);
KEST_API void gtd7d_(int *iyd, double *sec, double *alt, double *glat, double *glong,
                     double *stl, double *f107a, double *f107, double *ap, int *mass,
                     double *d, double *t);
KEST_API void ghp7_(int *iyd, double *sec, double *alt, double *glat, double *glong,
                    double *stl, double *f107a, double *f107, double *ap, double *d,
                    double *t, double *press);
KEST_API void gts7_(int *iyd, double *sec, double *alt, double *glat, double *glong,
                    double *stl, double *f107a, double *f107, double *ap, int *mass,
                    double *d, double *t);
KEST_API void glatf7_(double *lat, double *gv, double *reff);
KEST_API double vtst7_(int *iyd, double *sec, double *glat, double *glong, double *stl,
                       double *f107a, double *f107, double *ap, int *ic);
KEST_API void meters7_(int *meter);
KEST_API double scalh_(double *alt, double *xm, double *temp);
KEST_API void tselec7_(double *sv);
KEST_API void tretrv7_(double *svv);
KEST_API double globe7_(double *yrd, double *sec, double *lat, double *lon, double *tloc,
                        double *f107a, double *f107, double *ap, double *p);
KEST_API double glob7s_(double *p);
KEST_API double densu7_(double *alt, double *dlb, double *tinf, double *tlb, double *xm,
                        double *alpha, double *tz, double *zlb, double *s2, int *mn1,
                        double *zn1, double *tn1, double *tgn1);
KEST_API double densm7_(double *alt, double *d0, double *xm, double *tz, int *mn3,
                        double *zn3, double *tn3, double *tgn3, int *mn2, double *zn2,
                        double *tn2, double *tgn2);
KEST_API void spline7_(double *x, double *y, int *n, double *yp1, double *ypn, double *y2);
KEST_API void splint7_(double *xa, double *ya, double *y2a, int *n, double *x, double *y);
KEST_API void splini7_(double *xa, double *ya, double *y2a, int *n, double *x, double *yi);
KEST_API double dnet7_(double *dd, double *dm, double *zhm, double *xmm, double *xm);
KEST_API double ccor7_(double *alt, double *r, double *h1, double *zh);
KEST_API double ccor2_(double *alt, double *r, double *h1, double *zh, double *h2);

/* ---- MSISE-90 (Hedin, J. Geophys. Res. 96, 1159, 1991) -------------------
 * gtd6_, ghp6_, gts6_ as their NRLMSISE-00 twins with d(8) (no anomalous O;
 * mass 1 gives H and N); the stages likewise. */
KEST_API void gtd6_(int *iyd, double *sec, double *alt, double *glat, double *glong,
                    double *stl, double *f107a, double *f107, double *ap, int *mass,
                    double *d, double *t);
KEST_API void ghp6_(int *iyd, double *sec, double *alt, double *glat, double *glong,
                    double *stl, double *f107a, double *f107, double *ap, double *d,
                    double *t, double *press);
KEST_API void gts6_(int *iyd, double *sec, double *alt, double *glat, double *glong,
                    double *stl, double *f107a, double *f107, double *ap, int *mass,
                    double *d, double *t);
KEST_API void meter6_(int *meter);
KEST_API double globe6_(double *yrd, double *sec, double *lat, double *lon, double *tloc,
                        double *f107a, double *f107, double *ap, double *p);
KEST_API double glob6s_(double *p);
KEST_API void tselec5_(double *sv);
KEST_API void tretrv5_(double *svv);
KEST_API void glatf6_(double *lat, double *gv, double *reff);
KEST_API double vtst_(int *iyd, double *sec, double *glat, double *glong, double *stl,
                      double *f107a, double *f107, double *ap, int *ic);
KEST_API double densu6_(double *alt, double *dlb, double *tinf, double *tlb, double *xm,
                        double *alpha, double *tz, double *zlb, double *s2, int *mn1,
                        double *zn1, double *tn1, double *tgn1);
KEST_API double densm6_(double *alt, double *d0, double *xm, double *tz, int *mn3,
                        double *zn3, double *tn3, double *tgn3, int *mn2, double *zn2,
                        double *tn2, double *tgn2);
KEST_API void spline6_(double *x, double *y, int *n, double *yp1, double *ypn, double *y2);
KEST_API void splint6_(double *xa, double *ya, double *y2a, int *n, double *x, double *y);
KEST_API void splini6_(double *xa, double *ya, double *y2a, int *n, double *x, double *yi);
KEST_API double dnet6_(double *dd, double *dm, double *zhm, double *xmm, double *xm);
KEST_API double ccor6_(double *alt, double *r, double *h1, double *zh);

/* ---- MSIS-86 (Hedin, J. Geophys. Res. 92, 4649, 1987) ---------------------
 * gts5_: the thermosphere (85 km and up; the driver refuses lower points),
 * d(8); entries of d that a selector does not compute keep the caller's
 * values. prmsg5_ loads the coefficients (gts5_ calls it once). */
KEST_API void gts5_(int *iyd, double *sec, double *alt, double *glat, double *glong,
                    double *stl, double *f107a, double *f107, double *ap, int *mass,
                    double *d, double *t);
KEST_API void meters_(int *meter);
KEST_API double denss_(double *alt, double *dlb, double *tinf, double *tlb, double *xm,
                       double *alpha, double *tz, double *zlb, double *s2, double *t0,
                       double *za, double *z0, double *tr12);
KEST_API double dnet_(double *dd, double *dm, double *zhm, double *xmm, double *xm);
KEST_API double ccor_(double *alt, double *r, double *h1, double *zh);
KEST_API double globe5_(double *yrd, double *sec, double *glat, double *glong, double *stl,
                        double *f107a, double *f107, double *ap, double *p);
KEST_API double glob5l_(double *p);
KEST_API void tselec_(double *sv);
KEST_API void tretrv_(double *svv);
KEST_API void prmsg5_(void);

KEST_END_C

#endif
