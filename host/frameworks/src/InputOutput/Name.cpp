// IO::Name: one local name.
#include "InputOutput/Name.hpp"
#include "InputOutput/IOBase.hpp"

namespace IO {

namespace {
// The position of the dot that starts the extension; MaxUSize when there is none
// (no dot, or only a leading one as in ".profile").
USize ExtensionDot(const GS::UniString& text) {
  USize dot = text.FindLast(u'.');
  return (dot == GS::MaxUSize || dot == 0) ? GS::MaxUSize : dot;
}
}  // namespace

Name::Name() = default;
// The text is taken unchecked; callers that need a usable entry name must ask IsLegal.
Name::Name(const GS::UniString& text) : text_(text) {}
Name::Name(const char* text, GSCharCode charCode) : text_(text, charCode) {}

bool Name::IsLegal() const {
  // "." and ".." are refused because they name the folder itself and its parent, not an entry in
  // it.
  if (text_.IsEmpty() || text_ == GS::UniString(".") || text_ == GS::UniString("..")) return false;
  return !text_.Contains(u'/') && !text_.Contains(static_cast<GS::uchar_t>(0));
}

GSErrCode Name::GetBase(Name* base) const {
  if (base == nullptr) return IllegalLocalName;
  *base = Name(GetBase());
  return NoError;
}

GS::UniString Name::GetBase() const {
  USize dot = ExtensionDot(text_);
  // Only the last dot counts: "a.tar.gz" has the base "a.tar", and ".profile" is returned whole.
  return dot == GS::MaxUSize ? text_ : text_.GetPrefix(dot);
}

GSErrCode Name::GetExtension(Name* extension) const {
  if (extension == nullptr) return IllegalLocalName;
  *extension = Name(GetExtension());
  return NoError;
}

GS::UniString Name::GetExtension() const {
  USize dot = ExtensionDot(text_);
  return dot == GS::MaxUSize ? GS::UniString() : text_.GetSubstring(dot + 1, GS::MaxUSize);
}

// True also for "name.", where the dot is last and nothing follows it.
bool Name::HasExtension() const { return ExtensionDot(text_) != GS::MaxUSize; }

GSErrCode Name::DeleteExtension() {
  USize dot = ExtensionDot(text_);
  // Removes one extension per call, dot included: "a.tar.gz" becomes "a.tar".
  if (dot != GS::MaxUSize) text_.Truncate(dot);
  return NoError;
}

GSErrCode Name::AppendExtension(const GS::UniString& extension) {
  // Returning here avoids leaving a bare dot at the end. An existing extension is kept: "a.b" with
  // "c" becomes "a.b.c".
  if (extension.IsEmpty()) return NoError;
  text_ += GS::UniString(".");
  text_ += extension;
  return NoError;
}

}  // namespace IO
