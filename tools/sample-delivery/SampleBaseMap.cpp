// "Alle data.dxf": the base map as an ASCII DXF (AutoCAD 2007 flavour, UTF-8
// text, CR LF line ends), in the coordinates of the models.
#include <cmath>
#include <string>
#include "DxfWriter.h"
#include "SampleDelivery.h"

namespace sample {
namespace {

// Names with their colour numbers. Every layer used by Entities, or fixed inside Text, Blocks and
// Manhole, has its entry here.
const LayerDef kLayers[] = {{"0", 7},         {"Bygning", 1},    {"Vegkant", 8}, {"Gjerde", 30},
                            {"Vann", 5},      {"Vegetasjon", 3}, {"Tekst", 7},   {"VA", 4}};

// Needs at least two roads, as at() throws otherwise.
void Entities(DxfOut& out, const Town& town)
{
  Section(out, "ENTITIES");
  for (const House& h : town.houses) {
    const double x0 = h.center.x - h.width / 2, x1 = h.center.x + h.width / 2;
    const double y0 = h.center.y - h.depth / 2, y1 = h.center.y + h.depth / 2;
    LwPolyline(out, "Bygning", {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
  }

  // Storgata runs along x; Øvre Slottsgate leaves its north side with rounded corners.
  const Road& main = town.roads.at(0);
  const Road& side = town.roads.at(1);
  const double south = main.from.y - main.width / 2, north = main.from.y + main.width / 2;
  const double west = side.from.x - side.width / 2, east = side.from.x + side.width / 2;
  // The corner radius. The north edge stops this far from the side road on both sides, and the
  // arcs fill the gaps: the western one runs from (west - r, north) to (west, north + r).
  const double r = 3.0;
  Line(out, "Vegkant", town.xMin, south, town.xMax, south);
  Line(out, "Vegkant", town.xMin, north, west - r, north);
  Line(out, "Vegkant", east + r, north, town.xMax, north);
  Arc(out, "Vegkant", west - r, north + r, r, 270.0, 360.0);
  Arc(out, "Vegkant", east + r, north + r, r, 180.0, 270.0);
  for (double x : {west, east}) {
    std::vector<Plan> edge;
    for (double y = north + r; y < town.yMax; y += 25.0)
      edge.push_back({x, y});
    // The loop stops below yMax, so this adds the exact end without doubling a point: from 0 to 60
    // the values are 0, 25, 50 and 60.
    edge.push_back({x, town.yMax});
    Polyline(out, "Vegkant", edge);
  }

  LwPolyline(out, "Gjerde", town.fence, false);
  Circle(out, "Vann", town.pond.x, town.pond.y, town.pondRadius);
  for (const Tree& t : town.trees)
    Circle(out, "Vegetasjon", t.at.x, t.at.y, t.crownRadius);
  for (const Label& label : town.labels)
    Text(out, label);
  for (const Plan& p : town.manholes)
    Manhole(out, p);
  out.Group(0, "ENDSEC");
}

}  // namespace

// Layers and the manhole block are written before the entities that refer to them by name. A
// single DxfOut serves all sections, so entity handles keep counting and do not repeat.
std::string BaseMapDxf(const Town& town)
{
  DxfOut out;
  Header(out, town.xMin, town.yMin, town.xMax, town.yMax);
  Tables(out, kLayers, sizeof kLayers / sizeof kLayers[0]);
  Blocks(out);
  Entities(out, town);
  out.Group(0, "EOF");
  return out.Take();
}

}  // namespace sample
