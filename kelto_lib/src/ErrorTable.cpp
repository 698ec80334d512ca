/*
 * Holds a constant table of error codes with their names and descriptions, and finds a row by its
 * code. The table is the only data here and nothing changes it, so lookups need no set-up and can
 * run in any order. Callers get a pointer into the table itself and read the name or the detail
 * from it. ErrToString is one such caller: it uses the name only when it starts with "APIERR_",
 * which tells the host API rows from the file-layer rows at the end. A new host row therefore
 * needs that prefix to be reported by name.
 */
#include "ErrorTable.h"

namespace kelto {

namespace {

// Host API codes, then the file-layer codes that have rows of their own.
const ErrorRow kRows[] = {
  {0x81060001, "APIERR_GENERAL", "General error code."},
  {0x81060002, "APIERR_MEMFULL", "Insufficient memory."},
  {0x81060003, "APIERR_CANCEL", "The operation has been canceled by the user, in case of a long process."},
  {0x81060065, "APIERR_BADID", "The passed identifier is not a valid one, or valid, but not proper for the given operation."},
  {0x81060066, "APIERR_BADINDEX", "The passed index is out of range."},
  {0x81060067, "APIERR_BADNAME", "The passed name is not proper or not found in the existing list."},
  {0x81060068, "APIERR_BADPARS", "The passed parameters are inconsistent."},
  {0x81060069, "APIERR_BADPOLY", "The passed polygon cannot be interpreted."},
  {0x8106006A, "APIERR_BADDATABASE", "The command cannot be executed on the current database."},
  {0x8106006B, "APIERR_BADWINDOW", "The command cannot be executed while the current window is active."},
  {0x8106006C, "APIERR_BADKEYCODE", "The key code cannot be found in the listing database."},
  {0x8106006D, "APIERR_BADPLATFORMSIGN", "The passed platform sign is not valid."},
  {0x8106006E, "APIERR_BADPLANE", "The plane equation is incorrect."},
  {0x8106006F, "APIERR_BADUSERID", "The passed user identifier is not valid."},
  {0x81060070, "APIERR_BADVALUE", "The passed autotext value is not valid."},
  {0x81060071, "APIERR_BADELEMENTTYPE", "The function cannot be applied to the passed element type."},
  {0x81060072, "APIERR_IRREGULARPOLY", "The passed polygon or polyline is irregular. See API_RegularizedPoly."},
  {0x810600C9, "APIERR_NO3D", "The 3D model of the element cannot be made or does not exist."},
  {0x810600CA, "APIERR_NOMORE", "There are no more items to be returned."},
  {0x810600CB, "APIERR_NOPLAN", "There is no open project; the operation needs one."},
  {0x810600CC, "APIERR_NOLIB", "No library is loaded; the operation needs one."},
  {0x810600CD, "APIERR_NOLIBSECT", "The requested section of the library part cannot be found."},
  {0x810600CE, "APIERR_NOSEL", "The operation needs a selection, and nothing is selected."},
  {0x810600CF, "APIERR_NOTEDITABLE", "The referenced element is not editable."},
  {0x810600D0, "APIERR_NOTSUBTYPEOF", "The library part is not a subtype of the requested type."},
  {0x810600D1, "APIERR_NOTEQUALMAIN", "The main identifier of the given data does not match the current one."},
  {0x810600D2, "APIERR_NOTEQUALREVISION", "The revision of the given data does not match the current one."},
  {0x810600D3, "APIERR_NOTEAMWORKPROJECT", "The operation needs a shared project, and the current project is not one."},
  {0x810600DC, "APIERR_NOUSERDATA", "The element has no user data attached."},
  {0x810600DD, "APIERR_MOREUSER", "The user data cannot be attached because another add-on already holds it."},
  {0x810600DE, "APIERR_LINKEXIST", "The link already exists."},
  {0x810600DF, "APIERR_LINKNOTEXIST", "The link doesn\u2019t exist."},
  {0x810600E0, "APIERR_WINDEXIST", "The window to be opened already exists."},
  {0x810600E1, "APIERR_WINDNOTEXIST", "The referenced window does not exist."},
  {0x810600E2, "APIERR_UNDOEMPTY", "There is nothing to undo."},
  {0x810600E3, "APIERR_REFERENCEEXIST", "The reference already exists."},
  {0x810600E4, "APIERR_NAMEALREADYUSED", "The name is already in use."},
  {0x8106012D, "APIERR_ATTREXIST", "An attribute with the same name already exists."},
  {0x8106012E, "APIERR_DELETED", "The referenced attribute or element has been deleted."},
  {0x8106012F, "APIERR_LOCKEDLAY", "The referenced layer is locked."},
  {0x81060130, "APIERR_HIDDENLAY", "The referenced layer is hidden."},
  {0x81060131, "APIERR_INVALFLOOR", "The passed story index is out of range."},
  {0x81060132, "APIERR_NOTMINE", "The element or attribute is not in the user\u2019s workspace."},
  {0x81060133, "APIERR_NOACCESSRIGHT", "The user has no right to perform the operation."},
  {0x81060134, "APIERR_BADPROPERTY", "The property cannot be found or is not valid for this element."},
  {0x81060135, "APIERR_BADCLASSIFICATION", "The classification cannot be found or is not valid for this element."},
  {0x81060191, "APIERR_MODULNOTINSTALLED", "The referenced add-on is not installed."},
  {0x81060192, "APIERR_MODULCMDMINE", "The target add-on is the caller itself."},
  {0x81060193, "APIERR_MODULCMDNOTSUPPORTED", "The referenced command is not supported by the target add-on."},
  {0x81060194, "APIERR_MODULCMDVERSNOTSUPPORTED", "The requested version of the command is not supported by the target add-on."},
  {0x81060195, "APIERR_NOMODULEDATA", "No module data is stored under the given name."},
  {0x810601F5, "APIERR_PAROVERLAP", "Paragraph overlap: the paragraphs of the text do not follow each other."},
  {0x810601F6, "APIERR_PARMISSING", "A paragraph of the text is missing."},
  {0x810601F7, "APIERR_PAROVERFLOW", "A paragraph runs past the end of the text."},
  {0x810601F8, "APIERR_PARIMPLICIT", "A paragraph end is implied by a line end inside the text."},
  {0x810601FE, "APIERR_RUNOVERLAP", "Run overlap: the runs of a paragraph do not follow each other."},
  {0x810601FF, "APIERR_RUNMISSING", "A run of a paragraph is missing."},
  {0x81060200, "APIERR_RUNOVERFLOW", "A run reaches past the end of its paragraph."},
  {0x81060201, "APIERR_RUNIMPLICIT", "A run end is implied by the paragraph\u2019s end."},
  {0x81060202, "APIERR_RUNPROTECTED", "The run is protected and cannot be changed."},
  {0x81060208, "APIERR_EOLOVERLAP", "Line ends overlap inside the text."},
  {0x81060212, "APIERR_TABOVERLAP", "Tabulator positions overlap inside the paragraph."},
  {0x81060385, "APIERR_NOTINIT", "The command needs an initialisation that has not been done."},
  {0x81060386, "APIERR_NESTING", "The calls are nested in a way that is not allowed \u2013 for example an undoable command inside another."},
  {0x81060387, "APIERR_NOTSUPPORTED", "The command is not supported by the server application. It is not environment dependent. The server application cannot execute the command generally."},
  {0x81060388, "APIERR_REFUSEDCMD", "The command cannot be executed in the current state of the application."},
  {0x81060389, "APIERR_REFUSEDPAR", "The command cannot be executed with these parameters in the current state of the application."},
  {0x8106038A, "APIERR_READONLY", "The specified location is read - only. Can be returned by ACAPI_LibPart_Create."},
  {0x8106038B, "APIERR_SERVICEFAILED", "The invoked service failed."},
  {0x8106038C, "APIERR_COMMANDFAILED", "The invoked undoable command failed."},
  {0x8106038D, "APIERR_NEEDSUNDOSCOPE", "The operation changes the project and must run inside an undoable command."},
  {0x810603E9, "APIERR_MISSINGCODE", "The code of the requested item is missing."},
  {0x810603EA, "APIERR_MISSINGDEF", "The definition of the requested item is missing."},
  {0x810603EB, "APIERR_BADCLASSIFICATIONFORATTR", "APIERR_BADCLASSIFICATIONFORATTR"},

  {0x81010100, "FileNotFound", "File is not found, connection failed."},
  {0x81010101, "NotAFile", "Not a file was specified, connection failed."},
  {0x81010102, "AccessDenied", "Access to file or file data is denied."},
  {0x81010103, "CreationError", "Creation of the file is failed."},
  {0x81010104, "NoMoreOSFile", "File can not be opened because there is no free OS handle."},
  {0x81010105, "IllegalPosition", "Illegal file position was specified."},
  {0x81010106, "InvalidTime", "Invalid time is encountered."},
};

}  // namespace

// Compares the code with each row in turn and returns the first match. The rows need not be sorted
// for this, but if a code were listed twice the later row would never be found. The returned row
// belongs to the table and lives as long as the program, so a caller may keep the pointer and must
// not free it. For example, 0x81060068 gives the row "APIERR_BADPARS", and 0x81010100 passes all
// the host API rows before it reaches "FileNotFound".
const ErrorRow* FindErrorRow(int code)
{
  // The codes have their top bit set, so as a 32-bit int they are negative: 0x81060068 arrives as
  // -2130313112. The conversion works modulo 2 to the 32nd and gives back 2164654184, the value
  // written in the table, so both sides of the comparison are unsigned.
  const std::uint32_t u = static_cast<std::uint32_t>(code);
  // The loop variable has to stay a reference. Its address is what the function returns, and with
  // a copy per round that address would point to a local that is gone after the return.
  for (const ErrorRow& row : kRows)
    if (row.code == u)
      return &row;
  // Reached for a code in a gap of the table, such as 0x81060004 or 0x81010107, and also for 0,
  // which has no row. Callers have to test for null before they read name or detail, as
  // ErrToString does.
  return nullptr;
}

}  // namespace kelto
