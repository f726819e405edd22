/* One day of an orbit from a two-line element file, every 600 s, written to
 * orbit.txt (run from the top of the source tree); prints its first lines. */
#include <stdio.h>
#include <string.h>
#include <kest.h>

int main(void) {
  int runtype = 1;                              /* the first set, over a window */
  double start = 0.0, stop = 0.0, step = 600.0; /* s; stop <= start: one day */
  char in[] = "examples/delta1deb.tle", out[] = "orbit.txt";
  int in_len = (int)strlen(in), out_len = (int)strlen(out);
  void *argv[] = {&runtype, &start, &stop, &step, in, &in_len, out, &out_len};
  char line[128];
  int n = 0;
  FILE *f;
  sgp4_tle_(8, argv);
  f = fopen(out, "r");
  if (f == NULL) return 1;
  while (fgets(line, sizeof line, f) != NULL)
    if (n++ < 3) fputs(line, stdout);
  fclose(f);
  printf("%d lines\n", n);
  return 0;
}
