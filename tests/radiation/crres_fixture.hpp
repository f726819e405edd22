// Scratch directory and synthetic-table values shared by the CRRES tests (the
// published tables are not shipped, so the tests write tables of their own).
#ifndef KEST_TEST_CRRES_FIXTURE_HPP
#define KEST_TEST_CRRES_FIXTURE_HPP

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace crres_test {

// A fresh directory under /tmp, removed with everything in it; path ends in
// "/" so that it serves as the tables' path prefix.
struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/kest_crres_XXXXXX";
    const char* d = mkdtemp(tmpl);
    path = std::string(d ? d : "/tmp/kest_crres_failed") + "/";
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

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

}  // namespace crres_test

#endif
