// The inside of the simulated host: its state and the operations behind the
// slots of its function table.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "Files.hpp"
#include "Timeline.hpp"
#include "hostsim/Host.hpp"

namespace hostsim {

class ScriptDriver;

// A regularised piece handed out by 'REPO', until 'DRPL' releases it.
struct LivePiece {
  API_Coord** coords = nullptr;
};

// The library part between ACAPI_LibPart_Create and ACAPI_LibPart_Save.
struct OpenLibPart {
  LibPart part;
  std::string folder;
  bool sectionOpen = false;
  Int32 replacesIndex = 0;          // the index of the part it replaces, 0 for a new one
};

struct Host::Impl {
  HostOptions options;
  Faults faults;
  Project project;
  std::vector<std::string> transcript;
  std::vector<std::string> debugOutput;
  Int32 beeps = 0;
  Int32 generation = 0;
  Int32 exceptions = 0;
  bool started = false;

  // The add-on
  void* module = nullptr;           // dlopen handle, null in process
  const API_AddOnRecord* record = nullptr;
  GSResModule resModule = InvalidResModule;
  std::string addonFolder;
  std::string moduleName;
  IO::Location ownLocation;
  HostTable table = {};
  std::vector<MenuEntry> menus;
  Int32 menuRegistrations = 0;
  Int32 handlerInstallations = 0;

  // Undo
  Int32 openUndoStep = kNoUndoStep;

  // Library parts of the loaded libraries
  std::vector<LibPart> parts;
  Int32 nextPartIndex = 1;          // indexes are never given twice in one run
  std::unique_ptr<OpenLibPart> openPart;
  // The state of each part's file when it was last read or written, so that a
  // scan of the libraries reads again only the files that changed since (as
  // make does, by time, size and file identity: a rewrite in place within the
  // file system clock's tick that keeps the size goes unseen).
  std::map<std::string, FileStamp> partStamps;
  bool overwriteLibParts = false;

  // Regularisation
  std::vector<LivePiece> livePieces;
  Int64 pieceCreations = 0;         // mesh creations from a piece, for the fault "mesh-piece"

  // Interface
  API_ToolBoxItem toolBoxItem = {};
  Int32 rubberLines = 0;

  // The user
  std::unique_ptr<ScriptDriver> driver;

  // Process environment changed at start, put back at the end
  std::string savedPath;
  bool hadPath = false;
  bool envChanged = false;

  // Kept only when the options name a timeline file.
  std::unique_ptr<Timeline> timeline;

  void Out(const std::string& line);
  void Mark(const std::string& event) { if (timeline) timeline->Mark(event); }
  std::string ProjectFile() const;
  std::string EmbeddedLibraryPath() const;
};

Host::Impl& CurrentImpl();   // the impl of Host::Current(); throws when there is none

// The table that the host hands to the add-on.
HostTable MakeHostTable(Int32 generation);

}  // namespace hostsim
