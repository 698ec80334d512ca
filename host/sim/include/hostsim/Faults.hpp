// Faults that tests and the command line (--fault NAME[@SUBJECT]=VALUE) inject
// into the simulated host.
//
// Code faults take a value "[N:]CODE": without N every call answers CODE; with
// N only the N-th call (from 1, counted from when the fault was set) does. CODE
// is a decimal or 0x hexadecimal number or an APIERR_ name. Value faults take
// a text. The names are listed in kFaultNames (Faults.cpp) and in the README.
#pragma once
#include <map>
#include <string>
#include "GSRoot/GSTypes.hpp"

namespace hostsim {

class Faults {
public:
  // "NAME[@SUBJECT]=VALUE"; false (with a message) for an unknown name or a bad value.
  bool Parse(const std::string& spec, std::string* error);
  void Set(const std::string& name, GSErrCode code, Int32 nth = 0);
  void SetValue(const std::string& name, const std::string& value);
  void Clear(const std::string& name);
  void ClearAll();

  // The host asks at each call: 0, or the code this call answers.
  GSErrCode Check(const std::string& name);
  bool HasValue(const std::string& name) const;
  std::string Value(const std::string& name) const;

  static bool ParseCode(const std::string& text, GSErrCode* code);

private:
  struct Entry {
    GSErrCode code = 0;
    Int32 nth = 0;
    Int32 calls = 0;
    std::string value;
    bool isValue = false;
  };
  std::map<std::string, Entry> entries_;
};

}  // namespace hostsim
