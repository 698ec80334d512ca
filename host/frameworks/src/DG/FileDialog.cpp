// DG::FileDialog: answered by the installed user-interface driver; with no
// driver every file dialog is cancelled.
#include "DG/DGFileDialog.hpp"
#include "FrameworkHost/UIDriver.hpp"

namespace DG {

namespace {

// "*.zip" for a type of extension "zip"; "*.jpg;*.jpeg" for "jpg;jpeg".
GS::UniString DefaultFilterText(FTM::TypeID type) {
  FTM::FileType info(nullptr, nullptr, 0, 0, 0);
  // An unknown type gives an empty text, but AddFilter still gives it an index.
  if (!FTM::FileTypeManager::GetType(type, &info)) return GS::UniString();
  std::string text, current;
  // Ends one extension. An empty one adds nothing, so "jpg; jpeg" gives "*.jpg;*.jpeg" without an
  // empty pattern between.
  auto flush = [&]() {
    if (current.empty()) return;
    if (!text.empty()) text += ';';
    text += "*." + current;
    current.clear();
  };
  for (char c : info.GetExtensions()) {
    if (c == ';' || c == ',' || c == ' ') flush();
    else if (c != '*' && c != '.') current.push_back(c);
  }
  flush();
  return GS::UniString::FromUtf8(text);
}

}  // namespace

FileDialog::FileDialog(Type type) : type_(type) {}

// Types and texts are pushed together, so one index, counted from 0, serves both arrays.
UInt32 FileDialog::AddFilter(FTM::TypeID type, UInt32 /*extensionOption*/) {
  filterTypes_.Push(type);
  filterTexts_.Push(DefaultFilterText(type));
  return filterTypes_.GetSize() - 1;
}

void FileDialog::SetFilterText(UInt32 filterIndex, const GS::UniString& text) {
  if (filterIndex < filterTexts_.GetSize()) filterTexts_[filterIndex] = text;
}

void FileDialog::SetTitle(const GS::UniString& title) { title_ = title; }

// True only if the driver confirmed and at least one usable file, or a folder for OpenFolder, came
// back.
bool FileDialog::Invoke() {
  // Cleared before anything can fail, so a cancelled dialog does not show the selection of an
  // earlier call.
  selected_.Clear();
  folder_.Clear();
  FrameworkHost::UIDriver* driver = FrameworkHost::GetUIDriver();
  if (driver == nullptr) return false;
  FrameworkHost::FileDialogRequest request;
  request.type = type_;
  for (const GS::UniString& text : filterTexts_) request.filterTexts.push_back(text);
  FrameworkHost::FileDialogAnswer answer = driver->AnswerFileDialog(request);
  if (!answer.confirmed) return false;
  bool single = type_ == OpenFile || type_ == Save;
  for (const IO::Location& file : answer.files) {
    // Empty locations are skipped before the single-file test, so a single selection takes the
    // first file that is not empty.
    if (file.IsEmpty()) continue;
    selected_.Push(file);
    if (single) break;
  }
  if (type_ == OpenFolder) folder_ = answer.folder;
  return !selected_.IsEmpty() || !folder_.IsEmpty();
}

UInt32 FileDialog::GetSelectionCount() const { return selected_.GetSize(); }

// An index past the end gives the empty location. The reference is good until the next Invoke,
// which clears the selection.
const IO::Location& FileDialog::GetSelectedFile(UInt32 index) const {
  return index < selected_.GetSize() ? selected_[index] : empty_;
}

const IO::Location& FileDialog::GetFolder() const { return folder_; }

}  // namespace DG
