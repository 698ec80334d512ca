// The host's operations behind the slots of its function table, by area.
#pragma once
#include "HostImpl.hpp"

namespace hostsim {

// Reports.cpp
GSErrCode WriteReport(Host::Impl& host, const char* text, bool withAlert);
// Returns nothing, unlike WriteReport, so a caller cannot learn here whether the text was written.
void WriteDebugReport(Host::Impl& host, const char* text);
void Beep(Host::Impl& host);

// Menus.cpp
GSErrCode RegisterMenu(Host::Impl& host, short menuResID, short promptResID, APIMenuCodeID position, GSFlags flags);
// Depends on the menu list that RegisterMenu fills, so the order of the two calls matters.
GSErrCode InstallMenuHandler(Host::Impl& host, short menuResID, APIMenuCommandProc* handler);

// Undo.cpp
GSErrCode CallUndoableCommand(Host::Impl& host, const GS::UniString& name, const std::function<GSErrCode()>& command);
// Has no result, so a command that records a creation has no error to pass on from it.
void RecordCreation(Host::Impl& host, const std::string& what);

// Elements.cpp
GSErrCode ElementGetDefaults(Host::Impl& host, API_Element* element, API_ElementMemo* memo);
GSErrCode ElementCreate(Host::Impl& host, API_Element* element, API_ElementMemo* memo);
// The mask is read-only, while element and memo are passed as writable.
GSErrCode ElementChangeDefaults(Host::Impl& host, API_Element* element, API_ElementMemo* memo, const API_Element* mask);
// Takes no host, so it has just the memo to work from; the same holds for DisposeAttrDefsHdls and
// its defs.
GSErrCode DisposeElemMemoHdls(API_ElementMemo* memo);

// Regularize.cpp
GSErrCode Regularize(Host::Impl& host, const API_RegularizedPoly* request, Int32* pieceCount,
                     API_RegularizedPoly*** pieces);
// Takes one piece pointer and no count, whereas Regularize reports its pieces together with a
// count.
GSErrCode DisposeRegularized(Host::Impl& host, API_RegularizedPoly* piece);
// The untyped pointer lets a caller ask about a coordinate address without a cast, and the const
// host allows the question from code that may not change the host.
bool IsLivePieceCoords(const Host::Impl& host, const void* coords);

// Attributes.cpp
GSErrCode AttributeSearch(Host::Impl& host, API_Attr_Head* head);
GSErrCode AttributeGet(Host::Impl& host, API_Attribute* attribute);
GSErrCode AttributeCreate(Host::Impl& host, API_Attribute* attribute, API_AttributeDefExt* defs);
GSErrCode DisposeAttrDefsHdls(API_AttributeDefExt* defs);
GSErrCode AttributeDelete(Host::Impl& host, const API_Attr_Head* head);
// The index list is a bare pointer with no length beside it, while the GS::Array of
// AttributeDeleteArray carries its own size.
GSErrCode AttributeDeleteList(Host::Impl& host, const API_Attr_Head* head, const Int32* indexList);
GSErrCode AttributeDeleteArray(Host::Impl& host, API_AttrTypeID type, const GS::Array<API_AttributeIndex>& indexes);

// Environment.cpp
GSErrCode ApplicationInfo(Host::Impl& host, API_ServerApplicationInfo* info);
GSErrCode GetStorySettings(Host::Impl& host, API_StoryInfo* info);
// The location is an untyped pointer here and in SetGeoLocation, so the compiler cannot check that
// the caller passes the right structure.
GSErrCode GetGeoLocation(Host::Impl& host, void* geoLocation);
GSErrCode SetGeoLocation(Host::Impl& host, const void* geoLocation);
GSErrCode GetPlaceSets(Host::Impl& host, API_PlaceInfo* place);
GSErrCode ChangePlaceSets(Host::Impl& host, const API_PlaceInfo* place);
GSErrCode SetToolBoxItem(Host::Impl& host, const API_ToolBoxItem* item);
GSErrCode GetSpecFolder(Host::Impl& host, const API_SpecFolderID* id, IO::Location* folder);
// Takes no host, as does ElemTypeName, so neither can be given the state of a particular host.
GSErrCode NeigToElemType(API_NeigID neig, API_ElemTypeID* type);
GSErrCode ElemTypeName(API_ElemTypeID type, GS::UniString* name);
GSErrCode GetOwnLocation(Host::Impl& host, IO::Location* location);
// Returns bool among functions that return GSErrCode, where zero is NoError, so its result must
// not be passed on as an error code.
bool ResourceGetLocUStr(Host::Impl& host, GS::UniString* text, short resID, short index, GSResModule module);
GSErrCode ModulDataGetList(Host::Impl& host, GS::Array<GS::UniString>* names);

// Libraries.cpp
GSErrCode GetLibraries(Host::Impl& host, GS::Array<API_LibraryInfo>* libraries, Int32* embeddedIndex);
GSErrCode SetLibraries(Host::Impl& host, const GS::Array<API_LibraryInfo>* libraries);
GSErrCode AddLibrary(Host::Impl& host, const IO::Location* folder);
GSErrCode CopyFilesIntoLibrary(Host::Impl& host, const IO::Location* folder, const GS::Array<IO::Location>* files,
                               const bool* overwrite);
GSErrCode OverwriteLibPart(Host::Impl& host, const bool* on);
void ScanLibraries(Host::Impl& host);   // rebuilds the part table from the library folders
// The loaded library that holds `path` (a folder or file), or null.
const LibraryEntry* LibraryHolding(const Host::Impl& host, const std::string& path);
// Needs a host that is not const, so code holding a const host, as LibraryHolding does, cannot
// call it.
bool IsReadOnlyFolder(Host::Impl& host, const std::string& folder);

// LibParts.cpp
GSErrCode LibPartSearch(Host::Impl& host, API_LibPart* libPart);
GSErrCode LibPartCreate(Host::Impl& host, API_LibPart* libPart);
GSErrCode LibPartNewSection(Host::Impl& host, const API_LibPartSection* section);
// Neither this call nor LibPartEndSection names a section, so the section meant has to come from
// state kept in the host between calls. LibPartNewSection is the call of the three that receives
// one.
GSErrCode LibPartWriteSection(Host::Impl& host, Int32 nByte, GSConstPtr data);
GSErrCode LibPartEndSection(Host::Impl& host);
GSErrCode LibPartGetSectParamDef(Host::Impl& host, const API_LibPart* libPart, API_AddParType** addPars, double a,
                                 double b, GSConstHandle sect2DDrawHdl, GSHandle* sectionHdl);
GSErrCode LibPartSetDetailsParamDef(Host::Impl& host, const API_LibPart* libPart, GSHandle paramHdl,
                                    const API_LibPartDetails* details);
// Receives the section's description and its content in a single call, as a handle or as text, in
// contrast to the new, write and end calls above.
GSErrCode LibPartAddSection(Host::Impl& host, const API_LibPartSection* section, GSConstHandle sectionHdl,
                            const GS::UniString* sectionText);
GSErrCode LibPartSave(Host::Impl& host, API_LibPart* libPart);
// The handle is passed by address, so the caller's handle variable itself can be set.
GSErrCode LibPartGetSection(Host::Impl& host, Int32 libInd, API_LibPartSection* section, GSHandle* sectionHdl);
GSErrCode LibPartRegister(Host::Impl& host, API_LibPart* libPart);
GSErrCode LibPartGetParams(Host::Impl& host, Int32 libInd, double* a, double* b, Int32* addParNum,
                           API_AddParType*** addPars);
// Takes the address of the caller's handle, the same form as DisposeParamHandle, which frees the
// array values too and then sets the caller's pointer to null.
GSErrCode DisposeAddParHdl(API_AddParType*** addPars);
const LibPart* FindPartByIndex(const Host::Impl& host, Int32 index);
// The parameters of a part (from its parameter section), with its A and B.
bool PartParameters(const LibPart& part, std::vector<Parameter>* params, double* a, double* b);

// Interface.cpp
GSErrCode SetUserControl(Host::Impl& host, const API_UCCallbackType* control);
GSErrCode GetPoint(Host::Impl& host, API_GetPointType* point, APIRubberLineCallBack* callback);
GSErrCode GetLine(Host::Impl& host, API_GetLineType* line, APIRubberLineCallBack* callback);
GSErrCode DrawRubberLine(Host::Impl& host, const API_RubberLineType* line);
GSErrCode ObjectSettings(Host::Impl& host, API_ObjectSettingsPars* settings);

}  // namespace hostsim
