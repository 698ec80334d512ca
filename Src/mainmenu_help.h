#pragma once
#include "ACAPinc.h"
#include "DG.h"

class url_ini;

// The help command: a dialog from which the user opens the user guide, the
// tutorial videos or the terrain data web page, as often as wanted, until the
// dialog is closed.
class mainmenu_help {
public:
  void do_it();
  // User data: the command's url_ini.
  static short help_dg_handler(short message, short dialId, short item, DGUserData userData, DGMessageData msgData);
  // The user guide beside the add-on, named by "help_userguide_file_name".
  static void select_user_guide(url_ini* t_url);
  static void select_tutorial_videos(url_ini* t_url);
  static void select_terrain_data_web_page(url_ini* t_url);
};
