/*
 * Serialises a scene into nested 3DS chunks in memory and, on request, saves the bytes to a file.
 * Write3ds opens the outer chunks, writes the materials and then the meshes, and closes the chunks
 * from the inside out. The helpers append to one shared ChunkOut, so the order of the calls is the
 * order of the bytes. Every Open needs its matching Close after the last byte of its content,
 * because only then is the length known. Meshes refer to materials by name, so both parts must
 * take the names from the same list.
 */
#include "Scene3dsWriter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace scene3ds {
namespace {

// Chunks are written with a zero length and patched when they are closed.
class ChunkOut {
public:
  // Returns the chunk's start offset, which the caller keeps for Close. An offset stays valid
  // while the vector grows, where a pointer into it would not.
  std::size_t Open(std::uint16_t id)
  {
    const std::size_t at = bytes_.size();
    U16(id);
    U32(0);
    return at;
  }
  // The length counts the six header bytes as well as the content, nested chunks included. It goes
  // two bytes after the start, behind the id, lowest byte first; a chunk closed straight after
  // opening gets length 6.
  void Close(std::size_t at)
  {
    const auto length = static_cast<std::uint32_t>(bytes_.size() - at);
    for (int i = 0; i < 4; ++i)
      bytes_[at + 2 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(length >> (8 * i));
  }
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v)
  {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v)
  {
    for (int i = 0; i < 4; ++i)
      U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // The bits are copied with memcpy, since reading a float through an integer pointer is undefined
  // behaviour.
  void F32(float f)
  {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    U32(bits);
  }
  void Text(const std::string& s)
  {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    U8(0);
  }
  std::vector<unsigned char> Take() { return std::move(bytes_); }

private:
  std::vector<unsigned char> bytes_;
};

// Values outside 0 to 1 are clamped first, as the cast to a byte would otherwise wrap. Rounding is
// to the nearest, with halves going up: 0.5 gives 127.5 and so 128.
std::uint8_t Byte255(float channel)
{
  const float clamped = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
  return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

// A colour as modelling programs write it: the 24-bit colour and its gamma-free twin.
void Color(ChunkOut& out, std::uint16_t id, const Simple3dsColor& c)
{
  const std::size_t chunk = out.Open(id);
  // Both variants get the same three bytes. Each inner chunk is 9 bytes long, which makes the
  // whole colour 6 + 9 + 9 = 24.
  for (std::uint16_t kind : {std::uint16_t{0x0011}, std::uint16_t{0x0012}}) {
    const std::size_t rgb = out.Open(kind);
    out.U8(Byte255(c.r));
    out.U8(Byte255(c.g));
    out.U8(Byte255(c.b));
    out.Close(rgb);
  }
  out.Close(chunk);
}

// Stores a fraction as a whole percentage in a nested chunk: 0.25 is written as 25, and 0.254 as
// well, so finer steps are lost when a test reads the file back.
void Percentage(ChunkOut& out, std::uint16_t id, float fraction)
{
  const std::size_t chunk = out.Open(id);
  const std::size_t pct = out.Open(0x0030);
  out.U16(static_cast<std::uint16_t>(std::lround(fraction * 100.0f)));
  out.Close(pct);
  out.Close(chunk);
}

void Float(ChunkOut& out, std::uint16_t id, float value)
{
  const std::size_t chunk = out.Open(id);
  out.F32(value);
  out.Close(chunk);
}

void Material(ChunkOut& out, const Simple3dsMaterial& m)
{
  const std::size_t entry = out.Open(0xAFFF);
  const std::size_t name = out.Open(0xA000);
  out.Text(m.name);
  out.Close(name);
  Color(out, 0xA010, m.ambient);
  Color(out, 0xA020, m.diffuse);
  Color(out, 0xA030, m.specular);
  Percentage(out, 0xA040, m.shininess);  // the plain shininess, which readers may skip
  Percentage(out, 0xA041, m.shininess);
  Percentage(out, 0xA050, m.transparency);
  Percentage(out, 0xA052, m.xpfall);
  // The flag is an empty chunk: its presence means true, and nothing at all is written for false.
  if (m.selfIllum)
    out.Close(out.Open(0xA080));
  if (!m.texture.name.empty()) {
    const std::size_t map = out.Open(0xA200);
    const std::size_t pct = out.Open(0x0030);
    out.U16(static_cast<std::uint16_t>(std::lround(m.texture.percent * 100.0f)));
    out.Close(pct);
    const std::size_t file = out.Open(0xA300);
    out.Text(m.texture.name);
    out.Close(file);
    Float(out, 0xA354, m.texture.uScale);
    Float(out, 0xA356, m.texture.vScale);
    Float(out, 0xA35C, m.texture.angle);
    out.Close(map);
  }
  out.Close(entry);
}

void Mesh(ChunkOut& out, const Simple3dsMesh& mesh, const std::string& name,
          const std::vector<Simple3dsMaterial>& materials)
{
  const std::size_t object = out.Open(0x4000);
  out.Text(name);
  const std::size_t tri = out.Open(0x4100);

  const std::size_t points = out.Open(0x4110);
  // The vertex, coordinate and face counts are 16-bit fields, as are the vertex indices in a face,
  // so a mesh passed in may hold at most 65535 of each.
  out.U16(static_cast<std::uint16_t>(mesh.vertices.size()));
  for (const Simple3dsVertex& v : mesh.vertices) {
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
  }
  out.Close(points);

  if (!mesh.uvs.empty()) {
    const std::size_t uvs = out.Open(0x4140);
    out.U16(static_cast<std::uint16_t>(mesh.uvs.size()));
    for (const Simple3dsUV& uv : mesh.uvs) {
      out.F32(uv.u);
      out.F32(uv.v);
    }
    out.Close(uvs);
  }

  // The local axes: the identity, since the vertices are in map coordinates.
  const std::size_t matrix = out.Open(0x4160);
  for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f})
    out.F32(f);
  out.Close(matrix);

  // This chunk stays open until the material groups are written, because they are nested in it
  // behind the face list.
  const std::size_t faces = out.Open(0x4120);
  out.U16(static_cast<std::uint16_t>(mesh.faces.size()));
  for (const Simple3dsFace& f : mesh.faces) {
    out.U16(f.a);
    out.U16(f.b);
    out.U16(f.c);
    out.U16(f.flags);
  }
  // One pass over the faces per material collects the face indices of its group. With face
  // materials 0, 1, 0 the first group lists 0 and 2, the second lists 1. A material that no face
  // uses gets no group.
  for (std::size_t m = 0; m < materials.size(); ++m) {
    std::vector<std::uint16_t> listed;
    for (std::size_t i = 0; i < mesh.faces.size(); ++i)
      if (mesh.faces[i].material == m)
        listed.push_back(static_cast<std::uint16_t>(i));
    if (listed.empty())
      continue;
    const std::size_t group = out.Open(0x4130);
    out.Text(materials[m].name);
    out.U16(static_cast<std::uint16_t>(listed.size()));
    for (std::uint16_t i : listed)
      out.U16(i);
    out.Close(group);
  }
  out.Close(faces);

  out.Close(tri);
  out.Close(object);
}

}  // namespace

std::vector<unsigned char> Write3ds(const Simple3dsScene& scene, const std::string& objectName)
{
  ChunkOut out;
  const std::size_t magic = out.Open(0x4D4D);
  const std::size_t version = out.Open(0x0002);
  out.U32(3);
  out.Close(version);

  const std::size_t data = out.Open(0x3D3D);
  const std::size_t meshVersion = out.Open(0x3D3E);
  out.U32(3);
  out.Close(meshVersion);
  Float(out, 0x0100, 1.0f);  // one unit is one metre
  for (const Simple3dsMaterial& m : scene.materials)
    Material(out, m);
  for (std::size_t i = 0; i < scene.meshes.size(); ++i)
    Mesh(out, scene.meshes[i], objectName + std::to_string(i), scene.materials);
  out.Close(data);

  out.Close(magic);
  return out.Take();
}

bool Write3dsFile(const std::string& path, const Simple3dsScene& scene, const std::string& objectName)
{
  const std::vector<unsigned char> bytes = Write3ds(scene, objectName);
  // A path that cannot be opened puts the stream in a failed state; the write then does nothing
  // and the result is false.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace scene3ds
