/*
 * Hands the call straight to ReadBinaryData, whose result comes back unchanged.
 */
#include "3dsHelper.h"

#include "BinFileHelper.h"

int Read3dsData(std::vector<unsigned char>& out, IO::Location location)
{
  return ReadBinaryData(out, location);
}
