// ./bench take (64-bit Windows build, under Wine): a hand-over of a running take, the user-interface
// thread handling the render's message (it takes what was recorded into the sample and gives the record
// buffer its next block) and then repainting the window, costs at most three times as much at minute 20
// of the take as at minute 1, by the medians of many hand-overs. Two instances with their windows in a
// host window each record noise through their render slot, as a host calls it, in blocks of 512 frames;
// each is brought to its minute by late hand-overs of 10 s and then timed by turns at hand-overs of the
// usual 200 ms. Both takes must hold every frame rendered into them.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "platform/forms/form.h"
#include "plug_bench.h"
#include "plugin/editor_form.h"

namespace orv {
namespace {

using bench::HostBlock;
using bench::Rate;
constexpr int MinuteFrames = 60 * Rate;
constexpr int ShortMinutes = 1, LongMinutes = 20;
// The late hand-overs that bring a take to its minute, and the noise that both takes record.
constexpr int CatchUpFrames = 10 * Rate;
constexpr int NoiseFrames = 3 * Rate;
constexpr double Target = 3.0;
constexpr int PanelWidth = 720, PanelHeight = 290;

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// One instance recording in its own host window.
class Recorder {
 public:
  Recorder(int Left, const bench::Buffer<float>& Noise) : Noise_(Noise) {
    Window_.SetBorderStyle(TFormBorderStyle::bsNone);
    Window_.SetBounds(Left, 0, PanelWidth, PanelHeight);
    Window_.Show();
    Plug_ = std::make_unique<TTestPlug>(1, Host_, MakeSynthEditorForm);
    TPellixPlug& slots = *Plug_;
    slots.Dispatcher(PD_SetSampleRate, 0, Rate);
    slots.Dispatcher(PD_SetMeterEnable, 0, 1);
    slots.Dispatcher(PD_ShowEditor, 0, reinterpret_cast<TPlugWord>(Window_.Handle()));
    MoveWindow(slots.EditorHandle, 0, 0, PanelWidth, PanelHeight, TRUE);
    Plug_->SetRecordMode(rmImmediately);
    slots.ProcessParam(prmRecord, 1, ppStore);
    Pump();
  }
  ~Recorder() {
    Plug_->StopRecording();
    Plug_->Dispatcher(PD_ShowEditor, 0, 0);
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  bool Recording() const { return Plug_->IsRecording(); }
  int TakeFrames() const { return Plug_->GetSample().Length(); }
  std::int64_t Rendered() const { return Rendered_; }

  // The render's part: Frames of noise through the render slot, in host blocks.
  void Render(int Frames) {
    TPellixPlug& slots = *Plug_;
    for (int done = 0; done < Frames; done += HostBlock) {
      if (At_ + HostBlock > NoiseFrames) At_ = 0;
      slots.RenderEffect(Noise_.Data() + 2 * static_cast<std::size_t>(At_), Out_.Data(), HostBlock);
      At_ += HostBlock;
      Rendered_ += HostBlock;
    }
  }
  // The window's part: the hand-over the render asked for, then the repaint of what it changed.
  void HandOver() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_RECDATA, WM_RECDATA, PM_REMOVE)) DispatchMessageW(&msg);
    RedrawWindow(Window_.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
  void CatchUp(int Minutes) {
    while (TakeFrames() < Minutes * MinuteFrames) {
      Render(CatchUpFrames);
      HandOver();
    }
  }

 private:
  const bench::Buffer<float>& Noise_;
  bench::PlugHost Host_;
  TForm Window_;
  std::unique_ptr<TTestPlug> Plug_;
  bench::Buffer<float> Out_{2 * HostBlock};
  int At_ = 0;
  std::int64_t Rendered_ = 0;
};

int Run() {
  bench::Table table;
  bench::Buffer<float> noise(2 * NoiseFrames);
  std::mt19937 random(3);
  std::uniform_real_distribution<float> value(-0.5f, 0.5f);
  std::generate_n(noise.Data(), noise.Count(), [&] { return value(random); });

  Recorder longTake(0, noise), shortTake(PanelWidth + 20, noise);
  if (!longTake.Recording() || !shortTake.Recording()) {
    std::fprintf(stderr, "take: the plug-in does not record\n");
    return EXIT_FAILURE;
  }
  longTake.CatchUp(LongMinutes);
  shortTake.CatchUp(ShortMinutes);

  // A hand-over is asked for once more than 200 ms wait: 18 host blocks.
  const int handOverFrames = (Rate / 5 / HostBlock + 1) * HostBlock;
  const auto timed = [&](Recorder& Take) {
    Take.Render(handOverFrames);
    return bench::Seconds([&] { Take.HandOver(); });
  };
  std::vector<double> longTimes, shortTimes;
  for (int round = 0; round < bench::WarmUpRounds + bench::Rounds; ++round) {
    const double a = timed(longTake), b = timed(shortTake);
    if (round >= bench::WarmUpRounds) longTimes.push_back(a), shortTimes.push_back(b);
  }
  const bool whole =
      longTake.TakeFrames() == longTake.Rendered() && shortTake.TakeFrames() == shortTake.Rendered();
  table.Row("hand-over 20 min / 1 min", bench::Median(longTimes), bench::Median(shortTimes), Target, whole);
  return table.ExitCode();
}

}  // namespace
}  // namespace orv

int main() { return orv::bench::InPlugModule(orv::Run); }
