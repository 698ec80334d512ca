// Large reader inputs made in memory: a 3DS file of about a million faces and a
// DXF file of about 200,000 entities.
#pragma once
#include <cstddef>
#include <vector>

struct Big3dsFacts {
  std::size_t meshes = 0;
  std::size_t faces = 0;
};

// Terrain-like meshes of 129 x 129 vertices (32,768 faces each) with UVs and two
// materials; `meshes` of them.
std::vector<unsigned char> MakeBig3ds(std::size_t meshes, Big3dsFacts* facts);

struct BigDxfFacts {
  std::size_t entities = 0;  // top-level entities of the eight types the reader keeps
};

// A base map of `entities` entities on 20 layers: lines, lightweight and classic
// polylines, texts, circles, arcs and inserts of two nested blocks.
std::vector<unsigned char> MakeBigDxf(std::size_t entities, BigDxfFacts* facts);
