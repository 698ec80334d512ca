#include "Machine.hpp"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include "Files.hpp"
#include "FrameworkHost/Services.hpp"
#include "InputOutput/FileSystem.hpp"

namespace hostsim {

namespace {

// The path has no leading slash, because users of the tables join it to the machine folder with
// "/".
struct Folder {
  Int32 id;
  const char* path;
};

// A Mac-like machine: one user, "user".
const Folder kSpecialFolders[] = {
    {IO::FileSystem::ApplicationFolder, "Applications/Host"},
    {IO::FileSystem::ApplicationFile, "Applications/Host/hostsim"},
    {IO::FileSystem::UserDocuments, "Users/user/Documents"},
    {IO::FileSystem::UserHome, "Users/user"},
    {IO::FileSystem::TemporaryFolder, "tmp"},
    {IO::FileSystem::UserLocalSettings, "Users/user/Library/Preferences"},
    {IO::FileSystem::Desktop, "Users/user/Desktop"},
    {IO::FileSystem::Applications, "Applications"},
    {IO::FileSystem::CommonDocuments, "Users/Shared"},
    {IO::FileSystem::CommonApplicationData, "Library/Application Support"},
    {IO::FileSystem::UserApplicationData, "Users/user/Library/Application Support"},
    {IO::FileSystem::ProgramFiles, "Applications"},
    {IO::FileSystem::UserDocumentsRoot, "Users/user/Documents"}};

// These folders are created on disk and looked up by HostSpecFolderPath, but unlike
// kSpecialFolders they are not passed to SetSpecialLocation.
const Folder kHostFolders[] = {
    {API_ApplicationFolderID, "Applications/Host"},
    {API_DefaultsFolderID, "Users/user/Library/Preferences/Host"},
    {API_UserDocumentsFolderID, "Users/user/Documents"},
    {API_ApplicationPackageFolderID, "Applications/Host"},
    {API_TemporaryFolderID, "tmp/Host"},
    {API_UserLibrariesFolderID, "Users/user/Documents/Host Libraries"}};

// With the list "3,7", id 7 matches the second item. Empty items are skipped because atoi would
// turn them into 0 and match id 0.
bool LeftOut(const std::string& list, Int32 id)
{
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty() && std::atoi(item.c_str()) == id) return true;
  return false;
}

}  // namespace

bool MakeFolders(const std::string& path)
{
  if (path.empty()) return false;
  std::string partial;
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    // Searching from pos + 1 steps over a leading slash, so "/a/b" gives "/a" and then, when no
    // slash is left, the whole path.
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also reported when a plain file has that name, so the final path is checked to be a
  // folder.
  return IsFolder(path);
}

std::string SpecialFolderPath(const std::string& machineDir, Int32 id)
{
  for (const Folder& f : kSpecialFolders)
    if (f.id == id) return machineDir + "/" + f.path;
  return std::string();
}

std::string HostSpecFolderPath(const std::string& machineDir, Int32 id)
{
  for (const Folder& f : kHostFolders)
    if (f.id == id) return machineDir + "/" + f.path;
  return std::string();
}

// An empty string means the link could not be read. readlink adds no terminating zero, so the
// string is built from the returned length.
std::string ProgramFolder()
{
  char buffer[4096];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  std::string path(buffer, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

bool PrepareMachine(Host::Impl& host, std::string* error)
{
  const std::string& machine = host.options.machineDir;
  const std::string leftOut = host.faults.Value("no-special-location");
  FrameworkHost::ClearSpecialLocations();
  for (const Folder& f : kSpecialFolders) {
    std::string path = machine + "/" + f.path;
    bool isFile = f.id == IO::FileSystem::ApplicationFile;
    // The ApplicationFile entry names a file, so just its parent is created; otherwise a folder
    // would take the program's name.
    if (!MakeFolders(isFile ? path.substr(0, path.rfind('/')) : path)) {
      if (error) *error = "cannot create the folder " + path;
      return false;
    }
    // A location that is left out still has its folder on disk; it is just not installed.
    if (!LeftOut(leftOut, f.id)) FrameworkHost::SetSpecialLocation(f.id, IO::Location(path.c_str(), CC_UTF8));
  }
  for (const Folder& f : kHostFolders) {
    if (!MakeFolders(machine + "/" + f.path)) {
      if (error) *error = "cannot create the folder " + machine + "/" + f.path;
      return false;
    }
  }

  std::string hostBin = host.options.hostBinDir.empty() ? ProgramFolder() + "/host-bin" : host.options.hostBinDir;
  // Without the stand-ins, a search for "open" would find the machine's own program.
  for (const char* program : {"open", "ditto"}) {
    std::string path = hostBin + "/" + program;
    if (::access(path.c_str(), X_OK) != 0) {
      if (error) *error = "the stand-in of the system program " + path + " is missing";
      return false;
    }
  }
  const char* path = std::getenv("PATH");
  host.hadPath = path != nullptr;
  // The value is copied before setenv, which may invalidate the pointer from getenv. hadPath keeps
  // an unset PATH apart from an empty one.
  host.savedPath = path != nullptr ? path : "";
  // No colon is added after hostBin when the old PATH is empty, since an empty PATH entry stands
  // for the current directory.
  std::string newPath = hostBin + (host.savedPath.empty() ? std::string() : ":" + host.savedPath);
  ::setenv("PATH", newPath.c_str(), 1);
  ::setenv("HOSTSIM_MACHINE", machine.c_str(), 1);
  host.envChanged = true;
  return true;
}

void RestoreEnvironment(Host::Impl& host)
{
  // Without a completed PrepareMachine there is nothing to undo, and the flag makes a second call
  // do nothing.
  if (!host.envChanged) return;
  if (host.hadPath) ::setenv("PATH", host.savedPath.c_str(), 1);
  else ::unsetenv("PATH");
  ::unsetenv("HOSTSIM_MACHINE");
  host.envChanged = false;
}

}  // namespace hostsim
