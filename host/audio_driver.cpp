#include "host/audio_driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orv {
namespace {

constexpr int Channels = 2;
constexpr int BitsPerSample = 16;
constexpr int OutBufferCount = 3;
// Recorded buffers come back in the order they were queued; eight blocks of them absorb the jitter
// between the input device and the output device that paces the thread.
constexpr int InBufferCount = 8;
constexpr DWORD WaitMs = 100;
// One scale both ways, so that 16-bit input passed through comes out as it went in.
constexpr float PcmScale = 32768.0f;
constexpr float PcmToFloat = 1.0f / PcmScale;
constexpr long PcmMin = -32768;
constexpr long PcmMax = 32767;

WAVEFORMATEX PcmFormat(int Rate) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = Channels;
  format.nSamplesPerSec = static_cast<DWORD>(Rate);
  format.wBitsPerSample = BitsPerSample;
  format.nBlockAlign = Channels * BitsPerSample / 8;
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  return format;
}

}  // namespace

void TAudioDriver::Start(const TAudioSettings& Settings, TAudioRender Render, TAudioSource Source) {
  Stop();
  Settings_ = Settings;
  Settings_.BlockFrames = std::max(1, Settings_.BlockFrames);
  Render_ = std::move(Render);
  Source_ = std::move(Source);
  Stopping_ = false;
  Frames_ = 0;
  OnClock_ = !(Settings_.UseOutput && OpenOutput());
  if (!Source_ && Settings_.UseInput) OpenInput();
  Thread_ = std::thread([this] { Run(); });
}

bool TAudioDriver::OpenOutput() {
  if (Api_.OutGetNumDevs() == 0) return false;
  OutputDone_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  WAVEFORMATEX format = PcmFormat(Settings_.Rate);
  if (!OutputDone_ || Api_.OutOpen(&Output_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(OutputDone_),
                                   0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    Output_ = nullptr;
    if (OutputDone_) CloseHandle(OutputDone_);
    OutputDone_ = nullptr;
    return false;
  }
  OutBuffers_.resize(OutBufferCount);
  for (TBuffer& buffer : OutBuffers_) {
    buffer.Pcm.assign(static_cast<std::size_t>(Settings_.BlockFrames) * Channels, 0);
    buffer.Header.lpData = reinterpret_cast<LPSTR>(buffer.Pcm.data());
    buffer.Header.dwBufferLength = static_cast<DWORD>(buffer.Pcm.size() * sizeof(std::int16_t));
    Api_.OutPrepareHeader(Output_, &buffer.Header, sizeof(WAVEHDR));
    // Done from the start, so the thread fills every buffer first.
    buffer.Header.dwFlags |= WHDR_DONE;
  }
  return true;
}

bool TAudioDriver::OpenInput() {
  if (Api_.InGetNumDevs() == 0) return false;
  WAVEFORMATEX format = PcmFormat(Settings_.Rate);
  if (Api_.InOpen(&Input_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    Input_ = nullptr;
    return false;
  }
  InBuffers_.resize(InBufferCount);
  NextIn_ = 0;
  for (TBuffer& buffer : InBuffers_) {
    buffer.Pcm.assign(static_cast<std::size_t>(Settings_.BlockFrames) * Channels, 0);
    buffer.Header.lpData = reinterpret_cast<LPSTR>(buffer.Pcm.data());
    buffer.Header.dwBufferLength = static_cast<DWORD>(buffer.Pcm.size() * sizeof(std::int16_t));
    Api_.InPrepareHeader(Input_, &buffer.Header, sizeof(WAVEHDR));
    Api_.InAddBuffer(Input_, &buffer.Header, sizeof(WAVEHDR));
  }
  Api_.InStart(Input_);
  return true;
}

// Input from the source, else the oldest recorded buffer, else silence; then the render.
void TAudioDriver::RenderBlock(float* In, float* Out) {
  const int frames = Settings_.BlockFrames;
  const std::size_t samples = static_cast<std::size_t>(frames) * Channels;
  std::fill(In, In + samples, 0.0f);
  if (Source_) {
    Source_(In, frames);
  } else if (Input_) {
    // The device fills its buffers in the order they were queued, so only the one queued longest ago
    // may be taken: a later one that is done as well holds later audio. When it is not done yet, this
    // block is silence and the audio comes with the next.
    TBuffer& buffer = InBuffers_[NextIn_];
    if (buffer.Header.dwFlags & WHDR_DONE) {
      const std::size_t recorded =
          std::min<std::size_t>(samples, buffer.Header.dwBytesRecorded / sizeof(std::int16_t));
      for (std::size_t i = 0; i < recorded; ++i) In[i] = buffer.Pcm[i] * PcmToFloat;
      buffer.Header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
      Api_.InAddBuffer(Input_, &buffer.Header, sizeof(WAVEHDR));
      NextIn_ = (NextIn_ + 1) % InBuffers_.size();
    }
  }
  if (Render_) Render_(In, Out, frames);
  Frames_.fetch_add(frames, std::memory_order_relaxed);
}

void TAudioDriver::Run() {
  const std::size_t samples = static_cast<std::size_t>(Settings_.BlockFrames) * Channels;
  std::vector<float> in(samples), out(samples);
  if (OnClock_) {
    using Clock = std::chrono::steady_clock;
    const auto block = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(Settings_.BlockFrames) / Settings_.Rate));
    constexpr auto MaxLag = std::chrono::seconds(1);
    auto next = Clock::now();
    while (!Stopping_) {
      RenderBlock(in.data(), out.data());
      next += block;
      const auto now = Clock::now();
      if (now - next > MaxLag) next = now;  // a stalled machine does not try to catch up
      std::this_thread::sleep_until(next);
    }
    return;
  }
  while (!Stopping_) {
    for (TBuffer& buffer : OutBuffers_) {
      if (!(buffer.Header.dwFlags & WHDR_DONE) || Stopping_) continue;
      RenderBlock(in.data(), out.data());
      for (std::size_t i = 0; i < samples; ++i)
        buffer.Pcm[i] = static_cast<std::int16_t>(std::clamp(std::lrint(out[i] * PcmScale), PcmMin, PcmMax));
      buffer.Header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
      Api_.OutWrite(Output_, &buffer.Header, sizeof(WAVEHDR));
    }
    WaitForSingleObject(OutputDone_, WaitMs);
  }
}

void TAudioDriver::Stop() {
  if (Thread_.joinable()) {
    Stopping_ = true;
    Thread_.join();
  }
  if (Output_) {
    Api_.OutReset(Output_);
    for (TBuffer& buffer : OutBuffers_) Api_.OutUnprepareHeader(Output_, &buffer.Header, sizeof(WAVEHDR));
    Api_.OutClose(Output_);
    Output_ = nullptr;
  }
  if (Input_) {
    Api_.InReset(Input_);
    for (TBuffer& buffer : InBuffers_) Api_.InUnprepareHeader(Input_, &buffer.Header, sizeof(WAVEHDR));
    Api_.InClose(Input_);
    Input_ = nullptr;
  }
  if (OutputDone_) CloseHandle(OutputDone_);
  OutputDone_ = nullptr;
  OutBuffers_.clear();
  InBuffers_.clear();
}

}  // namespace orv
