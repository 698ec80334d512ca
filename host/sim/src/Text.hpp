// Small text helpers of the host: UTF-16 fields of records, codes as text.
#pragma once
#include <string>
#include "ACAPinc.h"

namespace hostsim {

std::string Utf16FieldToUtf8(const GS::uchar_t* field, std::size_t capacity);
void Utf8ToUtf16Field(const std::string& text, GS::uchar_t* field, std::size_t capacity);  // cut to fit
std::string CharFieldToString(const char* field, std::size_t capacity);
void StringToCharField(const std::string& text, char* field, std::size_t capacity);        // cut to fit
std::string FourCCText(Int32 code);          // "3DSC"
bool FourCCFromText(const std::string& text, Int32* code);
std::string CodeText(GSErrCode code);        // "APIERR_BADINDEX" or the number
std::string GuidText(const API_Guid& guid);  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
bool GuidFromText(const std::string& text, API_Guid* guid);
API_Guid NewGuid();
// Numbers for texts (JSON, messages) whatever the process locale.
std::string NumberText(double value);

}  // namespace hostsim
