// Whether two files hold the same bytes, each taken as it lies in its folder:
// a symbolic link is never followed, and a folder, a pipe or a device holds no
// bytes to compare (so no read can wait on one).
#pragma once
#include "InputOutput/Location.hpp"

// True when both locations name regular files, neither of them through a link
// at its last name, whose contents are equal byte for byte. False when either
// is missing, is another kind of entry or cannot be read whole.
bool SamePlainFileBytes(const IO::Location& first, const IO::Location& second);
