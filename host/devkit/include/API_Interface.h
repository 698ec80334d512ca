// Interface requests (ACAPI_Interface): host pickers in dialogs, point and line
// input, rubber lines, the object settings dialog.
#pragma once
#include "API_Base.h"

// Parameters by request:
//   'SUCC' (const API_UCCallbackType* control): attaches a host picker to a user control
//   'IPOI' (API_GetPointType* point, APIRubberLineCallBack* callback or null)
//   'ILIN' (API_GetLineType* line, APIRubberLineCallBack* callback or null)
//   'DRLI' (const API_RubberLineType* line): draws one rubber line (inside a callback)
//   'OBJS' (API_ObjectSettingsPars* settings): an error means the user cancelled
enum API_InterfaceID : Int32 {
  APIIo_SetUserControlCallbackID = APIFourCC("SUCC"),
  APIIo_GetPointID = APIFourCC("IPOI"),
  APIIo_GetLineID = APIFourCC("ILIN"),
  APIIo_DrawRubberLineID = APIFourCC("DRLI"),
  APIIo_ObjectSettingsID = APIFourCC("OBJS")
};

// Picker kinds of 'SUCC'.
enum API_UserControlTypeID : Int32 {
  APIControl_Pen = 0,               // pens and fill pens
  APIControl_BgPen = 1,             // background pens
  APIControl_Fill = 2,
  APIControl_LineType = 3,
  APIControl_Material = 17,         // surfaces
  APIControl_Layer = 18
};

// The three fields in this order.
struct API_UCCallbackType {
  Int32 type;                       // API_UserControlTypeID
  Int16 dialogID;
  Int16 itemID;
};

// The cursor position that the host hands to a rubber-band callback.
struct API_RubberLineInfo {
  API_Coord3D pos;
  bool drawOnce;
};

using APIRubberLineCallBack = void(const API_RubberLineInfo* info);

struct API_GetPointType {
  char prompt[256];                 // 8-bit text in the default code
  API_Coord3D pos;                  // out: the point picked
  bool changeFilter;
};

struct API_GetLineType {
  char prompt[256];
  API_Coord3D startCoord;           // in: where the line starts
  API_Coord3D pos;                  // out: its end
};

struct API_RubberLineType {
  API_Coord3D c1;
  API_Coord3D c2;
  Int32 lineThick;
};
