/*
 * Reads bytes, texts and little-endian numbers from a vector in memory. The reads with a `pos`
 * leave the position behind their value, and ReadOne and ReadBytes go on from there. The range is
 * checked before the data is touched, and apart from ReadString a failing read leaves the position
 * alone.
 */
#include "byteReader.h"

#include <cstring>
#include "littleEndian.h"

namespace {

// Positions are 32-bit: bytes past the last position that one can name are out of reach.
std::uint64_t ReachableSize(const std::vector<unsigned char>& bytes)
{
  const std::uint64_t size = bytes.size();
  return size < 0xFFFFFFFFull ? size : 0xFFFFFFFFull;
}

}  // namespace

ByteReader::ByteReader(const std::vector<unsigned char>& bytes) : data(&bytes) {}

bool ByteReader::Fits(std::uint32_t pos, std::uint32_t n) const
{
  // In 32 bits, position 0xFFFFFFFF plus 1 would wrap to 0 and pass.
  return static_cast<std::uint64_t>(pos) + n <= ReachableSize(*data);
}

bool ByteReader::ReadOne(std::uint8_t& out)
{
  if (!Fits(position, 1))
    return false;
  out = (*data)[position];
  ++position;
  return true;
}

bool ByteReader::ReadBytes(std::uint8_t* out, std::uint32_t n)
{
  if (!Fits(position, n))
    return false;
  // An empty vector may give a null data(), which memcpy must not get even for 0 bytes.
  if (n > 0)
    std::memcpy(out, data->data() + position, n);
  position += n;
  return true;
}

bool ByteReader::ReadString(std::string& out, std::uint32_t pos)
{
  // Unlike the number reads, this moves the position even when it fails: to `pos` when that is
  // past the data, to the end when no zero byte follows.
  position = pos;
  out.clear();
  const std::uint64_t size = ReachableSize(*data);
  if (position >= size)
    return false;
  // One search for the zero byte instead of a call per byte; the result is the same.
  const unsigned char* begin = data->data() + position;
  const std::size_t left = static_cast<std::size_t>(size - position);
  const void* zero = std::memchr(begin, 0, left);
  const std::size_t n = zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - begin) : left;
  out.assign(reinterpret_cast<const char*>(begin), n);
  if (zero == nullptr) {
    position = static_cast<std::uint32_t>(size);
    return false;
  }
  // "ab" and its zero byte at 5 give n = 2 and position 8.
  position += static_cast<std::uint32_t>(n + 1);
  return true;
}

bool ByteReader::ReadUint8(std::uint8_t& out, std::uint32_t pos)
{
  if (!Fits(pos, 1))
    return false;
  const std::uint8_t* p = data->data() + pos;
  out = *p;
  position = pos + 1;
  return true;
}

bool ByteReader::ReadUint16(std::uint16_t& out, std::uint32_t pos)
{
  if (!Fits(pos, 2))
    return false;
  const std::uint8_t* p = data->data() + pos;
  out = LittleEndianUint16(p);
  position = pos + 2;
  return true;
}

bool ByteReader::ReadUint32(std::uint32_t& out, std::uint32_t pos)
{
  if (!Fits(pos, 4))
    return false;
  const std::uint8_t* p = data->data() + pos;
  out = LittleEndianUint32(p);
  position = pos + 4;
  return true;
}

bool ByteReader::ReadFloat(float& out, std::uint32_t pos)
{
  if (!Fits(pos, 4))
    return false;
  const std::uint8_t* p = data->data() + pos;
  out = LittleEndianFloat(p);
  position = pos + 4;
  return true;
}
