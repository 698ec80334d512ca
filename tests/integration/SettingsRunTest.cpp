// The settings, website, support and help commands of the built add-on in the
// hostsim program: the user's settings file, and what reaches the system's opener.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRun.hpp"
#include "SettingsFileKeys.h"

namespace fs = std::filesystem;

namespace {

using settings_keys::kFileKeys;

std::string BuiltAddOn(int generation)
{
  return std::string(TOLVANE_ADDONS) + "/AC" + std::to_string(generation) + "/Tolvane";
}

// The value of a key in a mini-INI text ("" when missing).
std::string IniValue(const std::string& text, const std::string& key)
{
  // The bracket and the equals sign make the search match a whole key. In "[open_main=abc]" the
  // key has 9 characters, so the value starts at 0 + 9 + 2 = 11 and runs to the next closing
  // bracket, giving "abc".
  const std::size_t at = text.find("[" + key + "=");
  if (at == std::string::npos) return std::string();
  const std::size_t from = at + key.size() + 2;
  return text.substr(from, text.find(']', from) - from);
}

// One simulated machine and project in a folder of their own. Successive Menu calls on the same
// object share them, so a later run finds the files that an earlier one left. The root must stay
// the first member, because the paths below are built from it during construction.
struct CommandRun {
  TempFolder root;
  std::string machine = root / "machine";
  std::string project = root / "project";
  std::string addon;

  // Until CopyAddOn is called, addon names the built folder itself, which other tests read too, so
  // a test must not change files there before copying.
  explicit CommandRun(int generation = 26) : addon(BuiltAddOn(generation)) {}

  // A copy of the built add-on folder that the test may change.
  std::string CopyAddOn(const std::string& folderName = "Tolvane")
  {
    // Later Menu calls load the copy, because addon now points to it. The folder name is a
    // parameter so that a test can put unusual characters into the path.
    addon = root / ("copy/" + folderName);
    fs::create_directories(addon);
    fs::copy(BuiltAddOn(26), addon, fs::copy_options::recursive);
    return addon;
  }

  ProcessResult Menu(const std::vector<std::string>& extra, const std::string& script = "")
  {
    std::vector<std::string> argv = {HOSTSIM_PROGRAM, "--addon", addon, "--machine", machine, "--project", project};
    // Without a script the option is left out altogether, which suits commands that are expected
    // to open no dialog.
    if (!script.empty()) {
      WriteWholeFile(root / "script.json", script);
      argv.push_back("--script");
      argv.push_back(root / "script.json");
    }
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunProcess(argv);
  }

  std::string UserSettingsFile() const { return machine + "/Users/Shared/Tolvane/terrainsettings.txt"; }

  // Every call of the opener, each as its list of arguments.
  std::vector<std::vector<std::string>> Opened() const
  {
    std::vector<std::vector<std::string>> calls;
    // When nothing was opened there may be no log; ReadWholeFile then returns an empty text and
    // the result is an empty list. Each line is one JSON array of arguments.
    std::stringstream in(ReadWholeFile(machine + "/opened.jsonl"));
    std::string line;
    while (std::getline(in, line)) calls.push_back(nlohmann::json::parse(line).get<std::vector<std::string>>());
    return calls;
  }
};

using Lines = std::vector<std::string>;

class SettingsEveryGeneration : public ::testing::TestWithParam<int> {};

TEST_P(SettingsEveryGeneration, OkWritesTheUserFileWithTheChangedPenAndTheOtherItemsInOrder)
{
  // The script sets dialog item 32 to 7 and clicks item 1. The file must then hold that pen, with
  // the other values as shipped.
  CommandRun run(GetParam());
  ProcessResult r = run.Menu({"--menu", "32503"},
                             R"({"steps": [{"dialog": 32502, "actions": [{"set": 32, "value": 7}, {"click": 1}]}]})");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.OutLines(), (Lines{"dialog 32502: open", "dialog 32502: closed"}));

  const std::string file = ReadWholeFile(run.UserSettingsFile());
  const std::string shipped = ReadWholeFile(run.addon + "/terrainsettings.txt");
  // The expected text follows the order of kFileKeys and is compared as a whole, so a missing,
  // extra or reordered item or a different line ending fails the test.
  std::string expected;
  for (const std::string key : kFileKeys) {
    std::string value = key == "pen_terrain" ? "7" : IniValue(shipped, key);
    // This value depends on the temporary machine folder, so it cannot come from the shipped file.
    // Copying it from the result lets the whole-file comparison pass over it.
    if (key == "user_import_folder")
      value = IniValue(file, key);  // the default folder, checked below
    expected += "[" + key + "=" + value + "]\r\n";
  }
  EXPECT_EQ(file, expected);
  EXPECT_NE(file.find("[pen_terrain=7]\r\n"), std::string::npos);

  std::string folder;
  const std::string hex = IniValue(file, "user_import_folder");
  // The folder is stored as two hex digits for each byte: "2f55" decodes to "/U".
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) folder += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  EXPECT_EQ(folder, run.machine + "/Users/user/Documents/Tolvane");
}

INSTANTIATE_TEST_SUITE_P(Generations, SettingsEveryGeneration, ::testing::Values(24, 25, 26));

TEST(SettingsRun, CancelLeavesNoFileOrTheOldOneByteForByte)
{
  // Both runs use the same script, which edits values before it clicks item 2. The first starts
  // without a user file, the second with one already in place.
  CommandRun run;
  const std::string cancel =
      R"({"steps": [{"dialog": 32502, "actions": [{"set": 32, "value": 7}, {"click": 104}, {"text": 103, "value": "/x"}, {"click": 2}]}]})";
  ASSERT_EQ(run.Menu({"--menu", "32503"}, cancel).exitCode, 0);
  EXPECT_FALSE(fs::exists(run.UserSettingsFile()));

  // The second line is no item, so a file rebuilt from its parsed items would lose it and the
  // comparison would show the rewrite.
  const std::string old = "[pen_terrain=3]\r\nnot an item\r\n";
  // WriteWholeFile creates no folders, so this relies on the settings folder being there after the
  // first run.
  WriteWholeFile(run.UserSettingsFile(), old);
  ProcessResult r = run.Menu({"--menu", "32503"}, cancel);
  EXPECT_EQ(r.OutLines(), (Lines{"dialog 32502: open", "dialog 32502: closed"}));
  EXPECT_EQ(ReadWholeFile(run.UserSettingsFile()), old);
}

TEST(SettingsRun, TheNorwegianEditionOpensItsOwnSettingsAndHelpDialogs)
{
  // The Norwegian menu and dialog numbers are the English ones plus 20: menu 32503 becomes 32523,
  // and dialog 32502 becomes 32522. Both commands run in one process, and the script's steps
  // follow the order of the menus.
  CommandRun run;
  ProcessResult r = run.Menu({"--language", "NOR", "--menu", "32523", "--menu", "32524"},
                             R"({"steps": [{"dialog": 32522, "actions": [{"click": 1}]},
                                           {"dialog": 32523, "actions": [{"click": 1}]}]})");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.OutLines(),
            (Lines{"dialog 32522: open", "dialog 32522: closed", "dialog 32523: open", "dialog 32523: closed"}));
  // The Norwegian dialog saves to the same user file as the English one.
  EXPECT_TRUE(fs::exists(run.UserSettingsFile()));
}

TEST(LinksRun, TheWebsiteAndSupportLinksReachTheOpener)
{
  CommandRun run;
  ProcessResult r = run.Menu({"--menu", "32501", "--menu", "32505"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // No output means that neither command opened a dialog or raised an alert.
  EXPECT_TRUE(r.OutLines().empty()) << r.out;
  const std::string links = ReadWholeFile(run.addon + "/url.txt");
  // IniValue gives an empty text for a missing key, so without this check an empty expected link
  // could go unnoticed.
  ASSERT_FALSE(IniValue(links, "open_main").empty());
  EXPECT_EQ(run.Opened(), (std::vector<Lines>{{IniValue(links, "open_main")}, {IniValue(links, "support_main")}}));
}

TEST(LinksRun, TheHelpDialogStaysOpenForEveryChoiceUntilItIsClosed)
{
  // The four clicks belong to one step. A dialog that closed after a choice would leave the later
  // clicks unused, and one that reopened would print more than a single open and closed pair.
  CommandRun run;
  ProcessResult r = run.Menu({"--menu", "32504"},
                             R"({"steps": [{"dialog": 32503, "actions": [{"click": 3}, {"click": 5}, {"click": 7}, {"click": 1}]}]})");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.OutLines(), (Lines{"dialog 32503: open", "dialog 32503: closed"}));
  const std::string links = ReadWholeFile(run.addon + "/url.txt");
  // The opener receives the resolved path. The temporary folder may lie behind a symbolic link, as
  // /tmp does on macOS, so the plain path could differ from it.
  const std::string guide = fs::canonical(run.addon).string() + "/" + IniValue(links, "help_userguide_file_name");
  EXPECT_TRUE(fs::exists(guide)) << guide;
  EXPECT_EQ(run.Opened(), (std::vector<Lines>{{guide},
                                              {IniValue(links, "help_youtube_videos")},
                                              {IniValue(links, "help_terrain_data_web_url")}}));
}

// The common documents folder is everyone's: with a host whose move refuses
// an existing file, the settings are saved again and again, and a link or a
// folder planted under the temporary name is never followed.
TEST(SettingsRun, SavesTwiceWithAStrictMoveAndNeverFollowsWhatIsPlanted)
{
  CommandRun run;
  const std::string ok = R"({"steps": [{"dialog": 32502, "actions": [{"set": 32, "value": 7}, {"click": 1}]}]})";
  // The first save creates the settings file, so that the next one has to replace an existing file
  // under the strict move.
  ASSERT_EQ(run.Menu({"--strict-move", "--menu", "32503"}, ok).exitCode, 0);
  const std::string folder = run.machine + "/Users/Shared/Tolvane";
  const std::string temporary = folder + "/~terrainsettings.txt";
  WriteWholeFile(run.root / "victim.txt", "victim");
  // Writing through this link would change victim.txt, whose text is checked after the save.
  fs::create_symlink(run.root / "victim.txt", temporary);

  ProcessResult r = run.Menu({"--strict-move", "--menu", "32503"}, ok);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.OutLines(), (Lines{"dialog 32502: open", "dialog 32502: closed"}));
  EXPECT_NE(ReadWholeFile(run.UserSettingsFile()).find("[pen_terrain=7]\r\n"), std::string::npos);
  // symlink_status looks at the name itself and not at what it leads to, so a link moved into the
  // place of the settings file would fail here.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run.UserSettingsFile())));
  EXPECT_EQ(ReadWholeFile(run.root / "victim.txt"), "victim");
  EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));

  // With a folder under the temporary name the save has to give up. The command reports this in an
  // alert, the exit code stays 0 and the folder is left where it is.
  fs::create_directories(temporary);
  r = run.Menu({"--strict-move", "--menu", "32503"}, ok);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.OutLines(), (Lines{"dialog 32502: open", "dialog 32502: closed",
                                 "alert: Error point: TOLVANE / MenuTerrainSettingsOpen() / t_config->save() / "
                                 "terrain_import_ini::save() / MiniIniConfigWrite# a folder takes the temporary "
                                 "file's name: \"" + fs::canonical(temporary).string() + "\""}));
  EXPECT_TRUE(fs::is_directory(temporary));
}

TEST(LinksRun, LinksAndPathsReachTheOpenerWholeAndAreNeverRunAsCommands)
{
  CommandRun run;
  // The folder name carries spaces, quotes, a command substitution and a line break, which would
  // come apart or run if the path passed through a shell unquoted.
  run.CopyAddOn("Tol vane & $(touch pwned) 'q' \"d\" #1\nnext line");
  // The link uses ${IFS} where a shell command would need a space, so it holds no space of its
  // own. The opener must get the value only up to the first space, without "second word".
  const std::string link = "https://x.example/a?b=1&c=2;touch${IFS}pwned#frag'\"`touch`$(touch${IFS}pwned)";
  WriteWholeFile(run.addon + "/url.txt", "[open_main=" + link + " second word]\r\n[help_userguide_file_name=guide;$(x).html]\r\n");
  ProcessResult r = run.Menu({"--menu", "32501", "--menu", "32504"},
                             R"({"steps": [{"dialog": 32503, "actions": [{"click": 3}, {"click": 1}]}]})");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(run.Opened(), (std::vector<Lines>{{link}, {fs::canonical(run.addon).string() + "/guide;$(x).html"}}));
  // A shell that ran one of the embedded touch commands would leave a file named pwned, so the
  // whole test folder is searched for it.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(run.root.Path()))
    EXPECT_NE(entry.path().filename(), "pwned") << entry.path();
  EXPECT_FALSE(fs::exists("pwned"));  // nor where hostsim ran
}

// A user guide name that is not one name in the add-on's folder opens nothing.
TEST(LinksRun, AUserGuideNameOutsideTheAddOnsFolderOpensNothing)
{
  // The names stand for the parent folder, the add-on's folder itself, a file beside that folder,
  // and a path that goes down before it climbs out.
  for (const char* name : {"..", ".", "../Guide.html", "sub/../../Guide.html"}) {
    // Each name gets a new machine, so a log left by one case cannot be taken for the next one's.
    CommandRun run;
    run.CopyAddOn();
    WriteWholeFile(run.addon + "/url.txt", std::string("[help_userguide_file_name=") + name + "]\r\n");
    ProcessResult r = run.Menu({"--menu", "32504"},
                               R"({"steps": [{"dialog": 32503, "actions": [{"click": 3}, {"click": 1}]}]})");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines(), (Lines{"dialog 32503: open", "dialog 32503: closed"})) << name;
    EXPECT_FALSE(fs::exists(run.machine + "/opened.jsonl")) << name;
  }
}

TEST(LinksRun, AMissingLinkFileIsReportedAndNothingOpens)
{
  CommandRun run;
  run.CopyAddOn();
  fs::remove(run.addon + "/url.txt");
  // Each of the three commands reads the link file for itself, so each raises its own alert. Help
  // stops there too: no dialog line is expected, and so no script is needed.
  ProcessResult r = run.Menu({"--menu", "32501", "--menu", "32505", "--menu", "32504"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The three alerts share this ending and differ only in the command that they name.
  const std::string reason =
      "url_ini::init() / MiniIniConfigRead# IO::File::GetDataLength *-2130640640:FileNotFound:File is not found, connection failed.*";
  EXPECT_EQ(r.OutLines(), (Lines{"alert: Error point: TOLVANE / MenuWebsiteLogin() / t_url->init() / " + reason,
                                 "alert: Error point: TOLVANE / MenuSupportOpen() / t_url->init() / " + reason,
                                 "alert: Error point: TOLVANE / MenuHelpOpen() / t_url->init() / " + reason}));
  EXPECT_FALSE(fs::exists(run.machine + "/opened.jsonl"));
}

TEST(LinksRun, AKeyMissingFromTheLinkFileOpensNothingAndSaysNothing)
{
  CommandRun run;
  run.CopyAddOn();
  // The file can be read but lacks the support link. Unlike a missing file, this gives no alert.
  WriteWholeFile(run.addon + "/url.txt", "[open_main=https://x.example/login]\r\n");
  ProcessResult r = run.Menu({"--menu", "32505"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.OutLines().empty()) << r.out;
  EXPECT_FALSE(fs::exists(run.machine + "/opened.jsonl"));
}

}  // namespace
