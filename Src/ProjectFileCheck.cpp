/*
 * Decides whether a path names a regular file that can be reached, over its last `names` names,
 * without passing a symbolic link. The path is split, the part above those names is opened as it
 * stands, and the walk then goes down folder by folder on open handles until the last name gives a
 * kind and a size. A kind that is neither plain nor missing becomes an alert, and a size limit can
 * be added on top. Nothing is kept between calls, so an answer holds for the moment of the check.
 */
#include "ProjectFileCheck.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ACAPinc.h"

namespace {

// Empty names are dropped: "/a//b/" gives "a" and "b", so the count that CheckWithoutLinks
// compares with `names` covers real names only.
std::vector<std::string> PathNames(const std::string& path)
{
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos)
      end = path.size();
    if (end > start)
      names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Owns one descriptor and closes it on each way out of CheckWithoutLinks; a negative value means
// that none is held.
class FolderHandle {
public:
  explicit FolderHandle(int fd) : fd_(fd) {}
  ~FolderHandle()
  {
    if (fd_ >= 0)
      ::close(fd_);
  }
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  int Get() const { return fd_; }
  void Reset(int fd)
  {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = fd;
  }

private:
  int fd_;
};

ProjectFileKind KindOfError(int error)
{
  if (error == ENOENT || error == ENOTDIR)
    return ProjectFileKind::Missing;
  if (error == ELOOP)
    return ProjectFileKind::Linked;
  return ProjectFileKind::Unreadable;
}

ProjectFileCheck CheckWithoutLinks(const std::string& path, UInt32 names)
{
  ProjectFileCheck result;
  const std::vector<std::string> all = PathNames(path);
  if (all.size() < names)
    return result;

  // Each step opens the next folder inside the one before, never through a
  // link, so that what is examined is what lies there.
  std::string base = "/";
  // With /in/p/f.txt and `names` 2 the base becomes /in, and p and f.txt are left to examine.
  for (std::size_t i = 0; i + names < all.size(); ++i)
    base += (i == 0 ? "" : "/") + all[i];
  FolderHandle folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() < 0) {
    // Links above the examined names are allowed, so a failure here counts as missing or
    // unreadable, not as linked.
    result.kind = KindOfError(errno) == ProjectFileKind::Missing ? ProjectFileKind::Missing : ProjectFileKind::Unreadable;
    return result;
  }
  for (std::size_t i = all.size() - names; i < all.size(); ++i) {
    const char* name = all[i].c_str();
    struct stat st;
    // AT_SYMLINK_NOFOLLOW describes the link itself; without it the S_ISLNK test below could not
    // see one.
    if (::fstatat(folder.Get(), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      result.kind = KindOfError(errno);
      return result;
    }
    if (S_ISLNK(st.st_mode)) {
      result.kind = ProjectFileKind::Linked;
      return result;
    }
    if (i + 1 == all.size()) {
      result.kind = S_ISREG(st.st_mode) ? ProjectFileKind::Plain : ProjectFileKind::NotRegular;
      result.size = S_ISREG(st.st_mode) ? static_cast<UInt64>(st.st_size) : 0;
      return result;
    }
    if (!S_ISDIR(st.st_mode))
      return result;  // a file where a folder should be: nothing below it
    // The next folder is opened relative to the current one before Reset closes that one;
    // O_NOFOLLOW refuses a link put there since the fstatat.
    folder.Reset(::openat(folder.Get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0) {
      result.kind = KindOfError(errno);
      return result;
    }
  }
  return result;
}

}  // namespace

ProjectFileCheck CheckProjectFile(const IO::Location& file, UInt32 names)
{
  if (file.IsEmpty() || names == 0)
    return ProjectFileCheck();
  const std::string path = file.ToPath();
  ProjectFileCheck result = CheckWithoutLinks(path, names);
  // A link that leads nowhere, or to a folder that lacks the file, hides no
  // file: that is a missing one.
  struct stat st;
  // stat follows links, unlike the walk. Links that lead round in a circle give ELOOP here, and
  // the file stays Linked.
  if (result.kind == ProjectFileKind::Linked && ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
    result.kind = ProjectFileKind::Missing;
  return result;
}

void ReportUnusableProjectFile(const IO::Location& file, const ProjectFileCheck& check)
{
  const char* why = nullptr;
  switch (check.kind) {
    case ProjectFileKind::Missing:
    case ProjectFileKind::Plain:
      return;
    case ProjectFileKind::Linked:
      why = "is reached through a symbolic link";
      break;
    case ProjectFileKind::NotRegular:
      why = "is not a regular file";
      break;
    case ProjectFileKind::Unreadable:
      why = "cannot be examined";
      break;
  }
  ACAPI_WriteReport("Error point: TOLVANE / MenuImportMap() / \"%s\" %s: it is taken as missing", true,
                    file.ToPath().c_str(), why);
}

bool IsUsableProjectFile(const IO::Location& file, UInt32 names, UInt64 maxBytes)
{
  const ProjectFileCheck check = CheckProjectFile(file, names);
  if (check.kind != ProjectFileKind::Plain) {
    ReportUnusableProjectFile(file, check);
    return false;
  }
  // A limit of 0 means none, and a file of exactly maxBytes passes.
  if (maxBytes == 0 || check.size <= maxBytes)
    return true;
  ACAPI_WriteReport("Error point: TOLVANE / MenuImportMap() / \"%s\" is larger than %llu MiB (%llu bytes): "
                    "it is not read",
                    true, file.ToPath().c_str(), static_cast<unsigned long long>(maxBytes / (1024 * 1024)),
                    static_cast<unsigned long long>(check.size));
  return false;
}
