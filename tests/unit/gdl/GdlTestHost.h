// The simulated host with the add-on attached in this process, in a sandbox of
// its own: machine, project (with its embedded library) and an add-on folder
// that holds the resource module and the pictures of the folder "ui".
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "ACAPinc.h"
#include "GDLCreator.h"
#include "hostsim/Host.hpp"
#include "simple3ds.h"

namespace gdl_test {

// The add-on record names the entry points; taking one's address links them in
// ahead of the kit's library, which holds the record.
inline API_AddonType (*linkEntryPoints)(API_EnvirParams*) = &CheckEnvironment;

inline std::string ReadFile(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Fixture(const std::string& name)
{
  return std::string(TOLVANE_FIXTURES) + "/gdl/" + name;
}

// A documentation name as the host's record holds it.
inline void SetDocName(API_LibPart& part, const std::string& utf8)
{
  const GS::UniString name = GS::UniString::FromUtf8(utf8);
  GS::ucsncpy(part.docu_UName, name.ToUStr(), API_UniLongNameLen - 1);
  part.docu_UName[API_UniLongNameLen - 1] = 0;
}

class GdlHostTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/gdl-XXXXXX";
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    char real[PATH_MAX];
    root_ = ::realpath(pattern.c_str(), real) != nullptr ? real : pattern;
    const std::string addon = root_ + "/addon";
    std::filesystem::create_directories(addon);
    std::filesystem::create_directory_symlink(std::string(TOLVANE_SOURCE_DIR) + "/resources", addon + "/Tolvane.rsrc");
    std::filesystem::create_directory_symlink(std::string(TOLVANE_SOURCE_DIR) + "/addon-files/ui", addon + "/ui");

    hostsim::HostOptions options;
    options.machineDir = root_ + "/machine";
    options.projectDir = root_ + "/project";
    options.echo = false;
    host_ = std::make_unique<hostsim::Host>(options);
    std::string error;
    ASSERT_TRUE(host_->Start(&error)) << error;
    ASSERT_EQ(host_->AttachInProcess(DevKitAddOnRecord, addon, "Tolvane", &error), hostsim::LoadResult::Loaded)
        << error;
  }

  void TearDown() override
  {
    if (host_) {
      std::string ignored;
      host_->Stop(&ignored);
      host_.reset();
    }
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  hostsim::Host& Host() { return *host_; }
  std::string Root() const { return root_; }
  std::string LibraryFolder() const { return host_->EmbeddedLibraryPath() + "/TOLVANE Library"; }

  // The reports written since the last call.
  std::vector<std::string> TakeReports()
  {
    std::vector<std::string> texts;
    auto& reports = host_->GetProject().reports;
    for (std::size_t i = reportsSeen_; i < reports.size(); ++i)
      texts.push_back(reports[i].text);
    reportsSeen_ = reports.size();
    return texts;
  }

  // The bytes of one section of a part, or "(no section)".
  std::string Section(const std::string& partName, Int32 type, Int16 subIdent = 0) const
  {
    const hostsim::LibPart* part = host_->FindLibPart(partName);
    if (part == nullptr)
      return "(no part)";
    const hostsim::PartSection* section = part->FindSection(type, subIdent);
    return section != nullptr ? section->bytes : "(no section)";
  }

  // Generates a part from a 3DS file with the standard style values.
  int Generate(const std::string& file3ds, const std::string& name, API_Box3D box, API_LibPart* out = nullptr)
  {
    API_LibPart part = {};
    SetDocName(part, name);
    const int result = CGDLCreator::GetInstance()->CreateLibpart(IO::Location(file3ds.c_str()), &part, &box, 3, 4,
                                                                 -1, 21, 17);
    if (out != nullptr)
      *out = part;
    return result;
  }

  // The 3D script of a scene, written into a part of its own.
  std::string Script3D(const Simple3dsScene& scene, Int32 smoothingAngle = 45, bool removeDuplicates = false)
  {
    API_LibPart part = {};
    SetDocName(part, "Scene");
    part.typeID = APILib_ObjectID;
    part.isPlaceable = true;
    IO::Location folder(host_->EmbeddedLibraryPath().c_str());
    part.location = &folder;
    bool on = true;
    ACAPI_Environment(APIEnv_OverwriteLibPartID, &on);
    EXPECT_EQ(ACAPI_LibPart_Create(&part), NoError);
    on = false;
    ACAPI_Environment(APIEnv_OverwriteLibPartID, &on);
    CGDLCreator* creator = CGDLCreator::GetInstance();
    creator->SetSmoothingAngle(smoothingAngle);
    creator->SetRemoveDuplicateFaces(removeDuplicates);
    int materials = -1;
    EXPECT_EQ(creator->Create3DFromScene(scene, 0, materials), 0);
    EXPECT_EQ(materials, static_cast<int>(scene.materials.size()));
    ACAPI_LibPart_Save(&part);
    return Section("Scene", API_Sect3DScript);
  }

private:
  std::string root_;
  std::unique_ptr<hostsim::Host> host_;
  std::size_t reportsSeen_ = 0;
};

// The rows of a section's text, without their line ends.
inline std::vector<std::string> Rows(const std::string& text)
{
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      rows.push_back(text.substr(start));
      break;
    }
    rows.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

// The rows that begin with `prefix`.
inline std::vector<std::string> RowsOf(const std::string& text, const std::string& prefix)
{
  std::vector<std::string> found;
  for (const std::string& row : Rows(text))
    if (row.compare(0, prefix.size(), prefix) == 0)
      found.push_back(row);
  return found;
}

}  // namespace gdl_test
