/* Drift-shell splitting: L* of particles of local pitch angle 90, 60 and
 * 30 degrees at one point. Lm, Lstar, Bmirr and XJ have a leading dimension
 * of 100000 whatever ntime is: entry (time i, pitch angle k) at [k][i]. */
#include <stdio.h>
#include <kest.h>

static double lm[3][KEST_MAX_TIMES], lstar[3][KEST_MAX_TIMES];
static double bmirr[3][KEST_MAX_TIMES], xj[3][KEST_MAX_TIMES];

int main(void) {
  int ntime = 1, nipa = 3, kext = 5, sysaxes = 0;   /* GDZ */
  int options[5] = {1, 0, 0, 0, 0};
  int iyr = 2005, idoy = 100;
  double ut = 43200.0, alt = 20000.0, lat = 10.0, lon = 30.0;
  double alpha[3] = {90.0, 60.0, 30.0};             /* degrees */
  double maginput[25] = {0}, bmin, mlt;
  void *argv[] = {&ntime, &nipa, &kext, options, &sysaxes, &iyr, &idoy, &ut,
                  &alt, &lat, &lon, alpha, maginput,
                  lm, lstar, bmirr, &bmin, xj, &mlt};
  int k;
  make_lstar_shell_splitting_(19, argv);
  for (k = 0; k < nipa; k++)
    printf("alpha %4.1f  Lm %.6f  L* %.6f  Bmirr %9.3f nT\n",
           alpha[k], lm[k][0], lstar[k][0], bmirr[k][0]);
  printf("Bmin %.3f nT  MLT %.3f h\n", bmin, mlt);
  return 0;
}
