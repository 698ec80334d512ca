#include "mainmenu_settingsdefault.h"

#include <exception>
#include <memory>
#include <new>

#include "FileSelect.h"
#include "Tolvane.h"
#include "terrain_import_ini.h"

namespace {

constexpr short kSettingsDialog = 32502;
constexpr short kLanguageOffset = 20;

// Dialog items; category k adds k to the first item of its column.
constexpr short kOk = 1;
constexpr short kCancel = 2;
constexpr short kImportBox = 25;
constexpr short kPenField = 32;
constexpr short kFillField = 39;
constexpr short kFillPenField = 46;
constexpr short kBackgroundField = 53;
constexpr short kPenPicker = 60;
constexpr short kFillPicker = 67;
constexpr short kFillPenPicker = 74;
constexpr short kBackgroundPicker = 81;
constexpr short kSurfacePicker = 88;
constexpr short kLayerPicker = 95;
constexpr short kBrowse = 102;
constexpr short kFolderText = 103;
constexpr short kLock = 104;
constexpr short kBaseMapBox = 107;
constexpr short kBaseMapPenField = 108;
constexpr short kBaseMapPenPicker = 109;
constexpr short kBaseMapLayerPicker = 110;
// A number field and its picker lie this many items apart.
constexpr short kPickerDistance = kPenPicker - kPenField;
static_assert(kFillPicker - kFillField == kPickerDistance && kFillPenPicker - kFillPenField == kPickerDistance &&
                  kBackgroundPicker - kBackgroundField == kPickerDistance,
              "every number field has its picker at the same distance");

constexpr Int32 kLockedIcon = 32731;
constexpr Int32 kUnlockedIcon = 32732;

void AttachPicker(short dialId, short item, API_UserControlTypeID type)
{
  API_UCCallbackType control = {};
  control.type = type;
  control.dialogID = dialId;
  control.itemID = item;
  ACAPI_Interface(APIIo_SetUserControlCallbackID, &control);
}

// A number field and the picker that shows the same index.
void SetFieldAndPicker(short dialId, short field, short picker, API_UserControlTypeID type, short value)
{
  DGSetItemValLong(dialId, field, value);
  AttachPicker(dialId, picker, type);
  DGSetItemValLong(dialId, picker, value);
}

// The field of a category's column and the picker kPickerDistance items after it.
void SetColumn(short dialId, short firstField, API_UserControlTypeID type, const short* values)
{
  for (short k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k)
    SetFieldAndPicker(dialId, static_cast<short>(firstField + k), static_cast<short>(firstField + k + kPickerDistance),
                      type, values[k]);
}

void SetPicker(short dialId, short item, API_UserControlTypeID type, short value)
{
  AttachPicker(dialId, item, type);
  DGSetItemValLong(dialId, item, value);
}

short GetShort(short dialId, short item)
{
  return static_cast<short>(DGGetItemValLong(dialId, item));
}

void ShowLock(short dialId, bool locked)
{
  if (locked)
    DGDisableItem(dialId, kFolderText);
  else
    DGEnableItem(dialId, kFolderText);
  DGSetItemImage(dialId, kLock, DG::Icon(ACAPI_GetOwnResModule(), locked ? kLockedIcon : kUnlockedIcon));
}

void FillDialog(short dialId, const terrain_import_ini& store)
{
  constexpr int n = TERRAIN_IMPORT_CATEGORIES;
  for (int k = 0; k < n; ++k)
    DGSetItemValLong(dialId, static_cast<short>(kImportBox + k), store.ini_import[k] ? 1 : 0);
  DGSetItemValLong(dialId, kBaseMapBox, store.include_customs_2d ? 1 : 0);
  SetColumn(dialId, kPenField, APIControl_Pen, store.ini_pen);
  SetFieldAndPicker(dialId, kBaseMapPenField, kBaseMapPenPicker, APIControl_Pen, store.customs_2d_pen);
  SetColumn(dialId, kFillField, APIControl_Fill, store.ini_fill);
  SetColumn(dialId, kFillPenField, APIControl_Pen, store.ini_fillpen);
  SetColumn(dialId, kBackgroundField, APIControl_BgPen, store.ini_bckgrnd);
  for (int k = 0; k < n; ++k)
    SetPicker(dialId, static_cast<short>(kSurfacePicker + k), APIControl_Material, store.ini_surface[k]);
  for (int k = 0; k < n; ++k)
    SetPicker(dialId, static_cast<short>(kLayerPicker + k), APIControl_Layer, store.ini_layer[k]);
  SetPicker(dialId, kBaseMapLayerPicker, APIControl_Layer, store.customs_2d_layer);
  DGSetItemText(dialId, kFolderText, store.user_import_folder);
}

void ReadDialog(short dialId, terrain_import_ini& store)
{
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k) {
    store.ini_import[k] = DGGetItemValLong(dialId, static_cast<short>(kImportBox + k)) != 0;
    store.ini_pen[k] = GetShort(dialId, static_cast<short>(kPenField + k));
    store.ini_fill[k] = GetShort(dialId, static_cast<short>(kFillField + k));
    store.ini_fillpen[k] = GetShort(dialId, static_cast<short>(kFillPenField + k));
    store.ini_bckgrnd[k] = GetShort(dialId, static_cast<short>(kBackgroundField + k));
    store.ini_surface[k] = GetShort(dialId, static_cast<short>(kSurfacePicker + k));
    store.ini_layer[k] = GetShort(dialId, static_cast<short>(kLayerPicker + k));
  }
  store.include_customs_2d = DGGetItemValLong(dialId, kBaseMapBox) != 0;
  store.customs_2d_pen = GetShort(dialId, kBaseMapPenField);
  store.customs_2d_layer = GetShort(dialId, kBaseMapLayerPicker);
  store.user_import_folder = DGGetItemText(dialId, kFolderText);
}

}  // namespace

void mainmenu_settingsdefault::do_it()
{
  try {
    std::unique_ptr<terrain_import_ini> t_config(new (std::nothrow) terrain_import_ini);
    if (t_config == nullptr) {
      ACAPI_WriteReport("%s", true,
                        "Error point: TOLVANE / MenuTerrainSettingsOpen() / new terrain_import_ini / not enough memory");
      return;
    }
    if (!t_config->init()) {
      ACAPI_WriteReport("Error point: TOLVANE / MenuTerrainSettingsOpen() / t_config->init() / %s", true,
                        t_config->ini_error);
      return;
    }

    short dialogId = IsArchiCADNorwegian() ? kSettingsDialog + kLanguageOffset : kSettingsDialog;
    bool ok = false;
    bool locked = true;
    settings_dg_data data = {t_config.get(), &dialogId, &ok, &locked};
    DGModalDialog(ACAPI_GetOwnResModule(), dialogId, settings_dg_handler, reinterpret_cast<DGUserData>(&data));
    if (!ok)
      return;

    if (!t_config->save())
      ACAPI_WriteReport("Error point: TOLVANE / MenuTerrainSettingsOpen() / t_config->save() / %s", true,
                        t_config->ini_error);
  } catch (const std::exception& e) {
    ACAPI_WriteReport("Error point: TOLVANE / MenuTerrainSettingsOpen() / %s", true, e.what());
  } catch (...) {
    ACAPI_WriteReport("%s", true, "Error point: TOLVANE / MenuTerrainSettingsOpen() / unexpected failure");
  }
}

short mainmenu_settingsdefault::settings_dg_handler(short message, short dialId, short item, DGUserData userData,
                                                    DGMessageData)
{
  settings_dg_data* data = reinterpret_cast<settings_dg_data*>(userData);
  switch (message) {
    case DG_MSG_INIT:
      FillDialog(dialId, *data->store);
      *data->locked = true;
      ShowLock(dialId, true);
      return 0;

    case DG_MSG_CLOSE:
      ReadDialog(dialId, *data->store);
      return 0;

    case DG_MSG_CLICK:
      switch (item) {
        case kOk:
          *data->ok = true;
          return 1;
        case kCancel:
          *data->ok = false;
          return 1;
        case kLock:
          *data->locked = !*data->locked;
          ShowLock(dialId, *data->locked);
          return 0;
        case kBrowse: {
          IO::Location folder;
          SelectUserWorkFolder(&folder);
          if (!folder.IsEmpty()) {
            data->store->user_import_folder = folder.ToDisplayText();
            DGSetItemText(dialId, kFolderText, data->store->user_import_folder);
          }
          return 0;
        }
        default:
          return 0;
      }

    case DG_MSG_CHANGE:
      if (item >= kPenField && item < kPenPicker)
        DGSetItemValLong(dialId, static_cast<short>(item + kPickerDistance), DGGetItemValLong(dialId, item));
      else if (item >= kPenPicker && item < kSurfacePicker)
        DGSetItemValLong(dialId, static_cast<short>(item - kPickerDistance), DGGetItemValLong(dialId, item));
      else if (item == kBaseMapPenField)
        DGSetItemValLong(dialId, kBaseMapPenPicker, DGGetItemValLong(dialId, item));
      else if (item == kBaseMapPenPicker)
        DGSetItemValLong(dialId, kBaseMapPenField, DGGetItemValLong(dialId, item));
      return 0;

    case DG_MSG_ITEMQUERY:
      return (item >= kPenField && item < kPenPicker) || item == kBaseMapPenField || item == kFolderText ? 0 : 1;

    default:
      return 0;
  }
}
