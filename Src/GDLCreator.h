// The generator of GDL library parts: one 3DS model file becomes one object in
// the folder "TOLVANE Library" of the project's embedded library, with a 3D
// script drawn from the model's triangles and materials, a parameter list, a
// 2D script that projects the model, and master and parameter scripts.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>
#include "ACAPinc.h"

struct Simple3dsScene;

// --- Vector helpers of the 3D script ---------------------------------------

// result = a - b
void SubstractVect(API_Coord3D& result, const API_Coord3D& a, const API_Coord3D& b);
// result = a x b
void CrossVect(API_Coord3D& result, const API_Coord3D& a, const API_Coord3D& b);
// Divides the vector by its length rounded to single precision.
void Normalize(API_Coord3D& v);
// The unit normal of the triangle a, b, c: (b - a) x (c - a), normalized.
void CalcNormal(API_Coord3D& normal, const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c);

// The three vertex indices of a face.
struct Triplet {
  Int32 a = 0;
  Int32 b = 0;
  Int32 c = 0;
};

// Orders triplets by their sorted values, so that a face equals every
// permutation of itself.
struct Triplet_compare {
  bool operator()(const Triplet& left, const Triplet& right) const;
};

// --- Text in generated scripts -----------------------------------------------

// The text as it may stand between two `delimiter` characters of a GDL string:
// the delimiter and every control character (line ends included) are left
// out, every other byte stays as it is. Names from files pass through here
// before they reach a script row, so that they cannot end the string or the row.
std::string GDLStringText(const std::string& text, char delimiter = '"');

// A number as "%f" writes it in the "C" locale (six decimals, a point),
// whatever the process locale; a value that is not finite is written as 0.
void AppendGDLNumber(std::string& row, double value);

// --- Article price lists -----------------------------------------------------

struct Article {
  std::string code;
  std::string name;
  Int32 quantity = 0;
  double price = 0.0;
  double price2 = 0.0;
  std::vector<std::string> lines;  // further text lines
};

// --- The generator -------------------------------------------------------------

class CGDLCreator {
public:
  // The single instance, made on first use and destroyed when the add-on is unloaded.
  static CGDLCreator* GetInstance();

  // Writes the library part for one 3DS file (see the source for the order of
  // the host calls). `libPart`: on entry only its documentation name is read; on
  // success it receives the created part's record (with the host's index) with
  // an empty location field; on failure it is left as it was. `box` (metres)
  // gives ZZYZX, A, B and the 2D offset; then the pen, fill pen, background pen,
  // fill and surface indices. 0 when the part was created and saved with all its
  // sections, else 2.
  int CreateLibpart(IO::Location file3ds, API_LibPart* libPart, API_Box3D* box, short pen, short fillPen,
                    short backPen, short fill, short surface);
  // The same from the file's scene as the caller has already read it (the
  // file itself is not read again).
  int CreateLibpart(const Simple3dsScene& scene, IO::Location file3ds, API_LibPart* libPart, API_Box3D* box,
                    short pen, short fillPen, short backPen, short fill, short surface);

  // Appends one row and the host's line end to the open section. The row and
  // its line end are cut to 994 bytes.
  void AddRow(const char* row);
  void AddRow(const std::string& row) { AddRowBytes(row.data(), row.size()); }

  // --- Sections of every generated part ---

  // The 3D script of the generator's 3DS file; materialCount receives the
  // number of the scene's materials. 0, or 2 when the file cannot be read or
  // parsed or holds more than 2 000 000 bodies (meshes times materials and
  // one) (reported; the section is then left open).
  int Create3D(int pictOffset, int& materialCount);
  // The same for a scene already in memory.
  int Create3DFromScene(const Simple3dsScene& scene, int pictOffset, int& materialCount);
  // The parameter list: 34 fixed parameters and one material parameter per
  // material. 0, or 2 when a memory handle cannot be had or the host cannot
  // build the section (reported).
  int CreateParameters(API_LibPart* libPart, int materialCount, int textCount, API_Box3D* box);
  void AddParameter(API_AddParType* par, API_AddParID type, unsigned short flags, const char* name,
                    const char* description, double value, const char* text);
  // The record gets a copy of *valueHandle, which stays the caller's. 0, or the
  // memory error of the copy.
  GSErrCode AddParameterArray(API_AddParType* par, API_AddParID type, unsigned short flags, const char* name,
                              const char* description, int dim1, int dim2, GSHandle* valueHandle);
  int Create2D(API_Box3D* box);
  int CreateMaster(API_Box3D* box);
  int CreateVL(int materialCount);

  // --- Catalogue extras (no command uses them) ---

  // One picture section: the picture's MIME text, a zero byte, the file's
  // bytes. False (and an empty section) when the file cannot be read.
  bool AddImage(int subIdent, unsigned int sectType, IO::Location file);
  // A picture of the folder "ui" beside the add-on as picture counter + 1.
  int AddUiImage(int& counter, const char* fileName);
  // The 20 pictures of the interface script, from counter + 1 on.
  int CreateImageUiList(int& counter);
  // Pictures pictOffset + 1, + 2, ... from the files; stops at the first failure.
  int CreateImageTextureList(const std::vector<std::string>& paths, int pictOffset);
  // The texture pictures of a scene, one path per material with a texture map
  // in material order: the map's file name in the model file's folder. A name
  // that is not one plain file name of that folder, or that names a symbolic
  // link, gives an empty path, which CreateImageTextureList refuses.
  static std::vector<std::string> TexturePicturePaths(const Simple3dsScene& scene, const IO::Location& modelFile);
  // The preview picture "prevpict.png" of the folder "ui".
  int CreatePrevPict();
  int CreatePR();
  int CreateUI(const GS::uchar_t* title);

  // Cuts the field that begins at `start` (up to a semicolon outside double
  // quotes) into a new text (*field, released with delete[]); returns the
  // position after the semicolon or the text's length.
  static int GetSubStr(const char* text, int start, char** field);
  // Keeps digits, commas, minus signs and points, commas turned into points.
  static void ParsePrice(char** text);
  // Keeps letters.
  static void ParseCurrency(char** text);
  // Reads the next article of a price list; false at the end of the list or
  // for an article without a price.
  bool ReadArticle(std::istream& stream, Article* article, bool readFirst);

  // --- Settings that CreateLibpart sets on every call ---
  void Set3dsLocation(const IO::Location& file3ds) { m_3dsLocation = file3ds; }
  void SetSmoothingAngle(Int32 degrees) { m_smoothingAngle = degrees; }
  void SetRemoveDuplicateFaces(bool on) { m_removeDuplicateFaces = on; }
  void SetStyle(short pen, short fillPen, short backPen, short fill, short surface);

  CGDLCreator(const CGDLCreator&) = delete;
  CGDLCreator& operator=(const CGDLCreator&) = delete;

private:
  CGDLCreator();

  int CreateLibpartFrom(const Simple3dsScene* scene, IO::Location file3ds, API_LibPart* libPart, API_Box3D* box,
                        short pen, short fillPen, short backPen, short fill, short surface);
  void AddRowBytes(const char* row, std::size_t length);
  void AddRows(const char* const* rows, std::size_t count);
  void Write3DHeader();
  int Write3DScene(const Simple3dsScene& scene, int pictOffset, int& materialCount);
  bool ReadLine(std::istream& stream);

  IO::Location m_3dsLocation;
  char m_lineBuffer[1024] = {};
  Int32 m_smoothingAngle = 45;
  bool m_removeDuplicateFaces = false;
  short m_pen = 0;
  short m_fillPen = 0;
  short m_backPen = 0;
  short m_fill = 0;
  short m_surface = 0;
};
