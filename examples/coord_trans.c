/*
 * Converts one GDZ point to GEO and GSM at one time with two coord_trans_ calls, each given its
 * own seven-pointer argument array.
 */
#include <stdio.h>
#include <kest.h>
int main(void) {
  int gdz = 0, geo = 1, gsm = 2, iyr = 2005, idoy = 100;
  double ut = 43200.0, x[3] = {20000.0, 10.0, 30.0};  /* GDZ: alt km, lat, lon */
  double xgeo[3], xgsm[3];
  void *a1[] = {&gdz, &geo, &iyr, &idoy, &ut, x, xgeo};
  void *a2[] = {&gdz, &gsm, &iyr, &idoy, &ut, x, xgsm};
  coord_trans_(7, a1);
  coord_trans_(7, a2);
  printf("GEO %.6f %.6f %.6f Re\nGSM %.6f %.6f %.6f Re\n",
         xgeo[0], xgeo[1], xgeo[2], xgsm[0], xgsm[1], xgsm[2]);
}
