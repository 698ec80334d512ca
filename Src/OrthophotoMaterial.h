// The delivery's orthophoto as a texture of the project: copied into the
// add-on's folder of the embedded library as "Tolvane_Ortofoto_<project>.jpg",
// registered as a picture, and carried by the material "Tolvane_Ortophoto"
// whose texture size comes from the photo's file name.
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
// command) and gives back the index its record holds after the creation.
Int16 CreateOrthophotoMaterial(IO::Location orthophoto, GS::UniString projectName,
                               const GS::Array<API_LibraryInfo>* libraries, Int16 backgroundPen);
