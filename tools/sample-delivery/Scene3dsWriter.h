// Writes a Simple3dsScene as the bytes of a 3DS file: materials (name, colours,
// shininess, transparency, self-illumination, texture map) and one named
// triangle object per mesh (vertices, texture coordinates, faces and one
// material group per material that the faces use).
#pragma once
#include <string>
#include <vector>
#include "simple3ds.h"

namespace sample {

// Each mesh becomes the object objectName + its index ("Terreng0", ...).
// Faces whose material is Simple3dsNoMaterial are listed in no group.
std::vector<unsigned char> Write3ds(const Simple3dsScene& scene, const std::string& objectName);

}  // namespace sample
