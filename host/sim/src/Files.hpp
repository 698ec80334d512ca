// File helpers of the host: what a path names, and writing a file of the
// host (the project, a library part) so that a failed write leaves the old file whole.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace hostsim {

bool IsFolder(const std::string& path);  // an existing folder (links followed)
bool IsFile(const std::string& path);    // an existing regular file (links followed)

// What tells one state of a file from another: the same file, not written since.
struct FileStamp {
  unsigned long long device = 0, inode = 0, size = 0;
  long long modified = 0, changed = 0;  // nanoseconds
  bool operator==(const FileStamp& other) const;
};
FileStamp StampOf(const struct stat& st);
// False when the path names nothing (links not followed).
bool StampOf(const std::string& path, FileStamp* stamp);

// Writes text to `temporary` (a path in the target's folder) and moves it over
// `path`. On failure the temporary file is removed, *error says why, and the
// old file at `path` is as it was.
bool ReplaceFileContent(const std::string& path, const std::string& temporary, const std::string& text,
                        std::string* error);
// The same with the text written by `write` into the temporary file's stream.
bool ReplaceFileContent(const std::string& path, const std::string& temporary,
                        const std::function<void(std::ostream&)>& write, std::string* error);

}  // namespace hostsim
