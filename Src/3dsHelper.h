// The whole-file loader under the name that the 3DS code knew it by.
#pragma once
#include <vector>
#include "InputOutput/Location.hpp"

// The same as ReadBinaryData: appends the file's bytes to `out`; 0 or an error code.
int Read3dsData(std::vector<unsigned char>& out, IO::Location location);
