// Memory handles and pointers. A handle points at its block's data pointer;
// the block keeps the size, so a handle of size 0 is still a real handle.
// Every live handle and pointer is registered, which gives the live count and
// lets the functions refuse what BM did not make instead of crashing on it.
#include "GSRoot/BM.hpp"
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>
#include "Internal/HostState.hpp"

namespace {

// Memory that the caller did not ask to be cleared is filled with this byte,
// so that code relying on cleared memory fails visibly.
constexpr unsigned char UnclearedFill = 0xA5;

struct HandleBlock {
  char* data;  // first: the handle is the address of this member
  GSSize size;
};

struct PtrHeader {
  GSSize size;
  alignas(std::max_align_t) unsigned char data[1];
};

struct Registry {
  std::mutex mutex;
  std::unordered_set<const void*> handles;
  std::unordered_set<const void*> ptrs;
};

Registry& Reg() {
  static Registry* registry = new Registry;  // never destroyed
  return *registry;
}

std::atomic<GSErrCode> lastError{NoError};

bool IsLiveHandle(GSConstHandle handle) {
  if (handle == nullptr) return false;
  std::lock_guard<std::mutex> lock(Reg().mutex);
  return Reg().handles.count(handle) != 0;
}

void FillNew(char* data, std::size_t from, std::size_t to, GSFlags flags) {
  if (to > from) std::memset(data + from, (flags & ALLOCATE_CLEAR) ? 0 : UnclearedFill, to - from);
}

// Checks the request and the injected fault; sets BMError on refusal.
bool MayAllocate(GSSize size) {
  if (size < 0) {
    lastError = ErrParam;
    return false;
  }
  if (fwinternal::NextAllocationFails()) {
    lastError = ErrMemoryFull;
    return false;
  }
  return true;
}

}  // namespace

GSHandle BMAllocateHandle(GSSize size, GSFlags flags, GSSize /*reserved*/) {
  if (!MayAllocate(size)) return nullptr;
  auto* block = static_cast<HandleBlock*>(std::malloc(sizeof(HandleBlock)));
  char* data = static_cast<char*>(std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1));
  if (block == nullptr || data == nullptr) {
    std::free(block);
    std::free(data);
    lastError = ErrMemoryFull;
    return nullptr;
  }
  FillNew(data, 0, static_cast<std::size_t>(size), flags);
  block->data = data;
  block->size = size;
  GSHandle handle = &block->data;
  try {
    std::lock_guard<std::mutex> lock(Reg().mutex);
    Reg().handles.insert(handle);
  } catch (const std::bad_alloc&) {
    // No memory for the register either: the allocation fails as a whole.
    std::free(block);
    std::free(data);
    lastError = ErrMemoryFull;
    return nullptr;
  }
  lastError = NoError;
  return handle;
}

GSHandle BMhAll(GSSize size) { return BMAllocateHandle(size, 0, 0); }
GSHandle BMhAllClear(GSSize size) { return BMAllocateHandle(size, ALLOCATE_CLEAR, 0); }

GSSize BMGetHandleSize(GSConstHandle handle) {
  if (!IsLiveHandle(handle)) return 0;
  return reinterpret_cast<const HandleBlock*>(handle)->size;
}

GSHandle BMReallocHandle(GSHandle handle, GSSize newSize, GSFlags flags, GSSize /*reserved*/) {
  if (!IsLiveHandle(handle)) {
    lastError = ErrParam;
    return nullptr;
  }
  if (!MayAllocate(newSize)) return nullptr;
  auto* block = reinterpret_cast<HandleBlock*>(handle);
  char* data = static_cast<char*>(std::realloc(block->data, newSize > 0 ? static_cast<std::size_t>(newSize) : 1));
  if (data == nullptr) {  // the old block stays valid
    lastError = ErrMemoryFull;
    return nullptr;
  }
  if (newSize > block->size) FillNew(data, static_cast<std::size_t>(block->size), static_cast<std::size_t>(newSize), flags);
  block->data = data;
  block->size = newSize;
  lastError = NoError;
  return handle;
}

void BMKillHandle(GSHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(Reg().mutex);
    if (Reg().handles.erase(*handle) == 0) {
      *handle = nullptr;  // not one of ours: left alone
      return;
    }
  }
  auto* block = reinterpret_cast<HandleBlock*>(*handle);
  std::free(block->data);
  std::free(block);
  *handle = nullptr;
}

void BMhKill(GSHandle* handle) { BMKillHandle(handle); }

GSErrCode BMError() { return lastError; }

GSErrCode BMHandleToHandle(GSConstHandle source, GSHandle* target) {
  if (target == nullptr) return ErrParam;
  *target = nullptr;
  if (!IsLiveHandle(source)) {
    lastError = ErrParam;
    return ErrParam;
  }
  GSSize size = BMGetHandleSize(source);
  GSHandle copy = BMAllocateHandle(size, 0, 0);
  if (copy == nullptr) return BMError();
  if (size > 0) std::memcpy(*copy, *source, static_cast<std::size_t>(size));
  *target = copy;
  return NoError;
}

GSPtr BMAllocatePtr(GSSize size, GSFlags flags, GSSize /*reserved*/) {
  if (!MayAllocate(size)) return nullptr;
  std::size_t bytes = offsetof(PtrHeader, data) + (size > 0 ? static_cast<std::size_t>(size) : 1);
  auto* header = static_cast<PtrHeader*>(std::malloc(bytes));
  if (header == nullptr) {
    lastError = ErrMemoryFull;
    return nullptr;
  }
  header->size = size;
  char* data = reinterpret_cast<char*>(header->data);
  FillNew(data, 0, static_cast<std::size_t>(size), flags);
  {
    std::lock_guard<std::mutex> lock(Reg().mutex);
    Reg().ptrs.insert(data);
  }
  lastError = NoError;
  return data;
}

void BMKillPtr(GSPtr* ptr) {
  if (ptr == nullptr || *ptr == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(Reg().mutex);
    if (Reg().ptrs.erase(*ptr) == 0) {
      *ptr = nullptr;
      return;
    }
  }
  std::free(reinterpret_cast<unsigned char*>(*ptr) - offsetof(PtrHeader, data));
  *ptr = nullptr;
}

void* GS_malloc(std::size_t size) { return std::malloc(size > 0 ? size : 1); }
void* GS_calloc(std::size_t count, std::size_t size) { return std::calloc(count > 0 ? count : 1, size > 0 ? size : 1); }
void GS_free(void* ptr) { std::free(ptr); }

namespace FrameworkHost {
Int64 LiveHandleCount() {
  std::lock_guard<std::mutex> lock(Reg().mutex);
  return static_cast<Int64>(Reg().handles.size() + Reg().ptrs.size());
}
}  // namespace FrameworkHost
