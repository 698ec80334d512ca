#pragma once
#include "ACAPinc.h"
#include "DG.h"

class terrain_import_ini;

// What the settings dialog's handler works on.
struct settings_dg_data {
  terrain_import_ini* store;  // the settings being edited
  short* dialog_id;           // 32502, or 32522 in the Norwegian edition
  bool* ok;                   // true once the user clicked OK
  bool* locked;               // the folder text is locked against typing
};

// The default settings command: edits the settings every import starts from
// and saves them to the user's settings file when the user clicks OK.
class mainmenu_settingsdefault {
public:
  void do_it();
  // User data: the address of a settings_dg_data.
  static short settings_dg_handler(short message, short dialId, short item, DGUserData userData,
                                   DGMessageData msgData);
};
