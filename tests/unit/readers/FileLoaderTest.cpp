// The whole-file loader over the host's file layer, with the reports it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "3dsHelper.h"
#include "ACAPinc.h"
#include "BinFileHelper.h"
#include "FrameworkHost/Services.hpp"
#include "ReaderTestSupport.h"

using namespace readers_test;

// The add-on record names the entry points; taking one's address links them in
// ahead of the kit's library, which holds the record.
API_AddonType (*readersTestLinkEntryPoints)(API_EnvirParams*) = &CheckEnvironment;

namespace {

// Global because the host table takes a plain function pointer, which cannot carry the fixture
// along.
std::vector<std::pair<std::string, bool>> reports;

GSErrCode CaptureReport(const char* text, bool withAlert)
{
  reports.emplace_back(text, withAlert);
  return NoError;
}

// Attaches a host table whose report window is the list above.
class FileLoaderTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    reports.clear();
    FrameworkHost::ResetFaults();
    // The table is a member because the record is given its address and the tests run after SetUp
    // has returned.
    table_ = HostTable{};
    table_.size = sizeof(HostTable);
    table_.generation = AC_GENERATION;
    table_.writeReport = &CaptureReport;
    IO::Location own("/tmp/Tolvane.so");
    ASSERT_EQ(DevKitAddOnRecord.attach(&table_, InvalidResModule, &own), NoError);
  }
  void TearDown() override
  {
    // Detaches while table_ still exists.
    DevKitAddOnRecord.attach(nullptr, InvalidResModule, nullptr);
    FrameworkHost::ResetFaults();
  }

  static Bytes Pattern(std::size_t n)
  {
    Bytes b(n);
    // The bytes run 1, 8, 15 and so on, wrapping at 256.
    for (std::size_t i = 0; i < n; ++i)
      b[i] = static_cast<unsigned char>(i * 7 + 1);
    return b;
  }

  HostTable table_;
};

TEST_F(FileLoaderTest, WholeFilesOfEverySizeAreAppendedBehindWhatTheVectorHeld)
{
  // The three ways a host may answer a read at the end of a file. None of them may change the
  // result for a complete file.
  for (auto mode : {FrameworkHost::EndOfFileRead::ZeroBytesNoError, FrameworkHost::EndOfFileRead::ZeroBytesWithError,
                    FrameworkHost::EndOfFileRead::ShortReadWithError}) {
    FrameworkHost::SetEndOfFileRead(mode);
    // The sizes lie around the 256-byte block: none, part of one, one less, exactly one, one more,
    // and 600 = 2 x 256 + 88.
    for (std::size_t size : {0u, 1u, 255u, 256u, 257u, 600u, 100000u}) {
      const Bytes content = Pattern(size);
      TempFile file(content, "Terreng.3ds");
      std::vector<unsigned char> out{0xAA, 0xBB};
      EXPECT_EQ(ReadBinaryData(out, IO::Location(file.Path().c_str())), 0) << size;
      ASSERT_EQ(out.size(), size + 2) << size;
      EXPECT_EQ(out[0], 0xAA);
      EXPECT_TRUE(std::equal(content.begin(), content.end(), out.begin() + 2)) << size;
    }
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(FileLoaderTest, ReadsAreBuffered)
{
  TempFile file(Pattern(64 * 1024), "Bygning.3ds");
  // The count is taken as a difference, so earlier reads do not matter. The file has 256 blocks,
  // far more than the calls allowed.
  const UInt64 before = FrameworkHost::FileReadSystemCalls();
  std::vector<unsigned char> out;
  ASSERT_EQ(ReadBinaryData(out, IO::Location(file.Path().c_str())), 0);
  EXPECT_LT(FrameworkHost::FileReadSystemCalls() - before, 10u);  // not one per 256-byte block
}

TEST_F(FileLoaderTest, AMissingFileAnswersTheLengthQueryCodeWithoutAReport)
{
  std::vector<unsigned char> out;
  // The length is asked for before the file is opened, and a failure there is returned as it is.
  EXPECT_EQ(ReadBinaryData(out, IO::Location("/nonexistent/Veg.3ds")), IO::FileNotFound);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(reports.empty());
}

TEST_F(FileLoaderTest, AFileThatCannotBeOpenedIsReported)
{
  TempFile file(Pattern(10), "Vann.3ds");
  // The file exists, so the length query succeeds and the failure comes from opening it.
  FrameworkHost::FailFileOpen(file.Path(), IO::AccessDenied);
  std::vector<unsigned char> out;
  EXPECT_EQ(ReadBinaryData(out, IO::Location(file.Path().c_str())), IO::AccessDenied);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, "3ds (" + file.Path() + ") file error: " + std::to_string(int(IO::AccessDenied)));
  EXPECT_TRUE(reports[0].second);
}

TEST_F(FileLoaderTest, FewerBytesThanAnnouncedEndWithMinus39)
{
  TempFile file(Pattern(600), "Gjerder.3ds");
  // The length still says 600, but 256 and then 44 bytes arrive. No read fails, so the loader
  // reports the missing bytes with its own code.
  FrameworkHost::LimitFileRead(file.Path(), 300);
  std::vector<unsigned char> out;
  EXPECT_EQ(ReadBinaryData(out, IO::Location(file.Path().c_str())), -39);
  EXPECT_EQ(out.size(), 300u);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, "3ds (" + file.Path() + ") file read error totalRead: 300 out of 600");

  // Lengths above 4 GiB are printed whole.
  reports.clear();
  // 5000000000 does not fit in 32 bits, where it would print as 705032704. The limit of 300 bytes
  // still applies.
  FrameworkHost::OverrideFileLength(file.Path(), 5000000000ull);
  out.clear();
  EXPECT_EQ(ReadBinaryData(out, IO::Location(file.Path().c_str())), -39);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, "3ds (" + file.Path() + ") file read error totalRead: 300 out of 5000000000");
}

TEST_F(FileLoaderTest, AFailedReadBeforeTheEndIsReportedWithItsCode)
{
  TempFile file(Pattern(600), "Objekter.3ds");
  FrameworkHost::SetEndOfFileRead(FrameworkHost::EndOfFileRead::ShortReadWithError);
  FrameworkHost::LimitFileRead(file.Path(), 300);  // ends early, with an error
  std::vector<unsigned char> out;
  // Here the second read itself fails, so the host's code is returned and not -39. The 44 bytes
  // that came with the error are included in the total of 300.
  EXPECT_EQ(ReadBinaryData(out, IO::Location(file.Path().c_str())), IO::EndOfFile);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, "3ds (" + file.Path() + ") file read error: " + std::to_string(int(IO::EndOfFile)) +
                                  ", read: 44, totalRead: 300 out of 600");

  // The same on the first block.
  reports.clear();
  FrameworkHost::LimitFileRead(file.Path(), 100);
  EXPECT_EQ(ReadBinaryData(out, IO::Location(file.Path().c_str())), IO::EndOfFile);
  ASSERT_EQ(reports.size(), 1u);
  // A failure on the first block has its own wording, and its 100 bytes are not yet in the total.
  EXPECT_EQ(reports[0].first, "3ds (" + file.Path() + ") file pre-read error: " +
                                  std::to_string(int(IO::EndOfFile)) + ", read: 100, totalRead: 0 out of 600");
}

TEST_F(FileLoaderTest, MoreBytesThanAnnouncedEndWithMinus39)
{
  TempFile file(Pattern(2000), "Veg.3ds");
  FrameworkHost::OverrideFileLength(file.Path(), 500);
  std::vector<unsigned char> out;
  EXPECT_EQ(ReadBinaryData(out, IO::Location(file.Path().c_str())), -39);
  EXPECT_LT(out.size(), 2000u);  // reading stops once it passes the length
  ASSERT_EQ(reports.size(), 1u);
  // After two blocks the total is 512, which is past 500, so no third block is read.
  EXPECT_EQ(reports[0].first, "3ds (" + file.Path() + ") file read error totalRead: 512 out of 500");
}

TEST_F(FileLoaderTest, APathIsDataInTheMessages)
{
  // Used as a format string, this path would have its percent signs replaced; the message has to
  // show them unchanged.
  TempFile file(Pattern(10), "%s%n%d.3ds");
  FrameworkHost::FailFileOpen(file.Path(), IO::AccessDenied);
  std::vector<unsigned char> out;
  EXPECT_EQ(Read3dsData(out, IO::Location(file.Path().c_str())), IO::AccessDenied);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first.find("3ds (" + file.Path() + ") file error: "), 0u);
}

TEST_F(FileLoaderTest, TheSecondNameReadsTheSame)
{
  const Bytes content = Pattern(700);
  TempFile file(content, "Vegetasjon.3ds");
  std::vector<unsigned char> out;
  EXPECT_EQ(Read3dsData(out, IO::Location(file.Path().c_str())), 0);
  EXPECT_EQ(out, content);
}

}  // namespace
