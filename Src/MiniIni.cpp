#include "MiniIni.h"

#include <cstring>

#include "ACAPinc.h"
#include "GSErrorCodes.h"
#include "InputOutput/InputOutput.hpp"
#include "LocalName.h"
#include "NumText.h"

namespace {

constexpr const char* kReadPrefix = "MiniIniConfigRead# ";
constexpr const char* kWritePrefix = "MiniIniConfigWrite# ";
constexpr std::size_t kMaxKey = MINI_INI_KEY_SIZE - 1;
constexpr std::size_t kMaxValue = MINI_INI_VALUE_SIZE - 1;

// "<prefix><step> *code:name:description*"
void CodeMessage(char* message, const char* prefix, const char* step, GSErrCode code)
{
  StrFormatInto(message, MINI_INI_MESSAGE_SIZE, "%s%s *%d:%s:%s*", prefix, step, static_cast<int>(code),
                GetGSErrName(code), GetGSErrDetail(code));
}

void TextMessage(char* message, const char* prefix, const char* text)
{
  StrFormatInto(message, MINI_INI_MESSAGE_SIZE, "%s%s", prefix, text);
}

// The file's location: the whole path, or the name in the folder that holds the add-on.
bool ResolveLocation(const GS::UniString& path, bool fullPath, IO::Location* location, char* message,
                     const char* prefix)
{
  if (fullPath) {
    *location = IO::Location(path);
    return true;
  }
  GSErrCode err = ACAPI_GetOwnLocation(location);
  if (err != NoError) {
    CodeMessage(message, prefix, "query IO::FileSystem::ApplicationFilePath", err);
    return false;
  }
  err = location->DeleteLastLocalName();
  if (err != NoError) {
    CodeMessage(message, prefix, "query IO::FileSystem::ApplicationFolder", err);
    return false;
  }
  // One name beside the add-on, checked here and not left to the host's layer.
  err = IsOneLocalName(path) ? location->AppendToLocal(IO::Name(path)) : IO::IllegalLocalName;
  if (err != NoError) {
    CodeMessage(message, prefix, "IO::FileSystem::ApplicationFolder + path3", err);
    return false;
  }
  return true;
}

// "<prefix><step> "<path>" *code:name:description*"
void PathMessage(char* message, const char* step, const IO::Location& location, GSErrCode code)
{
  StrFormatInto(message, MINI_INI_MESSAGE_SIZE, "%s%s \"%s\" *%d:%s:%s*", kWritePrefix, step,
                location.ToDisplayText().ToUtf8().c_str(), static_cast<int>(code), GetGSErrName(code),
                GetGSErrDetail(code));
}

// Removes a leftover entry of the temporary name (a file, or a link, which is
// not followed). A folder there is no leftover of ours: the save ends.
bool ClearTemporary(const IO::Location& temporary, char* message)
{
  if (!IO::fileSystem.Exists(temporary))
    return true;
  if (!IO::fileSystem.IsLink(temporary) && IO::fileSystem.IsFolder(temporary)) {
    StrFormatInto(message, MINI_INI_MESSAGE_SIZE, "%sa folder takes the temporary file's name: \"%s\"", kWritePrefix,
                  temporary.ToDisplayText().ToUtf8().c_str());
    return false;
  }
  const GSErrCode err = IO::fileSystem.Delete(temporary);
  if (err != NoError) {
    PathMessage(message, "IO::FileSystem::Delete", temporary, err);
    return false;
  }
  return true;
}

// Gives the new file the file's name. A host may refuse to move onto an
// existing file: then the old file is removed and the move repeated. Once the
// old file is gone the new one is kept, under its temporary name, whatever
// happens.
bool MoveIntoPlace(const IO::Location& newFile, const IO::Location& file, char* message)
{
  GSErrCode err = IO::fileSystem.Move(newFile, file);
  if (err == NoError)
    return true;
  if (!IO::fileSystem.Exists(file)) {
    IO::fileSystem.Delete(newFile);
    CodeMessage(message, kWritePrefix, "IO::FileSystem::Move", err);
    return false;
  }
  if (!IO::fileSystem.IsLink(file) && IO::fileSystem.IsFolder(file)) {
    IO::fileSystem.Delete(newFile);
    StrFormatInto(message, MINI_INI_MESSAGE_SIZE, "%sa folder takes the file's name: \"%s\"", kWritePrefix,
                  file.ToDisplayText().ToUtf8().c_str());
    return false;
  }
  err = IO::fileSystem.Delete(file);
  if (err != NoError) {
    IO::fileSystem.Delete(newFile);
    PathMessage(message, "IO::FileSystem::Delete", file, err);
    return false;
  }
  err = IO::fileSystem.Move(newFile, file);
  if (err != NoError) {
    StrFormatInto(message, MINI_INI_MESSAGE_SIZE, "%sIO::FileSystem::Move *%d:%s:%s*, the text is kept in \"%s\"",
                  kWritePrefix, static_cast<int>(err), GetGSErrName(err), GetGSErrDetail(err),
                  newFile.ToDisplayText().ToUtf8().c_str());
    return false;
  }
  return true;
}

// Stores the items of buffer[0, length) into the table, in file order.
void ScanItems(const char* buffer, std::size_t length, mini_ini_config_struc* table, unsigned int count)
{
  unsigned int stored = 0;
  std::size_t i = 0;
  while (i < length) {
    if (buffer[i] != '[') {
      ++i;
      continue;
    }
    if (i + 1 >= length)
      return;
    // The key runs to the first "=" wherever it stands, over "]", "[" and line ends.
    const char* equals = static_cast<const char*>(std::memchr(buffer + i + 1, '=', length - i - 1));
    if (equals == nullptr)
      return;
    const std::size_t e = static_cast<std::size_t>(equals - buffer);
    if (e + 1 >= length)
      return;
    const char* close = static_cast<const char*>(std::memchr(buffer + e + 1, ']', length - e - 1));
    if (close == nullptr)
      return;
    const std::size_t c = static_cast<std::size_t>(close - buffer);

    const std::size_t keyLength = e - i - 1;
    const std::size_t valueLength = c - e - 1;
    if (keyLength >= 1 && keyLength <= kMaxKey && valueLength >= 1 && valueLength <= kMaxValue) {
      mini_ini_config_struc& entry = table[stored];
      std::memcpy(entry.key, buffer + i + 1, keyLength);
      entry.key[keyLength] = '\0';
      std::memcpy(entry.value, buffer + e + 1, valueLength);
      entry.value[valueLength] = '\0';
      if (++stored == count)
        return;
    }
    i = c;
  }
}

}  // namespace

bool MiniIniConfigRead(const GS::UniString& path, bool fullPath, mini_ini_config_struc* table, unsigned int count,
                       char* buffer, unsigned int bufferSize, char* message)
{
  message[0] = '\0';
  IO::Location location;
  if (!ResolveLocation(path, fullPath, &location, message, kReadPrefix))
    return false;

  IO::File file(location, IO::File::Fail);
  UInt64 length = 0;
  GSErrCode err = file.GetDataLength(&length);
  if (err != NoError) {
    CodeMessage(message, kReadPrefix, "IO::File::GetDataLength", err);
    return false;
  }
  if (length == 0 || length > bufferSize) {
    StrFormatInto(message, MINI_INI_MESSAGE_SIZE, "%sIO::File::GetDataLength - Illegal file length (%lld bytes)",
                  kReadPrefix, static_cast<long long>(length));
    return false;
  }
  err = file.Open(IO::File::ReadMode);
  if (err != NoError) {
    CodeMessage(message, kReadPrefix, "IO::File::Open", err);
    return false;
  }
  USize read = 0;
  err = file.ReadBin(buffer, static_cast<USize>(length), &read);
  file.Close();
  if (err != NoError) {
    CodeMessage(message, kReadPrefix, "IO::File::ReadBin", err);
    return false;
  }
  if (read != length) {
    StrFormatInto(message, MINI_INI_MESSAGE_SIZE, "%sIO::File::ReadBin, file length: %lld bytes, input data: %lld bytes",
                  kReadPrefix, static_cast<long long>(length), static_cast<long long>(read));
    return false;
  }

  for (unsigned int i = 0; i < count; ++i) {
    table[i].key[0] = '\0';
    table[i].value[0] = '\0';
  }
  ScanItems(buffer, static_cast<std::size_t>(length), table, count);
  return true;
}

bool MiniIniConfigWrite(const GS::UniString& path, bool fullPath, const mini_ini_config_struc* table,
                        unsigned int count, char* buffer, unsigned int bufferSize, char* message)
{
  message[0] = '\0';
  if (bufferSize == 0) {
    TextMessage(message, kWritePrefix, "output buffer has zero length");
    return false;
  }

  // The whole text must stay shorter than the buffer.
  UInt64 length = 0;
  for (unsigned int i = 0; i < count; ++i) {
    const mini_ini_config_struc& entry = table[i];
    if (entry.key[0] == '\0')
      continue;
    const std::size_t keyLength = strnlen(entry.key, kMaxKey);
    const std::size_t valueLength = strnlen(entry.value, kMaxValue);
    const UInt64 itemLength = keyLength + valueLength + 5;  // "[", "=", "]", CR, LF
    if (length + itemLength >= bufferSize) {
      TextMessage(message, kWritePrefix, "output buffer is not large enough to process data");
      return false;
    }
    char* out = buffer + length;
    *out++ = '[';
    std::memcpy(out, entry.key, keyLength);
    out += keyLength;
    *out++ = '=';
    std::memcpy(out, entry.value, valueLength);
    out += valueLength;
    *out++ = ']';
    *out++ = '\r';
    *out++ = '\n';
    length += itemLength;
  }

  IO::Location location;
  if (!ResolveLocation(path, fullPath, &location, message, kWritePrefix))
    return false;

  // The text goes into "~<name>" beside the file and replaces the file only
  // once every byte of it is written: writing in place would lose the old
  // settings if the process died or the disk filled half-way.
  IO::Location newLocation = location;
  IO::Name name;
  GSErrCode err = location.GetLastLocalName(&name);
  if (err == NoError)
    err = newLocation.SetLastLocalName(IO::Name(GS::UniString("~", CC_UTF8) + name.ToString()));
  if (err != NoError) {
    CodeMessage(message, kWritePrefix, "IO::File::Open", err);
    return false;
  }
  if (!ClearTemporary(newLocation, message))
    return false;

  // A new file, never an entry that appeared meanwhile (a link is not followed).
  IO::File file(newLocation, IO::File::Ignore);
  err = file.Open(IO::File::WriteNewMode);
  if (err != NoError) {
    CodeMessage(message, kWritePrefix, "IO::File::Open", err);
    return false;
  }
  USize written = 0;
  err = file.WriteBin(buffer, static_cast<USize>(length), &written);
  if (err != NoError || written != length) {
    file.Close();
    IO::fileSystem.Delete(newLocation);
    if (err != NoError)
      CodeMessage(message, kWritePrefix, "IO::File::WriteBin", err);
    else
      StrFormatInto(message, MINI_INI_MESSAGE_SIZE,
                    "%sIO::File::WriteBin, file length: %lld bytes, output data: %lld bytes", kWritePrefix,
                    static_cast<long long>(written), static_cast<long long>(length));
    return false;
  }
  // A failed close may have lost bytes: the old file stays.
  err = file.Close();
  if (err != NoError) {
    IO::fileSystem.Delete(newLocation);
    CodeMessage(message, kWritePrefix, "IO::File::Close", err);
    return false;
  }
  return MoveIntoPlace(newLocation, location, message);
  return true;
}
