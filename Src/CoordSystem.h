// The delivery's coordinate file "Lokalt nullpunkt.txt": latitude, longitude,
// the easting and northing of the global zero point, and the names of the
// coordinate system, height system, map projection and zone. Three readers,
// each with the rules of its own consumer; none writes the file or reports.
#pragma once
#include "GSRoot/UniString.hpp"
#include "InputOutput/Location.hpp"

// What ReadCoordSystemGeoRef found: a flag and a value per key. Values of keys
// not found are 0.0 or empty.
struct CoordSystemGeoRef {
  bool hasLatitude = false;
  double latitude = 0.0;
  bool hasLongitude = false;
  double longitude = 0.0;
  bool hasEasting = false;
  double easting = 0.0;
  bool hasNorthing = false;
  double northing = 0.0;
  bool hasCoordSystem = false;
  GS::UniString coordSystem;
  bool hasHeightSystem = false;
  GS::UniString heightSystem;
  bool hasProjection = false;
  GS::UniString projection;
  bool hasZone = false;
  GS::UniString zone;

  bool AnyFound() const;
};

enum class CoordSystemReadResult {
  Read,         // the flags tell what the file held, possibly nothing
  CannotOpen,   // no location, or the file is missing or unreadable
  BadNumber     // a numeric key's value is no number: nothing of the read is to be used
};

// The eight keys for the project's geographic reference. Every number given
// back is finite.
CoordSystemReadResult ReadCoordSystemGeoRef(IO::Location file, CoordSystemGeoRef& geoRef);

// The number after the first colon from the start of the third line (y), and
// the number after the next colon after that number's line (x). Both start at
// 0 and stay 0 where the file holds nothing readable; never fails, always finite.
void ReadCoordSystemOrigo(IO::Location file, double& x, double& y);

// The height system, map projection and zone texts; each output is written only
// when its key is found. Never fails.
void ReadCoordSystemData(IO::Location file, GS::UniString& heightSystem, GS::UniString& projection,
                         GS::UniString& zone);

// ReadCoordSystemOrigo into two pointers; always 0.
int import_map_extract_origo(IO::Location file, double* x, double* y);
