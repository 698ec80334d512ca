// libFuzzer target: the three readers of the coordinate file "Lokalt
// nullpunkt.txt" over arbitrary files. Every number they give back is finite,
// and a bad number leaves nothing to be used.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "CoordSystem.h"

namespace {

const std::string& FilePath()
{
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz-coordfile-" +
           std::to_string(static_cast<long>(::getpid())) + ".txt";
  }();
  return path;
}

void Check(bool condition)
{
  if (!condition)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  FILE* f = std::fopen(FilePath().c_str(), "wb");
  if (f == nullptr)
    return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const IO::Location file(FilePath().c_str(), CC_UTF8);

  CoordSystemGeoRef geo;
  const CoordSystemReadResult result = ReadCoordSystemGeoRef(file, geo);
  Check(result != CoordSystemReadResult::CannotOpen);
  Check(std::isfinite(geo.latitude) && std::isfinite(geo.longitude) && std::isfinite(geo.easting) &&
        std::isfinite(geo.northing));

  double x = 1.0, y = 1.0;
  ReadCoordSystemOrigo(file, x, y);
  Check(std::isfinite(x) && std::isfinite(y));

  GS::UniString height, projection, zone;
  ReadCoordSystemData(file, height, projection, zone);
  std::remove(FilePath().c_str());
  return 0;
}
