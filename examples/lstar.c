/* Lm and L* at two GDZ points of one orbit, IGRF plus the Olson-Pfitzer
 * quiet model, in one call (points in time order). */
#include <stdio.h>
#include <kest.h>

int main(void) {
  int ntime = 2, kext = 5, sysaxes = 0;       /* GDZ */
  int options[5] = {1, 0, 0, 0, 0};           /* L*; yearly IGRF; 0.25 deg;
                                                 25 lines; IGRF */
  int iyr[2] = {2005, 2005}, idoy[2] = {100, 100};
  double ut[2] = {43200.0, 46800.0};
  double alt[2] = {20000.0, 20600.0};         /* x1: altitude, km */
  double lat[2] = {10.0, 11.0};               /* x2: geodetic latitude */
  double lon[2] = {30.0, 37.0};               /* x3: longitude */
  double maginput[25 * 2] = {0};              /* 25 per time; kext 4 (T89)
                                                 would read maginput[25*i]
                                                 = Kp x 10 (Kp 2 is 20) */
  double lm[2], lstar[2], blocal[2], bmin[2], xj[2], mlt[2];
  void *argv[] = {&ntime, &kext, options, &sysaxes, iyr, idoy, ut,
                  alt, lat, lon, maginput, lm, lstar, blocal, bmin, xj, mlt};
  int i;
  make_lstar_(17, argv);
  for (i = 0; i < ntime; i++)
    printf("Lm %.6f  L* %.6f  B %.3f nT  Bmin %.3f nT  I %.6f Re  MLT %.3f h\n",
           lm[i], lstar[i], blocal[i], bmin[i], xj[i], mlt[i]);
  return 0;
}
