// Writes the delivery's entries into a zip archive, the same bytes at every run.
#pragma once
#include <string>
#include <vector>
#include "SampleDelivery.h"

namespace sample {

// False with the reason in `error` when the archive cannot be written.
bool WriteZip(const std::string& path, const std::vector<DeliveryFile>& files, std::string& error);

// The archive's base name (no folder, no extension): the project name it unpacks to.
std::string ArchiveBaseName(const std::string& path);

}  // namespace sample
