// Meshes: the contours the host refuses as irregular, and the polygon service
// that cuts them into regular pieces with the numbers of their source points.
#include <algorithm>
#include "HostTestSupport.hpp"

using namespace hostsim_test;

namespace {

class HostMesh : public tolvane_test::TestHost {};

using Ring = std::vector<API_Coord>;

TEST_F(HostMesh, ContoursTheHostRefusesAsIrregular)
{
  struct Case {
    const char* what;
    Ring ring;
    GSErrCode expected;
  };
  // Each ring is written with its first point repeated at the end, since the host takes an open
  // one as irregular. Direction does not matter: the square passes both ways round.
  const Case cases[] = {
      {"a square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, NoError},
      {"clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, NoError},
      {"a collinear point on an edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, NoError},
      {"not closed", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, APIERR_IRREGULARPOLY},
      {"two distinct points", {{0, 0}, {10, 0}, {0, 0}, {10, 0}, {0, 0}}, APIERR_IRREGULARPOLY},
      {"a repeated point", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, APIERR_IRREGULARPOLY},
      {"no area", {{0, 0}, {5, 0}, {10, 0}, {0, 0}}, APIERR_IRREGULARPOLY},
      {"crossing edges", {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}, APIERR_IRREGULARPOLY},
      {"touching itself", {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}, {0, 0}}, APIERR_IRREGULARPOLY},
      {"folding back", {{0, 0}, {10, 0}, {5, 0}, {5, 10}, {0, 0}}, APIERR_IRREGULARPOLY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshRecord mesh(c.ring);
    EXPECT_EQ(mesh.Create(), c.expected);
  }
}

TEST_F(HostMesh, LevelPointsOutsideTheContourAreKept)
{
  // The second level point, (50, 50), lies far outside the 10 by 10 contour, yet both are stored.
  MeshRecord mesh({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{5, 5, 2}, {50, 50, 3}});
  ASSERT_EQ(mesh.Create(), NoError);
  EXPECT_EQ(Project().elements.at(0).memo.meshLevelCoords->size(), 2u);
}

// What the polygon service hands back. The list and the pieces in it belong to the caller, who
// must pass them to Release.
struct Pieces {
  Int32 count = 0;
  API_RegularizedPoly** list = nullptr;
};

// Asks for the ancestry too, which the tests need to trace a piece's points to the source contour.
// The request only borrows the memo's lists. A failure is an EXPECT because an ASSERT cannot be
// used in a function that returns a value.
Pieces Regularize(const API_ElementMemo& memo)
{
  API_RegularizedPoly request = {};
  request.coords = memo.coords;
  request.pends = memo.pends;
  request.parcs = memo.parcs;
  request.vertexIDs = memo.vertexIDs;
  request.needVertexAncestry = true;
  Pieces pieces;
  EXPECT_EQ(ACAPI_Goodies(APIAny_RegularizePolygonID, &request, &pieces.count, &pieces.list), NoError);
  return pieces;
}

// The pieces go first and the list last, because the pieces are reached through the list. With no
// pieces the loop does nothing, but the list handle is still freed.
void Release(Pieces& pieces)
{
  for (Int32 i = 0; i < pieces.count; ++i)
    EXPECT_EQ(ACAPI_Goodies(APIAny_DisposeRegularizedPolyID, &(*pieces.list)[i]), NoError);
  BMKillHandle(reinterpret_cast<GSHandle*>(&pieces.list));
}

// Creates a mesh over one piece's own lists, as the add-on does.
GSErrCode CreatePiece(API_Element element, const API_RegularizedPoly& piece)
{
  API_ElementMemo memo = {};
  memo.coords = piece.coords;
  memo.pends = piece.pends;
  memo.parcs = piece.parcs;
  memo.vertexIDs = piece.vertexIDs;
  // Entry 0 of the coordinates is unused, so the count is one less than the size and includes the
  // closing point: a triangle has 5 entries and n is 4.
  const Int32 n = static_cast<Int32>(List(piece.coords).size()) - 1;
  // One height per coordinate entry, the unused entry 0 included, so that both lists share their
  // index.
  memo.meshPolyZ = Handle(std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0));
  memo.meshLevelCoords = Handle(std::vector<API_MeshLevelCoord>{});
  memo.meshLevelEnds = Handle(std::vector<Int32>{});
  // The contour ends have an unused first entry as well: {0, 4} means one contour. The last
  // number, for arcs, is 0.
  element.mesh.poly = {n, static_cast<Int32>(List(piece.pends).size()) - 1, 0};
  element.mesh.levelLines = {0, 0};
  GSErrCode err = Undoable([&] { return ACAPI_Element_Create(&element, &memo); });
  // Only the three lists made here are freed. The other four still belong to the piece and go with
  // it in Release; freeing them here would release them twice.
  BMKillHandle(reinterpret_cast<GSHandle*>(&memo.meshPolyZ));
  BMKillHandle(reinterpret_cast<GSHandle*>(&memo.meshLevelCoords));
  BMKillHandle(reinterpret_cast<GSHandle*>(&memo.meshLevelEnds));
  return err;
}

TEST_F(HostMesh, ACrossingContourIsCutIntoRegularPiecesThatKnowTheirSourcePoints)
{
  // A bow-tie: its edges 1-2 and 3-4 cross at (5, 5), which belongs to no contour point.
  const Ring ring = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
  MeshRecord mesh(ring);
  ASSERT_EQ(mesh.Create(), APIERR_IRREGULARPOLY);
  // The refused mesh still holds its memo, and that is what gets cut.
  Pieces pieces = Regularize(mesh.memo);
  ASSERT_EQ(pieces.count, 2);
  std::vector<Int32> sources;
  for (Int32 i = 0; i < pieces.count; ++i) {
    const API_RegularizedPoly& piece = (*pieces.list)[i];
    std::vector<API_Coord> coords = List(piece.coords);
    std::vector<Int32> ancestry = List(piece.ancestry);
    ASSERT_EQ(coords.size(), 5u) << "three corners, closed, entry 0 unused";
    ASSERT_EQ(ancestry.size(), coords.size());
    EXPECT_EQ(coords[1].x, coords[4].x);
    EXPECT_EQ(List(piece.pends), (std::vector<Int32>{0, 4}));
    EXPECT_TRUE(List(piece.parcs).empty());
    for (std::size_t k = 1; k < coords.size(); ++k) {
      // Ancestry 0 marks a point that the cut made, here the crossing. Any other value is the
      // source point's number counted from 1, so 3 stands for ring[2], which is (10, 0).
      if (ancestry[k] == 0) {
        EXPECT_DOUBLE_EQ(coords[k].x, 5.0);
        EXPECT_DOUBLE_EQ(coords[k].y, 5.0);
      } else {
        const API_Coord& source = ring[static_cast<std::size_t>(ancestry[k] - 1)];
        EXPECT_EQ(coords[k].x, source.x);
        EXPECT_EQ(coords[k].y, source.y);
      }
      // The closing point repeats the first corner and is left out, so two triangles give six
      // sources: the crossing once for each piece and each of the four corners once.
      if (k < coords.size() - 1) sources.push_back(ancestry[k]);
    }
    EXPECT_EQ(CreatePiece(mesh.element, piece), NoError);
  }
  std::sort(sources.begin(), sources.end());
  EXPECT_EQ(sources, (std::vector<Int32>{0, 0, 1, 2, 3, 4}));
  // The live count falls to 0 on release, while the project's two totals keep counting what was
  // made and released.
  EXPECT_EQ(Host().LiveRegularizedPieces(), 2);
  Release(pieces);
  EXPECT_EQ(Host().LiveRegularizedPieces(), 0);
  EXPECT_EQ(Project().regularizedPieces, 2);
  EXPECT_EQ(Project().releasedPieces, 2);
}

TEST_F(HostMesh, APieceIsReleasedOnceAndTheNthPieceCanBeMadeToFail)
{
  // Two squares joined at one corner: two pieces.
  MeshRecord mesh({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}, {0, 0}});
  ASSERT_EQ(mesh.Create(), APIERR_IRREGULARPOLY);
  // Set after the whole contour was refused; the first piece then succeeds and the second gets the
  // error.
  Faults().Set("mesh-piece", APIERR_BADPOLY, 2);
  Pieces pieces = Regularize(mesh.memo);
  ASSERT_EQ(pieces.count, 2);
  EXPECT_EQ(CreatePiece(mesh.element, (*pieces.list)[0]), NoError);
  EXPECT_EQ(CreatePiece(mesh.element, (*pieces.list)[1]), APIERR_BADPOLY);
  // A plain copy of the record with the same handles, kept because Release frees the list it came
  // from. It lets the test name a piece that is already released.
  API_RegularizedPoly first = (*pieces.list)[0];
  Release(pieces);
  EXPECT_EQ(ACAPI_Goodies(APIAny_DisposeRegularizedPolyID, &first), APIERR_BADPARS) << "released twice";
}

TEST_F(HostMesh, ADegenerateContourGivesNoPiece)
{
  MeshRecord mesh({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
  ASSERT_EQ(mesh.Create(), APIERR_IRREGULARPOLY);
  Pieces pieces = Regularize(mesh.memo);
  EXPECT_EQ(pieces.count, 0);
  // Even without pieces the service gives a list handle, so the caller has something to free.
  EXPECT_NE(pieces.list, nullptr);
  Release(pieces);
  // When the service itself fails it leaves the list null and there is nothing to release. The
  // call is made directly because Regularize expects success.
  Faults().Set("repo", APIERR_SERVICEFAILED);
  API_RegularizedPoly request = {};
  request.coords = mesh.memo.coords;
  request.pends = mesh.memo.pends;
  Int32 count = 0;
  API_RegularizedPoly** list = nullptr;
  EXPECT_EQ(ACAPI_Goodies(APIAny_RegularizePolygonID, &request, &count, &list), APIERR_SERVICEFAILED);
  EXPECT_EQ(list, nullptr);
}

}  // namespace
