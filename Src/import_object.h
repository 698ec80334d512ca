// One file of the chosen project that is to be imported: a 3DS category file or
// the 2D base map, its style values, and the placement shared by every record
// of one import.
#pragma once
#include "InputOutput/Location.hpp"

class import_object {
public:
  import_object();
  ~import_object();

  IO::Location file;
  UInt32 category;          // 0..6: the 3DS categories; 100: the base map
  Int16 pen;
  Int16 fill;
  Int16 fillpen;
  Int16 bckgrnd;
  Int16 surface;
  Int16 layer;
  double box_min_y;         // the common extents' minimum (y before x)
  double box_min_x;
  double box_min_z;
  double origo_y;           // the placement origin (y before x)
  double origo_x;
  double angle;             // radians
  UInt64 size_x;            // the extents in whole units
  UInt64 size_y;
  UInt64 size_z;
};

// The category of the 2D base map.
constexpr UInt32 import_category_basemap = 100;
