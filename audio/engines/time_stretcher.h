// Feeds a whole block of interleaved audio through one time-stretch engine and gives exactly the
// asked number of output frames, reporting progress on the way. The stretcher and the engine work
// buffers it shares with every other stretcher belong to the user-interface thread.
#pragma once

#include <memory>

#include "audio/engines/stretch_binding.h"

namespace orv {

// The stretch factor into 0.1 .. 10, then the pitch factor into 0.1 / stretch .. 10 / stretch and
// into 0.25 .. 4; the last step may undo the second.
void ClampStretchRatios(float& stretch, float& pitch);
void ClampStretchRatiosDouble(double& stretch, double& pitch);

// Frees the shared work buffers; they grow again on the next use.
void FreeStretchPlanes();

class TTimeStretcher {
 public:
  TTimeStretcher() = default;
  TTimeStretcher(const TTimeStretcher&) = delete;
  TTimeStretcher& operator=(const TTimeStretcher&) = delete;
  virtual ~TTimeStretcher() = default;

  // 0 when the engine was created, 1 when the library or the engine is not there.
  int CreateEngine(int blockSize, int channels, float sampleRate, int mode);
  void SetFormant(int order, float factor);

  // Stretches InFrames interleaved frames at Src (16-bit integers, or Singles when IsFloat) into
  // exactly OutFrames interleaved Single frames at Dst; what the engine does not fill is silence.
  void Process(const void* src, float* dst, int inFrames, int outFrames, float pitch, int channels,
               bool isFloat);

  IStretchEngine* Engine() const { return engine_.get(); }
  int BlockSize() const { return blockSize_; }
  bool Primed() const { return primed_; }
  int NextReport() const { return nextReport_; }

  // Added to the frames done before a report, and the total reported and cap of the position.
  int ProgressOffset = 0;
  int ProgressTotal = 0;

 private:
  void ReportProgress(int done);

  struct TRelease {
    void operator()(IStretchEngine* engine) const { engine->Table->Release(engine); }
  };
  std::unique_ptr<IStretchEngine, TRelease> engine_;
  int blockSize_ = 0;
  bool primed_ = false;
  int nextReport_ = -1;
};

}  // namespace orv
