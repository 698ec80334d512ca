// The ACAPI_ functions: each forwards to its slot of the host's table.
#include "DevKitLink.hpp"

// --- Menus, own file and resources -------------------------------------------

GSErrCode ACAPI_Register_Menu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags)
{
  // The macro holds the return statements: it hands back the slot's answer, or APIERR_NOTSUPPORTED
  // when no table is attached, the table is too short for the slot, or the slot is null. Code
  // placed after it would not run.
  DEVKIT_FORWARD(registerMenu, menuStrResID, promptStrResID, menuPosCode, menuFlags);
}

GSErrCode ACAPI_Install_MenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc)
{
  // Arguments pass through as given, here and in the other plain forwarders; the kit does not
  // check them for null first.
  DEVKIT_FORWARD(installMenuHandler, menuStrResID, handlerProc);
}

// Reads the module stored at attach, not the table. It is InvalidResModule before attach and again
// after a null table detaches the add-on.
GSResModule ACAPI_GetOwnResModule() { return devkit::OwnResModule(); }

GSErrCode ACAPI_GetOwnLocation(IO::Location* ownLocation)
{
  // Tested before the argument, so a detached add-on gets APIERR_NOTSUPPORTED even when it passes
  // a null pointer.
  if (devkit::Table() == nullptr)
    return APIERR_NOTSUPPORTED;
  if (ownLocation == nullptr)
    return APIERR_BADPARS;
  // The host's own slot takes precedence. If it fails, its error is returned as it is; the
  // location from attach is not tried as a second source.
  if (auto slot = DEVKIT_SLOT(getOwnLocation))
    return slot(ownLocation);
  // OwnLocation() yields an empty location when attach brought none, so the reference is valid
  // either way and emptiness means "not known". The caller's location is then left untouched.
  if (devkit::OwnLocation().IsEmpty())
    return APIERR_GENERAL;
  *ownLocation = devkit::OwnLocation();
  return NoError;
}

bool ACAPI_Resource_GetLocUStr(GS::UniString* text, short resID, short index, GSResModule resModule)
{
  if (text == nullptr)
    return false;
  // Cleared before the slot is looked up, so that old text does not remain in the string when the
  // host has no slot.
  text->Clear();
  // DEVKIT_FORWARD would not work here: its APIERR_NOTSUPPORTED is non-zero and would turn into
  // true in a function that returns bool.
  auto slot = DEVKIT_SLOT(resourceGetLocUStr);
  return slot != nullptr && slot(text, resID, index, resModule);
}

bool ACAPI_Resource_GetLocStr(char* buffer, Int32 bufferSize, short resID, short index, GSResModule resModule)
{
  // At least one byte is needed for the terminator written below.
  if (buffer == nullptr || bufferSize <= 0)
    return false;
  // From here on, a failed lookup leaves the caller with an empty string instead of unset bytes.
  buffer[0] = '\0';
  GS::UniString text;
  if (!ACAPI_Resource_GetLocUStr(&text, resID, index, resModule))
    return false;
  // This object must outlive the CHTruncate call, which reads through the pointer taken from it.
  GS::UniString::CStr bytes = text.ToCStr();
  CHTruncate(bytes.Get(), buffer, bufferSize);
  // True means that the text was found. Whether all of it fitted into bufferSize is not reported.
  return true;
}

GSErrCode ACAPI_ModulData_GetList(GS::Array<GS::UniString>* modulNameList)
{
  DEVKIT_FORWARD(modulDataGetList, modulNameList);
}

// --- Requests ----------------------------------------------------------------

GSErrCode ACAPI_Environment(API_EnvironmentID code, void* par1, void* par2, void* par3)
{
  // No case needs a break, because DEVKIT_FORWARD returns on both of its paths; a new case that
  // does not use the macro needs its own return. The void pointers carry no type, so each cast
  // relies on the caller having passed exactly the type that the request expects.
  switch (static_cast<Int32>(code)) {
    case APIFourCC("APPL"):
      DEVKIT_FORWARD(envApplication, static_cast<API_ServerApplicationInfo*>(par1));
    case APIFourCC("GLIB"):
      DEVKIT_FORWARD(envGetLibraries, static_cast<GS::Array<API_LibraryInfo>*>(par1), static_cast<Int32*>(par2));
    case APIFourCC("SLIB"):
      DEVKIT_FORWARD(envSetLibraries, static_cast<const GS::Array<API_LibraryInfo>*>(par1));
    case APIFourCC("ALIB"):
      DEVKIT_FORWARD(envAddLibrary, static_cast<const IO::Location*>(par1));
    case APIFourCC("GSPF"):
      DEVKIT_FORWARD(envGetSpecFolder, static_cast<const API_SpecFolderID*>(par1), static_cast<IO::Location*>(par2));
    case APIFourCC("OWLP"):
      DEVKIT_FORWARD(envOverwriteLibPart, static_cast<const bool*>(par1));
    case APIFourCC("CFIL"):
      // The only request in this switch that reads par3.
      DEVKIT_FORWARD(envCopyFilesIntoLibrary, static_cast<const IO::Location*>(par1),
                     static_cast<const GS::Array<IO::Location>*>(par2), static_cast<const bool*>(par3));
    case APIFourCC("GSTO"):
      DEVKIT_FORWARD(envGetStorySettings, static_cast<API_StoryInfo*>(par1));
    case APIFourCC("GGEO"):
      // Passed on without a cast because the slot itself takes a void pointer. Caller and host
      // must therefore agree on the structure behind it; the compiler cannot check that.
      DEVKIT_FORWARD(envGetGeoLocation, par1);
    case APIFourCC("SGEO"):
      DEVKIT_FORWARD(envSetGeoLocation, par1);
    case APIFourCC("GPLA"):
      DEVKIT_FORWARD(envGetPlaceSets, static_cast<API_PlaceInfo*>(par1));
    case APIFourCC("CPLA"):
      DEVKIT_FORWARD(envChangePlaceSets, static_cast<const API_PlaceInfo*>(par1));
    case APIFourCC("STBX"):
      DEVKIT_FORWARD(envSetToolBoxItem, static_cast<const API_ToolBoxItem*>(par1));
    // An unknown code gets the same answer as a known one whose slot is null, so callers need just
    // one test for a missing request.
    default:
      return APIERR_NOTSUPPORTED;
  }
}

GSErrCode ACAPI_Interface(API_InterfaceID code, void* par1, void* par2, void* /*par3*/)
{
  switch (static_cast<Int32>(code)) {
    case APIFourCC("SUCC"):
      DEVKIT_FORWARD(ioSetUserControl, static_cast<const API_UCCallbackType*>(par1));
    case APIFourCC("IPOI"):
      // The callback arrives as a void pointer, and static_cast cannot turn that into a function
      // pointer, hence reinterpret_cast for par2 only.
      DEVKIT_FORWARD(ioGetPoint, static_cast<API_GetPointType*>(par1), reinterpret_cast<APIRubberLineCallBack*>(par2));
    case APIFourCC("ILIN"):
      DEVKIT_FORWARD(ioGetLine, static_cast<API_GetLineType*>(par1), reinterpret_cast<APIRubberLineCallBack*>(par2));
    case APIFourCC("DRLI"):
      DEVKIT_FORWARD(ioDrawRubberLine, static_cast<const API_RubberLineType*>(par1));
    case APIFourCC("OBJS"):
      DEVKIT_FORWARD(ioObjectSettings, static_cast<API_ObjectSettingsPars*>(par1));
    default:
      return APIERR_NOTSUPPORTED;
  }
}

GSErrCode ACAPI_Goodies(API_GoodiesID code, void* par1, void* par2, void* par3, void* /*par4*/)
{
  switch (static_cast<Int32>(code)) {
    case APIFourCC("REPO"):
      // par1 is the input polygon, while par2 and par3 are the addresses for the piece count and
      // the pieces. DRPL below takes one piece per call, so releasing a result means one call for
      // each piece.
      DEVKIT_FORWARD(goodiesRegularize, static_cast<const API_RegularizedPoly*>(par1), static_cast<Int32*>(par2),
                     static_cast<API_RegularizedPoly***>(par3));
    case APIFourCC("DRPL"):
      DEVKIT_FORWARD(goodiesDisposeRegularized, static_cast<API_RegularizedPoly*>(par1));
    // NTOE and GETN have typed counterparts below, which use slots of their own. Neither form
    // falls back on the other, so a host that fills only one pair answers only that form.
    case APIFourCC("NTOE"):
      DEVKIT_FORWARD(goodiesNeigToElemType, static_cast<const API_NeigID*>(par1), static_cast<API_ElemTypeID*>(par2));
    case APIFourCC("GETN"):
      DEVKIT_FORWARD(goodiesGetElemTypeName, static_cast<const API_ElemTypeID*>(par1), static_cast<GS::UniString*>(par2));
    default:
      return APIERR_NOTSUPPORTED;
  }
}

GSErrCode ACAPI_Goodies_NeigIDToElemType(API_NeigID neigID, API_ElemTypeID& typeID)
{
  // Without a slot typeID keeps its previous value, so the returned code must be checked before it
  // is used.
  DEVKIT_FORWARD(neigIDToElemType, neigID, typeID);
}

GSErrCode ACAPI_Goodies_GetElemTypeName(API_ElemTypeID typeID, GS::UniString& name)
{
  DEVKIT_FORWARD(getElemTypeName, typeID, name);
}

// --- Elements ------------------------------------------------------------------

GSErrCode ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo)
{
  DEVKIT_FORWARD(elementGetDefaults, element, memo);
}

GSErrCode ACAPI_Element_Create(API_Element* element, API_ElementMemo* memo)
{
  DEVKIT_FORWARD(elementCreate, element, memo);
}

GSErrCode ACAPI_Element_ChangeDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask)
{
  DEVKIT_FORWARD(elementChangeDefaults, element, memo, mask);
}

GSErrCode ACAPI_DisposeElemMemoHdls(API_ElementMemo* memo)
{
  // The release is left wholly to the host; the kit frees nothing itself. On APIERR_NOTSUPPORTED
  // the memo's handles are still as they were.
  DEVKIT_FORWARD(disposeElemMemoHdls, memo);
}

// --- Attributes ----------------------------------------------------------------

GSErrCode ACAPI_Attribute_Search(API_Attr_Head* attrHead) { DEVKIT_FORWARD(attributeSearch, attrHead); }

GSErrCode ACAPI_Attribute_Get(API_Attribute* attribute) { DEVKIT_FORWARD(attributeGet, attribute); }

GSErrCode ACAPI_Attribute_Create(API_Attribute* attribute, API_AttributeDefExt* defs)
{
  DEVKIT_FORWARD(attributeCreate, attribute, defs);
}

GSErrCode ACAPI_DisposeAttrDefsHdls(API_AttributeDefExt* defs) { DEVKIT_FORWARD(disposeAttrDefsHdls, defs); }

GSErrCode ACAPI_Attribute_Delete(const API_Attr_Head* attrHead) { DEVKIT_FORWARD(attributeDelete, attrHead); }

GSErrCode ACAPI_Attribute_DeleteMore(const API_Attr_Head* attrHead, const Int32* indexList)
{
  // The argument types choose between the two overloads, and each has its own slot. A host may
  // offer one and not the other, and a call is not converted to the other form.
  DEVKIT_FORWARD(attributeDeleteList, attrHead, indexList);
}

GSErrCode ACAPI_Attribute_DeleteMore(API_AttrTypeID typeID, const GS::Array<API_AttributeIndex>& indexes)
{
  DEVKIT_FORWARD(attributeDeleteArray, typeID, indexes);
}

// --- Library parts ---------------------------------------------------------------

GSErrCode ACAPI_LibPart_Search(API_LibPart* libPart) { DEVKIT_FORWARD(libPartSearch, libPart); }

GSErrCode ACAPI_LibPart_Create(API_LibPart* libPart) { DEVKIT_FORWARD(libPartCreate, libPart); }

// NewSection, WriteSection and EndSection belong together in that order. The last two name neither
// a library part nor a section, and the kit keeps no record, so the host has to remember which
// section is open.
GSErrCode ACAPI_LibPart_NewSection(const API_LibPartSection* section) { DEVKIT_FORWARD(libPartNewSection, section); }

GSErrCode ACAPI_LibPart_WriteSection(Int32 nByte, GSConstPtr data) { DEVKIT_FORWARD(libPartWriteSection, nByte, data); }

// With no arguments after the slot name, the macro expands to a plain slot() call.
GSErrCode ACAPI_LibPart_EndSection() { DEVKIT_FORWARD(libPartEndSection); }

GSErrCode ACAPI_LibPart_GetSect_ParamDef(const API_LibPart* libPart, API_AddParType** addPars, double a, double b,
                                         GSConstHandle sect2DDrawHdl, GSHandle* sectionHdl)
{
  // addPars is the handle itself here, whereas ACAPI_LibPart_GetParams and ACAPI_DisposeAddParHdl
  // take the address of a handle, one pointer level more.
  DEVKIT_FORWARD(libPartGetSectParamDef, libPart, addPars, a, b, sect2DDrawHdl, sectionHdl);
}

GSErrCode ACAPI_LibPart_SetDetails_ParamDef(const API_LibPart* libPart, GSHandle paramHdl,
                                            const API_LibPartDetails* details)
{
  DEVKIT_FORWARD(libPartSetDetailsParamDef, libPart, paramHdl, details);
}

GSErrCode ACAPI_LibPart_AddSection(const API_LibPartSection* section, GSConstHandle sectionHdl,
                                   const GS::UniString* sectionText)
{
  DEVKIT_FORWARD(libPartAddSection, section, sectionHdl, sectionText);
}

GSErrCode ACAPI_LibPart_Save(API_LibPart* libPart) { DEVKIT_FORWARD(libPartSave, libPart); }

GSErrCode ACAPI_LibPart_GetSection(Int32 libInd, API_LibPartSection* section, GSHandle* sectionHdl)
{
  DEVKIT_FORWARD(libPartGetSection, libInd, section, sectionHdl);
}

GSErrCode ACAPI_LibPart_Register(API_LibPart* libPart) { DEVKIT_FORWARD(libPartRegister, libPart); }

GSErrCode ACAPI_LibPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars)
{
  // The handle received through addPars has the type that ACAPI_DisposeAddParHdl takes, so the
  // same address can be passed there to release it.
  DEVKIT_FORWARD(libPartGetParams, libInd, a, b, addParNum, addPars);
}

GSErrCode ACAPI_DisposeAddParHdl(API_AddParType*** addPars) { DEVKIT_FORWARD(disposeAddParHdl, addPars); }

// --- Undo --------------------------------------------------------------------------

GSErrCode ACAPI_CallUndoableCommand(const GS::UniString& undoString, const std::function<GSErrCode()>& command)
{
  // The kit does not run the command itself. Without a slot it is not executed at all, and
  // APIERR_NOTSUPPORTED is the only sign of that.
  DEVKIT_FORWARD(callUndoableCommand, undoString, command);
}
