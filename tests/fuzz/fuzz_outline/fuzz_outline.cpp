// libFuzzer target: the site outline reader over arbitrary "Area.json" files.
// Whatever the file holds, the reader ends with an outline of finite points.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "ACAPinc.h"
#include "SiteOutline.h"

// The kit's add-on record names the four entry points; this program is no add-on.
extern "C" {
API_AddonType CheckEnvironment(API_EnvirParams*) { return APIAddon_DontRegister; }
GSErrCode RegisterInterface(void) { return NoError; }
GSErrCode Initialize(void) { return NoError; }
GSErrCode FreeData(void) { return NoError; }
}

namespace {

const std::string& FilePath()
{
  static const std::string path = [] {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz-outline-" +
           std::to_string(static_cast<long>(::getpid())) + ".json";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  FILE* f = std::fopen(FilePath().c_str(), "wb");
  if (f == nullptr)
    return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  const GS::Array<API_Coord> outline = ReadOutline(IO::Location(FilePath().c_str(), CC_UTF8));
  for (const API_Coord& point : outline)
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
      std::abort();
  std::remove(FilePath().c_str());
  return 0;
}
