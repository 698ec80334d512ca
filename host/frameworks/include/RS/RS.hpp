// RS: resources of an add-on's resource module.
//
// A resource module is a folder (Tolvane.rsrc beside the add-on) of JSON files,
// merged in name order (a later file's entry replaces an earlier one of the same
// id), and the pictures they refer to:
//   {"strings":     {"32501": "menu text", ...},          single string resources
//    "stringLists": {"32000": ["item 1", "item 2"], ...}, string lists, items from 1
//    "dialogs":     {"32504": {dialog}, ...},              see DG/DG.h
//    "icons":       {"32728": "icons/present.png", ...}}   file names in the module
#pragma once
#include "GSRoot/GSTypes.hpp"
#include "GSRoot/UniString.hpp"

using GSResModule = Int32;
constexpr GSResModule InvalidResModule = -1;

// One item (from 1) of a string list; false (and an empty text) when missing.
bool RSGetIndString(GS::UniString* text, Int32 listId, Int32 index, GSResModule module);
// The same into a byte buffer in the default code, NUL-terminated and cut to fit.
bool RSGetIndString(char* buffer, Int32 bufferSize, Int32 listId, Int32 index, GSResModule module);
// A single string resource (menus and prompts).
bool RSGetString(GS::UniString* text, Int32 resId, GSResModule module);

namespace RS {
// Opens a module folder; InvalidResModule when it cannot be read or one of its
// .json files is not an object of the tables above.
GSResModule OpenModule(const char* folderPath);
void CloseModule(GSResModule module);
// The folder of an open module ("" when unknown).
std::string GetModuleFolder(GSResModule module);
bool HasDialog(GSResModule module, Int32 dialogId);
bool HasIcon(GSResModule module, Int32 iconId);
// The full path of an icon's picture file ("" when the module has no such icon).
std::string GetIconFile(GSResModule module, Int32 iconId);
}  // namespace RS
