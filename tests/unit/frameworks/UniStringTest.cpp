// GS::UniString and the text helpers as the add-on relies on them.
#include <algorithm>
#include <clocale>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "FrameworkHost/Services.hpp"
#include "GSRoot/GSRoot.hpp"

namespace {

using GS::UniString;

// Fixed to UTF-8, whereas UniString built from a plain char pointer follows the default code,
// which one test below switches.
UniString U8(const std::string& s) { return UniString::FromUtf8(s); }

TEST(UniString, LengthCountsUtf16Units) {
  // "Høydesystem:" has 13 bytes but 12 units, because ø takes two bytes and one unit. The
  // four-byte character takes two units.
  const struct { const char* utf8; USize units; } cases[] = {
      {"", 0}, {"\xC3\xB8", 1},                        // ø
      {"H\xC3\xB8ydesystem:", 12}, {"\xE2\x80\x93", 1},  // en dash
      {"\xF0\x9F\x98\x80", 2},                          // outside the BMP: a surrogate pair
  };
  for (const auto& c : cases) EXPECT_EQ(U8(c.utf8).GetLength(), c.units) << c.utf8;
}

TEST(UniString, OrderAndEqualityAreExactOnUnits) {
  // Sorting goes by code unit and not by alphabet: A is 0x41, Z 0x5A, a 0x61, b 0x62 and Ø 0xD8.
  // Capitals therefore come before all small letters.
  std::vector<UniString> names = {U8("b"), U8("A"), U8("a"), U8("\xC3\x98"), U8("Z")};
  std::sort(names.begin(), names.end());
  std::vector<std::string> sorted;
  for (const auto& n : names) sorted.push_back(n.ToUtf8());
  EXPECT_EQ(sorted, (std::vector<std::string>{"A", "Z", "a", "b", "\xC3\x98"}));
  EXPECT_FALSE(U8("A") == U8("a"));
  EXPECT_TRUE(U8("A") != U8("a"));
  EXPECT_TRUE(U8("Terreng.3ds") == UniString("Terreng.3ds"));
  // std::sort needs a strict order, in which nothing is less than itself. A prefix comes before
  // the longer text.
  EXPECT_FALSE(U8("a") < U8("a"));
  EXPECT_TRUE(U8("ab") < U8("abc"));
}

TEST(UniString, TrimForms) {
  UniString line = U8("\n  Sone: 32\r\n");
  // With an argument, Trim removes only that character. The \r sits behind the last \n, so it can
  // be reached only after the \n is gone, and the spaces stay until the plain Trim.
  line.Trim(u'\n');
  EXPECT_EQ(line.ToUtf8(), "  Sone: 32\r");
  line.Trim(u'\r');
  EXPECT_EQ(line.ToUtf8(), "  Sone: 32");
  line.Trim();
  EXPECT_EQ(line.ToUtf8(), "Sone: 32");

  // The plain form also takes the no-break space (C2 A0), and a text of nothing but white space
  // becomes empty.
  const struct { const char* in; const char* out; } white[] = {
      {" \t\v\f a b \r\n", "a b"}, {"   ", ""}, {"", ""}, {"\xC2\xA0x\xC2\xA0", "x"}, {"x", "x"}};
  for (const auto& c : white) {
    UniString s = U8(c.in);
    s.Trim();
    EXPECT_EQ(s.ToUtf8(), c.out) << c.in;
  }
  UniString repeated = U8("xxaxbxx");
  repeated.Trim(u'x');
  EXPECT_EQ(repeated.ToUtf8(), "axb");  // every occurrence at the ends, none inside
}

TEST(UniString, FindAndSubstringEdges) {
  // Positions behind the numbers below: "_SCALE_" starts at 4, the two MM at 15 and 22, the dot is
  // at 24 and the length is 28.
  UniString s = U8("ORTO_SCALE_X100MM_Y200MM.jpg");
  EXPECT_EQ(s.FindFirst(U8("_SCALE_")), 4u);
  EXPECT_EQ(s.FindFirst(U8("MM"), 0), 15u);
  // Position 16 is the second M of the first pair, so the search goes on to 22. From 23 a single M
  // is left and the result is MaxUSize, as it is for a start past the end.
  EXPECT_EQ(s.FindFirst(U8("MM"), 16), 22u);
  EXPECT_EQ(s.FindFirst(U8("MM"), 23), GS::MaxUSize);
  EXPECT_EQ(s.FindFirst(U8("x"), 1000), GS::MaxUSize);
  EXPECT_EQ(s.FindLast(U8(".")), 24u);
  EXPECT_EQ(s.FindLast(u'_'), 17u);
  EXPECT_EQ(s.FindLast(U8("zip")), GS::MaxUSize);
  EXPECT_EQ(U8("").FindLast(u'.'), GS::MaxUSize);

  EXPECT_EQ(s.GetSubstring(25, 3).ToUtf8(), "jpg");
  EXPECT_EQ(s.GetSubstring(25, 100).ToUtf8(), "jpg");     // cut at the end
  EXPECT_EQ(s.GetSubstring(28, 5).ToUtf8(), "");          // at the end
  EXPECT_EQ(s.GetSubstring(1000, 5).ToUtf8(), "");        // past the end
  // MaxUSize as the count means everything up to the end.
  EXPECT_EQ(s.GetSubstring(0, GS::MaxUSize).ToUtf8(), s.ToUtf8());
  // Start and count are in units, so ø comes out whole although it is two bytes in UTF-8.
  EXPECT_EQ(U8("H\xC3\xB8yde").GetSubstring(1, 1).ToUtf8(), "\xC3\xB8");

  EXPECT_TRUE(s.BeginsWith(U8("ORTO")));
  EXPECT_FALSE(U8("ORT").BeginsWith(U8("ORTO")));
  EXPECT_TRUE(s.Contains(U8("_Y")));
  EXPECT_FALSE(s.Contains(U8("_y")));
  // An index past the end reads as 0, like a terminator.
  EXPECT_EQ(s[1000], 0);
}

TEST(UniString, CaseMappingKeepsLength) {
  // Mapping goes unit by unit: ß stays because its capital form SS would need two units. ÿ becomes
  // Ÿ, which lies outside Latin-1.
  const struct { const char* in; const char* upper; } cases[] = {
      {"orto_scale.jpg", "ORTO_SCALE.JPG"},
      {"\xC3\xA6\xC3\xB8\xC3\xA5", "\xC3\x86\xC3\x98\xC3\x85"},             // æøå
      {"\xC3\xBF\xC5\x82\xC5\xBE", "\xC5\xB8\xC5\x81\xC5\xBD"},             // ÿłž
      {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},                            // ß has no one-unit capital
      {"1-2 \xE2\x80\x93 x", "1-2 \xE2\x80\x93 X"},
  };
  for (const auto& c : cases) {
    UniString s = U8(c.in);
    // The copying form is tested first, while s still holds the input that it must leave
    // unchanged; SetToUpperCase then changes s in place.
    UniString upper = s.ToUpperCase();
    EXPECT_EQ(upper.ToUtf8(), c.upper) << c.in;
    EXPECT_EQ(upper.GetLength(), s.GetLength());
    EXPECT_EQ(s.ToUtf8(), c.in);  // the copy form leaves the original alone
    s.SetToUpperCase();
    EXPECT_EQ(s.ToUtf8(), c.upper);
  }
  EXPECT_EQ(U8("\xC3\x86\xC3\x98\xC3\x85 ABC").ToLowerCase().ToUtf8(), "\xC3\xA6\xC3\xB8\xC3\xA5 abc");
}

TEST(UniString, Utf8RoundTripsAndCallerBuffers) {
  for (const char* text : {"", "plain", "H\xC3\xB8ydesystem", "\xE2\x80\x99\xE2\x80\x93", "\xF0\x9F\x98\x80!"}) {
    UniString s = U8(text);
    EXPECT_EQ(s.ToUtf8(), text);
    EXPECT_STREQ(s.ToCStr(CC_UTF8).Get(), text);
    EXPECT_STREQ(s.ToCStr().Get(), text);  // the default code is UTF-8
    // A unit needs at most three bytes in UTF-8, so four per unit plus 10 leaves room for the
    // terminator even when the text is empty.
    std::vector<char> buffer(s.GetLength() * 4 + 10);
    ASSERT_TRUE(s.ToCStr(buffer.data(), static_cast<USize>(buffer.size())));
    EXPECT_STREQ(buffer.data(), text);
    EXPECT_EQ(UniString(buffer.data()).ToUtf8(), text);
  }
  // One ø and the terminator would fit in three bytes, yet the result is empty: a text that does
  // not fit is dropped whole and not cut.
  char small[3];
  EXPECT_FALSE(U8("\xC3\xB8\xC3\xB8").ToCStr(small, sizeof small));  // 4 bytes + NUL do not fit
  EXPECT_STREQ(small, "");
}

TEST(UniString, InvalidUtf8BecomesReplacementCharacters) {
  // A sequence that was valid until it was cut gives one U+FFFD, as with F0 9F 98. Where the bytes
  // can form no legal sequence, each of them gives its own, so ED A0 80 gives three.
  const struct { std::string bytes; std::u16string units; } cases[] = {
      {"a\xFF" "b", u"a\uFFFD" "b"},
      {"\xC3", u"\uFFFD"},                        // cut after the lead byte
      {"\xF0\x9F\x98", u"\uFFFD"},                // a cut four-byte sequence is one character
      {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // an encoded surrogate
      {"\x80\x80x", u"\uFFFD\uFFFDx"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    // The length is passed in so that the zero byte in the last case is taken as content; the
    // comparison uses GetLength for the same reason.
    UniString s(c.bytes.data(), static_cast<USize>(c.bytes.size()), CC_UTF8);
    EXPECT_EQ(std::u16string(s.ToUStr(), s.GetLength()), c.units);
  }
  // A lone surrogate unit goes out as U+FFFD.
  const GS::uchar_t lone[] = {u'x', 0xD800, 0};
  // 0xD800 is the first half of a pair and no second half follows. EF BF BD is U+FFFD in UTF-8.
  EXPECT_EQ(UniString(lone).ToUtf8(), "x\xEF\xBF\xBD");
}

TEST(UniString, DefaultCodeFollowsTheHost) {
  // The setting is global to the host, so everything that depends on it runs before UTF-8 is put
  // back, and the checks come after. F8 is ø in Latin-1, while the euro sign has no place there
  // and becomes "?".
  FrameworkHost::SetDefaultCharCode(CC_Latin1);
  UniString latin("\xF8");
  std::string back = U8("\xC3\xB8\xE2\x82\xAC").ToCStr().Get();  // ø and the euro sign
  FrameworkHost::SetDefaultCharCode(CC_UTF8);
  EXPECT_EQ(latin.ToUtf8(), "\xC3\xB8");
  EXPECT_EQ(back, "\xF8?");
  // In Latin-1 these two bytes would be two units.
  EXPECT_EQ(UniString("\xC3\xB8").GetLength(), 1u);
}

// Formatting uses "." whatever the process locale says.
class CommaLocale : public ::testing::Test {
protected:
  void SetUp() override {
    // A null name only asks for the current locale. The answer is copied because later setlocale
    // calls may overwrite the returned text.
    saved_ = std::setlocale(LC_ALL, nullptr);
    // Takes the first of these locales that is installed, all of which write a decimal comma. If
    // none is there, the test runs in the locale it started with.
    for (const char* name : {"nb_NO.UTF-8", "nb_NO.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"})
      if (std::setlocale(LC_ALL, name) != nullptr) return;
  }
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }
  std::string saved_;
};

TEST_F(CommaLocale, SnuprintfFormatsWithAPoint) {
  GS::uchar_t buffer[64];
  // %s takes UTF-8 bytes and turns them into units, while %ls takes UTF-16 directly. %5.1f pads
  // 2.5 on the left to five places and %-3s pads x on the right to three.
  Int32 n = GS::snuprintf(buffer, 64, u"%.6lf\u00B0 %d %s|%5.1f|%-3s|%ls|%%", 59.9, -2130640640, "\xC3\xB8", 2.5, "x", u"\u00E6");
  std::u16string expected = u"59.900000\u00B0 -2130640640 \u00F8|  2.5|x  |\u00E6|%";
  EXPECT_EQ(std::u16string(buffer), expected);
  EXPECT_EQ(n, static_cast<Int32>(expected.size()));

  GS::uchar_t cut[5];
  // Returns the full length of 7 although only four digits and the terminator fit, so a result not
  // below the room means that the text was cut.
  EXPECT_EQ(GS::snuprintf(cut, 5, u"%lld", 1234567LL), 7);
  EXPECT_EQ(std::u16string(cut), u"1234");
}

TEST(TextHelpers, CopyTruncateCompareAndUcs) {
  char dst[8];
  CHTruncate("abc\xC3\xB8\xC3\xB8xyz", dst, 7);  // 6 bytes fit, but not the half of the second ø
  EXPECT_STREQ(dst, "abc\xC3\xB8");
  CHTruncate("short", dst, sizeof dst);
  EXPECT_STREQ(dst, "short");
  // The returned 3 is the length without the terminator.
  EXPECT_EQ(CHCopyC("abc", dst), 3);
  EXPECT_STREQ(dst, "abc");
  EXPECT_EQ(CHCompareTexts("bGeodeticData", "bGeodeticData", CS_CaseSensitive), 0);
  EXPECT_NE(CHCompareTexts("bgeodeticdata", "bGeodeticData", CS_CaseSensitive), 0);
  EXPECT_EQ(CHCompareTexts("bgeodeticdata", "bGeodeticData", CS_CaseInsensitive), 0);

  GS::uchar_t wide[4];
  // The length -1 means up to the terminator. The room of 4 counts units and includes the
  // terminator, so "Høyde" is cut to "Høy".
  EXPECT_EQ(CHANSI2Unicode("H\xC3\xB8yde", -1, wide, 4), 3);  // cut to the room, terminated
  EXPECT_EQ(std::u16string(wide), u"H\u00F8y");
  EXPECT_EQ(GS::ucslen(wide), 3u);
  // ucscpy is given no size, so the target needs the same room of three units and a terminator.
  GS::uchar_t copy[4];
  GS::ucscpy(copy, wide);
  EXPECT_EQ(GS::ucscmp(copy, wide), 0);
  EXPECT_STREQ(GS::EOL, "\n");
}

}  // namespace
