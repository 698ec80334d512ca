#pragma once

// The menu command; its work is filled in with the command's own unit.
class mainmenu_websitelogin {
public:
  void do_it();
};
