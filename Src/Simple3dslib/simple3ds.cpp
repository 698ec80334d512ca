/*
 * Loads a 3DS scene from bytes or from a file: both entry points build a Reader and hand it to one
 * shared routine, which picks the handler by the id of the chunk at position 0. Standard
 * exceptions thrown on the way become a trace and a false result.
 */
#include "simple3ds.h"

#include <exception>
#include <fstream>
#include <iostream>
#include "reader.h"

namespace {

// Positions are 32-bit: larger data cannot be walked without wrapping.
constexpr std::uint64_t kMaxDataSize = 0xFFFFFFFFull;

bool LoadScene(Simple3dsScene& scene, Reader& reader)
{
  if (reader.DataSize() > kMaxDataSize)
    return false;
  Chunk top;
  // A first chunk that cannot be read, or one with another id, still counts as success; no handler
  // runs then.
  if (!reader.ReadChunk(top, 0))
    return true;
  if (top.id == 0x3D3D)
    return reader.Read_MDATA(scene, top);
  if (top.id == 0x4D4D)
    return reader.Read_M3DMAGIC(scene, top);
  return true;
}

bool TraceException(const std::exception& e)
{
  std::cout << "Exception!" << std::endl;
  std::cout << e.what() << std::endl;
  return false;
}

}  // namespace

bool operator==(const Simple3dsVertex& left, const Simple3dsVertex& right)
{
  return left.x == right.x && left.y == right.y && left.z == right.z;
}

namespace Simple3ds {

bool LoadSceneFromMemory(Simple3dsScene& scene, const std::vector<unsigned char>& bytes)
{
  try {
    Reader reader(bytes);
    return LoadScene(scene, reader);
  } catch (const std::exception& e) {
    return TraceException(e);
  }
}

bool LoadSceneFromFile(Simple3dsScene& scene, const char* path)
{
  try {
    std::ifstream stream(path, std::ios::in | std::ios::binary);
    if (!stream.is_open()) {
      std::cout << "Could not open: " << path << std::endl;
      return false;
    }
    std::cout << "File name: " << path << std::endl;
    // The inner scope destroys the Reader before the stream it was built on is closed.
    bool ok = false;
    {
      Reader reader(stream);
      ok = LoadScene(scene, reader);
    }
    stream.close();
    return ok;
  } catch (const std::exception& e) {
    return TraceException(e);
  }
}

}  // namespace Simple3ds
