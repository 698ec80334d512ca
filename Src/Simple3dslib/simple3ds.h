// The scene of one 3DS file: its materials and triangle meshes, and the two loaders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Simple3dsVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct Simple3dsUV {
  float u = 0.0f;
  float v = 0.0f;
};

// A face whose material is this value has no material.
constexpr std::uint16_t Simple3dsNoMaterial = 0xFFFF;

struct Simple3dsFace {
  // Vertex indices as read; users check them against the mesh's vertex count.
  std::uint16_t a = 0;
  std::uint16_t b = 0;
  std::uint16_t c = 0;
  std::uint16_t flags = 0;
  // Index into the scene's materials, or Simple3dsNoMaterial.
  std::uint16_t material = Simple3dsNoMaterial;
};

struct Simple3dsMesh {
  std::vector<Simple3dsVertex> vertices;
  std::vector<Simple3dsFace> faces;
  std::vector<Simple3dsUV> uvs;  // parallel to vertices when the file gives both
};

struct Simple3dsColor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
};

struct Simple3dsTextureMap {
  std::string name;  // the map's file name
  float percent = 0.0f;
  float uScale = 0.0f;
  float vScale = 0.0f;
  float angle = 0.0f;
};

struct Simple3dsMaterial {
  std::string name;
  Simple3dsColor ambient;
  Simple3dsColor diffuse;
  Simple3dsColor specular;
  float shininess = 0.0f;
  float transparency = 0.0f;
  bool selfIllum = false;
  float xpfall = 0.0f;  // transparency falloff
  Simple3dsTextureMap texture;
};

struct Simple3dsScene {
  std::vector<Simple3dsMaterial> materials;
  std::vector<Simple3dsMesh> meshes;
};

// Exact comparison of x, y and z (no tolerance).
bool operator==(const Simple3dsVertex& left, const Simple3dsVertex& right);
inline bool operator!=(const Simple3dsVertex& left, const Simple3dsVertex& right) { return !(left == right); }

namespace Simple3ds {

// Appends what the bytes hold to the scene. False for a malformed file; the scene
// then keeps what was read before the fault. Writes a trace to standard output.
bool LoadSceneFromMemory(Simple3dsScene& scene, const std::vector<unsigned char>& bytes);
// The same over a file opened by path.
bool LoadSceneFromFile(Simple3dsScene& scene, const char* path);

}  // namespace Simple3ds
