// The host's audio thread: it takes a block of input (the default input device, a source the program
// gives, or silence), lets the program render it into the output and plays that on the default output
// device. Without devices it keeps time on a clock instead. `Start` and `Stop` belong to the
// user-interface thread; the callbacks run on the audio thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>
//
#include <mmsystem.h>

namespace orv {

struct TAudioSettings {
  int Rate = 44100;
  int BlockFrames = 512;
  bool UseOutput = true;  // false: run on the clock even where a device exists
  bool UseInput = true;   // the default input device feeds the render, unless Source does
};

// The system's wave-device calls that the driver makes; a test gives it devices of its own.
struct TWaveApi {
  decltype(&::waveOutGetNumDevs) OutGetNumDevs = ::waveOutGetNumDevs;
  decltype(&::waveOutOpen) OutOpen = ::waveOutOpen;
  decltype(&::waveOutPrepareHeader) OutPrepareHeader = ::waveOutPrepareHeader;
  decltype(&::waveOutWrite) OutWrite = ::waveOutWrite;
  decltype(&::waveOutReset) OutReset = ::waveOutReset;
  decltype(&::waveOutUnprepareHeader) OutUnprepareHeader = ::waveOutUnprepareHeader;
  decltype(&::waveOutClose) OutClose = ::waveOutClose;
  decltype(&::waveInGetNumDevs) InGetNumDevs = ::waveInGetNumDevs;
  decltype(&::waveInOpen) InOpen = ::waveInOpen;
  decltype(&::waveInPrepareHeader) InPrepareHeader = ::waveInPrepareHeader;
  decltype(&::waveInAddBuffer) InAddBuffer = ::waveInAddBuffer;
  decltype(&::waveInStart) InStart = ::waveInStart;
  decltype(&::waveInReset) InReset = ::waveInReset;
  decltype(&::waveInUnprepareHeader) InUnprepareHeader = ::waveInUnprepareHeader;
  decltype(&::waveInClose) InClose = ::waveInClose;
};

// Interleaved stereo float frames: fills In when it feeds the input.
using TAudioSource = std::function<void(float* In, int Frames)>;
using TAudioRender = std::function<void(const float* In, float* Out, int Frames)>;

class TAudioDriver {
 public:
  explicit TAudioDriver(const TWaveApi& Api = {}) : Api_(Api) {}
  ~TAudioDriver() { Stop(); }
  TAudioDriver(const TAudioDriver&) = delete;
  TAudioDriver& operator=(const TAudioDriver&) = delete;

  // Starts the audio thread; Source, when given, replaces the input device.
  void Start(const TAudioSettings& Settings, TAudioRender Render, TAudioSource Source = {});
  // Ends the thread after its current block and closes the devices.
  void Stop();

  bool Running() const { return Thread_.joinable(); }
  // Whether the output is a clock rather than a device (known once started).
  bool OnClock() const { return OnClock_; }
  bool HasInput() const { return Input_ != nullptr; }
  std::int64_t FramesRendered() const { return Frames_.load(std::memory_order_relaxed); }

 private:
  struct TBuffer {
    WAVEHDR Header{};
    std::vector<std::int16_t> Pcm;
  };
  void Run();
  bool OpenOutput();
  bool OpenInput();
  void RenderBlock(float* In, float* Out);

  TWaveApi Api_;
  TAudioSettings Settings_;
  TAudioRender Render_;
  TAudioSource Source_;
  std::thread Thread_;
  std::atomic<bool> Stopping_{false};
  std::atomic<std::int64_t> Frames_{0};
  bool OnClock_ = true;
  HWAVEOUT Output_ = nullptr;
  HWAVEIN Input_ = nullptr;
  HANDLE OutputDone_ = nullptr;
  std::vector<TBuffer> OutBuffers_, InBuffers_;
  std::size_t NextIn_ = 0;  // the input buffer queued longest ago
};

}  // namespace orv
