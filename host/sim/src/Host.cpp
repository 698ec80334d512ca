// The host's life: start, load the add-on, run its menu commands, stop.
#include "hostsim/Host.hpp"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <iostream>
#include <limits.h>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include "Defaults.hpp"
#include "FrameworkHost/Services.hpp"
#include "FrameworkHost/UIDriver.hpp"
#include "HostImpl.hpp"
#include "Machine.hpp"
#include "Operations.hpp"
#include "ProjectJson.hpp"
#include "ScriptDriver.hpp"

namespace hostsim {

namespace {

// Set by a successful Start and cleared by Stop, so one host at a time runs in a process. The
// slots of the table get no host as an argument and find theirs through this pointer.
Host* gCurrent = nullptr;

// realpath resolves links and needs an existing path. When it fails, the path comes back as given,
// perhaps still relative.
std::string AbsolutePath(const std::string& path)
{
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string ReadFile(const std::string& path, bool* ok)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  *ok = static_cast<bool>(in) || in.eof();
  return text.str();
}

}  // namespace

// --- Impl -----------------------------------------------------------------------

void Host::Impl::Out(const std::string& line)
{
  Mark(line);
  transcript.push_back(line);
  if (options.echo) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed at each line, so that the output keeps its place among the messages on std::cerr
    // when stdout is a pipe, and is not lost if the add-on crashes.
    std::fflush(stdout);
  }
}

std::string Host::Impl::ProjectFile() const { return options.projectDir + "/project.json"; }

std::string Host::Impl::EmbeddedLibraryPath() const { return options.projectDir + "/Embedded Library"; }

Host::Impl& CurrentImpl()
{
  // Thrown rather than answered as null, so callers need no test. Guarded in the host table turns
  // it into an error code for the add-on.
  if (gCurrent == nullptr) throw std::logic_error("no host is running");
  return gCurrent->GetImpl();
}

// --- Host -----------------------------------------------------------------------

Host::Host(HostOptions options) : impl_(new Impl)
{
  impl_->options = std::move(options);
}

// A host still running is stopped and its project saved. A destructor cannot report a failed save,
// so the error is dropped. After an explicit Stop this does nothing.
Host::~Host()
{
  std::string ignored;
  Stop(&ignored);
}

Host* Host::Current() { return gCurrent; }

// Prepares the folders, the project, the machine and the script in that order, and only then makes
// this host the current one and scans the libraries. Each failure returns before gCurrent and
// started are set, so a later Stop finds nothing to do.
bool Host::Start(std::string* error, StartFailure* failure)
{
  Impl& h = *impl_;
  StartFailure kind = StartFailure::Setup;
  if (failure) *failure = StartFailure::None;
  // kind is captured by reference: the script branches set it to Script just before they call
  // fail, and the other exits report Setup.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    if (failure) *failure = kind;
    return false;
  };
  if (h.started) return true;
  if (gCurrent != nullptr) return fail("another host is running");
  if (h.options.machineDir.empty() || h.options.projectDir.empty()) return fail("the machine and the project folders are needed");
  if (!MakeFolders(h.options.machineDir)) return fail("cannot create the machine folder " + h.options.machineDir);
  if (!MakeFolders(h.options.projectDir)) return fail("cannot create the project folder " + h.options.projectDir);
  // The folders are made first because AbsolutePath can resolve only what exists. From here on a
  // change of the working directory does not move them.
  h.options.machineDir = AbsolutePath(h.options.machineDir);
  h.options.projectDir = AbsolutePath(h.options.projectDir);

  if (!h.options.timelineFile.empty() && !h.timeline) h.timeline = std::make_unique<Timeline>(h.options.timelineFile);
  h.Mark("project load begin");
  std::ifstream existing(h.ProjectFile());
  if (existing.good()) {
    std::string why;
    if (!LoadProjectFile(h.ProjectFile(), h.options.projectDir, &h.project, &why))
      return fail("the project cannot be read: " + why);
  } else {
    FillNewProject(h.project);
  }
  h.Mark("project load end");
  if (!MakeFolders(h.EmbeddedLibraryPath())) return fail("cannot create the embedded library " + h.EmbeddedLibraryPath());

  std::string why;
  if (!PrepareMachine(h, &why)) return fail(why);
  FrameworkHost::SetDefaultCharCode(h.options.defaultCharCode);
  // A nonzero code is handed to the framework, which keeps it outside this host. Stop sets both
  // failures back to 0, or they would reach the next host in the process.
  if (GSErrCode code = h.faults.Check("io-init")) FrameworkHost::SetIOInitFailure(code);
  if (GSErrCode code = h.faults.Check("io-end")) FrameworkHost::SetIOEndFailure(code);

  // A driver that SetScriptText made before the start is kept here. A script named in the options
  // replaces it below.
  if (!h.driver) h.driver = std::make_unique<ScriptDriver>(h);
  if (!h.options.scriptFile.empty() || !h.options.scriptText.empty()) {
    std::string text = h.options.scriptText, base;
    // The file wins over scriptText when both are given.
    if (!h.options.scriptFile.empty()) {
      bool ok = false;
      text = ReadFile(h.options.scriptFile, &ok);
      if (!ok) {
        // Stop does nothing for a host that has not started, so this exit must put the environment
        // back itself.
        RestoreEnvironment(h);
        kind = StartFailure::Script;
        return fail("cannot read the script " + h.options.scriptFile);
      }
      std::string absolute = AbsolutePath(h.options.scriptFile);
      // The script's own folder becomes the base: /a/b/run.json gives /a/b.
      base = absolute.substr(0, absolute.rfind('/'));
    }
    // Loaded into a driver of its own and moved in only on success, so a bad script leaves
    // h.driver as it was.
    auto driver = std::make_unique<ScriptDriver>(h);
    if (!driver->Load(text, base, &why)) {
      RestoreEnvironment(h);
      kind = StartFailure::Script;
      return fail(why);
    }
    h.driver = std::move(driver);
  }
  // The framework gets a bare pointer while h.driver keeps the ownership. Whoever exchanges the
  // driver must install the new one, and Stop installs null before it destroys the last.
  FrameworkHost::InstallUIDriver(h.driver.get());
  gCurrent = this;
  h.started = true;
  // This may still be 0, when the options leave the choice open. AttachInProcess then sets the
  // add-on's own generation.
  h.generation = h.options.generation;
  ScanLibraries(h);
  // Library part indexes belong to one run: objects find their part again by its name.
  for (StoredElement& element : h.project.elements) {
    if (element.record.header.typeID != API_ObjectID || element.libPartName.empty()) continue;
    const LibPart* part = FindLibPart(element.libPartName);
    // The index stored with the project may now belong to another part, so it is overwritten even
    // when the name is not found, then with 0.
    element.record.object.libInd = part != nullptr ? part->index : 0;
  }
  return true;
}

LoadResult Host::LoadModule(const std::string& addonPath, std::string* error)
{
  Impl& h = *impl_;
  std::string folder = addonPath, module;
  std::size_t length = addonPath.size();
  if (length > 3 && addonPath.compare(length - 3, 3, ".so") == 0) {
    folder = addonPath.substr(0, addonPath.rfind('/') == std::string::npos ? 0 : addonPath.rfind('/'));
    if (folder.empty()) folder = ".";
    module = addonPath.substr(folder.size() + 1);
  } else if (DIR* dir = ::opendir(addonPath.c_str())) {
    std::vector<std::string> modules;
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      // The length test leaves out a file called just .so, whose module name would be empty.
      if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) modules.push_back(name);
    }
    ::closedir(dir);
    // readdir gives the names in no fixed order. Sorting makes the choice repeatable: of B.so and
    // A.so, A.so is loaded.
    std::sort(modules.begin(), modules.end());
    if (!modules.empty()) module = modules.front();
  }
  if (module.empty()) {
    if (error) *error = "no add-on module in " + addonPath;
    return LoadResult::NotFound;
  }
  folder = AbsolutePath(folder);
  std::string path = folder + "/" + module;
  // RTLD_NOW resolves the functions at once, so a missing one fails the load here and not a later
  // call. RTLD_LOCAL keeps the add-on's symbols from serving libraries loaded after it.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (error) *error = std::string("cannot load the add-on: ") + ::dlerror();
    return LoadResult::NotFound;
  }
  auto* record = static_cast<const API_AddOnRecord*>(::dlsym(handle, DEVKIT_ADDON_RECORD_SYMBOL));
  if (record == nullptr) {
    ::dlclose(handle);
    if (error) *error = path + " is not an add-on: it has no " DEVKIT_ADDON_RECORD_SYMBOL;
    return LoadResult::NotFound;
  }
  h.module = handle;
  // The name is passed without its ending because AttachInProcess adds its own: Tool.so becomes
  // Tool, and from that Tool.rsrc and Tool.so are built.
  LoadResult result = AttachInProcess(*record, folder, module.substr(0, module.size() - 3), error);
  if (result != LoadResult::Loaded) {
    ::dlclose(handle);
    h.module = nullptr;
  }
  return result;
}

// The host's state stays untouched until the record has passed the checks and the resource module
// is open. The add-on is then called in a fixed order: attach, checkEnvironment,
// registerInterface, initialize. The record is kept by pointer, so it must stay valid until
// UnloadAddOn has run.
LoadResult Host::AttachInProcess(const API_AddOnRecord& record, const std::string& addonFolder,
                                 const std::string& moduleName, std::string* error)
{
  Impl& h = *impl_;
  auto fail = [&](LoadResult result, const std::string& why) {
    if (error) *error = why;
    return result;
  };
  if (!h.started) return fail(LoadResult::Refused, "the host has not started");
  if (h.record != nullptr) return fail(LoadResult::Refused, "an add-on is loaded already");
  // The size is tested first, because the entries of a shorter record must not be read. A longer
  // record passes.
  if (record.recordSize < sizeof(API_AddOnRecord) || record.attach == nullptr || record.checkEnvironment == nullptr ||
      record.registerInterface == nullptr || record.initialize == nullptr || record.freeData == nullptr)
    return fail(LoadResult::NotFound, "the add-on record is incomplete");
  const Int32 built = record.interfaceVersion;
  // An option of 0 takes the add-on's generation: built for 25, it runs in a host of 25. With the
  // option 26 the same add-on gets WrongGeneration.
  const Int32 generation = h.options.generation != 0 ? h.options.generation : built;
  if (generation != built)
    return fail(LoadResult::WrongGeneration, "the add-on is built for host generation " + std::to_string(built) +
                                                 ", this host is generation " + std::to_string(generation));
  // Both numbers are equal by now, so this limits the add-on itself to 24, 25 or 26, the range
  // MakeHostTable tells apart.
  if (generation < 24 || generation > 26)
    return fail(LoadResult::WrongGeneration, "no host of generation " + std::to_string(generation));

  const std::string folder = AbsolutePath(addonFolder);
  GSResModule module = RS::OpenModule((folder + "/" + moduleName + ".rsrc").c_str());
  if (module == InvalidResModule)
    return fail(LoadResult::Refused, "the add-on's resource module " + folder + "/" + moduleName + ".rsrc cannot be read");

  h.generation = generation;
  // The table and the location go to the add-on by address. They live in Impl, not on this stack,
  // so they outlast the call.
  h.table = MakeHostTable(generation);
  h.resModule = module;
  h.addonFolder = folder;
  h.moduleName = moduleName;
  h.ownLocation = IO::Location((folder + "/" + moduleName + ".so").c_str(), CC_UTF8);
  if (record.attach(&h.table, module, &h.ownLocation) != NoError) {
    RS::CloseModule(module);
    h.resModule = InvalidResModule;
    return fail(LoadResult::Refused, "the add-on refused the host's table");
  }
  // Set only after attach has accepted, so a refused attach is never followed by freeData or the
  // detaching call. From here on UnloadAddOn undoes the load.
  h.record = &record;

  // Turns an exception of the add-on into APIERR_GENERAL, prints it and counts it. Int64 holds the
  // add-on type as well as the error codes, so one lambda serves all three entries.
  auto call = [&](const char* what, auto&& entry) {
    try {
      return static_cast<Int64>(entry());
    } catch (const std::exception& e) {
      ++h.exceptions;
      std::cerr << "hostsim: an exception left " << what << ": " << e.what() << "\n";
    } catch (...) {
      ++h.exceptions;
      std::cerr << "hostsim: an exception left " << what << "\n";
    }
    return static_cast<Int64>(APIERR_GENERAL);
  };
  API_EnvirParams envir;
  envir.serverInfo.mainVersion = generation;
  envir.serverInfo.releaseVersion = 0;
  // Generation 25 reports build 1025.
  envir.serverInfo.buildNum = 1000 + generation;
  Int64 type = call("CheckEnvironment", [&]() { return record.checkEnvironment(&envir); });
  if (type != APIAddon_Normal && type != APIAddon_Preload) {
    UnloadAddOn();
    return fail(LoadResult::Refused, "the add-on does not want to be loaded");
  }
  // An error here or in Initialize is only printed: the add-on stays loaded and the answer is
  // still Loaded.
  if (Int64 err = call("RegisterInterface", [&]() { return record.registerInterface(); }))
    std::cerr << "hostsim: RegisterInterface answered " << err << "\n";
  if (Int64 err = call("Initialize", [&]() { return record.initialize(); }))
    std::cerr << "hostsim: Initialize answered " << err << "\n";
  return LoadResult::Loaded;
}

bool Host::IsLoaded() const { return impl_->record != nullptr; }

GSErrCode Host::RunMenu(short menuResID)
{
  Impl& h = *impl_;
  if (h.record == nullptr) return APIERR_GENERAL;
  APIMenuCommandProc* handler = nullptr;
  bool registered = false;
  // The loop runs to the end, so of several entries with the same ID the last one's handler
  // counts.
  for (const MenuEntry& menu : h.menus)
    if (menu.menuResID == menuResID) {
      registered = true;
      handler = menu.handler;
    }
  // An unregistered menu falls back to the first handler there is. A registered menu without a
  // handler does not, and ends in APIERR_BADID.
  if (!registered)
    for (const MenuEntry& menu : h.menus)
      if (handler == nullptr && menu.handler != nullptr) handler = menu.handler;
  if (handler == nullptr) {
    std::cerr << "hostsim: no menu handler for " << menuResID << "\n";
    return APIERR_BADID;
  }
  API_MenuParams params;
  params.menuItemRef.menuResID = menuResID;
  params.menuItemRef.itemIndex = 1;
  const std::string menu = std::to_string(menuResID);
  try {
    h.Mark("menu begin " + menu);
    const GSErrCode result = handler(&params);
    // Not reached when the handler throws, so the timeline then has a begin mark without its end.
    h.Mark("menu end " + menu);
    return result;
  } catch (const std::exception& e) {
    ++h.exceptions;
    std::cerr << "hostsim: an exception left the menu command " << menuResID << ": " << e.what() << "\n";
  } catch (...) {
    ++h.exceptions;
    std::cerr << "hostsim: an exception left the menu command " << menuResID << "\n";
  }
  return APIERR_GENERAL;
}

// The add-on's code must still be mapped while freeData and the detaching attach run, and a record
// from LoadModule lies inside the module, so both come before dlclose. Each step tests its own
// state, which makes a second call harmless.
void Host::UnloadAddOn()
{
  Impl& h = *impl_;
  if (h.record != nullptr) {
    try {
      h.record->freeData();
    } catch (...) {
      ++h.exceptions;
      std::cerr << "hostsim: an exception left FreeData\n";
    }
    h.record->attach(nullptr, InvalidResModule, nullptr);
    h.record = nullptr;
  }
  if (h.openPart) {
    std::cerr << "hostsim: the library part \"" << h.openPart->part.name << "\" was never saved\n";
    h.openPart.reset();
  }
  if (h.module != nullptr) {
    ::dlclose(h.module);
    h.module = nullptr;
  }
  if (h.resModule != InvalidResModule) {
    RS::CloseModule(h.resModule);
    h.resModule = InvalidResModule;
  }
  // The entries may hold handlers whose code has just been unloaded.
  h.menus.clear();
}

bool Host::SaveProject(std::string* error)
{
  Impl& h = *impl_;
  if (!h.started) return false;
  return SaveProjectFile(h.project, h.ProjectFile(), h.options.projectDir, error);
}

// The add-on goes first, while this host is still current, because slots called from freeData need
// CurrentImpl. The save comes before started is cleared, since SaveProject refuses a host that is
// not started. A failed save does not cut the rest short and is answered at the end.
bool Host::Stop(std::string* error)
{
  Impl& h = *impl_;
  if (!h.started) return true;
  UnloadAddOn();
  if (h.driver) h.driver->ReportUnused();
  h.Mark("save begin");
  if (h.timeline) h.timeline->ResetPeak();
  bool saved = SaveProject(error);
  h.Mark("save end");
  // Finished after the save so that the save's marks are included. A failure is printed and leaves
  // the result alone.
  if (h.timeline) {
    std::string why;
    if (!h.timeline->Finish(&why)) std::cerr << "hostsim: " << why << "\n";
    h.timeline.reset();
  }
  FrameworkHost::InstallUIDriver(nullptr);
  FrameworkHost::SetIOInitFailure(0);
  FrameworkHost::SetIOEndFailure(0);
  RestoreEnvironment(h);
  h.driver.reset();
  h.started = false;
  if (gCurrent == this) gCurrent = nullptr;
  return saved;
}

Project& Host::GetProject() { return impl_->project; }
Faults& Host::GetFaults() { return impl_->faults; }
const HostOptions& Host::GetOptions() const { return impl_->options; }
void Host::SetLanguage(const std::string& code) { impl_->options.language = code; }

void Host::SetScriptText(const std::string& json)
{
  Impl& h = *impl_;
  auto driver = std::make_unique<ScriptDriver>(h);
  std::string error;
  // Thrown before the exchange below, so a bad script leaves the present driver in use.
  if (!driver->Load(json, std::string(), &error)) throw std::invalid_argument(error);
  h.driver = std::move(driver);
  // Before the start there is nothing to install yet, as Start does it.
  if (h.started) FrameworkHost::InstallUIDriver(h.driver.get());
}

Int32 Host::Generation() const { return impl_->generation; }
const std::vector<std::string>& Host::Transcript() const { return impl_->transcript; }
const std::vector<std::string>& Host::DebugOutput() const { return impl_->debugOutput; }
Int32 Host::BeepCount() const { return impl_->beeps; }
const std::vector<MenuEntry>& Host::Menus() const { return impl_->menus; }
bool Host::OverwriteLibParts() const { return impl_->overwriteLibParts; }
bool Host::IsLibPartOpen() const { return static_cast<bool>(impl_->openPart); }
const std::vector<LibPart>& Host::LibParts() const { return impl_->parts; }

// The first part of that name is answered, or null. The pointer leads into impl_->parts, so it
// holds only until that vector changes.
const LibPart* Host::FindLibPart(const std::string& name) const
{
  for (const LibPart& part : impl_->parts)
    if (part.name == name) return &part;
  return nullptr;
}

std::string Host::EmbeddedLibraryPath() const { return impl_->EmbeddedLibraryPath(); }
std::string Host::AddOnFolder() const { return impl_->addonFolder; }
Int32 Host::ExceptionsCaught() const { return impl_->exceptions; }
Int32 Host::LiveRegularizedPieces() const { return static_cast<Int32>(impl_->livePieces.size()); }
Host::Impl& Host::GetImpl() { return *impl_; }

}  // namespace hostsim
