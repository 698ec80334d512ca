// What the terrain mesh creator collects from the site outline and the scenes
// before the mesh element is made (MeshCreatorTerrain.cpp).
#pragma once
#include <vector>
#include "MeshCreator.h"

struct TerrainCollection {
  std::vector<API_Coord3D> contour;      // closed; heights relative to `lowest`
  std::vector<API_Coord3D> levelPoints;  // heights relative to `lowest`
  std::vector<MeshEdge> levelLines;      // heights relative to `lowest`
  double lowest = 0.0;                   // the base height
  bool hasLowest = false;                // false: the scenes hold no vertex, nothing else is filled
};

// The contour with its heights, the level points and the level lines of the
// outline (at least 3 points) and the scenes; roads and water may be null
// (not used).
TerrainCollection CollectTerrain(const MeshCreatorOptions& options, const Simple3dsScene& terrain,
                                 const Simple3dsScene* roads, const Simple3dsScene* water);
