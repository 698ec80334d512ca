// The owner of one host parameter handle (the parameter list of a library part
// or an object): it disposes the handle when it is destroyed. Shared through a
// shared pointer, never copied.
#pragma once
#include "ACAPinc.h"

class KT_AddParT {
public:
  explicit KT_AddParT(API_AddParType** handle);
  ~KT_AddParT();
  KT_AddParT(const KT_AddParT&) = delete;
  KT_AddParT& operator=(const KT_AddParT&) = delete;

  API_AddParType** Get() const;

private:
  API_AddParType** handle_;
};
