// The insertion's tests in the simulated host: small deliveries written into
// the test's folder (3DS scenes, the base map, the site outline, the coordinate
// file, the orthophoto), import records over them, and what the host stored.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "../mesh/SceneWriter.h"
#include "ACAPinc.h"
#include "TestHost.hpp"
#include "hostsim/Host.hpp"
#include "import_object.h"
#include "mainmenu_importmap.h"

inline bool operator==(const API_Coord& a, const API_Coord& b)
{
  return a.x == b.x && a.y == b.y;
}

namespace insert_test {

using tolvane_test::ReadFile;
using tolvane_test::WriteFile;

inline std::string Fixture(const std::string& name)
{
  return std::string(TOLVANE_FIXTURES) + "/insert/" + name;
}

inline IO::Location Loc(const std::string& path)
{
  return IO::Location(path.c_str(), CC_UTF8);
}

// A scene of one mesh: two triangles over the rectangle from (x0, y0) to (x1, y1)
// with the heights z0 (at x0) and z1 (at x1).
inline Simple3dsScene Slope(float x0, float y0, float x1, float y1, float z0, float z1)
{
  return mesh_test::Scene({mesh_test::Mesh({{x0, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z0}},
                                           {{0, 1, 2}, {0, 2, 3}})});
}

// A 3DS file whose vertex list announces more vertices than it holds.
inline std::string TruncatedVertexList()
{
  auto chunk = [](std::uint16_t id, const std::string& payload) {
    std::string c;
    const std::uint32_t length = static_cast<std::uint32_t>(payload.size() + 6);
    c += static_cast<char>(id & 0xFF);
    c += static_cast<char>(id >> 8);
    for (int i = 0; i < 4; ++i)
      c += static_cast<char>((length >> (8 * i)) & 0xFF);
    return c + payload;
  };
  const std::string vertices = std::string("\xE8\x03", 2) + std::string(12, '\0');  // 1000 announced, 1 held
  return chunk(0x4D4D, chunk(0x3D3D, chunk(0x4000, std::string("o\0", 2) + chunk(0x4100, chunk(0x4110, vertices)))));
}

class InsertHostTest : public tolvane_test::TestHost {
protected:
  // --- A delivery: the project folder "Sentrum" (or the one set) with its model folder ---
  std::string ProjectName() const { return projectName_; }
  void SetProjectName(const std::string& name) { projectName_ = name; }
  std::string ModelFolder() { return Path("import/" + ProjectName() + "/3D-modell"); }
  std::string CategoryFile(const std::string& name) { return ModelFolder() + "/3ds/" + name; }
  std::string BaseMapFile() { return ModelFolder() + "/Basiskart/Alle data.dxf"; }
  std::string OutlineFile() { return ModelFolder() + "/Area.json"; }
  std::string CoordinateFile() { return ModelFolder() + "/Lokalt nullpunkt.txt"; }
  std::string OrthophotoFile() { return ModelFolder() + "/Ortofoto/ORTO_SCALE_X250000MM_Y180000MM.jpg"; }
  std::string LibraryFolder() { return EmbeddedLibrary() + "/TOLVANE Library"; }

  void WriteScene(const std::string& path, const Simple3dsScene& scene)
  {
    WriteFile(path, "");
    ASSERT_TRUE(mesh_test::WriteScene(path, scene));
  }

  // One record; the records live with the test.
  import_object* Record(UInt32 category, const std::string& file, Int16 layer = 1)
  {
    records_.push_back(std::make_unique<import_object>());
    import_object* record = records_.back().get();
    record->category = category;
    record->file = Loc(file);
    record->pen = 3;
    record->fill = 7;
    record->fillpen = 4;
    record->bckgrnd = 2;
    record->surface = 9;
    record->layer = layer;
    pointers_.push_back(record);
    return record;
  }
  void ClearRecords()
  {
    pointers_.clear();
    records_.clear();
  }
  import_object** Records() { return pointers_.data(); }
  unsigned int RecordCount() const { return static_cast<unsigned int>(pointers_.size()); }

  ImportOptions Options()
  {
    ImportOptions options;
    options.project_name = GS::UniString::FromUtf8(ProjectName());
    if (tolvane_test::Exists(OutlineFile()))
      options.outline = Loc(OutlineFile());
    if (tolvane_test::Exists(OrthophotoFile()))
      options.orthophoto = Loc(OrthophotoFile());
    if (tolvane_test::Exists(CoordinateFile()))
      options.local_origin_file = Loc(CoordinateFile());
    return options;
  }

  // --- What happened ---

  // The reports written since the last call.
  std::vector<std::string> TakeReports()
  {
    std::vector<std::string> texts;
    const auto& reports = Project().reports;
    for (std::size_t i = reportsSeen_; i < reports.size(); ++i)
      texts.push_back(reports[i].text);
    reportsSeen_ = reports.size();
    return texts;
  }

  std::vector<const hostsim::StoredElement*> Elements(API_ElemTypeID type) { return Project().ElementsOfType(type); }

  std::string LayerName(Int32 index)
  {
    const hostsim::StoredAttribute* layer = Project().FindAttribute(API_LayerID, index);
    return layer != nullptr ? std::string(layer->record.header.name) : "(none)";
  }

  // The bytes of one section of a part, or a text that says what is missing.
  std::string Section(const std::string& partName, Int32 type)
  {
    const hostsim::LibPart* part = Host().FindLibPart(partName);
    if (part == nullptr)
      return "(no part)";
    const hostsim::PartSection* section = part->FindSection(type);
    return section != nullptr ? section->bytes : "(no section)";
  }

  const hostsim::Parameter* Param(const hostsim::StoredElement& element, const std::string& name)
  {
    if (!element.memo.params)
      return nullptr;
    for (const hostsim::Parameter& p : *element.memo.params)
      if (p.name == name)
        return &p;
    return nullptr;
  }

private:
  std::string projectName_ = "Sentrum";
  std::vector<std::unique_ptr<import_object>> records_;
  std::vector<import_object*> pointers_;
  std::size_t reportsSeen_ = 0;
};

}  // namespace insert_test
