// DG::FileDialog: the host's file and folder dialogs.
#pragma once
#include "GSRoot/GSRoot.hpp"
#include "InputOutput/Location.hpp"
#include "FTM/FileTypeManager.hpp"

namespace DG {

class FileDialog {
public:
  enum Type { OpenFile = 0, OpenMultiFile = 1, OpenFolder = 2, Save = 3 };
  explicit FileDialog(Type type);

  // Adds a filter for a file type; returns its index.
  UInt32 AddFilter(FTM::TypeID type, UInt32 extensionOption = 0);
  void SetFilterText(UInt32 filterIndex, const GS::UniString& text);
  void SetTitle(const GS::UniString& title);

  // Shows the dialog (the user-interface driver answers it); true when confirmed.
  bool Invoke();

  UInt32 GetSelectionCount() const;
  const IO::Location& GetSelectedFile(UInt32 index) const;  // empty past the end
  // The chosen folder of a folder dialog; empty when the dialog handed back files only.
  const IO::Location& GetFolder() const;

  Type GetType() const { return type_; }

private:
  Type type_;
  GS::UniString title_;
  GS::Array<FTM::TypeID> filterTypes_;
  GS::Array<GS::UniString> filterTexts_;
  GS::Array<IO::Location> selected_;
  IO::Location folder_;
  IO::Location empty_;
};

}  // namespace DG
