#include "FileSelect.h"

#include "DG/DGFileDialog.hpp"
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
  if (!file.IsEmpty() && file.DeleteLastLocalName() == NoError)
    *location = file;
}
