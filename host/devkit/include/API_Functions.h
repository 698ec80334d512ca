// The host API: every ACAPI_ function that the add-on may call. Each forwards
// through the host's function table (HostTable.h); a function or request that
// the host does not offer answers APIERR_NOTSUPPORTED.
#pragma once
#include <functional>
#include "API_Base.h"
#include "API_Errors.h"
#include "API_Environment.h"
#include "API_Elements.h"
#include "API_Attributes.h"
#include "API_LibParts.h"
#include "API_Interface.h"
#include "API_Goodies.h"

#if defined(__GNUC__)
#define DEVKIT_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define DEVKIT_PRINTF(fmt, args)
#endif

// --- Entry points: defined by the add-on with these C names ---------------
extern "C" {
API_AddonType CheckEnvironment(API_EnvirParams* envirParams);
GSErrCode RegisterInterface(void);
GSErrCode Initialize(void);
GSErrCode FreeData(void);
}

// --- Report window and debug output ---------------------------------------

// Formats like printf (numbers always with "." as the decimal mark) and appends
// the text to the host's report window; withAlert (true or false) also shows it as an alert.
// It is an int because the last named parameter before "..." must not be promoted.
// Outside text belongs in the arguments ("%s"), never in the format.
GSErrCode ACAPI_WriteReport(const char* format, int withAlert, ...) DEVKIT_PRINTF(1, 3);
// The same text into the host's debug output, which the user does not see.
void ACAPI_WriteDebugReport(const char* format, ...) DEVKIT_PRINTF(1, 2);
// The system beep.
void ACAPI_Beep();
// The kit's name of a host API code ("APIERR_MEMFULL"); "0x........" for a code without one.
const char* ACAPI_ErrorName(GSErrCode code);

// --- Menus ------------------------------------------------------------------
GSErrCode ACAPI_Register_Menu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags);
GSErrCode ACAPI_Install_MenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);

// --- The add-on's own resources and file ----------------------------------
GSResModule ACAPI_GetOwnResModule();
// The location of the add-on's own file (its folder is "beside the add-on").
GSErrCode ACAPI_GetOwnLocation(IO::Location* ownLocation);
// Item `index` (from 1) of string list `resID` into buffer (8-bit text in the
// default code, cut to bufferSize - 1 bytes). False, and an empty text, when missing.
bool ACAPI_Resource_GetLocStr(char* buffer, Int32 bufferSize, short resID, short index,
                              GSResModule resModule = ACAPI_GetOwnResModule());
bool ACAPI_Resource_GetLocUStr(GS::UniString* text, short resID, short index,
                               GSResModule resModule = ACAPI_GetOwnResModule());
// The names of the add-on data stored in the project.
GSErrCode ACAPI_ModulData_GetList(GS::Array<GS::UniString>* modulNameList);

// --- Requests by four-character code (parameters: see the enums) ---------
GSErrCode ACAPI_Environment(API_EnvironmentID code, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr);
GSErrCode ACAPI_Interface(API_InterfaceID code, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr);
GSErrCode ACAPI_Goodies(API_GoodiesID code, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr,
                        void* par4 = nullptr);

#if DEVKIT_HAS_DEDICATED_GOODIES
GSErrCode ACAPI_Goodies_NeigIDToElemType(API_NeigID neigID, API_ElemTypeID& typeID);
GSErrCode ACAPI_Goodies_GetElemTypeName(API_ElemTypeID typeID, GS::UniString& name);
#endif

// --- Elements ---------------------------------------------------------------

// Fills the element (of the type in element->header.typeID) and the memo with the
// host's defaults for that type; the memo may be null.
GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo);
// Creates the element from the record and the memo; only inside
// ACAPI_CallUndoableCommand. On success element->header.guid holds its GUID. The
// memo's handles stay the caller's.
GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo);
// Makes the fields marked in mask (ACAPI_ELEMENT_MASK_SET) the defaults of the
// type; for objects memo->params (when not null) becomes the default parameter list.
GSErrCode ACAPI_Element_ChangeDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask);
// Releases every handle of the memo and sets it to null.
GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo);

// --- Attributes -----------------------------------------------------------

// By typeID and name (exact bytes); fills index.
GSErrCode ACAPI_Attribute_Search(API_Attr_Head* attrHead);
// By typeID and index; fills the whole record.
GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute);
// Creates the attribute and puts its new index into attribute->header.index.
// defs may be null.
GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, API_AttributeDefExt* defs);
GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDefExt* defs);
GSErrCode ACAPI_Attribute_Delete(const API_Attr_Head* attrHead);
#if DEVKIT_GEN24 || DEVKIT_GEN25
// Deletes the attributes of attrHead->typeID whose indexes the list holds; the
// list ends with a 0.
GSErrCode ACAPI_Attribute_DeleteMore(const API_Attr_Head* attrHead, const Int32* indexList);
#endif
#if DEVKIT_GEN26
GSErrCode ACAPI_Attribute_DeleteMore(API_AttrTypeID typeID, const GS::Array<API_AttributeIndex>& indexes);
#endif

// --- Library parts ----------------------------------------------------------

// Finds a part of the loaded libraries by its documentation name (and by typeID
// when it is not 0). Found: 0, index set, and the part's file written into
// *location when location is not null, else location set to a new IO::Location
// that the caller deletes. Not found: APIERR_BADNAME, the record unchanged.
GSErrCode ACAPI_LibPart_Search(API_LibPart* libPart);
// Opens a new part named docu_UName in the folder *location (a folder of a loaded
// library); sets index. The location stays the caller's. One part is open until
// ACAPI_LibPart_Save.
GSErrCode ACAPI_LibPart_Create(API_LibPart* libPart);
// One section of the open part at a time.
GSErrCode ACAPI_LibPart_NewSection(const API_LibPartSection* section);
GSErrCode ACAPI_LibPart_WriteSection(Int32 nByte, GSConstPtr data);
GSErrCode ACAPI_LibPart_EndSection();
// Builds a parameter-list section from the records into a new handle (*sectionHdl,
// which the caller releases).
GSErrCode ACAPI_LibPart_GetSect_ParamDef(const API_LibPart* libPart, API_AddParType** addPars, double a, double b,
                                         GSConstHandle sect2DDrawHdl, GSHandle* sectionHdl);
GSErrCode ACAPI_LibPart_SetDetails_ParamDef(const API_LibPart* libPart, GSHandle paramHdl,
                                            const API_LibPartDetails* details);
// Adds a whole section from a handle, or from a text when the handle is null.
GSErrCode ACAPI_LibPart_AddSection(const API_LibPartSection* section, GSConstHandle sectionHdl,
                                   const GS::UniString* sectionText);
// Writes the open part into its folder and closes it (an unfinished section is kept as written).
GSErrCode ACAPI_LibPart_Save(API_LibPart* libPart);
// The bytes of one section (section->sectType and subIdent) of a part of the
// loaded libraries, in a new handle (*sectionHdl) that the caller releases.
// Fails for an index that names no part and for a part without that section.
GSErrCode ACAPI_LibPart_GetSection(Int32 libInd, API_LibPartSection* section, GSHandle* sectionHdl);
// Makes a file of a loaded library (a picture, typeID APILib_PictID) a library
// part; sets index. The location stays the caller's.
GSErrCode ACAPI_LibPart_Register(API_LibPart* libPart);
// The part's A and B sizes and its parameter list. *addPars may hold a handle (of
// *addParNum records), which is then resized and filled; otherwise a new handle is
// made. Fails for an index that names no part.
GSErrCode ACAPI_LibPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars);
// Releases a parameter handle with the array values of its records and sets it to null.
GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** addPars);

// --- Undo -------------------------------------------------------------------

// Runs command at once as one undo step named undoString and returns its result.
GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString, const std::function<GSErrCode()>& command);
