// Helpers of the reader tests: 3DS chunks built byte by byte, the trace captured,
// temporary files, and the process locale switched for a test.
#pragma once
#include <clocale>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace readers_test {

using Bytes = std::vector<unsigned char>;

inline Bytes U8(std::uint8_t v) { return Bytes{v}; }
inline Bytes U16(std::uint16_t v) { return Bytes{std::uint8_t(v & 0xFF), std::uint8_t(v >> 8)}; }
inline Bytes U32(std::uint32_t v)
{
  return Bytes{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}
inline Bytes F32(float f)
{
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return U32(bits);
}
// A text with its zero byte.
inline Bytes Str(const std::string& s)
{
  Bytes b(s.begin(), s.end());
  b.push_back(0);
  return b;
}
inline Bytes Cat(std::initializer_list<Bytes> parts)
{
  Bytes out;
  for (const Bytes& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}
// A chunk whose length field counts its header and the given data.
inline Bytes Chunk(std::uint16_t id, std::initializer_list<Bytes> data)
{
  Bytes body = Cat(data);
  return Cat({U16(id), U32(static_cast<std::uint32_t>(body.size() + 6)), body});
}
inline Bytes Vertices(std::initializer_list<std::initializer_list<float>> points)
{
  Bytes out = U16(static_cast<std::uint16_t>(points.size()));
  for (auto p : points)
    for (float f : p) {
      Bytes b = F32(f);
      out.insert(out.end(), b.begin(), b.end());
    }
  return out;
}
inline Bytes Faces(std::initializer_list<std::initializer_list<std::uint16_t>> faces)
{
  Bytes out = U16(static_cast<std::uint16_t>(faces.size()));
  for (auto f : faces)
    for (std::uint16_t v : f) {
      Bytes b = U16(v);
      out.insert(out.end(), b.begin(), b.end());
    }
  return out;
}
inline Bytes U16List(std::initializer_list<std::uint16_t> values)
{
  Bytes out = U16(static_cast<std::uint16_t>(values.size()));
  for (std::uint16_t v : values) {
    Bytes b = U16(v);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Captures standard output for the guard's lifetime.
class CaptureStdout {
public:
  CaptureStdout() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}
  ~CaptureStdout() { std::cout.rdbuf(previous_); }
  std::string Text() const { return buffer_.str(); }
  std::vector<std::string> Lines() const
  {
    std::vector<std::string> lines;
    std::istringstream in(buffer_.str());
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

private:
  std::ostringstream buffer_;
  std::streambuf* previous_;
};

// A file in a fresh temporary folder, removed with the guard.
class TempFile {
public:
  explicit TempFile(const Bytes& content, const std::string& name = "data.bin")
  {
    char pattern[] = "/tmp/readers_test_XXXXXX";
    folder_ = mkdtemp(pattern);
    path_ = folder_ + "/" + name;
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
  }
  ~TempFile()
  {
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }
  const std::string& Path() const { return path_; }

private:
  std::string folder_;
  std::string path_;
};

// Sets the process's numeric locale for the guard's lifetime; Ok() is false when
// the machine lacks it.
class NumericLocale {
public:
  explicit NumericLocale(const char* name)
  {
    const char* now = std::setlocale(LC_ALL, nullptr);
    previous_ = now ? now : "C";
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~NumericLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  bool Ok() const { return ok_; }

private:
  std::string previous_;
  bool ok_ = false;
};

}  // namespace readers_test
