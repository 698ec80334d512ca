// Report window, debug output, beep and the kit's error names.
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <string>
#include <vector>
#include "DevKitLink.hpp"

namespace {

// Formats under the "C" locale, so that numbers keep "." as the decimal mark
// whatever locale the host's process uses.
std::string FormatV(const char* format, va_list args)
{
  // vsnprintf must not get a null format; a null one counts as empty text.
  if (format == nullptr)
    return std::string();
  // Created on the first call and kept for the life of the process, so later calls pay nothing for
  // it.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  // uselocale changes the calling thread only, so other threads of the host keep their locale. The
  // previous one must be put back before returning.
  locale_t previous = uselocale(cLocale);
  char small[1024];
  va_list copy;
  // vsnprintf uses up the list it is given. The first pass works on a copy so that args is still
  // unread for a second pass.
  va_copy(copy, args);
  // The result is the full length without the terminator, even if the text was cut, or negative on
  // an error, which leaves the text empty.
  int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  std::string text;
  // The comparison is strict because the terminator needs a byte: 1023 characters fit into the
  // 1024 bytes, while 1024 go to the larger buffer of 1025.
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof small) {
    text.assign(small, static_cast<std::size_t>(n));
  } else if (n >= 0) {
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), format, args);
    text.assign(big.data(), static_cast<std::size_t>(n));
  }
  uselocale(previous);
  return text;
}

struct ErrorName {
  // Unsigned, since values such as 0x81060001 do not fit a signed 32-bit integer.
  UInt32 code;
  const char* name;
};

const ErrorName kErrorNames[] = {
    {0x81060001, "APIERR_GENERAL"}, {0x81060002, "APIERR_MEMFULL"}, {0x81060003, "APIERR_CANCEL"},
    {0x81060065, "APIERR_BADID"}, {0x81060066, "APIERR_BADINDEX"}, {0x81060067, "APIERR_BADNAME"},
    {0x81060068, "APIERR_BADPARS"}, {0x81060069, "APIERR_BADPOLY"}, {0x8106006A, "APIERR_BADDATABASE"},
    {0x8106006B, "APIERR_BADWINDOW"}, {0x8106006C, "APIERR_BADKEYCODE"}, {0x8106006D, "APIERR_BADPLATFORMSIGN"},
    {0x8106006E, "APIERR_BADPLANE"}, {0x8106006F, "APIERR_BADUSERID"}, {0x81060070, "APIERR_BADVALUE"},
    {0x81060071, "APIERR_BADELEMENTTYPE"}, {0x81060072, "APIERR_IRREGULARPOLY"}, {0x810600C9, "APIERR_NO3D"},
    {0x810600CA, "APIERR_NOMORE"}, {0x810600CB, "APIERR_NOPLAN"}, {0x810600CC, "APIERR_NOLIB"},
    {0x810600CD, "APIERR_NOLIBSECT"}, {0x810600CE, "APIERR_NOSEL"}, {0x810600CF, "APIERR_NOTEDITABLE"},
    {0x810600D0, "APIERR_NOTSUBTYPEOF"}, {0x810600D1, "APIERR_NOTEQUALMAIN"}, {0x810600D2, "APIERR_NOTEQUALREVISION"},
    {0x810600D3, "APIERR_NOTEAMWORKPROJECT"}, {0x810600DC, "APIERR_NOUSERDATA"}, {0x810600DD, "APIERR_MOREUSER"},
    {0x810600DE, "APIERR_LINKEXIST"}, {0x810600DF, "APIERR_LINKNOTEXIST"}, {0x810600E0, "APIERR_WINDEXIST"},
    {0x810600E1, "APIERR_WINDNOTEXIST"}, {0x810600E2, "APIERR_UNDOEMPTY"}, {0x810600E3, "APIERR_REFERENCEEXIST"},
    {0x810600E4, "APIERR_NAMEALREADYUSED"}, {0x8106012D, "APIERR_ATTREXIST"}, {0x8106012E, "APIERR_DELETED"},
    {0x8106012F, "APIERR_LOCKEDLAY"}, {0x81060130, "APIERR_HIDDENLAY"}, {0x81060131, "APIERR_INVALFLOOR"},
    {0x81060132, "APIERR_NOTMINE"}, {0x81060133, "APIERR_NOACCESSRIGHT"}, {0x81060134, "APIERR_BADPROPERTY"},
    {0x81060135, "APIERR_BADCLASSIFICATION"}, {0x81060191, "APIERR_MODULNOTINSTALLED"},
    {0x81060192, "APIERR_MODULCMDMINE"}, {0x81060193, "APIERR_MODULCMDNOTSUPPORTED"},
    {0x81060194, "APIERR_MODULCMDVERSNOTSUPPORTED"}, {0x81060195, "APIERR_NOMODULEDATA"},
    {0x810601F5, "APIERR_PAROVERLAP"}, {0x810601F6, "APIERR_PARMISSING"}, {0x810601F7, "APIERR_PAROVERFLOW"},
    {0x810601F8, "APIERR_PARIMPLICIT"}, {0x810601FE, "APIERR_RUNOVERLAP"}, {0x810601FF, "APIERR_RUNMISSING"},
    {0x81060200, "APIERR_RUNOVERFLOW"}, {0x81060201, "APIERR_RUNIMPLICIT"}, {0x81060202, "APIERR_RUNPROTECTED"},
    {0x81060208, "APIERR_EOLOVERLAP"}, {0x81060212, "APIERR_TABOVERLAP"}, {0x81060385, "APIERR_NOTINIT"},
    {0x81060386, "APIERR_NESTING"}, {0x81060387, "APIERR_NOTSUPPORTED"}, {0x81060388, "APIERR_REFUSEDCMD"},
    {0x81060389, "APIERR_REFUSEDPAR"}, {0x8106038A, "APIERR_READONLY"}, {0x8106038B, "APIERR_SERVICEFAILED"},
    {0x8106038C, "APIERR_COMMANDFAILED"}, {0x8106038D, "APIERR_NEEDSUNDOSCOPE"}, {0x810603E9, "APIERR_MISSINGCODE"},
    {0x810603EA, "APIERR_MISSINGDEF"}, {0x810603EB, "APIERR_BADCLASSIFICATIONFORATTR"}};

}  // namespace

GSErrCode ACAPI_WriteReport(const char* format, int withAlert, ...)
{
  va_list args;
  // va_start needs the last named parameter, so the values for the format follow withAlert in a
  // call.
  va_start(args, withAlert);
  std::string text = FormatV(format, args);
  va_end(args);
  // text lives only until this function returns, so the pointer is good for the host only during
  // the call. Any non-zero withAlert becomes true.
  DEVKIT_FORWARD(writeReport, text.c_str(), withAlert);
}

void ACAPI_WriteDebugReport(const char* format, ...)
{
  // Looked up first, so no formatting is done when the host takes no debug output.
  auto slot = DEVKIT_SLOT(writeDebugReport);
  if (slot == nullptr)
    return;
  va_list args;
  va_start(args, format);
  std::string text = FormatV(format, args);
  va_end(args);
  slot(text.c_str());
}

void ACAPI_Beep()
{
  if (auto slot = DEVKIT_SLOT(beep))
    slot();
}

const char* ACAPI_ErrorName(GSErrCode code)
{
  // A linear search, so the table's order does not matter. The cast lets a signed code match the
  // unsigned column.
  for (const ErrorName& row : kErrorNames)
    if (row.code == static_cast<UInt32>(code))
      return row.name;
  // Ten characters and a terminator fit into the 16 bytes. Each thread has one buffer, so the next
  // unlisted code on the same thread overwrites the text returned before; copy it to keep it.
  // Names from the table are literals and stay valid.
  static thread_local char unknown[16];
  std::snprintf(unknown, sizeof unknown, "0x%08X", static_cast<unsigned>(code));
  return unknown;
}
