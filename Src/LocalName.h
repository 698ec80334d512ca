// Names that the add-on appends to one of its folders.
#pragma once
#include "GSRoot/GSRoot.hpp"

// True when the text is one name inside a folder: not empty, no "/" and no
// NUL in it, not "." or "..". A name from a file must pass before it is
// appended, so that it cannot lead out of the folder whatever the host's
// location layer allows.
bool IsOneLocalName(const GS::UniString& name);
