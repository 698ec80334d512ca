// The terrain mesh creator's collection as a walk over everything (TerrainWalk.cpp).
#pragma once
#include "MeshCreatorTerrain.h"

TerrainCollection WalkTerrain(const MeshCreatorOptions& options, const Simple3dsScene& terrain,
                              const Simple3dsScene* roads, const Simple3dsScene* water);
