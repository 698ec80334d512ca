// Attributes: search by name, read, create with new indexes, delete.
#include <cmath>
#include <cstring>
#include "Operations.hpp"
#include "RecordFields.hpp"
#include "Text.hpp"

namespace hostsim {

namespace {

// Attributes live in one list per type, and an index is the position in that list counted from 1.
// Create copies the caller's record in at the end and hands back the new index and GUID; search
// turns a name into those two, and get copies the record out. Deleting only sets a flag, and both
// forms that take several indexes go through the single delete. Pens can be read but neither
// created nor deleted.
bool IsKnownType(Int32 type) { return type >= API_PenID && type <= API_LastAttrType; }

bool Finite(const API_RGBColor& c) { return std::isfinite(c.f_red) && std::isfinite(c.f_green) && std::isfinite(c.f_blue); }

// Checks only the numeric fields named here; a type without a case passes unchecked.
bool ValuesFinite(const API_Attribute& a)
{
  switch (a.header.typeID) {
    case API_PenID: return Finite(a.pen.rgb) && std::isfinite(a.pen.width);
    case API_LinetypeID: return std::isfinite(a.linetype.period);
    case API_FilltypeID:
      return std::isfinite(a.filltype.hXSpac) && std::isfinite(a.filltype.hYSpac) && std::isfinite(a.filltype.hAngle);
    case API_MaterialID: {
      const API_MaterialType& m = a.material;
      return Finite(m.surfaceRGB) && Finite(m.specularRGB) && Finite(m.emissionRGB) && std::isfinite(m.texture.xSize) &&
             std::isfinite(m.texture.ySize) && std::isfinite(m.texture.rotAng);
    }
    default: return true;
  }
}

StoredAttribute* FindLive(Host::Impl& host, Int32 type, Int32 index)
{
  return const_cast<StoredAttribute*>(host.project.FindAttribute(type, index));
}

}  // namespace

GSErrCode AttributeSearch(Host::Impl& host, API_Attr_Head* head)
{
  if (head == nullptr || !IsKnownType(head->typeID)) return APIERR_BADPARS;
  // Asked after the parameter check, so a call with bad parameters does not count towards a fault
  // set for the N-th call.
  if (GSErrCode err = host.faults.Check("attribute-search")) return err;
  const StoredAttribute* found =
      host.project.FindAttributeByName(head->typeID, CharFieldToString(head->name, sizeof head->name));
  if (found == nullptr) return APIERR_BADNAME;
  head->index = found->record.header.index;
  head->guid = found->record.header.guid;
  return NoError;
}

GSErrCode AttributeGet(Host::Impl& host, API_Attribute* attribute)
{
  if (attribute == nullptr || !IsKnownType(attribute->header.typeID)) return APIERR_BADPARS;
  const StoredAttribute* found = host.project.FindAttribute(attribute->header.typeID, attribute->header.index);
  if (found == nullptr) return APIERR_BADINDEX;
  // Saved first because the record copy below overwrites the whole struct, this pointer included.
  IO::Location* callersTextureFile =
      attribute->header.typeID == API_MaterialID ? attribute->material.texture.fileLoc : nullptr;
  *attribute = found->record;
  if (found->record.header.typeID == API_MaterialID) {
    // The texture's file goes into the caller's location when the caller gave one.
    attribute->material.texture.fileLoc = callersTextureFile;
    if (callersTextureFile != nullptr) {
      // Clearing keeps a path from an earlier call from passing for this material's texture.
      if (found->textureFile.empty()) callersTextureFile->Clear();
      else callersTextureFile->Set(GS::UniString::FromUtf8(found->textureFile));
    }
  }
  return NoError;
}

// Every check comes before the first change, so a refused call adds nothing and leaves the
// caller's record as it was.
GSErrCode AttributeCreate(Host::Impl& host, API_Attribute* attribute, API_AttributeDefExt* /*defs*/)
{
  if (attribute == nullptr || !IsKnownType(attribute->header.typeID)) return APIERR_BADPARS;
  const Int32 type = attribute->header.typeID;
  if (type == API_PenID) return APIERR_BADPARS;   // the pens are a fixed set
  if (GSErrCode err = host.faults.Check("attribute-create")) return err;
  std::string name = CharFieldToString(attribute->header.name, sizeof attribute->header.name);
  if (name.empty()) return APIERR_BADNAME;
  if (host.project.FindAttributeByName(type, name) != nullptr) return APIERR_ATTREXIST;
  if (!ValuesFinite(*attribute)) return APIERR_BADPARS;

  auto& list = host.project.attributes[type];
  StoredAttribute stored;
  stored.record = *attribute;
  // Deleted attributes still count in the list size, so their indexes are not reused: with three
  // entries, one of them deleted, the new one gets 4.
  stored.record.header.index = static_cast<Int32>(list.size() + 1);
  stored.record.header.guid = NewGuid();
  if (type == API_MaterialID) {
    IO::Location* file = attribute->material.texture.fileLoc;
    if (file != nullptr && !file->IsEmpty()) stored.textureFile = file->ToPath();
    // The location belongs to the caller and may be gone later, so the project keeps the path as
    // text and no pointer.
    stored.record.material.texture.fileLoc = nullptr;
  }
  stored.undoStep = host.openUndoStep;
  RecordCreation(host, std::string("attribute ") + AttributeTypeName(type) + " " +
                           std::to_string(stored.record.header.index) + " \"" + name + "\"");
  attribute->header.index = stored.record.header.index;
  attribute->header.guid = stored.record.header.guid;
  list.push_back(std::move(stored));
  return NoError;
}

// Releases the four handles held in the struct; the struct itself stays with the caller.
GSErrCode DisposeAttrDefsHdls(API_AttributeDefExt* defs)
{
  if (defs == nullptr) return APIERR_BADPARS;
  BMKillHandle(&defs->lineItems);
  BMKillHandle(&defs->dashItems);
  BMKillHandle(&defs->fillItems);
  BMKillHandle(&defs->materialProperties);
  return NoError;
}

GSErrCode AttributeDelete(Host::Impl& host, const API_Attr_Head* head)
{
  if (head == nullptr || !IsKnownType(head->typeID)) return APIERR_BADPARS;
  if (head->typeID == API_PenID) return APIERR_BADPARS;
  if (head->typeID == API_LayerID && head->index == 1) return APIERR_REFUSEDCMD;   // the first layer stays
  StoredAttribute* found = FindLive(host, head->typeID, head->index);
  if (found == nullptr) return APIERR_BADINDEX;
  // Erasing the entry would shift the ones behind it: with number 2 of 4 gone, 3 and 4 would
  // answer to 2 and 3.
  found->deleted = true;
  return NoError;
}

// The list ends at the first 0, and the index inside head is ignored. The first failure stops the
// run without undoing earlier deletions: for 3, 99, 5, 0 with no attribute 99, number 3 is
// deleted, 5 stays and the answer is APIERR_BADINDEX.
GSErrCode AttributeDeleteList(Host::Impl& host, const API_Attr_Head* head, const Int32* indexList)
{
  if (head == nullptr || indexList == nullptr) return APIERR_BADPARS;
  API_Attr_Head one = *head;
  for (const Int32* index = indexList; *index != 0; ++index) {
    one.index = *index;
    if (GSErrCode err = AttributeDelete(host, &one)) return err;
  }
  return NoError;
}

GSErrCode AttributeDeleteArray(Host::Impl& host, API_AttrTypeID type, const GS::Array<API_AttributeIndex>& indexes)
{
  API_Attr_Head one;
  std::memset(&one, 0, sizeof one);
  one.typeID = type;
  // Stops at the first failure like the list form. An empty array gives NoError without the type
  // being checked, since that happens in AttributeDelete.
  for (API_AttributeIndex index : indexes) {
    one.index = index;
    if (GSErrCode err = AttributeDelete(host, &one)) return err;
  }
  return NoError;
}

}  // namespace hostsim
