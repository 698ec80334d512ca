// Memory handles and heap blocks of the host.
#pragma once
#include "GSRoot/GSTypes.hpp"

constexpr GSFlags ALLOCATE_CLEAR = 0x1;

// Codes that BMError() answers.
constexpr GSErrCode ErrMemoryFull = -108;  // the memory could not be had
constexpr GSErrCode ErrParam = -50;        // a negative size, or a handle BM did not make

// A handle of size 0 is valid and not null. Null when the allocation fails;
// BMError() then answers non-zero until the next successful allocation.
// Memory not asked to be cleared is filled with a non-zero byte pattern.
GSHandle BMAllocateHandle(GSSize size, GSFlags flags, GSSize reserved);
GSHandle BMhAll(GSSize size);
GSHandle BMhAllClear(GSSize size);
GSSize BMGetHandleSize(GSConstHandle handle);
GSHandle BMReallocHandle(GSHandle handle, GSSize newSize, GSFlags flags, GSSize reserved);
void BMKillHandle(GSHandle* handle);          // sets *handle to null; null is accepted
void BMhKill(GSHandle* handle);
GSErrCode BMError();
// Copies a handle into a new one of the same size.
GSErrCode BMHandleToHandle(GSConstHandle source, GSHandle* target);

GSPtr BMAllocatePtr(GSSize size, GSFlags flags, GSSize reserved);
void BMKillPtr(GSPtr* ptr);

void* GS_malloc(std::size_t size);
void* GS_calloc(std::size_t count, std::size_t size);
void GS_free(void* ptr);
