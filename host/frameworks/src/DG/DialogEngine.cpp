// The modal dialog engine: builds a dialog from its resource, runs the
// handler's messages, and lets the installed user-interface driver act on it.
#include <algorithm>
#include <memory>
#include "Internal/DialogStack.hpp"
#include "Internal/ResModules.hpp"

using nlohmann::json;

namespace fwinternal {

namespace {

// Runs a modal dialog from its JSON resource to its close. DGModalDialog builds the items, puts
// the dialog on a shared stack, sends the handler DG_MSG_INIT and one DG_MSG_ITEMQUERY per item,
// then hands a Session to the installed driver. The driver's clicks and edits change an item first
// and then reach the handler as messages, and a non-zero answer to a click closes the dialog. The
// DG functions called by handlers find their items by dialog id on that same stack, so they have
// an effect only while the dialog is on it.
FrameworkHost::UIDriver* installedDriver = nullptr;

// Holds plain pointers, innermost dialog last; the dialogs themselves belong to the running
// DGModalDialog calls.
std::vector<OpenDialog*>& Stack() {
  static auto* stack = new std::vector<OpenDialog*>;  // never destroyed
  return *stack;
}

// Removing a dialog that is no longer there does nothing, which matters because both Close and the
// guard in DGModalDialog call this.
void RemoveFromStack(OpenDialog* dialog) {
  auto& stack = Stack();
  stack.erase(std::remove(stack.begin(), stack.end(), dialog), stack.end());
}

// On false, *out keeps its old value, so callers set their default beforehand. A fraction is cut
// towards zero: 2.9 gives 2.
bool IntField(const json& item, const char* key, Int32* out) {
  auto it = item.find(key);
  if (it == item.end() || !it->is_number()) return false;
  double v = it->get<double>();
  // Tested before the cast, since converting a double outside the Int32 range is undefined. The
  // negated form also rejects NaN.
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;
  *out = static_cast<Int32>(v);
  return true;
}

// Only a JSON true or false counts; a number or a string gives the fallback.
bool BoolField(const json& item, const char* key, bool fallback) {
  auto it = item.find(key);
  return (it != item.end() && it->is_boolean()) ? it->get<bool>() : fallback;
}

// Items from the resource; entries without a usable id are left out, and an id
// given twice keeps its first entry.
void BuildItems(const json& spec, OpenDialog* dialog) {
  auto items = spec.find("items");
  if (items == spec.end() || !items->is_array()) return;
  for (const json& entry : *items) {
    if (!entry.is_object()) continue;
    Int32 id = 0;
    // The id must fit a short, and 0 is kept free because messages and closedBy use it for "no
    // item".
    if (!IntField(entry, "id", &id) || id < 1 || id > 32767) continue;
    if (dialog->items.count(static_cast<short>(id)) != 0) continue;
    DialogItem item;
    item.id = static_cast<short>(id);
    auto kind = entry.find("kind");
    item.kind = (kind != entry.end() && kind->is_string()) ? kind->get<std::string>() : "static";
    auto text = entry.find("text");
    if (text != entry.end() && text->is_string()) item.text = GS::UniString::FromUtf8(text->get<std::string>());
    item.enabled = BoolField(entry, "enabled", true);
    item.visible = BoolField(entry, "visible", true);
    item.hasMin = IntField(entry, "min", &item.min);
    item.hasMax = IntField(entry, "max", &item.max);
    IntField(entry, "icon", &item.icon);
    Int32 value = 0;
    IntField(entry, "value", &value);
    // Comes after kind, min and max are set, because StoreValue applies them: with min 5 and no
    // "value", the item starts at 5.
    StoreValue(item, value);
    dialog->items.emplace(item.id, std::move(item));
  }
}

// Without a handler the answer is 0, which closes nothing.
short Send(OpenDialog& dialog, short message, short item, DGMessageData data) {
  return dialog.handler != nullptr ? dialog.handler(message, dialog.id, item, dialog.userData, data) : 0;
}

// The first close wins: once closing is set, further calls return at once and closedBy keeps its
// item. This lets DGModalDialog call it unconditionally at the end.
void Close(OpenDialog& dialog, short closedBy) {
  if (!dialog.open || dialog.closing) return;
  dialog.closing = true;
  dialog.closedBy = closedBy;
  Send(dialog, DG_MSG_CLOSE, closedBy, 0);  // the handler still reads its items here
  dialog.open = false;
  RemoveFromStack(&dialog);
  if (installedDriver != nullptr) installedDriver->DialogClosed(dialog.id);
}

// Makes a copy, so a driver that alters the returned state does not change the dialog.
FrameworkHost::ItemState ToState(const DialogItem& item) {
  FrameworkHost::ItemState state;
  state.id = item.id;
  state.kind = item.kind;
  state.enabled = item.enabled;
  state.visible = item.visible;
  state.text = item.text;
  state.value = item.value;
  state.icon = item.icon;
  state.pickerType = item.pickerType;
  state.queryAnswer = item.queryAnswer;
  state.rows = item.rows;
  state.tabFieldCount = static_cast<short>(item.tabs.size());
  return state;
}

// The driver's access to one running dialog. It refers to an object owned by DGModalDialog, so a
// driver must not keep it after RunModalDialog returns.
class Session : public FrameworkHost::DialogSession {
public:
  explicit Session(OpenDialog& dialog) : dialog_(dialog) {}

  short GetId() const override { return dialog_.id; }
  // Already false while DG_MSG_CLOSE is handled, so the driver's actions are refused then,
  // although FindItem still finds the items for the handler.
  bool IsOpen() const override { return dialog_.open && !dialog_.closing; }
  bool HasItem(short item) const override { return dialog_.items.count(item) != 0; }

  // An unknown item gives a default state; HasItem tells the two cases apart.
  FrameworkHost::ItemState GetItem(short item) const override {
    auto it = dialog_.items.find(item);
    return it == dialog_.items.end() ? FrameworkHost::ItemState() : ToState(it->second);
  }

  std::vector<short> GetItemIds() const override {
    std::vector<short> ids;
    for (const auto& entry : dialog_.items) ids.push_back(entry.first);
    return ids;
  }

  // True means that the click was delivered, not that the dialog closed. A checkbox is switched
  // before the message, so the handler reads the new value.
  bool Click(short item) override {
    DialogItem* target = Usable(item, {"button", "iconbutton", "checkbox"});
    if (target == nullptr) return false;
    if (target->kind == "checkbox") StoreValue(*target, target->value != 0 ? 0 : 1);
    if (Send(dialog_, DG_MSG_CLICK, item, 0) != 0) Close(dialog_, item);
    return true;
  }

  // The value is limited before the handler hears of it: 25 in an item with max 10 is stored as
  // 10. The handler's answer is ignored, so a change cannot close the dialog.
  bool SetValue(short item, Int32 value) override {
    DialogItem* target = Usable(item, {"checkbox", "number", "usercontrol"});
    if (target == nullptr) return false;
    StoreValue(*target, value);
    Send(dialog_, DG_MSG_CHANGE, item, 0);
    return true;
  }

  bool SetText(short item, const GS::UniString& text) override {
    DialogItem* target = Usable(item, {"text"});
    if (target == nullptr) return false;
    target->text = text;
    Send(dialog_, DG_MSG_CHANGE, item, 0);
    return true;
  }

  bool ClickListCell(short item, Int32 row, Int32 column) override {
    DialogItem* target = Usable(item, {"listbox"});
    if (target == nullptr) return false;
    // A list without tab fields still has one column that can be clicked.
    Int32 columns = std::max<Int32>(1, static_cast<Int32>(target->tabs.size()));
    if (row < 1 || row > static_cast<Int32>(target->rows.size()) || column < 1 || column > columns) return false;
    // The click selects the row, as in a list of single selection.
    for (std::size_t r = 0; r < target->rows.size(); ++r) target->rows[r].selected = (static_cast<Int32>(r) + 1 == row);
    // Lives in this call only; the handler must copy the row and column if it needs them later.
    DGListClickData data{row, column};
    if (Send(dialog_, DG_MSG_CLICK, item, static_cast<DGMessageData>(reinterpret_cast<intptr_t>(&data))) != 0)
      Close(dialog_, item);
    return true;
  }

private:
  // Gives the item only if the user could act on it now: dialog open, item enabled and visible,
  // and of one of the given kinds.
  DialogItem* Usable(short item, std::initializer_list<const char*> kinds) {
    if (!IsOpen()) return nullptr;
    auto it = dialog_.items.find(item);
    if (it == dialog_.items.end() || !it->second.enabled || !it->second.visible) return nullptr;
    for (const char* kind : kinds)
      if (it->second.kind == kind) return &it->second;
    return nullptr;
  }

  OpenDialog& dialog_;
};

}  // namespace

// Searches from the innermost dialog outwards, so when a dialog id is open twice the newer one is
// used.
DialogItem* FindItem(short dialId, short item) {
  auto& stack = Stack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    OpenDialog* dialog = *it;
    if (dialog->id != dialId || !dialog->open) continue;
    auto found = dialog->items.find(item);
    // An item missing from that dialog ends the search; an outer dialog of the same id is not
    // tried.
    return found == dialog->items.end() ? nullptr : &found->second;
  }
  return nullptr;
}

// The maximum is applied last and so wins over a larger minimum: with min 10 and max 5, a value of
// 7 becomes 10 and then 5.
void StoreValue(DialogItem& item, Int32 value) {
  if (item.kind == "checkbox") value = value != 0 ? 1 : 0;
  if (item.hasMin && value < item.min) value = item.min;
  if (item.hasMax && value > item.max) value = item.max;
  item.value = value;
}

}  // namespace fwinternal

using fwinternal::DialogItem;
using fwinternal::FindItem;

// Returns the item whose click closed the dialog. 0 stands both for a close without a click and
// for a dialog that is not in the module.
short DGModalDialog(GSResModule module, short dialId, DGDialCallBack handler, DGUserData userData) {
  json spec;
  if (!fwinternal::FindDialog(module, dialId, &spec)) return 0;
  auto dialog = std::make_unique<fwinternal::OpenDialog>();
  dialog->module = module;
  dialog->id = dialId;
  dialog->handler = handler;
  dialog->userData = userData;
  fwinternal::BuildItems(spec, dialog.get());

  // Must come before DG_MSG_INIT, or the handler's DG calls would not find the items they set up.
  fwinternal::Stack().push_back(dialog.get());
  // Off the stack on every way out, a handler's exception included.
  struct Unstack {
    fwinternal::OpenDialog* dialog;
    // The guard is declared after the unique_ptr and is therefore destroyed first, so the stack
    // never keeps a pointer to a freed dialog.
    ~Unstack() { fwinternal::RemoveFromStack(dialog); }
  } unstack{dialog.get()};

  fwinternal::Send(*dialog, DG_MSG_INIT, 0, 0);
  for (auto& entry : dialog->items) entry.second.queryAnswer = fwinternal::Send(*dialog, DG_MSG_ITEMQUERY, entry.first, 0);
  // With no driver installed, the dialog goes straight from its queries to Close and returns 0.
  if (fwinternal::installedDriver != nullptr && dialog->open) {
    fwinternal::Session session(*dialog);
    fwinternal::installedDriver->RunModalDialog(session);
  }
  fwinternal::Close(*dialog, 0);  // a user closing the window: no click
  return dialog->closedBy;
}

void DGEnableItem(short dialId, short item) {
  if (DialogItem* i = FindItem(dialId, item)) i->enabled = true;
}

void DGDisableItem(short dialId, short item) {
  if (DialogItem* i = FindItem(dialId, item)) i->enabled = false;
}

void DGShowItem(short dialId, short item) {
  if (DialogItem* i = FindItem(dialId, item)) i->visible = true;
}

void DGHideItem(short dialId, short item) {
  if (DialogItem* i = FindItem(dialId, item)) i->visible = false;
}

bool DGIsItemEnabled(short dialId, short item) {
  DialogItem* i = FindItem(dialId, item);
  return i != nullptr && i->enabled;
}

bool DGIsItemVisible(short dialId, short item) {
  DialogItem* i = FindItem(dialId, item);
  return i != nullptr && i->visible;
}

// Sends no DG_MSG_CHANGE, so a handler can set a text while handling a change without being called
// again.
void DGSetItemText(short dialId, short item, const GS::UniString& text) {
  if (DialogItem* i = FindItem(dialId, item)) i->text = text;
}

GS::UniString DGGetItemText(short dialId, short item) {
  DialogItem* i = FindItem(dialId, item);
  return i != nullptr ? i->text : GS::UniString();
}

// Goes through StoreValue, so a handler's value obeys the same limits as the driver's.
void DGSetItemValLong(short dialId, short item, Int32 value) {
  if (DialogItem* i = FindItem(dialId, item)) fwinternal::StoreValue(*i, value);
}

Int32 DGGetItemValLong(short dialId, short item) {
  DialogItem* i = FindItem(dialId, item);
  return i != nullptr ? i->value : 0;
}

void DGSetItemImage(short dialId, short item, const DG::Icon& icon) {
  if (DialogItem* i = FindItem(dialId, item)) i->icon = icon.GetResourceId();
}

namespace FrameworkHost {

// The pointer is stored without taking ownership: the driver must outlive its use here, and null
// uninstalls it.
void InstallUIDriver(UIDriver* driver) { fwinternal::installedDriver = driver; }
UIDriver* GetUIDriver() { return fwinternal::installedDriver; }

// Only a user control takes a picker; the driver sees the type in the item's state.
bool AttachPicker(short dialId, short item, Int32 pickerType) {
  DialogItem* i = FindItem(dialId, item);
  if (i == nullptr || i->kind != "usercontrol") return false;
  i->pickerType = pickerType;
  return true;
}

}  // namespace FrameworkHost
