/*
 * Looks up attributes, elements and library part sections in a project. The pointers handed out
 * point into the project's own lists, so they must not be kept across a change to those lists.
 */
#include "hostsim/Project.hpp"

#include <cstring>
#include "hostsim/LibParts.hpp"

namespace hostsim {

const StoredAttribute* Project::FindAttribute(Int32 type, Int32 index) const
{
  auto it = attributes.find(type);
  // Indices start at 1: index 3 is entry 2 of the list, and 0 or a number past the end finds
  // nothing.
  if (it == attributes.end() || index < 1 || index > static_cast<Int32>(it->second.size())) return nullptr;
  const StoredAttribute& attribute = it->second[static_cast<std::size_t>(index - 1)];
  // A deleted attribute keeps its slot, so the indices after it stay valid.
  return attribute.deleted ? nullptr : &attribute;
}

const StoredAttribute* Project::FindAttributeByName(Int32 type, const std::string& name) const
{
  auto it = attributes.find(type);
  if (it == attributes.end()) return nullptr;
  for (const StoredAttribute& attribute : it->second)
    if (!attribute.deleted && name == attribute.record.header.name) return &attribute;
  return nullptr;
}

std::vector<const StoredElement*> Project::ElementsOfType(API_ElemTypeID type) const
{
  std::vector<const StoredElement*> found;
  for (const StoredElement& element : elements)
    if (element.record.header.typeID == type) found.push_back(&element);
  return found;
}

const PartSection* LibPart::FindSection(Int32 sectionType, Int16 subIdent) const
{
  for (const PartSection& section : sections)
    if (section.type == sectionType && section.subIdent == subIdent) return &section;
  return nullptr;
}

}  // namespace hostsim
