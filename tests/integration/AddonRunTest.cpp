// The built add-on in the hostsim program, for each host generation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProcessRun.hpp"

namespace {

// For generation 26 this gives the folder AC26/Tolvane below TOLVANE_ADDONS.
std::string AddOnFolder(int generation)
{
  return std::string(TOLVANE_ADDONS) + "/AC" + std::to_string(generation) + "/Tolvane";
}

// The root stands first because the initialisers of machine and project read it. Runs through the
// same HostRun share both folders, so a later run finds what an earlier one saved.
struct HostRun {
  TempFolder root;
  std::string machine = root / "machine";
  std::string project = root / "project";

  // Menu ends here too. A test calls this directly when it wants the show command or a command
  // line without --addon.
  ProcessResult Hostsim(std::vector<std::string> args, const std::vector<std::string>& env = {})
  {
    std::vector<std::string> argv = {HOSTSIM_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProcess(argv, env);
  }

  ProcessResult Menu(int generation, const std::vector<std::string>& extra, const std::string& script = "",
                     const std::vector<std::string>& env = {})
  {
    std::vector<std::string> args = {"--addon", AddOnFolder(generation), "--machine", machine, "--project", project};
    // An empty script writes no file and leaves --script out.
    if (!script.empty()) {
      WriteWholeFile(root / "script.json", script);
      args.push_back("--script");
      args.push_back(root / "script.json");
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return Hostsim(args, env);
  }
};

class EveryGeneration : public ::testing::TestWithParam<int> {};

// Each Norwegian menu and dialog number lies 20 above its English one: 32506 and 32504 become
// 32526 and 32524.
TEST_P(EveryGeneration, TheAboutDialogOpensAndClosesInBothEditions)
{
  HostRun run;
  ProcessResult en = run.Menu(GetParam(), {"--menu", "32506"},
                              R"({"steps": [{"dialog": 32504, "actions": [{"click": 1}]}]})");
  EXPECT_EQ(en.exitCode, 0) << en.err;
  EXPECT_EQ(en.OutLines(), (std::vector<std::string>{"dialog 32504: open", "dialog 32504: closed"}));

  ProcessResult no = run.Menu(GetParam(), {"--language", "NOR", "--menu", "32526"},
                              R"({"steps": [{"dialog": 32524, "actions": [{"click": 1}]}]})");
  EXPECT_EQ(no.exitCode, 0) << no.err;
  EXPECT_EQ(no.OutLines(), (std::vector<std::string>{"dialog 32524: open", "dialog 32524: closed"}));
}

// The test runs once for each value, and GetParam() picks the add-on folder by it.
INSTANTIATE_TEST_SUITE_P(Generations, EveryGeneration, ::testing::Values(24, 25, 26));

TEST(AddonRun, AnUnknownMenuIsReportedAndTheRunEndsWell)
{
  HostRun run;
  // The command still reaches the add-on, which answers with an alert, so the run counts as a
  // success.
  ProcessResult r = run.Menu(26, {"--menu", "32507"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{"alert: Tolvane / MenuCommandHandler# unknown code???"}));
}

TEST(AddonRun, AnAddOnOfAnotherGenerationIsRefused)
{
  HostRun run;
  // The mismatch is tried both ways, an older add-on in a newer host and a newer one in an older
  // host.
  EXPECT_EQ(run.Menu(24, {"--generation", "26", "--menu", "32506"}).exitCode, 1);
  EXPECT_EQ(run.Menu(26, {"--generation", "25", "--menu", "32506"}).exitCode, 1);
}

TEST(AddonRun, AUsageErrorExitsWithTwo)
{
  HostRun run;
  EXPECT_EQ(run.Menu(26, {}).exitCode, 2);                       // no --menu
  EXPECT_EQ(run.Menu(26, {"--menu", "x32506"}).exitCode, 2);
  // Here the menu number is good, but --addon is left out.
  EXPECT_EQ(run.Hostsim({"--machine", run.machine, "--menu", "32506"}).exitCode, 2);
}

TEST(AddonRun, TheProjectShowsItsDefaultsAndTheReportLog)
{
  HostRun run;
  // This run saves the project that show reads next, and its alert is what the report log must
  // hold.
  ASSERT_EQ(run.Menu(26, {"--menu", "32507"}).exitCode, 0);
  ProcessResult shown = run.Hostsim({"show", "--project", run.project});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  const nlohmann::json shownJson = nlohmann::json::parse(shown.out);
  const nlohmann::json& project = shownJson.at("project");
  EXPECT_FALSE(project.at("attributes").empty());
  // The search goes over the serialised log, so it does not depend on how an entry is laid out.
  const std::string log = project.at("reportLog").dump();
  EXPECT_NE(log.find("Tolvane / MenuCommandHandler# unknown code???"), std::string::npos);
}

TEST(AddonRun, ANorwegianProcessLocaleChangesNothing)
{
  HostRun run;
  // The dialog and its output must match those of the run without a locale.
  ProcessResult r = run.Menu(26, {"--menu", "32506"}, R"({"steps": [{"dialog": 32504, "actions": [{"click": 1}]}]})",
                             {"LC_ALL=nb_NO.UTF-8"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{"dialog 32504: open", "dialog 32504: closed"}));
}

}  // namespace
