// Small 3DS files of triangle meshes for the terrain mesh tests and the benchmark.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Scene3dsWriter.h"
#include "simple3ds.h"

namespace mesh_test {

inline bool WriteScene(const std::string& path, const Simple3dsScene& scene)
{
  return scene3ds::Write3dsFile(path, scene, "mesh");
}

// One mesh of the given vertices and of faces given as index triples.
inline Simple3dsMesh Mesh(std::vector<Simple3dsVertex> vertices,
                          std::vector<std::vector<std::uint16_t>> faces = {})
{
  Simple3dsMesh mesh;
  mesh.vertices = std::move(vertices);
  for (const auto& f : faces) {
    Simple3dsFace face;
    face.a = f.at(0);
    face.b = f.at(1);
    face.c = f.at(2);
    mesh.faces.push_back(face);
  }
  return mesh;
}

inline Simple3dsScene Scene(std::vector<Simple3dsMesh> meshes)
{
  Simple3dsScene scene;
  scene.meshes = std::move(meshes);
  return scene;
}

}  // namespace mesh_test
