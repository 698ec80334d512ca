/*
 * Keeps a table of faults by name that makes chosen host calls fail on purpose. Parse reads
 * NAME=VALUE, looks the name up among the known ones and stores either an error code, for all
 * calls or for the nth one, or a plain text value. Host functions ask Check at the point where
 * they could fail and return a code other than 0 as their own error. Text values are read through
 * HasValue and Value, and Check passes over them.
 */
#include "hostsim/Faults.hpp"

#include <cstdlib>
#include <set>
#include "ACAPinc.h"

namespace hostsim {

namespace {

// A Code fault makes a call return an error through Check; a Value fault carries a text that the
// host reads with Value.
enum class Kind { Code, Value };

struct FaultName {
  const char* name;
  Kind kind;
  bool subject;                     // takes "@SUBJECT"
};

// Every fault the host knows; the README lists what each does.
const FaultName kFaultNames[] = {
    {"register-menu", Kind::Code, false},   {"install-handler", Kind::Code, false},
    {"appl", Kind::Code, false},            {"own-location", Kind::Code, false},
    {"glib", Kind::Code, false},            {"glib-embedded-index", Kind::Value, false},
    {"slib", Kind::Code, false},            {"alib", Kind::Code, false},
    {"gspf", Kind::Code, false},            {"cfil", Kind::Code, false},
    {"gsto", Kind::Code, false},            {"ggeo", Kind::Code, false},
    {"sgeo", Kind::Code, false},            {"gpla", Kind::Code, false},
    {"cpla", Kind::Code, false},            {"get-defaults", Kind::Code, true},
    {"create", Kind::Code, true},           {"repo", Kind::Code, false},
    {"mesh-piece", Kind::Code, false},      {"attribute-create", Kind::Code, false},
    {"attribute-search", Kind::Code, false}, {"libpart-search", Kind::Code, false},
    {"libpart-create", Kind::Code, false},  {"new-section", Kind::Code, false},
    {"libpart-save", Kind::Code, false},    {"libpart-register", Kind::Code, false},
    {"get-params", Kind::Code, false},      {"get-section", Kind::Code, false},      {"readonly", Kind::Value, false},
    {"no-special-location", Kind::Value, false}, {"io-init", Kind::Code, false},
    {"io-end", Kind::Code, false}};

// Looks up the part before the '@'. "create@5" finds "create", which takes a subject; "appl@5"
// gives null, because "appl" does not. Without an '@' the whole name is compared. The subject
// itself is not checked.
const FaultName* Find(const std::string& name)
{
  std::string base = name.substr(0, name.find('@'));
  for (const FaultName& f : kFaultNames)
    if (base == f.name) return (name.size() == base.size() || f.subject) ? &f : nullptr;
  return nullptr;
}

struct NamedCode {
  const char* name;
  GSErrCode code;
};

const NamedCode kCodes[] = {
    {"APIERR_GENERAL", APIERR_GENERAL},       {"APIERR_MEMFULL", APIERR_MEMFULL},
    {"APIERR_CANCEL", APIERR_CANCEL},         {"APIERR_BADID", APIERR_BADID},
    {"APIERR_BADINDEX", APIERR_BADINDEX},     {"APIERR_BADNAME", APIERR_BADNAME},
    {"APIERR_BADPARS", APIERR_BADPARS},       {"APIERR_BADPOLY", APIERR_BADPOLY},
    {"APIERR_IRREGULARPOLY", APIERR_IRREGULARPOLY}, {"APIERR_NOLIB", APIERR_NOLIB},
    {"APIERR_NOTSUPPORTED", APIERR_NOTSUPPORTED}, {"APIERR_READONLY", APIERR_READONLY},
    {"APIERR_NAMEALREADYUSED", APIERR_NAMEALREADYUSED}, {"APIERR_ATTREXIST", APIERR_ATTREXIST},
    {"APIERR_REFUSEDCMD", APIERR_REFUSEDCMD}, {"APIERR_NEEDSUNDOSCOPE", APIERR_NEEDSUNDOSCOPE}};

}  // namespace

// Tries the names first, then a number. Base 0 lets strtoll read decimal, 0x for hexadecimal and a
// leading 0 for octal.
bool Faults::ParseCode(const std::string& text, GSErrCode* code)
{
  for (const NamedCode& c : kCodes)
    if (text == c.name) {
      *code = c.code;
      return true;
    }
  if (text.empty()) return false;
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 0);
  // The range spans signed and unsigned 32-bit values, so a code can be written either way: -1 and
  // 0xFFFFFFFF give the same code.
  if (end == nullptr || *end != '\0' || value < -2147483648LL || value > 0xFFFFFFFFLL) return false;
  *code = static_cast<GSErrCode>(static_cast<UInt32>(value));
  return true;
}

bool Faults::Parse(const std::string& spec, std::string* error)
{
  // The first '=' splits the text, so a value may contain more of them. Without one, name is the
  // whole text and the npos test below refuses it.
  std::size_t eq = spec.find('=');
  std::string name = spec.substr(0, eq);
  const FaultName* known = Find(name);
  if (eq == std::string::npos || known == nullptr) {
    if (error) *error = "unknown fault: " + spec;
    return false;
  }
  std::string value = spec.substr(eq + 1);
  if (known->kind == Kind::Value) {
    SetValue(name, value);
    return true;
  }
  // A call number may stand before the code: "3:APIERR_CANCEL" gives nth 3 and leaves
  // "APIERR_CANCEL" to ParseCode. The number must end right at the colon, so "3x:" is refused, and
  // an empty number reads as 0, which is below 1. Without a colon nth stays 0, meaning every call.
  Int32 nth = 0;
  std::size_t colon = value.find(':');
  if (colon != std::string::npos) {
    char* end = nullptr;
    long n = std::strtol(value.c_str(), &end, 10);
    if (end != value.c_str() + colon || n < 1 || n > 1000000) {
      if (error) *error = "bad call number in fault: " + spec;
      return false;
    }
    nth = static_cast<Int32>(n);
    value = value.substr(colon + 1);
  }
  GSErrCode code = 0;
  // Code 0 is refused because Check returns 0 for "no fault".
  if (!ParseCode(value, &code) || code == 0) {
    if (error) *error = "bad error code in fault: " + spec;
    return false;
  }
  Set(name, code, nth);
  return true;
}

// A new entry replaces the old one of that name together with its call count, so the last setting
// wins.
void Faults::Set(const std::string& name, GSErrCode code, Int32 nth)
{
  Entry entry;
  entry.code = code;
  entry.nth = nth;
  entries_[name] = entry;
}

void Faults::SetValue(const std::string& name, const std::string& value)
{
  Entry entry;
  entry.value = value;
  entry.isValue = true;
  entries_[name] = entry;
}

void Faults::Clear(const std::string& name) { entries_.erase(name); }

void Faults::ClearAll() { entries_.clear(); }

// With nth 0 the code comes back on every call. Otherwise the calls are counted and exactly one
// fails: with nth 3, calls 1 and 2 give 0, call 3 the code and call 4 gives 0 again. The name must
// match in full, so "create" does not answer for "create@5", and callers ask for both. As asking
// changes the count, ask once per operation.
GSErrCode Faults::Check(const std::string& name)
{
  auto it = entries_.find(name);
  if (it == entries_.end() || it->second.isValue) return 0;
  Entry& entry = it->second;
  if (entry.nth == 0) return entry.code;
  ++entry.calls;
  return entry.calls == entry.nth ? entry.code : 0;
}

bool Faults::HasValue(const std::string& name) const
{
  auto it = entries_.find(name);
  return it != entries_.end() && it->second.isValue;
}

// An unset name and an empty value both give an empty string here; HasValue tells them apart.
std::string Faults::Value(const std::string& name) const
{
  auto it = entries_.find(name);
  return (it != entries_.end() && it->second.isValue) ? it->second.value : std::string();
}

}  // namespace hostsim
