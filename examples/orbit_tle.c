#include <stdio.h>
#include <string.h>
#include <kest.h>
int main(void) {          /* run from the top of the source tree */
  int runtype = 1, n = 0;                       /* the first set, one window */
  double start = 0.0, stop = 0.0, step = 600.0; /* s; stop <= start: one day */
  char in[] = "examples/delta1deb.tle", out[] = "orbit.txt", line[128];
  int in_len = (int)strlen(in), out_len = (int)strlen(out);
  void *argv[] = {&runtype, &start, &stop, &step, in, &in_len, out, &out_len};
  FILE *f;
  sgp4_tle_(8, argv);
  if ((f = fopen(out, "r")) == NULL) return 1;
  while (fgets(line, sizeof line, f) != NULL)
    if (n++ < 3) fputs(line, stdout);
  fclose(f);
  printf("%d lines\n", n);
}
