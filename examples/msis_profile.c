/* NRLMSISE-00 at three altitudes above one place and time (60 N, 70 W,
 * day 172, 29000 s UT), F10.7 150, daily Ap 4. */
#include <stdio.h>
#include <kest.h>

int main(void) {
  int ntime = 3, whichAp = 1;           /* daily Ap (2: the 3-hour history) */
  int idoy[3] = {172, 172, 172};
  double ut[3] = {29000, 29000, 29000}; /* seconds of the day */
  double alt[3] = {50, 120, 400};       /* km */
  double lat[3] = {60, 60, 60};         /* geodetic latitude */
  double lon[3] = {-70, -70, -70};
  double f107a[3] = {150, 150, 150};    /* 81-day mean F10.7 */
  double f107[3] = {150, 150, 150};     /* F10.7 of the previous day */
  double ap[7 * 3];                     /* ap(7, ntime): daily Ap, history */
  double density[9 * 3];                /* He O N2 O2 Ar rho H N anomalous-O */
  double temp[2 * 3];                   /* exospheric, at the altitude */
  void *argv[] = {&ntime, &whichAp, idoy, ut, alt, lat, lon,
                  f107a, f107, ap, density, temp};
  int i;
  for (i = 0; i < 7 * 3; i++) ap[i] = 4.0;
  nrlmsise00_idl_(12, argv);
  for (i = 0; i < ntime; i++)
    printf("%5.1f km  rho %.4e g/cm3  N2 %.4e  O %.4e cm-3  T %7.2f K\n",
           alt[i], density[9 * i + 5], density[9 * i + 2], density[9 * i + 1],
           temp[2 * i + 1]);
  return 0;
}
