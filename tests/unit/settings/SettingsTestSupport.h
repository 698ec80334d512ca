// Helpers of the settings tests: a temporary machine (the add-on's folder, the
// common documents folder and the user's folder), a host table whose report
// window is a list, and file helpers.
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "ACAPinc.h"
#include "FrameworkHost/Services.hpp"
#include "InputOutput/InputOutput.hpp"
#include "SettingsFileKeys.h"

namespace settings_test {

using settings_keys::kFileKeys;

inline std::vector<std::pair<std::string, bool>>& Reports()
{
  static std::vector<std::pair<std::string, bool>> reports;
  return reports;
}

inline GSErrCode CaptureReport(const char* text, bool withAlert)
{
  Reports().emplace_back(text, withAlert);
  return NoError;
}

inline std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary) << bytes;
}

inline bool Exists(const std::string& path)
{
  std::error_code ignored;
  return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

// A fresh folder tree per test:
//   ROOT/addon/Tolvane.so    the add-on's own location (the file need not exist)
//   ROOT/common              the common documents folder (special location 9)
//   ROOT/user                the user's folder of special location 13
// and a host table attached to the add-on's kit.
class MachineTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tolvane-settings-XXXXXX";
    char* made = ::mkdtemp(&pattern[0]);
    ASSERT_NE(made, nullptr);
    char real[PATH_MAX];
    root_ = ::realpath(made, real) != nullptr ? real : made;
    std::filesystem::create_directories(Addon());
    std::filesystem::create_directories(Common());
    std::filesystem::create_directories(User());

    Reports().clear();
    FrameworkHost::ResetFaults();
    FrameworkHost::SetSpecialLocation(IO::FileSystem::CommonDocuments, Loc(Common()));
    FrameworkHost::SetSpecialLocation(IO::FileSystem::UserDocumentsRoot, Loc(User()));
    hostTable_ = HostTable{};
    hostTable_.size = sizeof(HostTable);
    hostTable_.generation = AC_GENERATION;
    hostTable_.writeReport = &CaptureReport;
    ownLocation_ = Loc(Addon("Tolvane.so"));
    ASSERT_EQ(DevKitAddOnRecord.attach(&hostTable_, InvalidResModule, &ownLocation_), NoError);
  }

  void TearDown() override
  {
    DevKitAddOnRecord.attach(nullptr, InvalidResModule, nullptr);
    FrameworkHost::ResetFaults();
    FrameworkHost::ClearSpecialLocations();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  static IO::Location Loc(const std::string& path) { return IO::Location(GS::UniString::FromUtf8(path)); }

  std::string Root(const std::string& relative = "") const { return relative.empty() ? root_ : root_ + "/" + relative; }
  std::string Addon(const std::string& name = "") const { return Root(name.empty() ? "addon" : "addon/" + name); }
  std::string Common(const std::string& name = "") const { return Root(name.empty() ? "common" : "common/" + name); }
  std::string User(const std::string& name = "") const { return Root(name.empty() ? "user" : "user/" + name); }
  std::string UserSettingsFile() const { return Common("Tolvane/terrainsettings.txt"); }

  HostTable hostTable_;
  IO::Location ownLocation_;
  std::string root_;
};

}  // namespace settings_test
