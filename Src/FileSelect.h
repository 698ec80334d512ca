// The host's file dialogs, as the commands use them.
#pragma once
#include "InputOutput/Location.hpp"

// Lets the user choose a folder. Confirmed: the location becomes the chosen
// folder, or, when the dialog hands back files only, the folder of the first
// of them. Cancelled: the location is left as it was (callers pass it empty).
void SelectUserWorkFolder(IO::Location* location);

// Lets the user choose a zip archive. The location is emptied first and holds
// the chosen file only when the user confirmed one.
void SelectZIPFile(IO::Location* location);
