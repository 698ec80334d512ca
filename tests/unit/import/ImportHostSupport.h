// Helpers of the import tests that run in the simulated host: a user played
// by the test's own functions, a snapshot of a folder tree, and deliveries
// made in the user's import folder.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FrameworkHost/UIDriver.hpp"
#include "ImportTestSupport.h"
#include "TestHost.hpp"

namespace import_test {

using FrameworkHost::DialogSession;
using FrameworkHost::FileDialogAnswer;
using FrameworkHost::FileDialogRequest;

// Plays one function per dialog, in the order the dialogs open; a dialog
// without its function is closed without a click. File dialogs are answered
// from a list in order, then cancelled.
class TestUser : public FrameworkHost::UIDriver {
public:
  std::vector<std::function<void(DialogSession&)>> dialogs;
  std::vector<FileDialogAnswer> fileAnswers;
  std::vector<short> opened;
  std::vector<FileDialogRequest> fileDialogs;

  void RunModalDialog(DialogSession& session) override
  {
    const std::size_t n = opened.size();
    opened.push_back(session.GetId());
    if (n < dialogs.size() && dialogs[n])
      dialogs[n](session);
  }
  void DialogClosed(short) override {}
  FileDialogAnswer AnswerFileDialog(const FileDialogRequest& request) override
  {
    const std::size_t n = fileDialogs.size();
    fileDialogs.push_back(request);
    return n < fileAnswers.size() ? fileAnswers[n] : FileDialogAnswer{};
  }
};

// Puts the test's user in place of the host's for one scope.
class UserInPlace {
public:
  explicit UserInPlace(FrameworkHost::UIDriver* user) : previous_(FrameworkHost::GetUIDriver())
  {
    FrameworkHost::InstallUIDriver(user);
  }
  ~UserInPlace() { FrameworkHost::InstallUIDriver(previous_); }
  UserInPlace(const UserInPlace&) = delete;
  UserInPlace& operator=(const UserInPlace&) = delete;

private:
  FrameworkHost::UIDriver* previous_;
};

inline FileDialogAnswer ChooseFile(const std::string& path)
{
  FileDialogAnswer answer;
  answer.confirmed = true;
  answer.files.push_back(Loc(path));
  return answer;
}

// Every entry under a folder with its size (-1 for a folder, -2 for a link).
inline std::map<std::string, long long> Snapshot(const std::string& folder)
{
  std::map<std::string, long long> entries;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string relative = std::filesystem::relative(it->path(), folder).string();
    if (it->is_symlink())
      entries[relative] = -2;
    else if (it->is_directory())
      entries[relative] = -1;
    else
      entries[relative] = static_cast<long long>(it->file_size());
  }
  return entries;
}

// The 3DS model of the readers' tests, so that a delivery's files can be read.
inline std::string SampleModel()
{
  return ReadFile(std::string(TOLVANE_FIXTURES) + "/readers/terrain.3ds");
}

inline std::string SampleBaseMap()
{
  return ReadFile(std::string(TOLVANE_FIXTURES) + "/readers/basemap_r12.dxf");
}

// A site outline around the sample model.
inline const char* const kSampleOutline = R"({"coordinates": [[[0, 0], [100, 0], [100, 100], [0, 100], [0, 0]]]})";

// The import command in the simulated host, on the default import folder.
class ImportHostTest : public tolvane_test::TestHost {
protected:
  std::string ImportFolder(const std::string& relative = "") const
  {
    const std::string folder = UserDocuments() + "/Tolvane";
    return relative.empty() ? folder : folder + "/" + relative;
  }

  // A project folder holding the files of these rows (kRowFiles), readable ones.
  void MakeProject(const std::string& name, std::initializer_list<int> rows)
  {
    std::filesystem::create_directories(ImportFolder(name));
    for (int row : rows)
      WriteFile(ImportFolder(name + "/" + kRowFiles[row]), row == 7 ? SampleBaseMap() : SampleModel());
  }

  void RunAs(TestUser& user, short menu = 32502)
  {
    UserInPlace inPlace(&user);
    RunMenu(menu);
  }

  // Nothing in the project was made or changed by the command.
  void ExpectProjectUntouched()
  {
    EXPECT_TRUE(Project().elements.empty());
    EXPECT_TRUE(Project().undoSteps.empty());
    EXPECT_TRUE(Project().libPartLog.empty());
    EXPECT_TRUE(Snapshot(EmbeddedLibrary()).empty());
  }
};

}  // namespace import_test
