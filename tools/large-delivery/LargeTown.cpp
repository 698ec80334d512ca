/*
 * Lays out a synthetic town from a regular grid plus sizes and positions drawn from one number
 * source. Make places houses and roads first, because the lamps and labels added later are
 * computed from them, and the pond is copied from the first lake. TheLargeTown runs Make at the
 * first call and hands every caller the same constant object.
 */
#include <cstdio>
#include "LargeDelivery.h"

namespace large {
namespace {

constexpr int kHouseColumns = 20;
constexpr int kHouseRows = 20;
// Twenty columns 56 apart run from -532 to 532, so the outermost house centres lie half a spacing,
// 28, inside the town's edges at -560 and 560.
constexpr double kHouseSpacingX = 56.0;
constexpr double kHouseSpacingY = 45.0;
constexpr double kFirstHouseX = -532.0;
constexpr double kFirstHouseY = -427.5;

// Roads run between the rows and the columns of houses.
const int kRoadsBetweenRows[] = {1, 4, 7, 10, 13, 16, 18};
const int kRoadsBetweenColumns[] = {1, 3, 5, 7, 9, 11, 13, 15, 17};

std::string Numbered(const char* prefix, int number)
{
  char text[64];
  std::snprintf(text, sizeof text, "%s %d", prefix, number);
  return text;
}

LargeTown Make()
{
  LargeTown layout;
  sample::Town& t = layout.town;
  t.xMin = -560.0;
  t.xMax = 560.0;
  t.yMin = -450.0;
  t.yMax = 450.0;
  t.gridStep = 2.0;  // 561 x 451 = 253,011 terrain points
  // Shared by all the draws below. Inside braced lists they run left to right, an order the
  // language does not fix for ordinary function arguments.
  Numbers numbers(20261219);

  for (int j = 0; j < kHouseRows; ++j)
    for (int i = 0; i < kHouseColumns; ++i) {
      sample::House h;
      h.center = {kFirstHouseX + i * kHouseSpacingX, kFirstHouseY + j * kHouseSpacingY};
      h.width = numbers.Between(16.0, 24.0);
      h.depth = numbers.Between(10.0, 16.0);
      h.wallHeight = numbers.Between(8.0, 24.0);
      t.houses.push_back(h);
    }

  int roadNumber = 0;
  for (int row : kRoadsBetweenRows) {
    // Row 1 gives -427.5 + 45 + 22.5 = -360, midway between the house rows 1 and 2.
    const double y = kFirstHouseY + row * kHouseSpacingY + kHouseSpacingY / 2;
    t.roads.push_back({Numbered("Gate", ++roadNumber), {t.xMin + 2.0, y}, {t.xMax - 2.0, y}, 7.0});
  }
  for (int column : kRoadsBetweenColumns) {
    const double x = kFirstHouseX + column * kHouseSpacingX + kHouseSpacingX / 2;
    t.roads.push_back({Numbered("Vei", ++roadNumber), {x, t.yMin + 2.0}, {x, t.yMax - 2.0}, 6.0});
  }

  for (int k = 0; k < 40; ++k)
    t.fence.push_back({-300.0 + k * 15.0, -445.0 + (k % 2) * 1.5});

  const sample::Plan lakeCenters[] = {{-420, 330}, {-210, 330}, {0, 330},  {210, 330},  {420, 330},
                                      {-420, -330}, {-210, -330}, {0, -330}, {210, -330}, {420, -330}};
  for (const sample::Plan& c : lakeCenters)
    layout.lakes.push_back({c, numbers.Between(25.0, 40.0)});
  t.pond = layout.lakes.front().center;
  t.pondRadius = layout.lakes.front().radius;

  for (int k = 0; k < 2000; ++k)
    t.trees.push_back({{numbers.Between(t.xMin + 5, t.xMax - 5), numbers.Between(t.yMin + 5, t.yMax - 5)},
                       numbers.Between(1.5, 3.5), numbers.Between(5.0, 12.0)});
  // Relies on the roads along x having been pushed first, as indexes 0 to 6. Lamps stand 4.5 below
  // the centre line, 1 outside the edge of a road 7 wide.
  for (std::size_t r = 0; r < sizeof kRoadsBetweenRows / sizeof kRoadsBetweenRows[0]; ++r)
    for (int k = 0; k < 72; ++k)
      t.lamps.push_back({t.xMin + 8.0 + k * 15.4, t.roads[r].from.y - 4.5});
  for (int k = 0; k < 100; ++k)
    t.benches.push_back({numbers.Between(t.xMin + 5, t.xMax - 5), numbers.Between(t.yMin + 5, t.yMax - 5)});
  for (int k = 0; k < 5000; ++k)
    t.manholes.push_back({numbers.Between(t.xMin + 1, t.xMax - 1), numbers.Between(t.yMin + 1, t.yMax - 1)});
  for (std::size_t k = 0; k < t.houses.size(); ++k)
    t.labels.push_back({std::to_string(k + 1), t.houses[k].center, 0.0});
  // Both ends of a road along x were given the same y, so the exact comparison is reliable.
  for (const sample::Road& road : t.roads)
    t.labels.push_back({road.name, {(road.from.x + road.to.x) / 2 + 3.0, (road.from.y + road.to.y) / 2 + 3.0},
                        road.from.y == road.to.y ? 0.0 : 90.0});
  return layout;
}

}  // namespace

const LargeTown& TheLargeTown()
{
  static const LargeTown layout = Make();
  return layout;
}

}  // namespace large
