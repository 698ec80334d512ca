// IO::Location and IO::Name: one local name at a time, and the refusals.
#include <string>
#include <gtest/gtest.h>
#include "FrameworkHost/Services.hpp"
#include "InputOutput/InputOutput.hpp"

namespace {

// Decodes explicitly as UTF-8, so a name with the bytes C3 B8 does not depend on the default char
// code of the host.
GS::UniString U8(const std::string& s) { return GS::UniString::FromUtf8(s); }
// Masks off the low byte, so 0x81010042 and 0x81010043 both count as location errors while
// 0x81010142 does not. The cast comes first so that the comparison is made on unsigned bits.
bool IsLocationError(GSErrCode code) { return (static_cast<UInt32>(code) & 0xFFFFFF00u) == 0x81010000u; }

class Locations : public ::testing::Test {
protected:
  // Faults set with FailLocalName are held by the host and not by the fixture, so they would
  // outlive the test without this reset.
  void TearDown() override { FrameworkHost::ResetFaults(); }
};

TEST_F(Locations, AppendToLocalAddsExactlyOneLegalName) {
  // The doubled slash, the "." and the slash at the end must all vanish, both in the text and for
  // equality.
  IO::Location folder(U8("/data//import/./"));
  EXPECT_EQ(folder.ToPath(), "/data/import");
  EXPECT_EQ(folder, IO::Location(U8("/data/import")));

  // Three dots are an ordinary name, unlike "." and "..", and a backslash is an ordinary character
  // because only "/" separates names here.
  const std::string legal[] = {"Terreng.3ds", "...", ".hidden", "Alle data.dxf", "H\xC3\xB8ydesystem", "a\\b"};
  for (const std::string& name : legal) {
    IO::Location loc = folder;
    ASSERT_EQ(loc.AppendToLocal(IO::Name(U8(name))), NoError) << name;
    EXPECT_EQ(loc.ToDisplayText().ToUtf8(), "/data/import/" + name);
    IO::Name last;
    ASSERT_EQ(loc.GetLastLocalName(&last), NoError);
    EXPECT_EQ(last.ToString().ToUtf8(), name);
  }

  // The length 3 is passed along with this array because reading up to the terminator would stop
  // after "a", which is a legal name.
  const GS::uchar_t withNul[] = {u'a', 0, u'b'};
  const GS::UniString refused[] = {U8(""), U8("."), U8(".."), U8("a/b"), U8("/"), U8("../x"),
                                   GS::UniString(withNul, 3)};
  for (const GS::UniString& name : refused) {
    IO::Location loc = folder;
    GSErrCode err = loc.AppendToLocal(IO::Name(name));
    EXPECT_TRUE(IsLocationError(err)) << name.ToUtf8() << ": " << err;
    EXPECT_EQ(loc, folder) << "a refused name leaves the location as it was";
  }

  // Root already ends in a slash, so the join must not give "//tmp". The empty location has no
  // path to add to and must refuse the name instead of becoming the relative path "x".
  IO::Location root(U8("/"));
  ASSERT_EQ(root.AppendToLocal(IO::Name("tmp")), NoError);
  EXPECT_EQ(root.ToPath(), "/tmp");
  IO::Location empty;
  EXPECT_TRUE(IsLocationError(empty.AppendToLocal(IO::Name("x"))));
  EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(Locations, LastNameOperationsAndTheirFailures) {
  IO::Location file(U8("/import/Proj/3D-modell/3ds/Veg.3ds"));
  // The two calls drop Veg.3ds and then 3ds. SetLastLocalName afterwards replaces 3D-modell and
  // does not add a level below it.
  ASSERT_EQ(file.DeleteLastLocalName(), NoError);
  ASSERT_EQ(file.DeleteLastLocalName(), NoError);
  EXPECT_EQ(file.ToPath(), "/import/Proj/3D-modell");
  ASSERT_EQ(file.SetLastLocalName(IO::Name("Other")), NoError);
  EXPECT_EQ(file.ToPath(), "/import/Proj/Other");

  IO::Location top(U8("/import"));
  ASSERT_EQ(top.DeleteLastLocalName(), NoError);
  // Deleting the only name leaves root, which is still a location. Root and the empty location
  // both lack a last name, so the loop below expects an error from both.
  EXPECT_EQ(top.ToPath(), "/");
  IO::Name name;
  for (IO::Location loc : {IO::Location(U8("/")), IO::Location()}) {
    EXPECT_TRUE(IsLocationError(loc.DeleteLastLocalName()));
    EXPECT_TRUE(IsLocationError(loc.GetLastLocalName(&name)));
  }

  // The fault is tied to one name: Vann.3ds returns exactly the injected code and leaves the
  // folder alone, while Veg.3ds is still accepted. The second fault hits a name already in a path,
  // and there both reading and deleting it must fail.
  FrameworkHost::FailLocalName("Vann.3ds", static_cast<GSErrCode>(0x81010042));
  IO::Location folder(U8("/import/Proj"));
  EXPECT_EQ(folder.AppendToLocal(IO::Name("Vann.3ds")), static_cast<GSErrCode>(0x81010042));
  EXPECT_EQ(folder.ToPath(), "/import/Proj");
  ASSERT_EQ(folder.AppendToLocal(IO::Name("Veg.3ds")), NoError);
  FrameworkHost::FailLocalName("Proj", static_cast<GSErrCode>(0x81010043));
  IO::Location project(U8("/import/Proj"));
  EXPECT_EQ(project.GetLastLocalName(&name), static_cast<GSErrCode>(0x81010043));
  EXPECT_EQ(project.DeleteLastLocalName(), static_cast<GSErrCode>(0x81010043));
}

TEST_F(Locations, TextsThatAreNoAbsolutePathGiveNoLocation) {
  // "~" is not expanded to a home folder; it is refused like the other relative texts.
  for (const char* text : {"relative/path", "./x", "~"}) {
    IO::Location loc;
    EXPECT_NE(loc.Set(U8(text)), NoError) << text;
    EXPECT_TRUE(loc.IsEmpty());
    EXPECT_FALSE(loc.IsLegalInNativeFileSystem());
  }
  // Starts from a filled location, so the empty result shows that Set cleared the old path. An
  // empty text is a valid way to do that, unlike a relative one.
  IO::Location loc(U8("/x"));
  EXPECT_EQ(loc.Set(GS::UniString()), NoError);
  EXPECT_TRUE(loc.IsEmpty());
  EXPECT_EQ(loc, IO::Location());
  EXPECT_NE(IO::Location(U8("/")), IO::Location());
}

TEST(Names, BaseAndExtension) {
  // The split is at the last dot, so delivery.v2.zip gives delivery.v2 and zip. A dot in first
  // place starts no extension, and the case of JPG is kept.
  const struct { const char* name; const char* base; const char* ext; bool has; } cases[] = {
      {"Terreng.3ds", "Terreng", "3ds", true},
      {"delivery.v2.zip", "delivery.v2", "zip", true},
      {"README", "README", "", false},
      {".profile", ".profile", "", false},
      {"ORTO_x.JPG", "ORTO_x", "JPG", true},
  };
  for (const auto& c : cases) {
    IO::Name name(c.name);
    EXPECT_EQ(name.GetBase().ToUtf8(), c.base) << c.name;
    EXPECT_EQ(name.GetExtension().ToUtf8(), c.ext) << c.name;
    EXPECT_EQ(name.HasExtension(), c.has) << c.name;
    IO::Name cut = name;
    // Deleting an extension that is not there also succeeds: README and .profile come out
    // unchanged.
    ASSERT_EQ(cut.DeleteExtension(), NoError);
    EXPECT_EQ(cut.ToString().ToUtf8(), c.base);
  }
}

}  // namespace
