// The DXF reader: blocks, the eight entity types, resolution and the flat flags.
#include <gtest/gtest.h>

#include "DxfTestSupport.h"

using namespace readers_test;

namespace {

// Builds small drawings as text from pairs of group code and value, loads them with LoadDxf and
// checks the entities and blocks that come out. WithBlocks puts the given text into the BLOCKS and
// ENTITIES sections behind a layer table with Hus and, unless another name is given, Veg. The
// tests go from single entities to inserts resolved to blocks and layers, then to polylines with
// their vertex records and to the flat and slanted flags. Several of them put a LINE or POINT
// after a polyline, to show that the reader stopped at the right record.
std::string WithBlocks(const std::string& blocks, const std::string& entities, const std::string& layers = "")
{
  return Drawing(Section("TABLES", LayerTable({"Hus", layers.empty() ? "Veg" : layers})) + Section("BLOCKS", blocks) +
                 Section("ENTITIES", entities));
}

TEST(DxfEntitiesTest, EveryEntityTypeWithItsGroups)
{
  const std::string body =
      G("0", "LINE") + G("8", "Hus") + G("2", "ln") + G("10", "1") + G("20", "2") + G("30", "3") + G("11", "4") +
      G("21", "5") + G("31", "6") + G("210", "0") + G("220", "0") + G("230", "1") + G("62", "5") +  // colour: not kept
      G("0", "CIRCLE") + G("8", "Veg") + G("10", "7") + G("20", "8") + G("40", "2.5") + G("39", "0.1") +
      G("0", "ARC") + G("10", "1") + G("20", "1") + G("40", "3") + G("50", "90") + G("51", "180") + G("0", "POINT") +
      G("10", "9") + G("20", "9") + G("39", "1") + G("0", "TEXT") + G("8", "Hus") + G("10", "5") + G("20", "6") +
      G("40", "2") + G("1", "Storgata 1") + G("1", "Storgata 2") +  // a repeated code overwrites
      G("0", "INSERT") + G("2", "B") + G("10", "100") + G("20", "200") + G("41", "2") + G("0", "MTEXT") +
      G("8", "TEXT") + G("1", "not read");
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, WithBlocks(Block("B", ""), body)));
  // Seven records go in and six entities come out: MTEXT is passed over with its groups, also the
  // group 8 whose value is TEXT.
  ASSERT_EQ(dxf.entities.size(), 6u);

  auto* line = EntityAs<SimpleDxf::Line>(dxf, 0);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->type, SimpleDxf::EntityLine);
  EXPECT_EQ(line->name, "ln");
  EXPECT_EQ(line->end.z, 6.0);
  EXPECT_EQ(line->extrusion.z, 1.0);
  EXPECT_EQ(line->color, 0);
  ASSERT_NE(line->layer, nullptr);
  EXPECT_EQ(line->layer->name, "Hus");

  auto* circle = EntityAs<SimpleDxf::Circle>(dxf, 1);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->radius, 2.5);
  EXPECT_EQ(circle->thickness, 0.1);
  EXPECT_EQ(circle->center.y, 8.0);

  auto* arc = EntityAs<SimpleDxf::Arc>(dxf, 2);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->type, SimpleDxf::EntityArc);
  EXPECT_EQ(arc->startAngle, 90.0);
  EXPECT_EQ(arc->endAngle, 180.0);
  EXPECT_EQ(arc->layerName, "");  // no group 8
  // An entity without a layer name does not fail the load, so code that uses layer must expect a
  // null pointer.
  EXPECT_EQ(arc->layer, nullptr);

  auto* point = EntityAs<SimpleDxf::Point>(dxf, 3);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->thickness, 1.0);

  auto* text = EntityAs<SimpleDxf::Text>(dxf, 4);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Storgata 2");
  EXPECT_EQ(text->insertion.x, 5.0);
  // Both flags are false for a text, so a false is2D does not mean that an entity is 3D.
  EXPECT_FALSE(text->is2D);
  EXPECT_FALSE(text->is3D);

  auto* insert = EntityAs<SimpleDxf::Insert>(dxf, 5);
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->blockName, "B");
  // The insert points to the very object in dxf.blocks, not to a copy of the block.
  EXPECT_EQ(insert->block, dxf.blocks.at("B"));
  EXPECT_EQ(insert->scaleX, 2.0);
  EXPECT_EQ(insert->scaleY, 0.0);  // absent groups stay 0
  EXPECT_EQ(insert->scaleZ, 0.0);
}

TEST(DxfEntitiesTest, BlocksHoldTheirEntitiesAndPassOverOthers)
{
  // The skipped MTEXT has its own groups 8 and 10. If they were taken for the block's, its layer
  // would be Other and its base point's x 99.
  const std::string block = G("0", "BLOCK") + G("8", "BlockLayer") + G("2", "Tree") + G("70", "2") +
                            G("10", "1") + G("20", "2") + G("30", "3") + G("0", "MTEXT") + G("8", "Other") +
                            G("10", "99") + LineGroups("Veg", "0", "0", "0", "1", "0", "0") + G("0", "ENDBLK");
  SimpleDxf::SimpleDxf dxf;
  // The second Tree has two lines and the first only one, so the number of entities tells which
  // definition was kept and that the two were not merged.
  ASSERT_TRUE(LoadDxf(dxf, WithBlocks(block + Block("Tree", LineGroups("X", "0", "0", "0", "1", "0", "0") +
                                                                 LineGroups("X", "0", "0", "0", "1", "0", "0")),
                                      "")));
  ASSERT_EQ(dxf.blocks.size(), 1u);
  const SimpleDxf::Block& tree = *dxf.blocks.at("Tree");
  EXPECT_EQ(tree.layer, "BlockLayer");
  EXPECT_EQ(tree.flags, 2);
  EXPECT_EQ(tree.basePoint.x, 1.0);
  EXPECT_EQ(tree.basePoint.z, 3.0);
  ASSERT_EQ(tree.entities.size(), 1u);  // the first block of a name is kept
  EXPECT_EQ(tree.entities[0]->layerName, "Veg");
}

TEST(DxfEntitiesTest, NestedInsertsResolveTheirBlocksAndLayers)
{
  // A inserts B before B is defined, so a block name cannot be resolved at the moment the INSERT
  // is read.
  const std::string blocks = Block("A", InsertOf("B")) + Block("B", LineGroups("Veg", "0", "0", "0", "1", "1", "0"));
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, WithBlocks(blocks, InsertOf("A"))));
  auto* top = EntityAs<SimpleDxf::Insert>(dxf, 0);
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->block, dxf.blocks.at("A"));
  auto* inner = dynamic_cast<SimpleDxf::Insert*>(top->block->entities[0]);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->block, dxf.blocks.at("B"));
  const SimpleDxf::Entity* line = inner->block->entities[0];
  ASSERT_NE(line->layer, nullptr);
  EXPECT_EQ(line->layer->name, "Veg");
  // The flags come up through two levels: the flat line in B sets them for the insert in A, and
  // that insert sets them for the top one.
  EXPECT_TRUE(top->is2D);
  EXPECT_TRUE(top->all2D);
  EXPECT_FALSE(top->is3D);
  EXPECT_FALSE(top->all3D);
}

TEST(DxfEntitiesTest, ResolutionFailures)
{
  // Two of the cases have no entities at all and still fail, so references are also followed in
  // blocks that no entity inserts.
  const struct {
    const char* what;
    std::string blocks;
    std::string entities;
    const char* failure;
  } cases[] = {
      {"missing block", Block("A", ""), InsertOf("Missing"), "unknown reference"},
      {"missing block inside a block", Block("A", InsertOf("Missing")), "", "unknown reference"},
      {"block inserting itself", Block("A", InsertOf("A")), InsertOf("A"), "Circular references!"},
      {"two blocks inserting each other", Block("A", InsertOf("B")) + Block("B", InsertOf("A")), "",
       "Circular references!"},
  };
  for (const auto& c : cases) {
    SimpleDxf::SimpleDxf dxf;
    EXPECT_FALSE(LoadDxf(dxf, WithBlocks(c.blocks, c.entities))) << c.what;
    EXPECT_EQ(dxf.failureText, c.failure) << c.what;
  }
}

TEST(DxfEntitiesTest, DeepNestingResolvesWithoutExhaustingTheStack)
{
  // B0 inserts B1, ..., B99999 holds a line: a chain, not a cycle.
  const int depth = 100000;
  std::string blocks;
  // 64 characters a block is only an estimate that saves reallocations; the string still grows if
  // the text is longer.
  blocks.reserve(depth * 64);
  for (int i = 0; i < depth; ++i)
    blocks += Block("B" + std::to_string(i), i + 1 < depth ? InsertOf("B" + std::to_string(i + 1))
                                                           : LineGroups("Veg", "0", "0", "0", "1", "0", "0"));
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, WithBlocks(blocks, InsertOf("B0"))));
  auto* top = EntityAs<SimpleDxf::Insert>(dxf, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->is2D);
  const SimpleDxf::Entity* last = dxf.blocks.at("B" + std::to_string(depth - 1))->entities[0];
  // The layer of the innermost line is set, so resolution went through the whole chain down to
  // B99999.
  ASSERT_NE(last->layer, nullptr);

  // The same chain closed into a cycle at its far end.
  std::string cycle = blocks;
  const std::string lastLine = LineGroups("Veg", "0", "0", "0", "1", "0", "0");
  // The same arguments as in the loop give the same text, so rfind finds the only line, in the
  // last block. Without a match, replace would throw std::out_of_range.
  cycle.replace(cycle.rfind(lastLine), lastLine.size(), InsertOf("B0"));
  SimpleDxf::SimpleDxf circular;
  EXPECT_FALSE(LoadDxf(circular, WithBlocks(cycle, InsertOf("B0"))));
  EXPECT_EQ(circular.failureText, "Circular references!");
}

TEST(DxfEntitiesTest, PolylineWithVertexListAndSeqend)
{
  std::string body = G("0", "POLYLINE") + G("8", "Veg") + G("66", "1") + G("70", "1") + G("10", "0") +
                     G("20", "0") + G("30", "12.5");
  // The x of each vertex is its index, so vertices[3] having x = 3 confirms the order of the list.
  for (int i = 0; i < 4; ++i)
    body += G("0", "VERTEX") + G("8", "Veg") + G("10", std::to_string(i)) + G("20", "1") + G("70", "0");
  body += G("0", "SEQEND") + G("8", "Hus") + LineGroups("Veg", "0", "0", "0", "1", "0", "0");
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, WithBlocks("", body)));
  ASSERT_EQ(dxf.entities.size(), 2u);
  auto* polyline = EntityAs<SimpleDxf::Polyline>(dxf, 0);
  ASSERT_NE(polyline, nullptr);
  EXPECT_EQ(polyline->kind, SimpleDxf::PolylineKindPolyline);
  EXPECT_EQ(polyline->flags, 1);
  EXPECT_EQ(polyline->elevation.z, 12.5);
  ASSERT_EQ(polyline->vertices.size(), 4u);
  EXPECT_EQ(polyline->vertices[3]->point.x, 3.0);
  EXPECT_EQ(polyline->layerName, "Hus");  // the SEQEND's group 8 is read by the polyline
  EXPECT_TRUE(polyline->is2D);
  EXPECT_NE(EntityAs<SimpleDxf::Line>(dxf, 1), nullptr);
}

TEST(DxfEntitiesTest, PolylineVertexAndFaceArrays)
{
  // Groups 71 and 72 announce two vertices and one face. With these counts the records go into
  // vertexArray and faceArray, and the vertices list stays empty.
  std::string body = G("0", "POLYLINE") + G("70", "64") + G("71", "2") + G("72", "1");
  // 192 is 128 + 64. The two records with both bits end up as vertices, and the one with 128 alone
  // as a face.
  body += G("0", "VERTEX") + G("10", "1") + G("70", "192");
  body += G("0", "VERTEX") + G("10", "2") + G("70", "192");
  body += G("0", "VERTEX") + G("70", "128") + G("71", "1") + G("72", "-2");
  body += G("0", "SEQEND");
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, WithBlocks("", body)));
  auto* polyline = EntityAs<SimpleDxf::Polyline>(dxf, 0);
  ASSERT_NE(polyline, nullptr);
  EXPECT_EQ(polyline->vertexCount, 2);
  ASSERT_EQ(polyline->vertexArray.size(), 2u);
  EXPECT_EQ(polyline->vertexArray[1].point.x, 2.0);
  ASSERT_EQ(polyline->faceArray.size(), 1u);
  EXPECT_EQ(polyline->faceArray[0].faceIndices[0], 1);
  // The sign of an index is kept, and an index without a group has no value instead of 0.
  EXPECT_EQ(polyline->faceArray[0].faceIndices[1], -2);
  EXPECT_FALSE(polyline->faceArray[0].faceIndices[2].has_value());
  EXPECT_TRUE(polyline->vertices.empty());
  EXPECT_TRUE(polyline->is3D);  // its first vertex has bit 64
  EXPECT_TRUE(polyline->vertexArray[0].is3D);
}

TEST(DxfEntitiesTest, APolylineWithFacesButNoVertexCountEnds)
{
  // Group 72 without 71: the records go into the list instead of being met forever.
  std::string body = G("0", "POLYLINE") + G("72", "1");
  for (int i = 0; i < 3; ++i)
    body += G("0", "VERTEX") + G("10", std::to_string(i));
  body += G("0", "SEQEND") + G("0", "POINT");
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, WithBlocks("", body)));
  auto* polyline = EntityAs<SimpleDxf::Polyline>(dxf, 0);
  ASSERT_NE(polyline, nullptr);
  EXPECT_EQ(polyline->vertices.size(), 3u);
  EXPECT_EQ(polyline->faceArray.size(), 1u);
  EXPECT_NE(EntityAs<SimpleDxf::Point>(dxf, 1), nullptr);
}

TEST(DxfEntitiesTest, VertexRecordsEndAtTheNextEntity)
{
  // No SEQEND, and fewer VERTEX records than group 71 says: the LINE after them is kept.
  const std::string line = LineGroups("Veg", "0", "0", "0", "1", "0", "0");
  // The two rounds cover both ways of storing vertices: without counts the list, with counts the
  // arrays, here announced for 5 and 3 records when only two follow.
  for (const std::string& counts : {std::string(), G("71", "5") + G("72", "3")}) {
    std::string body = G("0", "POLYLINE") + counts + G("0", "VERTEX") + G("10", "1") + G("0", "VERTEX") +
                       G("10", "2") + line;
    SimpleDxf::SimpleDxf dxf;
    ASSERT_TRUE(LoadDxf(dxf, WithBlocks("", body)));
    ASSERT_EQ(dxf.entities.size(), 2u) << counts;
    EXPECT_NE(EntityAs<SimpleDxf::Line>(dxf, 1), nullptr);
  }
}

TEST(DxfEntitiesTest, CountsThatTheDataCannotHoldFailTheRead)
{
  // 2000000000 still fits in 32 signed bits and has to be refused by the size of the data;
  // 99999999999 does not even fit. Only the failed result is checked, not its text.
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"negative vertex count", G("0", "POLYLINE") + G("71", "-1")},
      {"vertex count beyond the data", G("0", "POLYLINE") + G("71", "2000000000")},
      {"face count beyond the data", G("0", "POLYLINE") + G("72", "99999999999")},
  };
  for (const auto& c : cases) {
    SimpleDxf::SimpleDxf dxf;
    EXPECT_FALSE(LoadDxf(dxf, WithBlocks("", c.body))) << c.what;
  }
  // Many polylines each claiming what the rest of the data could hold cannot make
  // more array records together than the data holds VERTEX records.
  std::string body;
  // Together the claims come to 2000 * 9000, or 18 million records, in a drawing without a single
  // VERTEX. A limit that looked at each polyline alone would not stop this.
  for (int i = 0; i < 2000; ++i)
    body += G("0", "POLYLINE") + G("71", "9000");
  body += std::string(100000, '\n');
  SimpleDxf::SimpleDxf dxf;
  EXPECT_FALSE(LoadDxf(dxf, WithBlocks("", body)));
}

// Group 90 acts as an upper limit on the vertices and not as a promise. A count that is too large
// still loads, unlike group 71 of a POLYLINE, and one that is too small leaves out the later
// vertices. A 10 starts a vertex and the 20 after it completes it.
TEST(DxfEntitiesTest, LightweightPolylineVerticesAreReadByGroupCode)
{
  const std::string line = LineGroups("Veg", "0", "0", "0", "1", "0", "0");
  const struct {
    const char* what;
    std::string groups;
    // The expected x and y. A vertex whose 20 is missing keeps y = 0, as in the cut case, where a
    // lone 10 of 9 gives {9, 0}.
    std::vector<std::pair<double, double>> vertices;
    // A 70 before or after the vertices sets the flags, one between them does not: with 1 in
    // between and 128 at the end, 128 is expected.
    std::int32_t flags;
  } cases[] = {
      {"three vertices", G("90", "3") + G("70", "1") + G("10", "1") + G("20", "2") + G("10", "3") + G("20", "4") +
                             G("10", "5") + G("20", "6"),
       {{1, 2}, {3, 4}, {5, 6}}, 1},
      {"no count", G("90", "0") + G("10", "1") + G("20", "2"), {}, 0},
      {"widths, bulges and identifiers around the coordinates",
       G("90", "2") + G("43", "0.5") + G("10", "1") + G("40", "0.25") + G("41", "9") + G("42", "0.5") + G("20", "2") +
           G("91", "7") + G("10", "3") + G("20", "4") + G("40", "1") + G("41", "2") + G("42", "-1"),
       {{1, 2}, {3, 4}}, 0},
      {"groups 8 and 70 between the vertices are passed over",
       G("90", "2") + G("10", "1") + G("20", "2") + G("8", "Other") + G("70", "1") + G("10", "3") + G("20", "4") +
           G("70", "128"),
       {{1, 2}, {3, 4}}, 128},
      {"a 20 before any 10 sets nothing", G("90", "1") + G("20", "9") + G("10", "1") + G("20", "2"), {{1, 2}}, 0},
      {"a count larger than the vertices", G("90", "5") + G("10", "1") + G("20", "2") + G("10", "3") + G("20", "4"),
       {{1, 2}, {3, 4}}, 0},
      {"a count beyond the data makes only the vertices read", G("90", "2147483647") + G("10", "1"), {{1, 0}}, 0},
      {"more vertices than the count: the first ones", G("90", "2") + G("10", "1") + G("20", "2") + G("10", "3") +
                                                           G("20", "4") + G("10", "5") + G("20", "6") +
                                                           G("10", "7") + G("20", "8"),
       {{1, 2}, {3, 4}}, 0},
      {"a count cut in the middle of a vertex", G("90", "3") + G("10", "7") + G("20", "8") + G("10", "9"),
       {{7, 8}, {9, 0}}, 0},
  };
  for (const auto& c : cases) {
    SimpleDxf::SimpleDxf dxf;
    ASSERT_TRUE(LoadDxf(dxf, WithBlocks("", G("0", "LWPOLYLINE") + G("8", "Veg") + c.groups + line))) << c.what;
    ASSERT_EQ(dxf.entities.size(), 2u) << c.what;
    auto* polyline = EntityAs<SimpleDxf::Polyline>(dxf, 0);
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->kind, SimpleDxf::PolylineKindLWPolyline);
    EXPECT_EQ(polyline->layerName, "Veg") << c.what;
    EXPECT_EQ(polyline->flags, c.flags) << c.what;
    ASSERT_EQ(polyline->vertices.size(), c.vertices.size()) << c.what;
    for (std::size_t i = 0; i < c.vertices.size(); ++i) {
      EXPECT_EQ(polyline->vertices[i]->point.x, c.vertices[i].first) << c.what;
      EXPECT_EQ(polyline->vertices[i]->point.y, c.vertices[i].second) << c.what;
      // No case gives a z for its vertices, so it stays 0.
      EXPECT_EQ(polyline->vertices[i]->point.z, 0.0);
    }
    // The LINE must survive in each case, also when the count asks for more vertices than there
    // are or leaves some unread.
    EXPECT_NE(EntityAs<SimpleDxf::Line>(dxf, 1), nullptr) << c.what;
  }
}

TEST(DxfEntitiesTest, FlatAndSlantedFlags)
{
  // is2D stands for more than level ends. A rise of 0.00001 still passes as flat, but a line with
  // an extrusion of 0, 0, 1 written out counts as 3D although both its ends have z = 0.
  const struct {
    const char* what;
    std::string entity;
    // The two flags are listed separately because they are not opposites: the text and the empty
    // polyline have neither.
    bool is2D;
    bool is3D;
  } cases[] = {
      {"flat line", LineGroups("", "0", "0", "0", "1", "1", "0"), true, false},
      {"rising line", LineGroups("", "0", "0", "0", "1", "1", "1"), false, true},
      {"line rising by eps", LineGroups("", "0", "0", "0", "1", "1", "0.00001"), true, false},
      {"line with an extrusion written out",
       LineGroups("", "0", "0", "0", "1", "1", "0") + G("210", "0") + G("220", "0") + G("230", "1"), false, true},
      {"circle", G("0", "CIRCLE") + G("40", "1"), true, false},
      {"tilted arc", G("0", "ARC") + G("220", "0.5"), false, true},
      {"point", G("0", "POINT") + G("10", "1"), true, false},
      {"text", G("0", "TEXT") + G("1", "t"), false, false},
      {"empty polyline", G("0", "LWPOLYLINE"), false, false},
      {"polyline of 3D vertices", G("0", "POLYLINE") + G("0", "VERTEX") + G("70", "32") + G("0", "SEQEND"), false,
       true},
  };
  for (const auto& c : cases) {
    SimpleDxf::SimpleDxf dxf;
    ASSERT_TRUE(LoadDxf(dxf, WithBlocks("", c.entity))) << c.what;
    ASSERT_EQ(dxf.entities.size(), 1u) << c.what;
    EXPECT_EQ(dxf.entities[0]->is2D, c.is2D) << c.what;
    EXPECT_EQ(dxf.entities[0]->is3D, c.is3D) << c.what;
  }
}

TEST(DxfEntitiesTest, InsertFlagsCombineTheBlocksEntities)
{
  // One line is level and the other rises by 5, so the block holds an entity of each kind.
  const std::string mixed = Block("Mixed", LineGroups("", "0", "0", "0", "1", "1", "0") +
                                               LineGroups("", "0", "0", "0", "1", "1", "5"));
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, WithBlocks(mixed + Block("Empty", ""), InsertOf("Mixed") + InsertOf("Mixed") +
                                                                  InsertOf("Empty"))));
  // The block is inserted twice to show that the second insert gets the same flags as the first.
  for (int i = 0; i < 2; ++i) {
    auto* insert = EntityAs<SimpleDxf::Insert>(dxf, static_cast<std::size_t>(i));
    // is2D and is3D say that the block has at least one entity of that kind, all2D and all3D that
    // it has no entity of another kind. A mixed block therefore has the first two and neither of
    // the others.
    EXPECT_TRUE(insert->is2D);
    EXPECT_TRUE(insert->is3D);
    EXPECT_FALSE(insert->all2D);
    EXPECT_FALSE(insert->all3D);
  }
  auto* empty = EntityAs<SimpleDxf::Insert>(dxf, 2);
  EXPECT_FALSE(empty->is2D);
  EXPECT_FALSE(empty->is3D);
  // In an empty block nothing contradicts either statement, so both hold. Code that needs flat
  // content must therefore ask is2D as well as all2D.
  EXPECT_TRUE(empty->all2D);
  EXPECT_TRUE(empty->all3D);
}

TEST(DxfEntitiesTest, EntityNamesUnderOtherCodesStartNothing)
{
  SimpleDxf::SimpleDxf dxf;
  // Only a group 0 starts a record. The names TEXT, LINE and POINT stand under 8, 2 and 1 and are
  // mere values of the skipped HATCH, while VERTEX and SEQEND mean nothing outside a polyline.
  ASSERT_TRUE(LoadDxf(dxf, WithBlocks("", G("0", "HATCH") + G("8", "TEXT") + G("2", "LINE") + G("1", "POINT") +
                                              G("0", "VERTEX") + G("0", "SEQEND") + G("0", "SOLID"))));
  EXPECT_TRUE(dxf.entities.empty());
}

}  // namespace
