// The large delivery: a town area of 1120 m x 900 m with the counts of a real
// delivery, laid out deterministically (the same bytes at every run). Its
// terrain, roads, fences, objects and trees stand on the sample delivery's
// ground (sample::GroundHeight), so the sample's road, object, fence and
// vegetation models serve it as they are.
#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "SampleDelivery.h"

namespace large {

struct Lake {
  sample::Plan center;
  double radius = 0.0;
};

struct LargeTown {
  sample::Town town;          // extents, grid, houses, roads, fence, trees, lamps, benches, manholes, labels
  std::vector<Lake> lakes;
  int tileColumns = 4;        // the terrain's tiles
  int tileRows = 2;
};

const LargeTown& TheLargeTown();

// The terrain as tiles of the height grid. Indexed: each tile one mesh whose
// faces share its vertices (the tiles' common edges repeated in both).
// Un-indexed: every face with three vertices of its own, as some exporters
// write them (each point stored about six times), in meshes of at most 21,845
// faces.
Simple3dsScene TerrainTiles(const LargeTown& layout, bool indexed);
// Houses with walls and roofs cut into panels, in 50 materials.
Simple3dsScene DetailedBuildings(const LargeTown& layout);
// Lakes as flat discs of rings and sectors.
Simple3dsScene Lakes(const LargeTown& layout);

// The base map of 200,000 entities.
std::string LargeBaseMapDxf(const LargeTown& layout);
// The orthophoto, 2000 x 1500 pixels.
sample::RgbImage LargeOrthophoto(const LargeTown& layout);

// Every entry of the archive, in a fixed order.
std::vector<sample::DeliveryFile> LargeDelivery(const std::string& name, bool indexedTerrain);

// A small deterministic generator (the same numbers on every platform).
class Numbers {
public:
  explicit Numbers(unsigned long long seed) : state_(seed) {}
  // Uniform in [0, 1).
  double Next()
  {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }
  double Between(double low, double high) { return low + (high - low) * Next(); }

private:
  unsigned long long state_;
};

}  // namespace large
