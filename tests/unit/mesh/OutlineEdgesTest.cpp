// The outline of a scene seen from above.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "MeshCreator.h"

namespace {

Simple3dsMesh MeshOf(std::vector<Simple3dsVertex> vertices, std::vector<Simple3dsFace> faces)
{
  Simple3dsMesh mesh;
  mesh.vertices = std::move(vertices);
  mesh.faces = std::move(faces);
  return mesh;
}

Simple3dsFace Face(std::uint16_t a, std::uint16_t b, std::uint16_t c)
{
  Simple3dsFace f;
  f.a = a;
  f.b = b;
  f.c = c;
  return f;
}

std::string Text(const API_Coord3D& p)
{
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%g %g %g)", p.x, p.y, p.z);
  return buffer;
}

// The edges as sorted texts "from-to", so that the maps' order does not matter.
std::vector<std::string> Edges(const Simple3dsScene& scene)
{
  std::vector<std::string> out;
  for (const MeshEdge& e : CollectBoundingEdges(scene))
    out.push_back(Text(e.first) + "-" + Text(e.second));
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> Sorted(std::vector<std::string> v)
{
  std::sort(v.begin(), v.end());
  return v;
}

const Simple3dsVertex A = {0, 0, 0}, B = {1, 0, 0}, C = {1, 1, 0}, D = {0, 1, 0};

TEST(OutlineEdges, TwoUpwardTrianglesLoseTheirSharedEdge)
{
  Simple3dsScene scene;
  scene.meshes.push_back(MeshOf({A, B, C, D}, {Face(0, 1, 2), Face(0, 2, 3)}));
  EXPECT_EQ(Edges(scene), Sorted({"(0 0 0)-(1 0 0)", "(1 0 0)-(1 1 0)", "(1 1 0)-(0 1 0)", "(0 0 0)-(0 1 0)"}));
}

TEST(OutlineEdges, DownwardTriangleAndRepeatedTriangleArePassedOver)
{
  Simple3dsScene down;
  down.meshes.push_back(MeshOf({A, B, C, D}, {Face(0, 1, 2), Face(0, 3, 2)}));
  EXPECT_EQ(Edges(down), Sorted({"(0 0 0)-(1 0 0)", "(1 0 0)-(1 1 0)", "(0 0 0)-(1 1 0)"}));

  // The same triangle twice, once with its indices turned, counts once.
  Simple3dsScene twice;
  twice.meshes.push_back(MeshOf({A, B, C}, {Face(0, 1, 2), Face(1, 2, 0)}));
  EXPECT_EQ(Edges(twice), Sorted({"(0 0 0)-(1 0 0)", "(1 0 0)-(1 1 0)", "(0 0 0)-(1 1 0)"}));
}

TEST(OutlineEdges, PointsOfTheSameHundredthsAreOneKey)
{
  // The two triangles share an edge whose far end is given twice, a few
  // thousandths apart: the edge is counted twice and drops out.
  const Simple3dsVertex o = {0, 0, 0}, e = {5, 0, 0}, w = {-5, 1, 0};
  const Simple3dsVertex p1 = {1.001f, 2.002f, 3.003f}, p2 = {1.004f, 2.009f, 3.001f};
  Simple3dsScene scene;
  scene.meshes.push_back(MeshOf({o, e, p1, p2, w}, {Face(0, 1, 2), Face(0, 3, 4)}));
  const auto edges = CollectBoundingEdges(scene);
  EXPECT_EQ(edges.size(), 4u);
  for (const MeshEdge& edge : edges)
    EXPECT_FALSE(edge.first.x == 0.0 && edge.second.z > 3.0) << "the shared edge is no outline edge";
}

TEST(OutlineEdges, EdgeCountedUnderItsOtherEndIsCountedApart)
{
  // The second triangle runs the shared edge b-a while b is already a key of
  // its own: the edge is counted under b once and stays an outline edge twice.
  const Simple3dsVertex a = {0, 0, 0}, b = {5, 0, 0}, c = {5, 5, 0}, w = {2, -5, 0};
  Simple3dsScene scene;
  scene.meshes.push_back(MeshOf({a, b, c, w}, {Face(0, 1, 2), Face(1, 0, 3)}));
  EXPECT_EQ(Edges(scene), Sorted({"(0 0 0)-(5 0 0)", "(5 0 0)-(0 0 0)", "(0 0 0)-(5 5 0)", "(5 0 0)-(5 5 0)",
                                  "(0 0 0)-(2 -5 0)", "(5 0 0)-(2 -5 0)"}));
}

TEST(OutlineEdges, EmptyScenesBadIndicesAndFlatFaces)
{
  EXPECT_TRUE(CollectBoundingEdges(Simple3dsScene{}).empty());

  Simple3dsScene bad;
  bad.meshes.push_back(MeshOf({A, B, C}, {Face(0, 1, 3)}));
  bad.meshes.push_back(MeshOf({}, {}));
  EXPECT_TRUE(CollectBoundingEdges(bad).empty());

  // A face of zero area has no direction and counts as facing up.
  Simple3dsScene flat;
  flat.meshes.push_back(MeshOf({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, {Face(0, 1, 2)}));
  EXPECT_EQ(CollectBoundingEdges(flat).size(), 3u);
}

}  // namespace
