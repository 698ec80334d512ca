// libFuzzer target: the 3DS scene reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <vector>
#include "simple3ds.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  // The reader's trace goes to a sink, so that the fuzzer spends its time reading.
  std::cout.rdbuf(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::vector<unsigned char> bytes(data, data + size);
  Simple3dsScene scene;
  Simple3ds::LoadSceneFromMemory(scene, bytes);
  // Touch what was read, as a user of the scene would.
  std::size_t items = 0;
  for (const Simple3dsMesh& mesh : scene.meshes)
    items += mesh.vertices.size() + mesh.faces.size() + mesh.uvs.size();
  for (const Simple3dsMaterial& material : scene.materials)
    items += material.name.size() + material.texture.name.size();
  return items == static_cast<std::size_t>(-1) ? 1 : 0;
}
