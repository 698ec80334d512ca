// The terrain mesh creator: reads the 3DS scenes, has the contour, level points
// and level lines collected (MeshCreatorTerrain.cpp) and hands them to the
// element step (MeshCreatorElement.cpp).
#include "MeshCreator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include "BinFileHelper.h"
#include "MeshCreatorTerrain.h"

namespace {

constexpr int kNoMemory = -108;

struct Scene {
  bool used = false;
  Simple3dsScene scene;
};

bool Usable(const IO::Location* location)
{
  return location != nullptr && !location->IsEmpty() && location->IsLegalInNativeFileSystem();
}

// Loads and parses one scene; 0 when it was read, otherwise the creator's result
// (after its report).
int ReadScene(const IO::Location& location, Simple3dsScene& scene, bool& parsed)
{
  parsed = false;
  std::vector<unsigned char> bytes;
  const int err = ReadBinaryData(bytes, location);
  const GS::UniString displayText = location.ToDisplayText();
  const auto path = displayText.ToCStr(CC_UTF8);
  if (err != 0) {
    ACAPI_WriteReport("Error: 3DS File (%s) not found!", true, path.Get());
    return err;
  }
  if (!Simple3ds::LoadSceneFromMemory(scene, bytes)) {
    ACAPI_WriteReport("Error while parsing 3DS File (%s)!", true, path.Get());
    return 0;
  }
  parsed = true;
  return 0;
}

int Build(CMeshCreator& creator, const MeshCreatorOptions& options)
{
  const IO::Location emptyLocation;
  const IO::Location& terrainLocation = Usable(options.terrainFile) ? *options.terrainFile : emptyLocation;
  Scene roads;
  Scene water;
  roads.used = Usable(options.roadsFile);
  water.used = Usable(options.waterFile);

  if (options.outline.GetSize() < 3) {
    ACAPI_WriteReport("Could not open building area file, or area file is corrupted, terrain cannot be generated.",
                      true);
    return APIERR_BADPARS;
  }

  // A scene that cannot be read ends the call before the next one is read.
  Simple3dsScene terrain;
  bool parsed = false;
  int err = ReadScene(terrainLocation, terrain, parsed);
  if (!parsed)
    return err;
  if (roads.used) {
    err = ReadScene(*options.roadsFile, roads.scene, parsed);
    if (!parsed)
      return err;
  }
  if (water.used) {
    err = ReadScene(*options.waterFile, water.scene, parsed);
    if (!parsed)
      return err;
  }

  const TerrainCollection collected = CollectTerrain(options, terrain, roads.used ? &roads.scene : nullptr,
                                                     water.used ? &water.scene : nullptr);
  if (!collected.hasLowest) {
    ACAPI_WriteReport("Error: the 3DS files hold no terrain points, terrain cannot be generated.", true);
    return APIERR_BADPARS;
  }
  return creator.CreateMesh(collected.contour, collected.levelPoints, collected.levelLines, options,
                            collected.lowest);
}

}  // namespace

CMeshCreator* CMeshCreator::GetInstance()
{
  static CMeshCreator instance;
  return &instance;
}

int CMeshCreator::CreateMesh(MeshCreatorOptions options)
{
  // No exception leaves the creator: memory that runs out while the lists grow
  // ends the call without a mesh.
  try {
    return Build(*this, options);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  } catch (...) {
    return APIERR_GENERAL;
  }
}
