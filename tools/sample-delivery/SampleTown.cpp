/*
 * Holds the fixed layout and works out ground heights from it. GroundHeight is a smooth formula,
 * while TerrainHeight samples that formula at the grid's corners and interpolates over flat
 * triangles. PondLevel builds on TerrainHeight, so a change to the formula or the grid step moves
 * everything placed on the ground.
 */
#include "SampleTown.h"

#include <algorithm>
#include <cmath>

namespace sample {

const Town& SampleTown()
{
  // Built once, on the first call; later calls share the same constant object, which lives until
  // the program ends.
  static const Town town = [] {
    Town t;
    t.xMin = -100.0;
    t.xMax = 100.0;
    t.yMin = -75.0;
    t.yMax = 75.0;
    t.gridStep = 5.0;
    t.houses = {
        {{-70.0, -2.0}, 12.0, 9.0, 7.0},  {{-45.0, -2.0}, 14.0, 10.0, 9.0}, {{10.0, -4.0}, 16.0, 10.0, 8.0},
        {{35.0, -4.0}, 12.0, 10.0, 7.0},  {{15.0, -45.0}, 18.0, 12.0, 10.0}, {{45.0, -45.0}, 12.0, 9.0, 6.0},
        {{-40.0, 40.0}, 10.0, 10.0, 7.0}, {{5.0, 35.0}, 12.0, 8.0, 6.5},
    };
    // The second road begins at y = -16, the northern edge of the first, whose centre is at -20
    // and half width 4.
    t.roads = {
        {"Storgata", {-100.0, -20.0}, {100.0, -20.0}, 8.0},
        {"Øvre Slottsgate", {-15.0, -16.0}, {-15.0, 75.0}, 6.0},
    };
    t.fence = {{0.0, 2.5}, {0.0, 14.0}, {20.0, 14.0}, {20.0, 2.5}};
    t.pond = {-55.0, -45.0};
    t.pondRadius = 10.0;
    t.trees = {
        {{-80.0, 30.0}, 2.5, 8.0}, {{-70.0, 50.0}, 3.0, 9.0}, {{-55.0, 62.0}, 2.5, 7.5}, {{30.0, 60.0}, 3.0, 9.5},
        {{75.0, -8.0}, 2.5, 8.0},  {{-82.0, -60.0}, 2.0, 6.5}, {{80.0, -62.0}, 2.5, 8.0}, {{-30.0, 12.0}, 2.0, 6.0},
    };
    t.lamps = {{-60.0, -25.5}, {-20.0, -25.5}, {20.0, -25.5}, {60.0, -25.5}};
    t.benches = {{-42.0, -42.0}, {-52.0, -31.0}};
    t.manholes = {{-50.0, -20.0}, {0.0, -20.0}, {50.0, -20.0}};
    t.labels = {
        {"Storgata", {40.0, -21.0}, 0.0},         {"Øvre Slottsgate", {-14.0, 20.0}, 90.0},
        {"Kjærlighetsstien", {2.0, 16.0}, 0.0},   {"Åsbakken", {50.0, 30.0}, 0.0},
        {"Dammen på Løkka", {-62.0, -58.0}, 0.0},
    };
    return t;
  }();
  return town;
}

double GroundHeight(const Town& town, double x, double y)
{
  const double slope = 14.0 + 0.02 * (x - town.xMin) + 0.04 * (y - town.yMin);
  // The hill adds 6 m at (55, 35), where the slope alone gives 21.5 m, so its top is at 27.5 m.
  const double hx = x - 55.0, hy = y - 35.0;
  const double hill = 6.0 * std::exp(-(hx * hx + hy * hy) / (2.0 * 18.0 * 18.0));
  const double px = x - town.pond.x, py = y - town.pond.y;
  const double hollow = 1.2 * std::exp(-(px * px + py * py) / (2.0 * 9.0 * 9.0));
  return slope + hill - hollow;
}

// Each grid cell is split along its diagonal from the lower left to the upper
// right corner, as the terrain model's faces are.
double TerrainHeight(const Town& town, double x, double y)
{
  const double s = town.gridStep;
  const int columns = static_cast<int>(std::lround((town.xMax - town.xMin) / s));
  const int rows = static_cast<int>(std::lround((town.yMax - town.yMin) / s));
  // The clamp puts a point on the east edge into the last cell: x = 100 gives 40, held to 39, with
  // u = 1.
  const int i = std::clamp(static_cast<int>(std::floor((x - town.xMin) / s)), 0, columns - 1);
  const int j = std::clamp(static_cast<int>(std::floor((y - town.yMin) / s)), 0, rows - 1);
  const double x0 = town.xMin + i * s, y0 = town.yMin + j * s;
  const double u = (x - x0) / s, v = (y - y0) / s;
  const double z00 = GroundHeight(town, x0, y0), z10 = GroundHeight(town, x0 + s, y0);
  const double z01 = GroundHeight(town, x0, y0 + s), z11 = GroundHeight(town, x0 + s, y0 + s);
  // South-east triangle when u >= v, otherwise the north-west one. On the diagonal both formulas
  // agree, so there is no step.
  if (u >= v)
    return z00 + u * (z10 - z00) + v * (z11 - z10);
  return z00 + v * (z01 - z00) + u * (z11 - z01);
}

// The pond's centre is a grid corner at about 14.9 m, which puts the water at about 15.5 m.
double PondLevel(const Town& town) { return TerrainHeight(town, town.pond.x, town.pond.y) + 0.6; }

}  // namespace sample
