// IO::Name: one local name of a location (a file or folder name).
#pragma once
#include "GSRoot/GSRoot.hpp"

namespace IO {

class Name {
public:
  Name();
  Name(const GS::UniString& text);
  Name(const char* text, GSCharCode charCode = CC_Default);

  const GS::UniString& ToString() const { return text_; }
  GS::UniString GetText() const { return text_; }
  bool IsEmpty() const { return text_.IsEmpty(); }
  // A name that may stand as one local name: not empty, not "." or "..",
  // and without "/" or NUL.
  bool IsLegal() const;

  // The base is the text before the last ".", the extension the text after it;
  // a name without "." (or only a leading one) has no extension.
  GSErrCode GetBase(Name* base) const;
  GS::UniString GetBase() const;
  GSErrCode GetExtension(Name* extension) const;
  GS::UniString GetExtension() const;
  bool HasExtension() const;
  GSErrCode DeleteExtension();
  GSErrCode AppendExtension(const GS::UniString& extension);

  bool operator==(const Name& other) const { return text_ == other.text_; }
  bool operator!=(const Name& other) const { return !(text_ == other.text_); }

private:
  GS::UniString text_;
};

}  // namespace IO
