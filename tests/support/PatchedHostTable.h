// For as long as it lives, the add-on's kit talks to a copy of the host's
// function table in which a test has replaced some slots; the original table
// is attached again at the end. The replacing functions reach the host's own
// through Original().
#pragma once
#include "ACAPinc.h"

namespace devkit {
const HostTable* Table();
GSResModule OwnResModule();
const IO::Location& OwnLocation();
}  // namespace devkit

namespace tolvane_test {

class PatchedHostTable {
public:
  PatchedHostTable() : original_(devkit::Table()), patched_(*original_) { host_ = original_; }
  ~PatchedHostTable() { Attach(original_); }
  PatchedHostTable(const PatchedHostTable&) = delete;
  PatchedHostTable& operator=(const PatchedHostTable&) = delete;

  // The copy to change; Install() puts it in place.
  HostTable& Slots() { return patched_; }
  void Install() { Attach(&patched_); }

  // The host's own table, for the replacing functions (which cannot capture).
  static const HostTable* Original() { return host_; }

private:
  static void Attach(const HostTable* table)
  {
    const IO::Location location = devkit::OwnLocation();
    DevKitAddOnRecord.attach(table, devkit::OwnResModule(), &location);
  }

  static inline const HostTable* host_ = nullptr;
  const HostTable* original_;
  HostTable patched_;
};

}  // namespace tolvane_test
