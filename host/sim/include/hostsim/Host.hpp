// The simulated host: loads an add-on (from its module with dlopen, or already
// linked into a test program), gives it a project, a report window, dialogs
// driven by a script and the host's services, and runs its menu commands.
//
//   hostsim::HostOptions options;
//   options.machineDir = ...; options.projectDir = ...;
//   hostsim::Host host(options);
//   host.Start();                               // machine folders, project, services
//   host.AttachInProcess(DevKitAddOnRecord, addonFolder);   // or LoadModule(dir)
//   host.RunMenu(32506);
//   host.Stop();                                // FreeData, unload, unused script steps, save
//
// Only one Host exists at a time; the add-on's calls reach it through the table.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "ACAPinc.h"
#include "hostsim/Faults.hpp"
#include "hostsim/LibParts.hpp"
#include "hostsim/Project.hpp"

namespace hostsim {

struct HostOptions {
  std::string machineDir;           // sandbox root of the special folders
  std::string projectDir;           // holds project.json and the embedded library
  std::string language = "ENG";     // 'APPL' language code
  Int32 generation = 0;             // 0: the add-on's own
  std::string scriptFile;           // the user's steps (JSON); empty: no user
  std::string scriptText;           // the same as text (used when scriptFile is empty)
  std::string hostBinDir;           // stand-ins of system programs; empty: beside the program
  bool echo = true;                 // print the output lines on stdout
  GSCharCode defaultCharCode = CC_UTF8;  // what CC_Default means; CC_Latin1 makes it an 8-bit code
  std::string timelineFile;         // when set: the run's timeline (src/Timeline.hpp), written at Stop
};

enum class LoadResult {
  Loaded,
  NotFound,                         // no module, or no record in it
  WrongGeneration,                  // built for another host generation
  Refused                           // CheckEnvironment declined, or attach failed
};

enum class StartFailure {
  None,
  Script,                           // the script cannot be read or is not a script
  Setup                             // the machine, the project or the environment
};

struct MenuEntry {
  short menuResID = 0;
  short promptResID = 0;
  Int32 position = 0;
  GSFlags flags = 0;
  std::string text;                 // the menu string
  std::string prompt;
  APIMenuCommandProc* handler = nullptr;
};

class Host {
public:
  explicit Host(HostOptions options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host* Current();

  // Creates the machine's folders, loads (or makes) the project, installs the
  // frameworks' services and the user. False, with a message, when that fails.
  bool Start(std::string* error, StartFailure* failure = nullptr);

  // From a folder holding the module (NAME.so and its resource module NAME.rsrc).
  LoadResult LoadModule(const std::string& addonPath, std::string* error);
  // An add-on linked into this program: its record, and the folder that stands
  // for the add-on's folder (with NAME.rsrc; its own file is folder/NAME.so).
  LoadResult AttachInProcess(const API_AddOnRecord& record, const std::string& addonFolder,
                             const std::string& moduleName, std::string* error);
  bool IsLoaded() const;

  // Chooses the menu command: its menu handler gets the identifier. An
  // identifier that the add-on did not register reaches the first handler it
  // installed, as a stray id from the host's menu table would.
  GSErrCode RunMenu(short menuResID);

  // FreeData, detach and unload; then the unused script steps are told and the
  // project is saved. Safe to call more than once.
  bool Stop(std::string* error);
  void UnloadAddOn();
  bool SaveProject(std::string* error);

  // --- What tests look at and change ---
  Project& GetProject();
  Faults& GetFaults();
  const HostOptions& GetOptions() const;
  void SetLanguage(const std::string& code);
  void SetScriptText(const std::string& json);       // replaces the user's steps
  Int32 Generation() const;
  const std::vector<std::string>& Transcript() const;  // every output line
  const std::vector<std::string>& DebugOutput() const;
  Int32 BeepCount() const;
  const std::vector<MenuEntry>& Menus() const;
  bool OverwriteLibParts() const;                      // the 'OWLP' switch
  bool IsLibPartOpen() const;
  const std::vector<LibPart>& LibParts() const;
  const LibPart* FindLibPart(const std::string& name) const;
  std::string EmbeddedLibraryPath() const;
  std::string AddOnFolder() const;
  Int32 ExceptionsCaught() const;                      // exceptions that left an add-on call
  Int32 LiveRegularizedPieces() const;                 // pieces not yet released with 'DRPL'

  struct Impl;
  Impl& GetImpl();

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace hostsim
