// Menu registration and menu handlers.
#include "Operations.hpp"

namespace hostsim {

// The attempt is counted before the checks, so refused registrations count too. The entry is added
// last, which leaves the menu list unchanged on every error.
GSErrCode RegisterMenu(Host::Impl& host, short menuResID, short promptResID, APIMenuCodeID position, GSFlags flags)
{
  ++host.menuRegistrations;
  if (GSErrCode err = host.faults.Check("register-menu")) return err;
  for (const MenuEntry& menu : host.menus)
    if (menu.menuResID == menuResID) return APIERR_NAMEALREADYUSED;
  GS::UniString text, prompt;
  if (!RSGetString(&text, menuResID, host.resModule)) return APIERR_BADID;   // a menu needs its string
  // The result is ignored on purpose of the flow here: a menu without a prompt string is still
  // registered, with an empty prompt.
  RSGetString(&prompt, promptResID, host.resModule);
  MenuEntry menu;
  menu.menuResID = menuResID;
  menu.promptResID = promptResID;
  menu.position = position;
  menu.flags = flags;
  menu.text = text.ToUtf8();
  menu.prompt = prompt.ToUtf8();
  host.menus.push_back(menu);
  return NoError;
}

// RegisterMenu must have added menuResID first. Installing again for the same menu replaces the
// earlier handler.
GSErrCode InstallMenuHandler(Host::Impl& host, short menuResID, APIMenuCommandProc* handler)
{
  ++host.handlerInstallations;
  if (handler == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("install-handler")) return err;
  for (MenuEntry& menu : host.menus)
    if (menu.menuResID == menuResID) {
      menu.handler = handler;
      return NoError;
    }
  return APIERR_BADID;   // not a registered menu
}

}  // namespace hostsim
