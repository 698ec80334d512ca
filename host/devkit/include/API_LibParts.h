// Library parts: the part record, sections, parameters.
#pragma once
#include "API_Base.h"
#include "API_Elements.h"
#include "InputOutput/Location.hpp"

enum API_LibTypeID : Int32 {
  API_ZombieLibID = 0,
  APILib_SpecID = 1,
  APILib_WindowID = 2,
  APILib_DoorID = 3,
  APILib_ObjectID = 4,
  APILib_LampID = 5,
  APILib_RoomID = 6,
  APILib_PropertyID = 7,
  APILib_PlanSignID = 8,
  APILib_LabelID = 9,
  APILib_MacroID = 10,
  APILib_PictID = 11,
  APILib_ListSchemeID = 12,
  APILib_SkylightID = 13,
  APILib_OpeningSymbolID = 14,
  APILib_LastLibType = APILib_OpeningSymbolID
};

struct API_LibPart {
  API_LibTypeID typeID;
  Int32 index;                                  // set by the host on create, search and register
  GS::uchar_t docu_UName[API_UniLongNameLen];   // documentation name, UTF-16 with terminator
  GS::uchar_t file_UName[API_UniLongNameLen];   // the name of its file, set by the host
  IO::Location* location;                       // see the functions for who owns it
  char ownUnID[API_UnIDLen];
  char parentUnID[API_UnIDLen];
  bool isTemplate;
  bool isPlaceable;
  bool missingDef;
  bool isSecondary;
};

enum API_LibPartSectionType : Int32 {
  API_Sect1DScript = APIFourCC("1DSC"),     // master script
  API_Sect2DScript = APIFourCC("2DSC"),
  API_Sect3DScript = APIFourCC("3DSC"),
  API_SectVLScript = APIFourCC("VLSC"),     // parameter script
  API_SectPrScript = APIFourCC("PRSC"),     // property script
  API_SectUIScript = APIFourCC("UISC"),     // interface script
  API_SectParamDef = APIFourCC("PARD"),     // parameter list
  API_SectGDLPict = APIFourCC("GDLP"),      // pictures that scripts use by index
  API_SectInfoGIF = APIFourCC("GIFF"),      // preview picture
  API_SectComText = APIFourCC("CMTX"),      // comment
  API_SectKeywords = APIFourCC("KEYW")
};

struct API_LibPartSection {
  Int32 sectType;                   // API_LibPartSectionType
  Int16 subIdent;                   // the picture index of picture sections
  Int16 reserved;
  GSFlags flags;
};

enum API_AddParID : Int32 {
  APIParT_Integer = 1,
  APIParT_Length = 2,
  APIParT_Angle = 3,
  APIParT_RealNum = 4,
  APIParT_LightSw = 5,
  APIParT_ColRGB = 6,
  APIParT_Intens = 7,
  APIParT_LineTyp = 8,
  APIParT_Mater = 9,
  APIParT_FillPat = 10,
  APIParT_PenCol = 11,
  APIParT_CString = 12,
  APIParT_Boolean = 13,
  APIParT_Separator = 14,
  APIParT_Title = 15,
  APIParT_Dictionary = 16
};

constexpr Int32 API_ParSimple = 0;
constexpr Int32 API_ParArray = 2;

// Parameter flags (they combine).
constexpr UInt16 API_ParFlg_Child = 0x0001;
constexpr UInt16 API_ParFlg_BoldName = 0x0002;
constexpr UInt16 API_ParFlg_Fixed = 0x0004;
constexpr UInt16 API_ParFlg_Unique = 0x0008;
constexpr UInt16 API_ParFlg_SHidden = 0x0010;
constexpr UInt16 API_ParFlg_Open = 0x0020;
constexpr UInt16 API_ParFlg_Disabled = 0x0040;
constexpr UInt16 API_ParFlg_Hidden = 0x0080;

// One parameter. Arrays (typeMod API_ParArray) hold dim1 x dim2 values in
// value.array: doubles, or for text parameters UTF-16 texts each with its
// terminator, one after the other.
struct API_AddParType {
  API_AddParID typeID;
  Int32 typeMod;                    // API_ParSimple or API_ParArray
  char name[API_NameLen];
  GS::uchar_t uDescname[API_UniLongNameLen];
  UInt16 flags;
  Int32 index;                      // from 1, set by the host
  Int32 dim1;
  Int32 dim2;
  union {
    double real;
    GS::uchar_t uStr[API_UniLongNameLen];
    GSHandle array;
  } value;
};

// Details of a parameter list (ACAPI_LibPart_SetDetails_ParamDef).
struct API_LibPartDetails {
  bool autoHotspot;                 // the host adds hotspots at the box's corners
  bool fixSize;
  bool useBoundingBox;              // the 2D view is cut to the part's box
  bool reserved1;
  Int32 reserved2[4];
};

// 'OBJS': the object settings dialog. In: typeID, variationID and in
// docu_UName the library part offered. Out: elemDef (the object's settings),
// addPars (its parameters; the caller takes the handle over and releases it
// with ACAPI_DisposeAddParHdl) and libPart (the part chosen, location null).
struct API_ObjectSettingsPars {
  API_ElemTypeID typeID;
  API_ElemVariationID variationID;
  GS::uchar_t docu_UName[API_UniLongNameLen];
  API_Element elemDef;
  API_AddParType** addPars;
  API_LibPart libPart;
};
