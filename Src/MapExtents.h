// The extents and placement shared by every record of one import: the heights
// from every vertex of the records' files, the plan extents from the site
// outline, the origin and the rotation angle.
#pragma once
#include <memory>
#include <vector>
#include "ACAPinc.h"
#include "GSRoot/Array.hpp"
#include "import_object.h"
#include "simple3ds.h"

// The scenes of the category files as the extents read them, kept for the
// insertion of the same import, so that each file is read and parsed once for
// both. A record whose file the extents did not parse has none.
class import_scenes {
public:
  void Keep(const import_object* record, Simple3dsScene scene);
  // The scene of the record's file, or null.
  const Simple3dsScene* Find(const import_object* record) const;
  void Clear();

private:
  struct Kept {
    const import_object* record;
    IO::Location file;
    std::unique_ptr<Simple3dsScene> scene;
  };
  std::vector<Kept> kept_;
};

// The origin picking. They outlive a command; every import sets rubber_pos and
// rubber_angle to 0 before they are read.
extern API_Coord3D rubber_pos;    // the picked position
extern double rubber_angle;       // the picked angle, radians
extern API_Coord3D rubber_size;   // the footprint of the rubber-band rectangle
extern Int32 pickStatus;          // 0 while the position is picked, then 1

// The extents of every vertex of every mesh of the records' files, each bound
// starting at the largest finite double (its negative for the maxima). A
// coordinate that is not finite moves no bound. 0; the read error of a file
// that cannot be read ("Error: 3DS File (%s) not found!", the records after it
// not read); 0 after a file the 3DS reader rejects ("Error while parsing 3DS
// File (%s)!", the records after it not read).
int CalcBoundingBox(import_object const** objects, unsigned int count, API_Box3D* box);
// The same; every scene that it parses is kept in `scenes` (when not null),
// which it empties first.
int CalcBoundingBox(import_object const** objects, unsigned int count, API_Box3D* box, import_scenes* scenes);

// Writes the placement fields of every record: the box's minima (y before x),
// the position, the angle and the whole-unit sizes. An axis that holds no
// coordinate at all (its minimum above its maximum) gets the minimum 0 and
// the size 0; a size beyond the unsigned range is cut to its largest value.
void SetMapLayerMetaData(import_object** objects, unsigned int count, API_Box3D box, API_Coord3D pos, double angle);

// The rubber-band feedback of the interactive origin picking.
void RubberLineCallBack(const API_RubberLineInfo* info);

// xMin, yMin, xMax, yMax over the points (z untouched); always 0.
int Calc2dBoundingBox(GS::Array<API_Coord> points, API_Box3D* box);

// The minimum corner of CalcBoundingBox's extents; the location is not read.
API_Coord3D GetReferencePoint(IO::Location file, import_object** objects, unsigned int count);
