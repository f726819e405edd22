/* The field at a point: IGRF plus the Olson-Pfitzer quiet model, 20000 km
 * above 10 N, 30 E, on 10 April 2005 (day 100) at 12:00 UT. */
#include <stdio.h>
#include <kest.h>

int main(void) {
  int kext = 5;                      /* Olson-Pfitzer quiet: reads no maginput */
  int options[5] = {0, 0, 0, 0, 0};  /* options(5) = 0: IGRF */
  int sysaxes = 0;                   /* GDZ: altitude (km), latitude, longitude */
  int iyr = 2005, idoy = 100;
  double ut = 43200.0;               /* seconds of the day */
  double alt = 20000.0, lat = 10.0, lon = 30.0;
  double maginput[25] = {0};
  double b[3], bmag;
  void *argv[] = {&kext, options, &sysaxes, &iyr, &idoy, &ut,
                  &alt, &lat, &lon, maginput, b, &bmag};
  get_field_(12, argv);              /* the core get_field1_ takes the same */
  printf("B (GEO) %.3f %.3f %.3f nT, |B| %.3f nT\n", b[0], b[1], b[2], bmag);
  return 0;
}
