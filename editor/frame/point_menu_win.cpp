// The menu of one envelope point: its number, deleting it, its curve type, the sustain and decay
// markers and its arpeggiator break, shown as far as the envelope's options offer them.
#include <array>
#include <span>
#include <string>

#include "editor/frame/env_editor.h"
#include "ui/menus/menu_window.h"

namespace orv {
namespace {

// The order is shared with the constants below, the PointItems.Markers array and the number handed
// to PtSusMenuClick, so a change here has to be made in all of them.
constexpr std::array<const char*, 3> MarkerCaptions = {"Decay", "Sustain loop start", "Sustain loop end"};
constexpr int MarkerDecay = 0;
constexpr int MarkerLoopStart = 1;
constexpr int MarkerLoopEnd = 2;

using TItemMember = TQuickMenuItem* TMEnvEditor::*;
// The item is given as a member pointer, so one constant table serves every editor object while
// each keeps its own items.
struct TRadioRow {
  TItemMember Item;
  const char* Caption;
};
// A row's place is its value: it becomes the item's Tag, and PtCurve0MenuClick stores the Tag in
// the point's Curve. "Hold" is the third row and so stores 2. Reordering the rows would change
// what a click writes.
constexpr TRadioRow CurveRows[] = {{&TMEnvEditor::PtCurve0Menu, "Single curve"},
                                   {&TMEnvEditor::PtCurve1Menu, "Double curve"},
                                   {&TMEnvEditor::PtCurve2Menu, "Hold"},
                                   {&TMEnvEditor::PtCurve3Menu, "Stairs"}};
// The same rule holds for the point's Arp: "None" stores 0 and "Next" stores 3.
constexpr TRadioRow ArpRows[] = {{&TMEnvEditor::PtArpNoneMenu, "None"},
                                 {&TMEnvEditor::PtArpPrevMenu, "Previous"},
                                 {&TMEnvEditor::PtArpSusMenu, "Same"},
                                 {&TMEnvEditor::PtArpNextMenu, "Next"}};

}  // namespace

// Creates the items and keeps pointers to them. PointMenuPopup uses those without a null test, so
// this has to run before the menu first opens for a point. Items are appended, so the order of the
// calls is the order in the menu.
void TMEnvEditor::BuildPointMenu() {
  TMenuItem& root = PointMenu.Items();
  const auto add = [](TMenuItem& parent, const std::string& caption, orv::TNotifyEvent click) {
    return &AddQuickMenuItem(parent, parent.Count(), caption, std::move(click));
  };
  PointItems.Caption = add(root, "-Point", {});
  PointItems.Delete = add(root, "Delete", [this](TObject&) { PtDeleteMenuClick(); });
  PointItems.CurveLine = add(root, "-", {});
  // The radio items of a group, Tags 0 up, all with one handler that reads the Tag.
  const auto addRadios = [this](TMenuItem& parent, std::span<const TRadioRow> rows, auto click) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      TQuickMenuItem& item =
          AddQuickMenuItem(parent, parent.Count(), rows[i].Caption,
                           [this, click](TObject& Item) { (this->*click)(static_cast<TMenuItem&>(Item)); });
      item.SetTag(static_cast<int>(i));
      item.SetRadioItem(true);
      this->*rows[i].Item = &item;
    }
  };
  addRadios(root, CurveRows, &TMEnvEditor::PtCurve0MenuClick);
  PointItems.MarkerLine = add(root, "-", {});
  for (int i = 0; i < static_cast<int>(MarkerCaptions.size()); ++i) {
    TQuickMenuItem* item =
        add(root, MarkerCaptions[static_cast<std::size_t>(i)], [this, i](TObject&) { PtSusMenuClick(i); });
    item->SetTag(i);
    PointItems.Markers[i] = item;
  }
  PointItems.ArpLine = add(root, "-", {});
  PointItems.Arp = add(root, "Arpeggiator break", {});
  // Has to follow the creation of PointItems.Arp, which is the parent of these items.
  addRadios(*PointItems.Arp, ArpRows, &TMEnvEditor::PtArpNextMenuClick);
}

void TMEnvEditor::PointMenuPopup() {
  if (!Envelope || MenuPoint < 0 || MenuPoint > Envelope->Last()) return;
  const int i = MenuPoint;
  const TMEnvPoint& point = Envelope->Points[static_cast<std::size_t>(i)];
  // Counts from 1 for the user: index 2 of 5 points reads 3/5.
  PointItems.Caption->SetCaption("-Point " + std::to_string(i + 1) + "/" +
                                 std::to_string(Envelope->Points.size()));
  PointItems.Delete->SetEnabled(Envelope->CanDelete(i));
  for (const TRadioRow& row : CurveRows) {
    TQuickMenuItem& item = *(this->*row.Item);
    // A curve shapes the stretch that leads up to its point, so the first point has none to
    // choose.
    item.SetEnabled(i >= 1);
    item.SetChecked(point.Curve == item.Tag());
  }
  const std::uint8_t options = Envelope->Options;
  const bool sustain = options & eoSustainLoop;
  const bool decay = sustain && (options & eoDecay);
  const int loopStart = Envelope->SustainLoopStart;
  const int loopEnd = Envelope->SustainLoopEnd;
  const int decayPoint = Envelope->DecayPoint;
  TQuickMenuItem* const* markers = PointItems.Markers;
  markers[MarkerDecay]->SetVisible(decay);
  markers[MarkerLoopStart]->SetVisible(sustain);
  markers[MarkerLoopEnd]->SetVisible(sustain);
  markers[MarkerDecay]->SetChecked(decayPoint == i);
  markers[MarkerLoopStart]->SetChecked(loopStart == i);
  markers[MarkerLoopEnd]->SetChecked(loopEnd == i);
  // These three rules keep the loop end behind the other two markers. With the end at index 4, the
  // point at index 2 can take the decay or the loop start, but the one at index 4 cannot. With the
  // decay at 1 and the start at 2, the end can go to 3 but not to 2.
  markers[MarkerDecay]->SetEnabled(loopEnd > i || loopEnd == NoMarker);
  markers[MarkerLoopStart]->SetEnabled(loopEnd > i);
  markers[MarkerLoopEnd]->SetEnabled(decayPoint < i && loopStart < i);
  PointItems.MarkerLine->SetVisible(sustain);
  const bool arp = options & eoArp;
  PointItems.ArpLine->SetVisible(arp);
  PointItems.Arp->SetVisible(arp);
  for (const TRadioRow& row : ArpRows) {
    TQuickMenuItem& item = *(this->*row.Item);
    item.SetChecked(point.Arp == item.Tag());
  }
}

void TMEnvEditor::PointMenuOpenWindow(TObject& Sender, TObject& Window) {
  (void)Sender;
  // For another kind of window the cast gives null, and its colours stay as they are.
  if (auto* window = dynamic_cast<TQuickPopupMenuWindow*>(&Window)) window->MenuProp.Colorize(BackColor);
}

void TMEnvEditor::PtDeleteMenuClick() {
  if (!Envelope || MenuPoint < 0 || MenuPoint > Envelope->Last()) return;
  if (!SaveStateUndo("delete point", 0)) return;
  // The bracket stays open until the method returns, so the scroll range is updated inside it.
  TUpdateScope update(*this, true, MEUpdate_Points, true);
  Envelope->DeletePoint(MenuPoint);
  UpdateScrollRange();
}

void TMEnvEditor::PtCurve0MenuClick(TMenuItem& Sender) {
  const auto Curve = static_cast<int>(Sender.Tag());
  if (!Envelope || MenuPoint < 0 || MenuPoint > Envelope->Last()) return;
  if (!SaveStateUndo("change point curve", 0)) return;
  {
    const TUpdateScope update(*this, false, MEUpdate_Points);
    // Remembered as well, so that points added later with the mouse start with the same curve.
    LastCurve = static_cast<std::uint8_t>(Curve);
    Envelope->Points[static_cast<std::size_t>(MenuPoint)].Curve = static_cast<std::uint8_t>(Curve);
    Envelope->Changed();
  }
  InvalidateViews();
}

void TMEnvEditor::PtArpNextMenuClick(TMenuItem& Sender) {
  const auto Arp = static_cast<int>(Sender.Tag());
  if (!Envelope || MenuPoint < 0 || MenuPoint > Envelope->Last()) return;
  if (!SaveStateUndo("change point arp function", 0)) return;
  {
    const TUpdateScope update(*this, false, MEUpdate_Points);
    // Unlike the curve, this choice is not remembered for new points.
    Envelope->Points[static_cast<std::size_t>(MenuPoint)].Arp = static_cast<std::uint8_t>(Arp);
    Envelope->Changed();
  }
  InvalidateViews();
}

// The menu has already toggled nothing: an item is checked when its marker sits on the point, so a
// click moves the marker there, or takes it away when it was there.
void TMEnvEditor::PtSusMenuClick(int Marker) {
  if (!Envelope || MenuPoint < 0 || MenuPoint > Envelope->Last()) return;
  if (!SaveStateUndo("change point ADSR function", 0)) return;
  const TUpdateScope update(*this, true, MEUpdate_Points, true);
  int loopStart = Envelope->SustainLoopStart;
  int loopEnd = Envelope->SustainLoopEnd;
  // With the marker on point 3, a click for point 3 gives NoMarker and a click for point 5 gives
  // 5.
  const auto toggle = [this](int Current) { return Current == MenuPoint ? NoMarker : MenuPoint; };
  switch (Marker) {
    case MarkerDecay:
      Envelope->DecayPoint = toggle(Envelope->DecayPoint);
      break;
    case MarkerLoopStart:
      loopStart = toggle(loopStart);
      break;
    case MarkerLoopEnd:
      loopEnd = toggle(loopEnd);
      break;
    default:
      return;
  }
  // Both loop ends are handed over together. After a decay click they are the values read above,
  // so the loop is set to what it was.
  Envelope->SetSustainLoop(loopStart, loopEnd);
}

}  // namespace orv
