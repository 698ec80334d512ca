// The system opener's stand-in: records what it was asked to open and opens
// nothing. Each call appends its arguments as one JSON array on a line of
// MACHINE/opened.jsonl; the machine comes from HOSTSIM_MACHINE. Arguments are
// kept byte for byte (control characters, quotes and backslashes escaped).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string JsonString(const char* text)
{
  std::string out = "\"";
  for (const char* p = text; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
  const char* machine = std::getenv("HOSTSIM_MACHINE");
  if (machine == nullptr || *machine == '\0') {
    std::fprintf(stderr, "open: HOSTSIM_MACHINE is not set\n");
    return 1;
  }
  std::string line = "[";
  for (int i = 1; i < argc; ++i) line += (i > 1 ? "," : "") + JsonString(argv[i]);
  line += "]\n";
  std::string log = std::string(machine) + "/opened.jsonl";
  int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::fprintf(stderr, "open: cannot write %s: %s\n", log.c_str(), std::strerror(errno));
    return 1;
  }
  // One write, so that the lines of several calls never mix.
  ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
  return written == static_cast<ssize_t>(line.size()) ? 0 : 1;
}
