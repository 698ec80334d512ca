// The default settings command in the simulated host: the dialog's items as the
// user finds them, the pickers and fields that mirror each other, the lock and
// browse buttons, OK and Cancel, and the two reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <map>
#include <string>

#include "FrameworkHost/UIDriver.hpp"
#include "SettingsTestSupport.h"
#include "StrConvert.h"
#include "TestHost.hpp"
#include "terrain_import_ini.h"

namespace {

using FrameworkHost::DialogSession;
using FrameworkHost::FileDialogAnswer;
using FrameworkHost::FileDialogRequest;

// A user who acts through the test's own functions.
class TestUser : public FrameworkHost::UIDriver {
public:
  // Called while the dialog is open. An ASSERT inside such a function leaves only that function;
  // the command and the rest of the test go on.
  std::function<void(DialogSession&)> onDialog;
  std::function<FileDialogAnswer(const FileDialogRequest&)> onFileDialog;
  std::vector<FileDialogRequest> fileDialogs;

  void RunModalDialog(DialogSession& session) override
  {
    if (onDialog)
      onDialog(session);
  }
  void DialogClosed(short) override {}
  FileDialogAnswer AnswerFileDialog(const FileDialogRequest& request) override
  {
    // Kept before the answer is given, so a cancelled file dialog is counted as well. Without a
    // function of the test the answer is the default one, which the command takes as cancelled.
    fileDialogs.push_back(request);
    return onFileDialog ? onFileDialog(request) : FileDialogAnswer{};
  }
};

class SettingsCommand : public tolvane_test::TestHost {
protected:
  std::string UserFile() const { return CommonDocuments() + "/Tolvane/terrainsettings.txt"; }
  std::string DefaultFolder() const { return UserDocuments() + "/Tolvane"; }

  // Runs the command with the test's user in place of the script.
  void RunAs(TestUser& user)
  {
    // The host keeps one driver at a time. The script's driver is put back after the command, so a
    // later Script and RunMenu in the same test work as before.
    FrameworkHost::UIDriver* script = FrameworkHost::GetUIDriver();
    FrameworkHost::InstallUIDriver(&user);
    RunMenu(32503);
    FrameworkHost::InstallUIDriver(script);
  }

  static std::string Hex(const std::string& text)
  {
    // Two digits for each byte and one place for the terminator that the conversion writes, which
    // the resize then cuts off. "/x" needs 5 places and returns the 4 digits "2F78".
    std::string out(text.size() * 2 + 1, '\0');
    utf8_to_base16(text.c_str(), &out[0]);
    out.resize(text.size() * 2);
    return out;
  }

  // The file the command writes when the user changes nothing: every item of
  // the shipped defaults, in the file's order, and the default import folder.
  std::string ShippedAsSaved() const
  {
    // Reads the shipped file with a small scan of its own, so the expectation does not rest on the
    // reader under test. Of two items with one key the later wins, as it does in the store.
    std::map<std::string, std::string> shipped;
    const std::string text = tolvane_test::ReadFile(AddOnFolder() + "/terrainsettings.txt");
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
      const std::size_t equals = text.find('=', open), close = text.find(']', open);
      // The equals sign must stand before the closing bracket. When no bracket follows, close is
      // npos and every found equals sign lies below it, so the second condition is needed to drop
      // an unfinished item.
      if (equals < close && close != std::string::npos)
        shipped[text.substr(open + 1, equals - open - 1)] = text.substr(equals + 1, close - equals - 1);
    }
    std::string expected;
    // The order comes from the key list, since the map sorts by name. at() throws for a key that
    // the shipped file lacks, so every key but the folder's must be present there.
    for (const char* key : settings_test::kFileKeys) {
      const std::string value = std::string(key) == "user_import_folder" ? Hex(DefaultFolder()) : shipped.at(key);
      expected += std::string("[") + key + "=" + value + "]\r\n";
    }
    return expected;
  }
};

TEST_F(SettingsCommand, OkWithNothingChangedSavesTheShippedValuesAndTheDefaultFolder)
{
  Script(R"({"steps": [{"dialog": 32502, "actions": [{"click": 1}]}]})");
  RunMenu(32503);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(tolvane_test::ReadFile(UserFile()), ShippedAsSaved());
}

// OK after a user file that could not be read saves the shipped values, not
// the built-in ones; and a host whose move refuses an existing file saves
// again and again.
TEST_F(SettingsCommand, AnEmptyUserFileIsReportedAndOkSavesTheShippedValues)
{
  // The second save below finds the file of the first, and with this host a plain move onto it
  // would be refused.
  FrameworkHost::SetStrictMove(true);
  tolvane_test::WriteFile(UserFile(), "");
  Script(R"({"steps": [{"dialog": 32502, "actions": [{"click": 1}]}]})");
  RunMenu(32503);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{
                          "Error point: TOLVANE / terrain_import_ini::init() / the settings file \"" + UserFile() +
                          "\" cannot be read, the shipped settings are used / MiniIniConfigRead# "
                          "IO::File::GetDataLength - Illegal file length (0 bytes)"}));
  EXPECT_EQ(tolvane_test::ReadFile(UserFile()), ShippedAsSaved());

  // By now the user file is readable, so this run adds no report. The count stays at one because
  // Alerts() gathers over both runs.
  Script(R"({"steps": [{"dialog": 32502, "actions": [{"click": 1}]}]})");
  RunMenu(32503);
  EXPECT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(tolvane_test::ReadFile(UserFile()), ShippedAsSaved());
  EXPECT_FALSE(tolvane_test::Exists(CommonDocuments() + "/Tolvane/~terrainsettings.txt"));
  FrameworkHost::SetStrictMove(false);
}

TEST_F(SettingsCommand, CancelOrClosingTheWindowSavesNothing)
{
  // The first script changes a pen, picks another folder and cancels; the second changes the pen
  // and ends without a button. The first is repeated further down with a user file in place, whose
  // bytes must stay the same.
  const char* scripts[] = {
      R"({"steps": [{"dialog": 32502, "actions": [{"set": 32, "value": 7}, {"click": 102}, {"click": 2}]},
                    {"folder": "/elsewhere"}]})",
      R"({"steps": [{"dialog": 32502, "actions": [{"set": 32, "value": 7}]}]})",
  };
  for (const char* script : scripts) {
    Script(script);
    RunMenu(32503);
    EXPECT_FALSE(tolvane_test::Exists(UserFile())) << script;
  }
  tolvane_test::WriteFile(UserFile(), "[pen_terrain=5]\r\n");
  Script(scripts[0]);
  RunMenu(32503);
  EXPECT_EQ(tolvane_test::ReadFile(UserFile()), "[pen_terrain=5]\r\n");
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(SettingsCommand, TheDialogOpensWithTheSettingsAndEachPickerOfItsKind)
{
  // The numbers for the roads differ from column to column, so two swapped columns would show. The
  // pen of the terrain is left out, and items 32 and 60 then show the built-in 1 and not the
  // shipped value.
  tolvane_test::WriteFile(UserFile(),
                          "[include_roads=1][pen_roads=12][fill_roads=14][fillpen_roads=15][bckgrnd_roads=16]"
                          "[surface_roads=17][layer_roads=4][include_customs_2d=1][customs_2d_pen=21]"
                          "[customs_2d_layer=5][user_import_folder=" + Hex("/my maps") + "]");
  TestUser user;
  // Without this flag a dialog that did not open would skip every check and the test would pass.
  bool seen = false;
  user.onDialog = [&](DialogSession& d) {
    seen = true;
    ASSERT_EQ(d.GetId(), 32502);
    // Each column has seven items, one for each category in the store's order. Roads are category
    // 2, so the roads pen is the picker 60 + 2 = 62 and its number field is 32 + 2 = 34.
    const std::pair<short, Int32> pickers[] = {{60, 0}, {67, 2}, {74, 0}, {81, 1}, {88, 17}, {95, 18}};
    for (const auto& column : pickers)
      for (short k = 0; k < 7; ++k)
        EXPECT_EQ(d.GetItem(static_cast<short>(column.first + k)).pickerType, column.second) << column.first + k;
    EXPECT_EQ(d.GetItem(109).pickerType, 0);
    EXPECT_EQ(d.GetItem(110).pickerType, 18);

    EXPECT_EQ(d.GetItem(27).value, 1);
    EXPECT_EQ(d.GetItem(25).value, 0);
    const std::pair<short, Int32> values[] = {{34, 12}, {62, 12}, {41, 14}, {69, 14}, {48, 15}, {76, 15},
                                              {55, 16}, {83, 16}, {90, 17}, {97, 4},  {107, 1}, {108, 21},
                                              {109, 21}, {110, 5}, {32, 1},  {60, 1}};
    for (const auto& v : values)
      EXPECT_EQ(d.GetItem(v.first).value, v.second) << v.first;
    EXPECT_EQ(d.GetItem(103).text.ToUtf8(), "/my maps");
    EXPECT_FALSE(d.GetItem(103).enabled);
    EXPECT_EQ(d.GetItem(104).icon, 32731);

    // Message 10: the number fields and the folder text answer 0, the rest 1.
    for (short item : d.GetItemIds()) {
      // Items 32 to 59 are the four columns of number fields, 4 times 7 = 28 items. The pickers
      // for the same values start right behind them, at 60.
      const bool zero = (item >= 32 && item <= 59) || item == 108 || item == 103;
      EXPECT_EQ(d.GetItem(item).queryAnswer, zero ? 0 : 1) << item;
    }
  };
  RunAs(user);
  EXPECT_TRUE(seen);
}

TEST_F(SettingsCommand, FieldsAndPickersMirrorEachOtherAndOkSavesWhatTheDialogShows)
{
  TestUser user;
  user.onDialog = [&](DialogSession& d) {
    struct Change {
      short item;
      Int32 value;
      short mirror;
    };
    // Changes go both ways, from field to picker and back. A pair lies 28 apart: field 45 is the
    // vegetation fill, 39 + 6, and its picker is 45 + 28 = 73. The 2D pen is set twice, and the
    // later 6 is the one saved.
    const Change changes[] = {{32, 7, 60}, {61, 9, 33}, {45, 13, 73}, {81, 4, 53}, {108, 5, 109}, {109, 6, 108}};
    for (const Change& c : changes) {
      ASSERT_TRUE(d.SetValue(c.item, c.value)) << c.item;
      EXPECT_EQ(d.GetItem(c.mirror).value, c.value) << c.item;
    }
    // Layer and surface have no number field, so their items follow from the picker columns alone:
    // 95 + 1 for the houses and 88 + 6 for the vegetation.
    ASSERT_TRUE(d.SetValue(96, 3));     // layer of the houses: a picker only
    ASSERT_TRUE(d.SetValue(94, 11));    // surface of the vegetation
    ASSERT_TRUE(d.Click(28));           // fences: not ticked in the shipped settings
    ASSERT_TRUE(d.Click(1));
  };
  RunAs(user);
  ASSERT_TRUE(Alerts().empty());
  const std::string file = tolvane_test::ReadFile(UserFile());
  for (const char* item : {"[pen_terrain=7]\r\n", "[pen_houses=9]\r\n", "[fill_vegetation=13]\r\n",
                           "[bckgrnd_terrain=4]\r\n", "[customs_2d_pen=6]\r\n", "[layer_houses=3]\r\n",
                           "[surface_vegetation=11]\r\n", "[include_fences=1]\r\n"})
    EXPECT_NE(file.find(item), std::string::npos) << item;
}

TEST_F(SettingsCommand, TheFolderTextTakesTypingOnlyWhileUnlocked)
{
  TestUser user;
  user.onDialog = [&](DialogSession& d) {
    // The dialog opens locked, so the typing is turned away. One click on the lock button opens
    // the field and the next closes it; the text typed in between stays and is saved by OK.
    EXPECT_FALSE(d.SetText(103, GS::UniString("/typed", CC_UTF8)));
    ASSERT_TRUE(d.Click(104));
    EXPECT_TRUE(d.GetItem(103).enabled);
    EXPECT_EQ(d.GetItem(104).icon, 32732);
    ASSERT_TRUE(d.SetText(103, GS::UniString("/typed", CC_UTF8)));
    ASSERT_TRUE(d.Click(104));
    EXPECT_FALSE(d.GetItem(103).enabled);
    EXPECT_EQ(d.GetItem(104).icon, 32731);
    ASSERT_TRUE(d.Click(1));
  };
  RunAs(user);
  EXPECT_NE(tolvane_test::ReadFile(UserFile()).find("[user_import_folder=" + Hex("/typed") + "]"), std::string::npos);
}

TEST_F(SettingsCommand, BrowseSetsTheFolderEvenWhileLocked)
{
  struct Case {
    const char* what;
    std::function<FileDialogAnswer()> answer;
    std::string folder;   // "" : unchanged
  };
  const Case cases[] = {
      {"a folder",
       [] {
         FileDialogAnswer a;
         a.confirmed = true;
         a.folder = IO::Location("/chosen/maps");
         return a;
       },
       "/chosen/maps"},
      {"files only",
       [] {
         FileDialogAnswer a;
         a.confirmed = true;
         // With no folder in the answer, the folder of the first file is taken:
         // "/chosen/other/a.zip" gives "/chosen/other", and the second file has no effect.
         a.files = {IO::Location("/chosen/other/a.zip"), IO::Location("/x/b.zip")};
         return a;
       },
       "/chosen/other"},
      {"cancelled", [] { return FileDialogAnswer{}; }, ""},
  };
  for (const Case& c : cases) {
    // Every case starts from the default folder. With the file of the case before still there, the
    // cancelled one would open with "/chosen/other".
    std::filesystem::remove(UserFile());
    TestUser user;
    user.onFileDialog = [&](const FileDialogRequest&) { return c.answer(); };
    user.onDialog = [&](DialogSession& d) {
      ASSERT_TRUE(d.Click(102));
      EXPECT_EQ(d.GetItem(103).text.ToUtf8(), c.folder.empty() ? DefaultFolder() : c.folder) << c.what;
      EXPECT_FALSE(d.GetItem(103).enabled) << c.what;
      ASSERT_TRUE(d.Click(1));
    };
    RunAs(user);
    // Stops the test unless there was exactly one file dialog, because the next line reads the
    // first request.
    ASSERT_EQ(user.fileDialogs.size(), 1u) << c.what;
    EXPECT_EQ(user.fileDialogs[0].type, 2) << c.what;
    const std::string saved = c.folder.empty() ? DefaultFolder() : c.folder;
    EXPECT_NE(tolvane_test::ReadFile(UserFile()).find("[user_import_folder=" + Hex(saved) + "]"), std::string::npos)
        << c.what;
  }
}

TEST_F(SettingsCommand, TheNorwegianEditionOpensItsOwnDialog)
{
  // The language must be set before the menu command runs. The item numbers are the same as in the
  // other dialog, and the choice goes into the same user file.
  Language("NOR");
  Script(R"({"steps": [{"dialog": 32522, "actions": [{"set": 32, "value": 8}, {"click": 1}]}]})");
  RunMenu(32523);
  EXPECT_NE(std::find(Output().begin(), Output().end(), "dialog 32522: open"), Output().end());
  EXPECT_NE(tolvane_test::ReadFile(UserFile()).find("[pen_terrain=8]\r\n"), std::string::npos);
}

TEST_F(SettingsCommand, SettingsThatCannotBeLoadedOrSavedAreReported)
{
  // Without the shipped file the settings cannot be loaded at all, so the command reports it and
  // opens no dialog; the script's click finds nothing to act on.
  std::filesystem::rename(AddOnFolder() + "/terrainsettings.txt", AddOnFolder() + "/gone.txt");
  Script(R"({"steps": [{"dialog": 32502, "actions": [{"click": 1}]}]})");
  RunMenu(32503);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{
                          "Error point: TOLVANE / MenuTerrainSettingsOpen() / t_config->init() / "
                          "terrain_import_ini::init_loader() / MiniIniConfigRead# IO::File::GetDataLength "
                          "*-2130640640:FileNotFound:File is not found, connection failed.*"}));
  EXPECT_EQ(std::find(Output().begin(), Output().end(), "dialog 32502: open"), Output().end());

  std::filesystem::rename(AddOnFolder() + "/gone.txt", AddOnFolder() + "/terrainsettings.txt");
  std::filesystem::remove_all(CommonDocuments() + "/Tolvane");
  // A plain file under the folder's name makes creating the folder fail. Loading still succeeds
  // from the shipped file, so the dialog opens and it is OK that brings the second report.
  tolvane_test::WriteFile(CommonDocuments() + "/Tolvane", "a file where the folder should be");
  Script(R"({"steps": [{"dialog": 32502, "actions": [{"click": 1}]}]})");
  RunMenu(32503);
  ASSERT_EQ(Alerts().size(), 2u);
  EXPECT_EQ(Alerts()[1], "Error point: TOLVANE / MenuTerrainSettingsOpen() / t_config->save() / "
                         "terrain_import_ini::save() / IO::FileSystem::CommonDocuments + "
                         "def_terrain_import_foldername_app path does not exist and cannot be created.");
}

TEST_F(SettingsCommand, TheShippedSettingsNameAttributesOfANewProject)
{
  std::unique_ptr<terrain_import_ini> store(new terrain_import_ini);
  ASSERT_TRUE(store->init()) << store->ini_error;
  // Asks the host for one attribute by type and index. The structure is zeroed first, so nothing
  // but these two fields selects what is looked up.
  auto exists = [](API_AttrTypeID type, short index) {
    API_Attribute attribute = {};
    attribute.header.typeID = type;
    attribute.header.index = index;
    return ACAPI_Attribute_Get(&attribute) == NoError;
  };
  // Shipped settings with every category switched off would pass the attribute checks and yet
  // import nothing.
  bool anyIncluded = false;
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k) {
    SCOPED_TRACE(terrain_import_category_words[k]);
    anyIncluded = anyIncluded || store->ini_import[k];
    EXPECT_TRUE(exists(API_PenID, store->ini_pen[k]));
    EXPECT_TRUE(exists(API_FilltypeID, store->ini_fill[k]));
    EXPECT_TRUE(exists(API_PenID, store->ini_fillpen[k]));
    EXPECT_TRUE(exists(API_PenID, store->ini_bckgrnd[k]));
    EXPECT_TRUE(exists(API_MaterialID, store->ini_surface[k]));
    EXPECT_TRUE(exists(API_LayerID, store->ini_layer[k]));
  }
  EXPECT_TRUE(anyIncluded);
  EXPECT_TRUE(exists(API_PenID, store->customs_2d_pen));
  EXPECT_TRUE(exists(API_LayerID, store->customs_2d_layer));
}

}  // namespace
