// The host's function table and the add-on record through which a host finds
// an add-on built with this kit. See ACAPinc.h for how they work together.
#pragma once
#include <functional>
#include "API_Functions.h"

// One slot per host function and per request code. The host fills the slots it
// offers and leaves the others null; the kit answers APIERR_NOTSUPPORTED for a
// null slot. The layout is the same in every generation: a generation that lacks
// a request is a table whose slot for it is null.
struct HostTable {
  UInt32 size;                      // sizeof(HostTable) as the host was built
  Int32 generation;                 // the host generation

  // Report window, debug output
  GSErrCode (*writeReport)(const char* text, bool withAlert);
  void (*writeDebugReport)(const char* text);
  void (*beep)();

  // Menus
  GSErrCode (*registerMenu)(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags);
  GSErrCode (*installMenuHandler)(short menuStrResID, APIMenuCommandProc* handlerProc);

  // Own file and resources (getOwnLocation: when null the kit answers the
  // location handed over at attach)
  GSErrCode (*getOwnLocation)(IO::Location* ownLocation);
  bool (*resourceGetLocUStr)(GS::UniString* text, short resID, short index, GSResModule resModule);
  GSErrCode (*modulDataGetList)(GS::Array<GS::UniString>* modulNameList);

  // Environment requests
  GSErrCode (*envApplication)(API_ServerApplicationInfo* info);                              // 'APPL'
  GSErrCode (*envGetLibraries)(GS::Array<API_LibraryInfo>* libraries, Int32* embeddedIndex);  // 'GLIB'
  GSErrCode (*envSetLibraries)(const GS::Array<API_LibraryInfo>* libraries);                  // 'SLIB'
  GSErrCode (*envAddLibrary)(const IO::Location* folder);                                     // 'ALIB'
  GSErrCode (*envGetSpecFolder)(const API_SpecFolderID* folderID, IO::Location* folder);      // 'GSPF'
  GSErrCode (*envOverwriteLibPart)(const bool* on);                                           // 'OWLP'
  GSErrCode (*envCopyFilesIntoLibrary)(const IO::Location* folder, const GS::Array<IO::Location>* files,
                                       const bool* overwrite);                                // 'CFIL'
  GSErrCode (*envGetStorySettings)(API_StoryInfo* storyInfo);                                 // 'GSTO'
  GSErrCode (*envGetGeoLocation)(void* geoLocation);        // 'GGEO' (API_GeoLocation*, 25 and 26)
  GSErrCode (*envSetGeoLocation)(const void* geoLocation);  // 'SGEO'
  GSErrCode (*envGetPlaceSets)(API_PlaceInfo* placeInfo);                                     // 'GPLA' (24)
  GSErrCode (*envChangePlaceSets)(const API_PlaceInfo* placeInfo);                            // 'CPLA' (24)
  GSErrCode (*envSetToolBoxItem)(const API_ToolBoxItem* item);                                // 'STBX'

  // Interface requests
  GSErrCode (*ioSetUserControl)(const API_UCCallbackType* control);                           // 'SUCC'
  GSErrCode (*ioGetPoint)(API_GetPointType* point, APIRubberLineCallBack* callback);          // 'IPOI'
  GSErrCode (*ioGetLine)(API_GetLineType* line, APIRubberLineCallBack* callback);             // 'ILIN'
  GSErrCode (*ioDrawRubberLine)(const API_RubberLineType* line);                              // 'DRLI'
  GSErrCode (*ioObjectSettings)(API_ObjectSettingsPars* settings);                            // 'OBJS'

  // Goodies
  GSErrCode (*goodiesRegularize)(const API_RegularizedPoly* request, Int32* pieceCount,
                                 API_RegularizedPoly*** pieces);                              // 'REPO'
  GSErrCode (*goodiesDisposeRegularized)(API_RegularizedPoly* piece);                         // 'DRPL'
  GSErrCode (*goodiesNeigToElemType)(const API_NeigID* neig, API_ElemTypeID* typeID);         // 'NTOE' (24, 25)
  GSErrCode (*goodiesGetElemTypeName)(const API_ElemTypeID* typeID, GS::UniString* name);     // 'GETN' (24, 25)
  GSErrCode (*neigIDToElemType)(API_NeigID neigID, API_ElemTypeID& typeID);                   // 26
  GSErrCode (*getElemTypeName)(API_ElemTypeID typeID, GS::UniString& name);                   // 26

  // Elements
  GSErrCode (*elementGetDefaults)(API_Element* element, API_ElementMemo* memo);
  GSErrCode (*elementCreate)(API_Element* element, API_ElementMemo* memo);
  GSErrCode (*elementChangeDefaults)(API_Element* element, API_ElementMemo* memo, const API_Element* mask);
  GSErrCode (*disposeElemMemoHdls)(API_ElementMemo* memo);

  // Attributes
  GSErrCode (*attributeSearch)(API_Attr_Head* attrHead);
  GSErrCode (*attributeGet)(API_Attribute* attribute);
  GSErrCode (*attributeCreate)(API_Attribute* attribute, API_AttributeDefExt* defs);
  GSErrCode (*disposeAttrDefsHdls)(API_AttributeDefExt* defs);
  GSErrCode (*attributeDelete)(const API_Attr_Head* attrHead);
  GSErrCode (*attributeDeleteList)(const API_Attr_Head* attrHead, const Int32* indexList);    // 24, 25
  GSErrCode (*attributeDeleteArray)(API_AttrTypeID typeID, const GS::Array<API_AttributeIndex>& indexes);  // 26

  // Library parts
  GSErrCode (*libPartSearch)(API_LibPart* libPart);
  GSErrCode (*libPartCreate)(API_LibPart* libPart);
  GSErrCode (*libPartNewSection)(const API_LibPartSection* section);
  GSErrCode (*libPartWriteSection)(Int32 nByte, GSConstPtr data);
  GSErrCode (*libPartEndSection)();
  GSErrCode (*libPartGetSectParamDef)(const API_LibPart* libPart, API_AddParType** addPars, double a, double b,
                                      GSConstHandle sect2DDrawHdl, GSHandle* sectionHdl);
  GSErrCode (*libPartSetDetailsParamDef)(const API_LibPart* libPart, GSHandle paramHdl,
                                         const API_LibPartDetails* details);
  GSErrCode (*libPartAddSection)(const API_LibPartSection* section, GSConstHandle sectionHdl,
                                 const GS::UniString* sectionText);
  GSErrCode (*libPartSave)(API_LibPart* libPart);
  GSErrCode (*libPartGetSection)(Int32 libInd, API_LibPartSection* section, GSHandle* sectionHdl);
  GSErrCode (*libPartRegister)(API_LibPart* libPart);
  GSErrCode (*libPartGetParams)(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars);
  GSErrCode (*disposeAddParHdl)(API_AddParType*** addPars);

  // Undo
  GSErrCode (*callUndoableCommand)(const GS::UniString& undoString, const std::function<GSErrCode()>& command);
};

// Called by the host before any entry point: hands over its table, the add-on's
// own resource module and the location of the add-on's file. A null table
// detaches the add-on from the host (after FreeData).
using DevKitAttachProc = GSErrCode (*)(const HostTable* table, GSResModule ownResModule,
                                       const IO::Location* ownLocation);

// The one symbol that an add-on exports, under the C name DEVKIT_ADDON_RECORD_SYMBOL.
struct API_AddOnRecord {
  UInt32 recordSize;                // sizeof(API_AddOnRecord)
  Int32 interfaceVersion;           // the generation the add-on was built for
  API_AddonType (*checkEnvironment)(API_EnvirParams* envirParams);
  GSErrCode (*registerInterface)();
  GSErrCode (*initialize)();
  GSErrCode (*freeData)();
  DevKitAttachProc attach;
};

#define DEVKIT_ADDON_RECORD_SYMBOL "DevKitAddOnRecord"

extern "C" {
// Defined by the kit in every add-on; the host finds it with dlsym, a unit test
// that links the add-on's sources takes its address directly.
extern __attribute__((visibility("default"))) const API_AddOnRecord DevKitAddOnRecord;
}
