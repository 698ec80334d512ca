// The add-on's frame in the simulated host: entry points, menu registration in
// the language editions, the file layer around every command, dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkHost/Services.hpp"
#include "FrameworkHost/UIDriver.hpp"
#include "TestHost.hpp"
#include "Tolvane.h"

namespace {

using tolvane_test::TestHost;

// The whole line has to match. CommandMark below compares only the start of a line, for reports
// whose endings vary.
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Keeps the order in which the host lists its menus, so the tests that compare the result check
// the order as well as the ids.
std::vector<short> RegisteredMenus(hostsim::Host& host)
{
  std::vector<short> ids;
  for (const hostsim::MenuEntry& menu : host.Menus())
    ids.push_back(menu.menuResID);
  return ids;
}

// --- Registration in the language editions -------------------------------------

struct LanguageCase {
  const char* code;
  bool applFails;
  // Id of the edition's first menu; the other five are expected to follow it without a gap.
  short firstMenu;
};

class Registration : public TestHost, public ::testing::WithParamInterface<LanguageCase> {
protected:
  // The language and the faults have to be in place before the entry points run, so each test
  // attaches the add-on itself.
  bool AttachInSetUp() const override { return false; }
};

TEST_P(Registration, MenusAndPromptsOfTheEdition)
{
  const LanguageCase& c = GetParam();
  Language(c.code);
  if (c.applFails)
    Faults().Set("appl", APIERR_GENERAL);
  Attach();

  const std::vector<hostsim::MenuEntry>& menus = Host().Menus();
  ASSERT_EQ(menus.size(), 6u);
  for (size_t i = 0; i < menus.size(); ++i) {
    EXPECT_EQ(menus[i].menuResID, c.firstMenu + static_cast<short>(i));
    // Prompts are expected ten above their menus: in the Norwegian edition 32521 goes with 32531,
    // and the last pair is 32526 with 32536.
    EXPECT_EQ(menus[i].promptResID, c.firstMenu + 10 + static_cast<short>(i));
    EXPECT_EQ(menus[i].position, 0);
    // Only the third menu, which opens the default settings, carries flags.
    EXPECT_EQ(menus[i].flags, i == 2 ? 3u : 0u) << "menu " << i + 1;
    EXPECT_NE(menus[i].handler, nullptr);
    EXPECT_FALSE(menus[i].text.empty());
  }
}

// Only the exact code "NOR" selects the Norwegian menus. Lower case, a trailing blank and a
// failing language request each lead to the English ones from 32501.
INSTANTIATE_TEST_SUITE_P(Editions, Registration,
                         ::testing::Values(LanguageCase{"NOR", false, 32521},
                                           LanguageCase{"ENG", false, 32501},
                                           LanguageCase{"nor", false, 32501},
                                           LanguageCase{"NOR ", false, 32501},
                                           LanguageCase{"NOR", true, 32501}));

// This test shares the fixture but is not parameterised: it runs once and must not call GetParam.
// The fault's last argument picks the call that fails, here the third, so the first two menus stay
// registered and the remaining ones are not tried.
TEST_F(Registration, AFailingThirdMenuStopsRegistrationWithItsCode)
{
  Faults().Set("register-menu", APIERR_REFUSEDCMD, 3);
  Attach();
  EXPECT_EQ(RegisteredMenus(Host()), (std::vector<short>{32501, 32502}));
}

// Each entry point answers the code of its first failing host call; the
// calls after it would answer otherwise (a menu registered twice is refused
// with another code, a handler installed again is accepted).
TEST_F(Registration, EachEntryPointAnswersTheCodeOfItsFirstFailingCall)
{
  Attach();
  // Attach has already registered six menus, so 1 here means the first call made after the fault
  // is set.
  Faults().Set("register-menu", APIERR_REFUSEDCMD, 1);
  EXPECT_EQ(RegisterInterface(), APIERR_REFUSEDCMD);
  Faults().Set("install-handler", APIERR_REFUSEDPAR, 3);
  EXPECT_EQ(Initialize(), APIERR_REFUSEDPAR);
  // Without this the last call could still meet the fault, and the test would not show that
  // installing the handlers again is accepted.
  Faults().Clear("install-handler");
  EXPECT_EQ(Initialize(), NoError);
}

TEST_F(Registration, AFailingThirdHandlerLeavesTheLaterMenusWithoutOne)
{
  // All six menus exist by now, because registration is complete before the handlers are
  // installed. The failure therefore costs the third and later menus their handler, not their
  // entry.
  Faults().Set("install-handler", APIERR_REFUSEDCMD, 3);
  Attach();
  std::vector<short> handled;
  for (const hostsim::MenuEntry& menu : Host().Menus())
    if (menu.handler != nullptr)
      handled.push_back(menu.menuResID);
  EXPECT_EQ(handled, (std::vector<short>{32501, 32502}));
  EXPECT_EQ(Host().Menus().size(), 6u);
}

TEST_F(Registration, TheEnvironmentCheckNamesTheAddOnAndNeverRefuses)
{
  Attach();
  // A fresh record, so that the name and description found below can only come from this direct
  // call and not from the one made while attaching.
  API_EnvirParams params;
  EXPECT_EQ(CheckEnvironment(&params), APIAddon_Normal);
  EXPECT_EQ(params.addOnInfo.name.ToUtf8(), "Tolvane");
  EXPECT_FALSE(params.addOnInfo.description.IsEmpty());
}

// --- Dispatch and the file layer -------------------------------------------------

class Dispatch : public TestHost {};

struct DispatchCase {
  short menu;
  // True when the identifier belongs to no command and the alert is expected.
  bool unknown;
};

class UnknownIdentifiers : public TestHost, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(UnknownIdentifiers, AreReportedAndAnsweredWithZero)
{
  const DispatchCase& c = GetParam();
  API_MenuParams params = {};
  params.menuItemRef.menuResID = c.menu;
  params.menuItemRef.itemIndex = 7;
  // The handler is called directly, since the host has no registered menu for identifiers such as
  // 32500 or -1.
  EXPECT_EQ(MenuCommandHandler(&params), NoError);
  const bool reported = Contains(Alerts(), "Tolvane / MenuCommandHandler# unknown code???");
  EXPECT_EQ(reported, c.unknown) << c.menu;
}

// The unknown values lie just outside the two runs 32501 to 32506 and 32521 to 32526. The last
// identifier of each run is included as a counterexample that must raise no alert.
INSTANTIATE_TEST_SUITE_P(Identifiers, UnknownIdentifiers,
                         ::testing::Values(DispatchCase{32500, true}, DispatchCase{32507, true},
                                           DispatchCase{32520, true}, DispatchCase{32527, true},
                                           DispatchCase{-1, true}, DispatchCase{32506, false},
                                           DispatchCase{32526, false}));

TEST_F(Dispatch, BothEditionsIdentifiersRunTheCommandInAnEnglishHost)
{
  for (short menu : {short(32506), short(32526)}) {
    API_MenuParams params = {};
    params.menuItemRef.menuResID = menu;
    EXPECT_EQ(MenuCommandHandler(&params), NoError);
  }
  // The about dialog follows the host's language, not the identifier.
  EXPECT_EQ(std::count(Output().begin(), Output().end(), "dialog 32504: open"), 2);
  EXPECT_FALSE(Contains(Output(), "dialog 32524: open"));
}

TEST_F(Dispatch, TheAboutDialogOfTheNorwegianEdition)
{
  // The add-on is already attached at this point, so the language changes after registration. The
  // test thus shows that the about dialog looks up the language when the command runs.
  Language("NOR");
  Script(R"({"steps": [{"dialog": 32524, "actions": [{"click": 1}]}]})");
  API_MenuParams params = {};
  params.menuItemRef.menuResID = 32506;
  EXPECT_EQ(MenuCommandHandler(&params), NoError);
  EXPECT_TRUE(Contains(Output(), "dialog 32524: open"));
  EXPECT_TRUE(Contains(Output(), "dialog 32524: closed"));
}

TEST_F(Dispatch, AFileLayerThatDoesNotStartRunsNoCommand)
{
  FrameworkHost::SetIOInitFailure(APIERR_GENERAL);
  API_MenuParams params = {};
  params.menuItemRef.menuResID = 32506;
  EXPECT_EQ(MenuCommandHandler(&params), APIERR_GENERAL);
  // Cleared right after the call, so that the fault affects this one command and not what the
  // fixture does later.
  FrameworkHost::SetIOInitFailure(NoError);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Fatal Error point: IO::Init()"}));
  EXPECT_FALSE(Contains(Output(), "dialog 32504: open"));
}

TEST_F(Dispatch, AFileLayerThatDoesNotStopFailsAfterTheCommand)
{
  FrameworkHost::SetIOEndFailure(APIERR_GENERAL);
  API_MenuParams params = {};
  params.menuItemRef.menuResID = 32506;
  EXPECT_EQ(MenuCommandHandler(&params), APIERR_GENERAL);
  FrameworkHost::SetIOEndFailure(NoError);
  EXPECT_TRUE(Contains(Output(), "dialog 32504: open"));
  // A failing stop is expected to raise the same alert text as a failing start; the dialog line
  // above is what tells the two cases apart.
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Fatal Error point: IO::Init()"}));
}

// A user interface that fails inside the about dialog.
class FailingDialogs : public FrameworkHost::UIDriver {
public:
  explicit FailingDialogs(int kind) : kind_(kind) {}
  void RunModalDialog(FrameworkHost::DialogSession&) override
  {
    // The three kinds stand for a standard exception with a message, a failed allocation and a
    // thrown value that is no exception object. Each has its own report text in the test below.
    if (kind_ == 0)
      throw std::runtime_error("the dialog broke");
    if (kind_ == 1)
      throw std::bad_alloc();
    throw 42;
  }
  void DialogClosed(short) override {}
  FrameworkHost::FileDialogAnswer AnswerFileDialog(const FrameworkHost::FileDialogRequest&) override { return {}; }

private:
  int kind_;
};

// Nothing a command throws reaches the host, and the file layer is stopped
// after it all the same (a failing stop shows that it was called).
TEST_F(Dispatch, AnExceptionInACommandIsReportedAndTheFileLayerStillStops)
{
  const char* reports[] = {"Tolvane / MenuCommandHandler# the dialog broke",
                           "Tolvane / MenuCommandHandler# not enough memory",
                           "Tolvane / MenuCommandHandler# unexpected failure"};
  // Kept so that it can be put back in every round: the failing driver is a local object, and the
  // host must not hold its address after the round ends.
  FrameworkHost::UIDriver* script = FrameworkHost::GetUIDriver();
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    // Alerts pile up over the rounds, so each round looks only at those added since this count.
    // The second round, for example, starts at 3.
    const std::size_t before = Alerts().size();
    FailingDialogs user(kind);
    FrameworkHost::InstallUIDriver(&user);
    API_MenuParams params = {};
    params.menuItemRef.menuResID = 32506;
    // The first run goes through the host and shows that the exception does not change the answer.
    // The second calls the handler with a failing stop, so its error code and the third alert
    // prove that the stop was reached.
    EXPECT_EQ(RunMenu(32506), NoError);
    FrameworkHost::SetIOEndFailure(APIERR_GENERAL);
    EXPECT_EQ(MenuCommandHandler(&params), APIERR_GENERAL);
    FrameworkHost::SetIOEndFailure(NoError);
    FrameworkHost::InstallUIDriver(script);
    const std::vector<std::string> alerts = Alerts();
    EXPECT_EQ(std::vector<std::string>(alerts.begin() + static_cast<long>(before), alerts.end()),
              (std::vector<std::string>{reports[kind], reports[kind], "Fatal Error point: IO::Init()"}));
  }
  EXPECT_EQ(Host().ExceptionsCaught(), 0);
}

// Without the shipped files beside the add-on, each command leaves a mark of
// its own: its report prefix, or the about dialog.
class DispatchWithoutShippedFiles : public TestHost, public ::testing::WithParamInterface<short> {
protected:
  tolvane_test::AddOnFiles Files() const override
  {
    tolvane_test::AddOnFiles files = TestHost::Files();
    // An empty name makes SetUp skip the copy, so the commands find none of their files and end in
    // their own error reports.
    files.shipped.clear();
    return files;
  }
};

// Importing a map leaves none of these marks, so it is recognised by their absence. Several marks
// are joined with commas, which makes the comparison fail if one identifier starts two commands or
// reports twice.
std::string CommandMark(const std::vector<std::string>& output)
{
  const std::pair<const char*, const char*> marks[] = {
      {"alert: Error point: TOLVANE / MenuWebsiteLogin() / ", "website login"},
      {"alert: Error point: TOLVANE / MenuTerrainSettingsOpen() / ", "default settings"},
      {"alert: Error point: TOLVANE / MenuHelpOpen() / ", "help"},
      {"alert: Error point: TOLVANE / MenuSupportOpen() / ", "support"},
      {"dialog 32504: open", "about"},
      {"alert: Tolvane / MenuCommandHandler# unknown code???", "unknown"}};
  std::string found;
  for (const std::string& line : output)
    for (const auto& mark : marks)
      if (line.rfind(mark.first, 0) == 0)
        found += std::string(found.empty() ? "" : ", ") + mark.second;
  return found.empty() ? "import map" : found;
}

TEST_P(DispatchWithoutShippedFiles, EachIdentifierRunsItsCommand)
{
  const short menu = GetParam();
  // Maps both editions onto one index: 32503 gives 2, and 32523 gives 22 % 20 = 2.
  const int d = (menu - 32501) % 20;
  const char* expected[] = {"website login", "import map", "default settings", "help", "support", "about"};
  API_MenuParams params = {};
  params.menuItemRef.menuResID = menu;
  EXPECT_EQ(MenuCommandHandler(&params), NoError);
  EXPECT_EQ(CommandMark(Output()), expected[d]) << menu;
}

INSTANTIATE_TEST_SUITE_P(SixPairs, DispatchWithoutShippedFiles,
                         ::testing::Values(32501, 32502, 32503, 32504, 32505, 32506, 32521, 32522, 32523, 32524,
                                           32525, 32526));

// --- System programs -------------------------------------------------------------

class SystemShell : public TestHost {};

TEST_F(SystemShell, ArgumentsReachTheProgramWhole)
{
  // sh copies its positional arguments into a file, NUL-separated; it reads
  // them as data ("$@"), never as commands.
  const std::string record = Path("args.bin");
  // If a shell interpreted the third entry, it would create the file "injected", whose absence is
  // checked at the end. The empty last entry checks that an argument without characters is still
  // passed on.
  const std::vector<std::string> arguments = {
      "a b", "\"quoted\" 'single'", "x; touch " + Path("injected"), "&& echo", "$(id) $HOME `id`",
      "#hash", "line\nend", "*", ""};
  GS::Array<GS::UniString> args;
  args.Push(GS::UniString("-c", CC_UTF8));
  args.Push(GS::UniString(("for a; do printf '%s\\0' \"$a\"; done > '" + record + "'").c_str(), CC_UTF8));
  // With -c, the first argument after the script becomes $0. This placeholder fills that place, so
  // that "$@" starts with the first tested argument.
  args.Push(GS::UniString("sh", CC_UTF8));
  for (const std::string& a : arguments)
    args.Push(GS::UniString(a.c_str(), CC_UTF8));

  system_shell(GS::UniString("sh", CC_UTF8), args);

  std::string expected;
  for (const std::string& a : arguments)
    expected += a + std::string(1, '\0');
  EXPECT_EQ(tolvane_test::ReadFile(record), expected);
  EXPECT_FALSE(tolvane_test::Exists(Path("injected")));
}

TEST_F(SystemShell, AProgramThatDoesNotExistReturnsWithoutAReport)
{
  GS::Array<GS::UniString> args;
  args.Push(GS::UniString("x", CC_UTF8));
  system_shell(GS::UniString("tolvane-no-such-program", CC_UTF8), args);
  EXPECT_TRUE(ReportTexts().empty());
}

TEST_F(SystemShell, TheOutcomeTellsTheExitStatusTheSignalOrWhyTheProgramDidNotStart)
{
  const struct {
    const char* program;
    const char* script;
    system_shell_result::kind_t kind;
    // Its meaning depends on the kind: the exit code, the number of the signal, or the errno value
    // of the failed start.
    int status;
  } cases[] = {
      {"sh", "exit 0", system_shell_result::exited, 0},
      {"sh", "exit 3", system_shell_result::exited, 3},
      {"sh", "kill -9 $$", system_shell_result::stopped, 9},
      {"tolvane-no-such-program", "", system_shell_result::not_started, ENOENT},
  };
  for (const auto& c : cases) {
    GS::Array<GS::UniString> args;
    args.Push(GS::UniString("-c", CC_UTF8));
    args.Push(GS::UniString(c.script, CC_UTF8));
    const system_shell_result result = system_shell(GS::UniString(c.program, CC_UTF8), args);
    EXPECT_EQ(result.kind, c.kind) << c.script;
    EXPECT_EQ(result.status, c.status) << c.script;
  }
  EXPECT_TRUE(ReportTexts().empty());
}

TEST(MacintoshFilePath, EveryBlankGetsABackslash)
{
  EXPECT_EQ(macintosh_filepath_update(GS::UniString("/a b/c d", CC_UTF8)).ToUtf8(), "/a\\ b/c\\ d");
  EXPECT_EQ(macintosh_filepath_update(GS::UniString("", CC_UTF8)).ToUtf8(), "");
  // Two blanks become four characters, a backslash before each blank; leading, trailing and
  // neighbouring blanks are not merged or dropped.
  EXPECT_EQ(macintosh_filepath_update(GS::UniString("  ", CC_UTF8)).ToUtf8(), "\\ \\ ");
}

// Exactly one of the three answers is true, so code that branches on them takes the Macintosh path
// in this build.
TEST(Platform, TheBuildsAnswersAreFixed)
{
  EXPECT_TRUE(IsOSMacintosh());
  EXPECT_FALSE(IsOSWindows());
  EXPECT_FALSE(IsOSLinux());
}

}  // namespace
