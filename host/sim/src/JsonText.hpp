// JSON text written value by value, in the very layout of nlohmann's
// dump(1, '\t', false, error_handler_t::replace): the project file is written
// so without first making the whole project one JSON value, which takes many
// times the memory of the project and most of the time of a save.
#pragma once
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace hostsim {

class JsonText {
public:
  explicit JsonText(std::ostream& out);
  ~JsonText();
  JsonText(const JsonText&) = delete;
  JsonText& operator=(const JsonText&) = delete;

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The members of an object must come in the order that nlohmann's objects
  // keep: their names' bytes in ascending order.
  void Key(const std::string& name);
  void Null();
  void Bool(bool value);
  void Int(long long value);
  void UInt(unsigned long long value);
  void Double(double value);  // a value that is not finite is written as null
  void String(const std::string& text);
  void Value(const nlohmann::json& value);  // any value, as dump writes it
  void Raw(const char* text);              // outside every value
  void Flush();

private:
  struct Level {
    bool array;
    bool empty;
  };
  void BeforeValue();
  void Indent(std::size_t depth);
  void Quoted(const std::string& text);

  std::ostream& out_;
  std::string buffer_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace hostsim
