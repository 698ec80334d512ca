// Pieces of the delivery's 3DS models: a plain material, and a mesh built
// vertex by vertex, with triangles, quads and upright boxes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include "simple3ds.h"

namespace sample {

inline Simple3dsMaterial Material(const std::string& name, float r, float g, float b, float transparency = 0.0f)
{
  Simple3dsMaterial m;
  m.name = name;
  m.ambient = {r * 0.5f, g * 0.5f, b * 0.5f};
  m.diffuse = {r, g, b};
  m.specular = {0.9f, 0.9f, 0.9f};
  m.shininess = 0.1f;
  m.transparency = transparency;
  return m;
}

class MeshBuilder {
public:
  std::size_t VertexCount() const { return mesh_.vertices.size(); }
  std::uint16_t Vertex(double x, double y, double z)
  {
    mesh_.vertices.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
  }
  void Uv(double u, double v) { mesh_.uvs.push_back({static_cast<float>(u), static_cast<float>(v)}); }
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t material)
  {
    Simple3dsFace f;
    f.a = a;
    f.b = b;
    f.c = c;
    f.flags = 7;  // all three edges visible
    f.material = material;
    mesh_.faces.push_back(f);
  }
  // a, b, c, d counter-clockwise seen from outside.
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, std::uint16_t material)
  {
    Triangle(a, b, c, material);
    Triangle(a, c, d, material);
  }
  // An upright box standing on z0.
  void Box(double cx, double cy, double z0, double sx, double sy, double sz, std::uint16_t material)
  {
    const double x0 = cx - sx / 2, x1 = cx + sx / 2, y0 = cy - sy / 2, y1 = cy + sy / 2, z1 = z0 + sz;
    const std::uint16_t b0 = Vertex(x0, y0, z0), b1 = Vertex(x1, y0, z0), b2 = Vertex(x1, y1, z0),
                        b3 = Vertex(x0, y1, z0);
    const std::uint16_t t0 = Vertex(x0, y0, z1), t1 = Vertex(x1, y0, z1), t2 = Vertex(x1, y1, z1),
                        t3 = Vertex(x0, y1, z1);
    Quad(b0, b3, b2, b1, material);
    Quad(t0, t1, t2, t3, material);
    Quad(b0, b1, t1, t0, material);
    Quad(b1, b2, t2, t1, material);
    Quad(b2, b3, t3, t2, material);
    Quad(b3, b0, t0, t3, material);
  }
  Simple3dsMesh Take() { return std::move(mesh_); }

private:
  Simple3dsMesh mesh_;
};

}  // namespace sample
