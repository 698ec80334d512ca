// The geolocation of an import: the add-on's GDL library "TolvaneLib" among the
// project's libraries, the coordinate macro "Tolvane_XYZ" in the add-on's
// folder of the embedded library, and one geolocation object
// "Tolvane_Geocoordinate" placed with its parameter bGeodeticData on.
#pragma once
#include "ACAPinc.h"
#include "import_object.h"

// x and y: the survey coordinates of the delivery's zero point (first and
// second result of ReadCoordSystemOrigo); then the height system, the map
// projection and the zone. Writes the macro, then places the object at
// rubber_pos, at the first record's lowest height and on its layer, in the
// undoable command "Placing TOLVANE Geocoordinate". Reports its failures; 0,
// or the error that stopped it before the object.
GSErrCode PlaceGeolocalTag(import_object* first, double x, double y, GS::UniString heightSystem,
                           GS::UniString projection, GS::UniString zone);

// Adds the folder to the project's libraries unless an entry names it already.
GSErrCode LoadAddOnLibrary(IO::Location folder);

// Writes the macro "Tolvane_XYZ" unless the libraries hold one already (which
// then keeps its values, with a report when they differ from these). Its
// master script gives back the six values; a coordinate that is not finite or
// whose row would pass 255 bytes is written as 0 with a report. A macro that
// cannot be written whole is taken out of the library again.
GSErrCode CreateMacroObject(double x, double y, double z, GS::UniString heightSystem, GS::UniString projection,
                            GS::UniString zone);

// The body of the undoable command that places the geolocation object.
class PlaceGeolocalTagCommand {
public:
  PlaceGeolocalTagCommand(const API_LibPart& libPart, const import_object* first);
  GSErrCode operator()() const;

private:
  API_LibPart libPart_;
  const import_object* first_;
};
