// What the insertion places: the generated library parts as objects, and the
// terrain mesh handed over to the mesh creator; with the two bodies of the
// undoable commands that do it.
#pragma once
#include "ACAPinc.h"
#include "GSRoot/Array.hpp"
#include "import_object.h"

// One library part to be placed as an object.
struct ObjectGenerationInfo {
  API_LibPart libPart = {};   // as the generator handed it back (its index names the part)
  Int16 layer = 0;
  double zOffset = 0.0;       // metres
};

// The one terrain mesh of an import.
struct MeshGenerationInfo {
  import_object* terrain = nullptr;
  import_object* water = nullptr;
  import_object* roads = nullptr;
  Int32 materialIndex = 1;
  bool generate = false;      // set once a terrain record has been met
  Int16 layer = 1;
};

// Places one object per entry at the origin with the angle, at the entry's
// z offset above the current story. Reports each failure and goes on with the
// next entry; always 0.
class PlaceObjectsCommand {
public:
  PlaceObjectsCommand(const GS::Array<ObjectGenerationInfo>& objects, double originX, double originY,
                      double storyLevel, double angle);
  GSErrCode operator()() const;

private:
  const GS::Array<ObjectGenerationInfo>& objects_;
  double originX_;
  double originY_;
  double storyLevel_;
  double angle_;
};

// Hands the entry's terrain, water and roads files, the placement, the terrain's
// style values and the outline to the mesh creator; its result.
class PlaceMeshCommand {
public:
  PlaceMeshCommand(const GS::Array<MeshGenerationInfo>& meshes, USize index, API_Coord3D origin, double angle,
                   Int16 fillPen, Int16 backgroundPen, Int16 fill, const GS::Array<API_Coord>& outline);
  GSErrCode operator()() const;

private:
  const GS::Array<MeshGenerationInfo>& meshes_;
  USize index_;
  API_Coord3D origin_;
  double angle_;
  Int16 fillPen_;
  Int16 backgroundPen_;
  Int16 fill_;
  const GS::Array<API_Coord>& outline_;
};
