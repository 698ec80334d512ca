// Library parts: search by name, creation with one open part and one open
// section at a time, parameter sections, saving into the container file,
// registration of files and the parameters of a part.
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include "LibPartFile.hpp"
#include "Operations.hpp"
#include "Params.hpp"
#include "Files.hpp"
#include "Text.hpp"

using nlohmann::json;

namespace hostsim {

namespace {

std::string DocName(const API_LibPart& lp) { return Utf16FieldToUtf8(lp.docu_UName, API_UniLongNameLen); }

// Type 0 matches parts of every type, and the first match in list order wins. The pointer leads
// into host.parts and is void once that vector changes.
LibPart* FindByName(Host::Impl& host, const std::string& name, Int32 type)
{
  for (LibPart& part : host.parts)
    if (part.name == name && (type == 0 || part.type == type)) return &part;
  return nullptr;
}

// A path without a slash comes back whole, because npos + 1 is 0.
std::string FileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

void FillFound(const LibPart& part, API_LibPart* lp)
{
  lp->index = part.index;
  // A type the caller asked for stays; only an open request learns the type of the part found.
  if (lp->typeID == API_ZombieLibID) lp->typeID = static_cast<API_LibTypeID>(part.type);
  Utf8ToUtf16Field(FileNameOf(part.file), lp->file_UName, API_UniLongNameLen);
  StringToCharField(part.ownUnID, lp->ownUnID, sizeof lp->ownUnID);
  StringToCharField(part.parentUnID, lp->parentUnID, sizeof lp->parentUnID);
  lp->isTemplate = part.isTemplate;
  lp->isPlaceable = part.isPlaceable;
}

// Both ways of adding a section, in one call or opened for piecewise writing, end up here. That
// keeps at most one section for each pair of type and sub-identifier in a part being created.
GSErrCode AddWholeSection(Host::Impl& host, const API_LibPartSection& header, std::string bytes)
{
  if (!host.openPart) return APIERR_REFUSEDCMD;
  // The open section is the last one in the list, and writing and ending reach it through back().
  // Another section added now would take the bytes meant for it.
  if (host.openPart->sectionOpen) return APIERR_REFUSEDCMD;
  auto& sections = host.openPart->part.sections;
  for (auto it = sections.begin(); it != sections.end(); ++it)
    if (it->type == header.sectType && it->subIdent == header.subIdent) {
      sections.erase(it);   // a section written again replaces the earlier one
      break;
    }
  PartSection section;
  section.type = header.sectType;
  section.subIdent = header.subIdent;
  section.bytes = std::move(bytes);
  // Goes to the end even when it replaces an earlier one, so sections are saved in the order of
  // their last writing.
  sections.push_back(std::move(section));
  return NoError;
}

}  // namespace

const LibPart* FindPartByIndex(const Host::Impl& host, Int32 index)
{
  // Indexes start at 1; zero stands for no part, as in replacesIndex.
  if (index <= 0) return nullptr;
  for (const LibPart& part : host.parts)
    if (part.index == index) return &part;
  return nullptr;
}

// Reads what LibPartGetSectParamDef wrote. A part without a parameter section is valid and gives
// zero sizes and an empty list; a section that is not a JSON object gives false.
bool PartParameters(const LibPart& part, std::vector<Parameter>* params, double* a, double* b)
{
  params->clear();
  *a = 0.0;
  *b = 0.0;
  const PartSection* section = part.FindSection(API_SectParamDef);
  if (section == nullptr) return true;
  json list = json::parse(section->bytes, nullptr, false);
  if (!list.is_object()) return false;
  if (list.contains("a") && list["a"].is_number()) *a = list["a"].get<double>();
  if (list.contains("b") && list["b"].is_number()) *b = list["b"].get<double>();
  // A section without a parameter list counts as one with an empty list.
  return ParamsFromJson(list.value("parameters", json::array()), params);
}

GSErrCode LibPartSearch(Host::Impl& host, API_LibPart* lp)
{
  if (lp == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("libpart-search")) return err;
  // The type narrows the search, so a part of the right name but another type is reported as
  // APIERR_BADNAME.
  const LibPart* part = FindByName(host, DocName(*lp), lp->typeID);
  if (part == nullptr) return APIERR_BADNAME;
  FillFound(*part, lp);
  IO::Location file(part->file.c_str(), CC_UTF8);
  // A location object that the caller supplied is assigned to, not replaced, so the caller's
  // pointer stays good.
  if (lp->location != nullptr) *lp->location = file;
  else lp->location = new IO::Location(file);   // the caller deletes it
  return NoError;
}

// Opens a part in memory only. Nothing is written to disk and host.parts stays as it is until
// LibPartSave; sections are added in between. The location given is the folder for the file, not
// the file itself.
GSErrCode LibPartCreate(Host::Impl& host, API_LibPart* lp)
{
  if (lp == nullptr || lp->location == nullptr || lp->location->IsEmpty()) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("libpart-create")) return err;
  if (host.openPart) return APIERR_REFUSEDCMD;   // one part at a time
  const std::string name = DocName(*lp);
  if (name.empty()) return APIERR_BADNAME;
  // Pictures can't be created this way; they enter the list as files, through a scan or by
  // registration.
  if (lp->typeID <= API_ZombieLibID || lp->typeID > APILib_LastLibType || lp->typeID == APILib_PictID)
    return APIERR_BADPARS;
  const std::string folder = lp->location->ToPath();
  // Outside the project's libraries the file would not be found by the next scan.
  if (!IsFolder(folder) || LibraryHolding(host, folder) == nullptr) return APIERR_BADPARS;
  if (IsReadOnlyFolder(host, folder)) return APIERR_READONLY;

  const std::string file = folder + "/" + LibPartFileName(name);
  host.Mark("libpart create " + name);
  const LibPart* existing = FindByName(host, name, 0);
  // A part of this name counts whatever its type and folder. The file is tested as well, since a
  // file can exist without a part in the list, for instance one that the scan could not read.
  if ((existing != nullptr || IsFile(file)) && !host.overwriteLibParts) return APIERR_NAMEALREADYUSED;

  auto open = std::make_unique<OpenLibPart>();
  open->folder = folder;
  // The part to replace is looked up by name first and by file only when no name matches.
  open->replacesIndex = existing != nullptr ? existing->index : 0;
  for (const LibPart& part : host.parts)
    if (open->replacesIndex == 0 && part.file == file) open->replacesIndex = part.index;
  LibPart& part = open->part;
  part.name = name;
  part.type = lp->typeID;
  part.file = file;
  // Each creation gets fresh ids, also when it replaces a part; only the parent's id comes from
  // the caller.
  part.ownUnID = GuidText(NewGuid()) + "-" + GuidText(NewGuid());
  part.parentUnID = CharFieldToString(lp->parentUnID, sizeof lp->parentUnID);
  part.isTemplate = lp->isTemplate;
  part.isPlaceable = lp->isPlaceable;
  // Replacing part 12 gives the new part index 12 again, so elements that refer to it by index
  // still find a part. Otherwise a number is used up here, even if the part is never saved.
  part.index = open->replacesIndex != 0 ? open->replacesIndex : host.nextPartIndex++;
  // Only the pointer moves, not the object it owns, so the reference to the part stays valid
  // below.
  host.openPart = std::move(open);

  lp->index = part.index;
  Utf8ToUtf16Field(FileNameOf(file), lp->file_UName, API_UniLongNameLen);
  StringToCharField(part.ownUnID, lp->ownUnID, sizeof lp->ownUnID);
  return NoError;
}

GSErrCode LibPartNewSection(Host::Impl& host, const API_LibPartSection* section)
{
  if (section == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("new-section")) return err;
  if (!host.openPart || host.openPart->sectionOpen) return APIERR_REFUSEDCMD;
  // An empty section is placed at the end of the list, and an earlier one of the same type and
  // sub-identifier is dropped already at this point.
  if (GSErrCode err = AddWholeSection(host, *section, std::string())) return err;
  // Stays false until LibPartEndSection; a part saved before that has the section marked "open" in
  // its file.
  host.openPart->part.sections.back().ended = false;
  host.openPart->sectionOpen = true;
  return NoError;
}

GSErrCode LibPartWriteSection(Host::Impl& host, Int32 nByte, GSConstPtr data)
{
  if (!host.openPart || !host.openPart->sectionOpen) return APIERR_REFUSEDCMD;
  if (nByte < 0 || (nByte > 0 && data == nullptr)) return APIERR_BADPARS;
  // Each call appends, so a section can be written in several pieces. Zero bytes are accepted,
  // even with a null pointer.
  host.openPart->part.sections.back().bytes.append(data, static_cast<std::size_t>(nByte));
  return NoError;
}

GSErrCode LibPartEndSection(Host::Impl& host)
{
  if (!host.openPart || !host.openPart->sectionOpen) return APIERR_REFUSEDCMD;
  host.openPart->part.sections.back().ended = true;
  host.openPart->sectionOpen = false;
  return NoError;
}

// Packs the sizes and parameters into JSON text in a newly allocated handle, which passes to the
// caller. LibPartAddSection can then store it, and PartParameters reads the same three keys back.
// The part itself is only checked for null.
GSErrCode LibPartGetSectParamDef(Host::Impl& /*host*/, const API_LibPart* lp, API_AddParType** addPars, double a,
                                 double b, GSConstHandle /*sect2DDrawHdl*/, GSHandle* sectionHdl)
{
  if (lp == nullptr || sectionHdl == nullptr || !std::isfinite(a) || !std::isfinite(b)) return APIERR_BADPARS;
  *sectionHdl = nullptr;
  std::vector<Parameter> params = ParamsFromHandle(addPars);
  for (const Parameter& p : params) {
    // JSON has no NaN or infinity, and dump would write null in their place. The single number is
    // tested only where the parameter is neither an array nor a text.
    if (p.typeMod != API_ParArray && p.type != APIParT_CString && p.type != APIParT_Title && !std::isfinite(p.number))
      return APIERR_BADPARS;
    for (double v : p.numbers)
      if (!std::isfinite(v)) return APIERR_BADPARS;
  }
  json section = {{"a", a}, {"b", b}, {"parameters", ParamsToJson(params)}};
  std::string text = section.dump(1, '\t', false, json::error_handler_t::replace);
  // The handle has exactly the length of the text, with no terminating zero; readers must go by
  // the handle's size.
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>(text.size()), 0, 0);
  if (handle == nullptr) return APIERR_MEMFULL;
  std::memcpy(*handle, text.data(), text.size());
  *sectionHdl = handle;
  return NoError;
}

// Unpacks the JSON text in the handle, adds the details or replaces those already there, and
// writes it back into the same handle. Sizes and parameters are carried over.
GSErrCode LibPartSetDetailsParamDef(Host::Impl& /*host*/, const API_LibPart* lp, GSHandle paramHdl,
                                    const API_LibPartDetails* details)
{
  if (lp == nullptr || paramHdl == nullptr || details == nullptr) return APIERR_BADPARS;
  std::string text(*paramHdl, static_cast<std::size_t>(BMGetHandleSize(paramHdl)));
  json section = json::parse(text, nullptr, false);
  if (!section.is_object()) return APIERR_BADPARS;
  section["details"] = {{"autoHotspot", details->autoHotspot}, {"fixSize", details->fixSize},
                        {"useBoundingBox", details->useBoundingBox}};
  text = section.dump(1, '\t', false, json::error_handler_t::replace);
  // The text has changed its length, so the handle is resized before the copy. *paramHdl is read
  // anew afterwards, because the block may have moved.
  if (BMReallocHandle(paramHdl, static_cast<GSSize>(text.size()), 0, 0) == nullptr) return APIERR_MEMFULL;
  std::memcpy(*paramHdl, text.data(), text.size());
  return NoError;
}

GSErrCode LibPartAddSection(Host::Impl& host, const API_LibPartSection* section, GSConstHandle sectionHdl,
                            const GS::UniString* sectionText)
{
  if (section == nullptr) return APIERR_BADPARS;
  std::string bytes;
  // The handle takes precedence when both are given; with neither, the section is added empty.
  if (sectionHdl != nullptr) bytes.assign(*sectionHdl, static_cast<std::size_t>(BMGetHandleSize(sectionHdl)));
  else if (sectionText != nullptr) bytes = sectionText->ToUtf8();
  return AddWholeSection(host, *section, std::move(bytes));
}

GSErrCode LibPartSave(Host::Impl& host, API_LibPart* /*lp*/)
{
  if (!host.openPart) return APIERR_REFUSEDCMD;
  // Taken out of the host first, so that no part is open afterwards, whatever the outcome. After a
  // failed save the part is gone and has to be created again from the start.
  std::unique_ptr<OpenLibPart> open = std::move(host.openPart);
  host.Mark("libpart save " + open->part.name);
  if (GSErrCode err = host.faults.Check("libpart-save")) return err;
  std::string error;
  if (!WriteLibPartFile(open->part, open->part.file, &error)) {
    // Without a stamp the next scan reads the file instead of relying on a copy in memory.
    host.partStamps.erase(open->part.file);
    return APIERR_GENERAL;
  }
  // Read back, the file gives this very part unless a text of its head is not
  // UTF-8 (the file then holds the replacement characters).
  FileStamp stamp;
  // A stored stamp lets ScanFolder keep the part in memory as long as the file is unchanged. It
  // may therefore be set only when reading the file would give the same part.
  if (WritesBackAsItIs(open->part) && StampOf(open->part.file, &stamp))
    host.partStamps[open->part.file] = stamp;
  else
    host.partStamps.erase(open->part.file);
  bool replaced = false;
  // A part that is being replaced has the same index, or else the same file. The loop must end
  // after the erase, which makes the iterator invalid.
  for (auto it = host.parts.begin(); it != host.parts.end(); ++it)
    if (it->index == open->part.index || it->file == open->part.file) {
      host.parts.erase(it);   // the new part takes over the old one's index
      replaced = true;
      break;
    }
  LibPartCreation log;
  // The log copies its fields before the part is moved into the list below.
  log.name = open->part.name;
  log.file = open->part.file;
  log.type = open->part.type;
  log.undoStep = host.openUndoStep;
  log.replaced = replaced;
  log.how = "created";
  host.project.libPartLog.push_back(log);
  RecordCreation(host, "library part \"" + log.name + "\"");
  // This can reallocate the vector, so pointers to parts obtained before the save must not be used
  // after it.
  host.parts.push_back(std::move(open->part));
  return NoError;
}

GSErrCode LibPartGetSection(Host::Impl& host, Int32 libInd, API_LibPartSection* section, GSHandle* sectionHdl)
{
  if (section == nullptr || sectionHdl == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("get-section")) return err;
  const LibPart* part = FindPartByIndex(host, libInd);
  // Pictures have no sections, so they are treated like an unknown index.
  if (part == nullptr || part->type == APILib_PictID) return APIERR_BADINDEX;
  const PartSection* found = part->FindSection(section->sectType, section->subIdent);
  if (found == nullptr) return APIERR_BADPARS;
  // An empty section is no error: the caller gets a handle of size 0.
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>(found->bytes.size()), 0, 0);
  if (handle == nullptr) return APIERR_MEMFULL;
  if (!found->bytes.empty()) std::memcpy(*handle, found->bytes.data(), found->bytes.size());
  *sectionHdl = handle;
  return NoError;
}

// Adds a file that already lies in one of the libraries to the part list without reading it. The
// caller must state the type, as it isn't derived from the file.
GSErrCode LibPartRegister(Host::Impl& host, API_LibPart* lp)
{
  if (lp == nullptr || lp->location == nullptr || lp->location->IsEmpty() || lp->typeID == API_ZombieLibID)
    return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("libpart-register")) return err;
  const std::string file = lp->location->ToPath();
  if (!IsFile(file) || LibraryHolding(host, file) == nullptr) return APIERR_BADPARS;
  // Registering a listed file again succeeds and returns its present data, with no second index
  // and no log entry.
  for (const LibPart& part : host.parts)
    if (part.file == file) {
      FillFound(part, lp);
      return NoError;
    }
  LibPart part;
  // The full file name, extension included, becomes the part's name, and a later search must use
  // it in that form.
  part.name = FileNameOf(file);
  part.type = lp->typeID;
  part.file = file;
  part.registeredFile = true;
  part.index = host.nextPartIndex++;
  FillFound(part, lp);
  LibPartCreation log;
  log.name = part.name;
  log.file = file;
  log.type = part.type;
  log.undoStep = host.openUndoStep;
  log.how = "registered";
  host.project.libPartLog.push_back(log);
  host.parts.push_back(std::move(part));
  return NoError;
}

GSErrCode LibPartGetParams(Host::Impl& host, Int32 libInd, double* a, double* b, Int32* addParNum,
                           API_AddParType*** addPars)
{
  if (addPars == nullptr) return APIERR_BADPARS;
  if (GSErrCode err = host.faults.Check("get-params")) return err;
  const LibPart* part = FindPartByIndex(host, libInd);
  if (part == nullptr || part->type == APILib_PictID) return APIERR_BADINDEX;
  std::vector<Parameter> params;
  double partA = 0.0, partB = 0.0;
  if (!PartParameters(*part, &params, &partA, &partB)) return APIERR_BADPARS;
  // *addPars is read as well as written, so the caller must set it before the call and not leave
  // it uninitialised.
  API_AddParType** handle = ParamsToHandle(params, *addPars);
  if (handle == nullptr) return APIERR_MEMFULL;
  *addPars = handle;
  // The count and both sizes are optional outputs. They are written only on success, like the
  // handle.
  if (addParNum != nullptr) *addParNum = static_cast<Int32>(params.size());
  if (a != nullptr) *a = partA;
  if (b != nullptr) *b = partB;
  return NoError;
}

GSErrCode DisposeAddParHdl(API_AddParType*** addPars)
{
  if (addPars == nullptr) return APIERR_BADPARS;
  DisposeParamHandle(addPars);
  return NoError;
}

}  // namespace hostsim
