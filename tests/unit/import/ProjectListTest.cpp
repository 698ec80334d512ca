// The project list: rows from the import folder with what each project holds
// and what is ticked, and the import records of the chosen project.
#include <memory>
#include <string>
#include <vector>

#include "GSErrorCodes.h"
#include "ImportTestSupport.h"
#include "InputOutput/IOBase.hpp"
#include "import_folder_scan.h"
#include "terrain_import_ini.h"

namespace {

using import_test::kRowFiles;

// Tests the list without any dialog: load() turns the folders under "imports" into linked rows,
// and filter_user_selection() turns the first chosen row into import records. Settings and files
// must therefore be in place before load(), while the flags a user would set are changed on the
// rows after it.
class ProjectList : public import_test::TempFolderTest {
protected:
  void SetUp() override
  {
    import_test::TempFolderTest::SetUp();
    settings_ = std::make_unique<terrain_import_ini>();
    // The folder is named here but not made, so a test that creates no project runs with a missing
    // import folder.
    settings_->user_import_folder = GS::UniString::FromUtf8(Root("imports"));
    list_.settings = settings_.get();
  }

  std::string Project(const std::string& name, const std::string& relative = "") const
  {
    return Root("imports/" + name + (relative.empty() ? "" : "/" + relative));
  }

  // Both arms are flags of the same type, so the conditional yields the flag itself and can be
  // assigned to: row 7 sets the base map's own flag, rows 0 to 6 their entry in ini_import.
  void Include(std::initializer_list<int> rows)
  {
    for (int row : rows)
      (row == 7 ? settings_->include_customs_2d : settings_->ini_import[row]) = true;
  }

  // Checks the back links on the way: the head's must be null and each later row's must point to
  // the row before it.
  std::vector<std::string> RowNames() const
  {
    std::vector<std::string> names;
    const import_project_entry* previous = nullptr;
    for (const import_project_entry* row = list_.head; row != nullptr; row = row->next) {
      EXPECT_EQ(row->previous, previous);
      names.push_back(row->name);
      previous = row;
    }
    return names;
  }

  // The name must match exactly, as "A" and "a" are different rows. A missing row is recorded as a
  // failure and gives null.
  import_project_entry* Row(const std::string& name) const
  {
    for (import_project_entry* row = list_.head; row != nullptr; row = row->next)
      if (name == row->name)
        return row;
    ADD_FAILURE() << "no row " << name;
    return nullptr;
  }

  std::unique_ptr<terrain_import_ini> settings_;
  import_folder_scan list_;
};

TEST_F(ProjectList, EachSubFolderIsARowInHostOrder)
{
  // Made out of order. Having "A" beside "a" needs a file system that tells case apart. The plain
  // file written below must not become a row.
  for (const char* name : {"b", "A", "a", "Ørsta 2021"})
    std::filesystem::create_directories(Project(name));
  import_test::WriteFile(Root("imports/notes.txt"));
  list_.load();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"A", "a", "b", "Ørsta 2021"}));
  EXPECT_EQ(list_.cursor, nullptr);
}

TEST_F(ProjectList, FilesAreFoundByTheirExactNamesAndTickedByTheSettings)
{
  Include({0, 2, 7});
  for (int row : {0, 2, 5, 7})
    import_test::WriteFile(Project("p", kRowFiles[row]));
  import_test::WriteFile(Project("p", "3D-modell/3ds/vegetasjon.3ds"));  // wrong case
  import_test::WriteFile(Project("p", "3D-modell/3ds/Gjerder.3DS"));
  std::filesystem::create_directories(Project("p", "3D-modell/3ds/Bygning.3ds"));  // a folder
  import_test::WriteFile(Project("p", "3D-modell/Objekter.3ds"));         // wrong folder
  import_test::WriteFile(Project("p", "3D-modell/3ds/Alle data.dxf"));    // base map in the 3DS folder
  std::filesystem::create_directories(Project("empty"));

  list_.load();
  const import_project_entry* p = Row("p");
  ASSERT_NE(p, nullptr);
  // Files 0, 2, 5 and 7 are real; the other four have a near miss each: 1 is a folder, 3 has its
  // extension in capitals, 4 lies one folder too high and 6 starts with a small letter. Water (5)
  // is found but not included by the settings, so it stays unticked.
  const bool found[8] = {true, false, true, false, false, true, false, true};
  const bool ticked[8] = {true, false, true, false, false, false, false, true};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(p->found[k], found[k]) << k;
    EXPECT_EQ(p->import[k], ticked[k]) << k;
  }
  EXPECT_FALSE(p->delete_mark);
  EXPECT_FALSE(p->chosen);
  // The settings ask for 0, 2 and 7, but a tick also needs the file, so a project without files
  // gets none.
  const import_project_entry* empty = Row("empty");
  ASSERT_NE(empty, nullptr);
  for (int k = 0; k < 8; ++k)
    EXPECT_FALSE(empty->found[k] || empty->import[k]) << k;
}

TEST_F(ProjectList, NoImportFolderGivesNoRowsAndNoRecords)
{
  list_.load();
  EXPECT_EQ(list_.head, nullptr);
  // Having no chosen row is not an error: the call succeeds and leaves the cursor and the records
  // null.
  EXPECT_TRUE(list_.filter_user_selection());
  EXPECT_EQ(list_.cursor, nullptr);
  EXPECT_EQ(list_.user_selection, nullptr);
  EXPECT_EQ(list_.count, 0u);
}

TEST_F(ProjectList, RecordsOfTheChosenRowInCategoryOrderWithTheBaseMapLast)
{
  // Row 1 is asked for but has no file, and row 2 has a file but is not asked for until it is
  // ticked by hand below; hence the records 0, 2, 5 and the base map.
  Include({0, 1, 5, 7});
  for (int row : {7, 5, 0, 2})
    import_test::WriteFile(Project("Sentrum", kRowFiles[row]));
  std::filesystem::create_directories(Project("Annet"));
  list_.load();
  Row("Annet")->chosen = true;  // the first chosen row in list order wins
  Row("Sentrum")->chosen = true;
  Row("Sentrum")->import[2] = true;  // ticked by the user

  ASSERT_TRUE(list_.filter_user_selection());
  // "Annet" sorts before "Sentrum" and is taken even though it has no files; the call does not go
  // on to the next chosen row.
  ASSERT_EQ(list_.cursor, Row("Annet"));
  EXPECT_EQ(list_.count, 0u);

  Row("Annet")->chosen = false;
  ASSERT_TRUE(list_.filter_user_selection()) << list_.message;
  ASSERT_EQ(list_.cursor, Row("Sentrum"));
  ASSERT_EQ(list_.count, 4u);
  // A 3DS record's category is its row index, but the base map's is 100 and not 7.
  const struct {
    UInt32 category;
    int row;
  } expected[] = {{0, 0}, {2, 2}, {5, 5}, {100, 7}};
  for (UInt32 i = 0; i < 4; ++i) {
    EXPECT_EQ(list_.user_selection[i]->category, expected[i].category) << i;
    EXPECT_EQ(list_.user_selection[i]->file.ToPath(), Project("Sentrum", kRowFiles[expected[i].row])) << i;
    EXPECT_EQ(list_.user_selection[i]->pen, 0);
  }
  EXPECT_STREQ(list_.message, "");

  // A second call makes the records anew (the sanitizer build sees a leak of the old ones).
  Row("Sentrum")->import[2] = false;
  // With row 2 unticked, 0, 5 and 100 remain, so water moves from index 2 to index 1.
  ASSERT_TRUE(list_.filter_user_selection());
  EXPECT_EQ(list_.count, 3u);
  EXPECT_EQ(list_.user_selection[1]->category, 5u);
}

TEST_F(ProjectList, AProjectWithNothingTickedGivesNoRecords)
{
  for (int row = 0; row < 8; ++row)
    import_test::WriteFile(Project("all", kRowFiles[row]));
  list_.load();
  Row("all")->chosen = true;
  EXPECT_TRUE(list_.filter_user_selection());
  // Nothing was included, so all eight files are there without a tick. The cursor still names the
  // chosen row, which tells this result from that of no chosen row.
  EXPECT_EQ(list_.cursor, Row("all"));
  EXPECT_EQ(list_.count, 0u);
  EXPECT_EQ(list_.user_selection, nullptr);
}

TEST_F(ProjectList, APathThatCannotBeMadeFailsWithTheNamedCode)
{
  Include({0, 5, 6});
  for (int row : {0, 5, 6})
    import_test::WriteFile(Project("p", kRowFiles[row]));
  list_.load();
  Row("p")->chosen = true;
  // The fault strikes while the path of row 5 is made, the second of three records.
  FrameworkHost::FailLocalName("Vann.3ds", IO::IllegalLocalName);

  EXPECT_FALSE(list_.filter_user_selection());
  const std::string expected = "import_folder_scan::filter_user_selection() AppendToLocal *" +
                               std::to_string(IO::IllegalLocalName) + ":" + GetGSErrName(IO::IllegalLocalName) + ":" +
                               GetGSErrDetail(IO::IllegalLocalName) + "*";
  EXPECT_EQ(list_.message, expected);
  // The count stays 3 after the failure. Record 1 has its category but no path, and record 2 still
  // has category 0 instead of 6, so the work stopped at the first error. Callers must go by the
  // returned value, not by the count.
  ASSERT_EQ(list_.count, 3u);
  EXPECT_EQ(list_.user_selection[0]->file.ToPath(), Project("p", kRowFiles[0]));
  EXPECT_EQ(list_.user_selection[1]->category, 5u);
  EXPECT_TRUE(list_.user_selection[1]->file.IsEmpty());
  EXPECT_EQ(list_.user_selection[2]->category, 0u);
  EXPECT_TRUE(list_.user_selection[2]->file.IsEmpty());

  // The project's own folder name is checked the same way: no record may
  // point into another folder than the project's.
  FrameworkHost::ResetFaults();
  FrameworkHost::FailLocalName("p", IO::IllegalLocalName);
  // Now the folder shared by all the paths fails, so even the first record, filled in the call
  // before, has no path.
  EXPECT_FALSE(list_.filter_user_selection());
  EXPECT_TRUE(list_.user_selection[0]->file.IsEmpty());
  FrameworkHost::ResetFaults();
  // The same rows work again without a new load, and success clears the old message.
  EXPECT_TRUE(list_.filter_user_selection());
  EXPECT_STREQ(list_.message, "");
}

}  // namespace
