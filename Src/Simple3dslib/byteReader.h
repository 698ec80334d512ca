// Byte source over a byte vector that the caller holds and keeps unchanged.
#pragma once
#include <vector>
#include "dataReader.h"

class ByteReader : public DataReader {
public:
  explicit ByteReader(const std::vector<unsigned char>& bytes);

  bool ReadOne(std::uint8_t& out) override;
  bool ReadBytes(std::uint8_t* out, std::uint32_t n) override;
  bool ReadString(std::string& out, std::uint32_t pos) override;
  bool ReadUint8(std::uint8_t& out, std::uint32_t pos) override;
  bool ReadUint16(std::uint16_t& out, std::uint32_t pos) override;
  bool ReadUint32(std::uint32_t& out, std::uint32_t pos) override;
  bool ReadFloat(float& out, std::uint32_t pos) override;

  std::uint32_t Position() const { return position; }

private:
  // pos + n, formed in 64 bits, lies within the data.
  bool Fits(std::uint32_t pos, std::uint32_t n) const;

  std::uint32_t position = 0;
  const std::vector<unsigned char>* data;
};
