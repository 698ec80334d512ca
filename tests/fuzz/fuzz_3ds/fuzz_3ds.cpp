// libFuzzer target: the 3DS scene reader over arbitrary bytes. Its trace goes to a
// sink that counts the bytes and stops the run when one input writes more than a
// bound linear in its size: a well-formed file traces each header once, and the
// reader's budgets keep any file within a few times that.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <vector>
#include "simple3ds.h"

namespace {

// Trace bytes allowed per input byte: a header of 6 bytes traces at most about 80
// bytes with what its handler adds, and the budgets let a load walk each header
// about twice.
constexpr std::size_t kTraceBytesPerByte = 100;
constexpr std::size_t kTraceBytesFixed = 4096;

class CountingSink : public std::streambuf {
public:
  std::size_t count = 0;

protected:
  int overflow(int c) override
  {
    ++count;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override
  {
    count += static_cast<std::size_t>(n);
    return n;
  }
};

CountingSink sink;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  std::cout.rdbuf(&sink);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::vector<unsigned char> bytes(data, data + size);
  sink.count = 0;
  Simple3dsScene scene;
  Simple3ds::LoadSceneFromMemory(scene, bytes);
  std::cout.flush();
  const std::size_t bound = kTraceBytesPerByte * size + kTraceBytesFixed;
  if (sink.count > bound) {
    std::fprintf(stderr, "trace of %zu bytes for an input of %zu bytes (bound %zu)\n", sink.count, size, bound);
    std::abort();
  }
  // Touch what was read, as a user of the scene would.
  std::size_t items = 0;
  for (const Simple3dsMesh& mesh : scene.meshes)
    items += mesh.vertices.size() + mesh.faces.size() + mesh.uvs.size();
  for (const Simple3dsMaterial& material : scene.materials)
    items += material.name.size() + material.texture.name.size();
  return items == static_cast<std::size_t>(-1) ? 1 : 0;
}
