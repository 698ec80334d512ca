// Library parts as the simulated host keeps them: one container file per part
// in a library folder (see LibPartFile.cpp for the format), indexed at load.
#pragma once
#include <string>
#include <vector>
#include "GSRoot/GSTypes.hpp"

namespace hostsim {

struct PartSection {
  Int32 type = 0;                   // four-character code
  Int16 subIdent = 0;
  std::string bytes;                // as written, byte for byte
  bool ended = true;                // false: the part was saved while the section was open
};

struct LibPart {
  Int32 index = 0;                  // from 1, for this run
  std::string name;                 // documentation name, UTF-8
  Int32 type = 0;                   // API_LibTypeID
  std::string file;                 // the container (or, for a registered picture, the file itself)
  std::string ownUnID;
  std::string parentUnID;
  bool isTemplate = false;
  bool isPlaceable = true;
  bool registeredFile = false;      // a file made a part by ACAPI_LibPart_Register or found in a library
  std::vector<PartSection> sections;

  const PartSection* FindSection(Int32 type, Int16 subIdent = 0) const;
};

}  // namespace hostsim
