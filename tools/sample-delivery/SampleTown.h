// The small town area of the sample delivery: one layout from which every file
// of the delivery is made, so that the models, the base map, the site outline
// and the orthophoto agree. Coordinates are metres around the local zero point
// (x east, y north); heights are above the height system's zero.
#pragma once
#include <string>
#include <vector>

namespace sample {

struct Plan {
  double x = 0.0;
  double y = 0.0;
};

struct House {
  Plan center;
  double width = 0.0;  // along x
  double depth = 0.0;  // along y
  double wallHeight = 0.0;
};

struct Road {
  std::string name;
  Plan from;  // centre line
  Plan to;
  double width = 0.0;
};

struct Tree {
  Plan at;
  double crownRadius = 0.0;
  double height = 0.0;
};

struct Label {
  std::string text;
  Plan at;
  double angle = 0.0;  // degrees
};

struct Town {
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
  double gridStep = 0.0;  // spacing of the terrain's height grid
  std::vector<House> houses;
  std::vector<Road> roads;  // the first runs along x across the area, the others along y from it
  std::vector<Plan> fence;  // an open line
  Plan pond;
  double pondRadius = 0.0;
  std::vector<Tree> trees;
  std::vector<Plan> lamps;
  std::vector<Plan> benches;
  std::vector<Plan> manholes;
  std::vector<Label> labels;
};

const Town& SampleTown();

// The height of the natural ground: a gentle slope to the north-east, a small
// hill and the hollow of the pond.
double GroundHeight(const Town& town, double x, double y);
// The height on the triangulated grid of the terrain model, so that what stands
// on the terrain meets it exactly.
double TerrainHeight(const Town& town, double x, double y);
// The water level of the pond, a little above the bottom of its hollow.
double PondLevel(const Town& town);

}  // namespace sample
