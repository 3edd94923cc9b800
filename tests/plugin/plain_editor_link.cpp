/*
 * Messages posted to a hidden message-only window come back through its window procedure, which
 * finds the link in the window's user data and hands them to the plug-in object's HandleMessage.
 * Parameter values sit in an array here, clamped to the two button states, while view and sample
 * changes go straight to the bare editor core. The user data is set after the window is created
 * and cleared before it is destroyed, so the procedure also runs with no link to call.
 */
#include "plain_editor_link.h"

#include <algorithm>
#include <stdexcept>

#include "audio/formats/wav_reader.h"
#include "platform/forms/application.h"

namespace orv {
namespace {

constexpr const wchar_t* MessageClassName = L"OrvanePlugMessages";
// Both parameters are two-state buttons.
constexpr int ParamMax = 1;
constexpr std::array<const char*, PlugNumParams> ParamHints = {"^b^a^^Space ^Play", "^b^a^^R ^Record"};

}  // namespace

std::unique_ptr<TPlugEditorLink> MakePlainEditorLink(TTestPlug& Plug) {
  return std::make_unique<TPlainEditorLink>(Plug);
}

TPlainEditorLink::TPlainEditorLink(TTestPlug& Plug) : Plug_(Plug) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &TPlainEditorLink::WindowProc;
  wc.hInstance = Application().Instance();
  wc.lpszClassName = MessageClassName;
  // A second instance finds the class registered.
  RegisterClassExW(&wc);
  Window_ =
      CreateWindowExW(0, MessageClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  if (!Window_) throw std::runtime_error("The plug-in's message window cannot be created");
  // Messages sent during CreateWindowExW arrive before this and take the default path.
  SetWindowLongPtrW(Window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TPlainEditorLink::~TPlainEditorLink() {
  // Messages still queued for it go with the window.
  SetWindowLongPtrW(Window_, GWLP_USERDATA, 0);
  // Destruction itself sends messages to WindowProc; with the pointer already cleared they no
  // longer reach Plug_.
  DestroyWindow(Window_);
  // Refused while another instance's window lives; the last one takes the class along, so that a
  // library loaded again registers its own.
  UnregisterClassW(MessageClassName, Application().Instance());
}

LRESULT CALLBACK TPlainEditorLink::WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* self = reinterpret_cast<TPlainEditorLink*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
  if (self) {
    try {
      if (self->Plug_.HandleMessage(Msg, static_cast<TPlugWord>(WParam))) return 0;
    } catch (...) {
      // An exception must not leave a window procedure, since its caller is system code.
      Application().HandleException(nullptr);
      return 0;
    }
  }
  return DefWindowProcW(Window, Msg, WParam, LParam);
}

void TPlainEditorLink::Post(unsigned Msg, TPlugWord WParam) {
  PostMessageW(Window_, Msg, static_cast<WPARAM>(WParam), 0);
}

HWND TPlainEditorLink::ShowInHost(HWND) { return nullptr; }

int TPlainEditorLink::ParamValue(int Index) const { return Values_[static_cast<std::size_t>(Index)]; }

int TPlainEditorLink::FractionToValue(int, int Fraction) const {
  // Adding half the range rounds to the nearest value: a Fraction of half ppScaleRange gives 1, a
  // quarter gives 0. The product is taken in 64 bits so that it cannot overflow an int.
  const long long value = (static_cast<long long>(Fraction) * ParamMax + ppScaleRange / 2) / ppScaleRange;
  return static_cast<int>(std::clamp<long long>(value, 0, ParamMax));
}

std::string TPlainEditorLink::ParamHint(int Index) const {
  return ParamHints[static_cast<std::size_t>(Index)];
}

void TPlainEditorLink::SetParamValue(int Index, int Value) {
  Values_[static_cast<std::size_t>(Index)] = std::clamp(Value, 0, ParamMax);
}

void TPlainEditorLink::PlaceRecordedView(bool Recording, double Seconds) {
  Editor_.SampleChanged();
  const TWAVSample* sample = Editor_.GetSample();
  if (!sample) return;
  // While recording, the view covers the last Seconds of the take; with 3 seconds recorded and
  // Seconds at 10, the start would be negative and is held at 0.
  const double end = Editor_.FrameToTime(sample->Length());
  if (Recording)
    Editor_.SetViewRange(std::max(0.0, end - Editor_.FrameToTime(sample->MsToFrames(Seconds * 1000))), end);
  else
    Editor_.ZoomFullWidth();
}

bool TPlainEditorLink::ModalShown() const { return Application().ModalForm() != nullptr; }

void TPlainEditorLink::ScrollToTime(bool, double Time) {
  const double width = Editor_.GetViewEnd() - Editor_.GetViewStart();
  // The width is kept and Time becomes the left edge: a view of 2 to 6 moves to 7 to 11 for a Time
  // of 7. A Time on either edge counts as visible.
  if (Time < Editor_.GetViewStart() || Time > Editor_.GetViewEnd()) Editor_.SetViewRange(Time, Time + width);
}

void TPlainEditorLink::LoadSampleFile(const std::string& FileName) {
  TWAVSample* sample = Editor_.GetSample();
  if (!sample) return;
  // The file is read into a sample of its own first, so a failed load leaves the editor's sample
  // untouched.
  TWAVSample loaded;
  if (LoadWAVFile(loaded, FileName) != 0) return;
  TUpdateScope update(Editor_, true, MEUpdate_All, true);
  sample->Assign(loaded, saMoveData | saNames | saTitles | saRate | saLoop | saRegions | saTempo | saKeyInfo);
  update.End();
  Editor_.SampleChanged();
}

}  // namespace orv
