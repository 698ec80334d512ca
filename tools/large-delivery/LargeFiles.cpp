// The orthophoto and the archive's entries of the large delivery.
#include <algorithm>
#include <cmath>
#include "LargeDelivery.h"
#include "Scene3dsWriter.h"

namespace large {
namespace {

// Paints the orthophoto pixel by pixel from the town's geometry and assembles the delivery's list
// of files in memory. Photo turns town metres into pixels and clips at the image's edge, so shapes
// may reach outside the town. LargeDelivery generates the models, base map and photo from the same
// layout, which keeps them aligned, and lists each folder before the files in it.
constexpr int kPhotoWidth = 2000;
constexpr int kPhotoHeight = 1500;

std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Holds a reference to the town, which must outlive it. The image's width and height must be set
// before any conversion, and rgb sized to match before any Put.
struct Photo {
  const sample::Town& town;
  sample::RgbImage image;
  double PixelsPerMetreX() const { return image.width / (town.xMax - town.xMin); }
  double PixelsPerMetreY() const { return image.height / (town.yMax - town.yMin); }
  // floor rather than a plain cast: a point just left of the town gives -1, which Put drops,
  // whereas a cast would round it to column 0. x = xMax gives the column just past the image, also
  // dropped.
  int Column(double x) const { return static_cast<int>(std::floor((x - town.xMin) * PixelsPerMetreX())); }
  // Row 0 is the north edge, so rows grow as y falls; this is why the loops below start at the
  // larger y.
  int Row(double y) const { return static_cast<int>(std::floor((town.yMax - y) * PixelsPerMetreY())); }
  void Put(int column, int row, std::uint8_t r, std::uint8_t g, std::uint8_t b)
  {
    if (column < 0 || row < 0 || column >= image.width || row >= image.height)
      return;
    std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(row) * image.width + column) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
  void Rectangle(double x0, double y0, double x1, double y1, std::uint8_t r, std::uint8_t g, std::uint8_t b)
  {
    for (int row = Row(y1); row <= Row(y0); ++row)
      for (int column = Column(x0); column <= Column(x1); ++column)
        Put(column, row, r, g, b);
  }
  void Disc(sample::Plan c, double radius, std::uint8_t r, std::uint8_t g, std::uint8_t b)
  {
    for (int row = Row(c.y + radius); row <= Row(c.y - radius); ++row)
      for (int column = Column(c.x - radius); column <= Column(c.x + radius); ++column) {
        const double x = town.xMin + (column + 0.5) / PixelsPerMetreX(), y = town.yMax - (row + 0.5) / PixelsPerMetreY();
        // Tests the pixel's centre, hence the 0.5 above, so a disc much smaller than a pixel may
        // leave no mark.
        if (std::hypot(x - c.x, y - c.y) <= radius)
          Put(column, row, r, g, b);
      }
  }
};

// Clamped before the cast, as 260 would otherwise wrap to 4 instead of staying at 255.
std::uint8_t Channel(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

}  // namespace

sample::RgbImage LargeOrthophoto(const LargeTown& layout)
{
  const sample::Town& t = layout.town;
  Photo photo{t, {}};
  photo.image.width = kPhotoWidth;
  photo.image.height = kPhotoHeight;
  photo.image.rgb.resize(static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight * 3);
  // Grass, lighter up the slope, with a mown stripe pattern.
  for (int row = 0; row < kPhotoHeight; ++row)
    for (int column = 0; column < kPhotoWidth; ++column) {
      const double x = t.xMin + (column + 0.5) / photo.PixelsPerMetreX();
      const double y = t.yMax - (row + 0.5) / photo.PixelsPerMetreY();
      // Ground at 24 m gives (24 - 14) * 1.2 = 12, plus 6 in every other 4 m stripe. Stripes also
      // alternate for negative x, where the remainder -1 counts as true.
      const double shade = (sample::GroundHeight(t, x, y) - 14.0) * 1.2 + (static_cast<int>(std::floor(x / 4.0)) % 2 ? 6.0 : 0.0);
      photo.Put(column, row, Channel(80 + shade), Channel(125 + shade), Channel(60 + shade * 0.5));
    }
  // Later shapes paint over earlier ones, so the order matters: lakes cover roads, and tree crowns
  // cover roofs.
  for (const sample::Road& road : t.roads) {
    const double half = road.width / 2;
    // A road with equal x at both ends is widened by half its width in x, one with equal y in y.
    // This suits axis-parallel roads; a slanting one would fill its whole bounding box.
    photo.Rectangle(std::fmin(road.from.x, road.to.x) - (road.from.x == road.to.x ? half : 0.0),
                    std::fmin(road.from.y, road.to.y) - (road.from.y == road.to.y ? half : 0.0),
                    std::fmax(road.from.x, road.to.x) + (road.from.x == road.to.x ? half : 0.0),
                    std::fmax(road.from.y, road.to.y) + (road.from.y == road.to.y ? half : 0.0), 85, 85, 90);
  }
  for (const Lake& lake : layout.lakes)
    photo.Disc(lake.center, lake.radius, 45, 80, 120);
  for (const sample::House& h : t.houses)
    photo.Rectangle(h.center.x - h.width / 2, h.center.y - h.depth / 2, h.center.x + h.width / 2,
                    h.center.y + h.depth / 2, 120, 45, 35);
  for (const sample::Tree& tree : t.trees)
    photo.Disc(tree.at, tree.crownRadius, 40, 85, 35);
  // A member isn't moved implicitly on return; without std::move the 9,000,000 bytes would be
  // copied.
  return std::move(photo.image);
}

std::vector<sample::DeliveryFile> LargeDelivery(const std::string& name, bool indexedTerrain)
{
  const LargeTown& layout = TheLargeTown();
  const sample::Town& town = layout.town;
  const std::string model = "3D-modell/";
  std::vector<sample::DeliveryFile> files;
  auto folder = [&files](const std::string& path) { files.push_back({path, {}, false}); };
  // The category names both the file and the scene passed to Write3ds.
  auto scene = [&](const char* category, const Simple3dsScene& s) {
    files.push_back({model + "3ds/" + category + ".3ds", scene3ds::Write3ds(s, category), true});
  };

  folder(model);
  folder(model + "3ds/");
  scene("Terreng", TerrainTiles(layout, indexedTerrain));
  scene("Bygning", DetailedBuildings(layout));
  scene("Veg", sample::RoadScene(town));
  scene("Gjerder", sample::FenceScene(town));
  scene("Objekter", sample::ObjectScene(town));
  scene("Vann", Lakes(layout));
  scene("Vegetasjon", sample::VegetationScene(town));
  folder(model + "Basiskart/");
  files.push_back({model + "Basiskart/Alle data.dxf", Bytes(LargeBaseMapDxf(layout)), true});
  folder(model + "Ortofoto/");
  files.push_back({model + "Ortofoto/" + sample::OrthophotoName(town), sample::EncodeJpeg(LargeOrthophoto(layout), 85),
                   false});
  files.push_back({model + "Area.json", Bytes(sample::OutlineJson(town, name)), true});
  files.push_back({model + "Lokalt nullpunkt.txt", Bytes(sample::LocalOriginText()), true});
  return files;
}

}  // namespace large
