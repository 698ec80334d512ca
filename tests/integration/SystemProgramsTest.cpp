// The stand-ins of the system programs: ditto unpacks safely, open records.
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <zip.h>
#include "ProcessRun.hpp"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string name;
  std::string content;
  // When set, content holds the path that the link points to.
  bool symbolicLink = false;
};

// The ASSERT macros need a function returning void. A failed one leaves only this function, and
// the calling test goes on.
void MakeZip(const std::string& path, const std::vector<Entry>& entries)
{
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const Entry& e : entries) {
    // A name ending in a slash becomes a folder entry, and its content is ignored.
    if (!e.name.empty() && e.name.back() == '/') {
      ASSERT_GE(zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8), 0);
      continue;
    }
    // The last argument, 0, leaves the bytes with the caller. libzip reads them in zip_close, so
    // the entries must live until then.
    zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
    zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    ASSERT_GE(index, 0) << zip_strerror(archive);
    // The Unix mode sits in the upper 16 bits of the attributes: S_IFLNK | 0777 is 0xA1FF, stored
    // as 0xA1FF0000.
    if (e.symbolicLink)
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

std::string Ditto() { return std::string(HOST_BIN_DIR) + "/ditto"; }

TEST(Ditto, ExtractsIntoTheTargetItCreates)
{
  TempFolder root;
  std::string zip = root / "Area 51.zip";
  // The explicit length keeps the zero byte; without it the string would end after three bytes.
  const std::string binary("MM\x04\x00\xff", 5);
  MakeZip(zip, {{"3D-modell/", ""}, {"3D-modell/3ds/Terreng.3ds", binary}, {"Høyde og ø.txt", "ø"}});
  std::string target = root / "import/Area 51";
  // Only the parent is made here, as the target itself is left for ditto to create.
  fs::create_directories(root / "import");
  ProcessResult r = RunProcess({Ditto(), "-x", "-k", zip, target});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(target + "/3D-modell/3ds/Terreng.3ds"), binary);
  EXPECT_EQ(ReadWholeFile(target + "/Høyde og ø.txt"), "ø");
}

TEST(Ditto, RefusesEntriesThatLeaveTheTarget)
{
  struct Case {
    const char* what;
    std::vector<Entry> entries;
  };
  // Some cases put a harmless entry before the bad one. The target must still not exist
  // afterwards, so nothing may remain of the earlier entry either.
  const Case cases[] = {
      {"parent component", {{"ok.txt", "1"}, {"../escaped.txt", "x"}}},
      {"parent inside", {{"a/../../escaped.txt", "x"}}},
      {"absolute", {{"ok.txt", "1"}, {"/tmp/hostsim-ditto-absolute.txt", "x"}}},
      {"symbolic link", {{"link", "/etc/passwd", true}, {"link/escaped.txt", "x"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder root;
    std::string zip = root / "bad.zip";
    MakeZip(zip, c.entries);
    // The target lies two levels down, so that an escape still lands inside the test folder:
    // "../escaped.txt" would become sub/escaped.txt.
    std::string target = root / "sub/target";
    fs::create_directories(root / "sub");
    ProcessResult r = RunProcess({Ditto(), "-x", "-k", zip, target});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(root / "escaped.txt"));
    EXPECT_FALSE(fs::exists(root / "sub/escaped.txt"));
    EXPECT_FALSE(fs::exists("/tmp/hostsim-ditto-absolute.txt"));
  }
}

TEST(Ditto, APermissiveToolWritesWhereTheNamesLead)
{
  TempFolder root;
  const std::string zip = root / "bad.zip";
  // Order matters here: the link to the root must be unpacked before link/through.txt, which then
  // lands in the root.
  MakeZip(zip, {{"../escaped.txt", "up"}, {"link", root.Path(), true}, {"link/through.txt", "via"},
                {root / "absolute.txt", "abs"}});
  const std::string target = root / "sub/target";
  ProcessResult r = RunProcess({Ditto(), "-x", "-k", zip, target}, {"HOSTSIM_DITTO=permissive"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(root / "sub/escaped.txt"), "up");
  EXPECT_TRUE(fs::is_symlink(target + "/link"));
  EXPECT_EQ(ReadWholeFile(root / "through.txt"), "via");
  EXPECT_EQ(ReadWholeFile(root / "absolute.txt"), "abs");
}

TEST(Ditto, NeverWritesThroughALinkAlreadyInTheTarget)
{
  TempFolder root, outside;
  std::string target = root / "target";
  fs::create_directories(target);
  // The archive's names are harmless this time; it is the existing data link that would carry
  // file.txt into the other folder.
  fs::create_directory_symlink(outside.Path(), target + "/data");
  std::string zip = root / "a.zip";
  MakeZip(zip, {{"data/file.txt", "x"}});
  ProcessResult r = RunProcess({Ditto(), "-x", "-k", zip, target});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_FALSE(fs::exists(outside / "file.txt"));
}

TEST(Ditto, UsageAndUnreadableArchive)
{
  TempFolder root;
  // Wrong usage gives 1, here a missing -k and target, then -c in place of -x. An archive that
  // cannot be read gives 3.
  EXPECT_EQ(RunProcess({Ditto(), "-x", root / "a.zip"}).exitCode, 1);
  EXPECT_EQ(RunProcess({Ditto(), "-c", "-k", root / "a.zip", root / "t"}).exitCode, 1);
  WriteWholeFile(root / "not.zip", "plain text");
  EXPECT_EQ(RunProcess({Ditto(), "-x", "-k", root / "not.zip", root / "t"}).exitCode, 3);
  EXPECT_FALSE(fs::exists(root / "t"));
}

TEST(Open, RecordsEachCallsArgumentsUnchanged)
{
  TempFolder machine;
  const std::vector<std::string> first = {"https://example.com/p?a=1&b=2#frag", "a file; with \"quotes\" and $HOME",
                                          "line\nend\r\tand \\ backslash", "ø & 'single'"};
  std::string open = std::string(HOST_BIN_DIR) + "/open";
  std::vector<std::string> argv = {open};
  argv.insert(argv.end(), first.begin(), first.end());
  ASSERT_EQ(RunProcess(argv, {"HOSTSIM_MACHINE=" + machine.Path()}).exitCode, 0);
  ASSERT_EQ(RunProcess({open, "second"}, {"HOSTSIM_MACHINE=" + machine.Path()}).exitCode, 0);

  std::string log = ReadWholeFile(machine / "opened.jsonl");
  // The first call has a line break inside an argument. JSON escapes it, so the first raw line
  // break in the log ends the first record.
  std::size_t lineEnd = log.find('\n');
  ASSERT_NE(lineEnd, std::string::npos);
  EXPECT_EQ(json::parse(log.substr(0, lineEnd)), json(first));
  // The second call must append its own line and leave the first in place.
  EXPECT_EQ(log.substr(lineEnd + 1), "[\"second\"]\n");
}

TEST(Open, WithoutAMachineItRecordsNothing)
{
  std::string open = std::string(HOST_BIN_DIR) + "/open";
  // RunProcess can replace an inherited variable but not remove it, so the machine is set to
  // nothing.
  EXPECT_EQ(RunProcess({open, "x"}, {"HOSTSIM_MACHINE="}).exitCode, 1);
}

}  // namespace
