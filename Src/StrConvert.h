// The hexadecimal form of a byte string, as the settings file keeps the import
// folder: two upper-case digits per byte, high half first.
#pragma once

// `output` holds twice the input's length plus one byte.
void utf8_to_base16(const char* input, char* output);

// `output` holds half the input's length plus one byte. Digits "0" to "9" and
// "A" to "F" (or "a" to "f") in pairs; a text of odd length, with any other
// character, or that would decode to a zero byte gives an empty output.
void base16_to_utf8(const char* input, char* output);
