// Writes small 3DS files of triangle meshes (vertices and faces only), for the
// terrain mesh tests and the benchmark.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "simple3ds.h"

namespace mesh_test {

class SceneBytes {
public:
  static std::vector<unsigned char> Of(const Simple3dsScene& scene)
  {
    SceneBytes out;
    const std::size_t magic = out.Open(0x4D4D);
    const std::size_t data = out.Open(0x3D3D);
    for (const Simple3dsMesh& mesh : scene.meshes) {
      const std::size_t object = out.Open(0x4000);
      out.Text("mesh");
      const std::size_t tri = out.Open(0x4100);
      const std::size_t points = out.Open(0x4110);
      out.U16(static_cast<std::uint16_t>(mesh.vertices.size()));
      for (const Simple3dsVertex& v : mesh.vertices) {
        out.F32(v.x);
        out.F32(v.y);
        out.F32(v.z);
      }
      out.Close(points);
      const std::size_t faces = out.Open(0x4120);
      out.U16(static_cast<std::uint16_t>(mesh.faces.size()));
      for (const Simple3dsFace& f : mesh.faces) {
        out.U16(f.a);
        out.U16(f.b);
        out.U16(f.c);
        out.U16(f.flags);
      }
      out.Close(faces);
      out.Close(tri);
      out.Close(object);
    }
    out.Close(data);
    out.Close(magic);
    return out.bytes_;
  }

private:
  std::size_t Open(std::uint16_t id)
  {
    const std::size_t at = bytes_.size();
    U16(id);
    U32(0);
    return at;
  }
  void Close(std::size_t at)
  {
    const std::uint32_t length = static_cast<std::uint32_t>(bytes_.size() - at);
    for (int i = 0; i < 4; ++i)
      bytes_[at + 2 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(length >> (8 * i));
  }
  void U16(std::uint16_t v)
  {
    bytes_.push_back(static_cast<unsigned char>(v));
    bytes_.push_back(static_cast<unsigned char>(v >> 8));
  }
  void U32(std::uint32_t v)
  {
    for (int i = 0; i < 4; ++i)
      bytes_.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
  void F32(float f)
  {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    U32(bits);
  }
  void Text(const char* s)
  {
    bytes_.insert(bytes_.end(), s, s + std::strlen(s) + 1);
  }

  std::vector<unsigned char> bytes_;
};

inline bool WriteScene(const std::string& path, const Simple3dsScene& scene)
{
  const std::vector<unsigned char> bytes = SceneBytes::Of(scene);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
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
