// Byte source over the caller's open input file stream (binary); the stream's
// own read position is the current position.
#pragma once
#include <fstream>
#include "dataReader.h"

class FileReader : public DataReader {
public:
  // Takes the stream's length once; a stream whose position cannot be told gives
  // size -1, and every read then fails.
  explicit FileReader(std::ifstream& input);

  bool ReadOne(std::uint8_t& out) override;
  bool ReadBytes(std::uint8_t* out, std::uint32_t n) override;
  bool ReadString(std::string& out, std::uint32_t pos) override;
  bool ReadUint8(std::uint8_t& out, std::uint32_t pos) override;
  bool ReadUint16(std::uint16_t& out, std::uint32_t pos) override;
  bool ReadUint32(std::uint32_t& out, std::uint32_t pos) override;
  bool ReadFloat(float& out, std::uint32_t pos) override;

  std::int64_t Size() const { return size; }

private:
  // The stream's position, or -1 when it cannot be told.
  std::int64_t Tell();
  bool SeekTo(std::int64_t pos);
  // n bytes at the current position; on failure the position stays.
  bool ReadHere(std::uint8_t* out, std::uint32_t n);
  // n bytes at pos; on failure the position stays.
  bool ReadAt(std::uint8_t* out, std::uint32_t pos, std::uint32_t n);

  std::ifstream* stream;
  std::int64_t size = -1;
};
