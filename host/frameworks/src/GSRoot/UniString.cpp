// GS::UniString: UTF-16 text with exact, unit-wise comparisons.
#include "GSRoot/UniString.hpp"
#include <algorithm>
#include <cstring>
#include "Internal/TextCodec.hpp"

namespace GS {

using fwinternal::Decode;
using fwinternal::Encode;

namespace {

// Implements an owning UTF-16 string on top of text_, a std::u16string. Byte texts are decoded on
// the way in and encoded on the way out by the shared codec, so the operations in between work on
// units without regard to a character code. Positions and lengths count units, which means that a
// surrogate pair takes two. Searches report a miss as MaxUSize, and positions beyond the end are
// mostly absorbed instead of raising an exception.
std::size_t UnitLength(const uchar_t* s) {
  std::size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

}  // namespace

UniString::UniString() = default;

UniString::UniString(const char* cStr, GSCharCode charCode) {
  if (cStr != nullptr) text_ = Decode(cStr, std::strlen(cStr), charCode);
}

// Takes exactly byteCount bytes, so zeros inside the text are kept and no terminator is needed.
UniString::UniString(const char* bytes, USize byteCount, GSCharCode charCode) {
  if (bytes != nullptr) text_ = Decode(bytes, byteCount, charCode);
}

UniString::UniString(const uchar_t* uStr) {
  if (uStr != nullptr) text_.assign(uStr, UnitLength(uStr));
}

UniString::UniString(const uchar_t* uStr, USize length) {
  if (uStr != nullptr) text_.assign(uStr, length);
}

UniString::UniString(const UniString&) = default;
UniString::UniString(UniString&&) noexcept = default;
UniString& UniString::operator=(const UniString&) = default;
UniString& UniString::operator=(UniString&&) noexcept = default;
UniString::~UniString() = default;

UniString UniString::FromUtf8(const std::string& utf8) {
  return UniString(utf8.data(), static_cast<USize>(utf8.size()), CC_UTF8);
}

USize UniString::GetLength() const { return static_cast<USize>(text_.size()); }
bool UniString::IsEmpty() const { return text_.empty(); }
void UniString::Clear() { text_.clear(); }

// An index at or past the end gives 0, so a scan may stop at the terminator as in a C text.
uchar_t UniString::operator[](USize index) const {
  return index < text_.size() ? text_[index] : 0;
}

// The pointer belongs to this object and holds until the text is changed or destroyed.
const uchar_t* UniString::ToUStr() const { return text_.c_str(); }

UniString::CStr UniString::ToCStr(GSCharCode charCode) const {
  return CStr(Encode(text_.data(), text_.size(), charCode));
}

// Copies the whole text or none of it. With bufferSize 4, "abc" fits with its terminator, while
// "abcd" leaves an empty text and returns false.
bool UniString::ToCStr(char* buffer, USize bufferSize, GSCharCode charCode) const {
  if (buffer == nullptr || bufferSize == 0) return false;
  std::string bytes = Encode(text_.data(), text_.size(), charCode);
  if (bytes.size() + 1 > bufferSize) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
  return true;
}

std::string UniString::ToUtf8() const { return fwinternal::EncodeUtf8(text_.data(), text_.size()); }

UniString& UniString::operator+=(const UniString& other) {
  text_ += other.text_;
  return *this;
}

UniString& UniString::operator+=(uchar_t ch) {
  text_.push_back(ch);
  return *this;
}

static USize ToPos(std::size_t pos) {
  return pos == std::u16string::npos ? MaxUSize : static_cast<USize>(pos);
}

USize UniString::FindFirst(const UniString& what, USize from) const {
  // A start equal to the length is allowed here, because an empty text is found at the very end;
  // the single-unit search has nothing to find there.
  if (from > text_.size()) return MaxUSize;
  return ToPos(text_.find(what.text_, from));
}

USize UniString::FindFirst(uchar_t ch, USize from) const {
  if (from >= text_.size()) return MaxUSize;
  return ToPos(text_.find(ch, from));
}

USize UniString::FindLast(const UniString& what) const { return ToPos(text_.rfind(what.text_)); }
USize UniString::FindLast(uchar_t ch) const { return ToPos(text_.rfind(ch)); }

UniString UniString::GetSubstring(USize from, USize length) const {
  UniString result;
  // substr throws when the start is beyond the end, hence the test; a length that reaches too far
  // is clipped.
  if (from < text_.size()) result.text_ = text_.substr(from, length);
  return result;
}

UniString UniString::GetPrefix(USize length) const { return GetSubstring(0, length); }

UniString UniString::GetSuffix(USize length) const {
  USize n = GetLength();
  // The comparison comes first because n - length is unsigned and would wrap for a longer suffix.
  return length >= n ? *this : GetSubstring(n - length, length);
}

bool UniString::BeginsWith(const UniString& prefix) const {
  return text_.compare(0, prefix.text_.size(), prefix.text_) == 0 && prefix.text_.size() <= text_.size();
}

bool UniString::EndsWith(const UniString& suffix) const {
  // The size test must stay in front: otherwise the subtraction would wrap and compare would throw
  // for a position out of range.
  return suffix.text_.size() <= text_.size() &&
         text_.compare(text_.size() - suffix.text_.size(), suffix.text_.size(), suffix.text_) == 0;
}

bool UniString::Contains(const UniString& what) const { return text_.find(what.text_) != std::u16string::npos; }
bool UniString::Contains(uchar_t ch) const { return text_.find(ch) != std::u16string::npos; }

// The second scan stops at b, so a text made of blanks alone becomes empty.
void UniString::Trim() {
  std::size_t b = 0, e = text_.size();
  while (b < e && fwinternal::IsWhiteSpaceUnit(text_[b])) ++b;
  while (e > b && fwinternal::IsWhiteSpaceUnit(text_[e - 1])) --e;
  text_ = text_.substr(b, e - b);
}

void UniString::Trim(uchar_t ch) {
  std::size_t b = 0, e = text_.size();
  while (b < e && text_[b] == ch) ++b;
  while (e > b && text_[e - 1] == ch) --e;
  text_ = text_.substr(b, e - b);
}

void UniString::Truncate(USize length) {
  // Without the test, resize would lengthen a shorter text with zero units.
  if (length < text_.size()) text_.resize(length);
}

UniString& UniString::SetToUpperCase() {
  // Each unit is replaced by exactly one other, so the length and all positions stay valid.
  for (auto& u : text_) u = fwinternal::ToUpperUnit(u);
  return *this;
}

UniString& UniString::SetToLowerCase() {
  for (auto& u : text_) u = fwinternal::ToLowerUnit(u);
  return *this;
}

UniString UniString::ToUpperCase() const {
  UniString copy(*this);
  return copy.SetToUpperCase();
}

UniString UniString::ToLowerCase() const {
  UniString copy(*this);
  return copy.SetToLowerCase();
}

void UniString::Delete(USize from, USize count) {
  // erase clips count at the end, but throws if from lies beyond it.
  if (from < text_.size()) text_.erase(from, count);
}

void UniString::Insert(USize at, const UniString& what) {
  // A position past the end is moved to the end, so the text is appended.
  text_.insert(std::min<std::size_t>(at, text_.size()), what.text_);
}

UniString& UniString::ReplaceAll(const UniString& what, const UniString& with) {
  // An empty pattern would match at every pos without advancing, and the loop would not end.
  if (what.text_.empty()) return *this;
  std::u16string out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t hit = text_.find(what.text_, pos);
    if (hit == std::u16string::npos) break;
    out.append(text_, pos, hit - pos);
    out += with.text_;
    // The search goes on behind the match in the old text, so replacements are not searched again:
    // "aaa" with "aa" replaced by "b" gives "ba".
    pos = hit + what.text_.size();
  }
  out.append(text_, pos, std::u16string::npos);
  // The old text stays intact until here, so what or with may be this very object.
  text_ = std::move(out);
  return *this;
}

bool UniString::IsEqual(const UniString& other) const { return text_ == other.text_; }
bool UniString::IsLess(const UniString& other) const { return text_ < other.text_; }

// Orders by unit value, without locale or letter case. Surrogates begin at 0xD800, so a character
// stored as a pair sorts before one at 0xE000 or above.
int UniString::Compare(const UniString& other) const {
  int c = text_.compare(other.text_);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool operator==(const UniString& a, const UniString& b) { return a.IsEqual(b); }
bool operator!=(const UniString& a, const UniString& b) { return !a.IsEqual(b); }
bool operator<(const UniString& a, const UniString& b) { return a.IsLess(b); }

UniString operator+(const UniString& a, const UniString& b) {
  UniString result(a);
  result += b;
  return result;
}

}  // namespace GS
