// The add-on's frame in the host: the menu handler, the language edition, the
// platform answers and the runner of system programs.
#pragma once
#include "ACAPinc.h"

// The one handler of all six menu commands.
GSErrCode MenuCommandHandler(const API_MenuParams* menuParams);

// True when the host is the Norwegian edition (language code "NOR", exactly).
// Asked anew at every call.
bool IsArchiCADNorwegian();

// The build's fixed answers about the operating system it runs on.
bool IsOSMacintosh();
bool IsOSWindows();
bool IsOSLinux();

// How a program started by system_shell ended.
struct system_shell_result {
  enum kind_t { not_started, exited, stopped };
  kind_t kind = not_started;
  int status = 0;  // not_started: the system's error number; exited: the exit status; stopped: the signal
};

// Starts a program found on the search path with exactly these arguments, each
// handed over whole (never through a command interpreter), and waits until it
// has ended. Nothing is reported here; the caller decides what the outcome means.
system_shell_result system_shell(const GS::UniString& program, const GS::Array<GS::UniString>& arguments);

// A copy of the path with a backslash before every blank, as a command
// interpreter would read it. No command needs it.
GS::UniString macintosh_filepath_update(const GS::UniString& path);
