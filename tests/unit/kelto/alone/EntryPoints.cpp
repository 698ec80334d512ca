// The four entry points that the host's kit asks of every add-on, so that the
// helper library links as an add-on of its own, without the rest of ours.
#include "ACAPinc.h"

API_AddonType CheckEnvironment(API_EnvirParams*) { return APIAddon_Normal; }
GSErrCode RegisterInterface(void) { return NoError; }
GSErrCode Initialize(void) { return NoError; }
GSErrCode FreeData(void) { return NoError; }
