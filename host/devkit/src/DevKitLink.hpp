// The kit's link to its host: the table handed over at attach.
#pragma once
#include <cstddef>
#include "ACAPinc.h"

namespace devkit {

const HostTable* Table();
GSResModule OwnResModule();
const IO::Location& OwnLocation();

// True when the host's table is long enough to hold the slot at `offset`.
inline bool TableHolds(const HostTable* table, std::size_t offset, std::size_t slotSize)
{
  return table != nullptr && table->size >= offset + slotSize;
}

}  // namespace devkit

// Calls the host's slot, or answers APIERR_NOTSUPPORTED when the host has none.
#define DEVKIT_FORWARD(slot, ...)                                                           \
  do {                                                                                      \
    const HostTable* devkitTable_ = devkit::Table();                                       \
    if (!devkit::TableHolds(devkitTable_, offsetof(HostTable, slot), sizeof(devkitTable_->slot)) || \
        devkitTable_->slot == nullptr)                                                      \
      return APIERR_NOTSUPPORTED;                                                           \
    return devkitTable_->slot(__VA_ARGS__);                                                 \
  } while (false)

// The slot when the host offers it, else null.
#define DEVKIT_SLOT(slot)                                                                    \
  ((devkit::TableHolds(devkit::Table(), offsetof(HostTable, slot), sizeof(devkit::Table()->slot))) \
       ? devkit::Table()->slot                                                              \
       : nullptr)
