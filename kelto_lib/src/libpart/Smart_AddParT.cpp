/*
 * Disposes the held handle on destruction unless it is null; Get keeps ownership here.
 */
#include "Smart_AddParT.h"

KT_AddParT::KT_AddParT(API_AddParType** handle) : handle_(handle) {}

KT_AddParT::~KT_AddParT()
{
  if (handle_ != nullptr)
    ACAPI_DisposeAddParHdl(&handle_);
}

API_AddParType** KT_AddParT::Get() const
{
  return handle_;
}
