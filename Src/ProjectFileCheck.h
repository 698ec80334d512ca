// The files that an import reads from a project folder of the import folder:
// each must be a regular file, reached from the import folder without a
// symbolic link, so that nothing outside the delivery is read or copied and
// no read waits on a pipe or a device.
#pragma once
#include "GSRoot/GSTypes.hpp"
#include "InputOutput/Location.hpp"

enum class ProjectFileKind {
  Missing,     // nothing of that name, or a folder on the way is missing
  Plain,       // a regular file with no symbolic link on the way
  Linked,      // the file or a folder on the way is a symbolic link
  NotRegular,  // a folder, a pipe, a device or another special file
  Unreadable   // the way to it cannot be examined
};

struct ProjectFileCheck {
  ProjectFileKind kind = ProjectFileKind::Missing;
  UInt64 size = 0;  // the file's size when it is plain
};

// Examines the last `names` names of the file's location (the file and the
// folders above it, up to and without the import folder, which the user chose
// and which is taken as it is). A location with fewer names is missing, and so
// is a file that the links on its way do not lead to.
ProjectFileCheck CheckProjectFile(const IO::Location& file, UInt32 names);

// Reports, with an alert that names the file, one that is there but not
// plain; a plain or missing file is not reported.
void ReportUnusableProjectFile(const IO::Location& file, const ProjectFileCheck& check);

// True when the file is plain and, for a non-zero `maxBytes`, not larger. A
// file that is there but not usable is reported with an alert that names it;
// a missing file is not reported.
bool IsUsableProjectFile(const IO::Location& file, UInt32 names, UInt64 maxBytes = 0);

// The largest site outline and coordinate file that an import reads.
constexpr UInt64 kImportTextFileMaxBytes = 16 * 1024 * 1024;
