// Resource modules: folders of JSON files, merged in name order.
#include "RS/RS.hpp"
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include "Internal/PosixFs.hpp"
#include "Internal/ResModules.hpp"
#include "Internal/TextCodec.hpp"

using nlohmann::json;

namespace {

// Opening a module reads the .json files of a folder into one set of tables, section by section,
// and files it under a new number. Lookups then go from module number to section to id, and give
// false or an empty string when a step fails or the value has the wrong JSON type. The open
// modules are shared by the whole process behind one mutex, which each public lookup holds while
// it touches them.
const char* const Sections[] = {"strings", "stringLists", "dialogs", "icons"};

struct Module {
  std::string folder;
  json tables = json::object();  // section name -> {id text -> value}
};

struct Modules {
  std::mutex mutex;
  std::map<GSResModule, Module> open;
  // Counts up and is not wound back by CloseModule, so the number of a closed module is not handed
  // out again.
  GSResModule next = 1;
};

Modules& Mods() {
  static Modules* modules = new Modules;  // never destroyed
  return *modules;
}

bool EndsWith(const std::string& s, const char* suffix) {
  std::size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Reads and merges one file; false when it is not a JSON object of tables.
bool MergeFile(const std::string& path, json* tables) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // line tests for.
  json doc = json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  for (const char* section : Sections) {
    auto it = doc.find(section);
    if (it == doc.end()) continue;
    // Sections merged before this point stay in the tables, so the caller must drop them on false,
    // as OpenModule does with its local module.
    if (!it->is_object()) return false;
    // A section seen for the first time is inserted here as null, hence the test that follows.
    json& target = (*tables)[section];
    if (!target.is_object()) target = json::object();
    // A later file replaces the whole entry of the same id. If a.json has list 5 as ["x","y"] and
    // b.json has it as ["z"], list 5 ends as ["z"].
    for (auto entry = it->begin(); entry != it->end(); ++entry) target[entry.key()] = entry.value();
  }
  return true;
}

// The entry of a table, or null. The caller holds the lock.
const json* Entry(GSResModule module, const char* section, Int32 id) {
  auto m = Mods().open.find(module);
  if (m == Mods().open.end()) return nullptr;
  auto table = m->second.tables.find(section);
  if (table == m->second.tables.end() || !table->is_object()) return nullptr;
  // Ids are matched as plain decimal text: id 7 finds the key "7" but not "07".
  auto entry = table->find(std::to_string(id));
  return entry == table->end() ? nullptr : &*entry;
}

bool StringListItem(Int32 listId, Int32 index, GSResModule module, std::string* utf8) {
  std::lock_guard<std::mutex> lock(Mods().mutex);
  const json* list = Entry(module, "stringLists", listId);
  // Index counts from 1. Values below 1 are ruled out before the cast, which would turn a negative
  // index into a huge one.
  if (list == nullptr || !list->is_array() || index < 1 || static_cast<std::size_t>(index) > list->size()) return false;
  const json& item = (*list)[static_cast<std::size_t>(index - 1)];
  if (!item.is_string()) return false;
  *utf8 = item.get<std::string>();
  return true;
}

}  // namespace

namespace fwinternal {

bool FindDialog(GSResModule module, Int32 dialogId, json* dialog) {
  std::lock_guard<std::mutex> lock(Mods().mutex);
  const json* entry = Entry(module, "dialogs", dialogId);
  if (entry == nullptr || !entry->is_object()) return false;
  *dialog = *entry;
  return true;
}

}  // namespace fwinternal

bool RSGetIndString(GS::UniString* text, Int32 listId, Int32 index, GSResModule module) {
  std::string utf8;
  bool found = StringListItem(listId, index, module, &utf8);
  if (text != nullptr) *text = found ? GS::UniString::FromUtf8(utf8) : GS::UniString();
  return found;
}

bool RSGetIndString(char* buffer, Int32 bufferSize, Int32 listId, Int32 index, GSResModule module) {
  if (buffer == nullptr || bufferSize <= 0) return false;
  // Ended before the lookup, so a string that is not found leaves an empty buffer.
  buffer[0] = '\0';
  std::string utf8;
  if (!StringListItem(listId, index, module, &utf8)) return false;
  GS::UniString text = GS::UniString::FromUtf8(utf8);
  std::string bytes = text.ToCStr(CC_Default).Get();
  // One byte is kept for the terminator. With UTF-8 and a buffer of 4, "abé" takes 4 bytes but
  // only 3 fit; cutting there would split the "é", so "ab" is stored.
  std::size_t cut = fwinternal::CutPoint(bytes.data(), bytes.size(), static_cast<std::size_t>(bufferSize - 1), CC_Default);
  std::memcpy(buffer, bytes.data(), cut);
  buffer[cut] = '\0';
  return true;
}

bool RSGetString(GS::UniString* text, Int32 resId, GSResModule module) {
  std::string utf8;
  bool found = false;
  {
    // The entry points into the shared tables and may vanish once the lock is released, so its
    // text is copied out inside this block.
    std::lock_guard<std::mutex> lock(Mods().mutex);
    const json* entry = Entry(module, "strings", resId);
    if (entry != nullptr && entry->is_string()) {
      utf8 = entry->get<std::string>();
      found = true;
    }
  }
  if (text != nullptr) *text = found ? GS::UniString::FromUtf8(utf8) : GS::UniString();
  return found;
}

namespace RS {

GSResModule OpenModule(const char* folderPath) {
  if (folderPath == nullptr) return InvalidResModule;
  std::string folder;
  if (!fwinternal::NormalisePath(folderPath, &folder)) return InvalidResModule;
  std::vector<fwinternal::DirEntry> entries;
  if (fwinternal::ListFolder(folder, &entries) != NoError) return InvalidResModule;
  Module module;
  module.folder = folder;
  for (const fwinternal::DirEntry& e : entries) {
    if (e.isFolder || !EndsWith(e.name, ".json")) continue;
    if (!MergeFile(folder + "/" + e.name, &module.tables)) return InvalidResModule;
  }
  // The module is built without the lock and entered only when every file has merged, so other
  // threads cannot see a half-read one.
  std::lock_guard<std::mutex> lock(Mods().mutex);
  GSResModule id = Mods().next++;
  Mods().open[id] = std::move(module);
  return id;
}

void CloseModule(GSResModule module) {
  std::lock_guard<std::mutex> lock(Mods().mutex);
  Mods().open.erase(module);
}

std::string GetModuleFolder(GSResModule module) {
  std::lock_guard<std::mutex> lock(Mods().mutex);
  auto m = Mods().open.find(module);
  return m == Mods().open.end() ? std::string() : m->second.folder;
}

bool HasDialog(GSResModule module, Int32 dialogId) {
  std::lock_guard<std::mutex> lock(Mods().mutex);
  const json* entry = Entry(module, "dialogs", dialogId);
  return entry != nullptr && entry->is_object();
}

bool HasIcon(GSResModule module, Int32 iconId) {
  std::lock_guard<std::mutex> lock(Mods().mutex);
  const json* entry = Entry(module, "icons", iconId);
  return entry != nullptr && entry->is_string();
}

std::string GetIconFile(GSResModule module, Int32 iconId) {
  std::lock_guard<std::mutex> lock(Mods().mutex);
  const json* entry = Entry(module, "icons", iconId);
  if (entry == nullptr || !entry->is_string()) return std::string();
  // The index operator cannot add an empty module here, because Entry has just found this one
  // under the same lock.
  return Mods().open[module].folder + "/" + entry->get<std::string>();
}

}  // namespace RS
