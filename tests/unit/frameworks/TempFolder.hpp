// A temporary folder for one test, removed with its content at the end.
#pragma once
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "InputOutput/Location.hpp"

// The object owns its folder from construction to the end of its scope, so the folder also goes
// when a failed ASSERT leaves the test early.
class TempFolder {
public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp writes the final name over the six X characters, so
    // it needs this writable string.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/gsfw-XXXXXX";
    // The real path, as locations hold it (no "//", no link in between).
    if (char* made = ::mkdtemp(&pattern[0])) {
      char real[PATH_MAX];
      path_ = ::realpath(made, real) != nullptr ? real : made;
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);  // does not follow links
  }
  // A copy would delete the same folder while the other object still used it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string Path(const std::string& relative) const { return path_ + "/" + relative; }
  IO::Location Location(const std::string& relative = "") const {
    // An empty name stands for the folder itself, without a slash at the end.
    return IO::Location(GS::UniString::FromUtf8(relative.empty() ? path_ : Path(relative)));
  }

  void Write(const std::string& relative, const std::string& bytes) const {
    // The stream is a temporary and closes at the end of the statement, so the bytes are on file
    // before the tested code opens it.
    std::ofstream(Path(relative), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& relative) const {
    // A missing file reads as an empty string; Exists tells the two apart.
    std::ifstream in(Path(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Path(relative)); }
  bool Exists(const std::string& relative) const {
    std::error_code ignored;
    // Looks at the link itself, so a link with no target still exists.
    return std::filesystem::symlink_status(Path(relative), ignored).type() != std::filesystem::file_type::not_found;
  }

private:
  std::string path_;
};
