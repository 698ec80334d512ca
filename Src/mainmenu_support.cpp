/*
 * Opens the support link read through LoadUrlIni; a null result opens nothing, and an exception
 * becomes a written report instead of reaching the caller.
 */
#include "mainmenu_support.h"

#include <exception>

#include "ACAPinc.h"
#include "url_ini.h"

void mainmenu_support::do_it()
{
  try {
    if (std::unique_ptr<url_ini> t_url = LoadUrlIni("MenuSupportOpen()"))
      OpenWebLink(t_url->support_main);
  } catch (const std::exception& e) {
    ACAPI_WriteReport("Error point: TOLVANE / MenuSupportOpen() / %s", true, e.what());
  } catch (...) {
    ACAPI_WriteReport("%s", true, "Error point: TOLVANE / MenuSupportOpen() / unexpected failure");
  }
}
