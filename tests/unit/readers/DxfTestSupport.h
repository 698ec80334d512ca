// DXF text built group by group for the DXF reader tests.
#pragma once
#include <string>
#include <vector>
#include "simpleDxf.h"

namespace readers_test {

// Builds DXF text from the inside out: G writes one pair of a code line and a value line, the
// other builders join such pairs into records, tables and sections, and Drawing adds the closing
// EOF. LoadDxf hands the text to the reader and EntityAs picks a result by index. Nothing is
// checked or escaped, so tests can also pass broken text.
inline std::string G(const std::string& code, const std::string& value) { return code + "\n" + value + "\n"; }

inline std::string Section(const std::string& name, const std::string& body)
{
  return G("0", "SECTION") + G("2", name) + body + G("0", "ENDSEC");
}

inline std::string Drawing(const std::string& sections) { return sections + G("0", "EOF"); }

inline std::string EntitiesDrawing(const std::string& body) { return Drawing(Section("ENTITIES", body)); }

inline std::string LayerTable(const std::vector<std::string>& names)
{
  // Group 70 counts the names as given, repeated ones included.
  std::string body = G("0", "TABLE") + G("2", "LAYER") + G("70", std::to_string(names.size()));
  for (const std::string& name : names)
    body += G("0", "LAYER") + G("2", name) + G("70", "0") + G("62", "7") + G("6", "CONTINUOUS");
  return body + G("0", "ENDTAB");
}

inline std::string Block(const std::string& name, const std::string& body)
{
  // The body goes between the block's own groups and ENDBLK, so it must consist of whole entities.
  return G("0", "BLOCK") + G("8", "0") + G("2", name) + G("70", "0") + G("10", "0") + G("20", "0") + G("30", "0") +
         body + G("0", "ENDBLK") + G("8", "0");
}

inline std::string InsertOf(const std::string& block, const std::string& layer = "0")
{
  return G("0", "INSERT") + G("8", layer) + G("2", block) + G("10", "1") + G("20", "2") + G("30", "0");
}

// Coordinates as texts, so that the test data never depends on the process locale.
inline std::string LineGroups(const std::string& layer, const std::string& x1, const std::string& y1,
                              const std::string& z1, const std::string& x2, const std::string& y2,
                              const std::string& z2)
{
  return G("0", "LINE") + G("8", layer) + G("10", x1) + G("20", y1) + G("30", z1) + G("11", x2) + G("21", y2) +
         G("31", z2);
}

inline bool LoadDxf(SimpleDxf::SimpleDxf& dxf, const std::string& text)
{
  // Copies byte for byte, so zero bytes and CRs reach the reader.
  return dxf.LoadSceneFromMemory(std::vector<unsigned char>(text.begin(), text.end()));
}

template <class T>
T* EntityAs(const SimpleDxf::SimpleDxf& dxf, std::size_t index)
{
  // An index out of range and an entity of another type both give null.
  return index < dxf.entities.size() ? dynamic_cast<T*>(dxf.entities[index]) : nullptr;
}

}  // namespace readers_test
