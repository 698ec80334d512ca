/*
 * Runs the about dialog modally: do_it picks the resource by language, 32504 or 32524, and the
 * handler ends it on a click of item 1.
 */
#include "mainmenu_about.h"

#include "Tolvane.h"

namespace {
constexpr short kAboutDialog = 32504;
constexpr short kLanguageOffset = 20;
}  // namespace

void mainmenu_about::do_it()
{
  const short dialogId = IsArchiCADNorwegian() ? kAboutDialog + kLanguageOffset : kAboutDialog;
  DGModalDialog(ACAPI_GetOwnResModule(), dialogId, about_dg_handler, 0);
}

short mainmenu_about::about_dg_handler(short message, short, short item, DGUserData, DGMessageData)
{
  return (message == DG_MSG_CLICK && item == 1) ? 1 : 0;
}
