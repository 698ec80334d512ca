// GX::Image: the picture type and size from the first bytes of a file.
#include "GX/GXImage.hpp"
#include <algorithm>
#include <vector>
#include "InputOutput/File.hpp"
#include "Internal/FileTypes.hpp"

namespace GX {

namespace {

// Enough for the header of every format, and for the markers that stand
// before a JPEG frame header in ordinary files (EXIF thumbnails included).
constexpr USize HeadBytes = 256 * 1024;

UInt32 Be16(const unsigned char* p) { return (UInt32(p[0]) << 8) | p[1]; }
UInt32 Le16(const unsigned char* p) { return UInt32(p[0]) | (UInt32(p[1]) << 8); }
UInt32 Be32(const unsigned char* p) { return (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | p[3]; }

// Walks the markers to the first frame header (SOFn).
bool JpegSize(const unsigned char* d, std::size_t n, UInt32* width, UInt32* height) {
  std::size_t pos = 2;
  while (pos + 4 <= n) {
    if (d[pos] != 0xFF) return false;
    unsigned char marker = d[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
      pos += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // end, or scan data before a frame
    UInt32 length = Be16(d + pos + 2);
    if (length < 2) return false;
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (pos + 9 > n) return false;
      *height = Be16(d + pos + 5);
      *width = Be16(d + pos + 7);
      return true;
    }
    pos += 2 + length;
  }
  return false;
}

}  // namespace

Image::Image(const IO::Location& location) {
  IO::File file(location);
  if (file.GetStatus() != NoError || file.Open(IO::File::ReadMode) != NoError) return;
  std::vector<unsigned char> head(HeadBytes);
  USize got = 0;
  file.ReadBin(reinterpret_cast<char*>(head.data()), HeadBytes, &got);
  file.Close();
  const unsigned char* d = head.data();
  static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (got >= 8 && std::equal(png, png + 8, d)) {
    typeId_ = fwinternal::BuiltInTypeId(fwinternal::BuiltInType::Png);
    if (got >= 24 && Be32(d + 12) == 0x49484452) {  // "IHDR"
      width_ = Be32(d + 16);
      height_ = Be32(d + 20);
    }
  } else if (got >= 6 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F' && d[3] == '8' && (d[4] == '7' || d[4] == '9') &&
             d[5] == 'a') {
    typeId_ = fwinternal::BuiltInTypeId(fwinternal::BuiltInType::Gif);
    if (got >= 10) {
      width_ = Le16(d + 6);
      height_ = Le16(d + 8);
    }
  } else if (got >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) {
    typeId_ = fwinternal::BuiltInTypeId(fwinternal::BuiltInType::Jpeg);
    JpegSize(d, got, &width_, &height_);
  }
}

}  // namespace GX
