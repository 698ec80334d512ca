// The web-link store: the first word of each value, the five keys, and the
// message when "url.txt" cannot be read.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SettingsTestSupport.h"
#include "url_ini.h"

using namespace settings_test;

namespace {

// Checks how url_ini reads "url.txt" from the add-on's folder, which MachineTest makes anew for
// each test. Load writes the text and runs init on a new store, leaving the test to compare
// fields; the missing-file test skips Load and runs init against the empty folder.
class UrlIniTest : public MachineTest {
protected:
  // The reference points into store_, so a second call would leave an earlier one dangling.
  // EXPECT_TRUE doesn't stop the test: after a failed init the comparisons still run.
  url_ini& Load(const std::string& text)
  {
    WriteFile(Addon("url.txt"), text);
    store_.reset(new url_ini);
    EXPECT_TRUE(store_->init()) << store_->ini_error;
    return *store_;
  }

  std::unique_ptr<url_ini> store_;
};

TEST_F(UrlIniTest, EachKeyTakesTheFirstWordOfItsValue)
{
  const url_ini& u = Load(
      "[open_main=https://a.example/login?x=1&y=2#top]\r\n"
      "[help_userguide_file_name=  Guide.html extra words]\r\n"
      "[help_youtube_videos=\t\r\nhttps://v.example/\"q\"\tand more]\r\n"
      "[Support_main=https://wrong.example]\r\n"
      "[unknown=x]\r\n");
  EXPECT_STREQ(u.open_main, "https://a.example/login?x=1&y=2#top");
  EXPECT_STREQ(u.help_userguide_file_name, "Guide.html");
  EXPECT_STREQ(u.help_youtube_videos, "https://v.example/\"q\"");
  EXPECT_STREQ(u.help_terrain_data_web_url, "");  // missing from the file
  EXPECT_STREQ(u.support_main, "");               // keys are case-sensitive
}

TEST_F(UrlIniTest, ALaterKeyOverridesAndALinkOfAWholeValueIsKept)
{
  // The prefix has 18 characters, so the link is 18 + 1773 = 1791 long.
  const std::string longLink = "https://l.example/" + std::string(1791 - 18, 'x');
  const url_ini& u = Load("[support_main=first][support_main=" + longLink + "]");
  EXPECT_EQ(std::string(u.support_main), longLink);
}

TEST_F(UrlIniTest, AMissingFileIsNamed)
{
  store_.reset(new url_ini);
  EXPECT_FALSE(store_->init());
  EXPECT_STREQ(store_->ini_error,
               "url_ini::init() / MiniIniConfigRead# IO::File::GetDataLength "
               "*-2130640640:FileNotFound:File is not found, connection failed.*");
}

}  // namespace
