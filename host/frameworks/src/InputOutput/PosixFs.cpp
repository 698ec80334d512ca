// POSIX work of the file layer: listing, removing and copying trees.
#include "Internal/PosixFs.hpp"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "InputOutput/IOBase.hpp"

namespace fwinternal {

namespace {

// Deeper trees than this are refused instead of running out of descriptors.
constexpr int MaxDepth = 400;

// Owns one descriptor and closes it on every way out of a scope. A negative value from a failed
// open is held but not closed, so callers test Get() right after construction.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, and the second close could hit a descriptor opened
  // in between.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

private:
  int fd_;
};

GSErrCode DeletionError(int err) {
  switch (err) {
    case ENOENT: return IO::EntryNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return IO::FolderAccessDenied;
    default: return IO::EntryDeletionError;
  }
}

// The names in the folder open at fd; the descriptor stays the caller's.
bool ReadNames(int fd, std::vector<std::string>* names) {
  // closedir also closes the descriptor it was given, so a duplicate is handed over. The duplicate
  // shares its read position with the original, which is why the stream is rewound first.
  int own = ::dup(fd);
  if (own < 0) return false;
  DIR* dir = ::fdopendir(own);
  if (dir == nullptr) {
    ::close(own);
    return false;
  }
  ::rewinddir(dir);
  while (dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names->push_back(e->d_name);
  }
  ::closedir(dir);
  return true;
}

// Removes depth first, working relative to open folder descriptors instead of full paths. A folder
// is removed only after its entries are gone.
GSErrCode RemoveAt(int dirFd, const std::string& name, int depth) {
  struct stat st;
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return DeletionError(errno);
  // The stat did not follow links, so a link to a folder is unlinked here and its target stays
  // untouched.
  if (!S_ISDIR(st.st_mode)) {
    if (::unlinkat(dirFd, name.c_str(), 0) != 0) return DeletionError(errno);
    return NoError;
  }
  if (depth >= MaxDepth) return IO::EntryDeletionError;
  GSErrCode first = NoError;
  {
    // O_NOFOLLOW: a folder swapped for a link since fstatat is not entered.
    Descriptor fd(::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0) return DeletionError(errno);
    std::vector<std::string> names;
    if (!ReadNames(fd.Get(), &names)) return DeletionError(errno);
    // The names were collected beforehand, so deleting does not disturb a directory stream still
    // being read.
    for (const std::string& child : names) {
      GSErrCode err = RemoveAt(fd.Get(), child, depth + 1);
      // Goes on with the remaining entries after a failure and keeps the first code, so as much as
      // possible is removed.
      if (err != NoError && first == NoError) first = err;
    }
  }
  if (first != NoError) return first;
  if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) return DeletionError(errno);
  return NoError;
}

GSErrCode CopyFileData(const std::string& source, const std::string& target, mode_t mode) {
  Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.Get() < 0) return errno == ENOENT ? IO::SourceNotFound : IO::AccessDenied;
  // The mask passes on only the nine permission bits, so set-user-ID and similar bits are not
  // copied; the process umask narrows them further. The mode has no effect on a target that
  // already exists.
  Descriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode & 0777));
  if (out.Get() < 0) return errno == EACCES ? IO::AccessDenied : IO::CreationError;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t n = ::read(in.Get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return IO::ReadError;
    if (n == 0) break;
    ssize_t done = 0;
    // write may accept fewer bytes than asked: if 65536 were read and 40000 written, the next turn
    // writes the remaining 25536.
    while (done < n) {
      ssize_t w = ::write(out.Get(), buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return IO::WriteError;
      done += w;
    }
  }
  return NoError;
}

// Copies links as links, folders recursively and the rest by content. The first error ends the
// copy, and what has been made so far stays at the target.
GSErrCode CopyAt(const std::string& source, const std::string& target, int depth) {
  struct stat st;
  if (::lstat(source.c_str(), &st) != 0) return IO::SourceNotFound;
  if (S_ISLNK(st.st_mode)) {
    // Some file systems report size 0 for a link, so 256 is assumed then. A 5-byte link text gets
    // 6 bytes of room; readlink adds no terminator, so its count sets the final length.
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
    ssize_t n = ::readlink(source.c_str(), &link[0], link.size());
    if (n < 0) return IO::AccessDenied;
    link.resize(static_cast<std::size_t>(n));
    if (::symlink(link.c_str(), target.c_str()) != 0) return IO::CreationError;
    return NoError;
  }
  if (!S_ISDIR(st.st_mode)) return CopyFileData(source, target, st.st_mode);
  if (depth >= MaxDepth) return IO::FileSystemCreationError;
  // An existing folder is refused, so trees are not merged.
  if (::mkdir(target.c_str(), st.st_mode & 0777) != 0) return errno == EEXIST ? IO::TargetExists : IO::FileSystemCreationError;
  std::vector<DirEntry> entries;
  GSErrCode err = ListFolder(source, &entries);
  if (err != NoError) return err;
  for (const DirEntry& e : entries) {
    err = CopyAt(source + "/" + e.name, target + "/" + e.name, depth + 1);
    if (err != NoError) return err;
  }
  return NoError;
}

}  // namespace

GSErrCode ListFolder(const std::string& path, std::vector<DirEntry>* entries) {
  entries->clear();
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return IO::FolderNotFound;
    if (errno == ENOTDIR) return IO::NotAFolder;
    return IO::FolderAccessDenied;
  }
  std::vector<std::string> names;
  if (!ReadNames(fd.Get(), &names)) return IO::FolderAccessDenied;
  // readdir promises no order; sorting by bytes makes listings repeatable.
  std::sort(names.begin(), names.end());
  for (std::string& name : names) {
    DirEntry e;
    e.name = std::move(name);
    struct stat st;
    // An entry that vanishes after its name was read is still listed, with its flags left at their
    // defaults.
    if (::fstatat(fd.Get(), e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      e.isLink = S_ISLNK(st.st_mode);
      e.isFolder = S_ISDIR(st.st_mode);
      // The second stat follows the link. It fails for a dangling link, and linksToFolder then
      // stays unset.
      if (e.isLink && ::fstatat(fd.Get(), e.name.c_str(), &st, 0) == 0) e.linksToFolder = S_ISDIR(st.st_mode);
    }
    entries->push_back(std::move(e));
  }
  return NoError;
}

GSErrCode RemoveEntry(const std::string& parent, const std::string& name) {
  // Refuses "..", slashes and empty names, so the removal cannot start outside the given parent.
  if (!IsLegalLocalName(name)) return IO::IllegalLocalName;
  Descriptor fd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() < 0) return errno == ENOENT ? IO::FolderNotFound : IO::FolderAccessDenied;
  return RemoveAt(fd.Get(), name, 0);
}

GSErrCode CopyTree(const std::string& source, const std::string& target) { return CopyAt(source, target, 0); }

std::string ParentPath(const std::string& path) {
  // "/a/b" gives "/a", "/a" gives "/", and text without a slash gives an empty string.
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string LastName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  // "/a/b" gives "b"; "/" gives an empty string, which IsLegalLocalName rejects.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Rebuilds the path from its parts: "/a//./b/" yields "a", "." and "b" and becomes "/a/b", while
// "//" has no parts and becomes "/". A ".." part is kept as it stands. On failure the output is
// not touched.
bool NormalisePath(const std::string& path, std::string* normalised) {
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return false;
  std::string out;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t end = path.find('/', i);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(i, end - i);
    i = end;
    if (part.empty() || part == ".") continue;
    out += '/';
    out += part;
  }
  *normalised = out.empty() ? std::string("/") : out;
  return true;
}

bool IsLegalLocalName(const std::string& utf8) {
  return !utf8.empty() && utf8 != "." && utf8 != ".." && utf8.find('/') == std::string::npos &&
         utf8.find('\0') == std::string::npos;
}

}  // namespace fwinternal
