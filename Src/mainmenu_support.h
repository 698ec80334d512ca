#pragma once

// Opens the map service's support page ("support_main" of "url.txt").
class mainmenu_support {
public:
  void do_it();
};
