// The report window and the debug output.
#include <clocale>
#include "HostTestSupport.hpp"

namespace {

class HostReports : public tolvane_test::TestHost {};

TEST_F(HostReports, ReportsAreShownAsWrittenAndKeptInTheProjectsLog)
{
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string that the pointer
  // refers to.
  std::string saved = previous != nullptr ? previous : "C";
  // Norwegian uses a decimal comma, so a report formatted by the current locale would show 2,50
  // instead of the expected 2.50.
  bool norwegian = std::setlocale(LC_NUMERIC, "nb_NO.UTF-8") != nullptr;
  ACAPI_WriteReport("Error while placing TOLVANE geometries: %d", true, static_cast<int>(APIERR_BADPARS));
  // The argument itself holds %s and a percent sign; they must come out as text and not be
  // formatted a second time.
  ACAPI_WriteReport("%s %.2f", false, "a %s of 100%", 2.5);
  // Restored before the checks, so that a failing one cannot leave the locale changed for later
  // tests.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_TRUE(norwegian) << "the nb_NO.UTF-8 locale is not installed";
  EXPECT_EQ(Output(), (std::vector<std::string>{"alert: Error while placing TOLVANE geometries: -2130313112",
                                                "report: a %s of 100% 2.50"}));
  ASSERT_EQ(Project().reports.size(), 2u);
  EXPECT_TRUE(Project().reports[0].alert);
  EXPECT_FALSE(Project().reports[1].alert);
  Restart();
  EXPECT_EQ(ReportTexts().size(), 2u);
}

TEST_F(HostReports, TheDebugOutputAndTheBeepStayOutOfTheReportWindow)
{
  ACAPI_WriteDebugReport("%s: %s", "Not enough memory to create mesh polygon data", ACAPI_ErrorName(APIERR_MEMFULL));
  ACAPI_Beep();
  EXPECT_EQ(Host().DebugOutput(), (std::vector<std::string>{"Not enough memory to create mesh polygon data: APIERR_MEMFULL"}));
  EXPECT_EQ(Host().BeepCount(), 1);
  EXPECT_TRUE(Project().reports.empty());
  // A code without a name is given as its hexadecimal text.
  EXPECT_STREQ(ACAPI_ErrorName(0x81010100), "0x81010100");
  // The debug log and the beep count are kept with the project, so they outlast the restart.
  Restart();
  EXPECT_EQ(Project().debugLog.size(), 1u);
  EXPECT_EQ(Project().beeps, 1);
}

}  // namespace
