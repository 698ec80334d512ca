/*
 * Writes JSON text to a stream value by value, through a buffer that is emptied at about one
 * megabyte, on Flush and on destruction. The stack of levels holds one entry per open object or
 * array, and its empty flag decides whether the next item follows a comma. Value writers first
 * pass through BeforeValue, which places the separator and the indentation, or nothing right after
 * a key. The caller must pair each Begin with its End and give a Key before each object member;
 * neither is checked.
 */
#include "JsonText.hpp"

#include <charconv>
#include <cmath>

namespace hostsim {

namespace {

constexpr std::size_t kFlushSize = 1 << 20;

// Plain printable ASCII needs no escape and no check of its encoding.
bool Plain(const std::string& text)
{
  // The byte 0x7F passes too, since dump escapes it only when pure ASCII is asked for.
  for (unsigned char c : text)
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
  return true;
}

}  // namespace

// The buffer is tested once per value, so it can run past the limit; the extra 4096 bytes take
// small overruns without a reallocation.
JsonText::JsonText(std::ostream& out) : out_(out) { buffer_.reserve(kFlushSize + 4096); }

// The stream is held by reference and must outlive the writer, as the rest of the text goes out
// here.
JsonText::~JsonText() { Flush(); }

void JsonText::Flush()
{
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

void JsonText::Indent(std::size_t depth) { buffer_.append(depth, '\t'); }

void JsonText::BeforeValue()
{
  if (afterKey_) {
    afterKey_ = false;
  } else if (!levels_.empty()) {
    Level& level = levels_.back();
    // In an array, 1 and 2 come out as "[", line end, tab, "1,", line end, tab, "2". At the top
    // level there is no open level and so no separator.
    buffer_ += level.empty ? "\n" : ",\n";
    level.empty = false;
    Indent(levels_.size());
  }
  if (buffer_.size() >= kFlushSize) Flush();
}

void JsonText::Key(const std::string& name)
{
  // Needs an open object: with no level on the stack, back() is undefined.
  Level& level = levels_.back();
  buffer_ += level.empty ? "\n" : ",\n";
  level.empty = false;
  Indent(levels_.size());
  Quoted(name);
  buffer_ += ": ";
  afterKey_ = true;
}

void JsonText::BeginObject()
{
  BeforeValue();
  buffer_ += '{';
  levels_.push_back({false, true});
}

void JsonText::BeginArray()
{
  BeforeValue();
  buffer_ += '[';
  levels_.push_back({true, true});
}

void JsonText::EndObject()
{
  // The flag is read before the pop removes it. An empty object closes as "{}" on one line;
  // otherwise the brace is indented at the parent's depth.
  const bool empty = levels_.back().empty;
  levels_.pop_back();
  if (!empty) {
    buffer_ += '\n';
    Indent(levels_.size());
  }
  buffer_ += '}';
}

void JsonText::EndArray()
{
  const bool empty = levels_.back().empty;
  levels_.pop_back();
  if (!empty) {
    buffer_ += '\n';
    Indent(levels_.size());
  }
  buffer_ += ']';
}

void JsonText::Null()
{
  BeforeValue();
  buffer_ += "null";
}

void JsonText::Bool(bool value)
{
  BeforeValue();
  buffer_ += value ? "true" : "false";
}

void JsonText::Int(long long value)
{
  BeforeValue();
  // The longest 64-bit value takes 20 characters. to_chars adds no terminating zero, so the length
  // comes from the pointer it returns.
  char text[32];
  buffer_.append(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text));
}

void JsonText::UInt(unsigned long long value)
{
  BeforeValue();
  char text[32];
  buffer_.append(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text));
}

void JsonText::Double(double value)
{
  // Tested before BeforeValue, because Null calls that itself and the separator would be written
  // twice.
  if (!std::isfinite(value)) {
    Null();
    return;
  }
  BeforeValue();
  // The shortest digits that read back as the value, as dump writes them.
  char text[64];
  char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
  buffer_.append(text, static_cast<std::size_t>(end - text));
}

void JsonText::Quoted(const std::string& text)
{
  if (Plain(text)) {
    buffer_ += '"';
    buffer_ += text;
    buffer_ += '"';
  } else {
    buffer_ += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

void JsonText::String(const std::string& text)
{
  BeforeValue();
  Quoted(text);
}

void JsonText::Value(const nlohmann::json& value)
{
  switch (value.type()) {
    case nlohmann::json::value_t::object:
      BeginObject();
      for (auto it = value.begin(); it != value.end(); ++it) {
        Key(it.key());
        Value(it.value());
      }
      EndObject();
      break;
    case nlohmann::json::value_t::array:
      BeginArray();
      for (const nlohmann::json& item : value) Value(item);
      EndArray();
      break;
    case nlohmann::json::value_t::string: String(value.get_ref<const std::string&>()); break;
    case nlohmann::json::value_t::boolean: Bool(value.get<bool>()); break;
    case nlohmann::json::value_t::number_integer: Int(value.get<long long>()); break;
    case nlohmann::json::value_t::number_unsigned: UInt(value.get<unsigned long long>()); break;
    case nlohmann::json::value_t::number_float: Double(value.get<double>()); break;
    default:
      // null; the binary and discarded kinds never stand in a project.
      BeforeValue();
      buffer_ += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      break;
  }
}

// Adds no separator and leaves the levels alone.
void JsonText::Raw(const char* text) { buffer_ += text; }

}  // namespace hostsim
