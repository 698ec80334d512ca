// Loads a whole file into memory through the host's file layer.
#pragma once
#include <vector>
#include "InputOutput/Location.hpp"

// Appends the bytes of the file to `out`. 0 when the whole file was read; otherwise
// the file layer's error code, or -39 when the bytes that arrived differ from the
// file's announced length. Failures are written to the report window.
int ReadBinaryData(std::vector<unsigned char>& out, IO::Location location);
