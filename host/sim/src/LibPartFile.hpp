// The simulated host's container file of a library part. It is text that a
// viewer shows as it is, with every section byte for byte:
//
//   HOSTSIM LIBRARY PART 1
//   {"name":"Tolvane_XYZ","type":4,"ownUnID":"...","parentUnID":"...","isTemplate":false,"isPlaceable":true}
//   SECTION 1DSC 0x31445343 0 118 ended
//   <118 bytes of the section>
//   END SECTION
//
// The fields of a SECTION line: the type as text and as a number, the
// sub-identifier, the byte count and "ended" or "open" (saved while the section
// was still open). A hand-written part may give "-" as the byte count: the
// section then runs up to the line "END SECTION" (without the line end before it).
#pragma once
#include <string>
#include "hostsim/LibParts.hpp"

namespace hostsim {

constexpr const char* kLibPartMagic = "HOSTSIM LIBRARY PART 1";
constexpr const char* kLibPartExtension = ".gsm";

bool WriteLibPartFile(const LibPart& part, const std::string& path, std::string* error);
// True when ReadLibPartFile gives back the very part that WriteLibPartFile
// wrote: the texts of its head are UTF-8 (others are written with replacement
// characters).
bool WritesBackAsItIs(const LibPart& part);
// False when the file is not a container of ours or is damaged.
bool ReadLibPartFile(const std::string& path, LibPart* part, std::string* error);
// The file name for a documentation name: the name itself when it is a legal
// file name that fits, else a shortened name with a hash of the whole name.
std::string LibPartFileName(const std::string& name);

}  // namespace hostsim
