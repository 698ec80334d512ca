// The machine under --machine: its special folders, and the process
// environment through which the system-program stand-ins are found.
#pragma once
#include <string>
#include "HostImpl.hpp"

namespace hostsim {

// The folders of the machine, relative to its root.
std::string SpecialFolderPath(const std::string& machineDir, Int32 ioSpecialLocation);   // IO::FileSystem numbers
std::string HostSpecFolderPath(const std::string& machineDir, Int32 apiSpecFolder);      // 'GSPF' numbers

// Creates the folders, installs them into the frameworks (a location named by
// the fault "no-special-location" is left out), puts the stand-ins of system
// programs first on PATH and tells them the machine (HOSTSIM_MACHINE).
bool PrepareMachine(Host::Impl& host, std::string* error);
void RestoreEnvironment(Host::Impl& host);

// The folder of the running program.
std::string ProgramFolder();

// Creates a folder and its parents; false when that fails.
bool MakeFolders(const std::string& path);

}  // namespace hostsim
