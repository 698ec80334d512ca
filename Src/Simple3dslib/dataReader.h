// A source of bytes for the 3DS reader: values at absolute byte positions,
// multi-byte values little-endian whatever the processor.
#pragma once
#include <cstdint>
#include <string>

class DataReader {
public:
  // At the current position.
  virtual bool ReadOne(std::uint8_t& out) = 0;
  virtual bool ReadBytes(std::uint8_t* out, std::uint32_t n) = 0;
  virtual ~DataReader() {}
  // At `pos`: bytes up to a zero byte, which is consumed and not kept. False when
  // the data ends first; `out` then holds the bytes up to the end.
  virtual bool ReadString(std::string& out, std::uint32_t pos) = 0;
  // At `pos`; on failure `out` and the position stay as they were.
  virtual bool ReadUint8(std::uint8_t& out, std::uint32_t pos) = 0;
  virtual bool ReadUint16(std::uint16_t& out, std::uint32_t pos) = 0;
  virtual bool ReadUint32(std::uint32_t& out, std::uint32_t pos) = 0;
  virtual bool ReadFloat(float& out, std::uint32_t pos) = 0;

protected:
  DataReader() = default;
  DataReader(const DataReader&) = default;
  DataReader& operator=(const DataReader&) = default;
};
