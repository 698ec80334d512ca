// The mesh tests in the simulated host: scenes written as files, the creator's
// options as the import fills them, both creation steps run inside the
// undoable command, and the mesh elements the host stored.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "FrameworkHost/Services.hpp"
#include "MeshCreator.h"
#include "SceneWriter.h"
#include "TestHost.hpp"

namespace mesh_test {

class MeshHostTest : public tolvane_test::TestHost {
protected:
  void SetUp() override
  {
    TestHost::SetUp();
    reportsBefore_ = Project().reports.size();
  }

  // A scene written into the test's folder; the location lives with the test.
  IO::Location* SceneFile(const std::string& name, const Simple3dsScene& scene)
  {
    EXPECT_TRUE(WriteScene(Path(name), scene));
    return Location(Path(name));
  }
  IO::Location* Location(const std::string& path)
  {
    locations_.push_back(std::make_unique<IO::Location>(path.c_str(), CC_UTF8));
    return locations_.back().get();
  }
  IO::Location* EmptyLocation()
  {
    locations_.push_back(std::make_unique<IO::Location>());
    return locations_.back().get();
  }

  MeshCreatorOptions Options(std::vector<API_Coord> outline, IO::Location* terrain)
  {
    MeshCreatorOptions o;
    o.terrainFile = terrain;
    o.waterFile = EmptyLocation();
    o.roadsFile = EmptyLocation();
    o.fillPen = 5;
    o.fillBackgroundPen = 6;
    o.fill = 7;
    o.fixedAttribute = 61;
    for (const API_Coord& p : outline)
      o.outline.Push(p);
    o.materialIndex = 3;
    o.layer = 1;
    return o;
  }

  // Both steps run inside the undoable command, as the import runs them.
  int CreateFromScenes(const MeshCreatorOptions& options)
  {
    return ACAPI_CallUndoableCommand("Placing TOLVANE mesh elements", [&options]() -> GSErrCode {
      return CMeshCreator::GetInstance()->CreateMesh(options);
    });
  }
  int CreateElement(std::vector<API_Coord3D> contour, std::vector<API_Coord3D> points, std::vector<MeshEdge> lines,
                    double baseHeight, const MeshCreatorOptions* options = nullptr)
  {
    const MeshCreatorOptions o = options != nullptr ? *options : Options({}, nullptr);
    return ACAPI_CallUndoableCommand("Placing TOLVANE mesh elements", [&]() -> GSErrCode {
      return CMeshCreator::GetInstance()->CreateMesh(contour, points, lines, o, baseHeight);
    });
  }

  std::vector<const hostsim::StoredElement*> Meshes() { return Project().ElementsOfType(API_MeshID); }

  // The report window's texts written since the test body began.
  std::vector<std::string> Reports() const
  {
    const std::vector<std::string> all = ReportTexts();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(reportsBefore_, all.size())),
                                    all.end());
  }

private:
  std::vector<std::unique_ptr<IO::Location>> locations_;
  std::size_t reportsBefore_ = 0;
};

}  // namespace mesh_test
