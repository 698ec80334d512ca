/*
 * Builds two synthetic model files in memory from index arithmetic alone, with no random input.
 * The 3DS side fills a scene of wavy grid meshes and leaves the encoding to scene3ds::Write3ds.
 * The DXF side appends code and value pairs to one string through a small writer, so the order of
 * the calls is the order of the file: header, layers, blocks, then entities. Both report what they
 * generated through an optional facts record.
 */
#include "BigInputs.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include "NumText.h"
#include "Scene3dsWriter.h"

std::vector<unsigned char> MakeBig3ds(std::size_t meshes, Big3dsFacts* facts)
{
  constexpr int n = 129;  // vertices per side
  Simple3dsScene scene;
  scene.materials.resize(2);
  scene.materials[0].name = "Terreng";
  scene.materials[0].diffuse = {0.4f, 0.6f, 0.3f};
  scene.materials[1].name = "Veg";
  scene.materials[1].diffuse = {0.5f, 0.5f, 0.5f};
  std::size_t faces = 0;
  for (std::size_t m = 0; m < meshes; ++m) {
    Simple3dsMesh mesh;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        // Neighbouring meshes touch: the last column lies at 128 * 10 = 1280, where the next mesh
        // starts.
        mesh.vertices.push_back({static_cast<float>(m * 1280 + i * 10), static_cast<float>(j * 10),
                                 10.0f + 3.0f * std::sin(i * 0.1f) * std::cos(j * 0.07f)});
        mesh.uvs.push_back({i / float(n - 1), j / float(n - 1)});
      }
    const std::size_t count = 2 * (n - 1) * (n - 1);
    for (int j = 0; j < n - 1; ++j)
      for (int i = 0; i < n - 1; ++i) {
        // Sixteen bits suffice because the highest index is 129 * 129 - 1 = 16640; a side above
        // 256 vertices would wrap.
        const auto a = static_cast<std::uint16_t>(j * n + i);
        const auto b = static_cast<std::uint16_t>(a + 1);
        const auto c = static_cast<std::uint16_t>(a + n + 1);
        const auto d = static_cast<std::uint16_t>(a + n);
        // The first quarter of the faces is road, the rest terrain.
        const std::uint16_t material = mesh.faces.size() < count / 4 ? 1 : 0;
        // Both triangles share the diagonal a-c and run counter-clockwise seen from above, so
        // their normals agree.
        mesh.faces.push_back({a, b, c, 7, material});
        mesh.faces.push_back({a, c, d, 7, material});
      }
    // Counted before the move below, which gives the mesh's contents away.
    faces += mesh.faces.size();
    scene.meshes.push_back(std::move(mesh));
  }
  if (facts) {
    facts->meshes = meshes;
    facts->faces = faces;
  }
  return scene3ds::Write3ds(scene, "Terreng");
}

namespace {

// Holds only a reference, so the string must outlive the writer.
class DxfWriter {
public:
  explicit DxfWriter(std::string& out) : out_(out) {}
  void G(int code, const std::string& value)
  {
    // Codes right-aligned in three places, as many writers do.
    if (code < 10)
      out_ += "  ";
    else if (code < 100)
      out_ += ' ';
    out_ += std::to_string(code);
    out_ += "\r\n";
    out_ += value;
    out_ += "\r\n";
  }
  // An int argument would also land here and be written as 20.000, so callers pass whole numbers
  // as text.
  void G(int code, double value) { G(code, StrFormat("%.3f", value)); }

private:
  std::string& out_;
};

}  // namespace

std::vector<unsigned char> MakeBigDxf(std::size_t entities, BigDxfFacts* facts)
{
  std::string text;
  text.reserve(entities * 160);
  DxfWriter w(text);
  w.G(0, "SECTION");
  w.G(2, "HEADER");
  w.G(9, "$ACADVER");
  w.G(1, "AC1015");
  w.G(9, "$EXTMIN");
  w.G(10, 0.0), w.G(20, 0.0), w.G(30, 0.0);
  w.G(0, "ENDSEC");
  w.G(0, "SECTION");
  w.G(2, "TABLES");
  w.G(0, "TABLE");
  w.G(2, "LAYER");
  // States the number of layers, so it must match the loop below.
  w.G(70, "20");
  for (int l = 0; l < 20; ++l) {
    w.G(0, "LAYER");
    w.G(2, "Layer_" + std::to_string(l));
    w.G(70, "0");
    w.G(62, std::to_string(l + 1));
    w.G(6, "CONTINUOUS");
  }
  w.G(0, "ENDTAB");
  w.G(0, "ENDSEC");
  w.G(0, "SECTION");
  w.G(2, "BLOCKS");
  w.G(0, "BLOCK"), w.G(8, "0"), w.G(2, "Tree"), w.G(70, "0"), w.G(10, 0.0), w.G(20, 0.0), w.G(30, 0.0);
  w.G(0, "CIRCLE"), w.G(8, "Layer_3"), w.G(10, 0.0), w.G(20, 0.0), w.G(30, 0.0), w.G(40, 1.5);
  w.G(0, "ENDBLK"), w.G(8, "0");
  // Each Grove places three Trees at x 0, 4 and 8, so one insert of it expands to three circles.
  w.G(0, "BLOCK"), w.G(8, "0"), w.G(2, "Grove"), w.G(70, "0"), w.G(10, 0.0), w.G(20, 0.0), w.G(30, 0.0);
  for (int t = 0; t < 3; ++t)
    w.G(0, "INSERT"), w.G(8, "Layer_3"), w.G(2, "Tree"), w.G(10, t * 4.0), w.G(20, 0.0), w.G(30, 0.0);
  w.G(0, "ENDBLK"), w.G(8, "0");
  w.G(0, "ENDSEC");
  w.G(0, "SECTION");
  w.G(2, "ENTITIES");
  for (std::size_t e = 0; e < entities; ++e) {
    const std::string layer = "Layer_" + std::to_string(e % 20);
    // Rows of 1000 entities: e = 2345 gives x = 600431.25 and y = 6600005.
    const double x = 600000.0 + static_cast<double>(e % 1000) * 1.25;
    const double y = 6600000.0 + static_cast<double>(e / 1000) * 2.5;
    // The same remainder picks layer and type, so a layer's top-level entities are all of one
    // type. Of every 20 entities, 10 are lines and 4 lightweight polylines.
    switch (e % 20) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
      w.G(0, "LINE"), w.G(8, layer), w.G(10, x), w.G(20, y), w.G(30, 0.0), w.G(11, x + 3.5), w.G(21, y + 1.25),
          w.G(31, 0.0);
      break;
    case 10: case 11: case 12: case 13:
      // The 5 announces the vertex count and must match the loop.
      w.G(0, "LWPOLYLINE"), w.G(8, layer), w.G(90, "5"), w.G(70, "1");
      for (int v = 0; v < 5; ++v)
        w.G(10, x + v * 1.5), w.G(20, y + (v % 2) * 2.0);
      break;
    case 14: case 15:
      w.G(0, "TEXT"), w.G(8, layer), w.G(10, x), w.G(20, y), w.G(30, 0.0), w.G(40, 2.5),
          w.G(1, "Storgata " + std::to_string(e));
      break;
    case 16:
      w.G(0, "CIRCLE"), w.G(8, layer), w.G(10, x), w.G(20, y), w.G(30, 0.0), w.G(40, 0.75);
      break;
    case 17:
      w.G(0, "ARC"), w.G(8, layer), w.G(10, x), w.G(20, y), w.G(30, 0.0), w.G(40, 2.0), w.G(50, 0.0), w.G(51, 90.0);
      break;
    case 18:
      w.G(0, "POLYLINE"), w.G(8, layer), w.G(66, "1"), w.G(70, "0");
      for (int v = 0; v < 4; ++v)
        w.G(0, "VERTEX"), w.G(8, layer), w.G(10, x + v), w.G(20, y - v), w.G(30, 0.0);
      // Ends the vertex list that the 66 flag announced.
      w.G(0, "SEQEND"), w.G(8, layer);
      break;
    default:
      w.G(0, "INSERT"), w.G(8, layer), w.G(2, "Grove"), w.G(10, x), w.G(20, y), w.G(30, 0.0);
      break;
    }
  }
  w.G(0, "ENDSEC");
  w.G(0, "EOF");
  // Vertices, SEQEND records and block contents are not counted.
  if (facts)
    facts->entities = entities;
  return std::vector<unsigned char>(text.begin(), text.end());
}
