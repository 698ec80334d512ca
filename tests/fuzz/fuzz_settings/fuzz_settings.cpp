// libFuzzer target: the mini-INI reader and the import settings store over
// arbitrary settings files. For a text without zero bytes, what the reader
// stores the writer writes and the reader reads back unchanged. (The fields are
// NUL-terminated, so an item with a zero byte in it is stored cut short.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "ACAPinc.h"
#include "MiniIni.h"
#include "terrain_import_ini.h"

// The kit's add-on record names the four entry points; this program is no add-on.
extern "C" {
API_AddonType CheckEnvironment(API_EnvirParams*) { return APIAddon_DontRegister; }
GSErrCode RegisterInterface(void) { return NoError; }
GSErrCode Initialize(void) { return NoError; }
GSErrCode FreeData(void) { return NoError; }
}

namespace {

constexpr unsigned int kCount = 8;
constexpr unsigned int kBufferSize = 1 << 20;

struct Work {
  std::string file;
  std::string copy;
  std::unique_ptr<char[]> buffer{new char[kBufferSize]};
  std::unique_ptr<mini_ini_config_struc[]> table{new mini_ini_config_struc[kCount]};
  std::unique_ptr<mini_ini_config_struc[]> again{new mini_ini_config_struc[kCount]};
  std::unique_ptr<terrain_import_ini> store{new terrain_import_ini};
  char message[MINI_INI_MESSAGE_SIZE];

  Work()
  {
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/fuzz-settings-" +
                             std::to_string(static_cast<long>(::getpid()));
    file = base + ".txt";
    copy = base + "-copy.txt";
  }
  ~Work()
  {
    std::remove(file.c_str());
    std::remove(copy.c_str());
  }
};

Work& TheWork()
{
  static Work work;
  return work;
}

bool Terminated(const char* text, std::size_t size)
{
  return std::memchr(text, '\0', size) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  Work& w = TheWork();
  if (FILE* f = std::fopen(w.file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  const GS::UniString path = GS::UniString(w.file.c_str(), CC_UTF8);

  const bool text = std::memchr(data, '\0', size) == nullptr;
  if (MiniIniConfigRead(path, true, w.table.get(), kCount, w.buffer.get(), kBufferSize, w.message)) {
    unsigned int used = 0;
    for (; used < kCount && w.table[used].key[0] != '\0'; ++used) {
      if (!Terminated(w.table[used].key, MINI_INI_KEY_SIZE) || !Terminated(w.table[used].value, MINI_INI_VALUE_SIZE) ||
          (text && w.table[used].value[0] == '\0'))
        std::abort();
    }
    const GS::UniString copy = GS::UniString(w.copy.c_str(), CC_UTF8);
    if (!MiniIniConfigWrite(copy, true, w.table.get(), kCount, w.buffer.get(), kBufferSize, w.message))
      std::abort();
    if (text && used > 0) {
      if (!MiniIniConfigRead(copy, true, w.again.get(), kCount, w.buffer.get(), kBufferSize, w.message))
        std::abort();
      for (unsigned int i = 0; i < used; ++i)
        if (std::strcmp(w.table[i].key, w.again[i].key) != 0 || std::strcmp(w.table[i].value, w.again[i].value) != 0)
          std::abort();
    }
  } else if (!Terminated(w.message, MINI_INI_MESSAGE_SIZE) || w.message[0] == '\0') {
    std::abort();
  }

  // The store reads every number and the folder of the same file.
  if (w.store->init_loader(path, true)) {
    if (!Terminated(w.store->folder_utf8, sizeof w.store->folder_utf8))
      std::abort();
    if (w.store->user_import_folder.ToUtf8().size() > TERRAIN_IMPORT_FOLDER_MAX_BYTES * 3)
      std::abort();
  }
  return 0;
}
