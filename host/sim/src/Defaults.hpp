// What a new project holds: its default attributes, element defaults and story.
#pragma once
#include "hostsim/Project.hpp"

namespace hostsim {

// Pens 1 to 255 with colours, line types, fills, surfaces and layers (layer 1
// is the first layer), one story at level 0, an empty geolocation.
void FillNewProject(Project& project);
// The host's default settings of every element type it can create; each
// setting has a value of its own so that a test can see that it survived.
void FillElementDefaults(Project& project);
// The element types the host can create.
bool IsCreatableType(Int32 type);

}  // namespace hostsim
