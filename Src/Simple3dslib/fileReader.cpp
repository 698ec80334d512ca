/*
 * Reads bytes, texts and little-endian numbers from an open file stream whose length is measured
 * once, at construction. Reads are checked against that length and start either at the stream's
 * own position or at a given one, which is sought first; on success the position is left behind
 * the value. The stream's error flags are cleared before each seek, so one failed read does not
 * block the next.
 */
#include "fileReader.h"

#include "littleEndian.h"

FileReader::FileReader(std::ifstream& input) : stream(&input)
{
  stream->clear();
  if (!stream->seekg(0, std::ios::end)) {
    size = -1;
    stream->clear();
    return;
  }
  size = Tell();
  SeekTo(0);
}

std::int64_t FileReader::Tell()
{
  const std::streamoff pos = static_cast<std::streamoff>(stream->tellg());
  return pos < 0 ? -1 : static_cast<std::int64_t>(pos);
}

bool FileReader::SeekTo(std::int64_t pos)
{
  stream->clear();  // a failed read before must not stop the seek
  if (!stream->seekg(static_cast<std::streamoff>(pos), std::ios::beg)) {
    stream->clear();
    return false;
  }
  return true;
}

bool FileReader::ReadHere(std::uint8_t* out, std::uint32_t n)
{
  if (size < 0)
    return false;
  const std::int64_t start = Tell();
  if (start < 0 || start + static_cast<std::int64_t>(n) > size)
    return false;
  if (n == 0)
    return true;
  if (!stream->read(reinterpret_cast<char*>(out), n)) {
    // A short read sets the stream's fail state; SeekTo clears it and goes back.
    SeekTo(start);
    return false;
  }
  return true;
}

bool FileReader::ReadAt(std::uint8_t* out, std::uint32_t pos, std::uint32_t n)
{
  // The sum is formed in 64 bits, so a position near 0xFFFFFFFF does not wrap to a small one.
  if (size < 0 || static_cast<std::int64_t>(pos) + n > size)
    return false;
  const std::int64_t previous = Tell();
  if (!SeekTo(pos))
    return false;
  if (!stream->read(reinterpret_cast<char*>(out), n)) {
    if (previous >= 0)
      SeekTo(previous);
    return false;
  }
  return true;
}

bool FileReader::ReadOne(std::uint8_t& out)
{
  return ReadHere(&out, 1);
}

bool FileReader::ReadBytes(std::uint8_t* out, std::uint32_t n)
{
  return ReadHere(out, n);
}

bool FileReader::ReadString(std::string& out, std::uint32_t pos)
{
  out.clear();
  if (size < 0 || !SeekTo(pos))
    return false;
  std::uint8_t byte = 0;
  // ReadOne fails at the end of the file, which leaves the bytes so far in `out`.
  while (ReadOne(byte)) {
    if (byte == 0)
      return true;
    out.push_back(static_cast<char>(byte));
  }
  return false;
}

bool FileReader::ReadUint8(std::uint8_t& out, std::uint32_t pos)
{
  return ReadAt(&out, pos, 1);
}

bool FileReader::ReadUint16(std::uint16_t& out, std::uint32_t pos)
{
  std::uint8_t b[2];
  if (!ReadAt(b, pos, 2))
    return false;
  out = LittleEndianUint16(b);
  return true;
}

bool FileReader::ReadUint32(std::uint32_t& out, std::uint32_t pos)
{
  std::uint8_t b[4];
  if (!ReadAt(b, pos, 4))
    return false;
  out = LittleEndianUint32(b);
  return true;
}

bool FileReader::ReadFloat(float& out, std::uint32_t pos)
{
  std::uint8_t b[4];
  if (!ReadAt(b, pos, 4))
    return false;
  out = LittleEndianFloat(b);
  return true;
}
