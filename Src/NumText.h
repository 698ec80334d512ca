// Numbers in text, always with "." as the decimal point.
//
// The add-on runs inside the host's process, whose numeric locale may use a
// decimal comma. Every number that the add-on writes into a message, a file or
// a generated script, and every number it reads from a file, goes through these
// helpers, which use the "C" conventions whatever the process locale.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <string>

#if defined(__GNUC__)
#define TOLVANE_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define TOLVANE_PRINTF(fmt, args)
#endif

// printf-style formatting into a new string.
std::string StrFormat(const char* format, ...) TOLVANE_PRINTF(1, 2);
std::string StrFormatV(const char* format, va_list args);
// printf-style formatting into a caller's buffer, cut to fit and NUL-terminated;
// returns the length the whole text would have (as snprintf).
int StrFormatInto(char* buffer, std::size_t size, const char* format, ...) TOLVANE_PRINTF(3, 4);

// strtod with "." as the decimal point; *end as strtod sets it.
double StrToD(const char* text, char** end);
// strtol; the value is clamped to the range of long as strtol does (no undefined overflow).
long StrToL(const char* text, char** end, int base);

// The decimal number at the start of the text: leading white space, an optional
// sign, digits with an optional "." and an optional exponent; the text after the
// longest such prefix is ignored. No "inf", "nan" or hexadecimal form. False
// (and *value 0) when the text does not begin with a number or the number lies
// outside the range of a double; so a value given back is always finite.
bool StrToDecimal(const char* text, double* value);
