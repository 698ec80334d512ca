// The byte sources: one contract for the memory and the file source.
#include <gtest/gtest.h>

#include <memory>
#include "ReaderTestSupport.h"
#include "byteReader.h"
#include "fileReader.h"

using namespace readers_test;

namespace {

// Runs the same tests over ByteReader and FileReader through their common DataReader interface, so
// both must agree on byte order, bounds, the position after a read and what a failed read leaves
// in its output. The Source parameter chooses the reader, and the fixture's Over wraps the given
// bytes in a SourceUnderTest. One further test gives FileReader a stream that was never opened.
enum class Source { Memory, File };

// Keeps what a source reads from alive for as long as the source.
struct SourceUnderTest {
  SourceUnderTest(Source kind, const Bytes& content) : bytes(content)
  {
    if (kind == Source::Memory) {
      // Built over the member copy, not over content, which may be a temporary that is gone once
      // Over has returned.
      reader = std::make_unique<ByteReader>(bytes);
    } else {
      file = std::make_unique<TempFile>(content);
      // Binary mode keeps the bytes as they are; text mode translates line ends on Windows.
      stream.open(file->Path(), std::ios::binary);
      reader = std::make_unique<FileReader>(stream);
    }
  }
  // The order of the members matters. They are destroyed from the last to the first, so the reader
  // goes before the stream, and the stream closes before the TempFile goes.
  Bytes bytes;
  std::unique_ptr<TempFile> file;
  std::ifstream stream;
  std::unique_ptr<DataReader> reader;
};

class ByteSourceTest : public ::testing::TestWithParam<Source> {
protected:
  std::unique_ptr<SourceUnderTest> Over(const Bytes& content)
  {
    return std::make_unique<SourceUnderTest>(GetParam(), content);
  }
};

TEST_P(ByteSourceTest, EmptyDataFailsEveryRead)
{
  auto s = Over({});
  DataReader& r = *s->reader;
  // The outputs start at 7 so that a failed read that wrote to them would show. Text differs: a
  // failed ReadString clears the old content.
  std::uint8_t b = 7;
  std::uint16_t u16 = 7;
  std::uint32_t u32 = 7;
  float f = 7.0f;
  std::string text = "old";
  EXPECT_FALSE(r.ReadOne(b));
  EXPECT_FALSE(r.ReadBytes(&b, 1));
  EXPECT_FALSE(r.ReadUint8(b, 0));
  EXPECT_FALSE(r.ReadUint16(u16, 0));
  EXPECT_FALSE(r.ReadUint32(u32, 0));
  EXPECT_FALSE(r.ReadFloat(f, 0));
  EXPECT_FALSE(r.ReadString(text, 0));
  EXPECT_EQ(text, "");
  EXPECT_EQ(b, 7);
  EXPECT_EQ(u16, 7);
  EXPECT_EQ(u32, 7u);
  EXPECT_EQ(f, 7.0f);
  // A read of zero bytes succeeds even where no data is left.
  EXPECT_TRUE(r.ReadBytes(&b, 0));
}

TEST_P(ByteSourceTest, ValuesAreLittleEndian)
{
  // The u16 lies at offset 0, the u32 at 2, the float at 6 and the single byte at 10.
  auto s = Over(Cat({Bytes{0x12, 0x34}, Bytes{0x78, 0x56, 0x34, 0x12}, F32(1.5f), Bytes{0xFE}}));
  DataReader& r = *s->reader;
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  float f = 0.0f;
  std::uint8_t b = 0;
  ASSERT_TRUE(r.ReadUint16(u16, 0));
  EXPECT_EQ(u16, 0x3412);
  ASSERT_TRUE(r.ReadUint32(u32, 2));
  EXPECT_EQ(u32, 0x12345678u);
  ASSERT_TRUE(r.ReadFloat(f, 6));
  EXPECT_EQ(f, 1.5f);
  ASSERT_TRUE(r.ReadUint8(b, 10));
  EXPECT_EQ(b, 0xFE);
}

TEST_P(ByteSourceTest, BoundsIncludeTheLastByteAndNoMore)
{
  auto s = Over(Bytes{1, 2, 3, 4, 5, 6});
  DataReader& r = *s->reader;
  std::uint32_t u32 = 99;
  EXPECT_TRUE(r.ReadUint32(u32, 2));  // its last byte is byte 5
  EXPECT_EQ(u32, 0x06050403u);
  u32 = 99;
  EXPECT_FALSE(r.ReadUint32(u32, 3));
  EXPECT_EQ(u32, 99u);
  std::uint16_t u16 = 99;
  // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which a plain comparison with the size 6 would let
  // through.
  EXPECT_FALSE(r.ReadUint16(u16, 0xFFFFFFFFu));  // no wrap to the start of the data
  EXPECT_FALSE(r.ReadUint32(u32, 0xFFFFFFFEu));
  EXPECT_EQ(u16, 99);
  // A failed positioned read leaves the position where the last good one ended.
  std::uint8_t b = 0;
  ASSERT_TRUE(r.ReadUint8(b, 1));
  float f = 0.0f;
  // The float would need bytes 4 to 7 of six. The position stays at 2, after the byte read at
  // offset 1, so ReadOne gives 3.
  EXPECT_FALSE(r.ReadFloat(f, 4));
  ASSERT_TRUE(r.ReadOne(b));
  EXPECT_EQ(b, 3);
}

TEST_P(ByteSourceTest, SequentialReadsMoveThePositionOnlyOnSuccess)
{
  auto s = Over(Bytes{10, 20, 30});
  DataReader& r = *s->reader;
  std::uint8_t out[4] = {0, 0, 0, 0};
  ASSERT_TRUE(r.ReadOne(out[0]));
  EXPECT_EQ(out[0], 10);
  EXPECT_FALSE(r.ReadBytes(out, 3));  // two left
  // The zero shows that the failed read did not copy the two bytes it could have had.
  EXPECT_EQ(out[1], 0);
  ASSERT_TRUE(r.ReadBytes(out, 2));
  EXPECT_EQ(out[0], 20);
  EXPECT_EQ(out[1], 30);
  EXPECT_FALSE(r.ReadOne(out[2]));
  EXPECT_TRUE(r.ReadBytes(out, 0));
}

TEST_P(ByteSourceTest, StringsEndAtAZeroByteOrFailAtTheEnd)
{
  auto s = Over(Bytes{'A', 'B', 0, 'C'});
  DataReader& r = *s->reader;
  std::string text;
  ASSERT_TRUE(r.ReadString(text, 0));
  EXPECT_EQ(text, "AB");
  std::uint8_t next = 0;
  ASSERT_TRUE(r.ReadOne(next));  // the position is 3, past the zero byte
  EXPECT_EQ(next, 'C');

  EXPECT_FALSE(r.ReadString(text, 3));  // runs out without a zero byte
  // A text without its zero byte fails but keeps the characters collected so far, so callers must
  // look at the result and not at the text.
  EXPECT_EQ(text, "C");
  EXPECT_FALSE(r.ReadString(text, 4));  // at the size
  EXPECT_EQ(text, "");
  EXPECT_FALSE(r.ReadString(text, 1000));
  EXPECT_EQ(text, "");
  ASSERT_TRUE(r.ReadString(text, 2));  // an empty text
  EXPECT_EQ(text, "");
}

TEST_P(ByteSourceTest, StringsKeepEveryNonZeroByte)
{
  // 0xFF narrowed to a signed char equals the usual EOF of -1, so a reader that compares after
  // narrowing would stop there.
  auto s = Over(Bytes{0xC3, 0xB8, '\n', 0xFF, 0});
  std::string text;
  ASSERT_TRUE(s->reader->ReadString(text, 0));
  EXPECT_EQ(text, std::string("\xC3\xB8\n\xFF"));
}

INSTANTIATE_TEST_SUITE_P(BothSources, ByteSourceTest, ::testing::Values(Source::Memory, Source::File),
                         [](const ::testing::TestParamInfo<Source>& info) {
                           // The name becomes the end of the test's name, where GoogleTest allows
                           // only letters, digits and underscores.
                           return info.param == Source::Memory ? std::string("Memory") : std::string("File");
                         });

TEST(FileReaderTest, AStreamThatCannotTellItsPositionFailsEveryRead)
{
  std::ifstream closed;  // never opened
  FileReader r(closed);
  EXPECT_EQ(r.Size(), -1);
  std::uint8_t b = 0;
  std::string text;
  EXPECT_FALSE(r.ReadOne(b));
  EXPECT_FALSE(r.ReadUint8(b, 0));
  EXPECT_FALSE(r.ReadString(text, 0));
}

}  // namespace
