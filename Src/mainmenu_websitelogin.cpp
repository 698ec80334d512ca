/*
 * Reads the link settings afresh on each call and opens the main link; LoadUrlIni has already
 * reported a null result, so nothing follows it.
 */
#include "mainmenu_websitelogin.h"

#include <exception>

#include "ACAPinc.h"
#include "url_ini.h"

void mainmenu_websitelogin::do_it()
{
  try {
    if (std::unique_ptr<url_ini> t_url = LoadUrlIni("MenuWebsiteLogin()"))
      OpenWebLink(t_url->open_main);
  } catch (const std::exception& e) {
    ACAPI_WriteReport("Error point: TOLVANE / MenuWebsiteLogin() / %s", true, e.what());
  } catch (...) {
    ACAPI_WriteReport("%s", true, "Error point: TOLVANE / MenuWebsiteLogin() / unexpected failure");
  }
}
