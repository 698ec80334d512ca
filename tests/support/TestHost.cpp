/*
 * Builds a throwaway machine, project and add-on folder for each test, runs a simulated host on
 * them and takes everything down again. SetUp fills the folders before it starts the host and
 * attaches the add-on last; TearDown stops the host before the folders go. Restart replaces only
 * the host, so whatever was saved in the folders is still there for the next one. Injected faults
 * and special locations live outside the fixture and are therefore reset explicitly.
 */
#include "TestHost.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "FrameworkHost/Services.hpp"
#include "InputOutput/FileSystem.hpp"

namespace fs = std::filesystem;

namespace tolvane_test {

namespace {

// An empty string means that no folder could be made, which SetUp turns into a failure. An unset
// and an empty TMPDIR both fall back to /tmp.
std::string MakeRoot()
{
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tolvane-test-XXXXXX";
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer that ends with a
  // NUL.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) return std::string();
  // Symbolic links are resolved, as /tmp is itself a link on macOS and paths compared as text
  // would otherwise differ.
  return fs::canonical(buffer.data()).string();
}

std::string SpecialLocation(Int32 which)
{
  IO::Location location;
  if (IO::fileSystem.GetSpecialLocation(which, &location) != NoError) return std::string();
  return location.ToPath();
}

}  // namespace

AddOnFiles TestHost::Files() const
{
  AddOnFiles files;
  files.resources = std::string(TOLVANE_SOURCE_DIR) + "/resources";
  files.shipped = std::string(TOLVANE_SOURCE_DIR) + "/addon-files";
  return files;
}

void TestHost::SetUp()
{
  FrameworkHost::ResetFaults();
  root_ = MakeRoot();
  ASSERT_FALSE(root_.empty()) << "no temporary folder";
  // Must come before the first use of AddOnFolder(), which takes the module name from files_; a
  // derived fixture may have changed it.
  files_ = Files();
  fs::create_directories(AddOnFolder());
  fs::copy(files_.resources, AddOnFolder() + "/" + files_.moduleName + ".rsrc", fs::copy_options::recursive);
  if (!files_.shipped.empty() && fs::exists(files_.shipped))
    fs::copy(files_.shipped, AddOnFolder(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);

  options_.machineDir = MachineDir();
  options_.projectDir = ProjectDir();
  options_.hostBinDir = std::string(TOLVANE_BINARY_DIR) + "/bin/host-bin";
  options_.echo = std::getenv("TOLVANE_ECHO") != nullptr;
  // The hook runs after the defaults are filled in, so a derived fixture can override each of
  // them, and before the host reads them.
  ConfigureHost(options_);
  StartHost();
  if (AttachInSetUp()) Attach();
}

void TestHost::StartHost()
{
  host_ = std::make_unique<hostsim::Host>(options_);
  std::string error;
  ASSERT_TRUE(host_->Start(&error)) << error;
}

void TestHost::Attach()
{
  // Named here so that the linker takes the add-on's entry points from its
  // library before the kit's record asks for them.
  ASSERT_EQ(DevKitAddOnRecord.checkEnvironment, &CheckEnvironment);
  ASSERT_EQ(DevKitAddOnRecord.registerInterface, &RegisterInterface);
  ASSERT_EQ(DevKitAddOnRecord.initialize, &Initialize);
  ASSERT_EQ(DevKitAddOnRecord.freeData, &FreeData);
  std::string error;
  ASSERT_EQ(host_->AttachInProcess(DevKitAddOnRecord, AddOnFolder(), files_.moduleName, &error),
            hostsim::LoadResult::Loaded)
      << error;
}

void TestHost::Detach() { host_->UnloadAddOn(); }

void TestHost::Restart()
{
  // Asked before the host stops, so that an add-on a test has detached stays detached after the
  // restart.
  bool attached = host_->IsLoaded();
  std::string error;
  EXPECT_TRUE(host_->Stop(&error)) << error;
  host_.reset();
  StartHost();
  if (attached) Attach();
}

void TestHost::TearDown()
{
  if (host_) {
    std::string error;
    host_->Stop(&error);
    host_.reset();
  }
  FrameworkHost::ResetFaults();
  FrameworkHost::ClearSpecialLocations();
  if (root_.empty()) return;
  if (HasFailure() || std::getenv("TOLVANE_KEEP_TEST_DIRS") != nullptr) {
    std::cerr << "test folders kept in " << root_ << "\n";
    return;
  }
  // With an error code the removal does not throw, so leftovers in the folder cannot fail a test
  // that has passed.
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::vector<std::string> TestHost::ReportTexts() const
{
  std::vector<std::string> texts;
  for (const hostsim::Report& r : host_->GetProject().reports) texts.push_back(r.text);
  return texts;
}

std::vector<std::string> TestHost::Alerts() const
{
  std::vector<std::string> texts;
  for (const hostsim::Report& r : host_->GetProject().reports)
    if (r.alert) texts.push_back(r.text);
  return texts;
}

std::string TestHost::CommonDocuments() const { return SpecialLocation(IO::FileSystem::CommonDocuments); }

std::string TestHost::UserDocuments() const { return SpecialLocation(IO::FileSystem::UserDocumentsRoot); }

// A file that cannot be opened reads as an empty string; use Exists to tell it from an empty file.
std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& path) { return fs::exists(path); }

}  // namespace tolvane_test
