// The add-on record and the state handed over by the host at attach. Every
// forwarder reaches the host through Table(), so any add-on that calls the host
// links this unit, and with it the record that names its entry points.
#include "DevKitLink.hpp"

namespace {

const HostTable* gTable = nullptr;
GSResModule gOwnResModule = InvalidResModule;
IO::Location* gOwnLocation = nullptr;

GSErrCode Attach(const HostTable* table, GSResModule ownResModule, const IO::Location* ownLocation)
{
  if (table != nullptr && table->size < offsetof(HostTable, writeReport))
    return APIERR_BADPARS;
  gTable = table;
  gOwnResModule = table != nullptr ? ownResModule : InvalidResModule;
  delete gOwnLocation;
  gOwnLocation = nullptr;
  if (table != nullptr && ownLocation != nullptr)
    gOwnLocation = new IO::Location(*ownLocation);
  return NoError;
}

}  // namespace

extern "C" {
const API_AddOnRecord DevKitAddOnRecord = {
    sizeof(API_AddOnRecord),
#ifdef AC_GENERATION
    AC_GENERATION,
#else
    0,
#endif
    &CheckEnvironment, &RegisterInterface, &Initialize, &FreeData, &Attach};
}

namespace devkit {

const HostTable* Table() { return gTable; }

GSResModule OwnResModule() { return gOwnResModule; }

const IO::Location& OwnLocation()
{
  static const IO::Location empty;
  return gOwnLocation != nullptr ? *gOwnLocation : empty;
}

}  // namespace devkit
