// The large delivery's base map: 200,000 top-level entities of the kinds a real
// base map holds (lines, light and classic polylines, circles, arcs, texts and
// block inserts) on ten layers.
#include <cmath>
#include <string>
#include "DxfWriter.h"
#include "LargeDelivery.h"

namespace large {
namespace {

// Writes one DXF text: the town's own shapes first, then randomly placed arcs, contours and
// parcels, then random lines until the entity count reaches its target. Everything goes through
// one DxfOut in file order, and count must rise with each entity written, since the last loop
// relies on it. The random parts share one generator with a fixed seed, so adding or moving a draw
// changes all the shapes drawn after it.
constexpr std::size_t kEntities = 200000;
constexpr std::size_t kParcels = 40000;
constexpr std::size_t kParcelNumbers = 10000;
constexpr std::size_t kArcs = 5000;
constexpr std::size_t kContours = 1000;
constexpr int kContourPoints = 30;

const sample::LayerDef kLayers[] = {{"0", 7},      {"Bygning", 1}, {"Vegkant", 8},    {"Gjerde", 30},
                                    {"Vann", 5},   {"Vegetasjon", 3}, {"Tekst", 7},   {"VA", 4},
                                    {"Eiendom", 6}, {"Hoydekurve", 32}};

}  // namespace

std::string LargeBaseMapDxf(const LargeTown& layout)
{
  const sample::Town& t = layout.town;
  Numbers numbers(7);
  sample::DxfOut out;
  std::size_t count = 0;
  sample::Header(out, t.xMin, t.yMin, t.xMax, t.yMax);
  sample::Tables(out, kLayers, sizeof kLayers / sizeof kLayers[0]);
  sample::Blocks(out);
  sample::Section(out, "ENTITIES");

  for (const sample::House& h : t.houses) {
    const double x0 = h.center.x - h.width / 2, x1 = h.center.x + h.width / 2;
    const double y0 = h.center.y - h.depth / 2, y1 = h.center.y + h.depth / 2;
    sample::LwPolyline(out, "Bygning", {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
    ++count;
  }
  // Both edges of every road in pieces of 10 m, and rounded corners where roads cross.
  for (const sample::Road& road : t.roads) {
    const double dx = road.to.x - road.from.x, dy = road.to.y - road.from.y;
    const double length = std::hypot(dx, dy);
    // (ux, uy) is the unit vector along the road, and (nx, ny) is its left normal scaled to half
    // the width; side -1 thus gives the right edge and +1 the left.
    const double ux = dx / length, uy = dy / length, nx = -uy * road.width / 2, ny = ux * road.width / 2;
    for (double s = 0.0; s < length; s += 10.0) {
      // The last piece is cut at the road's end: 25 m gives 0-10, 10-20 and 20-25, thus six lines
      // for the two edges.
      const double e = std::fmin(length, s + 10.0);
      for (double side : {-1.0, 1.0}) {
        sample::Line(out, "Vegkant", road.from.x + ux * s + side * nx, road.from.y + uy * s + side * ny,
                     road.from.x + ux * e + side * nx, road.from.y + uy * e + side * ny);
        ++count;
      }
    }
  }
  for (std::size_t k = 0; k < kArcs; ++k) {
    // Quarter circles starting at 0, 90, 180 and 270 degrees in turn; k = 5 runs from 90 to 180.
    const double start = 90.0 * static_cast<double>(k % 4);
    sample::Arc(out, "Vegkant", numbers.Between(t.xMin, t.xMax), numbers.Between(t.yMin, t.yMax),
                numbers.Between(1.0, 6.0), start, start + 90.0);
    ++count;
  }
  sample::LwPolyline(out, "Gjerde", t.fence, false);
  ++count;
  for (const Lake& lake : layout.lakes) {
    sample::Circle(out, "Vann", lake.center.x, lake.center.y, lake.radius);
    ++count;
  }
  for (const sample::Tree& tree : t.trees) {
    sample::Circle(out, "Vegetasjon", tree.at.x, tree.at.y, tree.crownRadius);
    ++count;
  }
  for (const sample::Label& label : t.labels) {
    sample::Text(out, label);
    ++count;
  }
  for (const sample::Plan& p : t.manholes) {
    sample::Manhole(out, p);
    ++count;
  }
  for (std::size_t k = 0; k < kContours; ++k) {
    std::vector<sample::Plan> points;
    // 30 points 5 m apart span 145 m, so starting at least 150 m before xMax keeps the whole
    // contour inside the town. y wanders by up to 2 m a step and is held within the extents.
    double x = numbers.Between(t.xMin, t.xMax - 150.0), y = numbers.Between(t.yMin, t.yMax);
    for (int p = 0; p < kContourPoints; ++p) {
      points.push_back({x, y});
      x += 5.0;
      y = std::fmin(t.yMax, std::fmax(t.yMin, y + numbers.Between(-2.0, 2.0)));
    }
    sample::Polyline(out, "Hoydekurve", points);
    ++count;
  }
  // Parcels: small closed outlines, the first of them numbered.
  for (std::size_t k = 0; k < kParcels; ++k) {
    const double x = numbers.Between(t.xMin, t.xMax - 30.0), y = numbers.Between(t.yMin, t.yMax - 30.0);
    const double w = numbers.Between(8.0, 30.0), d = numbers.Between(8.0, 30.0);
    sample::LwPolyline(out, "Eiendom", {{x, y}, {x + w, y}, {x + w, y + d}, {x + w / 2, y + d * 1.1}, {x, y + d}}, true);
    ++count;
    if (k < kParcelNumbers) {
      // The second number runs from 1 to 97 and starts over: k = 0 gives "1/1", k = 97 gives
      // "98/1".
      sample::Text(out, {std::to_string(k + 1) + "/" + std::to_string(k % 97 + 1), {x + w / 2, y + d / 2}, 0.0});
      ++count;
    }
  }
  // Property and utility lines make up the rest.
  while (count < kEntities) {
    const double x = numbers.Between(t.xMin, t.xMax), y = numbers.Between(t.yMin, t.yMax);
    const double a = numbers.Between(0.0, 2.0 * 3.14159265358979323846), l = numbers.Between(2.0, 25.0);
    sample::Line(out, count % 3 == 0 ? "VA" : "Eiendom", x, y, x + l * std::cos(a), y + l * std::sin(a));
    ++count;
  }
  // Closes the ENTITIES section opened above; EOF must be the last group of a DXF file.
  out.Group(0, "ENDSEC");
  out.Group(0, "EOF");
  return out.Take();
}

}  // namespace large
