// The host's function table: each slot enters the current host, and no
// exception of the host leaves it.
#include <cstring>
#include <iostream>
#include <new>
#include "Operations.hpp"

namespace hostsim {

namespace {

// Runs the body of one slot with the current host. The host is looked up inside the try, so a call
// while none is running ends as APIERR_GENERAL and not as an exception in the add-on.
template <typename F>
GSErrCode Guarded(const char* what, F&& body)
{
  try {
    Host::Impl& host = CurrentImpl();
    // An undoable command runs the add-on's own work inside it.
    const bool own = std::strcmp(what, "undoable command") != 0;
    // An undoable command hands the timer null, just as when no timeline is kept, and the guarded
    // slots called within it are timed on their own. The test goes by the text, so the name here
    // and the one in Undoable must stay the same.
    HostCallTimer timer(own ? host.timeline.get() : nullptr, what);
    return body(host);
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to stand first, or a lack of
    // memory would be answered with APIERR_GENERAL.
    return APIERR_MEMFULL;
  } catch (const std::exception& e) {
    std::cerr << "hostsim: " << what << " failed: " << e.what() << "\n";
    return APIERR_GENERAL;
  } catch (...) {
    std::cerr << "hostsim: " << what << " failed\n";
    return APIERR_GENERAL;
  }
}

// Makes a lambda without captures, which converts to the plain function pointer of the table and
// takes its parameter types from there. auto never deduces a reference, so slots with reference
// parameters, such as Undoable and DeleteArray, are written out by hand.
#define SLOT(name, call) [](auto... args) -> GSErrCode { return Guarded(name, [&](Host::Impl& h) { return call(h, args...); }); }

GSErrCode ReportSlot(const char* text, bool withAlert) { return Guarded("report", [&](Host::Impl& h) { return WriteReport(h, text, withAlert); }); }

// This slot returns nothing, so the code from Guarded is dropped. The body answers NoError only to
// fit the type Guarded expects, as in DoBeep.
void DebugReport(const char* text)
{
  Guarded("debug report", [&](Host::Impl& h) {
    WriteDebugReport(h, text);
    return NoError;
  });
}

void DoBeep()
{
  Guarded("beep", [&](Host::Impl& h) {
    Beep(h);
    return NoError;
  });
}

bool LocUStr(GS::UniString* text, short resID, short index, GSResModule module)
{
  // Stays false when the body throws or no host is running, so a failure looks to the caller like
  // a string that was not found.
  bool found = false;
  Guarded("resource string", [&](Host::Impl& h) {
    found = ResourceGetLocUStr(h, text, resID, index, module);
    return NoError;
  });
  return found;
}

// The command's own slot calls enter Guarded again, nested inside this one.
GSErrCode Undoable(const GS::UniString& name, const std::function<GSErrCode()>& command)
{
  return Guarded("undoable command", [&](Host::Impl& h) { return CallUndoableCommand(h, name, command); });
}

// The next four functions take no host and so go without Guarded. The forms for 26 get references
// and pass on the address of the result; the request forms get pointers and answer APIERR_BADPARS
// for a null input.
GSErrCode NeigToType26(API_NeigID neig, API_ElemTypeID& type) { return NeigToElemType(neig, &type); }
GSErrCode TypeName26(API_ElemTypeID type, GS::UniString& name) { return ElemTypeName(type, &name); }
GSErrCode NeigToTypeRequest(const API_NeigID* neig, API_ElemTypeID* type)
{
  return neig == nullptr ? APIERR_BADPARS : NeigToElemType(*neig, type);
}
GSErrCode TypeNameRequest(const API_ElemTypeID* type, GS::UniString* name)
{
  return type == nullptr ? APIERR_BADPARS : ElemTypeName(*type, name);
}

GSErrCode DeleteArray(API_AttrTypeID type, const GS::Array<API_AttributeIndex>& indexes)
{
  return Guarded("delete attributes", [&](Host::Impl& h) { return AttributeDeleteArray(h, type, indexes); });
}

}  // namespace

// The table starts zeroed, so a slot that its generation lacks stays null. A table for 25 has
// envGetGeoLocation and goodiesNeigToElemType, while envGetPlaceSets and neigIDToElemType are
// null.
HostTable MakeHostTable(Int32 generation)
{
  HostTable t = {};
  t.size = sizeof(HostTable);
  t.generation = generation;
  t.writeReport = &ReportSlot;
  t.writeDebugReport = &DebugReport;
  t.beep = &DoBeep;
  t.registerMenu = SLOT("menu registration", RegisterMenu);
  t.installMenuHandler = SLOT("menu handler", InstallMenuHandler);
  t.getOwnLocation = SLOT("own location", GetOwnLocation);
  t.resourceGetLocUStr = &LocUStr;
  t.modulDataGetList = SLOT("module data", ModulDataGetList);

  t.envApplication = SLOT("'APPL'", ApplicationInfo);
  t.envGetLibraries = SLOT("'GLIB'", GetLibraries);
  t.envSetLibraries = SLOT("'SLIB'", SetLibraries);
  t.envAddLibrary = SLOT("'ALIB'", AddLibrary);
  t.envGetSpecFolder = SLOT("'GSPF'", GetSpecFolder);
  t.envOverwriteLibPart = SLOT("'OWLP'", OverwriteLibPart);
  t.envCopyFilesIntoLibrary = SLOT("'CFIL'", CopyFilesIntoLibrary);
  t.envGetStorySettings = SLOT("'GSTO'", GetStorySettings);
  // Only 24 gets the place set slots; 25 and 26 get the geo location instead.
  if (generation >= 25) {
    t.envGetGeoLocation = SLOT("'GGEO'", GetGeoLocation);
    t.envSetGeoLocation = SLOT("'SGEO'", SetGeoLocation);
  } else {
    t.envGetPlaceSets = SLOT("'GPLA'", GetPlaceSets);
    t.envChangePlaceSets = SLOT("'CPLA'", ChangePlaceSets);
  }
  t.envSetToolBoxItem = SLOT("'STBX'", SetToolBoxItem);

  t.ioSetUserControl = SLOT("'SUCC'", SetUserControl);
  t.ioGetPoint = SLOT("'IPOI'", GetPoint);
  t.ioGetLine = SLOT("'ILIN'", GetLine);
  t.ioDrawRubberLine = SLOT("'DRLI'", DrawRubberLine);
  t.ioObjectSettings = SLOT("'OBJS'", ObjectSettings);

  t.goodiesRegularize = SLOT("'REPO'", Regularize);
  t.goodiesDisposeRegularized = SLOT("'DRPL'", DisposeRegularized);
  // 26 has slots of its own for these two conversions, with references, while 24 and 25 keep the
  // pointer forms.
  if (generation >= 26) {
    t.neigIDToElemType = &NeigToType26;
    t.getElemTypeName = &TypeName26;
  } else {
    t.goodiesNeigToElemType = &NeigToTypeRequest;
    t.goodiesGetElemTypeName = &TypeNameRequest;
  }

  t.elementGetDefaults = SLOT("element defaults", ElementGetDefaults);
  t.elementCreate = SLOT("element creation", ElementCreate);
  t.elementChangeDefaults = SLOT("change of defaults", ElementChangeDefaults);
  // Like the other two dispose slots, this one needs no current host and is not timed.
  t.disposeElemMemoHdls = [](API_ElementMemo* memo) { return DisposeElemMemoHdls(memo); };

  t.attributeSearch = SLOT("attribute search", AttributeSearch);
  t.attributeGet = SLOT("attribute read", AttributeGet);
  t.attributeCreate = SLOT("attribute creation", AttributeCreate);
  t.disposeAttrDefsHdls = [](API_AttributeDefExt* defs) { return DisposeAttrDefsHdls(defs); };
  t.attributeDelete = SLOT("attribute deletion", AttributeDelete);
  // A table holds one way to delete several attributes: by array for 26, by list for 24 and 25.
  if (generation >= 26) t.attributeDeleteArray = &DeleteArray;
  else t.attributeDeleteList = SLOT("attribute deletion", AttributeDeleteList);

  t.libPartSearch = SLOT("library part search", LibPartSearch);
  t.libPartCreate = SLOT("library part creation", LibPartCreate);
  t.libPartNewSection = SLOT("new section", LibPartNewSection);
  t.libPartWriteSection = SLOT("section write", LibPartWriteSection);
  t.libPartEndSection = SLOT("section end", LibPartEndSection);
  t.libPartGetSectParamDef = SLOT("parameter section", LibPartGetSectParamDef);
  t.libPartSetDetailsParamDef = SLOT("parameter details", LibPartSetDetailsParamDef);
  t.libPartAddSection = SLOT("add section", LibPartAddSection);
  t.libPartSave = SLOT("library part save", LibPartSave);
  t.libPartGetSection = SLOT("library part section", LibPartGetSection);
  t.libPartRegister = SLOT("library part registration", LibPartRegister);
  t.libPartGetParams = SLOT("library part parameters", LibPartGetParams);
  t.disposeAddParHdl = [](API_AddParType*** addPars) { return DisposeAddParHdl(addPars); };

  t.callUndoableCommand = &Undoable;
  return t;
}

}  // namespace hostsim
