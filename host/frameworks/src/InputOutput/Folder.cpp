// IO::Folder: listing, creating and deleting entries of one folder.
#include "InputOutput/Folder.hpp"
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Internal/HostState.hpp"
#include "Internal/PosixFs.hpp"

namespace IO {

namespace {

// Works on the entries of one folder, whose state the constructor settles: it checks the path with
// a stat that follows links, may create the folder, and stores the outcome in status_. Listing,
// creating and deleting return that status when it is not NoError, so nothing is attempted on a
// folder that failed to open. Entry names must pass both Name::IsLegal and IsLegalLocalName before
// they are joined to the path or handed to RemoveEntry, which keeps each operation directly inside
// this folder.
GSErrCode FolderKind(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return FolderNotFound;
  return S_ISDIR(st.st_mode) ? NoError : NotAFolder;
}

std::string Child(const std::string& folder, const std::string& name) {
  // Avoids a double slash under the root: "/" and "a" give "/a", while "/x" and "a" give "/x/a".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

Folder::Folder(const Location& location, OnNotFound onNotFound) : location_(location) {
  if (location_.IsEmpty()) {
    status_ = IllegalLocation;
    return;
  }
  std::string path = location_.ToPath();
  status_ = FolderKind(path);
  if (status_ == FolderNotFound && onNotFound == Create) {
    // EEXIST is accepted if a folder is there now, since another process may have made it after
    // the first check.
    if (::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && FolderKind(path) == NoError))
      status_ = NoError;
    else
      status_ = (errno == EACCES || errno == EROFS || errno == EPERM) ? FolderAccessDenied : FolderCreationError;
  }
}

GSErrCode Folder::GetLocation(Location* location) const {
  if (location == nullptr) return IllegalLocation;
  *location = location_;
  return NoError;
}

bool Folder::IsWriteable() const {
  return status_ == NoError && ::access(location_.ToPath().c_str(), W_OK) == 0;
}

GSErrCode Folder::Enumerate(EnumCallback callback, void* userData) const {
  if (status_ != NoError) return status_;
  std::string path = location_.ToPath();
  if (GSErrCode injected = fwinternal::EnumerateFailure(path)) return injected;
  std::vector<fwinternal::DirEntry> entries;
  if (GSErrCode err = fwinternal::ListFolder(path, &entries)) return err;
  // With no callback the call still reports whether the folder can be listed.
  if (callback == nullptr) return NoError;
  // The list is complete before the first callback, so a callback that adds or deletes entries
  // does not disturb the loop. Returning false stops it early, and the result is still NoError.
  for (const fwinternal::DirEntry& e : entries) {
    Name name(GS::UniString::FromUtf8(e.name));
    if (!callback(*this, name, e.isFolder || e.linksToFolder, userData)) break;
  }
  return NoError;
}

GSErrCode Folder::CreateFolder(const Name& name) {
  if (status_ != NoError) return status_;
  std::string bytes = name.ToString().ToUtf8();
  if (!name.IsLegal() || !fwinternal::IsLegalLocalName(bytes)) return IllegalLocalName;
  std::string path = Child(location_.ToPath(), bytes);
  if (::mkdir(path.c_str(), 0777) == 0) return NoError;
  // An existing folder counts as success; a file of that name does not.
  if (errno == EEXIST) return FolderKind(path) == NoError ? NoError : FolderCreationError;
  return (errno == EACCES || errno == EROFS || errno == EPERM) ? FolderAccessDenied : FolderCreationError;
}

GSErrCode Folder::CreateFile(const Name& name) {
  if (status_ != NoError) return status_;
  std::string bytes = name.ToString().ToUtf8();
  if (!name.IsLegal() || !fwinternal::IsLegalLocalName(bytes)) return IllegalLocalName;
  std::string path = Child(location_.ToPath(), bytes);
  // With neither O_EXCL nor O_TRUNC, an existing file is left as it is and counts as success.
  // O_NOFOLLOW makes a link of that name fail.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return (errno == EACCES || errno == EROFS || errno == EPERM) ? AccessDenied : CreationError;
  ::close(fd);
  return NoError;
}

GSErrCode Folder::Delete(const Name& name, DataSafety /*safety*/, OnAccessDenied /*onAccessDenied*/) {
  if (status_ != NoError) return status_;
  std::string bytes = name.ToString().ToUtf8();
  if (!name.IsLegal() || !fwinternal::IsLegalLocalName(bytes)) return IllegalLocalName;
  {
    fwinternal::HostState& s = fwinternal::State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The key is the bare name, not the path, so a configured failure applies to that name in
    // whatever folder it is deleted.
    auto it = s.folderDeleteFailures.find(bytes);
    if (it != s.folderDeleteFailures.end()) return it->second;
  }
  return fwinternal::RemoveEntry(location_.ToPath(), bytes);
}

bool Folder::Contains(const Name& name) const {
  if (status_ != NoError) return false;
  std::string bytes = name.ToString().ToUtf8();
  if (!fwinternal::IsLegalLocalName(bytes)) return false;
  struct stat st;
  // lstat also finds a link whose target is missing.
  return ::lstat(Child(location_.ToPath(), bytes).c_str(), &st) == 0;
}

}  // namespace IO
