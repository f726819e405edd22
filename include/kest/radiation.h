/* kest: public C interface of the radiation subsystem: trapped-particle flux
 * models (see kest.h for the conventions shared by every header). */
#ifndef KEST_RADIATION_H
#define KEST_RADIATION_H

#include "api.h"

KEST_BEGIN_C

/* ==== Flux selectors and arrays shared by AE8/AP8 and CRRES ===============
 *
 * whichm  AE8/AP8: 1 AE8 MIN, 2 AE8 MAX (electrons), 3 AP8 MIN, 4 AP8 MAX
 *         (protons), solar minimum and maximum.
 *         CRRES:   1 CRRESPRO quiet, 2 CRRESPRO active (protons), 3 CRRESELE
 *         average, 4 CRRESELE worst case, 5 CRRESELE by the Ap15 of each
 *         point (electrons); get_crres_flux_ also takes 6 to 10, the
 *         CRRESELE tables of the Ap15 bins 2 to 6 for every point.
 * whatf   1 differential flux at E1 (cm-2 s-1 MeV-1), 2 mean differential
 *         flux over the band E1 to E2 (cm-2 s-1 MeV-1), 3 integral flux above
 *         E1 (cm-2 s-1).
 * Nene    number of energies or bands, 0 to KEST_MAX_ENERGIES (25).
 * energy(2, 25)  (E1, E2) in MeV per energy, columns 1 to Nene read; in C
 *         double energy[KEST_MAX_ENERGIES][2], energy[k][0] = E1 of energy
 *         k + 1 (E2 is read for whatf 2 only).
 * flux(100000, 25)  leading dimension KEST_MAX_TIMES (100000) and 25 columns
 *         WHATEVER ntime AND Nene ARE: all 25 columns of rows 1 to ntime are
 *         written (KEST_FILL beyond Nene). In C
 *         double flux[KEST_MAX_ENERGIES][KEST_MAX_TIMES], the flux of point
 *         i, energy k at flux[k - 1][i - 1]: 20 MB, so give it static or
 *         heap storage, not the stack.
 * ntime   number of points, 0 to KEST_MAX_TIMES.
 *
 * A flux without a value is KEST_FILL: a point outside the maps (AE8/AP8 L
 * outside 1.2-11 for electrons, 1.17-7 for protons), an L or B/B0 that is
 * not finite or holds the fill value, a flux of 0 (no flux), an energy that
 * is not positive (AE8/AP8 extrapolate above their highest energy, 7 MeV
 * for electrons, 400 MeV for protons). The differential and
 * band fluxes are differences of the maps' integral fluxes: where the
 * interpolated integral flux does not fall with energy (at the edges of the
 * belts) the entry is KEST_FILL (docs/limits.md).
 * ntime above 100000 or Nene above 25: one message line on standard output,
 * KEST_FILL in the first min(ntime, 100000) rows, nothing computed. */

/* get_ae8_ap8_flux_: AE8/AP8 flux of points given by L and B/B0.
 * Given:    ntime, whichm, whatf, Nene, energy  as above
 *           Lm(ntime)  double  McIlwain's L of each point
 * Given and returned: BBo(ntime)  double  B/B0 (local over minimum field on
 *           the field line); a value below 1 is raised to 1 in the array
 * Returned: flux(100000, 25)  double  as above
 * Failure:  whichm outside 1 to 4 or whatf outside 1 to 3: every entry
 *           KEST_FILL, nothing printed.
 * Notes:    1. Mind the order of the arguments: BBo comes before Lm. */
KEST_API void get_ae8_ap8_flux_(int *ntime, int *whichm, int *whatf, int *Nene,
                                double *energy, double *BBo, double *Lm,
                                double *flux);

/* fly_in_nasa_aeap1_: AE8/AP8 flux along a series of positions.
 * Given:    ntime, Nene, energy  as above
 *           sysaxes  int  system of the positions, 0 to 8 (frame.h; GDZ:
 *                    altitude km, latitude, longitude)
 *           iyr(ntime), idoy(ntime)  int; UT(ntime)  double  seconds of day
 *           x1(ntime), x2(ntime), x3(ntime)  double  positions
 * Given and returned: whichm, whatf  int  a value out of range is replaced
 *                    by 1 in the caller's variable after a warning
 * Returned: flux(100000, 25)  double  as above
 * Failure:  KEST_FILL in the fluxes of a point with a position code outside
 *           0 to 8, a position component that is not finite or holds the
 *           fill value, a GSM, GSE, SM or GEI position whose year lies
 *           outside 1901-2099 or whose UT has no value (other systems do not
 *           read the time), or a point the field model refuses.
 * Notes:    1. L is Lm and B/B0 the local over the minimum field, traced in
 *              the maps' own field model: Jensen-Cain 1960 (GSFC 12/66 for
 *              AP8 MAX), no external field, whatever the date.
 *           2. GSM, SM and MAG positions are read in the axes of that
 *              model's dipole, not of the IGRF dipole of the date that
 *              coord_trans1_ uses (1.2 degrees apart in 2003): give GDZ, GEO,
 *              GSE, GEI, SPH or RLL positions to be safe.
 *           3. Leaves that field model set up for the bare routines of
 *              magcoords.h. */
KEST_API void fly_in_nasa_aeap1_(int *ntime, int *sysaxes, int *whichm,
                                 int *whatf, int *Nene, double *energy,
                                 int *iyr, int *idoy, double *UT, double *x1,
                                 double *x2, double *x3, double *flux);

/* The CRRES tables are not shipped: the ten text files "crrespro_quiet.txt",
 * "crrespro_active.txt", "crresele_Average.txt", "crresele_Worst_case.txt",
 * "crresele_Ap1.txt" to "crresele_Ap6.txt" of the AFRL release are read at
 * every call from the caller's path prefix (docs/formats.md):
 *   path      bytes  prefix, the file name appended without a separator (a
 *             directory must end in "/"); it ends at a NUL if one comes first
 *   path_len  int    number of bytes of path, 0 to KEST_MAX_NAME (500); out
 *             of range: one message line, every flux KEST_FILL, no file read
 * A table is read up to the last record its model needs; what follows is
 * not read. A table that is missing or broken (a path that is not a regular
 * file, a short file or record, characters beyond the fields or in a
 * separator column, a field that is not a number, a value that underflows
 * or is too large for the flux sums) stops the process with a message on
 * standard error naming the file, record and field (exit status 1). */

/* get_crres_flux_: CRRES flux of points given by L and B/B0.
 * Given:    ntime, whichm (1 to 10), whatf, Nene, energy  as above
 *           BBo(ntime), Lm(ntime)  double  B/B0 and L of each point
 *           Ap15(ntime)  double  Ap15 of each point (read for whichm 5)
 *           path, path_len  as above
 * Returned: flux(100000, 25)  double  as above
 * Failure:  KEST_FILL for an L outside the table's grid, B/B0 above 684.6,
 *           an Ap15 outside 5 to 55 (whichm 5), an energy outside the grid,
 *           a result of 0 or below; every entry for whichm outside 1 to 10
 *           or whatf outside 1 to 3 (no table read).
 * Notes:    1. No interpolation in L or B/B0: a point takes its cell's
 *              values (a B/B0 below 1 the first cell's).
 *           2. Table values of 0 or below mark no flux: no interpolated
 *              flux, and 0 in the band and integral sums. */
KEST_API void get_crres_flux_(int *ntime, int *whichm, int *whatf, int *Nene,
                              double *energy, double *BBo, double *Lm,
                              double *Ap15, double *flux, char *path,
                              int *path_len);

/* fly_in_afrl_crres1_: CRRES flux along a series of positions.
 * Given:    ntime, sysaxes, Nene, energy, iyr, idoy, UT, x1, x2, x3  as
 *           fly_in_nasa_aeap1_; Ap15(ntime), path, path_len  as
 *           get_crres_flux_
 * Given and returned: whichm (1 to 5), whatf  int  replaced by 1 after a
 *           warning when out of range
 * Returned: flux(100000, 25)  double  as above
 * Failure:  as fly_in_nasa_aeap1_.
 * Notes:    1. L and B/B0 are traced in the eccentric tilted dipole of the
 *              1985.5 IGRF epoch with the Olson-Pfitzer quiet model at the
 *              dipole tilt of mid-1985 (day 182) for every point, the field
 *              the tables were made in. */
KEST_API void fly_in_afrl_crres1_(int *ntime, int *sysaxes, int *whichm,
                                  int *whatf, int *Nene, double *energy,
                                  int *iyr, int *idoy, double *UT, double *x1,
                                  double *x2, double *x3, double *Ap15,
                                  double *flux, char *path, int *path_len);

/* ==== Mission-averaged electron models (ruk, MEO GNSS) ====================
 * No positions: one spectrum per year of the solar cycle, averaged over the
 * mission years launch_year to launch_year + duration - 1 and interpolated
 * as a power law in energy; lower, mean and upper fluxes.
 *   launch_year  int  first mission year, 1902 or later
 *   duration     int  number of mission years, 1 to 10000 (else every result
 *                KEST_FILL)
 *   whatf        int  1 differential flux at E1 (cm-2 s-1 sr-1 MeV-1),
 *                2 band E1 to E2 (ruk: the band integral, cm-2 s-1 sr-1;
 *                MEO: the mean per MeV), 3 integral above E1 (cm-2 s-1 sr-1)
 *   Nene         int  given and returned: 0 to KEST_MAX_MISSION_ENERGIES
 *                (50); 0 asks for the table's own energies, written back
 *                into energy with their count into Nene; a value above 50
 *                is read as 50, with a message line
 *   energy(2, 50)  double  (E1, E2) in MeV per column; written when Nene is 0
 *   Lower_flux(50), Mean_flux(50), Upper_flux(50)  double  results; entries
 *                beyond Nene are 0
 * An energy outside the version's range gives KEST_FILL. A launch year of 0
 * or before 1902, or whichm or whatf out of range, prints message lines on
 * standard output and stops the process (exit status 1). */

/* fly_in_ruk1_: geostationary electrons.
 * whichm: 1 POLE V1 (0.03674 to 1.28452 MeV), 2 POLE V2 (0.03 to 5.19615
 * MeV), 3 IGE-2006 (0.0009171 to 5.19615 MeV). Nene 0 gives the 27 table
 * energies from 0.9171 keV to 5.19615 MeV for every version (26 bands for
 * whatf 2). */
KEST_API void fly_in_ruk1_(int *launch_year, int *duration, int *whichm, int *whatf,
                           int *Nene, double *energy, double *Lower_flux,
                           double *Mean_flux, double *Upper_flux);

/* fly_in_meo_gnss1_: electrons in medium Earth (GNSS) orbit.
 * whichm: 1 MEO-V1 (0.28 to 1.12 MeV), 2 MEO-V2 (0.28 to 2.24 MeV). A
 * differential flux (whatf 1) within 0.01 MeV of either end, the end itself
 * excepted, is KEST_FILL. Nene 0 gives the table energies: 5 for version 1
 * (4 bands for whatf 2), 7 for version 2, whose seventh band for whatf 2
 * has no upper edge and is KEST_FILL. */
KEST_API void fly_in_meo_gnss1_(int *launch_year, int *duration, int *whichm, int *whatf,
                                int *Nene, double *energy, double *Lower_flux,
                                double *Mean_flux, double *Upper_flux);

/* calc_year_cycle_: year of the solar cycle of a calendar year.
 * Given:    year  int
 * Returned: cycle  int  whole years since the last minimum (0 to 4), or from
 *           the fifth year on the years to the next minimum (-6 to -1) */
KEST_API void calc_year_cycle_(int *year, int *cycle);

/* The table loaders (the drivers call them): ruk versions 1 to 3, MEO
 * versions 1 and 2. */
KEST_API void search_flux_tab_v1_(void);
KEST_API void search_flux_tab_v2_(void);
KEST_API void search_flux_tab_v3_(void);
KEST_API void search_flux_tab_meov1_(void);
KEST_API void search_flux_tab_meov2_(void);

/* ==== Entries X(argc, argv): argv = the addresses of the core's arguments,
 * in order; argc ignored; result 9.9f. ====================================
 *   get_ae8_ap8_flux_idl -> get_ae8_ap8_flux_ (8: &ntime, &whichm, &whatf,
 *                           &Nene, energy, BBo, Lm, flux)
 *   fly_in_nasa_aeap     -> fly_in_nasa_aeap1_ (13)
 *   get_crres_flux_idl   -> get_crres_flux_ (11)
 *   fly_in_afrl_crres    -> fly_in_afrl_crres1_ (16)
 *   fly_in_ruk           -> fly_in_ruk1_ (9)
 *   fly_in_meo_gnss      -> fly_in_meo_gnss1_ (9) */
KEST_DECLARE_ENTRY(get_ae8_ap8_flux_idl_);
KEST_DECLARE_ENTRY(fly_in_nasa_aeap_);
KEST_DECLARE_ENTRY(get_crres_flux_idl_);
KEST_DECLARE_ENTRY(fly_in_afrl_crres_);
KEST_DECLARE_ENTRY(fly_in_ruk_);
KEST_DECLARE_ENTRY(fly_in_meo_gnss_);

KEST_END_C

#endif
