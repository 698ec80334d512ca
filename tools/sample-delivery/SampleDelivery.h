// The files of the sample delivery, made from the town layout (SampleTown.h).
#pragma once
#include <string>
#include <vector>
#include "JpegWriter.h"
#include "SampleTown.h"
#include "simple3ds.h"

namespace sample {

// The seven category models.
Simple3dsScene TerrainScene(const Town& town);
Simple3dsScene BuildingScene(const Town& town);
Simple3dsScene RoadScene(const Town& town);
Simple3dsScene FenceScene(const Town& town);
Simple3dsScene ObjectScene(const Town& town);
Simple3dsScene WaterScene(const Town& town);
Simple3dsScene VegetationScene(const Town& town);

// "Alle data.dxf": an ASCII DXF in the models' coordinates.
std::string BaseMapDxf(const Town& town);
// "Area.json": the site outline, the terrain's edge as a closed ring.
std::string OutlineJson(const Town& town, const std::string& name);
// "Lokalt nullpunkt.txt": where the local zero point lies in the national grid.
std::string LocalOriginText();
// The orthophoto, one pixel a metre, north up.
RgbImage Orthophoto(const Town& town);
// Its file name, which carries the area's width and height in millimetres.
std::string OrthophotoName(const Town& town);

struct DeliveryFile {
  std::string path;  // inside the archive; a folder ends with "/"
  std::vector<unsigned char> bytes;
  bool compress = true;
};

// Every entry of the archive, folders first within their parent, in a fixed order.
std::vector<DeliveryFile> SampleDelivery(const std::string& name);

}  // namespace sample
