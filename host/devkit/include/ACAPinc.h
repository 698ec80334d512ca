// The host API development kit: everything an add-on includes.
//
// How a host and an add-on meet
// -----------------------------
// * The kit (this folder and the static library devkit_<generation>) is linked
//   into the add-on. It defines one exported C symbol, DevKitAddOnRecord
//   (HostTable.h): the interface version (AC_GENERATION, the host generation the
//   add-on was built for), the addresses of the add-on's four entry points
//   CheckEnvironment, RegisterInterface, Initialize and FreeData (which the
//   add-on defines with these C names), and the kit's attach function.
// * A host loads the add-on's module, reads the record, refuses a record of
//   another generation, and calls attach with its function table (HostTable),
//   the add-on's own resource module and the location of the add-on's file.
//   Only then does it call the entry points, in the order CheckEnvironment,
//   RegisterInterface, Initialize; menu commands follow; FreeData comes last,
//   then attach with a null table.
// * Every ACAPI_ function forwards to its slot of the table; ACAPI_Environment,
//   ACAPI_Interface and ACAPI_Goodies forward each request code to a slot of its
//   own. A slot that the host leaves null (a request that this host generation
//   lacks, for instance 'GGEO' in generation 24) answers APIERR_NOTSUPPORTED, and
//   so does every function before attach.
// * ACAPI_GetOwnResModule answers the module handed over at attach;
//   ACAPI_GetOwnLocation asks the host's slot and, without one, answers the
//   location handed over at attach.
// * Records are plain structures: zero them (memset or {}) before use, except
//   those with texts (API_ServerApplicationInfo, API_EnvirParams,
//   API_LibraryInfo, API_GeoLocation), which start empty when constructed.
// * Memory handles in records (memo lists, parameter lists, story lists) are
//   GSRoot handles (BMAllocateHandle); the functions say who releases them.
#pragma once
#include "API_Base.h"
#include "API_Errors.h"
#include "API_Environment.h"
#include "API_Elements.h"
#include "API_Attributes.h"
#include "API_LibParts.h"
#include "API_Interface.h"
#include "API_Goodies.h"
#include "API_Functions.h"
#include "HostTable.h"
