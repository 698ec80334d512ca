// hostsim as a program: loading, generations, menus, reports, the user's
// script, the process locale, exit codes and `hostsim show`.
#include <gtest/gtest.h>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include "ProcessRun.hpp"

using nlohmann::json;

namespace {

// Both paths are worked out from root at each call, so all runs of one HostRun work on the same
// machine and project folders.
struct HostRun {
  TempFolder root;
  std::string Machine() const { return root / "machine"; }
  std::string Project() const { return root / "project"; }

  // The fixed options come first and extra follows. With an empty extra the command line has no
  // --menu, which ExitCodes uses as its first usage error.
  ProcessResult Hostsim(const std::string& addon, const std::vector<std::string>& extra,
                        const std::vector<std::string>& env = {}) const
  {
    std::vector<std::string> argv = {HOSTSIM_PROGRAM, "--addon", addon, "--machine", Machine(), "--project", Project()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunProcess(argv, env);
  }

  std::string Script(const std::string& text) const
  {
    // The file name is fixed, so a second call on the same HostRun replaces the earlier script.
    std::string path = root / "script.json";
    WriteWholeFile(path, text);
    return path;
  }

  json Show() const
  {
    ProcessResult shown = RunProcess({HOSTSIM_PROGRAM, "show", "--project", Project()});
    // An EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
    // value. With exceptions turned off, unreadable output gives a discarded json value instead of
    // a throw, and a caller can catch that with is_object().
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    return json::parse(shown.out, nullptr, false);
  }
};

TEST(Hostsim, LoadsEachGenerationAndRunsItsMenusInOrder)
{
  for (const char* addon : {TEST_ADDON_24, TEST_ADDON_25, TEST_ADDON_26}) {
    SCOPED_TRACE(addon);
    HostRun run;
    // The first command is repeated after the second, so the output proves that the order of the
    // command line is kept and that a command can run twice in one process.
    ProcessResult r = run.Hostsim(addon, {"--menu", "32601", "--menu", "32602", "--menu", "32601"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines(), (std::vector<std::string>{"report: Hello from the test add-on", "alert: 2.50 and 7",
                                                      "report: Hello from the test add-on"}));
  }
}

// A host generation that lacks a request is a table without its slot.
TEST(Hostsim, EachGenerationOffersItsOwnRequests)
{
  // A 1 marks a request that the host offers and a 0 one that it lacks. Generation 24 has GPLA but
  // no GGEO, 25 has them the other way round, and 26 also loses NTOE.
  const std::pair<const char*, const char*> cases[] = {{TEST_ADDON_24, "report: GPLA 1 GGEO 0 NTOE 1"},
                                                       {TEST_ADDON_25, "report: GPLA 0 GGEO 1 NTOE 1"},
                                                       {TEST_ADDON_26, "report: GPLA 0 GGEO 1 NTOE 0"}};
  for (const auto& c : cases) {
    HostRun run;
    ProcessResult r = run.Hostsim(c.first, {"--menu", "32606"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.OutLines(), std::vector<std::string>{c.second}) << c.first;
  }
}

TEST(Hostsim, RefusesAnAddOnOfAnotherGeneration)
{
  HostRun run;
  ProcessResult refused = run.Hostsim(TEST_ADDON_24, {"--generation", "26", "--menu", "32601"});
  EXPECT_EQ(refused.exitCode, 1);
  // Empty output shows that the refusal comes before the menu command could report anything.
  EXPECT_TRUE(refused.out.empty());
  EXPECT_NE(refused.err.find("generation 24"), std::string::npos) << refused.err;
  // The same add-on with its matching generation succeeds, so the refusal above is due to the
  // mismatch and not to the option.
  EXPECT_EQ(run.Hostsim(TEST_ADDON_24, {"--generation", "24", "--menu", "32601"}).exitCode, 0);
}

TEST(Hostsim, ExitCodes)
{
  HostRun run;
  // This is valid JSON whose dialog number is a string, so the run must fail on the script's
  // content and not on its syntax.
  std::string badScript = run.Script("{\"steps\": [{\"dialog\": \"x\"}]}");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  // Usage errors give 2, even for generation 23, while a known generation that does not fit the
  // add-on gives 1. The latin1 row is the one success: beside cp1252 it shows that the option is
  // known and only the value is refused.
  const Case cases[] = {
      {{}, 2},
      {{"--menu"}, 2},
      {{"--menu", "abc"}, 2},
      {{"--menu", "32601", "--generation", "23"}, 2},
      {{"--menu", "32601", "--colour", "red"}, 2},
      {{"--menu", "32601", "--default-code", "cp1252"}, 2},
      {{"--menu", "32601", "--default-code", "latin1"}, 0},
      {{"--menu", "32601", "--script", badScript}, 2},
      {{"--menu", "32601", "--script", run.root / "missing.json"}, 2},
      {{"--menu", "32601", "--fault", "no-such-fault=1"}, 2},
      {{"--menu", "32601", "--fault", "appl=banana"}, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    ProcessResult r = run.Hostsim(TEST_ADDON_26, args);
    EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.args) << "\n" << r.err;
  }
  // The command line is well formed here, so an add-on that cannot be loaded gives 1 and not 2.
  EXPECT_EQ(run.Hostsim(run.root / "no-addon-here", {"--menu", "32601"}).exitCode, 1);

  // An exception that leaves the add-on fails the run; the commands before and
  // after it still run.
  ProcessResult thrown = run.Hostsim(TEST_ADDON_26, {"--menu", "32601", "--menu", "32607", "--menu", "32601"});
  // The throwing command stands between two good ones. The exit code 3 is set for the whole run,
  // and the summary counts one exception.
  EXPECT_EQ(thrown.exitCode, 3) << thrown.err;
  EXPECT_NE(thrown.err.find("hostsim: an exception left the menu command 32607: the test add-on fails\n"),
            std::string::npos) << thrown.err;
  EXPECT_NE(thrown.err.find("hostsim: the run failed: 1 exception(s) left the add-on\n"), std::string::npos);

  ProcessResult help = RunProcess({HOSTSIM_PROGRAM, "--help"});
  EXPECT_EQ(help.exitCode, 0);
  // Searching backwards from position 0 can match only at the start, so this tests that the help
  // begins with the usage line.
  EXPECT_EQ(help.out.rfind("usage: hostsim ", 0), 0u) << help.out;
  EXPECT_TRUE(help.err.empty()) << help.err;
  // Help is accepted only as a request of its own; mixed with the options of a run it is a usage
  // error.
  EXPECT_EQ(run.Hostsim(TEST_ADDON_26, {"--menu", "32601", "--help"}).exitCode, 2);
  EXPECT_EQ(RunProcess({HOSTSIM_PROGRAM, "--machine", run.Machine(), "--project", run.Project(), "--menu", "1"}).exitCode, 2);
}

// Command 32603 opens a dialog and then a file dialog, so two runs of it use up the first four
// steps. The bare dialog step closes with 0 and leaves the value at 0, the null file cancels, and
// the folder step is left over and reported as unused.
TEST(Hostsim, TheScriptPlaysTheUser)
{
  HostRun run;
  std::string script = run.Script(R"({"steps": [
      {"dialog": 32620, "actions": [{"set": 3, "value": 5}, {"text": 4, "value": "hei på deg"}, {"click": 99},
                                    {"click": 1}, {"click": 2}]},
      {"file": "deliveries/area one.zip"},
      {"dialog": 32620},
      {"file": null},
      {"folder": "/never/used"}]})");
  ProcessResult r = run.Hostsim(TEST_ADDON_26, {"--script", script, "--menu", "32603", "--menu", "32603"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The script gives a relative path, and the answer is expected below the folder that holds
  // script.json.
  const std::string chosen = run.root / "deliveries/area one.zip";
  // Actions that match nothing are reported without failing the run. Item 99 does not exist, while
  // item 2 comes too late because the click on item 1 has already closed the dialog.
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{
                              "dialog 32620: open",
                              R"(script: step 1: {"click":99} matched nothing)",
                              "report: closed by 1, value 5, text hei på deg",
                              "dialog 32620: closed",
                              R"(script: step 1: {"click":2} matched nothing (the dialog has closed))",
                              "file dialog: " + chosen,
                              "report: chose " + chosen,
                              "dialog 32620: open",
                              "report: closed by 0, value 0, text ",
                              "dialog 32620: closed",
                              "file dialog: cancel",
                              "report: chose nothing",
                              R"(script: step 5 unused: {"folder":"/never/used"})"}));
}

TEST(Hostsim, ADialogThatIsNotTheNextStepClosesAndTheStepWaits)
{
  HostRun run;
  std::string script = run.Script(R"({"steps": [{"file": "/a.zip"}, {"dialog": 32620, "actions": [{"click": 2}]}]})");
  ProcessResult r = run.Hostsim(TEST_ADDON_26, {"--script", script, "--menu", "32603", "--menu", "32603"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The first dialog meets a file step, so it closes with 0 and uses nothing. The file dialog then
  // takes that step, the second dialog takes its own and closes with 2, and the last file dialog
  // finds no step left and cancels.
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{"dialog 32620: open", "report: closed by 0, value 0, text ",
                                                    "dialog 32620: closed", "file dialog: /a.zip", "report: chose /a.zip",
                                                    "dialog 32620: open", "report: closed by 2, value 0, text ",
                                                    "dialog 32620: closed", "file dialog: cancel",
                                                    "report: chose nothing"}));
}

// The add-on meets the user's locale (a decimal comma in Norwegian); its
// reports still print numbers with a point, and the project file stays readable.
TEST(Hostsim, RunsUnderANorwegianLocale)
{
  HostRun run;
  // Command 32602 prints a decimal number, and 32605 places a line whose coordinates go into the
  // project file, so both kinds of number output meet the locale.
  ProcessResult r = run.Hostsim(TEST_ADDON_26, {"--menu", "32602", "--menu", "32605"}, {"LC_ALL=nb_NO.UTF-8"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.OutLines()[0], "alert: 2.50 and 7");
  json project = run.Show();
  // Show gives a discarded value when the output cannot be parsed, so this must hold before the
  // members are read.
  ASSERT_TRUE(project.is_object());
  EXPECT_EQ(project["project"]["elements"][0]["settings"]["endC"], json::array({3.0, 4.0}));
}

TEST(Hostsim, ElementsOnlyInsideUndoableCommandsAndTheProjectAccumulates)
{
  HostRun run;
  // Each pass is a new process on the same project folder, so the second can add to the first only
  // through the saved file.
  for (int i = 0; i < 2; ++i) {
    ProcessResult r = run.Hostsim(TEST_ADDON_26, {"--menu", "32605"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The command tries twice: outside an undoable command it gets an error code, and inside one
    // it gets 0.
    EXPECT_EQ(r.OutLines(), (std::vector<std::string>{"report: outside: -2130312307", "report: placed: 0"}));
  }
  json shown = run.Show();
  const json& project = shown["project"];
  ASSERT_EQ(project["elements"].size(), 2u);
  EXPECT_EQ(project["elements"][1]["header"]["type"], "Line");
  EXPECT_EQ(project["undoSteps"].size(), 2u);
  EXPECT_EQ(project["undoSteps"][1]["name"], "Placing a line");
  EXPECT_EQ(project["undoSteps"][1]["created"].size(), 1u);
  EXPECT_EQ(shown["summary"]["Line"]["Drafting"], 2);
  // Two reports from each of the two runs make four entries.
  EXPECT_EQ(project["reportLog"].size(), 4u);
}

TEST(Hostsim, ShowPrintsTheDefaultProject)
{
  HostRun run;
  // The project folder starts out empty, so what show prints below, apart from the report, was
  // filled in by the host itself.
  ASSERT_EQ(run.Hostsim(TEST_ADDON_26, {"--menu", "32601"}).exitCode, 0);
  json shown = run.Show();
  const json& project = shown["project"];
  EXPECT_EQ(project["attributes"]["pen"].size(), 255u);
  EXPECT_EQ(project["attributes"]["layer"][0]["name"], "Base Layer");
  EXPECT_EQ(project["stories"][0]["level"], 0.0);
  EXPECT_EQ(project["libraries"][0]["kind"], 4);
  // The path is stored with a placeholder, so the temporary folder of this run does not appear in
  // it.
  EXPECT_EQ(project["libraries"][0]["path"], "$PROJECT/Embedded Library");
  EXPECT_EQ(project["reportLog"][0]["text"], "Hello from the test add-on");
  EXPECT_EQ(project["geolocation"]["latitude"], 0.0);
}

TEST(Hostsim, TheOpenerItStartsIsTheStandIn)
{
  HostRun run;
  ProcessResult r = run.Hostsim(TEST_ADDON_26, {"--menu", "32604"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  json line = json::parse(ReadWholeFile(run.Machine() + "/opened.jsonl"), nullptr, false);
  EXPECT_EQ(line, json::array({"https://example.com/a b?x=1&y=\"2\";$HOME#top\nnext"}));
}

}  // namespace

namespace {

// The timeline names the host's events in order, each with its time, the
// peak memory and the host's own time so far, and ends with the time of each
// host function that the add-on called.
TEST(Hostsim, TheTimelineTellsTheEventsInOrderAndTheHostsOwnTime)
{
  HostRun run;
  const std::string timeline = run.root / "timeline.txt";
  ProcessResult r = run.Hostsim(TEST_ADDON_26, {"--timeline", timeline, "--menu", "32601", "--menu", "32602"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> events;
  std::vector<std::string> slots;
  // Starting below zero lets a first event at time 0 pass the order check.
  double last = -1.0;
  std::istringstream lines(ReadWholeFile(timeline));
  for (std::string line; std::getline(lines, line);) {
    // The name runs from position 5 to the next tab: in a line that starts with slot, a tab,
    // report and a tab, that tab is at 11, and 11 - 5 = 6 characters are taken. These lines hold
    // no event time, so they skip the checks below.
    if (line.rfind("slot\t", 0) == 0) {
      slots.push_back(line.substr(5, line.find('\t', 5) - 5));
      continue;
    }
    std::istringstream fields(line);
    double seconds = 0.0, host = 0.0;
    long peak = 0;
    // The three numbers are read as fields parted by white space, and a line that lacks one stops
    // the test here.
    ASSERT_TRUE(fields >> seconds >> peak >> host) << line;
    // Equal times are allowed, since two events can fall within the clock's resolution; going back
    // is not.
    EXPECT_GE(seconds, last);
    EXPECT_GT(peak, 0);
    EXPECT_GE(host, 0.0);
    last = seconds;
    // An event's text can hold blanks, as in "menu begin 32601", so it is taken whole from behind
    // the last tab.
    events.push_back(line.substr(line.rfind('\t') + 1));
  }
  EXPECT_EQ(events, (std::vector<std::string>{"project load begin", "project load end", "menu begin 32601",
                                              "report: Hello from the test add-on", "menu end 32601",
                                              "menu begin 32602", "alert: 2.50 and 7", "menu end 32602",
                                              "save begin", "save end"}));
  // The events are compared as a full list, but the slots only for the one that command 32601 must
  // have used, so other host calls may come and go.
  EXPECT_NE(std::find(slots.begin(), slots.end(), "report"), slots.end());
}

}  // namespace
