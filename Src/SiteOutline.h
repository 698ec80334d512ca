// The site outline "Area.json": the plan points of the first ring of its
// member "coordinates", in file order.
#pragma once
#include "ACAPinc.h"
#include "GSRoot/Array.hpp"
#include "InputOutput/Location.hpp"

// The outline's points (x = element 0, y = element 1 of each point), nothing
// dropped, merged or closed. A file that cannot be read or is no outline is
// reported in the report window and gives an empty outline, as does (without
// a report) an outline whose "coordinates" or ring is null or empty. Every
// point given back is finite.
GS::Array<API_Coord> ReadOutline(IO::Location file);
