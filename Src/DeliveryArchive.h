// The entry list of a delivery archive, read in-process before the system's
// archive tool unpacks it, so that no entry can land outside the project
// folder whatever the tool itself lets through.
#pragma once
#include <string>
#include "InputOutput/Location.hpp"

// Empty when every entry may be unpacked. Otherwise why the whole archive is
// refused: it is not a regular file or cannot be read as a zip archive, or its
// first bad entry (named, in UTF-8) is absolute, has a drive letter, a
// backslash or a ".." component, has no name, or is a symbolic link.
std::string DeliveryArchiveRefusal(const IO::Location& archive);
