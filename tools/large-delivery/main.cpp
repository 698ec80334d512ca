// make_large_delivery [--unindexed] OUTPUT.zip [NAME]
//
// Writes a map delivery of the size of a real town area as a zip archive laid
// out as the map service delivers it, the same bytes at every run: 253,011
// terrain points in 8 indexed tiles (with --unindexed, every face with three
// vertices of its own, each point stored about six times), 16 roads of about
// 23,000 vertices, 10 lakes of about 13,000 vertices, 400 houses of 2,500 faces
// in 50 materials, 2,000 trees, 504 lamps and 100 benches, a base map of
// 200,000 entities and an orthophoto of 2000 x 1500 pixels. The archive's base
// name becomes the project's name when it is unpacked; NAME, the same by
// default, is written into the site outline. Not kept in the repository: the
// import benchmark (bench/import) writes it when it runs.
#include <cstdio>
#include <cstring>
#include <string>
#include "LargeDelivery.h"
#include "ZipWriter.h"

int main(int argc, char** argv)
{
  int first = 1;
  bool indexed = true;
  if (argc > 1 && std::strcmp(argv[1], "--unindexed") == 0) {
    indexed = false;
    ++first;
  }
  const int left = argc - first;
  if (left < 1 || left > 2) {
    std::fprintf(stderr, "usage: make_large_delivery [--unindexed] OUTPUT.zip [NAME]\n");
    return 2;
  }
  const std::string output = argv[first];
  const std::string name = left == 2 ? argv[first + 1] : sample::ArchiveBaseName(output);
  std::string error;
  if (!sample::WriteZip(output, large::LargeDelivery(name, indexed), error)) {
    std::fprintf(stderr, "make_large_delivery: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
