// make_sample_delivery OUTPUT.zip [NAME]
//
// Writes a small map delivery of a town area (terrain, buildings, roads, a
// fence, objects, a pond, trees, base map, site outline, coordinate file and
// orthophoto) as a zip archive laid out as the map service delivers it. The
// archive's base name becomes the project's name when it is unpacked; NAME,
// the same by default, is written into the site outline.
#include <cstdio>
#include <string>
#include "SampleDelivery.h"
#include "ZipWriter.h"

int main(int argc, char** argv)
{
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_sample_delivery OUTPUT.zip [NAME]\n");
    return 2;
  }
  const std::string output = argv[1];
  const std::string name = argc == 3 ? argv[2] : sample::ArchiveBaseName(output);
  std::string error;
  if (!sample::WriteZip(output, sample::SampleDelivery(name), error)) {
    std::fprintf(stderr, "make_sample_delivery: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
