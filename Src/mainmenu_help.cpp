/*
 * Runs a modal dialog whose items open help material. do_it loads the link settings and lends them
 * to the handler as user data; the handler maps item numbers to the select functions, which take
 * the file name or address from those settings. Only the close item makes the handler end the
 * dialog.
 */
#include "mainmenu_help.h"

#include <exception>

#include "InputOutput/InputOutput.hpp"
#include "LocalName.h"
#include "Tolvane.h"
#include "url_ini.h"

namespace {
constexpr short kHelpDialog = 32503;
constexpr short kLanguageOffset = 20;
constexpr short kCloseItem = 1;
constexpr short kUserGuideItem = 3;
constexpr short kVideosItem = 5;
constexpr short kTerrainDataItem = 7;
}  // namespace

void mainmenu_help::do_it()
{
  try {
    std::unique_ptr<url_ini> t_url = LoadUrlIni("MenuHelpOpen()");
    if (t_url == nullptr)
      return;
    const short dialogId = IsArchiCADNorwegian() ? kHelpDialog + kLanguageOffset : kHelpDialog;
    // The handler gets the bare pointer; t_url keeps the object alive until the modal call
    // returns.
    DGModalDialog(ACAPI_GetOwnResModule(), dialogId, help_dg_handler, reinterpret_cast<DGUserData>(t_url.get()));
  } catch (const std::exception& e) {
    ACAPI_WriteReport("Error point: TOLVANE / MenuHelpOpen() / %s", true, e.what());
  } catch (...) {
    ACAPI_WriteReport("%s", true, "Error point: TOLVANE / MenuHelpOpen() / unexpected failure");
  }
}

short mainmenu_help::help_dg_handler(short message, short, short item, DGUserData userData, DGMessageData)
{
  if (message != DG_MSG_CLICK)
    return 0;
  url_ini* t_url = reinterpret_cast<url_ini*>(userData);
  switch (item) {
    case kCloseItem:
      return 1;
    case kUserGuideItem:
      select_user_guide(t_url);
      break;
    case kVideosItem:
      select_tutorial_videos(t_url);
      break;
    case kTerrainDataItem:
      select_terrain_data_web_page(t_url);
      break;
    default:
      break;
  }
  return 0;
}

void mainmenu_help::select_user_guide(url_ini* t_url)
{
  // The name must be one name in the add-on's folder: a name that would leave
  // it opens nothing.
  const GS::UniString name(t_url->help_userguide_file_name, CC_UTF8);
  IO::Location guide;
  // Order matters: the name is tested before it joins a path, and dropping the last part of the
  // add-on's own location leaves its folder, to which the name is added. The first failure skips
  // the rest.
  if (!IsOneLocalName(name) || ACAPI_GetOwnLocation(&guide) != NoError || guide.DeleteLastLocalName() != NoError ||
      guide.AppendToLocal(IO::Name(name)) != NoError)
    return;
  GS::Array<GS::UniString> arguments;
  arguments.Push(guide.ToDisplayText());
  system_shell(GS::UniString(IsOSWindows() ? "start" : "open", CC_UTF8), arguments);
}

void mainmenu_help::select_tutorial_videos(url_ini* t_url)
{
  OpenWebLink(t_url->help_youtube_videos);
}

void mainmenu_help::select_terrain_data_web_page(url_ini* t_url)
{
  OpenWebLink(t_url->help_terrain_data_web_url);
}
