// A baseline JPEG encoder (JFIF, 8-bit YCbCr without subsampling, the standard
// Huffman tables), enough for the small orthophoto of the sample delivery.
#pragma once
#include <cstdint>
#include <vector>

namespace sample {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows from the top, three bytes a pixel
};

// Quality 1 to 100 scales the standard quantisation tables as libjpeg does.
std::vector<unsigned char> EncodeJpeg(const RgbImage& image, int quality);

}  // namespace sample
