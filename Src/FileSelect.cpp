/*
 * Asks the user for an import folder or a zip file through the host's dialogs, with Norwegian or
 * English titles, and hands the choice back through the caller's pointer, which must not be null.
 */
#include "FileSelect.h"

#include <memory>

#include "DG/DGFileDialog.hpp"
#include "FTM/FileTypeManager.hpp"
#include "Tolvane.h"

void SelectUserWorkFolder(IO::Location* location)
{
  DG::FileDialog dialog(DG::FileDialog::OpenFolder);
  dialog.SetTitle(GS::UniString(IsArchiCADNorwegian() ? "Velg importmappen" : "Choose the import folder", CC_UTF8));
  if (!dialog.Invoke())
    return;
  if (!dialog.GetFolder().IsEmpty()) {
    *location = dialog.GetFolder();
    return;
  }
  if (dialog.GetSelectionCount() == 0)
    return;
  IO::Location file = dialog.GetSelectedFile(0);
  // The last name is cut from a local copy, so a failed cut leaves the caller's location
  // untouched; a file "b.zip" in folder "a" yields "a".
  if (!file.IsEmpty() && file.DeleteLastLocalName() == NoError)
    *location = file;
}

void SelectZIPFile(IO::Location* location)
{
  location->Clear();
  DG::FileDialog dialog(DG::FileDialog::OpenFile);
  dialog.SetTitle(GS::UniString(
      IsArchiCADNorwegian() ? "Velg kartleveransen (zip-arkiv)" : "Choose the map delivery (zip archive)", CC_UTF8));
  const FTM::FileType zipType(nullptr, "zip", 0u, 0u, 0, nullptr, nullptr, true);
  FTM::TypeID type = FTM::FileTypeManager::SearchForType(zipType, FTM::RootGroup);
  // The host does not know zip archives: the type is registered for the time
  // of the dialog in a manager of the add-on's own.
  std::unique_ptr<FTM::FileTypeManager> ownTypes;
  if (type == FTM::UnknownType) {
    // The owning pointer is declared outside this block so that the manager outlives the dialog's
    // run below.
    ownTypes = std::make_unique<FTM::FileTypeManager>("tolvane_file_manager");
    type = ownTypes->AddType(zipType, FTM::RootGroup);
  }
  const UInt32 filter = dialog.AddFilter(type, 1);
  dialog.SetFilterText(filter, GS::UniString("*.zip", CC_UTF8));
  if (dialog.Invoke())
    *location = dialog.GetSelectedFile(0);
}
