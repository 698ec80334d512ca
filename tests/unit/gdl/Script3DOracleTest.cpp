// The writer's bodies against the plain writer, on generated meshes whose
// faces share few vertices in every orientation, with copies, coplanar faces,
// ties in angle and faces left out.
#include <random>
#include "GdlTestHost.h"
#include "PlainScript3D.h"

using namespace gdl_test;
using gdl_plain::PlainWriter;

namespace {

// A few meshes over a small set of vertices on a coarse grid: many faces on
// every edge, both windings, exact copies, faces at equal angles, faces left
// out, materials and faces beyond the material list.
Simple3dsScene Generated(std::mt19937& random)
{
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Simple3dsScene scene;
  scene.materials.resize(static_cast<std::size_t>(pick(3)));
  const int meshes = 1 + pick(2);
  for (int m = 0; m < meshes; ++m) {
    Simple3dsMesh mesh;
    const int vertices = 4 + pick(5);
    for (int v = 0; v < vertices; ++v)
      mesh.vertices.push_back({float(pick(3)) * 0.5f, float(pick(3)), float(pick(2)) * 0.25f});
    if (pick(3) == 0)
      for (int v = 0; v + pick(2) < vertices; ++v)
        mesh.uvs.push_back({float(pick(4)) * 0.25f, float(pick(4)) * 0.25f});
    const int faces = 1 + pick(40);
    for (int f = 0; f < faces; ++f) {
      Simple3dsFace face;
      if (!mesh.faces.empty() && pick(4) == 0) {
        // A copy of an earlier face, as it is or turned over.
        face = mesh.faces[static_cast<std::size_t>(pick(static_cast<int>(mesh.faces.size())))];
        if (pick(2) == 0)
          std::swap(face.b, face.c);
      } else {
        face.a = static_cast<std::uint16_t>(pick(vertices));
        face.b = static_cast<std::uint16_t>(pick(vertices));
        face.c = static_cast<std::uint16_t>(pick(vertices + (pick(20) == 0 ? 2 : 0)));
      }
      const int material = pick(static_cast<int>(scene.materials.size()) + 2);
      face.material = material == 0 ? Simple3dsNoMaterial : static_cast<std::uint16_t>(material - 1);
      mesh.faces.push_back(face);
    }
    scene.meshes.push_back(std::move(mesh));
  }
  return scene;
}

// Many faces on one edge, an edge askew in space: third corners around it,
// spread evenly (with mirrored ties and shared corners) or crowded into a
// few narrow bunches of nearly equal angles, in either winding.
Simple3dsScene Fan(std::mt19937& random, int faces, bool bunched)
{
  const double e[3] = {1.0, 0.3, 0.2};
  const double length = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
  const double a[3] = {e[0] / length, e[1] / length, e[2] / length};
  // Two directions square to the edge and to each other.
  double u[3] = {-a[1], a[0], 0.0};
  const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1]);
  u[0] /= ul, u[1] /= ul;
  const double w[3] = {a[1] * u[2] - a[2] * u[1], a[2] * u[0] - a[0] * u[2], a[0] * u[1] - a[1] * u[0]};

  Simple3dsScene scene;
  Simple3dsMesh mesh;
  mesh.vertices = {{0, 0, 0}, {float(e[0]), float(e[1]), float(e[2])}};
  const int corners = 1 + static_cast<int>(random() % 60);
  for (int k = 0; k < corners; ++k) {
    double r = 2.0 * 3.141592653589793 * k / corners;
    if (bunched)
      r = 2.0 * 3.141592653589793 * (k % 3) / 3 + 1e-4 * double(random() % 1000) / 1000.0;
    const double c = std::cos(r), sn = std::sin(r);
    mesh.vertices.push_back({float(e[0] / 2 + c * u[0] + sn * w[0]), float(e[1] / 2 + c * u[1] + sn * w[1]),
                             float(e[2] / 2 + c * u[2] + sn * w[2])});
  }
  for (int f = 0; f < faces; ++f) {
    Simple3dsFace face;
    const bool turned = random() % 2 == 0;
    face.a = turned ? 1 : 0;
    face.b = turned ? 0 : 1;
    face.c = static_cast<std::uint16_t>(2 + random() % static_cast<unsigned>(corners));
    mesh.faces.push_back(face);
  }
  scene.meshes.push_back(std::move(mesh));
  return scene;
}

class Script3DOracleTest : public GdlHostTest {
protected:
  std::vector<std::string> DataRows(const Simple3dsScene& scene, int smoothingAngle, bool removeDuplicates)
  {
    const std::vector<std::string> rows = Rows(Script3D(scene, smoothingAngle, removeDuplicates));
    const auto at = std::find(rows.begin(), rows.end(), "! 3D Datas");
    if (at == rows.end() || at + 1 == rows.end())
      return {};
    return std::vector<std::string>(at + 2, rows.end());
  }
};

TEST_F(Script3DOracleTest, BodiesAreRowForRowThoseOfThePlainWriter)
{
  std::mt19937 random(20261219);
  int manyClosed = 0, searches = 0;
  for (int round = 0; round < 460; ++round) {
    const Simple3dsScene scene = round < 400 ? Generated(random) : Fan(random, 300, round % 2 == 0);
    const int angle = std::array<int, 4>{45, 45, 30, 180}[static_cast<std::size_t>(round % 4)];
    const bool removeDuplicates = round % 7 == 0;
    PlainWriter plain(angle, removeDuplicates);
    const std::vector<std::string> expected = plain.Write(scene);
    manyClosed += plain.manyClosed;
    searches += plain.searches;
    const std::vector<std::string> written = DataRows(scene, angle, removeDuplicates);
    ASSERT_EQ(written.size(), expected.size()) << "round " << round;
    for (std::size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(written[i], expected[i]) << "round " << round << ", row " << i;
  }
  EXPECT_GT(manyClosed, 100);
  EXPECT_GT(searches, 500);
}

}  // namespace
