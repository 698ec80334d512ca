// Names and descriptions of the host's error codes, for messages of the form
// "*%d:%s:%s*" (code, name, description).
#pragma once

// The symbolic name of a host API or file-layer code; never null, static text.
const char* GetGSErrName(int code);
// One sentence that explains the code; never null, static UTF-8 text.
const char* GetGSErrDetail(int code);
