// One 3DS chunk header as read, and the table of chunk names for the trace.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Chunk {
  bool valid = false;
  std::uint16_t id = 0;
  std::uint32_t length = 0;     // header included
  std::uint32_t start = 0;      // offset of the header
  std::uint32_t dataStart = 0;  // start + 6
  std::uint32_t dataEnd = 0;    // start + length
  std::uint32_t next = 0;       // start + length: the following sibling

  // The id's name, or "***UNKNOWN***".
  std::string GetName() const;
};

struct Simple3dsChunkMapEntry {
  std::uint16_t id;
  const char* name;
};

// Every known chunk id with its name, in ascending order of id; filled once when
// the add-on is loaded and only read afterwards.
extern std::vector<Simple3dsChunkMapEntry> simple3dsChunkMap;
