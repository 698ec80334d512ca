#pragma once

// Opens the map service's login page ("open_main" of "url.txt").
class mainmenu_websitelogin {
public:
  void do_it();
};
