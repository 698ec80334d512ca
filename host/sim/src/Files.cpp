/*
 * Tells what a path names, stamps a file's state so that a later change shows, and replaces a
 * file's content in one move. The text form of ReplaceFileContent wraps its text in a writer for
 * the other form, which fills the temporary file, closes it and renames it over the target. The
 * path form of StampOf passes its stat record to the other one. No state is kept between calls.
 */
#include "Files.hpp"

#include <cstdio>
#include <exception>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace hostsim {

bool IsFolder(const std::string& path)
{
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path)
{
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileStamp::operator==(const FileStamp& other) const
{
  return device == other.device && inode == other.inode && size == other.size && modified == other.modified &&
         changed == other.changed;
}

FileStamp StampOf(const struct stat& st)
{
  FileStamp stamp;
  stamp.device = static_cast<unsigned long long>(st.st_dev);
  stamp.inode = static_cast<unsigned long long>(st.st_ino);
  stamp.size = static_cast<unsigned long long>(st.st_size);
  // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. The cast comes first
  // so that the product is 64 bits wide.
  stamp.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  stamp.changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return stamp;
}

bool StampOf(const std::string& path, FileStamp* stamp)
{
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  *stamp = StampOf(st);
  return true;
}

bool ReplaceFileContent(const std::string& path, const std::string& temporary, const std::string& text,
                        std::string* error)
{
  return ReplaceFileContent(
      path, temporary, [&text](std::ostream& out) { out.write(text.data(), static_cast<std::streamsize>(text.size())); },
      error);
}

bool ReplaceFileContent(const std::string& path, const std::string& temporary,
                        const std::function<void(std::ostream&)>& write, std::string* error)
{
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    bool written = true;
    try {
      write(out);
    } catch (const std::exception&) {
      written = false;
    }
    // Closing flushes the buffer, so a full disk may show only here. A failed open takes the same
    // exit.
    out.close();
    if (!out || !written) {
      ::unlink(temporary.c_str());
      if (error) *error = "cannot write " + temporary;
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    if (error) *error = "cannot replace " + path;
    return false;
  }
  return true;
}

}  // namespace hostsim
