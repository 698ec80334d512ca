// Elements: the host's defaults, creation checked against the project, what
// the project keeps of an element, the change of defaults, memo release.
#include <cmath>
#include <set>
#include "FrameworkHost/Services.hpp"
#include "HostTestSupport.hpp"

using namespace hostsim_test;

namespace {

// Takes elements through the simulated host's calls: defaults are read, a field or a memo list is
// changed, the element is created inside an undo step, and the project's stored copy is compared
// with what went in. Memo handles belong to the test, which disposes them after the call; the
// project keeps its own copy. Creation outside an undo step is refused, so the tests wrap it in
// Undoable or in a named command.
class HostElements : public tolvane_test::TestHost {};

// The types whose defaults are tested. The length of this list is also the number of different
// pens expected below, so a type added here needs a default pen that no other type uses.
const API_ElemTypeID kCreatable[] = {API_ObjectID, API_MeshID, API_TextID, API_LineID, API_PolyLineID, API_ArcID, API_CircleID};

TEST_F(HostElements, EveryTypeHasDefaultsOfItsOwn)
{
  // A set drops duplicates, so its size equals the number of types only if no two of them share a
  // default pen.
  std::set<Int32> pens;
  for (API_ElemTypeID type : kCreatable) {
    API_ElementMemo memo = {};
    API_Element e = Defaults(type, &memo);
    EXPECT_EQ(e.header.typeID, type);
    EXPECT_EQ(e.object.sectType, type) << "the type again right after the header";
    EXPECT_NE(Project().FindAttribute(API_LayerID, e.header.layer), nullptr);
    pens.insert(type == API_MeshID ? e.mesh.contPen : e.line.pen);   // the first setting of every other record is its pen
    EXPECT_EQ(memo.params != nullptr, type == API_ObjectID) << "objects bring their default parameters";
    // Released in each round, because the object's round brings a parameter handle that the next
    // round's fresh memo would lose.
    ACAPI_DisposeElemMemoHdls(&memo);
  }
  EXPECT_EQ(pens.size(), std::size(kCreatable));
  API_Element unknown = {};
  unknown.header.typeID = API_WallID;
  EXPECT_EQ(ACAPI_Element_GetDefaults(&unknown, nullptr), APIERR_BADID);
  // The same request succeeded in the loop above; with the fault set it fails, which lets a test
  // reach a caller's error path.
  Faults().Set("get-defaults@6", APIERR_GENERAL);
  API_Element object = {};
  object.header.typeID = API_ObjectID;
  EXPECT_EQ(ACAPI_Element_GetDefaults(&object, nullptr), APIERR_GENERAL);
}

TEST_F(HostElements, CreationIsCheckedAgainstTheProject)
{
  struct Case {
    const char* what;
    API_ElemTypeID type;
    // Runs after the defaults are loaded, so a case names only the field it is about.
    std::function<void(API_Element&)> change;
    bool inUndoStep;
    GSErrCode expected;
  };
  // Only the first case is expected to succeed, which is why the project holds exactly one element
  // after the loop.
  const Case cases[] = {
      {"a line", API_LineID, [](API_Element& e) { e.line.endC = {1, 1}; }, true, NoError},
      {"outside an undo step", API_LineID, [](API_Element&) {}, false, APIERR_NEEDSUNDOSCOPE},
      {"a layer that does not exist", API_LineID, [](API_Element& e) { e.header.layer = 99; }, true, APIERR_BADINDEX},
      {"layer 0", API_CircleID, [](API_Element& e) { e.header.layer = 0; }, true, APIERR_BADINDEX},
      {"a coordinate that is no number", API_LineID, [](API_Element& e) { e.line.begC.x = std::nan(""); }, true, APIERR_BADPARS},
      {"an infinite radius", API_CircleID, [](API_Element& e) { e.circle.r = INFINITY; }, true, APIERR_BADPARS},
      {"a circle without radius", API_CircleID, [](API_Element& e) { e.circle.r = 0; }, true, APIERR_BADPARS},
      {"an object without library part", API_ObjectID, [](API_Element&) {}, true, APIERR_BADPARS},
      {"an object of an unknown part", API_ObjectID, [](API_Element& e) { e.object.libInd = 4711; }, true, APIERR_BADPARS},
      {"a text without content", API_TextID, [](API_Element&) {}, true, APIERR_BADPARS},
      {"a type the host cannot make", API_WallID, [](API_Element&) {}, true, APIERR_BADELEMENTTYPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    API_Element e = {};
    e.header.typeID = c.type;
    // The result is ignored because a wall has no defaults and gets an error here. The type is set
    // again afterwards, so the creation sees the wall whatever this call left in the record.
    ACAPI_Element_GetDefaults(&e, nullptr);
    e.header.typeID = c.type;
    c.change(e);
    // No memo is passed, and that is what makes the text case one without content.
    auto create = [&e] { return ACAPI_Element_Create(&e, nullptr); };
    EXPECT_EQ(c.inUndoStep ? Undoable(create) : create(), c.expected);
  }
  EXPECT_EQ(Project().elements.size(), 1u);
}

TEST_F(HostElements, ThePolylineKeepsItsSettingsMemoAndUndoStepAcrossRuns)
{
  API_ElementMemo memo = {};
  API_Element e = Defaults(API_PolyLineID, &memo);
  // Remembered now, to show later that a setting the test never touched is stored with the
  // element.
  const Int16 defaultPen = e.polyLine.pen;
  e.header.layer = 1;
  // Three points, one subpolygon, no arcs. Points count from 1, so the list below has four entries
  // with slot 0 as filler, and the ends {0, 3} say that the single subpolygon stops at point 3.
  e.polyLine.poly = {3, 1, 0};
  memo.coords = Handle(std::vector<API_Coord>{{0, 0}, {1, 2}, {3, 4}, {5, 6.25}});
  memo.pends = Handle(std::vector<Int32>{0, 3});
  memo.parcs = Handle(std::vector<API_PolyArc>{});
  ASSERT_EQ(ACAPI_CallUndoableCommand("Placing TOLVANE elements", [&] { return ACAPI_Element_Create(&e, &memo); }), NoError);
  EXPECT_NE(e.header.guid, APINULLGuid);
  // Disposed before the project is looked at, so the lists found there cannot be the test's own
  // handles.
  ACAPI_DisposeElemMemoHdls(&memo);
  EXPECT_EQ(memo.coords, nullptr);

  Restart();
  ASSERT_EQ(Project().elements.size(), 1u);
  const hostsim::StoredElement& stored = Project().elements[0];
  EXPECT_EQ(stored.record.header.guid, e.header.guid);
  EXPECT_EQ(stored.record.polyLine.pen, defaultPen);
  EXPECT_EQ(stored.record.polyLine.poly.nCoords, 3);
  ASSERT_TRUE(stored.memo.coords.has_value());
  EXPECT_EQ(stored.memo.coords->size(), 4u);
  // Entry 3 is the last point. 6.25 has an exact binary form, and equality is the right test for a
  // value that must be kept unchanged.
  EXPECT_EQ((*stored.memo.coords)[3].y, 6.25);
  EXPECT_EQ(*stored.memo.pends, (std::vector<Int32>{0, 3}));
  ASSERT_EQ(Project().undoSteps.size(), 1u);
  EXPECT_EQ(Project().undoSteps[0].name, "Placing TOLVANE elements");
  EXPECT_EQ(Project().undoSteps[0].created.size(), 1u);
  // Steps count from 0, so this is the step checked just above.
  EXPECT_EQ(stored.undoStep, 0);
}

TEST_F(HostElements, APolylineNeedsTwoPointsAndItsLists)
{
  API_ElementMemo memo = {};
  API_Element e = Defaults(API_PolyLineID, &memo);
  // The lists fit a single point: a filler and one coordinate, ending at 1. The count itself is
  // therefore the only reason for APIERR_BADPOLY.
  e.polyLine.poly = {1, 1, 0};
  memo.coords = Handle(std::vector<API_Coord>{{0, 0}, {1, 2}});
  memo.pends = Handle(std::vector<Int32>{0, 1});
  EXPECT_EQ(Undoable([&] { return ACAPI_Element_Create(&e, &memo); }), APIERR_BADPOLY);
  // Two points need three coordinates with the filler, and the list has two. This time the count
  // is enough and the lists are too short, hence the other error.
  e.polyLine.poly = {2, 1, 0};   // more than the lists hold
  EXPECT_EQ(Undoable([&] { return ACAPI_Element_Create(&e, &memo); }), APIERR_BADPARS);
  ACAPI_DisposeElemMemoHdls(&memo);
}

TEST_F(HostElements, ATextKeepsItsContentBytes)
{
  API_ElementMemo memo = {};
  API_Element e = Defaults(API_TextID, &memo);
  // Letters outside ASCII, quotes and a format specifier would all show if the text were
  // re-encoded, escaped or used as a format on its way.
  const std::string content = "Høyde 12,5 m \"%s\"";
  // One byte more than the text. The copy below leaves it alone, and ALLOCATE_CLEAR has made it
  // the terminating zero.
  memo.textContent = reinterpret_cast<char**>(BMAllocateHandle(static_cast<GSSize>(content.size() + 1), ALLOCATE_CLEAR, 0));
  std::memcpy(*memo.textContent, content.data(), content.size());
  ASSERT_EQ(Undoable([&] { return ACAPI_Element_Create(&e, &memo); }), NoError);
  ACAPI_DisposeElemMemoHdls(&memo);
  EXPECT_EQ(*Project().elements.at(0).memo.textContent, content);
}

TEST_F(HostElements, ChangeDefaultsChangesOnlyTheMarkedFields)
{
  API_Element e = Defaults(API_LineID);
  const Int32 lineType = e.line.ltypeInd;
  e.line.pen = 99;
  // Changed in the record but not marked in the mask, so the host's default must stay as it was.
  e.line.ltypeInd = 5;
  API_Element mask;
  ACAPI_ELEMENT_MASK_CLEAR(mask);
  ACAPI_ELEMENT_MASK_SET(mask, API_LineType, pen);
  ASSERT_EQ(ACAPI_Element_ChangeDefaults(&e, nullptr, &mask), NoError);
  API_Element again = Defaults(API_LineID);
  EXPECT_EQ(again.line.pen, 99);
  EXPECT_EQ(again.line.ltypeInd, lineType);
}

TEST_F(HostElements, DisposingTheMemoReleasesEveryHandle)
{
  const Int64 before = FrameworkHost::LiveHandleCount();
  API_ElementMemo memo = {};
  Defaults(API_ObjectID, &memo);
  // Adds a handle of the test's own next to the parameters the defaults brought; one dispose call
  // has to release both.
  memo.coords = Handle(std::vector<API_Coord>(3));
  EXPECT_GT(FrameworkHost::LiveHandleCount(), before);
  ACAPI_DisposeElemMemoHdls(&memo);
  EXPECT_EQ(FrameworkHost::LiveHandleCount(), before);
}

TEST_F(HostElements, UndoableCommandsRunAtOnceAndDoNotNest)
{
  bool ran = false;
  GSErrCode inner = NoError;
  // The outer body's result comes back unchanged, and the inner command is refused with
  // APIERR_NESTING while the outer one runs.
  EXPECT_EQ(ACAPI_CallUndoableCommand("Outer", [&]() -> GSErrCode {
              ran = true;
              inner = ACAPI_CallUndoableCommand("Inner", [] { return NoError; });
              return APIERR_CANCEL;
            }),
            APIERR_CANCEL);
  EXPECT_TRUE(ran);
  EXPECT_EQ(inner, APIERR_NESTING);
  // The outer step is listed even though its body returned an error, and the nested one adds none.
  EXPECT_EQ(Project().undoSteps.size(), 1u);
  // An exception must not pass through the host: it becomes APIERR_GENERAL and is counted.
  EXPECT_EQ(ACAPI_CallUndoableCommand("Throws", []() -> GSErrCode { throw std::runtime_error("boom"); }), APIERR_GENERAL);
  EXPECT_EQ(Host().ExceptionsCaught(), 1);
}

}  // namespace
