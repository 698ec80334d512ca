// The add-on's own reading of a delivery archive's entry list.
#include <string>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

#include "DeliveryArchive.h"
#include "ImportTestSupport.h"

namespace {

class DeliveryArchive : public import_test::TempFolderTest {
protected:
  // An archive of these entries; a name ending in "/" is a folder, a content
  // starting with "->" makes a symbolic link to the rest.
  std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries, zip_flags_t nameFlags = ZIP_FL_ENC_UTF_8)
  {
    const std::string path = Root("a.zip");
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& e : entries) {
      if (!e.first.empty() && e.first.back() == '/') {
        zip_dir_add(archive, e.first.c_str(), nameFlags);
        continue;
      }
      const bool link = e.second.rfind("->", 0) == 0;
      zip_source_t* source = zip_source_buffer(archive, e.second.data() + (link ? 2 : 0), e.second.size() - (link ? 2 : 0), 0);
      const zip_int64_t index = zip_file_add(archive, e.first.c_str(), source, nameFlags);
      EXPECT_GE(index, 0) << zip_strerror(archive);
      if (link)
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    EXPECT_EQ(zip_close(archive), 0);
    return path;
  }
  std::string Refusal(const std::string& path) { return DeliveryArchiveRefusal(import_test::Loc(path)); }
};

TEST_F(DeliveryArchive, TheFirstEntryThatCouldLeaveTheProjectFolderRefusesTheWholeArchive)
{
  const struct {
    std::vector<std::pair<std::string, std::string>> entries;
    std::string refusal;
  } cases[] = {
      {{{"3D-modell/", ""}, {"3D-modell/3ds/Terreng.3ds", "3ds"}, {"a..b/..c/x..", "dots in names"}}, ""},
      {{{"ok.txt", "1"}, {"a/../../x", "x"}, {"/abs", "x"}}, "the entry \"a/../../x\" has a \"..\" component"},
      {{{"..", "x"}}, "the entry \"..\" has a \"..\" component"},
      {{{"/etc/x", "x"}}, "the entry \"/etc/x\" has an absolute path"},
      {{{"c:x", "x"}}, "the entry \"c:x\" has a drive letter"},
      {{{"a\\b", "x"}}, "the entry \"a\\b\" has a backslash"},
      {{{"Ortofoto", "->/etc"}}, "the entry \"Ortofoto\" is a symbolic link"},
      {{{"line\nbreak/..", "x"}}, "the entry \"line?break/..\" has a \"..\" component"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Refusal(Zip(c.entries)), c.refusal) << c.refusal;
}

TEST_F(DeliveryArchive, AnArchiveThatIsNoZipOrDisagreesWithItselfIsRefused)
{
  import_test::WriteFile(Root("text.zip"), "PK\x03\x04 and nothing more");
  EXPECT_EQ(Refusal(Root("text.zip")), "it cannot be read as a zip archive (Not a zip archive)");
  EXPECT_EQ(Refusal(Root("missing.zip")), "it cannot be read as a zip archive (No such file)");
  ASSERT_EQ(::mkfifo(Root("pipe.zip").c_str(), 0644), 0);
  EXPECT_EQ(Refusal(Root("pipe.zip")), "it is not a regular file");  // and nothing waits on it

  // The entry's local header names "../x.txt" where the central directory
  // says "aa/x.txt": a tool that reads the local headers would write outside.
  std::string bytes = import_test::ReadFile(Zip({{"aa/x.txt", "x"}}));
  const std::size_t at = bytes.find("aa/x.txt");
  ASSERT_EQ(at, 30u);  // the first local header's name
  bytes.replace(at, 2, "..");
  import_test::WriteFile(Root("mixed.zip"), bytes);
  EXPECT_EQ(Refusal(Root("mixed.zip")), "it cannot be read as a zip archive (Zip archive inconsistent)");
}

}  // namespace
