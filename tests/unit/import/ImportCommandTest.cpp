// The import command in the simulated host: its loop over the project list,
// the ways it ends without touching disk or project, the deletion of marked
// projects, and the road from the chosen project to the colours dialog.
#include <filesystem>
#include <string>
#include <vector>

#include "GSErrorCodes.h"
#include "ImportHostSupport.h"
#include "InputOutput/IOBase.hpp"

namespace {

using import_test::DialogSession;
using import_test::TestUser;
using Ids = std::vector<short>;
using Lines = std::vector<std::string>;

// The tests drive the menu command with a JSON script of dialog answers or with a TestUser, whose
// callbacks can look at an open dialog before they click. Clicks count rows and columns from 1,
// while the rows and icons read back from a list item are vectors counted from 0.
class ImportCommand : public import_test::ImportHostTest {
protected:
  std::vector<std::string> ListedNames(DialogSession& d) const
  {
    std::vector<std::string> names;
    for (const auto& row : d.GetItem(14).rows)
      names.push_back(row.texts.at(0).ToUtf8());
    return names;
  }
};

TEST_F(ImportCommand, EveryWayOutBeforeTheImportLeavesDiskAndProjectAsTheyWere)
{
  MakeProject("Sentrum", {0, 2});
  import_test::WriteFile(ImportFolder("Sentrum/3D-modell/Area.json"), import_test::kSampleOutline);
  // The snapshot comes after the setup, so the files just written belong to it. One snapshot
  // serves the whole loop: every script has to leave the folder as it found it, and the next one
  // starts from that same state.
  const auto before = import_test::Snapshot(ImportFolder());
  // In order: the list is cancelled; no answer is given at all; the archive's file dialog is
  // cancelled and then the list that follows; the deletion of row 1 is declined in dialog 32505;
  // the colours dialog is cancelled after a value was changed; the colours dialog gets no click.
  const char* scripts[] = {
      R"({"steps": [{"dialog": 32501, "actions": [{"click": 2}]}]})",
      R"({"steps": []})",
      R"({"steps": [{"dialog": 32501, "actions": [{"click": 15}]}, {"file": null},
                    {"dialog": 32501, "actions": [{"click": 2}]}]})",
      R"({"steps": [{"dialog": 32501, "actions": [{"list": 14, "row": 1, "column": 10}, {"click": 16}]},
                    {"dialog": 32505, "actions": [{"click": 2}]},
                    {"dialog": 32501, "actions": [{"click": 2}]}]})",
      R"({"steps": [{"dialog": 32501, "actions": [{"list": 14, "row": 1, "column": 1}, {"click": 1}]},
                    {"dialog": 32508, "actions": [{"set": 32, "value": 9}, {"click": 2}]}]})",
      R"({"steps": [{"dialog": 32501, "actions": [{"list": 14, "row": 1, "column": 1}, {"click": 1}]},
                    {"dialog": 32508, "actions": []}]})",
  };
  for (const char* script : scripts) {
    Script(script);
    RunMenu(32502);
    EXPECT_EQ(import_test::Snapshot(ImportFolder()), before) << script;
    EXPECT_TRUE(ReportTexts().empty()) << script;
  }
  ExpectProjectUntouched();
  // The fifth script set item 32 to 9 before it cancelled, so a settings file here would mean that
  // a cancelled dialog had stored its values.
  EXPECT_FALSE(import_test::Exists(CommonDocuments() + "/Tolvane/terrainsettings.txt"));
}

TEST_F(ImportCommand, WithoutShippedSettingsTheCommandEndsWithItsReport)
{
  // The command loads its settings before it opens the list. The user below has no dialog
  // callbacks, and the empty list of opened dialogs shows that the command stopped at the
  // settings.
  std::filesystem::remove(AddOnFolder() + "/terrainsettings.txt");
  TestUser user;
  RunAs(user);
  EXPECT_TRUE(user.opened.empty());
  ASSERT_EQ(Alerts().size(), 1u);
  // rfind with the position 0 can match only at the start, so this tests the prefix; the rest of
  // the report, after init_loader(), is left open.
  EXPECT_EQ(Alerts()[0].rfind("Error point: TOLVANE / MenuImportMap() / t_config->init() / "
                              "terrain_import_ini::init_loader() / ",
                              0),
            0u)
      << Alerts()[0];
}

TEST_F(ImportCommand, MarkedProjectsAreDeletedAndTheFailuresCounted)
{
  for (const char* name : {"a", "b", "c", "d"})
    MakeProject(name, {0});
  std::filesystem::create_directories(Path("outside"));
  import_test::WriteFile(Path("outside/keep.txt"), "mine");
  std::filesystem::create_symlink(Path("outside"), ImportFolder("a/link"));
  FrameworkHost::FailFolderDelete("c", IO::EntryDeletionError);

  TestUser user;
  std::vector<std::string> shownAgain;
  std::string failures;
  user.dialogs = {
      [](DialogSession& d) {
        // Column 10 holds the deletion mark. Rows 1, 3 and 4 mark a, c and d, and the second click
        // on row 4 takes the mark from d again. That leaves a, which goes, and c, which the host
        // refuses to delete: one failure in the notice, and b, c and d in the list afterwards.
        for (Int32 row : {1, 3, 4})
          ASSERT_TRUE(d.ClickListCell(14, row, 10));
        ASSERT_TRUE(d.ClickListCell(14, 4, 10));  // d unmarked again
        ASSERT_TRUE(d.Click(16));
      },
      [](DialogSession& d) { ASSERT_TRUE(d.Click(1)); },
      [&](DialogSession& d) {
        failures = d.GetItem(3).text.ToUtf8();
        ASSERT_TRUE(d.Click(1));
      },
      [&](DialogSession& d) {
        shownAgain = ListedNames(d);
        // Index 9 is column 10, the column of the marks. Project c was marked and is still there,
        // so its row shows that a mark does not outlive the reload.
        for (const auto& row : d.GetItem(14).rows)
          EXPECT_EQ(row.icons.at(9), 32729);  // no marks after the reload
        ASSERT_TRUE(d.Click(2));
      },
  };
  RunAs(user);
  EXPECT_EQ(user.opened, (Ids{32501, 32505, 32506, 32501}));
  EXPECT_EQ(failures, "1");
  EXPECT_EQ(shownAgain, (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_FALSE(import_test::Exists(ImportFolder("a")));
  EXPECT_EQ(import_test::ReadFile(Path("outside/keep.txt")), "mine");  // the link went, not what it led to
  EXPECT_TRUE(ReportTexts().empty());
}

TEST_F(ImportCommand, ADeletionWithoutFailuresShowsNoNoticeAndTheNorwegianEditionItsOwnDialogs)
{
  // The Norwegian menu and dialogs have numbers 20 above the others: menu 32522 for 32502, list
  // 32521 for 32501, question 32525 for 32505.
  Language("NOR");
  MakeProject("a", {0});
  MakeProject("b", {0});
  Script(R"({"steps": [{"dialog": 32521, "actions": [{"list": 14, "row": 2, "column": 10}, {"click": 16}]},
                       {"dialog": 32525, "actions": [{"click": 1}]},
                       {"dialog": 32521, "actions": [{"click": 2}]}]})");
  RunMenu(32522);
  EXPECT_EQ(Output(), (Lines{"dialog 32521: open", "dialog 32521: closed", "dialog 32525: open",
                             "dialog 32525: closed", "dialog 32521: open", "dialog 32521: closed"}));
  EXPECT_TRUE(import_test::Exists(ImportFolder("a")));
  EXPECT_FALSE(import_test::Exists(ImportFolder("b")));
}

TEST_F(ImportCommand, TheChosenProjectReachesTheColoursDialogWithItsOwnTicks)
{
  // Annet sorts before Sentrum and has other files, so a command that took the first row instead
  // of the chosen one would show the wrong name.
  MakeProject("Annet", {0, 1});
  MakeProject("Sentrum", {7});  // only the base map: one record of the base map
  TestUser user;
  std::string shownName;
  user.dialogs = {
      [](DialogSession& d) {
        ASSERT_TRUE(d.ClickListCell(14, 2, 1));
        ASSERT_TRUE(d.Click(1));
      },
      [&](DialogSession& d) {
        shownName = d.GetItem(3).text.ToUtf8();
        // Boxes 25 to 31 are the seven categories, of which Sentrum has none, and box 107 is the
        // base map. The fields follow the boxes: 32 is disabled and 108 enabled.
        for (short box = 25; box <= 31; ++box)
          EXPECT_EQ(d.GetItem(box).value, 0) << box;
        EXPECT_EQ(d.GetItem(107).value, 1);
        EXPECT_FALSE(d.GetItem(32).enabled);
        EXPECT_TRUE(d.GetItem(108).enabled);
        ASSERT_TRUE(d.Click(2));
      },
  };
  RunAs(user);
  EXPECT_EQ(user.opened, (Ids{32501, 32508}));
  EXPECT_EQ(shownName, "Sentrum");
}

TEST_F(ImportCommand, NoRecordsOrNoSelectedRowEndTheCommandQuietly)
{
  MakeProject("Tom", {3, 4});  // fences and objects: not ticked in the shipped settings
  const char* scripts[] = {
      R"({"steps": [{"dialog": 32501, "actions": [{"list": 14, "row": 1, "column": 1}, {"click": 1}]}]})",
      // Unticking the only ticked file of a project leaves nothing to import.
      R"({"steps": [{"dialog": 32501, "actions": [{"list": 14, "row": 1, "column": 5}, {"list": 14, "row": 1, "column": 5},
                                                   {"click": 1}]}]})",
  };
  for (const char* script : scripts) {
    Script(script);
    RunMenu(32502);
    EXPECT_EQ(Output().back(), "dialog 32501: closed") << script;
    EXPECT_TRUE(ReportTexts().empty()) << script;
  }
}

TEST_F(ImportCommand, ARecordWhosePathCannotBeMadeIsReported)
{
  MakeProject("Sentrum", {0});
  // The host refuses this one local name: the file itself is on disk, and the failure comes from
  // appending its name to a path.
  FrameworkHost::FailLocalName("Terreng.3ds", IO::IllegalLocalName);
  Script(R"({"steps": [{"dialog": 32501, "actions": [{"list": 14, "row": 1, "column": 1}, {"click": 1}]}]})");
  RunMenu(32502);
  const std::string message = "import_folder_scan::filter_user_selection() AppendToLocal *" +
                              std::to_string(IO::IllegalLocalName) + ":" + GetGSErrName(IO::IllegalLocalName) + ":" +
                              GetGSErrDetail(IO::IllegalLocalName) + "*";
  // No colours dialog follows.
  EXPECT_EQ(Output(), (Lines{"dialog 32501: open", "dialog 32501: closed", "alert: " + message}));
}

TEST_F(ImportCommand, TheStylesOfTheColoursDialogReachTheImportedElements)
{
  MakeProject("Sentrum", {0, 2});
  import_test::WriteFile(ImportFolder("Sentrum/3D-modell/Area.json"), import_test::kSampleOutline);
  // Items 95 and 97 set the layers of the terrain and the roads (95 plus the category, 0 or 2).
  // The values differ, 6 and 5, so that a mix-up of the two would show.
  Script(R"({"steps": [{"dialog": 32501, "actions": [{"list": 14, "row": 1, "column": 1}, {"click": 1}]},
                       {"dialog": 32508, "actions": [{"set": 97, "value": 5}, {"set": 95, "value": 6}, {"click": 1}]}]})");
  RunMenu(32502);
  const auto objects = Project().ElementsOfType(API_ObjectID);
  ASSERT_EQ(objects.size(), 2u);  // the geolocation object and the roads
  // The objects are searched by library part name, so their order does not matter. The flag is
  // needed because a loop that finds no match would check no layer and still pass.
  bool roads = false;
  for (const auto* object : objects)
    if (object->libPartName == "Sentrum_Veg") {
      roads = true;
      EXPECT_EQ(object->record.header.layer, 5);
    }
  EXPECT_TRUE(roads);
  const auto meshes = Project().ElementsOfType(API_MeshID);
  ASSERT_FALSE(meshes.empty());
  EXPECT_EQ(meshes[0]->record.header.layer, 6);
  // The copy of the settings was for this import only.
  EXPECT_FALSE(import_test::Exists(CommonDocuments() + "/Tolvane/terrainsettings.txt"));
}

TEST_F(ImportCommand, ACategoryFileGoneSinceTheListWasShownEndsTheImportBeforeTheColours)
{
  MakeProject("Sentrum", {0, 2});
  import_test::WriteFile(ImportFolder("Sentrum/3D-modell/Area.json"), import_test::kSampleOutline);
  TestUser user;
  user.dialogs = {[&](DialogSession& d) {
    // The file goes while the list is open, after the list was filled from disk, so choosing row 1
    // still counts Veg.3ds in. The loss is noticed only when the command goes on from the list.
    std::filesystem::remove(ImportFolder("Sentrum/3D-modell/3ds/Veg.3ds"));
    ASSERT_TRUE(d.ClickListCell(14, 1, 1));
    ASSERT_TRUE(d.Click(1));
  }};
  RunAs(user);
  EXPECT_EQ(user.opened, Ids{32501});
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_NE(Alerts()[0].find("Veg.3ds"), std::string::npos) << Alerts()[0];
  ExpectProjectUntouched();
}

TEST_F(ImportCommand, AProjectWithoutOutlineCoordinatesOrOrthophotoIsImportedAllTheSame)
{
  MakeProject("Bare", {2});
  // A copy by value, taken before the run. The project has no coordinate file, so its place has to
  // stay exactly the same and the numbers are compared without a tolerance.
  const API_PlaceInfo before = Project().geo.place;
  Script(R"({"steps": [{"dialog": 32501, "actions": [{"list": 14, "row": 1, "column": 1}, {"click": 1}]},
                       {"dialog": 32508, "actions": [{"click": 1}]}]})");
  RunMenu(32502);
  bool roads = false;
  for (const auto* object : Project().ElementsOfType(API_ObjectID))
    roads = roads || object->libPartName == "Bare_Veg";
  EXPECT_TRUE(roads);
  EXPECT_EQ(Project().geo.place.latitude, before.latitude);
  EXPECT_EQ(Project().geo.place.longitude, before.longitude);
}

TEST_F(ImportCommand, TheDeliveryIsAskedForInAnOpenFileDialogForZipArchives)
{
  TestUser user;
  // The user has no answer for the file dialog, which counts as a cancel. The command then opens
  // the list a second time, and that takes the second callback.
  user.dialogs = {[](DialogSession& d) { ASSERT_TRUE(d.Click(15)); },
                  [](DialogSession& d) { ASSERT_TRUE(d.Click(2)); }};
  RunAs(user);
  ASSERT_EQ(user.fileDialogs.size(), 1u);  // cancelled: nothing unpacked, the list again
  EXPECT_EQ(user.fileDialogs[0].type, 0);
  ASSERT_EQ(user.fileDialogs[0].filterTexts.size(), 1u);
  EXPECT_EQ(user.fileDialogs[0].filterTexts[0].ToUtf8(), "*.zip");
  EXPECT_EQ(user.opened, (Ids{32501, 32501}));
  EXPECT_TRUE(import_test::Snapshot(ImportFolder()).empty());
}

}  // namespace

// A host whose default character code is an 8-bit one: names that it cannot
// hold are listed, imported and deleted all the same.
class ImportCommandOn8BitHost : public ImportCommand {
protected:
  void ConfigureHost(hostsim::HostOptions& options) override { options.defaultCharCode = CC_Latin1; }
  // The default character code outlives the host and would carry over to later tests, so it goes
  // back to UTF-8. The base class finishes first, still under the code that the test ran with.
  void TearDown() override
  {
    ImportCommand::TearDown();
    FrameworkHost::SetDefaultCharCode(CC_UTF8);
  }
};

TEST_F(ImportCommandOn8BitHost, NamesOutsideTheDefaultCodeAreListedImportedAndDeleted)
{
  // Latin-1 can hold Tromsø but neither Łódź nor the emoji. The host's order goes by code: K
  // (U+004B), T (U+0054), Ł (U+0141). So the emoji's project is in row 1 and Łódź in row 3, or in
  // row 2 once the first is deleted.
  const std::string lodz = "Łódź", emoji = "Kart 🗺️ 2024", tromso = "Tromsø";
  for (const std::string& name : {lodz, emoji, tromso}) {
    MakeProject(name, {2});
    import_test::WriteFile(ImportFolder(name + "/3D-modell/Area.json"), import_test::kSampleOutline);
  }
  TestUser user;
  std::vector<std::string> listed, shownAgain;
  std::string coloursName;
  user.dialogs = {
      // The emoji's project (row 1 in the host's order) is deleted, then Łódź imported.
      [&](DialogSession& d) {
        listed = ListedNames(d);
        ASSERT_TRUE(d.ClickListCell(14, 1, 10));
        ASSERT_TRUE(d.Click(16));
      },
      [](DialogSession& d) { ASSERT_TRUE(d.Click(1)); },
      [&](DialogSession& d) {
        shownAgain = ListedNames(d);
        ASSERT_TRUE(d.ClickListCell(14, 2, 1));
        ASSERT_TRUE(d.Click(1));
      },
      [&](DialogSession& d) {
        coloursName = d.GetItem(3).text.ToUtf8();
        ASSERT_TRUE(d.Click(1));
      },
  };
  RunAs(user);
  // No 32506 stands between the question and the second list: the emoji's project was deleted
  // without a failure.
  EXPECT_EQ(user.opened, (Ids{32501, 32505, 32501, 32508}));
  EXPECT_EQ(listed, (std::vector<std::string>{emoji, tromso, lodz}));
  EXPECT_EQ(shownAgain, (std::vector<std::string>{tromso, lodz}));
  EXPECT_FALSE(import_test::Exists(ImportFolder(emoji)));
  EXPECT_TRUE(import_test::Exists(ImportFolder(tromso)));
  EXPECT_EQ(coloursName, lodz);
  bool roads = false;
  for (const auto* object : Project().ElementsOfType(API_ObjectID))
    roads = roads || object->libPartName == lodz + "_Veg";
  EXPECT_TRUE(roads);
  EXPECT_TRUE(Alerts().empty()) << Alerts()[0];
}

// The archive tool's outcome, with stand-ins of the tool that fail each in their own way.
class ArchiveToolOutcome : public ImportCommand {
protected:
  void ConfigureHost(hostsim::HostOptions& options) override
  {
    // The command finds its tools in this folder, so the scripts take the place of the real open
    // and ditto. Both simply succeed until a test writes another one.
    options.hostBinDir = Path("bin");
    Tool("open", "#!/bin/sh\nexit 0\n");
    Tool("ditto", "#!/bin/sh\nexit 0\n");
  }
  // Writes over a script of the same name, so a test can change the tool between two runs. The
  // execute permission is needed: without it no script could be started, whatever it says.
  void Tool(const std::string& name, const std::string& script)
  {
    import_test::WriteFile(Path("bin/" + name), script);
    std::filesystem::permissions(Path("bin/" + name), std::filesystem::perms::owner_all);
  }
};

TEST_F(ArchiveToolOutcome, AToolThatFailsOrCannotStartIsReportedWithItsStatusAndTheListShowsAgain)
{
  const std::string archive = std::string(TOLVANE_SOURCE_DIR) + "/samples/Sentrum.zip";
  const std::string prefix = "Error point: TOLVANE / MenuImportMap() / the archive tool \"ditto\" ";
  // Four outcomes: success without a report, an exit status, an end by a signal (the shell kills
  // itself through its own process number, $$) and a failed start. In the last case the script
  // exists but its interpreter does not, which the system reports as error 2.
  const struct {
    const char* script;
    std::string alert;  // "" for none
  } cases[] = {
      {"#!/bin/sh\nexit 0\n", ""},
      {"#!/bin/sh\nexit 5\n", prefix + "ended with the status 5"},
      {"#!/bin/sh\nkill -9 $$\n", prefix + "was stopped (signal 9)"},
      {"#!/tolvane/no/such/shell\n", prefix + "could not be started (error 2: No such file or directory)"},
  };
  for (const auto& c : cases) {
    Tool("ditto", c.script);
    const std::size_t before = Alerts().size();
    // The path goes into the JSON as it is, without escaping, so it must hold no quote or
    // backslash.
    Script(R"({"steps": [{"dialog": 32501, "actions": [{"click": 15}]}, {"file": ")" + archive +
           R"("}, {"dialog": 32501, "actions": [{"click": 2}]}]})");
    RunMenu(32502);
    EXPECT_EQ(Output().back(), "dialog 32501: closed") << c.script;
    std::vector<std::string> alerts = Alerts();
    alerts.erase(alerts.begin(), alerts.begin() + static_cast<long>(before));
    EXPECT_EQ(alerts, c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert}) << c.script;
  }
}

TEST_F(ImportCommand, AnOrthophotoThatIsALinkIsNeitherCopiedNorUsedAndIsReported)
{
  const std::string photo = "ORTO_SCALE_X250000MM_Y180000MM.jpg";
  const std::string secret = Path("private/" + photo);
  import_test::WriteFile(secret, import_test::ReadFile(std::string(TOLVANE_FIXTURES) + "/insert/" + photo));
  // The plain file goes first as the control: it shows that this photo is copied, so its absence
  // in the second round comes from the link alone. Both rounds use the same bytes.
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a link" : "a plain file");
    // Both folders start afresh in each round, or the photo copied in the first would be found in
    // the second.
    std::filesystem::remove_all(ImportFolder());
    std::filesystem::remove_all(EmbeddedLibrary());
    std::filesystem::create_directories(EmbeddedLibrary());
    MakeProject("Sentrum", {0});
    import_test::WriteFile(ImportFolder("Sentrum/3D-modell/Area.json"), import_test::kSampleOutline);
    const std::string inProject = ImportFolder("Sentrum/3D-modell/Ortofoto/" + photo);
    std::filesystem::create_directories(ImportFolder("Sentrum/3D-modell/Ortofoto"));
    if (linked)
      std::filesystem::create_symlink(secret, inProject);
    else
      std::filesystem::copy_file(secret, inProject);
    const std::size_t before = Alerts().size();
    Script(R"({"steps": [{"dialog": 32501, "actions": [{"list": 14, "row": 1, "column": 1}, {"click": 1}]},
                         {"dialog": 32508, "actions": [{"click": 1}]}]})");
    RunMenu(32502);
    bool copied = false;
    for (const auto& entry : import_test::Snapshot(EmbeddedLibrary()))
      copied = copied || entry.first.find(".jpg") != std::string::npos;
    EXPECT_EQ(copied, !linked);
    std::vector<std::string> alerts = Alerts();
    alerts.erase(alerts.begin(), alerts.begin() + static_cast<long>(before));
    if (linked) {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts[0], "Error point: TOLVANE / MenuImportMap() / \"" + inProject +
                               "\" is reached through a symbolic link: it is taken as missing");
    } else {
      EXPECT_TRUE(alerts.empty()) << alerts[0];
    }
  }
}
