// The steps of an import that the import command calls, in its order: the
// common extents and placement, the insertion into the project, and the
// project's geographic reference.
#pragma once
#include "ACAPinc.h"
#include "DG/DG.h"
#include "import_object.h"
#include "mainmenu_importmap.h"

// Computes the extents shared by every record (heights from the vertices of
// the records' files, plan extents from the site outline of the options) and
// writes the placement fields of every record. 0, or the error that ended it
// (reported; no record is then written). Only `interactive` false is used by
// the import: true lets the user pick the origin and orientation in the plan.
int import_map_pick_origo(bool interactive, import_object** objects, unsigned int count, ImportOptions options);

// Puts the delivery into the project: the geolocation object, the orthophoto
// material, one library part per category file placed as an object (but the
// terrain's), the terrain mesh and the 2D base map, each group of elements in
// an undoable command of its own. Reports its own failures. The host's code
// of the last undoable command it ran (the mesh's when one was built).
int import_map_database_insert(import_object** objects, unsigned int count, ImportOptions options);

// Gives the project the geographic reference of the coordinate file
// ("Lokalt nullpunkt.txt"; an empty location when the delivery has none).
// Asks first when the project already has a latitude or longitude that the
// file would replace.
void import_map_set_georeference(IO::Location localOriginFile);

// The handler of the question 32510 (Norwegian 32530) whether to replace the
// project's geolocation. User data: a pointer to an Int32 answer, which a click
// sets to 1 for item 1 and to 2 for any other item.
short import_confirmation_dg_handler(short message, short dialId, short item, DGUserData userData,
                                     DGMessageData msgData);
