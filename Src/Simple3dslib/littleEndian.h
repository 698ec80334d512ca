// Little-endian values from bytes, whatever the processor.
#pragma once
#include <cstdint>
#include <cstring>

// Builds values from single bytes with shifts, lowest byte first, so that 0x34, 0x12 give 0x1234
// on any processor.
inline std::uint16_t LittleEndianUint16(const std::uint8_t* p)
{
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t LittleEndianUint32(const std::uint8_t* p)
{
  // The casts come before the shifts: as int, a top byte of 0x80 would overflow.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline float LittleEndianFloat(const std::uint8_t* p)
{
  std::uint32_t bits = LittleEndianUint32(p);
  float value;
  // Copies the bit pattern; a numeric cast would convert it.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
