#pragma once
#include "ACAPinc.h"
#include "DG.h"

// The about command: shows the about dialog until the user closes it.
class mainmenu_about {
public:
  void do_it();
  static short about_dg_handler(short message, short dialId, short item, DGUserData userData, DGMessageData msgData);
};
