/*
 * Packs pointers to the AE8/AP8 flux entry's eight arguments, for two (L, B/B0) points and two
 * energies, then prints the integral flux for each point and energy.
 */
#include <stdio.h>
#include <kest.h>
static double flux[KEST_MAX_ENERGIES][KEST_MAX_TIMES];  /* flux(100000, 25) */

int main(void) {
  int ntime = 2, whichm = 2, whatf = 3, nene = 2, i, k;  /* AE8 MAX, integral */
  double energy[KEST_MAX_ENERGIES][2] = {{0.5, 0.0}, {2.71, 0.0}};  /* MeV */
  double bbo[2] = {6.8143, 1.0}, lm[2] = {3.4309, 4.5};           /* B/B0, L */
  void *argv[] = {&ntime, &whichm, &whatf, &nene, energy, bbo, lm, flux};
  get_ae8_ap8_flux_idl_(8, argv);
  /* The printing loop reads flux[k][i], energy k at point i, and stops at ntime and nene. */
  for (i = 0; i < ntime; i++)
    for (k = 0; k < nene; k++)
      printf("L %.4f  B/B0 %.4f  E > %.2f MeV  %.4e /cm2/s\n",
             lm[i], bbo[i], energy[k][0], flux[k][i]);
}
