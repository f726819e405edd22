/* kest: public C interface of the orbit subsystem: SGP4/SDP4, two-line
 * element files, element sets and state vectors (see kest.h for the
 * conventions shared by every header). */
#ifndef KEST_ORBIT_H
#define KEST_ORBIT_H

#include "api.h"

KEST_BEGIN_C

/* ==== Two-line element files =============================================
 * sgp4_tle1_: propagates the element sets of a two-line element file with
 * SGP4 (WGS-84 constants) and writes a text file of positions.
 * Given:    runtype  int  0: each set from its epoch up to the epoch of the
 *                     next later set; the last set of the file is not
 *                     propagated (a file of one set gives an empty output:
 *                     propagate one set with runtype 1);
 *                     a set whose epoch is not later than the one before is
 *                     passed over, with a note on standard output.
 *                     1: the first set only, over the window below.
 *           startsfe, stopsfe  double  window of runtype 1, seconds from the
 *                     set's epoch; stopsfe <= startsfe means one day
 *           deltasec  double  step, seconds (60 when 0 or below)
 *           infile  bytes; infile_len  int  element file name, at most
 *                     KEST_MAX_NAME (500) bytes (trailing blanks dropped; it
 *                     ends at a NUL if one comes first)
 *           outfile  bytes; outfile_len  int  output file name, the same way
 * Returned: the output file: one 93-character line per time,
 *           "dd/mm/yyyy hhh:mm:ss.ssssss" (day, month and year, hour width
 *           3, minute width 2, seconds F9.6), the decimal year (F13.8), then
 *           the altitude (km above WGS84), geodetic latitude and longitude
 *           (degrees), F17.6 each. Times are start, start + step, ... to the
 *           end of the window, the end itself included when it lies on that
 *           grid; a zero start puts the first line one step after the epoch.
 *           A line at a time outside 1901-2099 (no sidereal time), or whose
 *           state SGP4 gives as KEST_FILL, keeps its date, time and decimal
 *           year and holds "-1.000000E+31" right-justified in each of its
 *           three position fields. A value too wide for its columns prints
 *           as asterisks.
 * Failure:  a runtype other than 0 or 1, or a start, stop or step that is
 *           not finite or holds the fill value: a message on standard
 *           output, nothing written, the call returns. An SGP4 error prints
 *           "# Error in SGP4 .. " and the code on standard output and ends
 *           that set's lines. A set whose initialisation fails prints
 *           "# *** SGP4 Model Error ***" and the code, and on standard error
 *           a warning naming the file and the set's line; it gets no line,
 *           except for code 5 (perigee below the surface), which is
 *           propagated while its radius stays above the surface. A checksum
 *           (column 69) or a line-2 satellite number that does not match is
 *           a warning on standard error.
 *           The process stops with a message on standard error naming the
 *           file, line and columns (exit status 1) for: an element file that
 *           cannot be opened or read; a field that is not a number or out of
 *           range (epoch: a two-digit year and a day of year from 1.0 to below
 *           367.0; inclination 0 to 180, the other angles 0 to 360 degrees);
 *           a set's first line with 2 in column 1 or its second line with 1
 *           (a missing or doubled line); a column 1 that is neither a digit
 *           nor blank (a name line); a set without its second line; an
 *           output file that cannot be created (a directory: "cannot create
 *           the output file", before any set is read) or written, or is the
 *           element file; a name longer than 500 bytes; a window reaching
 *           outside the years 1 to 9999; more than 100000000 lines in one
 *           call.
 * Notes:    1. The element file format, and what is accepted (comments,
 *              blank lines, any line end): docs/formats.md.
 *           2. A new output name or a regular file (also one reached through
 *              a symbolic link, which stays) is written under a temporary
 *              name and renamed when the call completes: a call that stops
 *              leaves it as it was. A FIFO or character device (/dev/stdout)
 *              is written in place from its start.
 *           3. Each line of the years 1901-2099 sets the frame's IGRF epoch
 *              and sun for its time (a date after 2015 prints the IGRF
 *              warning at every line). */
KEST_API void sgp4_tle1_(int *runtype, double *startsfe, double *stopsfe,
                         double *deltasec, char *infile, int *infile_len,
                         char *outfile, int *outfile_len);

/* twoline2rvsgp4_: reads, checks and initialises the next element set of the
 * file that sgp4_tle1_ has open (sgp4_tle1_ calls it).
 * Given:    run_mode  char  'Y': window up to the next later set; 'C': the
 *           first set only; other: every set; gravity_set  int  72, 721, 84;
 *           setcount, step  not read
 * Returned: start, stop  double  minutes from the set's epoch (mode 'Y')
 *           end_code  int  999 when no set is left to propagate (mode
 *           'Y': the last set of the file is read and checked, not
 *           initialised) or no file is open */
KEST_API void twoline2rvsgp4_(int *setcount, char *run_mode, int *gravity_set,
                              double *start, double *stop, double *step,
                              int *end_code);

/* ==== Element sets =======================================================
 * sgp4_ele1_: propagates an orbit given by an epoch and six elements.
 * Given:    sysaxesOUT  int  system of the positions, 0 to 11 (frame.h;
 *                     GDZ: altitude km, latitude, longitude)
 *           imin  int  epoch minute
 *           startsfe, deltasec  double  window start and step, seconds from
 *                     the epoch (step 60 s when 0 or below)
 * Given and returned:
 *           iyr, imon, iday, ihr  int; sec  double  the epoch: FOUR-DIGIT
 *                     year, month, day, hour, seconds. On return they hold
 *                     the time of the last row, iyr as a TWO-DIGIT year
 *                     (year - 1900, or - 2000 from 2000 on: 2006 comes back
 *                     as 6), while imin keeps the epoch minute: set them
 *                     again before the next call. Unchanged when no row is
 *                     computed.
 *           e1, e2, e3, e4, e5, e6  double  the elements, in the set that
 *                     ele_opts(1) names (below); as given on return
 *           ele_opts(5)  int  1 the element set (1 to 5), 2 the kind of the
 *                     fifth element, 3 the kind of the sixth; 4 and 5 not
 *                     used (printed by the trace). On return the converted
 *                     kinds, normally (1, 1, 5, ...).
 *           stopsfe  double  window end, seconds from the epoch; when the
 *                     window holds more than 100000 rows it is cut (three
 *                     message lines) and stopsfe holds the time of row 100000
 * Returned: rows in time order, row j (1 to the number of times) at
 *           startsfe + (j - 1) deltasec, the last at stopsfe itself (a zero
 *           startsfe: the first row one step after the epoch); rows past
 *           the last time are not written. Each array holds KEST_MAX_TIMES
 *           (100000) entries:
 *           OUTYEAR(100000), OUTDOY(100000)  int  four-digit year, day of
 *                     year of each row
 *           UT(100000)  double  seconds of the day
 *           x1(100000), x2(100000), x3(100000)  double  position in
 *                     sysaxesOUT
 * Element sets (ele_opts(1)), angles in degrees, heights above a sphere of
 * 6378.137 km:
 *   1 veska     e1 inclination, e2 perigee height km, e3 apogee height km,
 *               e4 right ascension of the ascending node, e5 fifth, e6 sixth
 *   2 classical e1 semi-major axis (Earth radii of 6378.137 km),
 *               e2 eccentricity, e3 inclination, e4 node, e5, e6
 *   3 state     e1-e3 position km, e4-e6 velocity km/s, GEI (note 1)
 *   4 solar     e1 inclination, e2 perigee height, e3 apogee height,
 *               e4 local time of apogee (h), e5 local time a quarter turn
 *               past the ascending node (h; the node lies at about e5 - 6 h),
 *               e6 sixth
 *   5 mean      e1 mean motion (revolutions a day), e2 eccentricity,
 *               e3 inclination, e4 node, e5, e6
 * Fifth element (ele_opts(2)): 1 argument of perigee, 2 longitude of perigee.
 * Sixth element (ele_opts(3)): 1 time of perigee passage (s after the
 * epoch), 2 true anomaly, 3 argument of latitude, 4 true longitude, 5 mean
 * anomaly.
 * Failure:  a set or kind out of range: its message line, the elements
 *           propagated as they stand. A start, stop or step that is not
 *           finite or holds the fill value: a message, no row written. An
 *           element (as given) or epoch seconds without a value, or an epoch
 *           that is no date of the years 1 to 9999: a message, and every row
 *           of the window KEST_FILL in UT, x1, x2, x3 with 0 in OUTYEAR and
 *           OUTDOY; so are the rows after an SGP4 error, and from a row
 *           outside the years 1 to 9999 on. A row outside 1901-2099 has no
 *           sidereal time: KEST_FILL in x1, x2, x3 for every sysaxesOUT but
 *           GEI, the system SGP4 gives.
 * Notes:    1. The elements are SGP4 mean elements. The propagator gets the
 *              mean motion of the semi-major axis with its WGS-84 constants,
 *              n = ke a^-1.5 radians per minute (a in Earth radii of
 *              6378.137 km); no drag. A state vector's osculating elements
 *              are taken as mean ones, so the orbit propagated misses the
 *              state by the model's short-period terms (a few km at 700
 *              km).
 *           2. Every conversion step prints a trace line on standard output.
 *           3. Cost: a few microseconds a row (docs/limits.md for resonant
 *              deep-space orbits). */
KEST_API void sgp4_ele1_(int *sysaxesOUT, int *iyr, int *imon, int *iday,
                         int *ihr, int *imin, double *sec, double *e1,
                         double *e2, double *e3, double *e4, double *e5,
                         double *e6, int *ele_opts, double *startsfe,
                         double *stopsfe, double *deltasec, int *OUTYEAR,
                         int *OUTDOY, double *UT, double *x1, double *x2,
                         double *x3);

/* sgp4_orb1_: the propagation of sgp4_ele1_ for veska elements (set 1 with
 * argument of perigee and mean anomaly), into a table of rows.
 * Given:    imin, e1 to e6, startsfe, stopsfe, deltasec, sysaxesOUT  as
 *           sgp4_ele1_
 * Given and returned: iyr, imon, iday, ihr, sec  as sgp4_ele1_
 * Returned: rows(10, 100000)  double  row j: day, month, year, hour, minute,
 *           seconds, decimal year, x1, x2, x3; in C
 *           double rows[KEST_MAX_TIMES][10]
 * Failure:  a start, stop, step or element without a value, or an epoch
 *           that is no date of the years 1 to 9999: a message, no row
 *           written. Otherwise as sgp4_ele1_, except that rows after an
 *           error or outside the years 1 to 9999 are not written. */
KEST_API void sgp4_orb1_(int *iyr, int *imon, int *iday, int *ihr, int *imin,
                         double *sec, double *e1, double *e2, double *e3,
                         double *e4, double *e5, double *e6, double *startsfe,
                         double *stopsfe, double *deltasec, int *sysaxesOUT,
                         double *rows);

/* The element-set conversions of sgp4_ele1_, each in place on e1 to e6 and
 * the kinds in ele_opts (angles in degrees; jd the Julian date of the
 * epoch):
 *   classical2veska_  classical (set 2) to veska (set 1)
 *   mean2classical_   mean motion to semi-major axis (Kepler's third law);
 *                     a mean motion of 0 or below gives e1 = KEST_FILL
 *   rv2classical_     state vector to classical (argument of perigee, mean
 *                     anomaly); prints two trace lines
 *   solar2classical_  solar set to classical; a jd that is not finite or
 *                     holds the fill value gives the node KEST_FILL
 *   fifthelement_     longitude of perigee to argument of perigee
 *   sixthelement_     time of perigee, true anomaly, argument of latitude or
 *                     true longitude to mean anomaly
 *   computee_         eccentricity from the perigee and apogee heights
 * tsfe2m0_: mean anomaly at the epoch (degrees, [0, 360)) of an orbit of
 *   semi-major axis a (km) passing perigee tsfe seconds after the epoch.
 * meananom_: mean anomaly (degrees, (-180, 180]) from eccentricity and true
 *   anomaly (degrees). */
KEST_API void classical2veska_(double *e1, double *e2, double *e3, double *e4,
                               double *e5, double *e6, double *jd,
                               int *ele_opts);
KEST_API void mean2classical_(double *e1, double *e2, double *e3, double *e4,
                              double *e5, double *e6, double *jd,
                              int *ele_opts);
KEST_API void rv2classical_(double *e1, double *e2, double *e3, double *e4,
                            double *e5, double *e6, double *jd, int *ele_opts);
KEST_API void solar2classical_(double *e1, double *e2, double *e3, double *e4,
                               double *e5, double *e6, double *jd,
                               int *ele_opts);
KEST_API void fifthelement_(double *e1, double *e2, double *e3, double *e4,
                            double *e5, double *e6, int *ele_opts);
KEST_API void sixthelement_(double *e1, double *e2, double *e3, double *e4,
                            double *e5, double *e6, int *ele_opts);
KEST_API void tsfe2m0_(double *tsfe, double *a, double *m0);
KEST_API void computee_(double *e1, double *e2, double *e3, double *e4,
                        double *e5, double *e6, double *ecc, int *ele_opts);
KEST_API void meananom_(double *ecc, double *nu, double *m);

/* rv2coe_: classical elements of a state vector.
 * Given:    r(3)  double  position, km; v(3)  double  velocity, km/s
 * Returned: p, a  double  semi-latus rectum and semi-major axis, km (a
 *           negative for a hyperbola, 999999.9 for a parabola)
 *           ecc  double; incl, omega, argp, nu, m, arglat, truelon, lonper
 *           double  inclination, node, argument of perigee, true and mean
 *           anomaly, argument of latitude, true longitude, longitude of
 *           perigee, radians
 * Failure:  an angle the orbit type does not define is 999999.1; with no
 *           orbit plane all eleven outputs are 999999.1. The mean anomaly m
 *           of an open orbit (ecc >= 1) before perigee is 999999.9. A
 *           component of r or v that is not finite or holds the fill value,
 *           or elements that overflow (components beyond about 1e150):
 *           KEST_FILL in all eleven. */
KEST_API void rv2coe_(double *r, double *v, double *p, double *a, double *ecc,
                      double *incl, double *omega, double *argp, double *nu,
                      double *m, double *arglat, double *truelon,
                      double *lonper);

/* ==== SGP4/SDP4 core =====================================================
 * One satellite at a time, held in the library's element record. Time in
 * minutes from the epoch, angles in radians, positions km, velocities km/s
 * (the frame of the element set). Gravity sets: 721 WGS-72 low precision,
 * 72 WGS-72, 84 WGS-84. */

/* getgravconst_: constants of a gravity set (another set writes nothing).
 * Returned: tumin (min), radiusearthkm (km), xke (Earth radii^1.5 / min),
 *           j2, j3, j4, j3oj2  double */
KEST_API void getgravconst_(int *whichconst, double *tumin, double *radiusearthkm,
                            double *xke, double *j2, double *j3, double *j4,
                            double *j3oj2);

/* initl_: Brouwer mean motion and the auxiliary quantities of an epoch (as
 * sgp4init_ uses them).
 * Given:    satn, whichconst  int; ecco  double; epoch  double  days from
 *           1949-12-31 0 h UT; inclo  double  rad
 * Given and returned: no  double  Kozai mean motion in, Brouwer out, rad/min
 * Returned: method  char  'n'; ainv, ao, con41, con42, cosio, cosio2, eccsq,
 *           omeosq, posq, rp, rteosq, sinio  double; gsto  double  sidereal
 *           time at epoch, rad */
KEST_API void initl_(int *satn, int *whichconst, double *ecco, double *epoch,
                     double *inclo, double *no, char *method, double *ainv,
                     double *ao, double *con41, double *con42, double *cosio,
                     double *cosio2, double *eccsq, double *omeosq, double *posq,
                     double *rp, double *rteosq, double *sinio, double *gsto);

/* sgp4init_: initialises the propagator for one element set.
 * Given:    whichconst, satn  int; bstar  double  per Earth radius; ecco
 *           double; epoch  double  days from 1949-12-31 0 h UT (Julian date
 *           - 2433281.5); argpo, inclo, mo, nodeo  double  rad; no  double
 *           Kozai mean motion, rad/min
 * Returned: error  int  0, a code of sgp4_ at t = 0, or 5 (perigee below the
 *           surface) */
KEST_API void sgp4init_(int *whichconst, int *satn, double *bstar, double *ecco,
                        double *epoch, double *argpo, double *inclo, double *mo,
                        double *no, double *nodeo, int *error);

/* sgp4_: position and velocity at tsince minutes from the epoch.
 * Returned: r(3) km, v(3) km/s  double; error  int  0 ok; 1 mean e of 1 or
 *           more or below -0.001, or mean a below 0.95 Earth radii; 2 mean
 *           motion <= 0;
 *           3 perturbed e out of [0, 1]; 4 semi-latus rectum < 0; 6 decayed;
 *           7 Kepler's equation not solved. Codes 4 and 7 give KEST_FILL in r
 *           and v.
 * Requires: sgp4init_. */
KEST_API void sgp4_(int *whichconst, double *tsince, double *r, double *v,
                    int *error);

/* gstime_: Greenwich mean sidereal time (IAU 1982), radians in [0, 2 pi),
 * of a UT1 Julian date. */
KEST_API double gstime_(double *jdut1);

/* ==== Vectors, anomalies, dates (radians, km) ============================
 * mag_: length of x(3) (0 below 1e-8); cross_: c = a x b; dot_: a . b;
 * angle_: angle between a and b, 999999.1 when undefined; asinh_: inverse
 * hyperbolic sine; newtonnu_: eccentric (hyperbolic, parabolic) anomaly e0 and
 * mean anomaly m from eccentricity and true anomaly nu, 999999.9 where no
 * formula applies; jday_: Julian date of a date and time (1901 to 2099);
 * days2mdhms_: month, day, hour, minute, seconds of a year's day with
 * fraction (1.0 = 1 January 0 h); invjday_: date and time of a Julian date. */
KEST_API double mag_(double *x);
KEST_API void cross_(double *a, double *b, double *c);
KEST_API double dot_(double *a, double *b);
KEST_API void angle_(double *a, double *b, double *theta);
KEST_API double asinh_(double *x);
KEST_API void newtonnu_(double *ecc, double *nu, double *e0, double *m);
KEST_API void jday_(int *year, int *mon, int *day, int *hr, int *minute,
                    double *sec, double *jd);
KEST_API void days2mdhms_(int *year, double *days, int *mon, int *day, int *hr,
                          int *minute, double *sec);
KEST_API void invjday_(double *jd, int *year, int *mon, int *day, int *hr,
                       int *minute, double *sec);

/* ==== Entries X(argc, argv): argv = the addresses of the core's arguments,
 * in order; argc ignored; result 9.9f. ====================================
 *   sgp4_tle   -> sgp4_tle1_ (8: &runtype, &startsfe, &stopsfe, &deltasec,
 *                 infile, &infile_len, outfile, &outfile_len)
 *   sgp4_ele   -> sgp4_ele1_ (23)
 *   rv2coe_idl -> rv2coe_ (13) */
KEST_DECLARE_ENTRY(sgp4_tle_);
KEST_DECLARE_ENTRY(sgp4_ele_);
KEST_DECLARE_ENTRY(rv2coe_idl_);

KEST_END_C

#endif
