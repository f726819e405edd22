// The published AE8/AP8 map files (data/ae8ap8/ of the project) read with
// their own record layout, and what the maps' documentation gives for each:
// the header words, the word counts and the tabulated energies.
#ifndef KEST_TEST_AE8AP8_MAP_FILES_HPP
#define KEST_TEST_AE8AP8_MAP_FILES_HPP

#include <fstream>
#include <string>
#include <vector>

#include "radiation/ae8ap8_maps.hpp"

namespace ae8ap8_test {

// The words of a published map file, header first, read with the file's own
// record layout (one blank, then fields of 6 characters).
inline std::vector<int> file_words(const std::string& name) {
  std::ifstream in(std::string(KEST_SOURCE_DIR) + "/data/ae8ap8/" + name);
  std::vector<int> w;
  std::string line;
  while (std::getline(in, line))
    for (std::size_t p = 1; p + 6 <= line.size(); p += 6) w.push_back(std::stoi(line.substr(p, 6)));
  return w;
}

// Equatorial log flux G of the L block at stored L and the energy block at
// stored energy of a published map file (0 when absent).
inline int map_node(const std::string& file, int stored_e, int stored_l) {
  const std::vector<int> w = file_words(file);
  const int* b = w.data() + 8;
  for (int o = 0; b[o] != 0; o += b[o]) {
    if (b[o + 1] != stored_e) continue;
    for (int p = o + 2; p < o + b[o]; p += b[p])
      if (b[p + 1] == stored_l) return b[p + 2];
  }
  return 0;
}

struct MapCase {
  const char* file;
  const int* words;
  int size;          // header + map words as compiled
  int header[8];     // as compiled
  int file_word8;    // header word 8 of the published file
  double emev[20];   // tabulated energies, MeV
  int nenergy;
  int stored_above;  // AE8: the last five energies are stored one unit low
};

inline const MapCase kMaps[] = {
    {"ae8min.asc", kest::ae8ap8::elemin, 13176, {8, 4, 1964, 6400, 2100, 1024, 1024, 13168}, 13168,
     {0.04, 0.1, 0.25, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7}, 18, 13},
    {"ae8max.asc", kest::ae8ap8::elemax, 13556, {7, 4, 1970, 6400, 2100, 1024, 1024, 13548}, 13548,
     {0.04, 0.1, 0.25, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7}, 18, 13},
    {"ap8min.asc", kest::ae8ap8::promin, 16590, {2, 4, 1964, 100, 2048, 2048, 1024, 16582}, 16584,
     {0.1, 0.2, 0.4, 0.6, 0.8, 1, 2, 4, 6, 8, 10, 15, 20, 30, 50, 60, 80, 100, 200, 400}, 20, 20},
    {"ap8max.asc", kest::ae8ap8::promax, 16299, {2, 4, 1970, 100, 2048, 2048, 1024, 16291}, 16296,
     {0.1, 0.2, 0.4, 0.6, 0.8, 1, 2, 4, 6, 8, 10, 15, 20, 30, 50, 60, 80, 100, 200, 400}, 20, 20},
};

}  // namespace ae8ap8_test

#endif
