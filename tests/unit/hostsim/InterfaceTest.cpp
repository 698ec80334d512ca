// Interface requests driven by the user's script: a host picker in a dialog,
// point input with the rubber band, the object settings dialog.
#include <vector>
#include "DG/DG.h"
#include "HostTestSupport.hpp"

using namespace hostsim_test;
using namespace tolvane_test;

namespace {

// Plays a user's part through a JSON script and checks what the interface calls return. Each
// dialog or input request takes the next step of the script: it carries out the actions, calls the
// test's handler or cursor function on the way, and ends with a result or a cancel. The callbacks
// are plain functions without access to the fixture, so they record what they see in globals that
// each test clears before it starts. The host's output lines confirm the order of events.
class HostInterface : public TestHost {};

std::vector<std::string> gChanges;

// Attaches the layer picker while the dialog is being opened, because the call needs an open
// dialog. Changes are noted as item=value. Returning 1 on a click closes the dialog, and 0 keeps
// it open.
short PickerHandler(short message, short dialId, short item, DGUserData, DGMessageData)
{
  if (message == DG_MSG_INIT) {
    API_UCCallbackType control = {};
    control.type = APIControl_Layer;
    control.dialogID = dialId;
    control.itemID = 95;
    ACAPI_Interface(APIIo_SetUserControlCallbackID, &control);
    // Setting a value from code is not a user's change: 95=3 must not appear among the recorded
    // changes.
    DGSetItemValLong(dialId, 95, 3);
  }
  if (message == DG_MSG_CHANGE)
    gChanges.push_back(std::to_string(item) + "=" + std::to_string(DGGetItemValLong(dialId, item)));
  return message == DG_MSG_CLICK ? 1 : 0;
}

TEST_F(HostInterface, APickerAttachedToAUserControlTakesTheUsersChoice)
{
  gChanges.clear();
  Script(R"({"steps": [{"dialog": 32502, "actions": [{"set": 95, "value": 5}, {"set": 60, "value": 2}, {"click": 1}]}]})");
  DGModalDialog(ACAPI_GetOwnResModule(), 32502, PickerHandler, 0);
  EXPECT_EQ(gChanges, (std::vector<std::string>{"95=5", "60=2"}));
  EXPECT_EQ(Output(), (std::vector<std::string>{"dialog 32502: open", "dialog 32502: closed"}));
  API_UCCallbackType noDialog = {APIControl_Pen, 32502, 60};
  EXPECT_EQ(ACAPI_Interface(APIIo_SetUserControlCallbackID, &noDialog), APIERR_BADPARS) << "the dialog has closed";
}

std::vector<API_Coord3D> gCursor;

// Called for each cursor position; it also draws a line from within the callback, so the host must
// accept that request while point input is running.
void Cursor(const API_RubberLineInfo* info)
{
  gCursor.push_back(info->pos);
  API_RubberLineType line = {{0, 0, 0}, info->pos, 1};
  ACAPI_Interface(APIIo_DrawRubberLineID, &line);
}

TEST_F(HostInterface, APointIsPickedAlongTheCursorsWayOrCancelled)
{
  gCursor.clear();
  // The first step moves the cursor twice and then picks a point; the null in the second stands
  // for a cancel.
  Script(R"({"steps": [{"point": [10, 20, 0], "moves": [[1, 2, 0], [5, 5, 0]]}, {"point": null}]})");
  API_GetPointType point = {};
  std::strcpy(point.prompt, "Select the location of the TOLVANE geometries");
  ASSERT_EQ(ACAPI_Interface(APIIo_GetPointID, &point, reinterpret_cast<void*>(&Cursor)), NoError);
  EXPECT_EQ(point.pos.x, 10.0);
  EXPECT_EQ(point.pos.y, 20.0);
  // Two moves and the picked point itself, in that order, so the last entry has y = 20.
  ASSERT_EQ(gCursor.size(), 3u);
  EXPECT_EQ(gCursor[0].x, 1.0);
  EXPECT_EQ(gCursor[2].y, 20.0);
  API_GetLineType line = {};
  line.startCoord = point.pos;
  // Line input uses up the second step. The next request finds the script empty and is cancelled
  // as well, so input without a script does not hang.
  EXPECT_EQ(ACAPI_Interface(APIIo_GetLineID, &line, reinterpret_cast<void*>(&Cursor)), APIERR_CANCEL);
  EXPECT_EQ(ACAPI_Interface(APIIo_GetPointID, &point, nullptr), APIERR_CANCEL) << "no step left";
}

TEST_F(HostInterface, TheObjectSettingsDialogOffersAPartAndGivesItsSettings)
{
  const std::string folder = EmbeddedLibrary() + "/parts";
  // A part file written by hand: a first line with the format, a line that describes the part,
  // then a parameter section. Table.gsm below has no section at all.
  WriteFile(folder + "/Chair.gsm", "HOSTSIM LIBRARY PART 1\n{\"name\": \"Chair\", \"type\": 4}\n"
                                   "SECTION PARD 0x50415244 0 - ended\n"
                                   "{\"a\": 0.5, \"parameters\": [{\"name\": \"seat\", \"type\": 2, \"value\": 0.45}]}\nEND SECTION\n");
  WriteFile(folder + "/Table.gsm", "HOSTSIM LIBRARY PART 1\n{\"name\": \"Table\", \"type\": 4}\n");
  // The files were written behind the host's back; the new run reads the library and finds them.
  Restart();
  // Three answers in turn: accept the part that is offered, choose Table in its place, cancel.
  Script(R"({"steps": [{"objectSettings": {}}, {"objectSettings": {"libPart": "Table"}}, {"objectSettings": null}]})");
  API_ObjectSettingsPars settings = {};
  settings.typeID = API_ObjectID;
  GS::ucscpy(settings.docu_UName, GS::UniString("Chair").ToUStr());
  ASSERT_EQ(ACAPI_Interface(APIIo_ObjectSettingsID, &settings), NoError);
  EXPECT_EQ(settings.elemDef.header.typeID, API_ObjectID);
  EXPECT_EQ(settings.elemDef.object.libInd, Host().FindLibPart("Chair")->index);
  // Comes from "a": 0.5 in the part's file, not from the object defaults.
  EXPECT_EQ(settings.elemDef.object.xRatio, 0.5);
  ASSERT_NE(settings.addPars, nullptr);
  EXPECT_STREQ((*settings.addPars)[0].name, "seat");
  // The parameter list belongs to the caller and is released before settings is passed in again
  // and gets a new one.
  ACAPI_DisposeAddParHdl(&settings.addPars);

  ASSERT_EQ(ACAPI_Interface(APIIo_ObjectSettingsID, &settings), NoError);
  EXPECT_EQ(settings.libPart.index, Host().FindLibPart("Table")->index);
  // A part without parameters gives a handle of size 0, which still has to be disposed.
  EXPECT_EQ(BMGetHandleSize(reinterpret_cast<GSConstHandle>(settings.addPars)), 0);
  ACAPI_DisposeAddParHdl(&settings.addPars);

  EXPECT_EQ(ACAPI_Interface(APIIo_ObjectSettingsID, &settings), APIERR_CANCEL);
  EXPECT_EQ(Output(), (std::vector<std::string>{"object settings: Chair", "object settings: Table", "object settings: cancel"}));
}

TEST_F(HostInterface, TheToolboxTakesAnElementTool)
{
  API_ToolBoxItem item = {API_ObjectID, APIVarId_Object, 0};
  EXPECT_EQ(ACAPI_Environment(APIEnv_SetToolBoxItemID, &item), NoError);
  item.typeID = API_ZombieElemID;
  EXPECT_EQ(ACAPI_Environment(APIEnv_SetToolBoxItemID, &item), APIERR_BADPARS);
}

}  // namespace
