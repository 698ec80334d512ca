// The DXF reader's resolution of block references, which resolves a block's
// entities once, against the plain walk that visits them inside every INSERT.
#include <gtest/gtest.h>

#include <random>
#include "DxfTestSupport.h"

using namespace readers_test;

namespace {

// The plain resolution: every INSERT walks all entities of its block.
class PlainResolution {
public:
  // Works in place on the drawing and writes the same fields as the reader, so the drawing has to
  // be put back with Unresolve first.
  explicit PlainResolution(SimpleDxf::SimpleDxf& dxf) : dxf_(dxf) {}

  // Goes through the blocks in map order and then the drawing's own entities, and stops at the
  // first failure. The order decides which failure is met first and what is already filled in by
  // then, and both are compared.
  bool Run()
  {
    for (auto& entry : dxf_.blocks)
      for (SimpleDxf::Entity* entity : entry.second->entities)
        if (!Resolve(entity))
          return false;
    for (SimpleDxf::Entity* entity : dxf_.entities)
      if (!Resolve(entity))
        return false;
    return true;
  }
  std::string failure;

private:
  // Fills in one entity. For an INSERT it first resolves the block's entities, going down through
  // nested INSERTs, and then combines their flags. The visit state is set by the caller on
  // children only, so an entity that no INSERT reaches stays NotVisited.
  bool Resolve(SimpleDxf::Entity* entity)
  {
    if (entity->type == SimpleDxf::EntityInsert) {
      auto* insert = static_cast<SimpleDxf::Insert*>(entity);
      const auto found = dxf_.blocks.find(insert->blockName);
      if (found == dxf_.blocks.end()) {
        failure = "unknown reference";
        return false;
      }
      // Set before the children are visited, so the pointer stays even when one of them fails.
      insert->block = found->second;
      for (SimpleDxf::Entity* child : insert->block->entities) {
        // A child still being resolved means the walk has come back to it. If B0 holds an INSERT
        // of B0, the first call marks that INSERT as its own child, and the nested call finds the
        // mark and fails.
        if (child->visitState == SimpleDxf::BeingResolved) {
          failure = "Circular references!";
          return false;
        }
        if (child->visitState == SimpleDxf::NotVisited) {
          child->visitState = SimpleDxf::BeingResolved;
          if (!Resolve(child))
            return false;
          // Reached on success only: after a failure the entities on the path down stay
          // BeingResolved.
          child->visitState = SimpleDxf::Resolved;
        }
      }
      // The flags straight from the block's entities.
      for (const SimpleDxf::Entity* child : insert->block->entities) {
        // This needs a second loop, after all children have their final flags. is2D and is3D ask
        // for one such child, all2D and all3D for no other kind. An empty block therefore leaves
        // the first two false and the last two true.
        insert->is3D = insert->is3D || child->is3D;
        insert->is2D = insert->is2D || child->is2D;
        insert->all2D = insert->all2D && child->is2D;
        insert->all3D = insert->all3D && child->is3D;
      }
    } else {
      entity->FillProperties();
    }
    const auto layer = dxf_.tables->layers.find(entity->layerName);
    // An unknown layer is no failure; the pointer just stays null.
    if (layer != dxf_.tables->layers.end())
      entity->layer = layer->second;
    return true;
  }

  SimpleDxf::SimpleDxf& dxf_;
};

// What the resolution writes to one entity. Pointers can be compared as they are, because both
// snapshots come from the same drawing object.
struct Resolved {
  std::uint32_t visitState;
  bool is2D, is3D;
  const SimpleDxf::Layer* layer;
  const SimpleDxf::Block* block;
  bool all2D, all3D;
  // A field added to the struct has to be added here as well, or differences in it go unnoticed.
  bool operator==(const Resolved& o) const
  {
    return visitState == o.visitState && is2D == o.is2D && is3D == o.is3D && layer == o.layer && block == o.block &&
           all2D == o.all2D && all3D == o.all3D;
  }
};

// Every entity of the drawing, blocks first, in the order the resolution meets them.
std::vector<SimpleDxf::Entity*> AllEntities(const SimpleDxf::SimpleDxf& dxf)
{
  // Follows the lists and never an INSERT's block pointer, so it ends on drawings with cycles too.
  // The order is the same on every call, which lets two snapshots be compared by index.
  std::vector<SimpleDxf::Entity*> all;
  for (const auto& entry : dxf.blocks)
    all.insert(all.end(), entry.second->entities.begin(), entry.second->entities.end());
  all.insert(all.end(), dxf.entities.begin(), dxf.entities.end());
  return all;
}

std::vector<Resolved> Snapshot(const SimpleDxf::SimpleDxf& dxf)
{
  std::vector<Resolved> out;
  for (const SimpleDxf::Entity* e : AllEntities(dxf)) {
    // The last three values stay null and false for anything but an INSERT.
    Resolved r{e->visitState, e->is2D, e->is3D, e->layer, nullptr, false, false};
    if (e->type == SimpleDxf::EntityInsert) {
      auto* insert = static_cast<const SimpleDxf::Insert*>(e);
      r.block = insert->block;
      r.all2D = insert->all2D;
      r.all3D = insert->all3D;
    }
    out.push_back(r);
  }
  return out;
}

// Back to the state that reading leaves, before any resolution.
void Unresolve(SimpleDxf::SimpleDxf& dxf)
{
  for (SimpleDxf::Entity* e : AllEntities(dxf)) {
    e->visitState = SimpleDxf::NotVisited;
    e->is2D = e->is3D = false;
    e->layer = nullptr;
    if (e->type == SimpleDxf::EntityInsert) {
      auto* insert = static_cast<SimpleDxf::Insert*>(e);
      insert->block = nullptr;
      // These two start as true because the resolution only ever narrows them with "and".
      insert->all2D = insert->all3D = true;
    }
  }
}

// Blocks B0..B7 holding flat and slanted lines, texts and INSERTs of other blocks
// (of missing ones now and then), often nested, sometimes in a cycle.
std::string RandomDrawing(std::mt19937& random)
{
  auto pick = [&](unsigned n) { return static_cast<int>(random() % n); };
  auto entity = [&](int blocks) {
    switch (pick(6)) {
    case 0: return LineGroups(pick(2) ? "Veg" : "Ukjent", "0", "0", "0", "1", "1", "0");
    case 1: return LineGroups("Hus", "0", "0", "0", "1", "1", "2");
    case 2: return G("0", "TEXT") + G("8", "Hus") + G("1", "Tekst");
    // Half of the draws end here. One time in twenty the range is one wider: with 8 blocks the
    // index can then be 8, and no block B8 exists.
    default: return InsertOf("B" + std::to_string(pick(static_cast<unsigned>(blocks + (pick(20) == 0 ? 1 : 0)))),
                             pick(2) ? "Veg" : "Hus");
    }
  };
  const int blocks = 1 + pick(8);
  std::string blockText;
  for (int b = 0; b < blocks; ++b) {
    std::string body;
    // Two in three come from entity(), which may name this block or an earlier one and so close a
    // cycle. The others point one to three blocks further on, past the end for the last blocks: B3
    // of four can only reach B4 to B6, which are missing.
    for (int i = pick(5); i > 0; --i)
      body += pick(3) ? entity(blocks) : InsertOf("B" + std::to_string(b + 1 + pick(3)));  // deeper ones mostly
    blockText += Block("B" + std::to_string(b), body);
  }
  std::string entities;
  for (int i = pick(10); i > 0; --i)
    entities += entity(blocks);
  return Drawing(Section("TABLES", LayerTable({"Hus", "Veg"})) + Section("BLOCKS", blockText) +
                 Section("ENTITIES", entities));
}

TEST(DxfResolutionTest, ResolvingEachBlockOnceGivesWhatThePlainWalkGives)
{
  std::mt19937 random(2026);
  int failures = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomDrawing(random);
    SimpleDxf::SimpleDxf dxf;
    const bool loaded = LoadDxf(dxf, text);
    // The reader's results have to be copied before Unresolve wipes them and the plain walk writes
    // to the same entities.
    const std::vector<Resolved> ours = Snapshot(dxf);
    const std::string ourFailure = dxf.failureText;

    Unresolve(dxf);
    PlainResolution plain(dxf);
    const bool resolved = plain.Run();
    // The generated text is well formed, so a load can fail only in the resolution, and the two
    // results must agree.
    ASSERT_EQ(loaded, resolved) << text;
    ASSERT_EQ(ourFailure, plain.failure) << text;
    const std::vector<Resolved> expected = Snapshot(dxf);
    ASSERT_EQ(ours.size(), expected.size());
    for (std::size_t i = 0; i < ours.size(); ++i)
      ASSERT_TRUE(ours[i] == expected[i]) << "entity " << i << " of\n" << text;
    failures += loaded ? 0 : 1;
  }
  // Both outcomes occur often enough to be compared.
  EXPECT_GT(failures, 300);
  // The bounds are a tenth and nine tenths of the 3000 rounds.
  EXPECT_LT(failures, 2700);
}

TEST(DxfResolutionTest, ManyInsertsOfOneLargeBlockShareItsResolution)
{
  // Walking the block again for every INSERT would take 3000 x 3000 = 9 million visits.
  const int lines = 3000, inserts = 3000;
  std::string body;
  for (int i = 0; i < lines; ++i)
    body += LineGroups(i % 2 ? "Veg" : "Ukjent", "0", "0", "0", "1", "0", i == 7 ? "1" : "0");
  std::string entities;
  for (int i = 0; i < inserts; ++i)
    entities += InsertOf("Big", "Hus");
  SimpleDxf::SimpleDxf dxf;
  ASSERT_TRUE(LoadDxf(dxf, Drawing(Section("TABLES", LayerTable({"Hus", "Veg"})) +
                                   Section("BLOCKS", Block("Big", body)) + Section("ENTITIES", entities))));
  const SimpleDxf::Block* big = dxf.blocks.at("Big");
  ASSERT_EQ(dxf.entities.size(), static_cast<std::size_t>(inserts));
  for (const SimpleDxf::Entity* entity : dxf.entities) {
    auto* insert = static_cast<const SimpleDxf::Insert*>(entity);
    ASSERT_EQ(insert->block, big);
    ASSERT_TRUE(insert->is2D && insert->is3D);  // one line of the block is slanted
    ASSERT_FALSE(insert->all2D || insert->all3D);
    ASSERT_NE(insert->layer, nullptr);
  }
  for (std::size_t i = 0; i < big->entities.size(); ++i) {
    EXPECT_EQ(big->entities[i]->visitState, SimpleDxf::Resolved);
    // Odd lines lie on Veg, which the table has; even ones on Ukjent, which it lacks.
    EXPECT_EQ(big->entities[i]->layer != nullptr, i % 2 == 1) << i;
    EXPECT_EQ(big->entities[i]->is3D, i == 7) << i;
  }
}

}  // namespace
