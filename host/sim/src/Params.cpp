/*
 * Converts parameter lists between records in a memory handle, a vector of Parameter and JSON. The
 * vector is the middle form: each conversion starts or ends there, so handle to JSON takes two
 * steps. An array parameter's record holds a second handle with the values, which the record owns.
 * Code that replaces or frees records must therefore kill those inner handles first, while the
 * records can still be read.
 */
#include "Params.hpp"

#include <cmath>
#include <cstring>
#include "Text.hpp"

using nlohmann::json;

namespace hostsim {

namespace {

// Every type other than APIParT_CString is handled as a double in this code, whatever its number.
bool IsTextType(Int32 type) { return type == APIParT_CString; }

// Array texts lie back to back, each ended by a zero unit: the five units a, b, 0, c, 0 with count
// 2 give "ab" and "c". A tail without its zero is dropped, and a count of zero or less gives no
// texts.
std::vector<std::string> TextsFromArray(GSConstHandle array, Int32 count)
{
  std::vector<std::string> texts;
  if (array == nullptr || *array == nullptr) return texts;
  std::size_t units = static_cast<std::size_t>(BMGetHandleSize(array)) / sizeof(GS::uchar_t);
  const GS::uchar_t* data = reinterpret_cast<const GS::uchar_t*>(*array);
  std::size_t start = 0;
  for (std::size_t i = 0; i < units && static_cast<Int32>(texts.size()) < count; ++i) {
    if (data[i] == 0) {
      texts.push_back(GS::UniString(data + start, static_cast<USize>(i - start)).ToUtf8());
      start = i + 1;
    }
  }
  return texts;
}

std::vector<double> NumbersFromArray(GSConstHandle array, Int32 count)
{
  std::vector<double> numbers;
  if (array == nullptr || *array == nullptr) return numbers;
  std::size_t n = static_cast<std::size_t>(BMGetHandleSize(array)) / sizeof(double);
  // The smaller of the stored and the declared number wins, so reading never passes the end of the
  // handle. A negative count is raised to 0 before the cast, which would otherwise make it huge.
  n = std::min<std::size_t>(n, static_cast<std::size_t>(std::max<Int32>(count, 0)));
  const double* data = reinterpret_cast<const double*>(*array);
  numbers.assign(data, data + n);
  return numbers;
}

// Writes the layout that TextsFromArray and NumbersFromArray read. The new handle belongs to the
// caller; null means the allocation failed.
GSHandle ArrayHandle(const Parameter& p)
{
  std::vector<char> bytes;
  if (IsTextType(p.type)) {
    for (const std::string& text : p.texts) {
      GS::UniString uni = GS::UniString::FromUtf8(text);
      const char* units = reinterpret_cast<const char*>(uni.ToUStr());
      // The extra unit copies the terminating zero, which is what separates one text from the
      // next; "ab" takes three units.
      bytes.insert(bytes.end(), units, units + (uni.GetLength() + 1) * sizeof(GS::uchar_t));
    }
  } else {
    const char* data = reinterpret_cast<const char*>(p.numbers.data());
    bytes.insert(bytes.end(), data, data + p.numbers.size() * sizeof(double));
  }
  GSHandle handle = BMAllocateHandle(static_cast<GSSize>(bytes.size()), ALLOCATE_CLEAR, 0);
  if (handle != nullptr && !bytes.empty()) std::memcpy(*handle, bytes.data(), bytes.size());
  return handle;
}

// The record takes over the array handle rather than copying it, so the caller must not free it
// afterwards.
void FillRecord(const Parameter& p, Int32 index, GSHandle array, API_AddParType* r)
{
  // The record may be reused memory from a resized handle, so it is cleared before the fields are
  // filled.
  std::memset(r, 0, sizeof *r);
  r->typeID = static_cast<API_AddParID>(p.type);
  r->typeMod = p.typeMod;
  StringToCharField(p.name, r->name, sizeof r->name);
  Utf8ToUtf16Field(p.description, r->uDescname, API_UniLongNameLen);
  r->flags = p.flags;
  r->index = index;
  r->dim1 = p.dim1;
  r->dim2 = p.dim2;
  if (p.typeMod == API_ParArray)
    r->value.array = array;
  else if (IsTextType(p.type))
    Utf8ToUtf16Field(p.text, r->value.uStr, API_UniLongNameLen);
  else
    r->value.real = p.number;
}

// JSON has no NaN or infinity, so these become null. ParamsFromJson reads null back as NaN, which
// means an infinity does not survive the round trip.
json Num(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

}  // namespace

// Copies all values, array contents included, so the result does not depend on the handle, which
// stays with the caller. A null or empty handle gives an empty list.
std::vector<Parameter> ParamsFromHandle(API_AddParType** handle)
{
  std::vector<Parameter> params;
  if (handle == nullptr || *handle == nullptr) return params;
  std::size_t count = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle))) /
                      sizeof(API_AddParType);
  for (std::size_t i = 0; i < count; ++i) {
    const API_AddParType& r = (*handle)[i];
    Parameter p;
    p.name = CharFieldToString(r.name, sizeof r.name);
    p.type = r.typeID;
    p.typeMod = r.typeMod;
    p.flags = r.flags;
    p.dim1 = r.dim1;
    p.dim2 = r.dim2;
    p.description = Utf16FieldToUtf8(r.uDescname, API_UniLongNameLen);
    if (r.typeMod == API_ParArray) {
      // A second dimension of 0 counts as one: 3 by 0 gives 3 values, 3 by 2 gives 6. A negative
      // first dimension gives none.
      Int32 n = std::max<Int32>(r.dim1, 0) * std::max<Int32>(r.dim2, 1);
      GSConstHandle array = reinterpret_cast<GSConstHandle>(r.value.array);
      if (IsTextType(r.typeID)) p.texts = TextsFromArray(array, n);
      else p.numbers = NumbersFromArray(array, n);
    } else if (IsTextType(r.typeID)) {
      p.text = Utf16FieldToUtf8(r.value.uStr, API_UniLongNameLen);
    } else {
      p.number = r.value.real;
    }
    params.push_back(std::move(p));
  }
  return params;
}

API_AddParType** ParamsToHandle(const std::vector<Parameter>& params, API_AddParType** existing)
{
  // There is one slot for each parameter, null where it is not an array, so the same index serves
  // both lists. All arrays are allocated before the existing handle is touched, and a failure
  // among them leaves it as it was.
  std::vector<GSHandle> arrays(params.size(), nullptr);
  auto freeArrays = [&arrays]() {
    for (GSHandle& h : arrays) BMKillHandle(&h);
  };
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].typeMod != API_ParArray) continue;
    arrays[i] = ArrayHandle(params[i]);
    if (arrays[i] == nullptr) {
      freeArrays();
      return nullptr;
    }
  }
  GSSize size = static_cast<GSSize>(params.size() * sizeof(API_AddParType));
  GSHandle handle = reinterpret_cast<GSHandle>(existing);
  if (handle != nullptr) {
    // The old records' array values go with the old contents.
    if (*handle != nullptr) {
      API_AddParType* old = reinterpret_cast<API_AddParType*>(*handle);
      std::size_t oldCount = static_cast<std::size_t>(BMGetHandleSize(handle)) / sizeof(API_AddParType);
      // The value is a handle just in array records; in others the same member holds a number or
      // text and must not be killed.
      for (std::size_t i = 0; i < oldCount; ++i)
        if (old[i].typeMod == API_ParArray) BMKillHandle(&old[i].value.array);
    }
    GSHandle resized = BMReallocHandle(handle, size, 0, 0);
    if (resized == nullptr) {
      freeArrays();
      return nullptr;
    }
    // Callers have to go on with the returned handle, not with the one they passed in.
    handle = resized;
  } else {
    handle = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    if (handle == nullptr) {
      freeArrays();
      return nullptr;
    }
  }
  API_AddParType* records = reinterpret_cast<API_AddParType*>(*handle);
  // Record indexes start at 1, so params[0] is written with index 1.
  for (std::size_t i = 0; i < params.size(); ++i)
    FillRecord(params[i], static_cast<Int32>(i + 1), arrays[i], &records[i]);
  return reinterpret_cast<API_AddParType**>(handle);
}

void DisposeParamHandle(API_AddParType*** handle)
{
  if (handle == nullptr || *handle == nullptr) return;
  API_AddParType** records = *handle;
  if (*records != nullptr) {
    std::size_t count = static_cast<std::size_t>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(records))) /
                        sizeof(API_AddParType);
    // The inner handles go before the record handle, since their addresses are stored in it.
    for (std::size_t i = 0; i < count; ++i)
      if ((*records)[i].typeMod == API_ParArray) BMKillHandle(&(*records)[i].value.array);
  }
  GSHandle h = reinterpret_cast<GSHandle>(records);
  BMKillHandle(&h);
  *handle = nullptr;
}

json ParamsToJson(const std::vector<Parameter>& params)
{
  json list = json::array();
  for (const Parameter& p : params) {
    json j = {{"name", p.name}, {"type", p.type}, {"flags", p.flags}, {"description", p.description}};
    // The presence of "array" marks an array parameter; typeMod itself is not written, and
    // ParamsFromJson sets it from that key.
    if (p.typeMod == API_ParArray) {
      j["array"] = json::array({p.dim1, p.dim2});
      if (IsTextType(p.type)) j["values"] = p.texts;
      else {
        json values = json::array();
        for (double v : p.numbers) values.push_back(Num(v));
        j["values"] = values;
      }
    } else if (IsTextType(p.type)) {
      j["value"] = p.text;
    } else {
      j["value"] = Num(p.number);
    }
    list.push_back(j);
  }
  return list;
}

// The list is built aside and moved into *params at the end, so a false result leaves the caller's
// list unchanged.
bool ParamsFromJson(const json& list, std::vector<Parameter>* params)
{
  if (!list.is_array()) return false;
  std::vector<Parameter> out;
  for (const json& j : list) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("type") ||
        !j["type"].is_number_integer())
      return false;
    Parameter p;
    p.name = j["name"].get<std::string>();
    p.type = j["type"].get<Int32>();
    p.flags = static_cast<UInt16>(j.value("flags", 0));
    p.description = j.value("description", std::string());
    if (j.contains("array")) {
      const json& dims = j["array"];
      if (!dims.is_array() || dims.size() != 2 || !dims[0].is_number_integer() || !dims[1].is_number_integer())
        return false;
      p.typeMod = API_ParArray;
      p.dim1 = dims[0].get<Int32>();
      p.dim2 = dims[1].get<Int32>();
      const json values = j.value("values", json::array());
      if (!values.is_array()) return false;
      for (const json& v : values) {
        // An element of the wrong kind is kept as an empty text or NaN so that later ones hold
        // their positions: 1, "x", 3 becomes 1, NaN, 3.
        if (IsTextType(p.type)) p.texts.push_back(v.is_string() ? v.get<std::string>() : std::string());
        else p.numbers.push_back(v.is_number() ? v.get<double>() : std::nan(""));
      }
    } else if (IsTextType(p.type)) {
      const json value = j.value("value", json(""));
      p.text = value.is_string() ? value.get<std::string>() : std::string();
    } else {
      const json value = j.value("value", json(0));
      // A missing value gives 0, true gives 1, and null or a text gives NaN.
      p.number = value.is_number() ? value.get<double>() : (value.is_boolean() ? (value.get<bool>() ? 1.0 : 0.0) : std::nan(""));
    }
    out.push_back(std::move(p));
  }
  *params = std::move(out);
  return true;
}

}  // namespace hostsim
