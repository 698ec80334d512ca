/*
 * Lets the user edit the stored default settings in a modal dialog and writes them back only after
 * OK. do_it loads the settings into one object, hands its address to the handler together with
 * those of three local variables, and looks at the OK flag once the dialog has ended. The handler
 * fills the items from that object when the dialog opens and reads them back into it when it
 * closes, after OK and cancel alike. Cancel therefore changes just the object in memory, which is
 * dropped, and not the saved settings.
 */
#include "mainmenu_settingsdefault.h"

#include <exception>
#include <memory>
#include <new>

#include "FileSelect.h"
#include "StyleDialogItems.h"
#include "Tolvane.h"
#include "terrain_import_ini.h"

namespace {

constexpr short kSettingsDialog = 32502;
constexpr short kLanguageOffset = 20;

// Dialog items besides the style items.
constexpr short kOk = 1;
constexpr short kCancel = 2;
constexpr short kBrowse = 102;
constexpr short kFolderText = 103;
constexpr short kLock = 104;

constexpr Int32 kLockedIcon = 32731;
constexpr Int32 kUnlockedIcon = 32732;

// The lock concerns typing alone: the browse button can still set the folder while it is on, and
// the text is read on closing in either state.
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
  ShowStyleItems(dialId, store);
  DGSetItemText(dialId, kFolderText, store.user_import_folder);
}

void ReadDialog(short dialId, terrain_import_ini& store)
{
  for (int k = 0; k < TERRAIN_IMPORT_CATEGORIES; ++k)
    store.ini_import[k] = DGGetItemValLong(dialId, StyleItem(kStyleIncludeBox, k)) != 0;
  store.include_customs_2d = DGGetItemValLong(dialId, kStyleBaseMapBox) != 0;
  ReadStyleItems(dialId, store);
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

    // The Norwegian dialog has the number 32502 + 20 = 32522.
    short dialogId = IsArchiCADNorwegian() ? kSettingsDialog + kLanguageOffset : kSettingsDialog;
    bool ok = false;
    bool locked = true;
    // The handler writes through these pointers to local variables, which works because
    // DGModalDialog returns only after the dialog has ended.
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
          // An empty location means that no folder was picked, and the previous one then stays.
          if (!folder.IsEmpty()) {
            data->store->user_import_folder = folder.ToDisplayText();
            // The item must follow the store, since closing reads the item back over the store and
            // an old text would undo the pick.
            DGSetItemText(dialId, kFolderText, data->store->user_import_folder);
          }
          return 0;
        }
        default:
          return 0;
      }

    case DG_MSG_CHANGE:
      MirrorStyleItemChange(dialId, item);
      return 0;

    case DG_MSG_ITEMQUERY:
      return IsStyleNumberField(item) || item == kFolderText ? 0 : 1;

    default:
      return 0;
  }
}
