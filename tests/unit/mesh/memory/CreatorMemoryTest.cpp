// Memory that runs out while the creator's lists grow: the n-th allocation of
// the process from a chosen moment throws, as the standard library does when
// memory is exhausted. No exception may leave the creator.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>
#include "../MeshHostFixture.h"

namespace {

// Allocations still to go before one fails; below 0: none fails.
std::atomic<long> gAllocationsLeft{-1};

}  // namespace

void* operator new(std::size_t size)
{
  long left = gAllocationsLeft.load();
  while (left >= 0) {
    if (gAllocationsLeft.compare_exchange_weak(left, left - 1)) {
      if (left == 0)
        throw std::bad_alloc();
      break;
    }
  }
  if (void* p = std::malloc(size != 0 ? size : 1))
    return p;
  throw std::bad_alloc();
}

// The replaced operator new takes its memory from malloc; gcc cannot see that
// the two belong together.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

using namespace mesh_test;

namespace {

class CreatorMemory : public MeshHostTest {};

TEST_F(CreatorMemory, EveryFailingAllocationEndsTheCallWithoutAnException)
{
  std::vector<Simple3dsVertex> grid;
  for (int x = 1; x < 10; ++x)
    for (int y = 1; y < 10; ++y)
      grid.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + y)});
  grid.push_back({5, 0, 3});
  MeshCreatorOptions o = Options({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
                                 SceneFile("Terreng.3ds", Scene({Mesh(grid)})));
  o.roadsFile = SceneFile("Veg.3ds", Scene({Mesh({{2, 2, 3}, {4, 2, 3}, {3, 4, 3}}, {{0, 1, 2}})}));

  // Turn by turn, a later allocation fails, until the call makes its mesh.
  int failures = 0;
  bool made = false;
  for (long nth = 0; nth < 5000 && !made; ++nth) {
    const std::size_t meshes = Meshes().size();
    const std::size_t reports = ReportTexts().size();
    const int result = ACAPI_CallUndoableCommand("Placing TOLVANE mesh elements", [&]() -> GSErrCode {
      // The copy of the options is the caller's; the count starts in the creator.
      MeshCreatorOptions copy = o;
      gAllocationsLeft = nth;
      const int r = CMeshCreator::GetInstance()->CreateMesh(std::move(copy));
      gAllocationsLeft = -1;
      return r;
    });
    gAllocationsLeft = -1;
    made = result == 0 && Meshes().size() == meshes + 1;
    if (made)
      break;
    ++failures;
    EXPECT_EQ(Meshes().size(), meshes) << "allocation " << nth;
    // A reader that runs out of memory fails its parse, which ends the call
    // with its report and the result 0.
    if (result == 0) {
      ASSERT_GT(ReportTexts().size(), reports) << "allocation " << nth;
      EXPECT_EQ(ReportTexts().back().rfind("Error while parsing 3DS File (", 0), 0u) << "allocation " << nth;
    }
  }
  EXPECT_TRUE(made) << "the call never ran to its end";
  EXPECT_GT(failures, 10);
  EXPECT_EQ(Host().ExceptionsCaught(), 0);
}

}  // namespace
