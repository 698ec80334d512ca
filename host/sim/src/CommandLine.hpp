// The hostsim program: its command line and the show command.
#pragma once

namespace hostsim {

// hostsim --addon DIR --machine DIR --project DIR [--language CODE] [--generation 24|25|26]
//         [--default-code utf8|latin1]
//         [--script FILE] [--fault NAME=VALUE ...] [--strict-move] --menu ID [--menu ID ...]
// hostsim show --project DIR
// hostsim --help
// Exit 0 when the commands ran, 1 when the add-on could not be loaded (or the
// host could not start), 2 for a usage error, 3 when an exception left the
// add-on (the commands ran as far as they got and the project is saved).
int RunHostsim(int argc, char** argv);

// Prints the project and the library parts of its libraries as JSON.
int ShowProject(const char* projectDir);

}  // namespace hostsim
