#include <stdio.h>
#include <kest.h>
int main(void) {             /* two points of one orbit, in time order */
  int ntime = 2, kext = 5, sysaxes = 0, options[5] = {1, 0, 0, 0, 0}, i;
  int iyr[2] = {2005, 2005}, idoy[2] = {100, 100};
  double ut[2] = {43200.0, 46800.0};
  double alt[2] = {20000.0, 20600.0}, lat[2] = {10.0, 11.0}, lon[2] = {30.0, 37.0};
  /* maginput holds 25 values per time, all zero for both points. */
  double maginput[25 * 2] = {0};  /* kext 4 (T89) reads maginput[25*i] = Kp x 10 */
  double lm[2], lstar[2], blocal[2], bmin[2], xj[2], mlt[2];
  /* Scalars are passed by address and arrays by their first element, in the entry's order of 17
     arguments. */
  void *argv[] = {&ntime, &kext, options, &sysaxes, iyr, idoy, ut, alt, lat, lon,
                  maginput, lm, lstar, blocal, bmin, xj, mlt};
  make_lstar_(17, argv);
  for (i = 0; i < ntime; i++)
    printf("Lm %.6f  L* %.6f  B %.3f nT  Bmin %.3f nT  I %.6f Re  MLT %.3f h\n",
           lm[i], lstar[i], blocal[i], bmin[i], xj[i], mlt[i]);
}
