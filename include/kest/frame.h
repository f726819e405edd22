/* kest: public C interface of the frame subsystem: calendar, Earth shape,
 * internal field, sun and dipole axes, coordinate systems (see kest.h for the
 * conventions shared by every header). */
#ifndef KEST_FRAME_H
#define KEST_FRAME_H

#include "api.h"

KEST_BEGIN_C

/* ==== Calendar and decimal year ==========================================
 * Dates up to 4 October 1582 are Julian, from 15 October 1582 Gregorian;
 * there is no year 0 (the year before 1 is -1). A date outside the calendar
 * stops the process (message lines on standard output, exit status 1). */

/* julday_: Julian day number of a civil date.
 * Given:    year, month, day  int  (month and day are not range-tested)
 * Returned: (function) int  Julian day number (2451545 for 1 January 2000)
 * Failure:  year 0, below -4716 or above 5000000, or a day number beyond the
 *           32-bit range: message, process stop (exit status 1).
 * Notes:    1. Truncation toward zero: for most dates before the year 1
 *              caldat_ gives back the day after the date given here; the
 *              numbering is kept, as stored day numbers rely on it. */
KEST_API int  julday_(int *year, int *month, int *day);

/* caldat_: civil date of a Julian day number (inverse of julday_).
 * Given:    julian  int  day number, -1095 to 1827933925
 * Returned: year, month, day  int
 * Failure:  a day number outside the range: message, process stop. */
KEST_API void caldat_(int *julian, int *year, int *month, int *day);

/* get_doy_: day of year of a civil date (1 for 1 January).
 * Given:    year, month, day  int
 * Returned: (function) int  julday_(date) - julday_(year, 1, 1) + 1
 * Failure:  as julday_. */
KEST_API int  get_doy_(int *year, int *month, int *day);

/* doy_and_ut2date_and_time_: civil date and clock time of a day of year.
 * Given:    doy  int  day of year; ut  double  seconds of the day
 * Given and returned: year  int  (moved when doy leaves the year)
 * Returned: month, day, hour, minute, second  int
 * Failure:  as julday_ and caldat_; a ut that is not a number or of about
 *           7.7e12 s or more: message, process stop.
 * Notes:    1. A ut of 86400 s or more gives an hour of 24 or more; the date
 *              is not advanced. */
KEST_API void doy_and_ut2date_and_time_(int *year, int *doy, double *ut,
                                        int *month, int *day, int *hour,
                                        int *minute, int *second);

/* decy2date_and_time_: civil date, day of year and clock time of a decimal
 * year.
 * Given:    decy  double  decimal year
 * Returned: year, month, day, doy, hour, minute, second  int;
 *           ut  double  seconds of the day, whole seconds
 * Failure:  -1 < decy < 1 (year 0), a year outside julday_'s range or a
 *           decy that is not a number: message, process stop.
 * Notes:    1. Every step truncates: a time taken to a decimal year and back
 *              can come back one second short.
 *           2. A negative decimal year gives negative parts, no date (-1.5
 *              gives year -1, day of year -181, hour -12). */
KEST_API void decy2date_and_time_(double *decy, int *year, int *month, int *day,
                                  int *doy, int *hour, int *minute, int *second,
                                  double *ut);

/* date_and_time2decy_: decimal year of a civil date and clock time.
 * Given:    year, month, day, hour, minute, second  int
 * Returned: decy  double  year + (time since 1 January 0 h) / (year length)
 * Failure:  as julday_. */
KEST_API void date_and_time2decy_(int *year, int *month, int *day, int *hour,
                                  int *minute, int *second, double *decy);

/* ==== Earth shape, geodetic and spherical conversions =====================
 * Cartesian in Earth radii (6371.2 km), geodetic altitude in km above the
 * WGS84 ellipsoid, angles in degrees. Mind the order: gdz_geo_ takes
 * (latitude, longitude, altitude), while a GDZ position of coord_trans1_ and
 * of the field and L* cores (sysaxes 0) is (altitude, latitude, longitude).
 * sph_car_, car_sph_, gdz_geo_, geo_gdz_ and rll_gdz_, the routines of the
 * entries sph2car ... rll2gdz, test their inputs (Failure below). */

/* initize_: sets the Earth constants (radius 6371.2 km, WGS84 semi-axes);
 * every routine that needs them calls it. */
KEST_API void initize_(void);

/* sph_car_: spherical to Cartesian.
 * Given:    r  double  radius (any unit); lat  double  geocentric latitude,
 *           degrees; lon  double  degrees
 * Returned: xout(3)  double  Cartesian, in the unit of r
 * Failure:  an input without a value: KEST_FILL in xout. */
KEST_API void sph_car_(double *r, double *lat, double *lon, double *xout);

/* car_sph_: Cartesian to spherical.
 * Given:    xin(3)  double  Cartesian
 * Returned: r  double  radius (unit of xin); lat  double  geocentric latitude,
 *           degrees; lon  double  degrees in [0, 360)
 * Failure:  a component without a value: KEST_FILL in r, lat and lon. A
 *           point beyond some 1e154, whose squared distance overflows:
 *           KEST_FILL in r and lat, lon still given.
 * Notes:    1. On the polar axis lon = 0 and lat = +90 (z >= 0) or -90. */
KEST_API void car_sph_(double *xin, double *r, double *lat, double *lon);

/* gdz_geo_: geodetic to GEO Cartesian.
 * Given:    lat  double  geodetic latitude, degrees
 *           lon  double  longitude, degrees
 *           alt  double  km above the WGS84 ellipsoid
 * Returned: x, y, z  double  GEO, Earth radii
 * Failure:  an input without a value: KEST_FILL in x, y and z. */
KEST_API void gdz_geo_(double *lat, double *lon, double *alt,
                       double *x, double *y, double *z);

/* geo_gdz_: GEO Cartesian to geodetic.
 * Given:    x, y, z  double  GEO, Earth radii
 * Returned: lat  double  geodetic latitude, degrees
 *           lon  double  longitude, degrees in (-180, 180] (-180 for x < 0
 *                with y = -0.0 or within about 3.4e-16 |x| below 0)
 *           alt  double  km above the WGS84 ellipsoid
 * Failure:  a component without a value: KEST_FILL in lat, lon and alt. A
 *           point beyond some 1e154 Earth radii, whose squared distance
 *           overflows: KEST_FILL in lat and alt, lon still given.
 * Notes:    1. The iteration stops when the altitude changes by at most
 *              0.001 Earth radii or the latitude by at most 0.001 rad: up to
 *              about 0.1 km in altitude and 2e-4 degree in latitude from a
 *              converged conversion. Kept: every stored L value and altitude
 *              of the system was made with this rule. */
KEST_API void geo_gdz_(double *x, double *y, double *z,
                       double *lat, double *lon, double *alt);

/* rll_gdz_: altitude of a point given by radius and geodetic latitude.
 * Given:    lat  double  geodetic latitude, degrees; lon  double  not read
 * Given and returned: r  double  Earth radii on entry, km on return
 * Returned: alt  double  km above WGS84 along the ellipsoid normal
 * Failure:  r or lat without a value: KEST_FILL in alt, r left as given. A
 *           radius that no point of that latitude has (within some 21 km of
 *           the centre) or above some 1e150: KEST_FILL in alt (r in km). */
KEST_API void rll_gdz_(double *r, double *lat, double *lon, double *alt);

/* sph_car_vect_, car_sph_vect_: vector components between spherical
 * (radial, southward = growing colatitude, eastward) and Cartesian at the
 * point (lat, lon).
 * Given:    r  not read; lat, lon  double  geocentric latitude and longitude,
 *           degrees; vin(3)  double
 * Returned: vout(3)  double  (may be vin itself) */
KEST_API void sph_car_vect_(double *r, double *lat, double *lon,
                            double *vin, double *vout);
KEST_API void car_sph_vect_(double *r, double *lat, double *lon,
                            double *vin, double *vout);

/* ==== Internal field: IGRF-10 ============================================
 * Coefficients for 1965 to 2015; outside, a six-line warning on standard
 * output (" *** WARNING -- Input year = 2020.50" and " is out of valid range
 * 1965-2015. Using nearest ***" between two empty lines each) and the nearest
 * valid year: 2015.0 for every later date, the 2005 field carried on by its
 * predicted secular variation. There is no switch to silence it. */

/* get_igrf_coeffs_: IGRF-10 coefficients of a decimal year.
 * Given:    year  double  decimal year
 * Returned: g(66), h(66)  double  Schmidt quasi-normalised, nT; degree n,
 *           order m in slot n(n+1)/2 + m + 1 (slot 1 and the h of m = 0
 *           are 0)
 * Given and returned: ierr  int  set to 1 when the year is outside
 *           1965-2015, else left as given
 * Failure:  outside 1965-2015: the warning, the nearest valid year. A year
 *           that is not finite or holds the fill value: the warning,
 *           ierr = 1, g and h all KEST_FILL. */
KEST_API void get_igrf_coeffs_(double *year, double *g, double *h, int *ierr);

/* init_dtd_: sets the IGRF epoch read by igrf_, dtd_, the dipole axes and
 * every field and L* core.
 * Given:    year  double  decimal year
 * Failure:  as get_igrf_coeffs_: outside 1965-2015 the warning and the
 *           nearest year; a year that is not finite or holds the fill value,
 *           the warning and KEST_FILL in every value of the epoch (fields
 *           and axes mean nothing until an epoch is set again). */
KEST_API void init_dtd_(double *year);

/* get_terms_: dipole of a set of coefficients.
 * Given:    g(66), h(66)  double  as get_igrf_coeffs_ (slots 2-6 read)
 * Returned: th, ph  double  colatitude and east longitude of the northern
 *           end of the dipole axis, radians
 *           x0, y0, z0  double  eccentric-dipole centre, GEO, Earth radii
 *           b0  double  dipole moment (equatorial field at 1 Re), nT */
KEST_API void get_terms_(double *g, double *h, double *th, double *ph,
                         double *x0, double *y0, double *z0, double *b0);

/* calcul_gh1_: rescales the coefficients of the epoch for igrf_ (init_dtd_
 * calls it). */
KEST_API void calcul_gh1_(void);

/* igrf_: IGRF field of the current epoch.
 * Given:    x, y, z  double  GEO, Earth radii
 * Returned: bx, by, bz  double  field, GEO Cartesian, nT
 * Requires: init_dtd_ (before it the field is zero).
 * Failure:  none tested: the origin gives values that are not numbers. */
KEST_API void igrf_(double *x, double *y, double *z,
                    double *bx, double *by, double *bz);

/* ==== Eccentric tilted dipole and fixed-epoch internal models ============= */

/* dtd_: field of the eccentric tilted dipole of the current epoch.
 * Given:    x, y, z  double  GEO, Earth radii
 * Returned: bx, by, bz  double  GEO Cartesian, nT
 * Requires: init_dtd_, or a fixed-epoch loader below. */
KEST_API void dtd_(double *x, double *y, double *z,
                   double *bx, double *by, double *bz);

/* jensenandcain1960_, gsfc1266_: load the Jensen-Cain 1960 model (degrees 1
 * to 6) or the GSFC 12/66 model evaluated at 1970.0 (degrees 1 to 10), and
 * its dipole, for get_intfield_, dtd_ and the axes. */
KEST_API void jensenandcain1960_(void);
KEST_API void gsfc1266_(void);

/* get_intfield_: field of the loaded fixed-epoch model.
 * Given:    x, y, z  double  GEO, Earth radii
 * Returned: bx, by, bz  double  GEO Cartesian, nT
 * Requires: jensenandcain1960_ or gsfc1266_ (before either: zero field).
 * Failure:  a point within 1e-6 (sine of colatitude) of the polar axis, the
 *           origin included: KEST_FILL in all three components. */
KEST_API void get_intfield_(double *x, double *y, double *z,
                            double *bx, double *by, double *bz);

/* ==== Sun, sun and dipole axes, Cartesian rotations =======================
 * GEI is the mean equator and equinox of date. The rotations read the axes
 * that init_gsm_ set (geo_mag_ and mag_geo_ the dipole of the epoch);
 * xin and xout may be the same array. */

/* sun_: low-precision solar ephemeris (Russell 1971).
 * Given:    iyr  int  year, 1901 to 2099; iday  int  day of year;
 *           secs  double  seconds of the day, UT
 * Returned: gst, slong, srasn, sdec  double  Greenwich mean sidereal time,
 *           ecliptic longitude, right ascension and declination of the sun,
 *           radians
 * Failure:  a year outside 1901-2099: nothing is computed. */
KEST_API void sun_(int *iyr, int *iday, double *secs, double *gst,
                   double *slong, double *srasn, double *sdec);

/* init_gsm_: sun and dipole, GSM and SM axes of an instant.
 * Given:    iyr, iday  int; ut  double  seconds of the day
 * Returned: psi  double  dipole tilt, radians, positive when the northern
 *           end of the dipole leans towards the sun
 * Requires: the internal field first (init_dtd_ or a fixed-epoch loader;
 *           before either the axes are not numbers).
 * Failure:  nothing is tested (the entries test the time first): a year
 *           outside 1901-2099 rebuilds the axes from the sun of the last
 *           instant computed (before any, the sun on the GEI x axis); a ut
 *           that is not finite gives axes that are not numbers. */
KEST_API void init_gsm_(int *iyr, int *iday, double *ut, double *psi);

/* The rotations: xin(3) in the first system, xout(3) in the second, same
 * unit. geo_gse_ and gse_geo_ use the fixed ecliptic pole (0, -0.3978,
 * 0.9175) of GEI. */
KEST_API void geo_gei_(double *xin, double *xout);
KEST_API void gei_geo_(double *xin, double *xout);
KEST_API void geo_gsm_(double *xin, double *xout);
KEST_API void gsm_geo_(double *xin, double *xout);
KEST_API void geo_sm_(double *xin, double *xout);
KEST_API void sm_geo_(double *xin, double *xout);
KEST_API void gsm_sm_(double *xin, double *xout);
KEST_API void sm_gsm_(double *xin, double *xout);
KEST_API void geo_mag_(double *xin, double *xout);
KEST_API void mag_geo_(double *xin, double *xout);
KEST_API void geo_gse_(double *xin, double *xout);
KEST_API void gse_geo_(double *xin, double *xout);

/* ==== Coordinate systems =================================================
 * The system codes (sysaxes), with the meaning and order of the three
 * components of a position:
 *
 *   code  system  x1                  x2                   x3
 *    0    GDZ     altitude, km        geodetic latitude    longitude (deg)
 *    1    GEO     x, Earth radii      y                    z
 *    2    GSM     x, Earth radii      y                    z
 *    3    GSE     x, Earth radii      y                    z
 *    4    SM      x, Earth radii      y                    z
 *    5    GEI     x, Earth radii      y                    z
 *    6    MAG     x, Earth radii      y                    z
 *    7    SPH     radius, Earth radii geocentric latitude  longitude (deg)
 *    8    RLL     radius, Earth radii geodetic latitude    longitude (deg)
 *    9    HEE     x, AU               y                    z
 *   10    HAE     x, AU               y                    z
 *   11    HEEQ    x, AU               y                    z
 *
 * GDZ is (altitude, latitude, longitude): altitude FIRST, unlike the
 * argument order of gdz_geo_. The field, L* and flux routines take codes 0 to
 * 8; coord_trans1_ takes all twelve. GSM, SM and MAG follow the dipole of the
 * IGRF epoch of the middle of the year; the HEEQ x axis points to the Earth
 * all year. */

/* coord_trans1_: converts one position between two coordinate systems.
 * Given:    sysaxesIN, sysaxesOUT  int  codes 0 to 11 (table above)
 *           iyr, idoy  int  year, day of year; UT  double  seconds of the
 *           day (read where a system needs the time)
 * Given and returned: xIN(3)  double  position in sysaxesIN; rewritten in
 *           three cases: an RLL input leaves xIN(1) in km; GSE to HEE, HAE or
 *           HEEQ and an HEE input to a geocentric system leave xIN in km
 * Returned: xOUT(3)  double  position in sysaxesOUT
 * Failure:  a code outside 0-11: " sysaxesIN out of range !" or
 *           " sysaxesOUT out of range !" on standard output and KEST_FILL in
 *           xOUT. Without a message, KEST_FILL in all three of xOUT for: a
 *           component of xIN that is not finite or holds the fill value
 *           (equal codes too); GSM, GSE, SM, GEI, HEE, HAE or HEEQ on either
 *           side at a time whose sun is not known (a year outside 1901-2099,
 *           a UT that is not finite or holds the fill value); an RLL radius
 *           that no point of its latitude has; a result that cannot be
 *           represented (GEO (1e300, 1e300, 1e300) to GDZ, SPH or RLL). A
 *           finite rotation is kept (GEO 1e300 to GSM keeps its length).
 *           GDZ, GEO, MAG, SPH and RLL convert among themselves for any year.
 * Notes:    1. Equal codes copy xIN to xOUT (when it holds numbers).
 *           2. A conversion through GSM, SM, GEI, GSE or a heliospheric
 *              system sets the IGRF epoch of mid-year and the sun and axes
 *              of the time in the shared state (MAG the epoch only), and
 *              prints the IGRF warning for a date after 2015 (once or twice
 *              a call). */
KEST_API void coord_trans1_(int *sysaxesIN, int *sysaxesOUT, int *iyr, int *idoy,
                            double *UT, double *xIN, double *xOUT);

/* coord_trans_vec1_: converts a series of positions, each with its own time.
 * Given:    ntime  int  number of positions (none for 0 or below)
 *           sysaxesIN, sysaxesOUT  int  codes 0 to 11
 *           iyr(ntime), idoy(ntime)  int; UT(ntime)  double
 *           xIN(3, ntime)  double  never changed
 * Returned: xOUT(3, ntime)  double
 * Failure:  as coord_trans1_, point by point. */
KEST_API void coord_trans_vec1_(int *ntime, int *sysaxesIN, int *sysaxesOUT,
                                int *iyr, int *idoy, double *UT, double *xIN,
                                double *xOUT);

/* The direct conversions at a time: GEO to and from GSM, GSE, GEI and SM,
 * GSM to and from SM, and GEO to and from MAG (of the year's IGRF epoch;
 * no time of day). Each sets the IGRF epoch of the middle of iyr and the sun
 * and axes of the time, then rotates.
 * Given:    iyr, idoy  int; UT  double  seconds of the day; xIN(3)  double
 *           Cartesian, Earth radii
 * Returned: xOUT(3)  double; psi  double  dipole tilt, radians (GSM pair)
 * Failure:  KEST_FILL in xOUT for a component of xIN without a value or a
 *           result that overflows; all but the MAG pair also at a time whose
 *           sun is not known (as coord_trans1_), psi then KEST_FILL too and
 *           no state set. The MAG pair converts for any year. */
KEST_API void geo2gsm1_(int *iyr, int *idoy, double *UT, double *psi, double *xIN, double *xOUT);
KEST_API void gsm2geo1_(int *iyr, int *idoy, double *UT, double *psi, double *xIN, double *xOUT);
KEST_API void geo2gse1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void gse2geo1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void geo2gei1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void gei2geo1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void geo2sm1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void sm2geo1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void gsm2sm1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void sm2gsm1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void geo2mag1_(int *iyr, double *xIN, double *xOUT);
KEST_API void mag2geo1_(int *iyr, double *xIN, double *xOUT);

/* ==== Heliospheric systems (HEE, HAE, HEEQ in AU; GSE in Earth radii) ==== */

/* sun2_: solar ephemeris of the heliospheric systems.
 * Given:    iyr, idoy  int; UT  double  seconds of the day
 * Returned: t0  double  Julian centuries from J2000.0 to 0 h UT of the day
 *           lambda  double  ecliptic longitude of the sun, degrees (not
 *           reduced to 0-360)
 *           sin_theta ... cos_omega  double  sines and cosines of the
 *           solar-equator angles theta (the Earth from the node), i, omega
 * Failure:  a year outside 1901-2099: nothing is written. */
KEST_API void sun2_(int *iyr, int *idoy, double *UT, double *t0, double *lambda,
                    double *sin_theta, double *cos_theta, double *sin_i,
                    double *cos_i, double *sin_omega, double *cos_omega);

/* The bare rotations hae_heeq_ ... gse_hee_: xIN(3) in, xOUT(3) out, with
 * the ephemeris the last conversion with a time left (gse_hee_ in km, and
 * its own inverse). */
KEST_API void hae_heeq_(double *xIN, double *xOUT);
KEST_API void heeq_hae_(double *xIN, double *xOUT);
KEST_API void hae_hee_(double *xIN, double *xOUT);
KEST_API void hee_hae_(double *xIN, double *xOUT);
KEST_API void gse_hee_(double *xIN, double *xOUT);

/* The heliospheric conversions at a time.
 * Given:    iyr, idoy  int; UT  double  seconds of the day
 * Given and returned: xIN(3)  double  (gse2hee1_, hee2gse1_: left in km)
 * Returned: xOUT(3)  double  AU (GSE: Earth radii)
 * Failure:  a time whose sun is not known or a component of xIN without a
 *           value: KEST_FILL in xOUT, xIN left as given; a result that
 *           overflows: KEST_FILL. */
KEST_API void gse2hee1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void hee2gse1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void hae2hee1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void hee2hae1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void hae2heeq1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);
KEST_API void heeq2hae1_(int *iyr, int *idoy, double *UT, double *xIN, double *xOUT);

/* ==== Entries X(argc, argv): argv = the addresses of the arguments of the
 * routine named, in order; argc ignored; result 9.9f. =====================
 *   coord_trans      -> coord_trans1_     (7: &sysaxesIN, &sysaxesOUT, &iyr,
 *                                          &idoy, &UT, xIN, xOUT)
 *   coord_trans_vec  -> coord_trans_vec1_ (8)
 *   geo2gsm, gsm2geo -> geo2gsm1_, gsm2geo1_ (6)
 *   geo2gse, gse2geo, geo2gei, gei2geo, geo2sm, sm2geo, gsm2sm, sm2gsm
 *                    -> the routines with suffix 1 (5)
 *   geo2mag, mag2geo -> geo2mag1_, mag2geo1_ (3)
 *   gdz2geo -> gdz_geo_ (6: &lat, &lon, &alt, &x, &y, &z)
 *   geo2gdz -> geo_gdz_ (6: &x, &y, &z, &lat, &lon, &alt)
 *   sph2car -> sph_car_ (4)   car2sph -> car_sph_ (4)   rll2gdz -> rll_gdz_ (4)
 *   gse2hee, hee2gse, hae2hee, hee2hae, hae2heeq, heeq2hae -> suffix 1 (5)
 *   date_and_time2decy_idl -> date_and_time2decy_ (7) */
KEST_DECLARE_ENTRY(coord_trans_);
KEST_DECLARE_ENTRY(coord_trans_vec_);
KEST_DECLARE_ENTRY(geo2gsm_);
KEST_DECLARE_ENTRY(gsm2geo_);
KEST_DECLARE_ENTRY(geo2gse_);
KEST_DECLARE_ENTRY(gse2geo_);
KEST_DECLARE_ENTRY(geo2gei_);
KEST_DECLARE_ENTRY(gei2geo_);
KEST_DECLARE_ENTRY(geo2sm_);
KEST_DECLARE_ENTRY(sm2geo_);
KEST_DECLARE_ENTRY(gsm2sm_);
KEST_DECLARE_ENTRY(sm2gsm_);
KEST_DECLARE_ENTRY(geo2mag_);
KEST_DECLARE_ENTRY(mag2geo_);
KEST_DECLARE_ENTRY(gdz2geo_);
KEST_DECLARE_ENTRY(geo2gdz_);
KEST_DECLARE_ENTRY(sph2car_);
KEST_DECLARE_ENTRY(car2sph_);
KEST_DECLARE_ENTRY(rll2gdz_);
KEST_DECLARE_ENTRY(gse2hee_);
KEST_DECLARE_ENTRY(hee2gse_);
KEST_DECLARE_ENTRY(hae2hee_);
KEST_DECLARE_ENTRY(hee2hae_);
KEST_DECLARE_ENTRY(hae2heeq_);
KEST_DECLARE_ENTRY(heeq2hae_);
KEST_DECLARE_ENTRY(date_and_time2decy_idl_);

KEST_END_C

#endif
