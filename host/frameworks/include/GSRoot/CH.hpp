// Text helpers of the host: 8-bit texts in the host's default code, and UTF-16.
#pragma once
#include "GSRoot/GSTypes.hpp"

enum CHCaseType : Int32 {
  CS_CaseSensitive = 0,
  CS_CaseInsensitive = 1
};

// Copies src into dst (NUL-terminated) cut to at most maxBytes - 1 bytes,
// never in the middle of a multi-byte character.
void CHTruncate(const char* src, char* dst, Int32 maxBytes);
// Copies a NUL-terminated text; returns the number of bytes copied.
Int32 CHCopyC(const char* src, char* dst);
// 8-bit text (srcLen bytes, or up to its NUL when srcLen < 0) into at most dstLen
// UTF-16 units including the terminator; returns the units written without it.
Int32 CHANSI2Unicode(const char* src, Int32 srcLen, GS::uchar_t* dst, Int32 dstLen);
Int32 CHUnicode2ANSI(const GS::uchar_t* src, Int32 srcLen, char* dst, Int32 dstLen);
// 0 when equal, negative or positive as strcmp; case type 0 compares exactly.
Int32 CHCompareTexts(const char* a, const char* b, Int32 caseType);

namespace GS {
// UTF-16 counterparts of the C string functions.
USize ucslen(const uchar_t* s);
uchar_t* ucscpy(uchar_t* dst, const uchar_t* src);
uchar_t* ucsncpy(uchar_t* dst, const uchar_t* src, USize n);
Int32 ucscmp(const uchar_t* a, const uchar_t* b);
// printf-style formatting into a UTF-16 buffer of dstLen units, cut to fit and
// NUL-terminated; returns the length of the whole text in units (as snprintf).
// The format is UTF-16; %s takes a UTF-8 char*, %ls a UTF-16 uchar_t*; %n writes
// nothing. Numbers use "." whatever the locale.
Int32 snuprintf(uchar_t* dst, USize dstLen, const uchar_t* format, ...);
}  // namespace GS
