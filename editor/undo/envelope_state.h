// An envelope's state kept in memory by the undo history, as its ".fnv" stream. User-interface thread,
// like the envelope.
#pragma once

#include <memory>

#include "audio/envelope/envelope.h"
#include "platform/os/stream.h"

namespace orv {

class TEnvelopeState {
 public:
  // Keeps the envelope's state. False, and nothing kept, when it could not be written.
  bool Capture(TCustomMEnvelope& Envelope);
  // The envelope takes the kept state and the store keeps the envelope's state of before. False,
  // both as they were, when either could not be had.
  bool Swap(TCustomMEnvelope& Envelope);
  void Clear() { Stream_.reset(); }

  bool Empty() const { return !Stream_; }
  const TMemoryStream* Stream() const { return Stream_.get(); }

 private:
  std::unique_ptr<TMemoryStream> Stream_;
};

}  // namespace orv
