// The generator's tests run in the simulated host with the add-on attached in
// this process (the test host fixture), with helpers that generate parts and
// read back what the host stored.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "ACAPinc.h"
#include "GDLCreator.h"
#include "TestHost.hpp"
#include "hostsim/Host.hpp"
#include "simple3ds.h"

namespace gdl_test {

using tolvane_test::ReadFile;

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

class GdlHostTest : public tolvane_test::TestHost {
protected:
  std::string LibraryFolder() { return EmbeddedLibrary() + "/TOLVANE Library"; }

  // The reports written since the last call.
  std::vector<std::string> TakeReports()
  {
    std::vector<std::string> texts;
    auto& reports = Project().reports;
    for (std::size_t i = reportsSeen_; i < reports.size(); ++i)
      texts.push_back(reports[i].text);
    reportsSeen_ = reports.size();
    return texts;
  }

  // The bytes of one section of a part, or "(no section)".
  std::string Section(const std::string& partName, Int32 type, Int16 subIdent = 0)
  {
    const hostsim::LibPart* part = Host().FindLibPart(partName);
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
    IO::Location folder(EmbeddedLibrary().c_str());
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
