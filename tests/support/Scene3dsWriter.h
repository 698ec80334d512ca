// Writes a Simple3dsScene as the bytes of a 3DS file, for tests, benchmarks and
// the sample delivery's generator: materials (name, colours,
// shininess, transparency, self-illumination, texture map) and one named
// triangle object per mesh (vertices, texture coordinates, faces and one
// material group per material that the faces use).
#pragma once
#include <string>
#include <vector>
#include "simple3ds.h"

namespace scene3ds {

// Each mesh becomes the object objectName + its index ("Terreng0", ...).
// Faces whose material is Simple3dsNoMaterial are listed in no group.
std::vector<unsigned char> Write3ds(const Simple3dsScene& scene, const std::string& objectName);
// The same into a file; false when it cannot be written.
bool Write3dsFile(const std::string& path, const Simple3dsScene& scene, const std::string& objectName);

}  // namespace scene3ds
