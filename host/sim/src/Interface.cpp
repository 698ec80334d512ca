// Interface requests: host pickers in dialogs, point and line input with the
// rubber band, the object settings dialog.
#include <cmath>
#include <cstring>
#include "FrameworkHost/UIDriver.hpp"
#include "Operations.hpp"
#include "Params.hpp"
#include "ScriptDriver.hpp"
#include "Text.hpp"

namespace hostsim {

namespace {

// One NaN or infinite coordinate is enough to turn the whole point down.
bool Finite(const API_Coord3D& c) { return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z); }

// The cursor's way to the picked point, as the host shows it to the callback.
void Track(APIRubberLineCallBack* callback, const std::vector<API_Coord3D>& moves, const API_Coord3D& end)
{
  // The callback is optional; without one the pick goes on with no cursor feedback.
  if (callback == nullptr) return;
  for (const API_Coord3D& m : moves) {
    API_RubberLineInfo info = {m, false};
    callback(&info);
  }
  // The end point is reported last and is the only call with the flag set to true. Two moves give
  // three calls: false, false, true.
  API_RubberLineInfo info = {end, true};
  callback(&info);
}

}  // namespace

// Only the six attribute kinds listed here reach the framework. A picker that can't be attached
// gives the same error as a kind that is not in the list.
GSErrCode SetUserControl(Host::Impl& /*host*/, const API_UCCallbackType* control)
{
  if (control == nullptr) return APIERR_BADPARS;
  switch (control->type) {
    case APIControl_Pen: case APIControl_BgPen: case APIControl_Fill: case APIControl_LineType:
    case APIControl_Material: case APIControl_Layer:
      break;
    default:
      return APIERR_BADPARS;
  }
  return FrameworkHost::AttachPicker(control->dialogID, control->itemID, control->type) ? NoError : APIERR_BADPARS;
}

GSErrCode GetPoint(Host::Impl& host, API_GetPointType* point, APIRubberLineCallBack* callback)
{
  if (point == nullptr) return APIERR_BADPARS;
  API_Coord3D picked;
  std::vector<API_Coord3D> moves;
  // No driver and a driver without a further point both count as a cancel. The callback has not
  // run by then and the caller's position is unchanged.
  if (!host.driver || !host.driver->NextPoint(&picked, &moves)) return APIERR_CANCEL;
  Track(callback, moves, picked);
  point->pos = picked;
  return NoError;
}

// Works as GetPoint does, but the line needs a finite start. The start is only checked; it doesn't
// affect the point returned.
GSErrCode GetLine(Host::Impl& host, API_GetLineType* line, APIRubberLineCallBack* callback)
{
  if (line == nullptr || !Finite(line->startCoord)) return APIERR_BADPARS;
  API_Coord3D picked;
  std::vector<API_Coord3D> moves;
  if (!host.driver || !host.driver->NextPoint(&picked, &moves)) return APIERR_CANCEL;
  Track(callback, moves, picked);
  line->pos = picked;
  return NoError;
}

GSErrCode DrawRubberLine(Host::Impl& host, const API_RubberLineType* line)
{
  if (line == nullptr || !Finite(line->c1) || !Finite(line->c2)) return APIERR_BADPARS;
  // The line is only counted; its coordinates are not kept.
  ++host.rubberLines;
  return NoError;
}

// The caller's settings are written only after the last step that can fail, so an error leaves
// them as they were.
GSErrCode ObjectSettings(Host::Impl& host, API_ObjectSettingsPars* settings)
{
  if (settings == nullptr || settings->typeID != API_ObjectID) return APIERR_BADPARS;
  std::string chosen;
  if (!host.driver || !host.driver->NextObjectSettings(&chosen)) {
    host.Out("object settings: cancel");
    return APIERR_CANCEL;
  }
  // An empty answer from the driver keeps the part that the settings already name.
  if (chosen.empty()) chosen = Utf16FieldToUtf8(settings->docu_UName, API_UniLongNameLen);
  const LibPart* part = nullptr;
  // Pictures are passed over, as they share this list with the other parts. Among equal names the
  // first in the list wins.
  for (const LibPart& p : host.parts)
    if (p.name == chosen && p.type != APILib_PictID) {
      part = &p;
      break;
    }
  if (part == nullptr) {
    host.Out("object settings: " + chosen + " not found, cancel");
    return APIERR_CANCEL;
  }
  std::vector<Parameter> params;
  double a = 0.0, b = 0.0;
  if (!PartParameters(*part, &params, &a, &b)) return APIERR_BADPARS;
  API_Element element;
  std::memset(&element, 0, sizeof element);
  element.header.typeID = API_ObjectID;
  // The defaults are fetched before the handle is made, so this return has no handle to dispose
  // of. The part's index and sizes are set afterwards, on top of the defaults.
  if (GSErrCode err = ElementGetDefaults(host, &element, nullptr)) return err;
  API_AddParType** handle = ParamsToHandle(params, nullptr);
  if (handle == nullptr) return APIERR_MEMFULL;
  element.object.libInd = part->index;
  element.object.xRatio = a;
  element.object.yRatio = b;
  settings->elemDef = element;
  settings->addPars = handle;   // the caller's from now on
  // Fields that are not filled below, such as the location, stay zero.
  std::memset(&settings->libPart, 0, sizeof settings->libPart);
  settings->libPart.typeID = static_cast<API_LibTypeID>(part->type);
  settings->libPart.index = part->index;
  Utf8ToUtf16Field(part->name, settings->libPart.docu_UName, API_UniLongNameLen);
  StringToCharField(part->ownUnID, settings->libPart.ownUnID, sizeof settings->libPart.ownUnID);
  StringToCharField(part->parentUnID, settings->libPart.parentUnID, sizeof settings->libPart.parentUnID);
  settings->libPart.isPlaceable = part->isPlaceable;
  host.Out("object settings: " + part->name);
  return NoError;
}

}  // namespace hostsim
