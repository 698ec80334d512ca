// The import settings store: which file wins, the key and number rules, the
// hexadecimal import folder, what save writes and refuses, and copy_from.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "SettingsTestSupport.h"
#include "StrConvert.h"
#include "terrain_import_ini.h"

using namespace settings_test;

namespace {

// A shipped file that differs from the built-in defaults in every setting.
const char kShipped[] =
    "[include_terrain=1][include_water=1][pen_terrain=3][fill_terrain=11][fillpen_terrain=4][bckgrnd_terrain=8]"
    "[surface_terrain=5][layer_terrain=3][pen_roads=9][include_customs_2d=1][customs_2d_pen=6][customs_2d_layer=4]";

class SettingsStoreTest : public MachineTest {
protected:
  void SetUp() override
  {
    MachineTest::SetUp();
    // A store is too large for the stack, so it lives on the heap. It is made anew for each test
    // and starts with the built-in values until init() is called.
    store_.reset(new terrain_import_ini);
    WriteFile(Addon("terrainsettings.txt"), kShipped);
  }

  void WriteUserFile(const std::string& text)
  {
    // Tests write the user file before init() has made its folder, so the folder is created here.
    std::filesystem::create_directories(Common("Tolvane"));
    WriteFile(UserSettingsFile(), text);
  }

  // Loads a user file that holds `text` behind the shipped defaults.
  terrain_import_ini& LoadUser(const std::string& text)
  {
    WriteUserFile(text);
    // A method that returns a value cannot use ASSERT, so a failed init() is noted and the caller
    // still gets the store. Calling this repeatedly on one store is fine, as init() starts again
    // from the defaults.
    EXPECT_TRUE(store_->init()) << store_->ini_error;
    return *store_;
  }

  std::string DefaultFolder() const { return User("Tolvane"); }

  // The values of kShipped.
  static void ExpectShippedValues(const terrain_import_ini& s)
  {
    // The index is the category: 0 terrain, 1 houses, 2 roads, 5 water. Houses do not occur in
    // kShipped and so stay off.
    EXPECT_TRUE(s.ini_import[0]);
    EXPECT_TRUE(s.ini_import[5]);
    EXPECT_FALSE(s.ini_import[1]);
    EXPECT_EQ(s.ini_pen[0], 3);
    EXPECT_EQ(s.ini_fill[0], 11);
    EXPECT_EQ(s.ini_fillpen[0], 4);
    EXPECT_EQ(s.ini_bckgrnd[0], 8);
    EXPECT_EQ(s.ini_surface[0], 5);
    EXPECT_EQ(s.ini_layer[0], 3);
    EXPECT_EQ(s.ini_pen[2], 9);
    EXPECT_TRUE(s.include_customs_2d);
    EXPECT_EQ(s.customs_2d_pen, 6);
    EXPECT_EQ(s.customs_2d_layer, 4);
  }

  std::unique_ptr<terrain_import_ini> store_;
};

TEST_F(SettingsStoreTest, WithoutAUserFileTheShippedValuesAndTheDefaultFolderApply)
{
  ASSERT_TRUE(store_->init()) << store_->ini_error;
  const terrain_import_ini& s = *store_;
  ExpectShippedValues(s);
  EXPECT_EQ(s.user_import_folder.ToUtf8(), DefaultFolder());
  EXPECT_TRUE(Reports().empty());
  // init makes the user's settings folder and the default import folder.
  EXPECT_TRUE(std::filesystem::is_directory(Common("Tolvane")));
  EXPECT_TRUE(std::filesystem::is_directory(DefaultFolder()));
}

TEST_F(SettingsStoreTest, TheUserFileReplacesTheShippedValuesAsAWhole)
{
  // The user file is not laid over the shipped one item by item. What it leaves out falls back to
  // the built-in value, so the roads pen becomes 1 although the shipped file says 9.
  const terrain_import_ini& s = LoadUser("[pen_terrain=5]");
  EXPECT_EQ(s.ini_pen[0], 5);
  for (int k = 1; k < TERRAIN_IMPORT_CATEGORIES; ++k)
    EXPECT_EQ(s.ini_pen[k], 1);
  EXPECT_FALSE(s.ini_import[0]);  // ticked in the shipped file only
  EXPECT_EQ(s.ini_fill[0], 1);
  EXPECT_FALSE(s.include_customs_2d);
  EXPECT_EQ(s.customs_2d_pen, 1);
}

// An OK in the settings dialog would save what init gave: a user file that
// cannot be read must not turn into the built-in defaults, every category off.
TEST_F(SettingsStoreTest, AnUnreadableUserFileIsReportedAndTheShippedValuesApply)
{
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string reason;
  };
  const std::string notAFile = std::to_string(IO::NotAFile) + ":NotAFile:Not a file was specified, connection failed.*";
  const std::string denied = std::to_string(IO::AccessDenied) + ":AccessDenied:Access to file or file data is denied.*";
  const Case cases[] = {
      {"empty", [&] { WriteUserFile(""); }, "MiniIniConfigRead# IO::File::GetDataLength - Illegal file length (0 bytes)"},
      {"too long",
       [&] {
         WriteUserFile("[pen_terrain=5]");
         // Lets the host claim a length one byte above the buffer, 67108864 + 1 = 67108865, so the
         // test needs no file of that size. The content itself is valid, which leaves the length
         // as the one reason to refuse it.
         FrameworkHost::OverrideFileLength(UserSettingsFile(), MINI_INI_BUFFER_SIZE + 1ull);
       },
       "MiniIniConfigRead# IO::File::GetDataLength - Illegal file length (67108865 bytes)"},
      {"cannot be opened",
       [&] {
         WriteUserFile("[pen_terrain=5]");
         FrameworkHost::FailFileOpen(UserSettingsFile(), IO::AccessDenied);
       },
       "MiniIniConfigRead# IO::File::Open *" + denied},
      {"a folder", [&] { std::filesystem::create_directories(UserSettingsFile()); },
       "MiniIniConfigRead# IO::File::GetDataLength *" + notAFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameworkHost::ResetFaults();
    // Removes whatever the case before put under the user file's name and its folder, so that each
    // case builds its state from nothing. Old reports are dropped for the same reason, as exactly
    // one is expected.
    std::filesystem::remove_all(Common("Tolvane"));
    Reports().clear();
    c.make();
    store_.reset(new terrain_import_ini);
    // Falling back to the shipped values counts as success. The reason is not lost: it goes out as
    // a report and stays in ini_error, which is therefore not empty although init() returned true.
    ASSERT_TRUE(store_->init());
    ExpectShippedValues(*store_);
    EXPECT_EQ(store_->user_import_folder.ToUtf8(), DefaultFolder());
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].first, "Error point: TOLVANE / terrain_import_ini::init() / the settings file \"" +
                                      UserSettingsFile() + "\" cannot be read, the shipped settings are used / " +
                                      c.reason);
    EXPECT_TRUE(Reports()[0].second);
    EXPECT_EQ(std::string(store_->ini_error), "terrain_import_ini::init_loader() / " + c.reason);
  }
}

TEST_F(SettingsStoreTest, WithoutTheShippedFileInitFailsWhateverTheUserFileHolds)
{
  WriteUserFile("[pen_terrain=5]");
  // A complete user file does not help: the shipped file is required on every load.
  std::filesystem::remove(Addon("terrainsettings.txt"));
  EXPECT_FALSE(store_->init());
  EXPECT_STREQ(store_->ini_error,
               "terrain_import_ini::init_loader() / MiniIniConfigRead# IO::File::GetDataLength "
               "*-2130640640:FileNotFound:File is not found, connection failed.*");
}

TEST_F(SettingsStoreTest, KeysAreExactAndNumbersAreReadFromTheStartOfTheValue)
{
  struct Case {
    const char* file;
    short roadsPen;
    bool water;
  };
  // A value that gives no number, or one beyond its range, leaves what was there before: the
  // earlier item's value, or the built-in 1 for a pen and off for a category. 32767 is the highest
  // pen, so 32768 is passed over and the 4 stays. 4294967297 is 2^32 + 1; cut to 32 bits it would
  // be 1 and include the water, so the expected false shows that it is not cut.
  const Case cases[] = {
      {"[pen_roads=4][PEN_ROADS=5]", 4, false},          // keys are case-sensitive
      {"[pen_roads= 7]", 7, false},                      // leading blanks skipped
      {"[pen_roads=7a]", 7, false},                      // the rest ignored
      {"[pen_roads=4][pen_roads=x]", 4, false},          // no number: unchanged
      {"[pen_roads=4][pen_roads=6]", 6, false},          // a later key overrides
      {"[pen_roads=-32768]", -32768, false},
      {"[pen_roads=4][pen_roads=32768]", 4, false},      // beyond 16 bits: unchanged
      {"[pen_roads=4][pen_roads=-99999999999999999999]", 4, false},
      {"[include_water=2]", 1, true},                    // any value but 0 includes
      {"[include_water=1][include_water=x]", 1, true},
      {"[include_water=1][include_water=0]", 1, false},
      {"[include_water=4294967297]", 1, false},          // beyond 32 bits: unchanged
      {"[include_water=1][include_water=-1]", 1, true},
  };
  for (const Case& c : cases) {
    const terrain_import_ini& s = LoadUser(c.file);
    EXPECT_EQ(s.ini_pen[2], c.roadsPen) << c.file;
    EXPECT_EQ(s.ini_import[5], c.water) << c.file;
  }
}

TEST_F(SettingsStoreTest, TheImportFolderIsStoredAsHexadecimalUtf8)
{
  char hex[64];
  utf8_to_base16("/x", hex);
  EXPECT_STREQ(hex, "2F78");
  // The letter takes two bytes in UTF-8, C3 and B8, and so four digits. Digits are written in
  // upper case and read in either case.
  utf8_to_base16("/\xC3\xB8", hex);  // "/ø"
  EXPECT_STREQ(hex, "2FC3B8");
  utf8_to_base16("", hex);
  EXPECT_STREQ(hex, "");

  struct Case {
    const char* value;
    std::string folder;
  };
  const Case cases[] = {
      {"2F78", "/x"},
      {"2f78", "/x"},
      {"2FC3B8", "/\xC3\xB8"},
      {"2F7", ""},     // odd length
      {"2G78", ""},    // not a digit
      {"2F0078", ""},  // a zero byte
  };
  for (const Case& c : cases) {
    // Filled beforehand, so an invalid value passes only if the conversion itself empties the
    // output; leaving it alone would show as "unchanged".
    char out[16] = "unchanged";
    base16_to_utf8(c.value, out);
    EXPECT_EQ(std::string(out), c.folder) << c.value;

    // A value that names no folder gives the default one.
    const terrain_import_ini& s = LoadUser(std::string("[user_import_folder=") + c.value + "]");
    EXPECT_EQ(s.user_import_folder.ToUtf8(), c.folder.empty() ? DefaultFolder() : c.folder) << c.value;
  }
}

TEST_F(SettingsStoreTest, SaveWritesThe53ItemsInTheirOrder)
{
  ASSERT_TRUE(store_->init());
  terrain_import_ini& s = *store_;
  // Goes back to the built-in values, so the expected file does not depend on kShipped: 1 for
  // pens, fills and layers, 0 for backgrounds and surfaces, and every category off.
  s.terrain_import_ini_clear();
  s.ini_import[0] = true;
  // A negative layer and the largest 16-bit number below must both come back unchanged. Index 6 is
  // the vegetation.
  s.ini_layer[6] = -2;
  s.customs_2d_layer = 32767;
  s.user_import_folder = GS::UniString(" \t/x\n", CC_UTF8);
  ASSERT_TRUE(s.save()) << s.ini_error;
  EXPECT_STREQ(s.ini_error, "");
  EXPECT_EQ(s.user_import_folder.ToUtf8(), "/x");  // the store keeps the trimmed text

  std::string expected;
  // Gives each key its built-in value by its prefix, then overrides the few that were set above.
  // The include test comes first and covers include_customs_2d as well, which is off.
  for (const char* key : kFileKeys) {
    const std::string k = key;
    std::string value = "1";
    if (k.rfind("include_", 0) == 0)
      value = k == "include_terrain" ? "1" : "0";
    else if (k.rfind("bckgrnd_", 0) == 0 || k.rfind("surface_", 0) == 0)
      value = "0";
    if (k == "layer_vegetation")
      value = "-2";
    if (k == "customs_2d_layer")
      value = "32767";
    if (k == "user_import_folder")
      value = "2F78";
    expected += "[" + k + "=" + value + "]\r\n";
  }
  EXPECT_EQ(ReadFile(UserSettingsFile()), expected);
  // Compares the start with literal text, so a wrong order in the shared key list would not pass
  // by agreeing with itself.
  EXPECT_EQ(ReadFile(UserSettingsFile()).rfind("[include_terrain=1]\r\n[include_houses=0]\r\n", 0), 0u);
  // The shipped defaults are never written.
  EXPECT_EQ(ReadFile(Addon("terrainsettings.txt")), kShipped);

  // What save wrote, init reads back.
  std::unique_ptr<terrain_import_ini> again(new terrain_import_ini);
  ASSERT_TRUE(again->init());
  EXPECT_TRUE(again->ini_import[0]);
  EXPECT_EQ(again->ini_layer[6], -2);
  EXPECT_EQ(again->customs_2d_layer, 32767);
  EXPECT_EQ(again->user_import_folder.ToUtf8(), "/x");
}

TEST_F(SettingsStoreTest, AnEmptyFolderIsSavedEmptyAndTheDefaultFolderReturns)
{
  ASSERT_TRUE(store_->init());
  // The folder is written as an item with an empty value. The reader stores nothing for such an
  // item, so init() finds no folder and puts in the default one.
  store_->user_import_folder.Clear();
  ASSERT_TRUE(store_->save()) << store_->ini_error;
  const std::string file = ReadFile(UserSettingsFile());
  EXPECT_NE(file.find("[user_import_folder=]\r\n"), std::string::npos);
  ASSERT_TRUE(store_->init());
  EXPECT_EQ(store_->user_import_folder.ToUtf8(), DefaultFolder());
}

TEST_F(SettingsStoreTest, AFolderLongerThan895BytesIsRefused)
{
  ASSERT_TRUE(store_->init());
  WriteUserFile("[pen_terrain=5]");
  // One slash and 894 letters make 895 bytes, which become 1790 digits and fit the reader's limit
  // of 1791 for a value. With 896 bytes there would be 1792 digits, and the reader would skip the
  // item.
  store_->user_import_folder = GS::UniString::FromUtf8("/" + std::string(894, 'a'));
  EXPECT_TRUE(store_->save()) << store_->ini_error;
  std::string hex = "[user_import_folder=2F";
  for (int i = 0; i < 894; ++i)
    hex += "61";
  EXPECT_NE(ReadFile(UserSettingsFile()).find(hex + "]\r\n"), std::string::npos);

  const std::string before = ReadFile(UserSettingsFile());
  // 1 + 893 + 2 = 896 bytes, but only 895 characters: the limit counts bytes. The refusal comes
  // before the file is touched, so the earlier save stays.
  store_->user_import_folder = GS::UniString::FromUtf8("/" + std::string(893, 'a') + "\xC3\xB8");  // 896 bytes
  EXPECT_FALSE(store_->save());
  EXPECT_STREQ(store_->ini_error,
               "terrain_import_ini::save() / user_import_folder is longer than 895 bytes in UTF-8 (896 bytes).");
  EXPECT_EQ(ReadFile(UserSettingsFile()), before);
}

TEST_F(SettingsStoreTest, SaveNamesTheFolderStepThatFailed)
{
  ASSERT_TRUE(store_->init());

  std::filesystem::remove_all(Common("Tolvane"));
  // The three failures are the steps of building the path: making the folder, finding the common
  // documents, and adding the file name. Each has a message of its own.
  WriteFile(Common("Tolvane"), "a file where the folder should be");
  EXPECT_FALSE(store_->save());
  EXPECT_STREQ(store_->ini_error,
               "terrain_import_ini::save() / IO::FileSystem::CommonDocuments + def_terrain_import_foldername_app path "
               "does not exist and cannot be created.");

  FrameworkHost::ClearSpecialLocation(IO::FileSystem::CommonDocuments);
  EXPECT_FALSE(store_->save());
  EXPECT_STREQ(store_->ini_error,
               "terrain_import_ini::save() / IO::FileSystem::CommonDocuments path does not exist ???");

  // Both earlier obstacles have to go, the missing location and the file in the folder's place, or
  // save() would stop before it reaches the file name.
  FrameworkHost::SetSpecialLocation(IO::FileSystem::CommonDocuments, Loc(Common()));
  std::filesystem::remove(Common("Tolvane"));
  FrameworkHost::FailLocalName("terrainsettings.txt", IO::IllegalLocalName);
  EXPECT_FALSE(store_->save());
  EXPECT_STREQ(store_->ini_error,
               "terrain_import_ini::save() / IO::FileSystem::CommonDocuments + def_terrain_import_foldername_app + "
               "def_terrain_import_filename_ini AppendToLocal() failed.");
  EXPECT_TRUE(std::filesystem::is_directory(Common("Tolvane")));  // made on the way
}

TEST_F(SettingsStoreTest, AFailedWriteKeepsTheUserFile)
{
  ASSERT_TRUE(store_->init());
  WriteUserFile("[pen_terrain=5]\r\n");
  // The host takes 10 bytes and reports no error, so the failure is found by comparing counts. The
  // check below leaves out the full length, which depends on the shipped values.
  FrameworkHost::LimitFileWrite("terrainsettings.txt", 10, NoError);
  EXPECT_FALSE(store_->save());
  EXPECT_EQ(std::string(store_->ini_error).rfind("terrain_import_ini::save() / MiniIniConfigWrite# IO::File::WriteBin, "
                                                 "file length: 10 bytes, output data: ",
                                                 0),
            0u)
      << store_->ini_error;
  EXPECT_EQ(ReadFile(UserSettingsFile()), "[pen_terrain=5]\r\n");
}

TEST_F(SettingsStoreTest, CopyFromTakesEverythingOrOnlyTheIncludedCategories)
{
  // Stores are far too large for the stack.
  std::unique_ptr<terrain_import_ini> sourceStore(new terrain_import_ini);
  std::unique_ptr<terrain_import_ini> allStore(new terrain_import_ini);
  std::unique_ptr<terrain_import_ini> someStore(new terrain_import_ini);
  terrain_import_ini& source = *sourceStore;
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k) {
    source.ini_import[k] = true;
    // The numbers differ from the built-in 1 and 0, so a copied value can be told from one that
    // was left alone.
    source.ini_pen[k] = source.ini_fill[k] = source.ini_fillpen[k] = 20;
    source.ini_bckgrnd[k] = source.ini_surface[k] = source.ini_layer[k] = 30;
  }
  source.include_customs_2d = true;
  source.customs_2d_pen = 40;
  source.customs_2d_layer = 41;
  source.user_import_folder = GS::UniString("/source", CC_UTF8);

  terrain_import_ini& all = *allStore;
  // With true everything but the folder is taken, the include flags too, although the target had
  // no category switched on.
  all.copy_from(&source, true);
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k) {
    EXPECT_TRUE(all.ini_import[k]);
    EXPECT_EQ(all.ini_fillpen[k], 20);
    EXPECT_EQ(all.ini_layer[k], 30);
  }
  EXPECT_TRUE(all.include_customs_2d);
  EXPECT_EQ(all.customs_2d_layer, 41);
  EXPECT_TRUE(all.user_import_folder.IsEmpty());  // never copied

  terrain_import_ini& some = *someStore;
  some.ini_import[0] = true;  // terrain included, roads (2) not, base map not
  // With false the target's own flags decide. The source includes the roads, but the target does
  // not, so the roads keep their built-in pen 1 and surface 0, and the flag stays off.
  some.copy_from(&source, false);
  EXPECT_TRUE(some.ini_import[0]);
  EXPECT_FALSE(some.ini_import[2]);
  EXPECT_EQ(some.ini_pen[0], 20);
  EXPECT_EQ(some.ini_surface[0], 30);
  EXPECT_EQ(some.ini_pen[2], 1);
  EXPECT_EQ(some.ini_surface[2], 0);
  EXPECT_EQ(some.customs_2d_pen, 1);

  // The 2D base map follows the same rule by its own flag: its pen stayed 1 in the copy above and
  // becomes 40 once the target includes it.
  some.include_customs_2d = true;
  some.copy_from(&source, false);
  EXPECT_EQ(some.customs_2d_pen, 40);
  EXPECT_EQ(some.customs_2d_layer, 41);
}

}  // namespace
