#include <cstdint>

#include "audio/base/progress.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "plugin/vcl_plug.h"

namespace orv {

std::string ProgressHintText(int Position, int Total, std::string_view Caption) {
  if (Total < 1) return std::string(Caption);
  const int done = Position < 0 ? 0 : Position > Total ? Total : Position;
  const auto step = static_cast<int>(std::int64_t{done} * hint::ProgressSteps / Total);
  std::string text = hint::Progress;
  text += static_cast<char>(hint::ProgressFirst + step);
  text += Caption;
  return text;
}

void TVclPellixPlug::SendHint(std::string_view Msg) {
  const std::string text(Msg);
  Host_.OnHint(Tag, text.c_str());
}

void TVclPellixPlug::SendHintMsg(const char* Text) {
  Host_.Dispatcher(Tag, HD_ShowHintMsg, 0, reinterpret_cast<TPlugWord>(Text));
}

void TVclPellixPlug::ShowProgress(const void*, int Position, int Total) {
  SendHintMsg(ProgressHintText(Position, Total, ProgressCaption).c_str());
}

void TVclPellixPlug::AppHint() { SendHint(GetLongHint(Application().Hint())); }

void TVclPellixPlug::TrackPointer() {
  // A drag owns the pointer: its control keeps the hint and the hover.
  if (CaptureControl()) return;
  POINT cursor;
  if (!GetCursorPos(&cursor)) return;
  TControl* control = Application().FindControlAt(TPoint{cursor.x, cursor.y}, true);
  const bool entered = control != Application().MouseControl();
  if (control && (entered || control->Hint() != PointerControlHint_)) {
    PointerControlHint_ = control->Hint();
    Application().SetHint(PointerControlHint_);
  }
  if (entered) Application().SetMouseControl(control);
}

void TVclPellixPlug::FillParamMenu(TMenuItem& Items, int ParamIndex, const TNotifyEvent& OnClick, int Keep) {
  while (Items.Count() > Keep && Items.Count() > 0) Items.Delete(Items.Count() - 1);
  for (int n = 0;; ++n) {
    const auto* entry =
        reinterpret_cast<const TParamMenuEntry*>(Host_.Dispatcher(Tag, HD_GetParamMenuEntry, ParamIndex, n));
    if (!entry) break;
    auto item = std::make_unique<TMenuItem>(entry->Caption ? entry->Caption : "", OnClick);
    item->SetTag(n);
    item->SetChecked((entry->Flags & pmeChecked) != 0);
    item->SetEnabled((entry->Flags & pmeDisabled) == 0);
    Items.Add(std::move(item));
  }
}

}  // namespace orv
