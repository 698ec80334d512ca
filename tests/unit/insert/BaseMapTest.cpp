// The base map drawn as 2D elements on layers named after the DXF layers.
#include <cmath>
#include <string>
#include "../readers/DxfTestSupport.h"
#include "BaseMap2D.h"
#include "InsertTestHost.h"

using namespace insert_test;
using readers_test::Block;
using readers_test::EntitiesDrawing;
using readers_test::G;
using readers_test::LineGroups;

namespace {

// The vertex count in group 90 is taken from the list, so the text stays consistent for the list
// it is given. In group 70 the tests pass 1 for a closed polyline and 0 for an open one.
std::string LwPolyline(const std::string& layer, int flags, const std::vector<std::pair<int, int>>& points)
{
  std::string text = G("0", "LWPOLYLINE") + G("8", layer) + G("90", std::to_string(points.size())) +
                     G("70", std::to_string(flags));
  // The vertices come last, as one 10/20 pair per point in list order, so the drawn coordinates
  // can be compared with the list by position.
  for (const auto& p : points)
    text += G("10", std::to_string(p.first)) + G("20", std::to_string(p.second));
  return text;
}

// Groups 41 and 42 ask for a scale of 5, which the drawing is expected to ignore: a block line
// from (0, 0) to (1, 0) inserted at (100, 200) must end at (101, 200), not (105, 200).
std::string Insert(const std::string& block, const std::string& layer, const std::string& x, const std::string& y)
{
  return G("0", "INSERT") + G("8", layer) + G("2", block) + G("10", x) + G("20", y) + G("30", "0") + G("41", "5") +
         G("42", "5");
}

// The fixture offers three ways into the drawing code. Draw takes the whole path from DXF text
// through a file, DrawOne hands over one entity and gives its count back, and DrawDrawing runs the
// command on a drawing built in memory. The last two allow entities that are awkward to express as
// DXF text, such as an insert without a block.
class BaseMap : public InsertHostTest {
protected:
  // Elements land on this layer when their entity has no layer name, so tests can tell it from
  // layers found or created by name.
  static constexpr int kBaseLayer = 4;  // "Drafting"

  void Draw(const std::string& dxf)
  {
    // The file is written before the call because Place2DElements receives a location, not text. A
    // second Draw in the same test reads its own new text from the same path.
    WriteFile(BaseMapFile(), dxf);
    Place2DElements(Loc(BaseMapFile()), kBaseLayer);
  }

  // Runs DrawEntity inside an undoable command, as the drawing does.
  int DrawOne(SimpleDxf::Entity* entity, API_Coord3D offset = {0, 0, 0})
  {
    // The command's own return value is a GSErrCode, so the count leaves the lambda through this
    // captured variable. It stays 0 if the lambda is not run.
    int result = 0;
    ACAPI_CallUndoableCommand("Placing TOLVANE elements", [&]() -> GSErrCode {
      result = DrawEntity(entity, kBaseLayer, offset);
      return NoError;
    });
    return result;
  }

  // This bypasses the file and the reader: the returned code is that of the undoable command, and
  // the tests expect NoError from it even when an entity stopped the drawing.
  GSErrCode DrawDrawing(const SimpleDxf::SimpleDxf& drawing)
  {
    return ACAPI_CallUndoableCommand("Placing TOLVANE elements", Draw2DElementsCommand(drawing, kBaseLayer));
  }

  // The host's coordinate arrays count from 1, so entry 0 is a placeholder and is left out. A
  // polyline with nCoords 4 has its points in entries 1 to 4.
  std::vector<API_Coord> Coords(const hostsim::StoredElement& e)
  {
    return std::vector<API_Coord>(e.memo.coords->begin() + 1, e.memo.coords->end());
  }
};

TEST_F(BaseMap, EveryKindBecomesItsElementOnItsLayerInOneUndoStep)
{
  // Eleven entities go in: five LINEs, three polylines, and one circle, arc, text and point each
  // would be twelve, less one since the LINEs number four; nine elements must come out.
  Draw(EntitiesDrawing(LineGroups("Veg", "1", "2", "0", "3", "4", "0") +
                       LwPolyline("Bygning", 1, {{0, 0}, {10, 0}, {10, 10}}) +
                       LwPolyline("Bygning", 0, {{0, 0}, {10, 0}, {10, 10}}) +
                       LwPolyline("Gjerde", 1, {{0, 0}, {7, 7}}) +
                       G("0", "CIRCLE") + G("8", "Tre") + G("10", "5") + G("20", "6") + G("40", "2.5") +
                       G("0", "ARC") + G("8", "Tre") + G("10", "1") + G("20", "1") + G("40", "3") + G("50", "90") +
                       G("51", "180") + G("0", "TEXT") + G("8", "Navn") + G("10", "8") + G("20", "9") +
                       G("1", "Storgata 1") + G("0", "POINT") + G("8", "Punkt") + G("10", "1") + G("20", "1") +
                       G("0", "LINE") + G("10", "0") + G("20", "0") + G("11", "1") + G("21", "1") +
                       LineGroups("DEFAULT", "0", "0", "0", "5", "5", "0") +
                       LineGroups("default", "0", "0", "0", "6", "6", "0")));
  // The streamed Alerts()[0] is evaluated only when the expectation fails, and then the list has
  // an entry to index.
  EXPECT_TRUE(Alerts().empty()) << Alerts()[0];

  ASSERT_EQ(Project().undoSteps.size(), 1u);
  EXPECT_EQ(Project().undoSteps[0].name, "Placing TOLVANE elements");
  // undoStep is the index of an element's step in undoSteps, so 0 throughout means that the single
  // step above holds all the elements.
  for (const hostsim::StoredElement& e : Project().elements)
    EXPECT_EQ(e.undoStep, 0);

  const auto lines = Elements(API_LineID);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(LayerName(lines[0]->record.header.layer), "Veg");
  EXPECT_EQ(lines[0]->record.line.begC, (API_Coord{1, 2}));
  EXPECT_EQ(lines[0]->record.line.endC, (API_Coord{3, 4}));
  // The DXF text gives no pen, so the line must keep the pen of the host's default line.
  EXPECT_EQ(lines[0]->record.line.pen, Project().elementDefaults[API_LineID].record.line.pen);
  EXPECT_EQ(LayerName(lines[1]->record.header.layer), "Gjerde");  // a closed polyline of two vertices
  EXPECT_EQ(lines[1]->record.line.endC, (API_Coord{7, 7}));
  EXPECT_EQ(lines[2]->record.header.layer, kBaseLayer);          // no layer name
  // The name is compared with its case: the line on "default" is drawn on a layer of that name,
  // while the one on "DEFAULT" is left out.
  EXPECT_EQ(LayerName(lines[3]->record.header.layer), "default");

  const auto polylines = Elements(API_PolyLineID);
  ASSERT_EQ(polylines.size(), 2u);
  // A closed polyline repeats its first vertex at the end, so three vertices make four
  // coordinates.
  EXPECT_EQ(polylines[0]->record.polyLine.poly.nCoords, 4);
  EXPECT_EQ(Coords(*polylines[0]),
            (std::vector<API_Coord>{{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
  // The list of contour ends starts with a 0 entry and then gives the index of the last
  // coordinate, here 4. It has to agree with nCoords, as the open polyline's 3 does below.
  EXPECT_EQ(*polylines[0]->memo.pends, (std::vector<Int32>{0, 4}));
  EXPECT_TRUE(polylines[0]->memo.parcs->empty());
  // The same three vertices without the closed flag are not repeated, so the count stays 3.
  EXPECT_EQ(polylines[1]->record.polyLine.poly.nCoords, 3);
  EXPECT_EQ(*polylines[1]->memo.pends, (std::vector<Int32>{0, 3}));

  const auto circles = Elements(API_CircleID);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->record.circle.origC, (API_Coord{5, 6}));
  EXPECT_EQ(circles[0]->record.circle.r, 2.5);
  const auto arcs = Elements(API_ArcID);
  ASSERT_EQ(arcs.size(), 1u);
  // DXF gives arc angles in degrees and the host takes radians: 90 becomes pi/2 and 180 becomes
  // pi.
  EXPECT_DOUBLE_EQ(arcs[0]->record.arc.begAng, M_PI / 2);
  EXPECT_DOUBLE_EQ(arcs[0]->record.arc.endAng, M_PI);
  const auto texts = Elements(API_TextID);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(*texts[0]->memo.textContent, "Storgata 1");
  EXPECT_EQ(texts[0]->record.text.loc, (API_Coord{8, 9}));
  EXPECT_TRUE(texts[0]->record.text.nonBreaking);
  EXPECT_EQ(texts[0]->record.text.anchor, 1);
  EXPECT_EQ(texts[0]->record.text.size, Project().elementDefaults[API_TextID].record.text.size);

  // The point made its layer and no element; "DEFAULT" made neither.
  EXPECT_NE(Project().FindAttributeByName(API_LayerID, "Punkt"), nullptr);
  EXPECT_EQ(Project().FindAttributeByName(API_LayerID, "DEFAULT"), nullptr);
  // Nine is four lines, two polylines, one circle, one arc and one text.
  EXPECT_EQ(Project().elements.size(), 9u);
}

TEST_F(BaseMap, InsertsDrawTheirBlocksAtTheSumOfTheirInsertionPoints)
{
  // "Gruppe" holds no line of its own, only an insert of "Kum" at (10, 20). This gives a nested
  // insert whose offset has to be added to the outer one.
  const std::string blocks = readers_test::Section("BLOCKS", Block("Kum", LineGroups("", "0", "0", "0", "1", "0", "0")) +
                                                   Block("Gruppe", Insert("Kum", "0", "10", "20")));
  Draw(readers_test::Drawing(blocks + readers_test::Section("ENTITIES", Insert("Kum", "DEFAULT", "100", "200") +
                                                              Insert("Gruppe", "0", "1000", "2000"))));
  EXPECT_TRUE(Alerts().empty());
  const auto lines = Elements(API_LineID);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->record.line.begC, (API_Coord{100, 200}));
  EXPECT_EQ(lines[0]->record.line.endC, (API_Coord{101, 200}));
  // The block's line has no layer name and so falls to the base layer. "DEFAULT" on the insert
  // does not suppress the block's content, unlike "DEFAULT" on a line itself.
  EXPECT_EQ(lines[0]->record.header.layer, kBaseLayer);
  // The nested offsets add up: 1000 + 10 and 2000 + 20 give (1010, 2020).
  EXPECT_EQ(lines[1]->record.line.begC, (API_Coord{1010, 2020}));
}

TEST_F(BaseMap, NearlyEqualEndsMakeNoLineButCount)
{
  SimpleDxf::Line shortLine;
  shortLine.start = {5, 5, 0};
  // The ends differ by 0.000009 in x and 0.000005 in y. Their distance is about 0.0000103, more
  // than the length of the line drawn below, so the ends are compared coordinate by coordinate and
  // not by distance.
  shortLine.end = {5.000009, 4.999995, 0};
  EXPECT_EQ(DrawOne(&shortLine), 1);
  SimpleDxf::Line line;
  line.start = {0, 0, 0};
  // A difference of 0.00001 in one coordinate is enough for a line.
  line.end = {1e-5, 0, 0};
  // The offset's z of 99 has no place in the 2D element; only 3 and 4 show up in begC.
  EXPECT_EQ(DrawOne(&line, {3, 4, 99}), 1);
  const auto lines = Elements(API_LineID);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->record.line.begC, (API_Coord{3, 4}));

  // A polyline without vertices and a lone vertex count as 0 and are silent: the single alert
  // expected at the end belongs to the entity of kind 99.
  SimpleDxf::Polyline empty;
  EXPECT_EQ(DrawOne(&empty), 0);
  SimpleDxf::Vertex vertex;
  EXPECT_EQ(DrawOne(&vertex), 0);
  SimpleDxf::Entity other(99);
  // A kind that cannot be drawn returns -1, which sets it apart from the 0 of an entity that
  // merely draws nothing.
  EXPECT_EQ(DrawOne(&other), -1);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"invalid 2D item"});
}

TEST_F(BaseMap, APolylineOfOneVertexIsHandedToTheHostAsOneCoordinate)
{
  SimpleDxf::Polyline polyline;
  polyline.kind = SimpleDxf::PolylineKindLWPolyline;
  polyline.vertices.push_back(new SimpleDxf::Vertex());
  // The result counts the attempt, not the success: it is 1 although the host refuses the polyline
  // and the refusal is reported.
  EXPECT_EQ(DrawOne(&polyline), 1);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Error while placing TOLVANE geometries: " +
                                               std::to_string(static_cast<int>(APIERR_BADPOLY))});
}

TEST_F(BaseMap, CoordinatesBeyondTheRangeOfADoubleReachNoElement)
{
  SimpleDxf::Line line;
  line.start = {1.7e308, 0, 0};
  line.end = {1.7e308, 1, 0};
  // Both ends are finite, but 1.7e308 + 1.7e308 exceeds the largest double, about 1.8e308, and
  // becomes infinite. The ends differ by 1 in y, so the line is not dropped as too short and its
  // failure has to be reported.
  EXPECT_EQ(DrawOne(&line, {1.7e308, 0, 0}), 1);
  EXPECT_TRUE(Elements(API_LineID).empty());
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Error while placing TOLVANE geometries: " +
                                               std::to_string(static_cast<int>(APIERR_BADPARS))});
}

TEST_F(BaseMap, StoppingFailuresEndTheWholeDrawing)
{
  struct Case {
    SimpleDxf::Entity* stopper;
    const char* report;
  };
  auto* insert = new SimpleDxf::Insert();  // its block never set
  auto* polyline = new SimpleDxf::Polyline();
  // The count alone makes this polyline a stopper: a default polyline without it returned 0
  // quietly in the test above.
  polyline->vertexCount = 2;
  for (const Case& c : {Case{insert, "No block in insert command"}, Case{polyline, "MVertices in 2D object."}}) {
    // The project outlives one pass of the loop, so elements and reports are cleared to let each
    // case count its own.
    Project().elements.clear();
    Project().reports.clear();
    SimpleDxf::SimpleDxf drawing;
    auto* before = new SimpleDxf::Line();
    before->end = {1, 1, 0};
    auto* after = new SimpleDxf::Line();
    after->end = {2, 2, 0};
    // The stopper stands between two lines to show both halves of the rule: what was drawn before
    // it stays, and what follows is not drawn.
    drawing.entities = {before, c.stopper, after};
    // The command still succeeds, so the line already drawn is kept; the failure shows only in the
    // alert.
    EXPECT_EQ(DrawDrawing(drawing), NoError);
    EXPECT_EQ(Elements(API_LineID).size(), 1u);
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.report});
  }
}

TEST_F(BaseMap, AnEntityOfAnotherKindStopsOnlyItsTopLevelEntity)
{
  SimpleDxf::SimpleDxf drawing;
  auto* line = new SimpleDxf::Line();
  line->end = {1, 1, 0};
  // The unknown entity comes first, so the one line found below proves that the drawing went on
  // after it. This is the difference from the failures in the test above, which end the drawing.
  drawing.entities = {new SimpleDxf::Entity(42), line};
  EXPECT_EQ(DrawDrawing(drawing), NoError);
  EXPECT_EQ(Elements(API_LineID).size(), 1u);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"invalid 2D item"});
}

TEST_F(BaseMap, ReferencesTheReaderCannotResolveDrawNothing)
{
  // The "Veg" line is complete and could be drawn, yet one unresolved block name keeps the whole
  // file from being drawn, without even an empty undo step.
  Draw(EntitiesDrawing(LineGroups("Veg", "0", "0", "0", "1", "1", "0") + Insert("Missing", "0", "0", "0")));
  EXPECT_EQ(Alerts(), std::vector<std::string>{"unknown reference"});
  EXPECT_TRUE(Project().elements.empty());
  EXPECT_TRUE(Project().undoSteps.empty());

  Draw("not a dxf");
  EXPECT_TRUE(Project().elements.empty());
  Place2DElements(Loc(Path("missing.dxf")), kBaseLayer);
  EXPECT_TRUE(Project().undoSteps.size() <= 1u);
}

TEST_F(BaseMap, ElementsTheHostRefusesAreReportedAndTheDrawingGoesOn)
{
  // The last argument limits the fault to one use: the first line is refused and the second is
  // created, which leaves one alert and one line.
  Faults().Set("create@19", APIERR_GENERAL, 1);
  Draw(EntitiesDrawing(LineGroups("", "0", "0", "0", "1", "1", "0") + LineGroups("", "0", "0", "0", "2", "2", "0")));
  EXPECT_EQ(Alerts(), std::vector<std::string>{"Error while placing TOLVANE geometries: " +
                                               std::to_string(static_cast<int>(APIERR_GENERAL))});
  EXPECT_EQ(Elements(API_LineID).size(), 1u);
}

TEST_F(BaseMap, LayersAreFoundByNameAndCreatedOnceUnderTheirFirst254Bytes)
{
  std::string body;
  // A thousand uses of one name must add a single layer. Points serve here because they create
  // their layer without making an element.
  for (int i = 0; i < 1000; ++i)
    body += G("0", "POINT") + G("8", "Kum") + G("10", "0") + G("20", "0");
  const std::string longName(300, 'L');
  body += G("0", "POINT") + G("8", longName) + G("10", "0") + G("20", "0");
  // The project already has layers of its own, so the test compares with the number before the
  // drawing. The two new ones are "Kum" and the shortened long name.
  const std::size_t layersBefore = Project().attributes[API_LayerID].size();
  Draw(EntitiesDrawing(body));
  EXPECT_EQ(Project().attributes[API_LayerID].size(), layersBefore + 2);
  EXPECT_NE(Project().FindAttributeByName(API_LayerID, longName.substr(0, 254)), nullptr);
  // Asking again for a name that exists must return the index of the existing layer.
  EXPECT_EQ(FindOrCreateLayer("Kum"), Project().FindAttributeByName(API_LayerID, "Kum")->record.header.index);
}

// Blocks that hold two inserts of the next block, `levels` deep, over one
// entity: 2^levels copies of it from a file of a few kilobytes.
std::string NestedBlocks(int levels, const std::string& leaf)
{
  // The blocks are written from the deepest to B0, so an insert refers to a block that already
  // stands earlier in the text.
  std::string blocks = Block("B" + std::to_string(levels), leaf);
  for (int i = levels - 1; i >= 0; --i) {
    const std::string next = "B" + std::to_string(i + 1);
    blocks += Block("B" + std::to_string(i), Insert(next, "0", "0", "0") + Insert(next, "0", "0", "0"));
  }
  // The separate "Veg" line adds one to the count, so four levels over a line make 16 + 1 = 17
  // elements.
  return readers_test::Drawing(readers_test::Section("BLOCKS", blocks) +
                               readers_test::Section("ENTITIES", LineGroups("Veg", "0", "0", "0", "1", "1", "0") +
                                                                     Insert("B0", "0", "0", "0")));
}

// The base map is counted, inserts expanded, before anything is drawn: one
// that is too large makes nothing at all.
struct SizeCase {
  const char* name;
  int levels;
  const char* leaf;             // "line" or "point"
  std::size_t lines;            // drawn
  const char* report;           // "" for none
};

class BaseMapSize : public BaseMap, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BaseMapSize, IsCountedBeforeTheDrawing)
{
  const SizeCase& c = GetParam();
  // The leaf is turned into a std::string first because == on two char pointers would compare
  // addresses, not text.
  const std::string leaf = std::string(c.leaf) == "line" ? LineGroups("", "0", "0", "0", "1", "0", "0")
                                                         : G("0", "POINT") + G("10", "0") + G("20", "0");
  Draw(NestedBlocks(c.levels, leaf));
  EXPECT_EQ(Elements(API_LineID).size(), c.lines);
  // A refused map must not leave an undo step behind, not even an empty one.
  EXPECT_EQ(Project().undoSteps.size(), c.lines > 0 ? 1u : 0u);
  // *c.report is the first character of the text, which is zero for "", so an empty report stands
  // for no alerts.
  EXPECT_EQ(Alerts(), *c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{});
}

// The element counts are 2^levels + 1: 2^23 + 1 = 8388609. 2^70 does not fit in 64 bits, so the
// count has to stop at 2^64 - 1; wrapped round, it would look small enough to draw. Points make no
// elements and need the second limit: 30 levels give 2^31 - 1 inserts, 2^30 points and the one
// line, together 3 * 2^30 = 3221225472 entities. The 23-level case exceeds both limits and must
// report the element count.
INSTANTIATE_TEST_SUITE_P(
    Limits, BaseMapSize,
    ::testing::Values(
        SizeCase{"Small", 4, "line", 17, ""},
        SizeCase{"TooManyElements", 23, "line", 0,
                 "The base map is not drawn: it would make 8388609 elements, more than 5000000."},
        SizeCase{"CountSaturates", 70, "line", 0,
                 "The base map is not drawn: it would make 18446744073709551615 elements, more than 5000000."},
        SizeCase{"TooManyEntitiesWithoutElements", 30, "point", 0,
                 "The base map is not drawn: its blocks repeat into 3221225472 entities, more than 10000000."}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(BaseMap, ABaseMapReadOnlyInPartIsDrawnAsFarAsReadAndReportedIncomplete)
{
  const std::string whole = EntitiesDrawing(LineGroups("Veg", "0", "0", "0", "1", "1", "0") +
                                            LineGroups("Veg", "0", "0", "0", "2", "2", "0") +
                                            LineGroups("Bygning", "0", "0", "0", "3", "3", "0"));
  // Cut inside the third line.
  Draw(whole.substr(0, whole.find("Bygning") + 10));
  // The two complete lines are drawn and the cut one is dropped, so a partial read gives elements
  // and an alert together.
  EXPECT_EQ(Elements(API_LineID).size(), 2u);
  EXPECT_EQ(Alerts(), std::vector<std::string>{"The base map (Alle data.dxf) could not be read to its end: it is "
                                               "drawn as far as it was read and is incomplete."});
}

}  // namespace
