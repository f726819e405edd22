#include <stdio.h>
#include <kest.h>
int main(void) {            /* IGRF + Olson-Pfitzer quiet, 10 April 2005 12:00 UT */
  int kext = 5, options[5] = {0, 0, 0, 0, 0}, sysaxes = 0;  /* sysaxes 0: GDZ */
  int iyr = 2005, idoy = 100;
  double ut = 43200.0, alt = 20000.0, lat = 10.0, lon = 30.0; /* km, deg, deg */
  double maginput[25] = {0}, b[3], bmag;     /* kext 5 reads no maginput */
  void *argv[] = {&kext, options, &sysaxes, &iyr, &idoy, &ut,
                  &alt, &lat, &lon, maginput, b, &bmag};
  get_field_(12, argv);
  printf("B (GEO) %.3f %.3f %.3f nT, |B| %.3f nT\n", b[0], b[1], b[2], bmag);
}
