// Parameter lists: the host's records in memory handles, the host's own form,
// and the text of a parameter section.
#pragma once
#include <nlohmann/json.hpp>
#include <vector>
#include "hostsim/Project.hpp"

namespace hostsim {

std::vector<Parameter> ParamsFromHandle(API_AddParType** handle);
// Into `existing` (resized) when it is not null, else into a new handle; null
// when memory runs out (nothing is then changed).
API_AddParType** ParamsToHandle(const std::vector<Parameter>& params, API_AddParType** existing);
void DisposeParamHandle(API_AddParType*** handle);

nlohmann::json ParamsToJson(const std::vector<Parameter>& params);
// False when the text is not a parameter list.
bool ParamsFromJson(const nlohmann::json& json, std::vector<Parameter>* params);

}  // namespace hostsim
