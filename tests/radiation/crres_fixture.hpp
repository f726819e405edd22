// Table folders and synthetic-table values shared by the CRRES tests (the
// published tables are not shipped, so the tests write tables of their own).
#ifndef KEST_TEST_CRRES_FIXTURE_HPP
#define KEST_TEST_CRRES_FIXTURE_HPP

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "support.hpp"

namespace crres_test {

// A fresh scratch folder for the table files of one test; path ends in "/"
// so that it serves as the tables' path prefix.
struct TableDir {
  kest_test::ScratchDir dir;
  std::string path = dir.path + "/";
};

// The names of the ten table files by model number 1..10.
inline const char* table_file(int model) {
  static const char* const names[] = {"",
                                      "crrespro_quiet.txt",
                                      "crrespro_active.txt",
                                      "crresele_Average.txt",
                                      "crresele_Worst_case.txt",
                                      "crresele_Ap1.txt",
                                      "crresele_Ap2.txt",
                                      "crresele_Ap3.txt",
                                      "crresele_Ap4.txt",
                                      "crresele_Ap5.txt",
                                      "crresele_Ap6.txt"};
  return names[model];
}

// The value a synthetic table stores for energy ie, B/B0 cell ib and L cell
// il (all 1-based): each cell's value names the cell, so a lookup shows
// which cell it read.
inline double code(int ie, int ib, int il) { return ie * 1e6 + ib * 1e3 + il; }

// A table file of ne energies x ncells L cells in the "(34(D9.3,1x))" record
// layout: 34 fields per record, each the 9 characters field(ie, ib, il) gives
// and one blank, energy outer and L cell inner. records >= 0 stops after that
// many records (a short file).
inline void write_table(const std::string& file, int ne, int ncells,
                        const std::function<std::string(int, int, int)>& field, int records = -1) {
  std::ofstream out(file);
  int written = 0;
  for (int ie = 1; ie <= ne; ++ie)
    for (int il = 1; il <= ncells; ++il) {
      if (records >= 0 && written == records) return;
      for (int ib = 1; ib <= 34; ++ib) out << field(ie, ib, il) << ' ';
      out << '\n';
      ++written;
    }
}

// The field of an index table: the cell's code as a 9-character number.
inline std::string code_field(int ie, int ib, int il) {
  char s[16];
  std::snprintf(s, sizeof s, "%8d.", static_cast<int>(code(ie, ib, il)));
  return s;
}

// A table of smooth positive values, falling with energy and B/B0 and
// scaled per file, in the exponent form of the field ("1.234E+05").
inline void write_smooth_table(const std::string& file, int ne, int ncells, double scale) {
  write_table(file, ne, ncells, [scale](int ie, int ib, int il) {
    char s[16];
    std::snprintf(s, sizeof s, "%9.3E", scale * std::pow(10.0, 5.0 - 0.15 * ie - 0.04 * ib + 0.02 * il));
    return std::string(s);
  });
}

}  // namespace crres_test

#endif
