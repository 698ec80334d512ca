// IO::FileSystem: special locations, folder creation, moves, copies, deletion.
#include "InputOutput/FileSystem.hpp"
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Internal/HostState.hpp"
#include "Internal/PosixFs.hpp"

namespace IO {

// Turns Location arguments into paths, performs folder creation, moves, copies and deletions on
// them, and maps errno to the layer's codes. Empty locations are refused before any system call.
// Move tries a rename first and falls back on CopyTree plus unlink for a regular file that crosses
// file systems; Copy and Delete leave the tree work to the fwinternal helpers. Settings in the
// shared host state supply the special locations and can make a move fail or forbid it to replace
// a target.
FileSystem fileSystem;

GSErrCode FileSystem::GetSpecialLocation(Int32 which, Location* location) const {
  if (location == nullptr) return IllegalLocation;
  std::string path;
  {
    fwinternal::HostState& s = fwinternal::State();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.specialLocations.find(which);
    if (it == s.specialLocations.end()) return UnknownSpecialLocation;
    path = it->second;
  }
  return location->Set(GS::UniString::FromUtf8(path));
}

GSErrCode FileSystem::CreateFolder(const Location& location, OnAccessDenied /*onAccessDenied*/) {
  if (location.IsEmpty()) return IllegalLocation;
  std::string path = location.ToPath();
  if (::mkdir(path.c_str(), 0777) == 0) return NoError;
  int err = errno;
  // A folder that already exists counts as success, also when it is reached through a link, since
  // IsFolder follows links.
  if (err == EEXIST) return IsFolder(location) ? NoError : FileSystemCreationError;
  if (err == EACCES || err == EPERM || err == EROFS) return AccessDenied;
  return FileSystemCreationError;
}

GSErrCode FileSystem::Move(const Location& source, const Location& target, DataSafety /*safety*/) {
  if (source.IsEmpty() || target.IsEmpty()) return IllegalLocation;
  std::string from = source.ToPath(), to = target.ToPath();
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) return SourceNotFound;
  // Asked after the lstat, so a missing source is still reported as SourceNotFound.
  if (GSErrCode injected = fwinternal::MoveFailure(from, to)) return injected;
  if (from == to) return NoError;
  int err = 0;
  if (fwinternal::StrictMove()) {
    // Never over an existing entry, not even one that appears meanwhile.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return NoError;
    err = errno;
    if (err == EEXIST) return TargetExists;
    // Without the flag, the check and the rename are two separate steps.
    if (err == EINVAL || err == ENOSYS) {  // a file system without the flag
      struct stat tt;
      if (::lstat(to.c_str(), &tt) == 0) return TargetExists;
      if (::rename(from.c_str(), to.c_str()) == 0) return NoError;
      err = errno;
    }
  } else {
    if (::rename(from.c_str(), to.c_str()) == 0) return NoError;
    err = errno;
  }
  // A folder or link that crosses file systems is not copied; it ends in MoveError below.
  if (err == EXDEV && S_ISREG(st.st_mode)) {
    struct stat tt;
    // CopyTree truncates an existing regular file, so a strict move has to look for a target
    // before copying.
    if (fwinternal::StrictMove() && ::lstat(to.c_str(), &tt) == 0) return TargetExists;
    // Another file system: copy, then remove the original.
    if (GSErrCode copied = fwinternal::CopyTree(from, to)) return copied;
    // Runs only after a complete copy; when copying fails, the source stays in place.
    return ::unlink(from.c_str()) == 0 ? NoError : MoveError;
  }
  if (err == ENOTEMPTY || err == EEXIST) return TargetExists;
  if (err == EACCES || err == EPERM || err == EROFS) return AccessDenied;
  return MoveError;
}

GSErrCode FileSystem::Copy(const Location& source, const Location& target) {
  if (source.IsEmpty() || target.IsEmpty()) return IllegalLocation;
  std::string from = source.ToPath(), to = target.ToPath();
  struct stat st, tt;
  if (::lstat(from.c_str(), &st) != 0) return SourceNotFound;
  if (from == to) return NoError;
  if (::lstat(to.c_str(), &tt) == 0) {
    // Folders are neither merged nor replaced: an existing target is refused as soon as either
    // side is a folder.
    if (S_ISDIR(st.st_mode) || S_ISDIR(tt.st_mode)) return TargetExists;
    // A file target is replaced, never written through when it is a link.
    if (::unlink(to.c_str()) != 0) return AccessDenied;
  }
  return fwinternal::CopyTree(from, to);
}

GSErrCode FileSystem::Delete(const Location& location) {
  // The root has no parent entry to remove it from. Other paths are split, so "/a/b" is removed as
  // "b" inside "/a".
  if (location.IsEmpty() || location.ToPath() == "/") return IllegalLocation;
  std::string path = location.ToPath();
  return fwinternal::RemoveEntry(fwinternal::ParentPath(path), fwinternal::LastName(path));
}

bool FileSystem::Exists(const Location& location) const {
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still exists here, while IsFolder
  // and IsFile return false for it.
  return !location.IsEmpty() && ::lstat(location.ToPath().c_str(), &st) == 0;
}

bool FileSystem::IsLink(const Location& location) const {
  struct stat st;
  return !location.IsEmpty() && ::lstat(location.ToPath().c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FileSystem::IsFolder(const Location& location) const {
  struct stat st;
  return !location.IsEmpty() && ::stat(location.ToPath().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSystem::IsFile(const Location& location) const {
  struct stat st;
  return !location.IsEmpty() && ::stat(location.ToPath().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace IO
