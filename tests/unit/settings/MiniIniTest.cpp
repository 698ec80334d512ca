// The mini-INI reader and writer: the scan of items, the size rules, the
// messages, and a write that never destroys the old file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GSErrorCodes.h"
#include "MiniIni.h"
#include "SettingsTestSupport.h"

using namespace settings_test;

namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// Size of the table that the tests hand to the reader and writer. No case here stores more than
// three entries, so a full table is reached by passing a smaller count.
constexpr unsigned int kCount = 8;

// Owns the three pieces of memory that the reader and writer get as plain pointers: the text
// buffer, the entry table and the message. Read and Write wrap the two calls with a full path;
// tests of a bare name call the functions directly.
class MiniIniTest : public MachineTest {
protected:
  void SetUp() override
  {
    MachineTest::SetUp();
    buffer_.assign(4096, '\0');
    entries_.reset(new mini_ini_config_struc[kCount]);
    // Fills the table with bytes that hold no terminator, so Stored() finds a free entry only
    // where the read itself made one. With zeroed memory, a reader that forgot to free the unused
    // entries would still pass.
    std::memset(entries_.get(), 'x', sizeof(mini_ini_config_struc) * kCount);
    // A message that is not empty beforehand lets a test see that a successful read clears it.
    message_[0] = 'x';
  }

  std::string File() const { return Root("settings.txt"); }

  // The bufferSize given may be less than the 4096 bytes of buffer_ but must not exceed them,
  // since the callee learns the size from this argument alone.
  bool Read(const std::string& path, unsigned int count = kCount, unsigned int bufferSize = 4096)
  {
    return MiniIniConfigRead(GS::UniString::FromUtf8(path), true, entries_.get(), count, buffer_.data(), bufferSize,
                             message_);
  }

  // Builds its own table, so a write leaves entries_ as the last read left it. The copies are
  // unchecked: callers must pass at most kCount items, with texts that fit the fields together
  // with their terminators.
  bool Write(const std::string& path, const Items& items, unsigned int bufferSize = 4096)
  {
    std::vector<mini_ini_config_struc> table(kCount);
    // An empty key marks an entry as free, so the entries behind the last item must get one before
    // the writer walks through all kCount of them.
    for (auto& entry : table)
      entry.key[0] = entry.value[0] = '\0';
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::strcpy(table[i].key, items[i].first.c_str());
      std::strcpy(table[i].value, items[i].second.c_str());
    }
    return MiniIniConfigWrite(GS::UniString::FromUtf8(path), true, table.data(), kCount, buffer_.data(), bufferSize,
                              message_);
  }

  // The entries up to the first free one; every entry after it must be free.
  Items Stored(unsigned int count = kCount) const
  {
    Items items;
    unsigned int i = 0;
    for (; i < count && entries_[i].key[0] != '\0'; ++i)
      items.emplace_back(entries_[i].key, entries_[i].value);
    // Goes on from the first free entry, so a leftover behind a gap is reported too. Entries from
    // count onwards are not looked at, because a read with a smaller count was not given them.
    for (; i < count; ++i)
      EXPECT_TRUE(entries_[i].key[0] == '\0' && entries_[i].value[0] == '\0') << "entry " << i << " is not free";
    return items;
  }

  std::vector<char> buffer_;
  std::unique_ptr<mini_ini_config_struc[]> entries_;
  char message_[MINI_INI_MESSAGE_SIZE];
};

struct ScanCase {
  const char* what;
  std::string text;
  Items expected;
};

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

TEST_F(MiniIniTest, ScansItemsInFileOrderWhereverTheyStand)
{
  // The pairs lie on both sides of the length limits. The longest text made from them, "[a=" with
  // 1792 bytes, "]" and "[b=2]", has 1801 bytes, well below the buffer's 4096, so it is the item
  // limit that decides and not the file size.
  const std::string key255 = Repeat('k', 255), key256 = Repeat('k', 256);
  const std::string value1791 = Repeat('v', 1791), value1792 = Repeat('v', 1792);
  // A key runs from an opening bracket to the first equals sign, and its value from there to the
  // first closing bracket. So "[note][pen_terrain=3]" gives the key "note][pen_terrain", and
  // "[a=1[b=2]" gives the value "1[b=2". An item that is empty or too long is passed over and the
  // scan goes on behind it.
  const ScanCase cases[] = {
      {"one per line", "[a=1]\r\n[b=2]\r\n", {{"a", "1"}, {"b", "2"}}},
      {"on one line", "[a=1][b=2]", {{"a", "1"}, {"b", "2"}}},
      {"between other text", "head ; [a=1] note = x\n [b=2] tail", {{"a", "1"}, {"b", "2"}}},
      {"empty key or value stores nothing", "[=1][a=][b=2]", {{"b", "2"}}},
      {"the key ends at the first equals sign", "[a==1]", {{"a", "=1"}}},
      {"every byte inside counts", "[ a =1 \r\n]", {{" a ", "1 \r\n"}}},
      {"a bracket without equals joins the next item", "[note][pen_terrain=3]", {{"note][pen_terrain", "3"}}},
      {"a value runs over an opening bracket", "[a=1[b=2]", {{"a", "1[b=2"}}},
      {"an item that occurs twice is stored twice", "[a=1][a=2]", {{"a", "1"}, {"a", "2"}}},
      {"an unfinished last item is dropped", "[a=1]\r\n[b=2", {{"a", "1"}}},
      {"a tail without equals", "[a=1][b", {{"a", "1"}}},
      {"a last opening bracket", "[a=1][", {{"a", "1"}}},
      {"an equals sign as the last byte", "[a=1][b=", {{"a", "1"}}},
      {"no item at all", "just text\r\n", {}},
      {"a key of 255 bytes", "[" + key255 + "=1]", {{key255, "1"}}},
      {"a key of 256 bytes is skipped", "[" + key256 + "=1][b=2]", {{"b", "2"}}},
      {"a value of 1791 bytes", "[a=" + value1791 + "]", {{"a", value1791}}},
      {"a value of 1792 bytes is skipped", "[a=" + value1792 + "][b=2]", {{"b", "2"}}},
  };
  // The table is not refilled between cases, so each read must also free what the one before
  // stored. The case with two items "a" is followed by one that expects a single entry, and
  // Stored() fails if the second is still there.
  for (const ScanCase& c : cases) {
    WriteFile(File(), c.text);
    ASSERT_TRUE(Read(File())) << c.what << ": " << message_;
    EXPECT_STREQ(message_, "") << c.what;
    EXPECT_EQ(Stored(), c.expected) << c.what;
  }
}

TEST_F(MiniIniTest, StopsWhenTheTableIsFull)
{
  WriteFile(File(), "[a=1][b=2][c=3]");
  // A full table is no error: the third item is dropped and the read still succeeds.
  ASSERT_TRUE(Read(File(), 2));
  EXPECT_EQ(Stored(2), (Items{{"a", "1"}, {"b", "2"}}));
}

TEST_F(MiniIniTest, ReadsAFileOfExactlyTheBufferSizeAndRefusesEmptyAndLongerFiles)
{
  // The text has 5 bytes and the buffer 5, so the reader needs no spare byte for a terminator.
  // With the line end the file has 7 bytes against a buffer of 6 and is refused before anything is
  // read.
  WriteFile(File(), "[a=1]");
  EXPECT_TRUE(Read(File(), kCount, 5));
  EXPECT_EQ(Stored(), (Items{{"a", "1"}}));

  WriteFile(File(), "[a=1]\r\n");
  EXPECT_FALSE(Read(File(), kCount, 6));
  EXPECT_STREQ(message_, "MiniIniConfigRead# IO::File::GetDataLength - Illegal file length (7 bytes)");

  WriteFile(File(), "");
  EXPECT_FALSE(Read(File()));
  EXPECT_STREQ(message_, "MiniIniConfigRead# IO::File::GetDataLength - Illegal file length (0 bytes)");
}

TEST_F(MiniIniTest, AFailedReadNamesTheStepAndLeavesTheTableAsItWas)
{
  struct Failure {
    const char* what;
    std::function<void()> arrange;
    std::string message;
  };
  const std::string fileNotFound = "*-2130640640:FileNotFound:File is not found, connection failed.*";
  // Each arrange step runs after the file was written and spoils one step of the read: the length,
  // the opening or the reading. The message must name that step, with the code where the host gave
  // one.
  const Failure failures[] = {
      {"missing file", [&] { std::filesystem::remove(File()); },
       "MiniIniConfigRead# IO::File::GetDataLength " + fileNotFound},
      {"open refused", [&] { FrameworkHost::FailFileOpen(File(), IO::AccessDenied); },
       "MiniIniConfigRead# IO::File::Open *-2130640638:AccessDenied:Access to file or file data is denied.*"},
      {"short read", [&] { FrameworkHost::LimitFileRead(File(), 3); },
       "MiniIniConfigRead# IO::File::ReadBin, file length: 5 bytes, input data: 3 bytes"},
      {"read error",
       [&] {
         // The limit alone gives 3 of 5 bytes without an error, which is the case above. The
         // second call makes the same short read return the end-of-file code, so the message
         // carries the code in place of the byte counts.
         FrameworkHost::LimitFileRead(File(), 3);
         FrameworkHost::SetEndOfFileRead(FrameworkHost::EndOfFileRead::ShortReadWithError);
       },
       std::string("MiniIniConfigRead# IO::File::ReadBin *") + std::to_string(IO::EndOfFile) + ":FileErrors:Unknown FileErrors*"},
  };
  for (const Failure& f : failures) {
    // Clears the fault of the case before, and the next line brings back the file that the first
    // case removed, so each case meets its own fault alone.
    FrameworkHost::ResetFaults();
    WriteFile(File(), "[a=1]");
    // A marker that a premature store would overwrite with "a", the key in the file. The copy also
    // puts a terminator into the filled entry, which the comparison below needs.
    std::strcpy(entries_[0].key, "kept");
    f.arrange();
    EXPECT_FALSE(Read(File())) << f.what;
    EXPECT_EQ(message_, f.message) << f.what;
    EXPECT_STREQ(entries_[0].key, "kept") << f.what;
  }
}

TEST_F(MiniIniTest, ANameWithoutFullPathIsTheFileBesideTheAddOn)
{
  WriteFile(Addon("links.txt"), "[a=1]");
  ASSERT_TRUE(MiniIniConfigRead(GS::UniString("links.txt"), false, entries_.get(), kCount, buffer_.data(), 4096,
                                message_))
      << message_;
  EXPECT_EQ(Stored(), (Items{{"a", "1"}}));

  // The table still holds what the read above stored, one used entry and the rest free, and so
  // serves as the source of the write.
  ASSERT_TRUE(MiniIniConfigWrite(GS::UniString("out.txt"), false, entries_.get(), kCount, buffer_.data(), 4096,
                                 message_))
      << message_;
  EXPECT_EQ(ReadFile(Addon("out.txt")), "[a=1]\r\n");

  // A name is one local name: it cannot reach out of the add-on's folder.
  EXPECT_FALSE(MiniIniConfigRead(GS::UniString("../common/x.txt"), false, entries_.get(), kCount, buffer_.data(), 4096,
                                 message_));
  // Searching backwards from position 0 can match only at the start, so this compares the
  // beginning of the message and leaves the code behind the asterisk open.
  EXPECT_EQ(std::string(message_).rfind("MiniIniConfigRead# IO::FileSystem::ApplicationFolder + path3 *", 0), 0u)
      << message_;
}

// Takes the place of the host function that tells the add-on where it lies: it leaves the location
// unset and returns an error.
GSErrCode FailOwnLocation(IO::Location*)
{
  return APIERR_GENERAL;
}

TEST_F(MiniIniTest, TheAddOnsLocationStepsNameTheirFailure)
{
  // No read comes first here, so the keys are emptied by hand. Otherwise the writer would be
  // handed a table whose texts have no terminator.
  for (unsigned int i = 0; i < kCount; ++i)
    entries_[i].key[0] = '\0';
  // A copy with one function replaced keeps hostTable_ working, and the second half of the test
  // attaches that one again. There the query succeeds and it is the removal of the last name that
  // fails.
  HostTable table = hostTable_;
  table.getOwnLocation = &FailOwnLocation;
  DevKitAddOnRecord.attach(&table, InvalidResModule, &ownLocation_);
  EXPECT_FALSE(MiniIniConfigWrite(GS::UniString("a.txt"), false, entries_.get(), kCount, buffer_.data(), 4096, message_));
  EXPECT_STREQ(message_, "MiniIniConfigWrite# query IO::FileSystem::ApplicationFilePath "
                         "*-2130313215:APIERR_GENERAL:General error code.*");

  // An own location of "/" has no last name to remove.
  IO::Location rootLocation("/");
  DevKitAddOnRecord.attach(&hostTable_, InvalidResModule, &rootLocation);
  EXPECT_FALSE(MiniIniConfigRead(GS::UniString("a.txt"), false, entries_.get(), kCount, buffer_.data(), 4096, message_));
  const std::string expected = std::string("MiniIniConfigRead# query IO::FileSystem::ApplicationFolder *") +
                               std::to_string(IO::NoLocalName) + ":LocationErrors:Unknown LocationErrors*";
  EXPECT_EQ(message_, expected);
}

TEST_F(MiniIniTest, WritesEachUsedEntryAsOneLineAndNothingElse)
{
  WriteFile(File(), std::string(100, 'o'));  // an older, longer content does not survive
  // The two empty texts are treated differently: an empty key marks a free entry and is skipped,
  // while an empty value is written as "[a=]". The reader stores nothing for such an item, so this
  // entry would not come back.
  ASSERT_TRUE(Write(File(), {{"", "skipped"}, {"b", "2"}, {"a", ""}})) << message_;
  EXPECT_EQ(ReadFile(File()), "[b=2]\r\n[a=]\r\n");
  EXPECT_FALSE(Exists(Root("~settings.txt")));

  // A table without used entries is a valid write and leaves a file of 0 bytes, which the reader
  // then refuses for its length.
  ASSERT_TRUE(Write(File(), {}));
  EXPECT_EQ(ReadFile(File()), "");
}

TEST_F(MiniIniTest, TheTextMustStayShorterThanTheBuffer)
{
  WriteFile(File(), "old");
  // "[a=1]\r\n" has 7 bytes and fits a buffer of 8. With the value "12" the text has exactly 8
  // bytes and is refused, so one byte must stay unused.
  EXPECT_TRUE(Write(File(), {{"a", "1"}}, 8));
  EXPECT_EQ(ReadFile(File()), "[a=1]\r\n");

  WriteFile(File(), "old");
  EXPECT_FALSE(Write(File(), {{"a", "12"}}, 8));
  EXPECT_STREQ(message_, "MiniIniConfigWrite# output buffer is not large enough to process data");
  EXPECT_FALSE(Write(File(), {{"a", "1"}}, 0));
  EXPECT_STREQ(message_, "MiniIniConfigWrite# output buffer has zero length");
  EXPECT_EQ(ReadFile(File()), "old");
}

TEST_F(MiniIniTest, AFailedWriteLeavesTheOldFileWhole)
{
  const std::string old = "[old=1]\r\n[kept=2]\r\n";
  struct Failure {
    const char* what;
    GSErrCode code;
    std::string message;
  };
  // The new text "[new=1]\r\n[b=2]\r\n" has 9 + 7 = 16 bytes, of which the host takes 3. In the
  // first case it reports no error, so the writer has to compare the counts itself.
  const Failure failures[] = {
      {"short write", NoError, "MiniIniConfigWrite# IO::File::WriteBin, file length: 3 bytes, output data: 16 bytes"},
      {"write error", IO::WriteError,
       "MiniIniConfigWrite# IO::File::WriteBin *" + std::to_string(IO::WriteError) + ":FileErrors:Unknown FileErrors*"},
  };
  for (const Failure& f : failures) {
    FrameworkHost::ResetFaults();
    WriteFile(File(), old);
    FrameworkHost::LimitFileWrite("settings.txt", 3, f.code);
    EXPECT_FALSE(Write(File(), {{"new", "1"}, {"b", "2"}})) << f.what;
    EXPECT_EQ(message_, f.message) << f.what;
    EXPECT_EQ(ReadFile(File()), old) << f.what;
    EXPECT_FALSE(Exists(Root("~settings.txt"))) << f.what;
  }
}

TEST_F(MiniIniTest, AFileThatCannotBeOpenedIsNamedAndNothingIsCreated)
{
  // The writer opens its file but does not make the folder for it; a caller has to create that
  // first.
  const std::string missing = Root("no-such-folder/settings.txt");
  EXPECT_FALSE(Write(missing, {{"a", "1"}}));
  EXPECT_STREQ(message_, "MiniIniConfigWrite# IO::File::Open *-2130640640:FileNotFound:File is not found, connection failed.*");
  EXPECT_FALSE(Exists(Root("no-such-folder")));
}

TEST_F(MiniIniTest, WhatTheWriterWritesTheReaderReadsBack)
{
  // A key may hold brackets, as it ends at the first equals sign, and a value may hold blanks. An
  // equals sign in a key or a closing bracket in a value would not survive the way back.
  const Items items = {{"include_terrain", "1"}, {"user_import_folder", "2F78"}, {"odd key ] [", "v a l"}};
  ASSERT_TRUE(Write(File(), items)) << message_;
  ASSERT_TRUE(Read(File())) << message_;
  EXPECT_EQ(Stored(), items);
}

// The temporary file "~settings.txt" lies in a folder that others may write:
// what is planted there is removed, never followed, and a folder ends the save.
// Every case runs with a host whose Move replaces the target and with one
// whose Move refuses it.
class TemporaryFileTest : public MiniIniTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override
  {
    MiniIniTest::SetUp();
    FrameworkHost::SetStrictMove(GetParam());
  }
  void TearDown() override
  {
    // The move mode belongs to the host and outlives the test, so it is switched back here for the
    // fixtures that do not set it.
    FrameworkHost::SetStrictMove(false);
    MiniIniTest::TearDown();
  }

  std::string Temporary() const { return Root("~settings.txt"); }
  bool IsPlainFile(const std::string& path) const
  {
    std::error_code ignored;
    // symlink_status looks at the link itself, where status would report the type of its target.
    // The overload with an error code does not throw for a missing path, which then simply counts
    // as not plain.
    return std::filesystem::symlink_status(path, ignored).type() == std::filesystem::file_type::regular;
  }
  static constexpr const char* kNewText = "[new=1]\r\n";
};

TEST_P(TemporaryFileTest, SavingTwiceReplacesTheFile)
{
  // The first text is longer by far, so any rest of it would show in the second comparison. The
  // second save meets an existing target, which the strict host does not let Move replace.
  ASSERT_TRUE(Write(File(), {{"first", "1"}, {"long", std::string(200, 'v')}})) << message_;
  ASSERT_TRUE(Write(File(), {{"new", "1"}})) << message_;
  EXPECT_EQ(ReadFile(File()), kNewText);
  EXPECT_FALSE(Exists(Temporary()));
}

TEST_P(TemporaryFileTest, WhatLiesUnderTheTemporaryNameIsRemovedNotFollowed)
{
  struct Planted {
    const char* what;
    std::function<void()> plant;
  };
  // Following a planted link would leave a trace: changed text in victim.txt, a new made.txt, or a
  // file inside victims. The 300 bytes of the stale file would show as a tail behind the shorter
  // new text.
  const Planted cases[] = {
      {"stale file", [&] { WriteFile(Temporary(), std::string(300, 's')); }},
      {"link to a file", [&] { std::filesystem::create_symlink(Root("victim.txt"), Temporary()); }},
      {"dangling link", [&] { std::filesystem::create_symlink(Root("made.txt"), Temporary()); }},
      {"link to a folder", [&] { std::filesystem::create_symlink(Root("victims"), Temporary()); }},
  };
  for (const Planted& c : cases) {
    std::filesystem::remove_all(Root("victims"));
    std::filesystem::create_directories(Root("victims"));
    WriteFile(Root("victim.txt"), "victim");
    WriteFile(File(), "[old=1]\r\n");
    c.plant();
    ASSERT_TRUE(Write(File(), {{"new", "1"}})) << c.what << ": " << message_;
    EXPECT_EQ(ReadFile(File()), kNewText) << c.what;
    // Had the text been written through a link that was then moved, reading File() would still
    // give the new text. This check tells the two apart.
    EXPECT_TRUE(IsPlainFile(File())) << c.what;
    EXPECT_FALSE(Exists(Temporary())) << c.what;
    EXPECT_EQ(ReadFile(Root("victim.txt")), "victim") << c.what;
    EXPECT_FALSE(Exists(Root("made.txt"))) << c.what;
    EXPECT_TRUE(std::filesystem::is_empty(Root("victims"))) << c.what;
  }
}

TEST_P(TemporaryFileTest, AFolderUnderEitherNameEndsTheSaveAndIsNamed)
{
  // The nested file makes both wrong ways visible: a recursive removal would lose keep.txt, and an
  // ignored failure would end in another message.
  std::filesystem::create_directories(Root("~settings.txt/inside"));
  WriteFile(Root("~settings.txt/inside/keep.txt"), "keep");
  WriteFile(File(), "[old=1]\r\n");
  EXPECT_FALSE(Write(File(), {{"new", "1"}}));
  EXPECT_EQ(message_, "MiniIniConfigWrite# a folder takes the temporary file's name: \"" + Temporary() + "\"");
  EXPECT_EQ(ReadFile(File()), "[old=1]\r\n");
  EXPECT_EQ(ReadFile(Root("~settings.txt/inside/keep.txt")), "keep");

  // The folder under the temporary name has to go first, or the second save would stop at the same
  // point as the first and never reach the check of the file's own name.
  std::filesystem::remove_all(Temporary());
  std::filesystem::remove(File());
  std::filesystem::create_directories(Root("settings.txt/inside"));
  WriteFile(Root("settings.txt/inside/keep.txt"), "keep");
  EXPECT_FALSE(Write(File(), {{"new", "1"}}));
  EXPECT_EQ(message_, "MiniIniConfigWrite# a folder takes the file's name: \"" + File() + "\"");
  EXPECT_EQ(ReadFile(Root("settings.txt/inside/keep.txt")), "keep");
  EXPECT_FALSE(Exists(Temporary()));
}

TEST_P(TemporaryFileTest, ALinkUnderTheFilesNameIsReplacedNotWrittenThrough)
{
  WriteFile(Root("victim.txt"), "victim");
  std::filesystem::create_symlink(Root("victim.txt"), File());
  ASSERT_TRUE(Write(File(), {{"new", "1"}})) << message_;
  EXPECT_TRUE(IsPlainFile(File()));
  EXPECT_EQ(ReadFile(File()), kNewText);
  EXPECT_EQ(ReadFile(Root("victim.txt")), "victim");
}

TEST_P(TemporaryFileTest, AFailedCloseLeavesTheOldFile)
{
  WriteFile(File(), "[old=1]\r\n");
  // Closing can fail after every write succeeded, so the temporary file must not take the old
  // one's place before its close has returned without error.
  FrameworkHost::FailFileClose("/~settings.txt", IO::WriteError);
  EXPECT_FALSE(Write(File(), {{"new", "1"}}));
  EXPECT_EQ(message_, "MiniIniConfigWrite# IO::File::Close *" + std::to_string(IO::WriteError) +
                          ":FileErrors:Unknown FileErrors*");
  EXPECT_EQ(ReadFile(File()), "[old=1]\r\n");
  EXPECT_FALSE(Exists(Temporary()));
}

TEST_P(TemporaryFileTest, AFailedMoveKeepsTheNewTextOnceTheOldFileIsGone)
{
  const std::string code = std::to_string(IO::MoveError) + ":FileSystemErrors:Unknown FileSystemErrors*";
  // The fault is tied to the target's name and stays set for both halves of the test, so the
  // repeated move fails as well.
  FrameworkHost::FailMove(File(), IO::MoveError);

  // No old file: nothing is lost, nothing is left.
  EXPECT_FALSE(Write(File(), {{"new", "1"}}));
  EXPECT_EQ(message_, "MiniIniConfigWrite# IO::FileSystem::Move *" + code);
  EXPECT_FALSE(Exists(File()));
  EXPECT_FALSE(Exists(Temporary()));

  // The old file is removed for the repeated move; when that fails too, the
  // new text stays under the temporary name, and the message says where.
  WriteFile(File(), "[old=1]\r\n");
  EXPECT_FALSE(Write(File(), {{"new", "1"}}));
  EXPECT_EQ(message_, "MiniIniConfigWrite# IO::FileSystem::Move *" + code + ", the text is kept in \"" +
                          Temporary() + "\"");
  EXPECT_EQ(ReadFile(Temporary()), kNewText);
}

// Two suites of one value each put the kind of host into the test's name; a single suite with both
// values would show only the numbers 0 and 1.
INSTANTIATE_TEST_SUITE_P(MoveReplaces, TemporaryFileTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(MoveRefuses, TemporaryFileTest, ::testing::Values(true));

TEST_F(MiniIniTest, ANameBesideTheAddOnIsOneName)
{
  for (unsigned int i = 0; i < kCount; ++i)
    entries_[i].key[0] = '\0';
  WriteFile(Root("outside.txt"), "[a=1]");
  const std::string code = std::to_string(IO::IllegalLocalName) + ":LocationErrors:Unknown LocationErrors*";
  // "sub/a.txt" would stay inside the add-on's folder and is refused all the same, as is the empty
  // name. The file outside holds a valid item, so a read that got there would succeed, and a write
  // from the free table would empty it.
  for (const char* name : {"../outside.txt", "..", ".", "sub/a.txt", ""}) {
    EXPECT_FALSE(MiniIniConfigRead(GS::UniString::FromUtf8(name), false, entries_.get(), kCount, buffer_.data(), 4096,
                                   message_))
        << name;
    EXPECT_EQ(message_, "MiniIniConfigRead# IO::FileSystem::ApplicationFolder + path3 *" + code) << name;
    EXPECT_FALSE(MiniIniConfigWrite(GS::UniString::FromUtf8(name), false, entries_.get(), kCount, buffer_.data(), 4096,
                                    message_))
        << name;
  }
  EXPECT_EQ(ReadFile(Root("outside.txt")), "[a=1]");
}

}  // namespace
