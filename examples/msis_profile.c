/*
 * Evaluates NRLMSISE-00 through nrlmsise00_idl_ at 50, 120 and 400 km over one place and time,
 * printing densities and temperature per altitude.
 */
#include <stdio.h>
#include <kest.h>
int main(void) {                        /* 60 N, 70 W, day 172, 29000 s UT */
  int ntime = 3, whichAp = 1, i;        /* daily Ap (2: the 3-hour history) */
  int idoy[3] = {172, 172, 172};
  double ut[3] = {29000, 29000, 29000}, alt[3] = {50, 120, 400};  /* s, km */
  double lat[3] = {60, 60, 60}, lon[3] = {-70, -70, -70};
  double f107a[3] = {150, 150, 150}, f107[3] = {150, 150, 150};
  double ap[7 * 3], density[9 * 3], temp[2 * 3];  /* ap(7,n), (9,n), (2,n) */
  void *argv[] = {&ntime, &whichAp, idoy, ut, alt, lat, lon,
                  f107a, f107, ap, density, temp};
  /* Every input ap value, seven per point, is set to 4 before the call. */
  for (i = 0; i < 7 * 3; i++) ap[i] = 4.0;
  nrlmsise00_idl_(12, argv);
  /* Point i's outputs begin at density[9 i] and temp[2 i], so point 1's rho is density[14]. */
  for (i = 0; i < ntime; i++)
    printf("%5.1f km  rho %.4e g/cm3  N2 %.4e  O %.4e cm-3  T %7.2f K\n",
           alt[i], density[9 * i + 5], density[9 * i + 2], density[9 * i + 1],
           temp[2 * i + 1]);
}
