/*
 * Turns an RGB image into a complete JPEG byte stream. EncodeJpeg writes the headers and tables,
 * then cuts the image into 8 by 8 blocks, converts them to YCbCr and passes each to the BlockCoder
 * of its component. That transforms, quantises and Huffman-codes the block into a BitOut, which
 * appends to the same vector as the headers. The headers must therefore be finished before the
 * first block, and the bits flushed before the end marker.
 */
#include "JpegWriter.h"

#include <algorithm>
#include <cmath>

namespace sample {
namespace {

// Maps a position in the zigzag scan to a natural index, row * 8 + column: position 2 gives 8,
// which is row 1, column 0.
const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The example tables of the JPEG standard, in natural order.
const int kLumaQuant[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const int kChromaQuant[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The standard Huffman tables: code counts by length 1 to 16, then the symbols.
struct HuffSpec {
  std::uint8_t counts[16];
  // Must hold as many entries as the counts add up to, since HuffCodes walks it with one running
  // index.
  std::vector<std::uint8_t> symbols;
};

const HuffSpec kLumaDc = {{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffSpec kChromaDc = {{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
// An AC symbol holds the number of zeros skipped in its high four bits and the size of the next
// coefficient in its low four. 0x00 ends a block and 0xF0 stands for sixteen zeros.
const HuffSpec kLumaAc = {
    {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
    {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
     0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
     0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
     0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
     0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
     0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
     0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
     0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
     0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};
const HuffSpec kChromaAc = {
    {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
    {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
     0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
     0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
     0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
     0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
     0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
     0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
     0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
     0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};

// Code and length of every symbol, assigned in canonical order.
struct HuffCodes {
  std::uint16_t code[256] = {};
  // Stays 0 for a symbol that the table does not list.
  std::uint8_t length[256] = {};
  explicit HuffCodes(const HuffSpec& spec)
  {
    std::uint16_t next = 0;
    std::size_t k = 0;
    for (int len = 1; len <= 16; ++len) {
      for (int i = 0; i < spec.counts[len - 1]; ++i, ++k) {
        code[spec.symbols[k]] = next++;
        length[spec.symbols[k]] = static_cast<std::uint8_t>(len);
      }
      // Codes of one length count upwards, and a zero bit is appended on moving to the next
      // length. For kLumaDc the single 2-bit code is 00, the five 3-bit codes are 010 to 110, and
      // the 4-bit code is 1110.
      next = static_cast<std::uint16_t>(next << 1);
    }
  }
};

class BitOut {
public:
  explicit BitOut(std::vector<unsigned char>& out) : out_(out) {}
  // Writes the low count bits, highest first, and ignores those above them. A count of 0 writes
  // nothing, which a zero DC difference relies on. Bits short of a full byte wait in acc_ for the
  // next call.
  void Put(std::uint32_t bits, int count)
  {
    for (int i = count - 1; i >= 0; --i) {
      acc_ = static_cast<std::uint8_t>((acc_ << 1) | ((bits >> i) & 1u));
      if (++filled_ == 8) {
        out_.push_back(acc_);
        if (acc_ == 0xFF)
          out_.push_back(0x00);  // stuffing, so that no marker appears in the data
        acc_ = 0;
        filled_ = 0;
      }
    }
  }
  // Needed once, after the last block, or up to seven waiting bits would be lost. With 3 bits
  // waiting it adds five ones; on a byte boundary it adds nothing.
  void Flush()
  {
    if (filled_ > 0)
      Put(0x7F, 8 - filled_);  // pad with one-bits
  }

private:
  std::vector<unsigned char>& out_;
  std::uint8_t acc_ = 0;
  int filled_ = 0;
};

void Marker(std::vector<unsigned char>& out, std::uint8_t code) { out.insert(out.end(), {0xFF, code}); }
// High byte first, as JPEG requires: 17 becomes 00 11 in hexadecimal. The field holds 0 to 65535.
void U16(std::vector<unsigned char>& out, int v)
{
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}

void ScaledTable(const int* base, int quality, int* table)
{
  // Quality must be at least 1 here, because it divides. Quality 50 gives 100 and leaves the base
  // table unchanged; 75 gives 50, turning 16 into 8; 100 gives 0, and the clamp then raises every
  // entry to 1, so that no division by zero follows.
  const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  for (int i = 0; i < 64; ++i)
    table[i] = std::clamp((base[i] * scale + 50) / 100, 1, 255);
}

void HuffmanTable(std::vector<unsigned char>& out, int classAndId, const HuffSpec& spec)
{
  Marker(out, 0xC4);
  // The length counts its own two bytes, the class and id byte, the 16 counts and the symbols: 31
  // for the 12 symbols of kLumaDc.
  U16(out, 2 + 1 + 16 + static_cast<int>(spec.symbols.size()));
  out.push_back(static_cast<unsigned char>(classAndId));
  out.insert(out.end(), spec.counts, spec.counts + 16);
  out.insert(out.end(), spec.symbols.begin(), spec.symbols.end());
}

// The number of bits of a coefficient and its bits as the standard codes them.
int Magnitude(int v) { int n = 0; for (int a = v < 0 ? -v : v; a > 0; a >>= 1) ++n; return n; }
// A negative value is stored with a leading 0 bit, which tells it from a positive one: with n = 3,
// 5 is 101 and -5 becomes -5 + 8 - 1 = 2, or 010.
std::uint32_t Bits(int v, int n) { return static_cast<std::uint32_t>(v < 0 ? v + (1 << n) - 1 : v); }

// Codes the blocks of one component. Each component needs its own object, because the DC value is
// carried from block to block.
class BlockCoder {
public:
  BlockCoder(const int* quant, const HuffSpec& dc, const HuffSpec& ac) : quant_(quant), dc_(dc), ac_(ac) {}

  void Code(const float* samples, BitOut& bits)
  {
    int q[64];
    for (int v = 0; v < 8; ++v)
      for (int u = 0; u < 8; ++u) {
        double sum = 0.0;
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x)
            sum += samples[y * 8 + x] * Cos(x, u) * Cos(y, v);
        // Together with the factor 0.25 this makes the transform orthonormal. A flat block of 10
        // sums to 640 and gives a DC of 0.25 * 0.5 * 640 = 80, or 5 after division by 16.
        const double cu = u == 0 ? std::sqrt(0.5) : 1.0;
        const double cv = v == 0 ? std::sqrt(0.5) : 1.0;
        q[v * 8 + u] = static_cast<int>(std::lround(0.25 * cu * cv * sum / quant_[v * 8 + u]));
      }

    // Only the change from the component's previous block is coded, so blocks must arrive in scan
    // order. The first one is compared with 0.
    const int diff = q[0] - previousDc_;
    previousDc_ = q[0];
    const int dcBits = Magnitude(diff);
    bits.Put(dc_.code[dcBits], dc_.length[dcBits]);
    bits.Put(Bits(diff, dcBits), dcBits);

    int run = 0;
    for (int k = 1; k < 64; ++k) {
      const int c = q[kZigzag[k]];
      if (c == 0) {
        ++run;
        continue;
      }
      // The run has four bits in the symbol, so longer ones are split: 35 zeros become two 0xF0
      // codes and a run of 3. This waits for a nonzero coefficient, as trailing zeros need no such
      // codes.
      for (; run >= 16; run -= 16)
        bits.Put(ac_.code[0xF0], ac_.length[0xF0]);
      const int n = Magnitude(c);
      const int symbol = (run << 4) | n;
      bits.Put(ac_.code[symbol], ac_.length[symbol]);
      bits.Put(Bits(c, n), n);
      run = 0;
    }
    // Left out when the last coefficient is nonzero, since the decoder then already has all 64.
    if (run > 0)
      bits.Put(ac_.code[0x00], ac_.length[0x00]);  // end of block
  }

private:
  static double Cos(int x, int u) { return std::cos((2 * x + 1) * u * 3.14159265358979323846 / 16.0); }

  // Not owned; the table must outlive the coder.
  const int* quant_;
  HuffCodes dc_;
  HuffCodes ac_;
  int previousDc_ = 0;
};

}  // namespace

std::vector<unsigned char> EncodeJpeg(const RgbImage& image, int quality)
{
  quality = std::clamp(quality, 1, 100);
  int luma[64];
  int chroma[64];
  ScaledTable(kLumaQuant, quality, luma);
  ScaledTable(kChromaQuant, quality, chroma);

  std::vector<unsigned char> out;
  Marker(out, 0xD8);
  Marker(out, 0xE0);  // JFIF 1.1, no density, no thumbnail
  U16(out, 16);
  out.insert(out.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  for (int id = 0; id < 2; ++id) {
    const int* table = id == 0 ? luma : chroma;
    Marker(out, 0xDB);
    U16(out, 67);
    out.push_back(static_cast<unsigned char>(id));
    // The tables are kept in natural order, but the file wants them in zigzag order.
    for (int k = 0; k < 64; ++k)
      out.push_back(static_cast<unsigned char>(table[kZigzag[k]]));
  }
  Marker(out, 0xC0);
  U16(out, 17);
  out.push_back(8);
  U16(out, image.height);
  U16(out, image.width);
  out.push_back(3);
  out.insert(out.end(), {1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
  HuffmanTable(out, 0x00, kLumaDc);
  HuffmanTable(out, 0x10, kLumaAc);
  HuffmanTable(out, 0x01, kChromaDc);
  HuffmanTable(out, 0x11, kChromaAc);
  Marker(out, 0xDA);
  U16(out, 12);
  out.insert(out.end(), {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});

  // Cb and Cr use the same tables but separate coders, so that their DC values do not mix.
  BlockCoder coders[3] = {{luma, kLumaDc, kLumaAc}, {chroma, kChromaDc, kChromaAc}, {chroma, kChromaDc, kChromaAc}};
  BitOut bits(out);
  for (int by = 0; by < image.height; by += 8)
    for (int bx = 0; bx < image.width; bx += 8) {
      float blocks[3][64];
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          // Edge blocks repeat the last row and column.
          const int px = std::min(bx + x, image.width - 1);
          const int py = std::min(by + y, image.height - 1);
          // The image must hold width * height * 3 bytes. The cast widens the product before it
          // can overflow an int.
          const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(py) * image.width + px) * 3];
          const float r = p[0], g = p[1], b = p[2];
          // Luma is shifted from 0 to 255 down to -128 to 127. Chroma is already centred on zero,
          // and its weights add up to 0, so grey pixels give none.
          blocks[0][y * 8 + x] = 0.299f * r + 0.587f * g + 0.114f * b - 128.0f;
          blocks[1][y * 8 + x] = -0.168736f * r - 0.331264f * g + 0.5f * b;
          blocks[2][y * 8 + x] = 0.5f * r - 0.418688f * g - 0.081312f * b;
        }
      // One block of each component in turn, in the order the scan header lists them.
      for (int c = 0; c < 3; ++c)
        coders[c].Code(blocks[c], bits);
    }
  bits.Flush();
  Marker(out, 0xD9);
  return out;
}

}  // namespace sample
