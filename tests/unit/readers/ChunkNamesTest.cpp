// The chunk-name table of the 3DS trace.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include "chunk.h"

namespace {

// Checks the chunk table twice: by single ids through Chunk::GetName, and row by row for its size,
// order and kinds of names.
std::string NameOf(std::uint16_t id)
{
  Chunk chunk;
  chunk.id = id;
  return chunk.GetName();
}

TEST(ChunkNamesTest, KnownAndUnknownIds)
{
  // The ids include both ends of the 16-bit range. 0x4D4C lies one below a known id, so a lookup
  // that settled for the nearest row would fail.
  const struct {
    std::uint16_t id;
    const char* name;
  } cases[] = {
      {0x4D4D, "CHUNK_M3DMAGIC"},       {0x3D3D, "CHUNK_MDATA"},
      {0xAFFF, "CHUNK_MAT_ENTRY"},      {0xA080, "CHUNK_MAT_SELF_ILLUM"},
      {0x0000, "CHUNK_NULL_CHUNK"},     {0x8000, "XDATA_SECTION"},
      {0x80F0, "PARENT_NAME"},          {0x4110, "CHUNK_POINT_ARRAY"},
      {0xFFFF, "CHUNK_DUMMY "},  // the last name ends with a blank
      {0x0003, "***UNKNOWN***"},        {0x4D4C, "***UNKNOWN***"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameOf(c.id), c.name) << std::hex << c.id;
}

TEST(ChunkNamesTest, TableIsBuiltBeforeUseInAscendingOrderOfUniqueIds)
{
  ASSERT_EQ(simple3dsChunkMap.size(), 591u);
  std::set<std::uint16_t> ids;
  int chunkNames = 0, xdataNames = 0;
  for (std::size_t i = 0; i < simple3dsChunkMap.size(); ++i) {
    const Simple3dsChunkMapEntry& row = simple3dsChunkMap[i];
    if (i > 0) {
      // Strictly less demands ascending order and rules out duplicates at once.
      EXPECT_LT(simple3dsChunkMap[i - 1].id, row.id);
    }
    ids.insert(row.id);
    chunkNames += std::strncmp(row.name, "CHUNK_", 6) == 0;
    xdataNames += std::strncmp(row.name, "XDATA_", 6) == 0;
  }
  EXPECT_EQ(ids.size(), 591u);
  // 574 and 16 make 590 of the 591 rows; PARENT_NAME has neither prefix. A new row changes these
  // counts.
  EXPECT_EQ(chunkNames, 574);
  EXPECT_EQ(xdataNames, 16);
}

}  // namespace
