// hostsim show: the project and the library parts of its libraries as JSON.
#include <iostream>
#include <map>
#include "CommandLine.hpp"
#include "HostImpl.hpp"
#include "Operations.hpp"
#include "ProjectJson.hpp"
#include "RecordFields.hpp"
#include "ScriptDriver.hpp"
#include "Text.hpp"

using nlohmann::json;

namespace hostsim {

namespace {

// Decides whether a section can be shown as a JSON string. A NUL is tested for separately because
// dump would accept it and write an escape; invalid UTF-8 makes dump throw.
bool IsText(const std::string& bytes)
{
  if (bytes.find('\0') != std::string::npos) return false;
  try {
    (void)json(bytes).dump();
    return true;
  } catch (const json::exception&) {
    return false;
  }
}

// Three bytes give four digits of six bits. A remainder is padded with '=' to four: "M" gives
// "TQ==" and "Ma" gives "TWE=".
std::string Base64(const std::string& bytes)
{
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                 static_cast<unsigned char>(bytes[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += kDigits[(v >> k) & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

json PartToJson(const LibPart& part, const std::string& projectDir)
{
  json sections = json::array();
  for (const PartSection& s : part.sections) {
    json section = {{"type", FourCCText(s.type)}, {"subIdent", s.subIdent}, {"bytes", s.bytes.size()}, {"ended", s.ended}};
    if (IsText(s.bytes)) section["text"] = s.bytes;
    else section["base64"] = Base64(s.bytes);
    sections.push_back(section);
  }
  std::string file = part.file;
  // Comparing with the slash included keeps "/p/ab/x" from matching the project "/p/a";
  // "/p/a/lib/x" becomes "$PROJECT/lib/x".
  if (file.compare(0, projectDir.size() + 1, projectDir + "/") == 0) file = "$PROJECT" + file.substr(projectDir.size());
  return {{"index", part.index}, {"name", part.name}, {"type", part.type}, {"file", file},
          {"registeredFile", part.registeredFile}, {"sections", sections}};
}

}  // namespace

// Prints the JSON to standard output and returns 0, or returns 1 with a message on standard error
// when the project can't be loaded.
int ShowProject(const char* projectDir)
{
  Host::Impl host;
  char resolved[4096];
  // If the path can't be resolved, it is used as given.
  host.options.projectDir = ::realpath(projectDir, resolved) != nullptr ? resolved : projectDir;
  std::string error;
  if (!LoadProjectFile(host.ProjectFile(), host.options.projectDir, &host.project, &error)) {
    std::cerr << "hostsim: " << error << "\n";
    return 1;
  }
  ScanLibraries(host);
  json out;
  // What the project holds, by kind and layer.
  json summary = json::object();
  for (const StoredElement& e : host.project.elements) {
    const StoredAttribute* layer = host.project.FindAttribute(API_LayerID, e.record.header.layer);
    // An element whose layer is not in the project is still counted, under a name such as "layer
    // 7".
    std::string layerName = layer != nullptr ? layer->record.header.name : "layer " + std::to_string(e.record.header.layer);
    json& count = summary[ElementTypeName(e.record.header.typeID)][layerName];
    // The lookup above creates a null entry for a new type and layer, which is not a number and so
    // starts at 1.
    count = count.is_number() ? count.get<int>() + 1 : 1;
  }
  out["summary"] = summary;
  out["project"] = ProjectToJson(host.project, host.options.projectDir);
  json parts = json::array();
  for (const LibPart& part : host.parts) parts.push_back(PartToJson(part, host.options.projectDir));
  out["libraryParts"] = parts;
  // Names may hold invalid UTF-8, which replace substitutes instead of throwing.
  std::cout << out.dump(1, '\t', false, json::error_handler_t::replace) << "\n";
  return 0;
}

}  // namespace hostsim
