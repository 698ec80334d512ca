// The settings of element and attribute records by name, for the project file
// and for `hostsim show`: one table per record type.
#pragma once
#include <nlohmann/json.hpp>
#include "ACAPinc.h"
#include "JsonText.hpp"

namespace hostsim {

// The per-type settings (after the header) of an element record as JSON, and back.
nlohmann::json ElementSettingsToJson(const API_Element& element);
void ElementSettingsFromJson(const nlohmann::json& settings, API_Element* element);
// Writes ElementSettingsToJson(element)'s value without making it.
void WriteElementSettings(const API_Element& element, JsonText& text);
// The header.
nlohmann::json ElementHeaderToJson(const API_Elem_Head& head);
void ElementHeaderFromJson(const nlohmann::json& json, API_Elem_Head* head);

// The per-type values of an attribute record (not its header, not a texture's file).
nlohmann::json AttributeValuesToJson(const API_Attribute& attribute);
void AttributeValuesFromJson(const nlohmann::json& values, API_Attribute* attribute);

// Copies the fields marked in mask from source into target (ACAPI_Element_ChangeDefaults).
void CopyMaskedFields(const API_Element& source, const API_Element& mask, API_Element* target);

// Every double setting of the element is finite.
bool ElementNumbersFinite(const API_Element& element);

const char* ElementTypeName(Int32 type);   // "Object", "Mesh", ...
const char* AttributeTypeName(Int32 type); // "pen", "layer", ...

}  // namespace hostsim
