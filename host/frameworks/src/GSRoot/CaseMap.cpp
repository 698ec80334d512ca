// One-to-one letter case mapping of the scripts the host's texts use: Latin
// (Basic, Latin-1, Extended-A, the regular parts of Extended-B and Extended
// Additional), Greek, Cyrillic and full-width Latin. Other units stay as they are;
// a letter without a one-unit counterpart (such as "ß") is left unchanged, so a
// text keeps its length.
#include "Internal/TextCodec.hpp"

namespace fwinternal {

namespace {

// Maps one UTF-16 unit to its other case by arithmetic on code ranges, and classifies blanks. Each
// mapper goes through the blocks in ascending order and returns from the first that holds the
// unit, so the upper limits tested earlier are part of the later conditions. Both work without
// tables, locale or state. The two mirror each other's ranges, so a change to a range in one
// usually needs the same change in the other.
bool In(char16_t c, char16_t lo, char16_t hi) { return c >= lo && c <= hi; }
bool Even(char16_t c) { return (c & 1) == 0; }

}  // namespace

char16_t ToUpperUnit(char16_t c) {
  if (c < 0x80) return In(c, u'a', u'z') ? static_cast<char16_t>(c - 32) : c;
  if (c < 0x100) {
    // The micro sign and "ÿ" have their capitals outside Latin-1, so the fixed distance of 32 does
    // not apply to them.
    if (c == 0xB5) return 0x39C;
    if (c == 0xFF) return 0x178;
    // 0xF7 is the division sign, which sits among the letters; 0xD7, the multiplication sign, is
    // its counterpart in ToLowerUnit.
    if (In(c, 0xE0, 0xFE) && c != 0xF7) return static_cast<char16_t>(c - 32);
    return c;
  }
  if (c < 0x180) {
    // Dotless i and long s map one way: their capitals go back to plain "i" and "s".
    if (c == 0x131) return u'I';
    if (c == 0x17F) return u'S';
    // Here capitals are even and the small letter follows, so 0x101 gives 0x100.
    if ((In(c, 0x100, 0x12F) || In(c, 0x132, 0x137) || In(c, 0x14A, 0x177)) && !Even(c)) return static_cast<char16_t>(c - 1);
    // In these runs the parity is reversed, with capitals odd: 0x13A gives 0x139. Merging them
    // with the runs above would pair the wrong neighbours.
    if ((In(c, 0x139, 0x148) || In(c, 0x179, 0x17E)) && Even(c)) return static_cast<char16_t>(c - 1);
    return c;
  }
  if (c < 0x250) {
    if (In(c, 0x1CD, 0x1DC) && Even(c)) return static_cast<char16_t>(c - 1);
    if ((In(c, 0x1DE, 0x1EF) || In(c, 0x1F8, 0x21F) || In(c, 0x222, 0x233)) && !Even(c)) return static_cast<char16_t>(c - 1);
    return c;
  }
  if (In(c, 0x370, 0x3FF)) {
    // Final sigma shares the capital of the ordinary sigma; minus 32 would give 0x3A2, which is no
    // letter. Lowering 0x3A3 gives 0x3C3, so the final form is not restored.
    if (c == 0x3C2) return 0x3A3;
    if (In(c, 0x3B1, 0x3C1) || In(c, 0x3C3, 0x3CB)) return static_cast<char16_t>(c - 32);
    if (c == 0x3AC) return 0x386;
    // Accented vowels lie at other distances from their capitals: 0x3AD - 37 is 0x388, and 0x3CD -
    // 63 is 0x38E.
    if (In(c, 0x3AD, 0x3AF)) return static_cast<char16_t>(c - 37);
    if (c == 0x3CC) return 0x38C;
    if (In(c, 0x3CD, 0x3CE)) return static_cast<char16_t>(c - 63);
    return c;
  }
  if (In(c, 0x400, 0x52F)) {
    if (In(c, 0x430, 0x44F)) return static_cast<char16_t>(c - 32);
    if (In(c, 0x450, 0x45F)) return static_cast<char16_t>(c - 80);
    if ((In(c, 0x460, 0x481) || In(c, 0x48A, 0x4BF) || In(c, 0x4D0, 0x52F)) && !Even(c)) return static_cast<char16_t>(c - 1);
    return c;
  }
  if ((In(c, 0x1E00, 0x1E95) || In(c, 0x1EA0, 0x1EFF)) && !Even(c)) return static_cast<char16_t>(c - 1);
  if (In(c, 0xFF41, 0xFF5A)) return static_cast<char16_t>(c - 32);
  return c;
}

char16_t ToLowerUnit(char16_t c) {
  if (c < 0x80) return In(c, u'A', u'Z') ? static_cast<char16_t>(c + 32) : c;
  if (c < 0x100) {
    if (In(c, 0xC0, 0xDE) && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
  }
  if (c < 0x180) {
    if (c == 0x130) return u'i';
    if (c == 0x178) return 0xFF;
    if ((In(c, 0x100, 0x12F) || In(c, 0x132, 0x137) || In(c, 0x14A, 0x177)) && Even(c)) return static_cast<char16_t>(c + 1);
    if ((In(c, 0x139, 0x148) || In(c, 0x179, 0x17E)) && !Even(c)) return static_cast<char16_t>(c + 1);
    return c;
  }
  if (c < 0x250) {
    if (In(c, 0x1CD, 0x1DC) && !Even(c)) return static_cast<char16_t>(c + 1);
    if ((In(c, 0x1DE, 0x1EF) || In(c, 0x1F8, 0x21F) || In(c, 0x222, 0x233)) && Even(c)) return static_cast<char16_t>(c + 1);
    return c;
  }
  if (In(c, 0x370, 0x3FF)) {
    if (In(c, 0x391, 0x3A1) || In(c, 0x3A3, 0x3AB)) return static_cast<char16_t>(c + 32);
    if (c == 0x386) return 0x3AC;
    if (In(c, 0x388, 0x38A)) return static_cast<char16_t>(c + 37);
    if (c == 0x38C) return 0x3CC;
    if (In(c, 0x38E, 0x38F)) return static_cast<char16_t>(c + 63);
    return c;
  }
  if (In(c, 0x400, 0x52F)) {
    if (In(c, 0x410, 0x42F)) return static_cast<char16_t>(c + 32);
    if (In(c, 0x400, 0x40F)) return static_cast<char16_t>(c + 80);
    if ((In(c, 0x460, 0x481) || In(c, 0x48A, 0x4BF) || In(c, 0x4D0, 0x52F)) && Even(c)) return static_cast<char16_t>(c + 1);
    return c;
  }
  if ((In(c, 0x1E00, 0x1E95) || In(c, 0x1EA0, 0x1EFF)) && Even(c)) return static_cast<char16_t>(c + 1);
  if (In(c, 0xFF21, 0xFF3A)) return static_cast<char16_t>(c + 32);
  return c;
}

// The no-break spaces 0xA0 and 0x202F count as blanks; the zero-width space 0x200B does not.
bool IsWhiteSpaceUnit(char16_t c) {
  return In(c, 0x09, 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         In(c, 0x2000, 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace fwinternal
