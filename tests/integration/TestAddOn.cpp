// A small add-on for whole-program runs of hostsim: menus that report, show a
// dialog and a file dialog, start the system opener, and place an element.
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include "ACAPinc.h"
#include "DG/DG.h"
#include "DG/DGFileDialog.hpp"

// POSIX leaves the declaration of environ to the program. OpenLink hands it to posix_spawnp so
// that the opener inherits this process's environment.
extern char** environ;

namespace {

// RegisterInterface and Initialize both walk this list, so an id added here gets a menu and a
// handler. It also needs a case in Handler, or choosing it ends in the "unknown menu" report.
constexpr short kMenus[] = {32601, 32602, 32603, 32604, 32605, 32606};

// A click on whichever item is answered with 1. Items 3 and 4 are read at the close message, since
// the dialog is gone once DGModalDialog has returned.
short QuestionHandler(short message, short dialId, short item, DGUserData, DGMessageData)
{
  if (message == DG_MSG_CLICK) return 1;
  if (message == DG_MSG_CLOSE) {
    GS::UniString text = DGGetItemText(dialId, 4);
    ACAPI_WriteReport("closed by %d, value %d, text %s", false, static_cast<int>(item),
                      static_cast<int>(DGGetItemValLong(dialId, 3)), text.ToCStr().Get());
  }
  return 0;
}

void Ask()
{
  DGModalDialog(ACAPI_GetOwnResModule(), 32620, QuestionHandler, 0);
  DG::FileDialog dialog(DG::FileDialog::OpenFile);
  if (dialog.Invoke())
    ACAPI_WriteReport("chose %s", false, dialog.GetSelectedFile(0).ToDisplayText().ToCStr().Get());
  else
    ACAPI_WriteReport("chose nothing", false);
}

void OpenLink()
{
  // The blank, quotes, semicolon, dollar sign, hash and newline would all mean something to a
  // shell. No shell is involved here: posix_spawnp passes the string as one argument, unchanged.
  std::string link = "https://example.com/a b?x=1&y=\"2\";$HOME#top\nnext";
  char program[] = "open";
  char* argv[] = {program, link.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "open", nullptr, nullptr, argv, environ) == 0) {
    int status = 0;
    // Waiting reaps the child and keeps the menu command from returning before the opener has
    // ended. The exit status is not looked at.
    waitpid(pid, &status, 0);
  }
}

GSErrCode PlaceLine()
{
  API_Element line = {};
  // The type has to be set before the defaults are requested, because the host chooses the default
  // record by it.
  line.header.typeID = API_LineID;
  if (GSErrCode e = ACAPI_Element_GetDefaults(&line, nullptr)) return e;
  line.line.endC = {3.0, 4.0};
  return ACAPI_Element_Create(&line, nullptr);
}

void Place()
{
  // The same function runs twice, first without an undo scope and then inside one, so the two
  // reports show how the host answers each case.
  ACAPI_WriteReport("outside: %d", false, static_cast<int>(PlaceLine()));
  GSErrCode err = ACAPI_CallUndoableCommand("Placing a line", PlaceLine);
  ACAPI_WriteReport("placed: %d", false, static_cast<int>(err));
}

// The requests that differ between host generations, asked by their codes.
void Generations()
{
  API_PlaceInfo place = {};
  API_NeigID neig = APINeig_Mesh;
  API_ElemTypeID type = API_ZombieElemID;
  GSErrCode place24 = ACAPI_Environment(static_cast<API_EnvironmentID>(APIFourCC("GPLA")), &place);
#if AC_GENERATION >= 25
  API_GeoLocation geo;
  GSErrCode geo25 = ACAPI_Environment(APIEnv_GetGeoLocationID, &geo);
#else
  GSErrCode geo25 = APIERR_NOTSUPPORTED;   // generation 24 has no record for it
#endif
  GSErrCode neigRequest = ACAPI_Goodies(static_cast<API_GoodiesID>(APIFourCC("NTOE")), &neig, &type);
  // Each value is a comparison, so the report shows 1 for an accepted request and 0 for a refused
  // one, not the error code. Before generation 25 the GGEO value is always 0.
  ACAPI_WriteReport("GPLA %d GGEO %d NTOE %d", false, place24 == NoError, geo25 == NoError, neigRequest == NoError);
}

GSErrCode Handler(const API_MenuParams* params)
{
  switch (params->menuItemRef.menuResID) {
    case 32601: ACAPI_WriteReport("Hello from the test add-on", false); break;
    case 32602: ACAPI_WriteReport("%.2f and %d", true, 2.5, 7); break;
    case 32603: Ask(); break;
    case 32604: OpenLink(); break;
    case 32605: Place(); break;
    case 32606: Generations(); break;
    case 32607: throw std::runtime_error("the test add-on fails");  // not registered: reaches this handler
    default: ACAPI_WriteReport("unknown menu %d", true, static_cast<int>(params->menuItemRef.menuResID)); break;
  }
  return NoError;
}

}  // namespace

extern "C" API_AddonType CheckEnvironment(API_EnvirParams* envir)
{
  RSGetIndString(&envir->addOnInfo.name, 32000, 1, ACAPI_GetOwnResModule());
  RSGetIndString(&envir->addOnInfo.description, 32000, 2, ACAPI_GetOwnResModule());
  return APIAddon_Normal;
}

extern "C" GSErrCode RegisterInterface()
{
  // Each prompt resource lies ten above its menu, so 32601 goes with 32611. The first refusal ends
  // the loop, and the menus registered before it are not taken back here.
  for (short menu : kMenus)
    if (GSErrCode err = ACAPI_Register_Menu(menu, static_cast<short>(menu + 10), MenuCode_UserDef, MenuFlag_Default))
      return err;
  return NoError;
}

extern "C" GSErrCode Initialize()
{
  for (short menu : kMenus)
    if (GSErrCode err = ACAPI_Install_MenuHandler(menu, Handler)) return err;
  return NoError;
}

extern "C" GSErrCode FreeData() { return NoError; }
