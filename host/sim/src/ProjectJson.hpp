// The project database as JSON (PROJECT/project.json).
#pragma once
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include "hostsim/Project.hpp"

namespace hostsim {

// Paths inside projectDir are kept relative to it, so that a project folder can move.
nlohmann::json ProjectToJson(const Project& project, const std::string& projectDir);
bool ProjectFromJson(const nlohmann::json& json, const std::string& projectDir, Project* project, std::string* error);

bool LoadProjectFile(const std::string& path, const std::string& projectDir, Project* project, std::string* error);
// What SaveProjectFile writes: the text of ProjectToJson's value (tab-indented,
// invalid UTF-8 replaced) and a line end.
void WriteProjectText(const Project& project, const std::string& projectDir, std::ostream& out);
bool SaveProjectFile(const Project& project, const std::string& path, const std::string& projectDir, std::string* error);

nlohmann::json MemoToJson(const StoredMemo& memo);
nlohmann::json ElementToJson(const StoredElement& element);

}  // namespace hostsim
