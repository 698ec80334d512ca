// GS::UniString: text held as UTF-16 units.
//
// Bytes in UTF-8 (or in CC_Default when the host's default is UTF-8) that are
// not valid UTF-8 never fail: each bad sequence becomes one U+FFFD. Going out,
// an unpaired surrogate becomes U+FFFD; in CC_Latin1 a character beyond U+00FF
// becomes "?".
#pragma once
#include <string>
#include "GSRoot/GSTypes.hpp"

namespace GS {

class UniString {
public:
  // A NUL-terminated byte string in the host's default code or another code.
  class CStr {
  public:
    explicit CStr(std::string bytes) : bytes_(std::move(bytes)) {}
    const char* Get() const { return bytes_.c_str(); }
    USize GetLength() const { return static_cast<USize>(bytes_.size()); }
    operator const char*() const { return bytes_.c_str(); }
  private:
    std::string bytes_;
  };

  UniString();
  UniString(const char* cStr, GSCharCode charCode = CC_Default);           // NUL-terminated bytes
  UniString(const char* bytes, USize byteCount, GSCharCode charCode);      // exactly byteCount bytes
  UniString(const uchar_t* uStr);                                          // NUL-terminated UTF-16
  UniString(const uchar_t* uStr, USize length);
  UniString(const UniString&);
  UniString(UniString&&) noexcept;
  UniString& operator=(const UniString&);
  UniString& operator=(UniString&&) noexcept;
  ~UniString();

  static UniString FromUtf8(const std::string& utf8);

  USize GetLength() const;            // in UTF-16 units
  bool IsEmpty() const;
  void Clear();
  uchar_t operator[](USize index) const;
  uchar_t GetChar(USize index) const { return (*this)[index]; }
  const uchar_t* ToUStr() const;      // NUL-terminated UTF-16, valid while the string lives unchanged

  CStr ToCStr(GSCharCode charCode = CC_Default) const;
  // Into a caller's buffer of bufferSize bytes, NUL-terminated; false when it does
  // not fit (the buffer then holds an empty text).
  bool ToCStr(char* buffer, USize bufferSize, GSCharCode charCode = CC_Default) const;
  std::string ToUtf8() const;

  UniString& operator+=(const UniString& other);
  UniString& operator+=(uchar_t ch);
  UniString& Append(const UniString& other) { return *this += other; }

  // Positions are in UTF-16 units; MaxUSize when not found.
  USize FindFirst(const UniString& what, USize from = 0) const;
  USize FindFirst(uchar_t ch, USize from = 0) const;
  USize FindLast(const UniString& what) const;
  USize FindLast(uchar_t ch) const;
  UniString GetSubstring(USize from, USize length) const;   // cut at the end of the text
  UniString GetPrefix(USize length) const;
  UniString GetSuffix(USize length) const;
  bool BeginsWith(const UniString& prefix) const;
  bool EndsWith(const UniString& suffix) const;
  bool Contains(const UniString& what) const;
  bool Contains(uchar_t ch) const;

  void Trim();                 // white space at both ends (ASCII and Unicode spaces)
  void Trim(uchar_t ch);       // every occurrence of ch at both ends
  void Truncate(USize length);
  // One unit for one unit over Latin, Greek and Cyrillic letters, so the length
  // stays; a letter without a one-unit counterpart (such as "ß") is kept.
  UniString& SetToUpperCase();
  UniString& SetToLowerCase();
  UniString ToUpperCase() const;
  UniString ToLowerCase() const;
  void Delete(USize from, USize count);
  void Insert(USize at, const UniString& what);
  UniString& ReplaceAll(const UniString& what, const UniString& with);

  // Exact, case-sensitive comparisons of the UTF-16 units.
  bool IsEqual(const UniString& other) const;
  bool IsLess(const UniString& other) const;
  int Compare(const UniString& other) const;

private:
  std::u16string text_;
};

bool operator==(const UniString& a, const UniString& b);
bool operator!=(const UniString& a, const UniString& b);
bool operator<(const UniString& a, const UniString& b);
UniString operator+(const UniString& a, const UniString& b);

}  // namespace GS
