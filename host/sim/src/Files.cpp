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
