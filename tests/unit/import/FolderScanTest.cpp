// The folder lister: one level of files or of sub-folders, in the host
// string's order without duplicates, and names that a caller takes over.
#include <filesystem>
#include <string>
#include <vector>

#include "GSRoot/BM.hpp"
#include "ImportTestSupport.h"
#include "folder_scan.h"

namespace {

using Names = std::vector<std::string>;

// The names from the head on; fails the test when the links back do not
// mirror the links forward.
Names Listed(const folder_scan& scan)
{
  Names names;
  const folder_scan_item* previous = nullptr;
  for (const folder_scan_item* item = scan.head; item != nullptr; item = item->next) {
    EXPECT_EQ(item->previous, previous) << "at " << names.size();
    names.push_back(item->name != nullptr ? item->name : "<taken>");
    previous = item;
  }
  return names;
}

GS::UniString Text(const std::string& path) { return GS::UniString::FromUtf8(path); }

class FolderScan : public import_test::TempFolderTest {};

TEST_F(FolderScan, FilesAndFoldersOfOneLevelEachOnTheirOwn)
{
  import_test::WriteFile(Root("f/b.3ds"));
  import_test::WriteFile(Root("f/a.txt"));
  import_test::WriteFile(Root("f/sub2/inner.3ds"));
  std::filesystem::create_directories(Root("f/sub1/deeper"));
  std::filesystem::create_symlink(Root("f/sub1"), Root("f/link-to-sub1"));

  folder_scan scan;
  scan.list_files(Text(Root("f")));
  EXPECT_EQ(Listed(scan), (Names{"a.txt", "b.3ds"}));
  EXPECT_TRUE(scan.files_wanted);
  EXPECT_FALSE(scan.folders_wanted);

  // A second listing replaces the first whole, with the other flag.
  scan.list_folders(Text(Root("f")));
  EXPECT_EQ(Listed(scan), (Names{"sub1", "sub2"}));
  EXPECT_FALSE(scan.files_wanted);
  EXPECT_TRUE(scan.folders_wanted);

  scan.folder_scan_cleanup();
  EXPECT_EQ(scan.head, nullptr);
  EXPECT_FALSE(scan.folders_wanted);
}

TEST_F(FolderScan, NothingToListGivesAnEmptyList)
{
  std::filesystem::create_directories(Root("empty"));
  import_test::WriteFile(Root("a file"));
  for (const std::string& path : {Root("empty"), Root("missing"), Root("a file"), std::string(), std::string("relative")}) {
    folder_scan scan;
    scan.list_files(Text(path));
    EXPECT_EQ(scan.head, nullptr) << path;
    scan.list_folders(Text(path));
    EXPECT_EQ(scan.head, nullptr) << path;
  }
}

TEST_F(FolderScan, NamesGoInAscendingHostOrderAndEqualNamesOnce)
{
  folder_scan scan;
  for (const char* name : {"b", "a", "c", "a", "B", "c", "Ålesund", "0"})
    scan.ItemFound(GS::UniString(name, CC_UTF8));
  // Case differs: both kept; "B" (U+0042) before "a"; "Å" (U+00C5) after "c".
  EXPECT_EQ(Listed(scan), (Names{"0", "B", "a", "b", "c", "Ålesund"}));

  // Only the wanted kind reaches the list.
  scan.FileFound(GS::UniString("file", CC_UTF8));
  scan.FolderFound(GS::UniString("folder", CC_UTF8));
  EXPECT_EQ(Listed(scan).size(), 6u);
}

TEST_F(FolderScan, NamesStayWholeWhenTheDefaultCodeCannotHoldThem)
{
  FrameworkHost::SetDefaultCharCode(CC_Latin1);
  folder_scan scan;
  for (const char* name : {"Łódź", "Ńódź", "🗺️", "Tromsø"})
    scan.ItemFound(GS::UniString(name, CC_UTF8));
  FrameworkHost::SetDefaultCharCode(CC_UTF8);
  // Not one "?ód?" for both: each name is kept as it is, in UTF-8.
  EXPECT_EQ(Listed(scan), (Names{"Tromsø", "Łódź", "Ńódź", "🗺️"}));
}

TEST_F(FolderScan, ANameTakenOverIsLeftToItsNewOwner)
{
  import_test::WriteFile(Root("p/one/x"));
  import_test::WriteFile(Root("p/two/x"));
  folder_scan scan;
  scan.list_folders(Text(Root("p")));
  ASSERT_NE(scan.head, nullptr);
  char* taken = scan.head->name;
  scan.head->name = nullptr;
  scan.folder_scan_cleanup();
  EXPECT_STREQ(taken, "one");  // still ours to read
  GS_free(taken);
}

}  // namespace
