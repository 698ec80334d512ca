/*
 * Turns a library part into a container file and back. The writer puts out a magic line, one line
 * of JSON and then the sections, each with its byte count, so that the reader can take the bytes
 * without interpreting them. The reader fills a part of its own and hands it over only when the
 * whole file has been parsed, so a failed read leaves the caller's part as it was. File names are
 * derived from the part's name, with a hash added where the name can't be used unchanged.
 */
#include "LibPartFile.hpp"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>
#include "Files.hpp"
#include "Text.hpp"

using nlohmann::json;

namespace hostsim {

namespace {

// The usual limit of one file name on Unix file systems, counted in bytes and not in characters.
constexpr std::size_t kMaxFileNameBytes = 255;

std::string Hash(const std::string& text)
{
  UInt64 h = 1469598103934665603ULL;   // FNV-1a
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  char out[20];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// Cut at a UTF-8 character boundary.
std::string CutUtf8(const std::string& text, std::size_t bytes)
{
  if (text.size() <= bytes) return text;
  // text[end] is the first byte to be dropped. While it is a continuation byte the cut moves back,
  // so a three-byte character that straddles the limit is dropped whole.
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string LibPartFileName(const std::string& name)
{
  std::string safe;
  // A slash would split the name into folders, and a zero byte would end the path early in system
  // calls.
  for (char c : name) safe += (c == '/' || c == '\0') ? '_' : c;
  bool changed = safe != name || safe == "." || safe == ".." || safe.empty();
  std::string ext = kLibPartExtension;
  if (!changed && safe.size() + ext.size() <= kMaxFileNameBytes) return safe + ext;
  // The hash is taken from the name as given, which keeps "a/b" apart from "a_b": the second
  // becomes "a_b.gsm", the first "a_b~", 16 hex digits and ".gsm". That suffix has 1 + 16 + 4 = 21
  // bytes and leaves 234 for the name.
  std::string suffix = "~" + Hash(name) + ext;
  return CutUtf8(safe, kMaxFileNameBytes - suffix.size()) + suffix;
}

bool WritesBackAsItIs(const LibPart& part)
{
  try {
    // dump without an error handler throws on text that is not UTF-8. Only that exception matters
    // here; the output is dropped.
    for (const std::string* text : {&part.name, &part.ownUnID, &part.parentUnID}) (void)json(*text).dump();
  } catch (const json::exception&) {
    return false;
  }
  return true;
}

bool WriteLibPartFile(const LibPart& part, const std::string& path, std::string* error)
{
  json head = {{"name", part.name},         {"type", part.type},
               {"ownUnID", part.ownUnID},   {"parentUnID", part.parentUnID},
               {"isTemplate", part.isTemplate}, {"isPlaceable", part.isPlaceable}};
  // dump(-1) keeps the head on one line, and line breaks inside a name are escaped, so the reader
  // gets the whole head with one readLine.
  const std::string top = std::string(kLibPartMagic) + "\n" + head.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  // Written beside the target and moved over it, so that a failed write leaves
  // the old part whole; the sections go to the file as they are, not copied first.
  std::string temporary = path.substr(0, path.rfind('/') + 1) + ".hostsim-saving-" + std::to_string(::getpid());
  return ReplaceFileContent(
      path, temporary,
      [&](std::ostream& out) {
        out << top;
        for (const PartSection& s : part.sections) {
          char line[128];
          std::snprintf(line, sizeof line, "SECTION %s 0x%08X %d %zu %s\n", FourCCText(s.type).c_str(),
                        static_cast<unsigned>(s.type), static_cast<int>(s.subIdent), s.bytes.size(),
                        s.ended ? "ended" : "open");
          out << line;
          out.write(s.bytes.data(), static_cast<std::streamsize>(s.bytes.size()));
          out << "\nEND SECTION\n";
        }
      },
      error);
}

bool ReadLibPartFile(const std::string& path, LibPart* part, std::string* error)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  std::size_t pos = 0;
  auto readLine = [&](std::string* line) {
    if (pos >= text.size()) return false;
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    *line = text.substr(pos, end - pos);
    pos = end + 1;
    return true;
  };
  std::string line;
  if (!readLine(&line) || line != kLibPartMagic) return fail("not a library part of this host");
  if (!readLine(&line)) return fail("no header");
  // With exceptions off, malformed text gives a discarded value, which is no object and so fails
  // the next test.
  json head = json::parse(line, nullptr, false);
  if (!head.is_object() || !head.contains("name") || !head["name"].is_string()) return fail("bad header");
  LibPart result;
  result.name = head["name"].get<std::string>();
  // Fields missing from the head take these defaults, so a hand-written head needs only a name.
  result.type = head.value("type", 4);
  result.ownUnID = head.value("ownUnID", std::string());
  result.parentUnID = head.value("parentUnID", std::string());
  result.isTemplate = head.value("isTemplate", false);
  result.isPlaceable = head.value("isPlaceable", true);
  result.file = path;
  while (readLine(&line)) {
    if (line.empty()) continue;
    // The widths in the sscanf format are one less than these sizes, leaving room for the
    // terminating zero.
    char typeText[8];
    unsigned typeValue = 0;
    int sub = 0;
    char count[32];
    char state[16];
    if (std::sscanf(line.c_str(), "SECTION %7s 0x%x %d %31s %15s", typeText, &typeValue, &sub, count, state) != 5)
      return fail("bad section line: " + line);
    PartSection section;
    // The number decides the type; the readable text before it only has to be there.
    section.type = static_cast<Int32>(typeValue);
    section.subIdent = static_cast<Int16>(sub);
    section.ended = std::string(state) != "open";
    // The leading line end belongs to the marker and not to the section, so the byte count leaves
    // it out.
    static const std::string kEnd = "\nEND SECTION\n";
    // The section ends at the first marker found, so its text can't hold such a line itself. An
    // empty section needs one blank line before "END SECTION", because the marker starts with a
    // line end.
    if (std::string(count) == "-") {
      std::size_t end = text.find(kEnd, pos);
      if (end == std::string::npos) return fail("unfinished section");
      section.bytes = text.substr(pos, end - pos);
      pos = end + kEnd.size();
    } else {
      char* endp = nullptr;
      unsigned long long n = std::strtoull(count, &endp, 10);
      if (endp == nullptr || *endp != '\0' || n > text.size() - pos) return fail("bad section length");
      section.bytes = text.substr(pos, static_cast<std::size_t>(n));
      pos += static_cast<std::size_t>(n);
      if (text.compare(pos, kEnd.size(), kEnd) != 0) return fail("section without its end");
      pos += kEnd.size();
    }
    result.sections.push_back(std::move(section));
  }
  *part = std::move(result);
  return true;
}

}  // namespace hostsim
