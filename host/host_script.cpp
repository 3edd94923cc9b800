/*
 * Drives a record-and-playback run as a state machine: each idle tick calls Step, which sets the
 * plug-in's parameters and moves on by rendered frames, by ticks or by how much has been kept.
 * Meanwhile Keep, on the audio thread, appends output to a buffer sized in advance. Two atomics
 * guard that buffer: Keeping_ opens it and KeptFrames_ publishes how much of it is filled. Finish
 * trims the silence at both ends and writes the take.
 */
#include "host/host_script.h"

#include <algorithm>
#include <cstring>

#include "audio/formats/wav_writer.h"
#include "audio/sample/wav_sample.h"
#include "platform/os/file_stream.h"
#include "ui/graphics/dib.h"

namespace orv {
namespace {

constexpr int Channels = 2;
// Idle ticks between releasing record and pressing play: the plug-in handles its messages first.
constexpr int SettlingTicks = 3;
// Room for the playback beyond the take: the pre-roll and the host's start-up.
constexpr int KeepMarginSeconds = 2;
constexpr const char* TakeFile = "\\take.wav";
constexpr const char* PictureFile = "\\window.bmp";

}  // namespace

THostScript::THostScript(std::string Folder, int TakeFrames, int Rate)
    : Folder_(std::move(Folder)), TakeFrames_(TakeFrames), Rate_(Rate) {
  // The whole buffer is taken here, so Keep never has to grow it. A take of 44100 frames at a rate
  // of 44100 needs (44100 + 2 * 44100) * 2 = 264600 values, three seconds of stereo.
  Kept_.assign(static_cast<std::size_t>(TakeFrames_ + KeepMarginSeconds * Rate) * Channels, 0.0f);
}

void THostScript::Keep(const float* Out, int Frames) {
  if (!Keeping_.load(std::memory_order_acquire)) return;
  // Only this method changes the count, so a relaxed load is enough; the release store after the
  // copy lets a reader that sees the new count also see the samples.
  const int kept = KeptFrames_.load(std::memory_order_relaxed);
  const int room = static_cast<int>(Kept_.size() / Channels) - kept;
  const int n = std::min(Frames, room);
  if (n <= 0) return;
  std::memcpy(Kept_.data() + static_cast<std::size_t>(kept) * Channels, Out,
              static_cast<std::size_t>(n) * Channels * sizeof(float));
  KeptFrames_.store(kept + n, std::memory_order_release);
}

bool THostScript::Step(TPellixPlug& Plug, std::int64_t FramesRendered, HWND Window) {
  const std::int64_t elapsed = FramesRendered - PhaseStart_;
  const auto enter = [&](TPhase Phase) {
    Phase_ = Phase;
    PhaseStart_ = FramesRendered;
    Ticks_ = 0;
  };
  switch (Phase_) {
    case TPhase::Start:
      Plug.ProcessParam(prmRecord, 1, ppStore);
      enter(TPhase::Arming);
      return true;
    case TPhase::Arming:
      // The plug-in has handled the press by the next tick: the input starts from its beginning
      // into a running take, which so holds the phrase whole.
      FeedsInput_ = true;
      enter(TPhase::Recording);
      return true;
    case TPhase::Recording:
      // Time is counted in rendered frames, not ticks: entered at frame 10000 with a take of
      // 44100, the phase ends at the first tick that sees 54100 or more.
      if (elapsed < TakeFrames_) return true;
      Plug.ProcessParam(prmRecord, 0, ppStore);
      FeedsInput_ = false;
      enter(TPhase::Settling);
      return true;
    case TPhase::Settling:
      if (++Ticks_ < SettlingTicks) return true;
      // Keeping starts before play is pressed, so the first sound is not lost; leading silence is
      // trimmed by Finish.
      Keeping_.store(true, std::memory_order_release);
      Plug.ProcessParam(prmPlay, 1, ppStore);
      enter(TPhase::Playing);
      return true;
    case TPhase::Playing: {
      const int kept = KeptFrames_.load(std::memory_order_acquire);
      // Half-way through, the play cursor is in the middle of the take.
      if (!PictureTaken_ && kept >= TakeFrames_ / 2) {
        PictureTaken_ = true;
        if (!SaveWindowPicture(Window, Folder_ + PictureFile))
          Error_ = "The window picture cannot be written.";
      }
      const bool full = kept >= static_cast<int>(Kept_.size() / Channels);
      // A full buffer ends the run even if the plug-in still reports play.
      if (!full && Plug.ProcessParam(prmPlay, 0, ppGet) != 0) return true;
      enter(TPhase::Done);
      return Finish(Window);
    }
    case TPhase::Done:
      return false;
  }
  return false;
}

// The take as it played, from its first sound to its last.
bool THostScript::Finish(HWND Window) {
  Keeping_.store(false, std::memory_order_release);
  if (!PictureTaken_ && !SaveWindowPicture(Window, Folder_ + PictureFile))
    Error_ = "The window picture cannot be written.";
  const int kept = KeptFrames_.load(std::memory_order_acquire);
  const auto silent = [&](int Frame) {
    return Kept_[static_cast<std::size_t>(Frame) * Channels] == 0 &&
           Kept_[static_cast<std::size_t>(Frame) * Channels + 1] == 0;
  };
  // With nothing kept, last is -1 and the error below is set. With sound in frames 3 to 7 of 10,
  // first is 3, last is 7 and the take is 5 frames long.
  int first = 0, last = kept - 1;
  while (first <= last && silent(first)) ++first;
  while (last >= first && silent(last)) --last;
  if (first > last) {
    Error_ = "The take played back silent: nothing was recorded.";
    return false;
  }
  TWAVSample take(Channels, sfFloat32, last - first + 1, false);
  std::copy_n(Kept_.begin() + static_cast<std::ptrdiff_t>(first) * Channels,
              static_cast<std::size_t>(last - first + 1) * Channels, take.WritableValues<float>().begin());
  take.SetSampleRate(Rate_, 0);
  if (!SaveWAVFile(take, Folder_ + TakeFile)) Error_ = "The take cannot be written.";
  return false;
}

bool SaveWindowPicture(HWND Window, const std::string& FileName) {
  RECT client;
  if (!GetClientRect(Window, &client) || client.right <= 0 || client.bottom <= 0) return false;
  TDIB picture(client.right, client.bottom, 24, false);
  HDC dc = GetDC(Window);
  const BOOL copied = BitBlt(picture.GetDC(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  ReleaseDC(Window, dc);
  // GDI may batch the copy; the flush completes it before the picture's bits are read.
  GdiFlush();
  if (!copied) return false;
  TReplacingFileStream file(FileName);
  if (!file.IsOpen()) return false;
  picture.SaveToStream(file);
  return file.Commit();
}

}  // namespace orv
