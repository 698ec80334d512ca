// IO::File: status, length, exact writes, buffered reads and their end.
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "FrameworkHost/Services.hpp"
#include "InputOutput/InputOutput.hpp"
#include "TempFolder.hpp"

namespace {

using FrameworkHost::EndOfFileRead;

// Works on real files in a temporary folder that is made anew for each test, with faults injected
// into the file layer where a real disk would not produce them on demand.
class Files : public ::testing::Test {
protected:
  // Faults are set through free functions and not on a file object, so they would carry over into
  // the next test without this reset.
  void TearDown() override { FrameworkHost::ResetFaults(); }
  TempFolder tmp_;
};

TEST_F(Files, StatusAndLengthBeforeOpen) {
  tmp_.Write("data.bin", std::string(600, 'x'));
  tmp_.Write("empty.txt", "");
  tmp_.MakeFolder("folder");

  IO::File file(tmp_.Location("data.bin"));
  EXPECT_EQ(file.GetStatus(), NoError);
  UInt64 length = 0;
  // The length is available without opening, and asking for it leaves the file closed.
  ASSERT_EQ(file.GetDataLength(&length), NoError);
  EXPECT_EQ(length, 600u);
  EXPECT_FALSE(file.IsOpen());

  IO::File empty(tmp_.Location("empty.txt"));
  EXPECT_EQ(empty.GetStatus(), NoError);
  ASSERT_EQ(empty.GetDataLength(&length), NoError);
  EXPECT_EQ(length, 0u);

  IO::File missing(tmp_.Location("missing.txt"));
  EXPECT_NE(missing.GetStatus(), NoError);
  EXPECT_EQ(missing.GetDataLength(&length), IO::FileNotFound);
  EXPECT_EQ(missing.Open(IO::File::ReadMode, IO::File::Mask), IO::FileNotFound);

  IO::File folder(tmp_.Location("folder"));
  EXPECT_NE(folder.GetStatus(), NoError) << "a folder is not a file";
  EXPECT_NE(folder.GetDataLength(&length), NoError);
  EXPECT_NE(folder.Open(IO::File::ReadMode), NoError);

  // The extra parentheses matter: without them this line would declare a function instead of a
  // file with an empty location.
  IO::File none((IO::Location()));
  EXPECT_NE(none.GetStatus(), NoError);
}

TEST_F(Files, WritesLeaveExactlyTheWrittenBytes) {
  IO::Location loc = tmp_.Location("settings.txt");
  {
    // This block has no Close call; leaving the scope destroys the file object, and the bytes must
    // be on disk by then.
    IO::File file(loc);  // missing: opening for writing creates it
    ASSERT_EQ(file.Open(IO::File::WriteMode), NoError);
    USize written = 0;
    // 15 is the exact length: 7 bytes for the first line and 8 for the second, each with its two
    // line-end bytes.
    ASSERT_EQ(file.WriteBin("[a=1]\r\n[b=22]\r\n", 15, &written), NoError);
    EXPECT_EQ(written, 15u);
    EXPECT_EQ(file.GetStatus(), NoError);
  }
  EXPECT_EQ(tmp_.Read("settings.txt"), "[a=1]\r\n[b=22]\r\n");
  {
    IO::File file(loc);
    ASSERT_EQ(file.Open(IO::File::WriteMode), NoError);
    // WriteMode starts at the front but does not shorten the file. These 5 bytes replace "[a=1]",
    // and the remaining 10 of the old 15 stay.
    ASSERT_EQ(file.WriteBin("[c=3]", 5), NoError);
    file.Close();
  }
  EXPECT_EQ(tmp_.Read("settings.txt"), "[c=3]\r\n[b=22]\r\n") << "a host's plain write mode may keep the old tail";
  {
    IO::File file(loc);
    // WriteEmptyMode cuts the file to nothing first, which makes it the mode to use when the new
    // content may be shorter than the old.
    ASSERT_EQ(file.Open(IO::File::WriteEmptyMode), NoError);
    ASSERT_EQ(file.WriteBin("[c=3]", 5), NoError);
    file.Close();
  }
  EXPECT_EQ(tmp_.Read("settings.txt"), "[c=3]") << "no old tail survives";

  // With Create the constructor itself makes the file; no Open is needed.
  IO::File created(tmp_.Location("new.txt"), IO::File::Create);
  EXPECT_EQ(created.GetStatus(), NoError);
  EXPECT_TRUE(tmp_.Exists("new.txt"));

  // Two kinds of short write: the first stops after 4 bytes and still answers NoError, the second
  // stops after 2 with an error. A caller that looks at the code alone would miss the first, so
  // the written count has to be compared with the 10 bytes asked for.
  FrameworkHost::LimitFileWrite("/short.txt", 4, NoError);
  FrameworkHost::LimitFileWrite("/refused.txt", 2, IO::WriteError);
  for (const char* name : {"short.txt", "refused.txt"}) {
    IO::File file(tmp_.Location(name));
    ASSERT_EQ(file.Open(IO::File::WriteMode), NoError);
    USize written = 0;
    GSErrCode err = file.WriteBin("0123456789", 10, &written);
    if (std::string(name) == "short.txt") {
      EXPECT_EQ(err, NoError);
      EXPECT_EQ(written, 4u);
    } else {
      EXPECT_EQ(err, IO::WriteError);
      EXPECT_EQ(written, 2u);
    }
  }
  EXPECT_EQ(tmp_.Read("short.txt"), "0123");

  // The refused open in WriteMode must leave the content alone, which the read below confirms.
  FrameworkHost::FailFileOpen(tmp_.Path("settings.txt"), IO::AccessDenied);
  IO::File locked(loc);
  EXPECT_EQ(locked.Open(IO::File::ReadMode), IO::AccessDenied);
  EXPECT_EQ(locked.Open(IO::File::WriteMode), IO::AccessDenied);
  EXPECT_EQ(tmp_.Read("settings.txt"), "[c=3]");
}

// WriteNewMode makes a new file or nothing: an entry of the name, a link
// included (dangling or not), is never followed or written.
TEST_F(Files, WriteNewModeCreatesOnlyANewFile) {
  // Ignore keeps the constructor from creating the file. With Create the entry would already
  // exist, and WriteNewMode would refuse it.
  IO::File fresh(tmp_.Location("new.txt"), IO::File::Ignore);
  ASSERT_EQ(fresh.Open(IO::File::WriteNewMode), NoError);
  ASSERT_EQ(fresh.WriteBin("abc", 3), NoError);
  ASSERT_EQ(fresh.Close(), NoError);
  EXPECT_EQ(tmp_.Read("new.txt"), "abc");

  tmp_.Write("target.txt", "target");
  std::filesystem::create_symlink(tmp_.Path("target.txt"), tmp_.Path("link.txt"));
  std::filesystem::create_symlink(tmp_.Path("nowhere.txt"), tmp_.Path("dangling.txt"));
  tmp_.MakeFolder("folder");
  // One name for each kind of existing entry: a file, a link to a file, a link to nothing and a
  // folder.
  for (const char* name : {"new.txt", "link.txt", "dangling.txt", "folder"}) {
    IO::File file(tmp_.Location(name), IO::File::Ignore);
    EXPECT_EQ(file.Open(IO::File::WriteNewMode), IO::CreationError) << name;
    EXPECT_FALSE(file.IsOpen()) << name;
  }
  EXPECT_EQ(tmp_.Read("new.txt"), "abc");
  EXPECT_EQ(tmp_.Read("target.txt"), "target");
  // Writing through the dangling link would have created its target, so the absence of this file
  // shows that the link was not followed.
  EXPECT_FALSE(tmp_.Exists("nowhere.txt"));
}

// The bytes arrive and the file ends up closed, yet Close reports an error. Code that ignores the
// result of Close would take such a write for a success.
TEST_F(Files, AnInjectedCloseFailureClosesTheFileAndAnswersTheCode) {
  FrameworkHost::FailFileClose("/closing.txt", IO::WriteError);
  IO::File file(tmp_.Location("closing.txt"));
  ASSERT_EQ(file.Open(IO::File::WriteEmptyMode), NoError);
  ASSERT_EQ(file.WriteBin("x", 1), NoError);
  EXPECT_EQ(file.Close(), IO::WriteError);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(tmp_.Read("closing.txt"), "x");
}

// Reads a whole file in blocks as the whole-file loader does.
struct BlockRead {
  // Sizes and codes run in parallel, one entry for each ReadBin call, including the last one that
  // got nothing.
  std::vector<USize> sizes;
  std::vector<GSErrCode> codes;
  std::string bytes;
};

// Stops at a read of zero bytes and not at an error code, so a block that arrives together with an
// end-of-file code is still collected. A failed open gives an empty result, and maxReads ends the
// loop if the file layer does not report an end.
BlockRead ReadInBlocks(const IO::Location& loc, USize block, int maxReads) {
  BlockRead result;
  IO::File file(loc);
  if (file.Open(IO::File::ReadMode, IO::File::Mask) != NoError) return result;
  std::vector<char> buffer(block);
  for (int i = 0; i < maxReads; ++i) {
    USize got = 0;
    GSErrCode err = file.ReadBin(buffer.data(), block, &got);
    result.sizes.push_back(got);
    result.codes.push_back(err);
    // Append just the bytes received; after a short read the rest of the buffer still holds data
    // from the block before.
    result.bytes.append(buffer.data(), got);
    if (got == 0) break;
  }
  return result;
}

TEST_F(Files, EndOfFileModes) {
  std::string content;
  for (int i = 0; i < 600; ++i) content.push_back(static_cast<char>(i * 7));
  tmp_.Write("block.bin", content);
  tmp_.Write("exact.bin", content.substr(0, 256));
  tmp_.Write("empty.bin", "");
  const GSErrCode E = IO::EndOfFile;
  // The 600 bytes come as 256 + 256 + 88. The modes differ in where the end shows up: as zero
  // bytes without an error, as zero bytes with one, or already with the 88 bytes. A file of
  // exactly one block gives a full read without an error in both error modes, and the end appears
  // on the read after it.
  const struct {
    const char* file;
    EndOfFileRead mode;
    std::vector<USize> sizes;
    std::vector<GSErrCode> codes;
  } cases[] = {
      {"block.bin", EndOfFileRead::ZeroBytesNoError, {256, 256, 88, 0}, {0, 0, 0, 0}},
      {"block.bin", EndOfFileRead::ZeroBytesWithError, {256, 256, 88, 0}, {0, 0, 0, E}},
      {"block.bin", EndOfFileRead::ShortReadWithError, {256, 256, 88, 0}, {0, 0, E, E}},
      {"exact.bin", EndOfFileRead::ZeroBytesWithError, {256, 0}, {0, E}},
      {"exact.bin", EndOfFileRead::ShortReadWithError, {256, 0}, {0, E}},
      {"empty.bin", EndOfFileRead::ZeroBytesNoError, {0}, {0}},
      {"empty.bin", EndOfFileRead::ZeroBytesWithError, {0}, {E}},
  };
  for (const auto& c : cases) {
    FrameworkHost::SetEndOfFileRead(c.mode);
    BlockRead r = ReadInBlocks(tmp_.Location(c.file), 256, 10);
    EXPECT_EQ(r.sizes, c.sizes) << c.file << " mode " << static_cast<int>(c.mode);
    EXPECT_EQ(r.codes, c.codes) << c.file << " mode " << static_cast<int>(c.mode);
    EXPECT_EQ(r.bytes, tmp_.Read(c.file));
  }
}

TEST_F(Files, ShortFileAndAnnouncedLength) {
  tmp_.Write("model.3ds", std::string(1000, 'm'));
  // The disk holds 1000 bytes, reads end after 300, and the announced length is 5000. A reader
  // therefore gets 256 + 44 bytes and must not rely on the announced length.
  FrameworkHost::LimitFileRead(tmp_.Path("model.3ds"), 300);
  FrameworkHost::OverrideFileLength(tmp_.Path("model.3ds"), 5000);
  IO::File file(tmp_.Location("model.3ds"));
  UInt64 length = 0;
  ASSERT_EQ(file.GetDataLength(&length), NoError);
  EXPECT_EQ(length, 5000u);
  BlockRead r = ReadInBlocks(tmp_.Location("model.3ds"), 256, 10);
  EXPECT_EQ(r.sizes, (std::vector<USize>{256, 44, 0}));
}

TEST_F(Files, SmallReadsAreBuffered) {
  const std::size_t size = 8u << 20;  // 8 MiB read in 256-byte blocks: 32768 ReadBin calls
  std::string content(size, '\0');
  // Neighbouring 256-byte blocks differ under this pattern, so a block delivered twice or skipped
  // shows in the comparison.
  for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>((i * 131) >> 3);
  tmp_.Write("big.bin", content);
  // The counter keeps running across reads, so the cost is taken as a difference.
  UInt64 before = FrameworkHost::FileReadSystemCalls();
  // The limit of 1048576 reads is far above the 32769 needed, the last of which finds the end.
  BlockRead r = ReadInBlocks(tmp_.Location("big.bin"), 256, 1 << 20);
  UInt64 calls = FrameworkHost::FileReadSystemCalls() - before;
  ASSERT_EQ(r.bytes.size(), size);
  // Compared as a bool so that a failure does not print two strings of 8 MiB.
  EXPECT_TRUE(r.bytes == content);
  // At most 200 calls for 8388608 bytes means an average of at least 41943 bytes per system read.
  EXPECT_LE(calls, 200u) << "every small read went to the system";

  // One large read takes the whole file at once.
  IO::File file(tmp_.Location("big.bin"));
  ASSERT_EQ(file.Open(IO::File::ReadMode), NoError);
  std::string whole(size, '\0');
  USize got = 0;
  ASSERT_EQ(file.ReadBin(&whole[0], static_cast<USize>(size), &got), NoError);
  EXPECT_EQ(got, size);
  EXPECT_TRUE(whole == content);
}

}  // namespace
