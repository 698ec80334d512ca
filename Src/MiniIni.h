// Mini-INI files: bracketed items [key=value] in a small text file.
//
// The reader takes items in file order wherever they stand and ignores the
// text between them; the writer puts each item on a line of its own ending in
// CR LF. Both work on the caller's fixed table, move the whole file through the
// caller's buffer, and on failure write one message into the caller's message
// buffer (MINI_INI_MESSAGE_SIZE bytes) and answer false. Keys and values are
// bytes: nothing is converted, trimmed or folded.
#pragma once
#include "GSRoot/GSRoot.hpp"

constexpr unsigned int MINI_INI_KEY_SIZE = 256;        // at most 255 bytes and the NUL
constexpr unsigned int MINI_INI_VALUE_SIZE = 1792;     // at most 1791 bytes and the NUL
constexpr unsigned int MINI_INI_MESSAGE_SIZE = 8192;   // the message buffer the callers pass
constexpr unsigned int MINI_INI_BUFFER_SIZE = 67108864;  // the work buffer the callers pass (64 MiB)

// One item; an empty key marks a free entry.
struct mini_ini_config_struc {
  char key[MINI_INI_KEY_SIZE];
  char value[MINI_INI_VALUE_SIZE];
};

// `path` is a file name beside the add-on, or the file's whole path when
// `fullPath` is true.
//
// Reading empties the table and fills it from the file; a malformed or
// unfinished tail is no failure. A failed read leaves the table as it was.
bool MiniIniConfigRead(const GS::UniString& path, bool fullPath, mini_ini_config_struc* table, unsigned int count,
                       char* buffer, unsigned int bufferSize, char* message);

// Writing puts the table's used entries into the file, which afterwards holds
// exactly that text. The text goes into a new file "~<name>" beside the old one
// first and replaces it only when every byte has been written and the file is
// closed, so a failed write leaves the old file whole. A leftover entry of the
// temporary name is removed (a link is never followed); a folder there ends
// the save. Where the host's move refuses the existing file, the old file is
// removed and the move repeated; should that fail, the text stays in "~<name>".
// A name beside the add-on must be one name (no "/", not "." or "..").
bool MiniIniConfigWrite(const GS::UniString& path, bool fullPath, const mini_ini_config_struc* table,
                        unsigned int count, char* buffer, unsigned int bufferSize, char* message);
