/*
 * Turns the command words into one run of the simulated host and its outcome into an exit status.
 * The show form goes straight to ShowProject; otherwise the options are gathered first and the
 * host is built once they have all been read. After that the order is fixed: faults, Start,
 * LoadModule, the menus, Stop. Every usage problem leaves through Usage with status 2.
 */
#include "CommandLine.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>
#include "FrameworkHost/Services.hpp"
#include "hostsim/Host.hpp"

namespace hostsim {

namespace {

constexpr const char* kUsage =
    "usage: hostsim --addon DIR --machine DIR --project DIR [--language CODE] [--generation 24|25|26]\n"
    "               [--default-code utf8|latin1] [--script FILE] [--fault NAME=VALUE ...] [--strict-move]\n"
    "               [--timeline FILE] --menu ID [--menu ID ...]\n"
    "       hostsim show --project DIR\n"
    "       hostsim --help\n"
    "exit status: 0 the commands ran, 1 the add-on could not be loaded, 2 usage error,\n"
    "             3 an exception left the add-on\n";

int Usage(const std::string& why)
{
  std::cerr << "hostsim: " << why << "\n" << kUsage;
  return 2;
}

// The whole text must be the number: strtol stops at the first character it can't use, so "25x"
// leaves end on the x and is refused. An overflowing number comes back as the limit of long, which
// lies outside the ranges passed here. On failure *value keeps what it had.
bool ParseInt(const std::string& text, long low, long high, long* value)
{
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (end == nullptr || *end != '\0' || v < low || v > high) return false;
  *value = v;
  return true;
}

}  // namespace

int RunHostsim(int argc, char** argv)
{
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "show") {
    if (args.size() != 3 || args[1] != "--project") return Usage("show takes --project DIR");
    return ShowProject(args[2].c_str());
  }
  HostOptions options;
  std::string addon;
  std::vector<short> menus;
  std::vector<std::string> faults;
  bool strictMove = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--strict-move") {
      strictMove = true;
      continue;
    }
    if (option == "--help" || option == "-h") return Usage("--help stands alone");
    // Every option from here on takes a value, and the next word is taken whatever it looks like:
    // "--addon --menu" sets the add-on to "--menu".
    if (i + 1 >= args.size()) return Usage("no value for " + option);
    const std::string& value = args[++i];
    long number = 0;
    if (option == "--addon") addon = value;
    else if (option == "--machine") options.machineDir = value;
    else if (option == "--project") options.projectDir = value;
    else if (option == "--language") options.language = value;
    else if (option == "--script") options.scriptFile = value;
    else if (option == "--timeline") options.timelineFile = value;
    else if (option == "--fault") faults.push_back(value);
    else if (option == "--default-code") {
      if (value == "utf8") options.defaultCharCode = CC_UTF8;
      else if (value == "latin1") options.defaultCharCode = CC_Latin1;
      else return Usage("the default code is utf8 or latin1");
    }
    else if (option == "--generation") {
      if (!ParseInt(value, 24, 26, &number)) return Usage("the generation is 24, 25 or 26");
      options.generation = static_cast<Int32>(number);
    } else if (option == "--menu") {
      // The range is that of a 16-bit short, so the cast below loses nothing.
      if (!ParseInt(value, -32768, 32767, &number)) return Usage("a menu is a resource identifier: " + value);
      menus.push_back(static_cast<short>(number));
    } else {
      return Usage("unknown option " + option);
    }
  }
  if (addon.empty() || options.machineDir.empty() || options.projectDir.empty())
    return Usage("--addon, --machine and --project are needed");
  if (menus.empty()) return Usage("at least one --menu is needed");

  // A host's move need not replace an existing file; this one then refuses it.
  FrameworkHost::SetStrictMove(strictMove);
  Host host(options);
  std::string error;
  // Faults live in the host, so their texts wait in a list until it exists. They are set before
  // Start, so the start and the loading can already meet them.
  for (const std::string& fault : faults)
    if (!host.GetFaults().Parse(fault, &error)) return Usage(error);
  StartFailure failure = StartFailure::None;
  if (!host.Start(&error, &failure)) {
    std::cerr << "hostsim: " << error << "\n";
    // A script problem counts as a usage error; other start failures share status 1 with a failed
    // load.
    return failure == StartFailure::Script ? 2 : 1;
  }
  if (host.LoadModule(addon, &error) != LoadResult::Loaded) {
    std::cerr << "hostsim: " << error << "\n";
    host.Stop(&error);
    return 1;
  }
  // Menus run in the order given, and an identifier given twice runs twice.
  for (short menu : menus) host.RunMenu(menu);
  // Stop comes before the exception test, so the project is saved even after an exception. If both
  // go wrong, the failed save decides the status: 1, not 3.
  if (!host.Stop(&error)) {
    std::cerr << "hostsim: the project could not be saved: " << error << "\n";
    return 1;
  }
  // An exception that left the add-on would end a real host: a failed run.
  if (host.ExceptionsCaught() > 0) {
    std::cerr << "hostsim: the run failed: " << host.ExceptionsCaught() << " exception(s) left the add-on\n";
    return 3;
  }
  return 0;
}

}  // namespace hostsim
