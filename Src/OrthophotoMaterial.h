// The delivery's orthophoto as a texture of the project: copied into the
// add-on's folder of the embedded library as "Tolvane_Ortofoto_<project>.jpg"
// (or, when that name holds other bytes from an earlier import, the first free
// "Tolvane_Ortofoto_<project>_2.jpg", "_3", ... so that no file an earlier
// material shows is replaced), registered as a picture, and carried by a material whose texture size comes
// from the photo's file name. The first import makes "Tolvane_Ortophoto"; a
// later one with another picture or size makes "Tolvane_Ortophoto_<project>"
// (with a number while that name is taken), so that each terrain keeps its photo.
#pragma once
#include "ACAPinc.h"
#include "GSRoot/Array.hpp"

// The texture's width and height in metres from an orthophoto's file name
// (ORTO_SCALE_X<width>MM_Y<height>MM.jpg, in millimetres, any case). A size
// the name does not give is 0; a size text that is no number is reported and
// gives 0.
void OrthophotoSizeFromName(const GS::UniString& fileName, double& width, double& height);

// libraries: the project's library list, or null when it could not be read
// (nothing is then copied). Creates the material (outside any undoable
// command), or finds one of those names that carries the same file at the
// same size, and gives back its index; the failures of the copy, the rename,
// the registration and the creation are reported.
Int16 CreateOrthophotoMaterial(IO::Location orthophoto, GS::UniString projectName,
                               const GS::Array<API_LibraryInfo>* libraries, Int16 backgroundPen);
