// The mesh element step: settings, memo lists, orientation, outward shift,
// level numbering, and the regular pieces of a refused contour.
#include <cmath>
#include <string>
#include <vector>
#include "MeshHostFixture.h"
#include "PatchedHostTable.h"

using namespace mesh_test;

namespace {

using Contour = std::vector<API_Coord3D>;

const hostsim::StoredMemo& MemoOf(const hostsim::StoredElement* e) { return e->memo; }

// Compares whole lines, so the expected text has to include the error code's name at its end.
bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
  for (const std::string& line : lines)
    if (line == text)
      return true;
  return false;
}

class MeshElementTest : public MeshHostTest {
protected:
  // Every allocation of the step fails in turn: the step ends with -108 or the
  // host's code, and nothing is left allocated or unreleased. The last turn lies
  // beyond the step's allocations and must succeed.
  void ExpectEveryAllocationFailureHandled(const Contour& contour,
                                           const std::vector<API_Coord3D>& points, const std::vector<MeshEdge>& lines,
                                           std::vector<std::string>* seen)
  {
    // One baseline serves all turns, so a handle leaked in one turn shows at that turn and at
    // those after it.
    const Int64 handles = FrameworkHost::LiveHandleCount();
    // Has to exceed the number of allocations in the longest path tested, including a contour cut
    // into three pieces. If the step grows to 80 allocations or more, the check after the loop
    // fails and this value must rise.
    constexpr Int32 kBeyond = 80;
    int result = 0;
    for (Int32 nth = 1; nth <= kBeyond; ++nth) {
      // The debug output keeps growing across turns, so its size is noted here and only lines
      // written by this turn are collected below.
      const std::size_t debugBefore = Host().DebugOutput().size();
      FrameworkHost::FailAllocation(nth);
      result = CreateElement(contour, points, lines, 0.0);
      // Disarmed before anything else runs, so a failure the step never reached cannot hit the
      // checks or the next turn.
      FrameworkHost::FailAllocation(0);
      // Zero is accepted on every turn because the step's number of allocations is not known here:
      // once nth passes the last one, nothing fails any more.
      EXPECT_TRUE(result == 0 || result == -108 || result == APIERR_MEMFULL) << "allocation " << nth << ": " << result;
      EXPECT_EQ(FrameworkHost::LiveHandleCount(), handles) << "allocation " << nth;
      EXPECT_EQ(Host().LiveRegularizedPieces(), 0) << "allocation " << nth;
      for (std::size_t i = debugBefore; i < Host().DebugOutput().size(); ++i)
        seen->push_back(Host().DebugOutput()[i]);
    }
    // result still holds the outcome of the last turn. Without this check, a step with more
    // allocations than turns would pass with its later ones untried.
    EXPECT_EQ(result, 0) << "allocation " << kBeyond << " should lie beyond the step";
  }
};

TEST_F(MeshElementTest, TooFewPointsIsReportedAndAllocatesNothing)
{
  const Int64 handles = FrameworkHost::LiveHandleCount();
  EXPECT_EQ(CreateElement({{0, 0, 0}, {1, 0, 0}}, {}, {}, 0.0), APIERR_BADPARS);
  EXPECT_EQ(Reports(), std::vector<std::string>{"Not enough points"});
  // The report must also be flagged as an alert, not merely written to the report window.
  EXPECT_TRUE(Project().reports.back().alert);
  EXPECT_TRUE(Meshes().empty());
  EXPECT_EQ(FrameworkHost::LiveHandleCount(), handles);
}

TEST_F(MeshElementTest, SettingsOfTheMeshRecord)
{
  // Gives the current story a height of its own, so the level below shows the subtraction: 12.5 -
  // 3.0 = 9.5.
  Project().stories.front().level = 3.0;
  // Built here instead of leaving it to CreateElement, because the fill has to be changed. The
  // pens, layer and material expected below are the values Options sets, such as 61 for
  // fixedAttribute.
  MeshCreatorOptions o = Options({}, nullptr);
  o.fill = -2;
  ASSERT_EQ(CreateElement({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 0, 1}}, {}, {}, 12.5, &o), 0);
  ASSERT_EQ(Meshes().size(), 1u);
  const API_MeshType& m = Meshes()[0]->record.mesh;
  EXPECT_EQ(m.head.layer, 1);
  EXPECT_EQ(m.contPen, 61);
  EXPECT_EQ(m.levelPen, 61);
  EXPECT_EQ(m.sectContPen, 61);
  EXPECT_TRUE(m.useSectFillPen);
  EXPECT_EQ(m.sectFillPen, 61);
  EXPECT_EQ(m.topMat, 3);
  EXPECT_TRUE(m.useTopMatForSides);
  EXPECT_TRUE(m.showLevelLines);
  EXPECT_EQ(m.skirt, 0);
  EXPECT_DOUBLE_EQ(m.level, 9.5) << "the base height over the current story";
  EXPECT_EQ(m.fillPen, 5);
  EXPECT_EQ(m.fillBGPen, 6);
  EXPECT_EQ(m.fillInd, -2) << "widened with its sign";
  // Counts the closing point that repeats the first, but not the unused entry 0 of the memo list.
  EXPECT_EQ(m.poly.nCoords, 4);
  EXPECT_EQ(m.poly.nSubPolys, 1);
  EXPECT_EQ(m.poly.nArcs, 0);
  EXPECT_EQ(m.levelLines.nCoords, 0);
  EXPECT_EQ(m.levelLines.nSubLines, 0);
  EXPECT_DOUBLE_EQ(m.skirtLevel, 15.7);
  // Settings the step does not write keep the host's defaults.
  const API_MeshType& d = Project().elementDefaults.at(API_MeshID).record.mesh;
  EXPECT_EQ(m.ltypeInd, d.ltypeInd);
  EXPECT_EQ(m.smoothSurface, d.smoothSurface);
  // The name passed to the undoable command in the fixture becomes the name of the undo step.
  EXPECT_EQ(Project().undoSteps.back().name, "Placing TOLVANE mesh elements");
}

// The expected lists leave out entry 0, so item i here is compared with entry i + 1 of the memo.
// The tolerance covers coordinates only; heights are moved between entries but never recalculated,
// so they must match exactly.
struct OrientationCase {
  const char* what;
  Contour contour;
  std::vector<API_Coord> coords;  // entries 1 to n as stored
  std::vector<double> heights;    // entries 1 to n as stored
  double tolerance;
};

// GoogleTest finds this by argument lookup and prints the case's text in failure messages instead
// of raw bytes.
void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.what; }

class Orientation : public MeshElementTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(Orientation, CounterClockwiseAndShiftedOutward)
{
  const OrientationCase& c = GetParam();
  ASSERT_EQ(CreateElement(c.contour, {}, {}, 0.0), 0);
  ASSERT_EQ(Meshes().size(), 1u);
  const hostsim::StoredMemo& memo = MemoOf(Meshes()[0]);
  // One more than the points given, since the memo lists count from 1 and entry 0 is a
  // placeholder. Asserted first because the loop below indexes up to the last entry.
  ASSERT_EQ(memo.coords->size(), c.coords.size() + 1);
  ASSERT_EQ(memo.meshPolyZ->size(), c.heights.size() + 1);
  for (std::size_t i = 0; i < c.coords.size(); ++i) {
    EXPECT_NEAR((*memo.coords)[i + 1].x, c.coords[i].x, c.tolerance) << "entry " << i + 1;
    EXPECT_NEAR((*memo.coords)[i + 1].y, c.coords[i].y, c.tolerance) << "entry " << i + 1;
    // Heights must travel with their points: when the clockwise square is reversed, 1 to 5 is
    // stored as 5 to 1.
    EXPECT_EQ((*memo.meshPolyZ)[i + 1], c.heights[i]) << "entry " << i + 1;
  }
  // Entry 0 is zero and entry 1 is the index of the last point of the single contour, so a closed
  // square gives {0, 5}.
  EXPECT_EQ(*memo.pends, (std::vector<Int32>{0, static_cast<Int32>(c.coords.size())}));
  EXPECT_TRUE(memo.parcs->empty());
}

// Shared by both square cases: the clockwise corners read backwards are the same sequence as the
// counter-clockwise ones, so only the heights tell the cases apart. Each corner lies 0.01 further
// out on both axes, and the closing point must move exactly as the first does.
const std::vector<API_Coord> kShiftedSquare = {
    {-0.01, -0.01}, {10.01, -0.01}, {10.01, 10.01}, {-0.01, 10.01}, {-0.01, -0.01}};

// Cases are named by their index because GoogleTest allows only letters, digits and underscores in
// test names, and the descriptions contain spaces. The triangle's wider tolerance is there because
// its expected corners are written unshifted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Orientation,
    ::testing::Values(
        OrientationCase{"clockwise square is reversed",
                        {{0, 0, 1}, {0, 10, 2}, {10, 10, 3}, {10, 0, 4}, {0, 0, 5}},
                        kShiftedSquare,
                        {5, 4, 3, 2, 1},
                        1e-9},
        OrientationCase{"counter-clockwise square is kept",
                        {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}, {0, 0, 5}},
                        kShiftedSquare,
                        {1, 2, 3, 4, 5},
                        1e-9},
        // Entries 1 to 4 come out as 4, 3, 2, 1, each corner moved a little out.
        OrientationCase{"clockwise triangle is reversed whole",
                        {{0, 0, 1}, {0, 10, 2}, {10, 0, 3}, {0, 0, 4}},
                        {{0, 0}, {10, 0}, {0, 10}, {0, 0}},
                        {4, 3, 2, 1},
                        0.02}),
    [](const ::testing::TestParamInfo<OrientationCase>& info) { return std::to_string(info.index); });

TEST_F(MeshElementTest, RepeatedPointKeepsCoordinatesFinite)
{
  // The host refuses the repeated point; its piece still has finite corners
  // that lie just outside the square.
  ASSERT_EQ(CreateElement({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, {}, {}, 0.0), 0);
  ASSERT_EQ(Meshes().size(), 1u);
  // Points 2 and 3 coincide, so the edge between them has length zero and gives no direction to
  // shift along; dividing by that length would yield values that are not finite. The loop includes
  // entry 0, which has to meet the same bounds.
  for (const API_Coord& c : *MemoOf(Meshes()[0]).coords) {
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
    // Centred on the square's middle, this allows x from -0.03 to 10.03; the next line does the
    // same for y.
    EXPECT_LE(std::fabs(c.x - 5.0), 5.0 + 0.03);
    EXPECT_LE(std::fabs(c.y - 5.0), 5.0 + 0.03);
  }
}

TEST_F(MeshElementTest, LevelLinesFirstThenPointsNumberedFromOne)
{
  const Contour square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  // Every end has its expected place in the list as its coordinates, so comparing a coordinate
  // with i + 1 checks the order as well as the values.
  const std::vector<MeshEdge> lines = {{{1, 1, 1}, {2, 2, 2}}, {{3, 3, 3}, {4, 4, 4}}};
  const std::vector<API_Coord3D> points = {{5, 5, 5}};
  ASSERT_EQ(CreateElement(square, points, lines, 0.0), 0);
  const hostsim::StoredElement* mesh = Meshes().at(0);
  EXPECT_EQ(mesh->record.mesh.levelLines.nCoords, 5);
  // Two lines and one point: a single point counts as a sub-line of its own.
  EXPECT_EQ(mesh->record.mesh.levelLines.nSubLines, 3);
  const auto& coords = *mesh->memo.meshLevelCoords;
  ASSERT_EQ(coords.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(coords[i].vertexID, static_cast<Int32>(i + 1));
    EXPECT_EQ(coords[i].c.x, static_cast<double>(i + 1)) << "lines' ends in order, then the point";
    EXPECT_EQ(coords[i].c.z, static_cast<double>(i + 1));
  }
  // Running end positions counted from 1, without a leading zero entry: the lines end at 2 and 4,
  // and the lone point at 5.
  EXPECT_EQ(*mesh->memo.meshLevelEnds, (std::vector<Int32>{2, 4, 5}));
}

// --- Regular pieces of a refused contour ---------------------------------

// Crosses itself once: two triangles meeting at (5, 5).
const Contour kBowTie = {{0, 0, 1}, {10, 10, 2}, {10, 0, 3}, {0, 10, 4}, {0, 0, 1}};
// Crosses itself twice: a triangle, a diamond and a triangle.
const Contour kTwoTwists = {{0, 0, 1}, {10, 10, 2}, {20, 0, 3}, {20, 10, 4}, {10, 0, 5}, {0, 10, 6}, {0, 0, 1}};

// The height that the piece point at c must have: that of the contour point it
// came from (as shifted into the first memo), or 0 for a point the service added.
double ExpectedHeight(const API_Coord& c, const Contour& contour)
{
  // The margin of 0.05 is wider than the outward shift and far narrower than the distance between
  // contour points. The repeated first point matches at its first occurrence, which has the same
  // height as the last.
  for (const API_Coord3D& p : contour)
    if (std::fabs(p.x - c.x) < 0.05 && std::fabs(p.y - c.y) < 0.05)
      return p.z;
  // Zero is unambiguous for the contours tested here, whose own heights start at 1.
  return 0.0;
}

TEST_F(MeshElementTest, IrregularContourBecomesPiecesWithHeightsByContourNumber)
{
  const std::vector<MeshEdge> lines = {{{1, 1, 1}, {2, 2, 2}}, {{3, 3, 3}, {4, 4, 4}}};
  const std::vector<API_Coord3D> points = {{5, 5, 5}};
  const Int64 handles = FrameworkHost::LiveHandleCount();
  ASSERT_EQ(CreateElement(kBowTie, points, lines, 0.0), 0);
  const auto meshes = Meshes();
  ASSERT_EQ(meshes.size(), 2u);
  int added = 0;
  for (const hostsim::StoredElement* mesh : meshes) {
    const auto& coords = *mesh->memo.coords;
    const auto& heights = *mesh->memo.meshPolyZ;
    // nCoords leaves out entry 0, so the stored list is one longer.
    ASSERT_EQ(static_cast<Int32>(coords.size()), mesh->record.mesh.poly.nCoords + 1);
    ASSERT_EQ(heights.size(), coords.size());
    for (std::size_t k = 1; k < coords.size(); ++k) {
      // Looked up by position, independently of the point numbers the step itself works with. At
      // the bow tie's crossing near (5, 5) no contour point matches, so the height must be 0.
      const double expected = ExpectedHeight(coords[k], kBowTie);
      EXPECT_EQ(heights[k], expected) << "piece point " << k << " at " << coords[k].x << ", " << coords[k].y;
      if (expected == 0.0)
        ++added;
    }
    // In a piece the point comes first, then the lines.
    const auto& level = *mesh->memo.meshLevelCoords;
    // Each piece carries the full set of level points, not a share of it: both triangles hold all
    // five.
    ASSERT_EQ(level.size(), 5u);
    EXPECT_EQ(level[0].c.x, 5.0);
    EXPECT_EQ(level[1].c.x, 1.0);
    EXPECT_EQ(level[4].c.x, 4.0);
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_EQ(level[i].vertexID, static_cast<Int32>(i + 1));
    // The lone point ends at 1 and the two lines at 3 and 5, where an unbroken contour with the
    // same input gives {2, 4, 5}.
    EXPECT_EQ(*mesh->memo.meshLevelEnds, (std::vector<Int32>{1, 3, 5}));
    EXPECT_EQ(mesh->record.mesh.levelLines.nCoords, 5);
    EXPECT_EQ(mesh->record.mesh.levelLines.nSubLines, 3);
  }
  EXPECT_GT(added, 0) << "the crossing is a point the service added";
  EXPECT_EQ(Host().LiveRegularizedPieces(), 0);
  EXPECT_EQ(Project().regularizedPieces, Project().releasedPieces);
  EXPECT_EQ(FrameworkHost::LiveHandleCount(), handles);
  // The host's refusal of the whole contour must stay silent when the pieces succeed.
  EXPECT_TRUE(Host().DebugOutput().empty());
}

// failingPiece counts from 1, and debug is the complete expected output in order, not a selection.
struct PieceFailureCase {
  const char* what;
  Int32 failingPiece;
  GSErrCode code;
  std::vector<std::string> debug;
};

void PrintTo(const PieceFailureCase& c, std::ostream* os) { *os << c.what; }

class PieceFailure : public MeshElementTest, public ::testing::WithParamInterface<PieceFailureCase> {};

TEST_P(PieceFailure, EarlierPiecesStayLaterOnesAreNotTried)
{
  const PieceFailureCase& c = GetParam();
  Host().GetFaults().Set("mesh-piece", c.code, c.failingPiece);
  const Int64 handles = FrameworkHost::LiveHandleCount();
  EXPECT_EQ(CreateElement(kTwoTwists, {}, {}, 0.0), c.code);
  // With the second piece failing, one mesh stays; with the first failing, none does.
  EXPECT_EQ(Meshes().size(), static_cast<std::size_t>(c.failingPiece - 1));
  EXPECT_EQ(Project().regularizedPieces, 3);
  EXPECT_EQ(Project().releasedPieces, 3) << "every piece goes back, tried or not";
  EXPECT_EQ(FrameworkHost::LiveHandleCount(), handles);
  EXPECT_EQ(Host().DebugOutput(), c.debug);
  // One beep goes with each debug line.
  EXPECT_EQ(Host().BeepCount(), static_cast<Int32>(c.debug.size()));
}

// The line about the pieces appears when the first piece is irregular or when a piece fails with
// another code. An irregular third piece leaves only the closing line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PieceFailure,
    ::testing::Values(
        PieceFailureCase{"second piece fails",
                         2,
                         APIERR_BADPARS,
                         {"ACAPI_Element_Create (mesh) pieces: APIERR_BADPARS",
                          "ACAPI_Element_Create (mesh): APIERR_BADPARS"}},
        PieceFailureCase{"first piece irregular",
                         1,
                         APIERR_IRREGULARPOLY,
                         {"ACAPI_Element_Create (mesh) pieces: APIERR_IRREGULARPOLY",
                          "ACAPI_Element_Create (mesh): APIERR_IRREGULARPOLY"}},
        PieceFailureCase{"later piece irregular is told once",
                         3,
                         APIERR_IRREGULARPOLY,
                         {"ACAPI_Element_Create (mesh): APIERR_IRREGULARPOLY"}}),
    [](const ::testing::TestParamInfo<PieceFailureCase>& info) { return std::to_string(info.index); });

// While it lives, 'REPO' numbers the first two points of the first piece as
// contour points that do not exist.
class BadPointNumbers : public tolvane_test::PatchedHostTable {
public:
  BadPointNumbers()
  {
    Slots().goodiesRegularize = [](const API_RegularizedPoly* request, Int32* count,
                                   API_RegularizedPoly*** pieces) -> GSErrCode {
      // The host's own function runs first, so the pieces are real and only their numbering is
      // altered afterwards.
      const GSErrCode err = Original()->goodiesRegularize(request, count, pieces);
      // The numbers are overwritten only if a first piece with an ancestry list exists. Of the two
      // values, 1000 lies above the bow tie's numbers 1 to 5 and -4 below them, so both ends of
      // the range check are exercised.
      if (err == NoError && *count > 0 && (**pieces)[0].ancestry != nullptr) {
        (*(**pieces)[0].ancestry)[1] = 1000;
        (*(**pieces)[0].ancestry)[2] = -4;
      }
      return err;
    };
    Install();
  }
};

TEST_F(MeshElementTest, PointNumberBeyondTheContourGivesHeightZero)
{
  {
    BadPointNumbers bad;
    // Unknown numbers must not make the step fail; they only cost the points their heights.
    ASSERT_EQ(CreateElement(kBowTie, {}, {}, 0.0), 0);
  }
  ASSERT_FALSE(Meshes().empty());
  const auto& heights = *Meshes()[0]->memo.meshPolyZ;
  // Entry 0 and the two renumbered points have to exist before they are read.
  ASSERT_GE(heights.size(), 3u);
  // The bow tie's heights run from 1 to 4, so a zero cannot have been taken from a neighbouring
  // contour point.
  EXPECT_EQ(heights[1], 0.0);
  EXPECT_EQ(heights[2], 0.0);
  EXPECT_EQ(Host().LiveRegularizedPieces(), 0);
}

// While it lives, 'REPO' tells of its pieces but hands an empty list.
class EmptyPieceList : public tolvane_test::PatchedHostTable {
public:
  EmptyPieceList()
  {
    Slots().goodiesRegularize = [](const API_RegularizedPoly* request, Int32* count,
                                   API_RegularizedPoly*** pieces) -> GSErrCode {
      const GSErrCode err = Original()->goodiesRegularize(request, count, pieces);
      if (err == NoError && *pieces != nullptr) {
        // The pieces own memory of their own, so each is disposed before the list holding them is
        // killed; otherwise they would still count as live at the end of the test.
        for (Int32 i = 0; i < *count; ++i)
          Original()->goodiesDisposeRegularized(&(**pieces)[i]);
        GSHandle list = reinterpret_cast<GSHandle>(*pieces);
        // Works on a local copy of the handle, so *pieces still refers to freed memory until the
        // next statement replaces it. The count is left unchanged, so only the size of the new
        // handle tells that the list is empty.
        BMKillHandle(&list);
        *pieces = reinterpret_cast<API_RegularizedPoly**>(BMAllocateHandle(0, ALLOCATE_CLEAR, 0));
      }
      return err;
    };
    Install();
  }
};

TEST_F(MeshElementTest, RegularisationWithoutPiecesIsAFailure)
{
  const Int64 handles = FrameworkHost::LiveHandleCount();
  // Four times the same point: refused, and nothing regular is left of it.
  EXPECT_EQ(CreateElement({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, {}, {}, 0.0), APIERR_IRREGULARPOLY);
  {
    EmptyPieceList empty;
    // The code returned is that of the original refusal, although the regularising call itself
    // reported success.
    EXPECT_EQ(CreateElement(kBowTie, {}, {}, 0.0), APIERR_IRREGULARPOLY);
  }
  EXPECT_TRUE(Meshes().empty());
  EXPECT_EQ(Host().LiveRegularizedPieces(), 0);
  EXPECT_EQ(FrameworkHost::LiveHandleCount(), handles);
}

TEST_F(MeshElementTest, HostFailuresEndTheStepWithTheirCode)
{
  const Contour square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  const Int64 handles = FrameworkHost::LiveHandleCount();

  Host().GetFaults().Set("get-defaults", APIERR_BADID);
  EXPECT_EQ(CreateElement(square, {}, {}, 0.0), APIERR_BADID);
  // Checked before the next fault, because the output accumulates; it also lets the comparison
  // after the create fault demand exactly one line.
  EXPECT_TRUE(Host().DebugOutput().empty());
  // Faults stay set until cleared, so each one is removed to let the next act alone.
  Host().GetFaults().ClearAll();

  Host().GetFaults().Set("create", APIERR_NOTEDITABLE);
  EXPECT_EQ(CreateElement(square, {}, {}, 0.0), APIERR_NOTEDITABLE);
  EXPECT_EQ(Host().DebugOutput(), std::vector<std::string>{"ACAPI_Element_Create (mesh): APIERR_NOTEDITABLE"});
  Host().GetFaults().ClearAll();

  Host().GetFaults().Set("repo", APIERR_SERVICEFAILED);
  // The bow tie is needed here: the regularising service is called only after the host refuses a
  // contour, which the square never causes.
  EXPECT_EQ(CreateElement(kBowTie, {}, {}, 0.0), APIERR_SERVICEFAILED);
  Host().GetFaults().ClearAll();

  // Without story settings the mesh lies at the base height.
  Host().GetFaults().Set("gsto", APIERR_GENERAL);
  EXPECT_EQ(CreateElement(square, {}, {}, 4.0), 0);
  EXPECT_DOUBLE_EQ(Meshes().back()->record.mesh.level, 4.0);

  // Only the last of the four attempts left a mesh; the three failed ones stored nothing.
  EXPECT_EQ(Meshes().size(), 1u);
  EXPECT_EQ(FrameworkHost::LiveHandleCount(), handles);
}

TEST_F(MeshElementTest, MemoryFailuresGiveMinus108AndReleaseEverything)
{
  const Contour square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  std::vector<std::string> seen;
  // One point and one line are passed so that the level lists are allocated too and their failures
  // are reached.
  ExpectEveryAllocationFailureHandled(square, {{5, 5, 5}}, {{{1, 1, 1}, {2, 2, 2}}}, &seen);
  EXPECT_TRUE(Contains(seen, "Not enough memory to create mesh polygon data: APIERR_MEMFULL"));
  EXPECT_TRUE(Contains(seen, "Not enough memory to create mesh vertex data: APIERR_MEMFULL"));

  // Without this, the message left from the square would satisfy the check for the pieces.
  seen.clear();
  ExpectEveryAllocationFailureHandled(kTwoTwists, {{5, 5, 5}}, {{{1, 1, 1}, {2, 2, 2}}}, &seen);
  EXPECT_TRUE(Contains(seen, "Not enough memory to create mesh vertex data: APIERR_MEMFULL"))
      << "a piece's own lists";
}

}  // namespace
