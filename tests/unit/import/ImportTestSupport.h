// Helpers of the import tests: a temporary folder per test, files and folders
// of a delivery made in it, and the categories' file names.
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "FrameworkHost/Services.hpp"
#include "InputOutput/Location.hpp"

namespace import_test {

// The files of a delivery by row index of the project list (0..6 the 3DS
// categories, 7 the base map), relative to the project folder.
inline const char* const kRowFiles[8] = {
    "3D-modell/3ds/Terreng.3ds", "3D-modell/3ds/Bygning.3ds", "3D-modell/3ds/Veg.3ds",
    "3D-modell/3ds/Gjerder.3ds", "3D-modell/3ds/Objekter.3ds", "3D-modell/3ds/Vann.3ds",
    "3D-modell/3ds/Vegetasjon.3ds", "3D-modell/Basiskart/Alle data.dxf"};

inline std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a file, making its folders first.
inline void WriteFile(const std::string& path, const std::string& bytes = std::string())
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline bool Exists(const std::string& path)
{
  std::error_code ignored;
  return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

inline IO::Location Loc(const std::string& path) { return IO::Location(GS::UniString::FromUtf8(path)); }

// A fresh folder per test (its real path, as locations hold it); faults are
// cleared before and after.
class TempFolderTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    FrameworkHost::ResetFaults();
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tolvane-import-XXXXXX";
    char* made = ::mkdtemp(&pattern[0]);
    ASSERT_NE(made, nullptr);
    char real[PATH_MAX];
    root_ = ::realpath(made, real) != nullptr ? real : made;
  }
  void TearDown() override
  {
    FrameworkHost::ResetFaults();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string Root(const std::string& relative = "") const { return relative.empty() ? root_ : root_ + "/" + relative; }

  std::string root_;
};

}  // namespace import_test
