// The site outline, the coordinate file, the orthophoto and the archive's
// entries of the sample delivery.
#include <cmath>
#include <nlohmann/json.hpp>
#include "NumText.h"
#include "SampleDelivery.h"
#include "Scene3dsWriter.h"

namespace sample {
namespace {

std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct Rgb {
  double r, g, b;
};

// A point exactly on a wall counts as inside. Width is measured along x and depth along y, so
// houses stand square to the map axes.
bool InHouse(const Town& town, double x, double y)
{
  for (const House& h : town.houses)
    if (std::fabs(x - h.center.x) <= h.width / 2 && std::fabs(y - h.center.y) <= h.depth / 2)
      return true;
  return false;
}

// Roads have to run parallel to an axis: one whose end points share the same y is tested along x,
// and any other is taken to run along y at from.x. Taking the smaller and larger coordinate first
// lets a road be given in either direction.
bool OnRoad(const Town& town, double x, double y)
{
  for (const Road& road : town.roads) {
    const double x0 = std::fmin(road.from.x, road.to.x), x1 = std::fmax(road.from.x, road.to.x);
    const double y0 = std::fmin(road.from.y, road.to.y), y1 = std::fmax(road.from.y, road.to.y);
    const double half = road.width / 2;
    const bool alongX = road.from.y == road.to.y;
    if (alongX ? (x >= x0 && x <= x1 && std::fabs(y - road.from.y) <= half)
               : (y >= y0 && y <= y1 && std::fabs(x - road.from.x) <= half))
      return true;
  }
  return false;
}

// What the camera sees from above at a point of the map.
Rgb Ground(const Town& town, double x, double y)
{
  // The first match wins, so this order is what lies on top of what: a crown hides the roof or
  // road beneath it, and a roof hides the road.
  for (const Tree& t : town.trees)
    if (std::hypot(x - t.at.x, y - t.at.y) <= t.crownRadius)
      return {40, 85, 35};
  if (InHouse(town, x, y))
    return {120, 45, 35};
  if (OnRoad(town, x, y))
    return {85, 85, 90};
  if (std::hypot(x - town.pond.x, y - town.pond.y) <= town.pondRadius)
    return {45, 80, 120};
  // Grass, lighter up the slope, with a mown stripe pattern.
  const double shade = (GroundHeight(town, x, y) - 14.0) * 3.0 + (static_cast<int>(std::floor(x / 4.0)) % 2 ? 6.0 : 0.0);
  // At a height of 20 m in a lighter stripe, shade is 6 * 3 + 6 = 24, which gives 104, 149, 72.
  // The stripes are 4 m wide; floor keeps that width across x = 0, and an odd negative stripe
  // leaves remainder -1, which still counts as true.
  return {80 + shade, 125 + shade, 60 + shade * 0.5};
}

// The clamp comes before the cast because a value such as 260 would otherwise wrap round to 4.
std::uint8_t Channel(double v) { return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); }

}  // namespace

std::string OutlineJson(const Town& town, const std::string& name)
{
  nlohmann::ordered_json ring = nlohmann::ordered_json::array();
  // Counter-clockwise from the south-west corner, which is repeated as the fifth point to close
  // the ring.
  for (const Plan& p : std::vector<Plan>{{town.xMin, town.yMin}, {town.xMax, town.yMin}, {town.xMax, town.yMax},
                                          {town.xMin, town.yMax}, {town.xMin, town.yMin}})
    ring.push_back({p.x, p.y});
  // The ordered type writes the keys in the order they are set here; the plain json type would
  // sort them by name.
  nlohmann::ordered_json outline;
  outline["type"] = "Polygon";
  outline["name"] = name;
  // A polygon holds a list of rings, so the single ring is wrapped in one more array.
  outline["coordinates"] = nlohmann::ordered_json::array({ring});
  // dump() throws when the name is not valid UTF-8.
  return outline.dump() + "\n";
}

// The third and fourth lines must hold the northing and the easting: a reader
// takes them by position.
std::string LocalOriginText()
{
  return "Global lat: 59.911500\r\n"
         "Global lon: 10.734500\r\n"
         "Globalt nullpunkt nord: 6642825.71\r\n"
         "Globalt nullpunkt øst: 596997.30\r\n"
         "Koordinatsystem: EUREF89 UTM sone 32\r\n"
         "Høydesystem: NN2000\r\n"
         "Kartprojeksjon: UTM\r\n"
         "Sone: 32\r\n";
}

RgbImage Orthophoto(const Town& town)
{
  RgbImage image;
  image.width = static_cast<int>(std::lround(town.xMax - town.xMin));
  image.height = static_cast<int>(std::lround(town.yMax - town.yMin));
  image.rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
  for (int row = 0; row < image.height; ++row)
    for (int column = 0; column < image.width; ++column) {
      // Sampled at the pixel's centre, with row 0 at the north edge: the first pixel of the 200 by
      // 150 m area is the point (-99.5, 74.5).
      const Rgb c = Ground(town, town.xMin + column + 0.5, town.yMax - row - 0.5);
      image.rgb.insert(image.rgb.end(), {Channel(c.r), Channel(c.g), Channel(c.b)});
    }
  return image;
}

std::string OrthophotoName(const Town& town)
{
  // An area of 200 by 150 m gives ORTO_SCALE_X200000MM_Y150000MM.jpg.
  return StrFormat("ORTO_SCALE_X%.0fMM_Y%.0fMM.jpg", (town.xMax - town.xMin) * 1000.0, (town.yMax - town.yMin) * 1000.0);
}

std::vector<DeliveryFile> SampleDelivery(const std::string& name)
{
  const Town& town = SampleTown();
  const std::string model = "3D-modell/";
  std::vector<DeliveryFile> files;
  auto folder = [&files](const std::string& path) { files.push_back({path, {}, false}); };
  // The category names both the file and the objects inside it.
  auto scene = [&](const char* category, const Simple3dsScene& s) {
    files.push_back({model + "3ds/" + category + ".3ds", scene3ds::Write3ds(s, category), true});
  };

  // Entries keep the order of these calls, so each folder has to be added before what lies in it.
  folder(model);
  folder(model + "3ds/");
  scene("Terreng", TerrainScene(town));
  scene("Bygning", BuildingScene(town));
  scene("Veg", RoadScene(town));
  scene("Gjerder", FenceScene(town));
  scene("Objekter", ObjectScene(town));
  scene("Vann", WaterScene(town));
  scene("Vegetasjon", VegetationScene(town));
  folder(model + "Basiskart/");
  files.push_back({model + "Basiskart/Alle data.dxf", Bytes(BaseMapDxf(town)), true});
  folder(model + "Ortofoto/");
  // A JPEG does not shrink any further, so it is stored as it is.
  files.push_back({model + "Ortofoto/" + OrthophotoName(town), EncodeJpeg(Orthophoto(town), 85), false});
  files.push_back({model + "Area.json", Bytes(OutlineJson(town, name)), true});
  files.push_back({model + "Lokalt nullpunkt.txt", Bytes(LocalOriginText()), true});
  return files;
}

}  // namespace sample
