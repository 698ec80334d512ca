// The add-on's folder "TOLVANE Library", into which every generated library
// part, the coordinate macro and the copied orthophoto go.
#pragma once
#include "ACAPinc.h"

// The folder's name, in the embedded library and in a host folder alike.
extern const char* const kTolvaneLibraryFolderName;

// Hands out a new location of the folder "TOLVANE Library" that the caller owns
// and deletes; `location` is null whenever the result is not 0.
//  inEmbedded true:  the folder in the project's embedded library, created when
//                    missing (the creation's result is not tested: a later write
//                    into a missing folder fails where the caller writes).
//  inEmbedded false: the folder in the host's folder of user libraries, created
//                    when missing and added to the project's library list when
//                    no entry names it yet.
// Results: 0; the error of the library-list request; APIERR_BADINDEX when the
// host's embedded-library index names no entry of its list; APIERR_GENERAL when
// the host folder cannot be opened or written.
GSErrCode GetEmbeddedLocation(IO::Location*& location, bool inEmbedded);
