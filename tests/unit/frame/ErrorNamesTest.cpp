/*
 * Pins the table that turns host error codes into a name and an explanatory text. The
 * parameterised test checks chosen codes at the edges of the runs, and a sweep then covers the
 * whole range of host codes and counts the rows. The cases show two kinds of fallback: a
 * file-layer code without a row still gets the name of its class, while a gap among the host codes
 * is reported as unknown. A last test checks the encoding of a typographic character.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GSErrorCodes.h"

namespace {

struct NameCase {
  // Unsigned, because codes such as 0x81060001 exceed the largest int and brace initialisation
  // would reject the narrowing.
  std::uint32_t code;
  const char* name;
  const char* detail;  // null: not checked
};

class ErrorNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ErrorNames, NameAndDetail)
{
  const NameCase& c = GetParam();
  // The lookup functions take an int, so codes with the top bit set arrive there as negative
  // numbers.
  const int code = static_cast<int>(c.code);
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
  // addresses.
  EXPECT_STREQ(GetGSErrName(code), c.name);
  if (c.detail) {
    EXPECT_STREQ(GetGSErrDetail(code), c.detail);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ErrorNames,
    ::testing::Values(
        NameCase{0x81060001, "APIERR_GENERAL", "General error code."},
        NameCase{0x81060003, "APIERR_CANCEL", "The operation has been canceled by the user, in case of a long process."},
        NameCase{0x81060068, "APIERR_BADPARS", "The passed parameters are inconsistent."},
        NameCase{0x81060072, "APIERR_IRREGULARPOLY", "The passed polygon or polyline is irregular. See API_RegularizedPoly."},
        NameCase{0x81060387, "APIERR_NOTSUPPORTED", "The command is not supported by the server application. It is not environment dependent. The server application cannot execute the command generally."},
        NameCase{0x8106038A, "APIERR_READONLY", "The specified location is read - only. Can be returned by ACAPI_LibPart_Create."},
        NameCase{0x810603EB, "APIERR_BADCLASSIFICATIONFORATTR", "APIERR_BADCLASSIFICATIONFORATTR"},
        NameCase{0x81060208, "APIERR_EOLOVERLAP", nullptr},
        NameCase{0x81060212, "APIERR_TABOVERLAP", nullptr},
        // Gaps inside the runs of host codes have no row.
        NameCase{0x810600D4, "UNKNOWN???", "This error code is not in the collection"},
        NameCase{0x810600DB, "UNKNOWN???", nullptr},
        NameCase{0x810601F9, "UNKNOWN???", nullptr},
        NameCase{0x81060207, "UNKNOWN???", nullptr},
        NameCase{0x81060000, "UNKNOWN???", nullptr},
        // File-layer rows and classes.
        NameCase{0x81010100, "FileNotFound", "File is not found, connection failed."},
        NameCase{0x81010106, "InvalidTime", "Invalid time is encountered."},
        NameCase{0x81010107, "FileErrors", "Unknown FileErrors"},
        NameCase{0x81010000, "LocationErrors", "Unknown LocationErrors"},
        NameCase{0x810102FF, "FolderErrors", "Unknown FolderErrors"},
        NameCase{0x810108FF, "ZipErrors", "Unknown ZipErrors"},
        NameCase{0x81010900, "CodeChannelErrors", "Unknown CodeChannelErrors"},
        NameCase{0x81010905, "CodeChannelErrors", "Unknown CodeChannelErrors"},
        NameCase{0x81010A00, "UNKNOWN???", "This error code is not in the collection"},
        NameCase{0x8100FFFF, "UNKNOWN???", nullptr},
        NameCase{0, "UNKNOWN???", "This error code is not in the collection"},
        NameCase{1, "UNKNOWN???", nullptr},
        NameCase{0x7FFFFFFF, "UNKNOWN???", nullptr}));

TEST(ErrorNames, EveryHostRowHasItsNameAndASentence)
{
  // Every code of the host runs either has its own row (name "APIERR_...", a
  // sentence ending with a full stop) or is a gap that falls through to unknown.
  int rows = 0;
  // Covers 0x400 = 1024 codes, from 0x81060000 up to and including 0x810603FF.
  for (std::uint32_t code = 0x81060000; code < 0x81060400; ++code) {
    std::string name = GetGSErrName(static_cast<int>(code));
    std::string detail = GetGSErrDetail(static_cast<int>(code));
    if (name == "UNKNOWN???")
      continue;
    ++rows;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(name.rfind("APIERR_", 0), 0u) << std::hex << code;
    // This row's detail is its own name and has no full stop, as the case list above also expects.
    if (code != 0x810603EB) {
      EXPECT_EQ(detail.back(), '.') << name;
    }
  }
  // The count catches a row that is lost, since a missing code looks like a gap and is skipped by
  // the loop. Whoever adds or removes a host row has to change this number too.
  EXPECT_EQ(rows, 74);
}

TEST(ErrorNames, TypographicCharactersAreUtf8)
{
  // The right single quotation mark, U+2019, as UTF-8.
  EXPECT_NE(std::string(GetGSErrDetail(static_cast<int>(0x810600DF))).find("\xE2\x80\x99"), std::string::npos);
}

}  // namespace
