/*
 * Saves an envelope into a memory stream and later exchanges that stream with the envelope's
 * current state, so repeated swaps alternate between the two states.
 */
#include "editor/undo/envelope_state.h"

#include <new>

namespace orv {
namespace {

std::unique_ptr<TMemoryStream> Save(TCustomMEnvelope& envelope) {
  auto stream = std::make_unique<TMemoryStream>();
  if (envelope.SaveRestore(*stream, true) != TFnvResult::Ok) return nullptr;
  return stream;
}

}  // namespace

bool TEnvelopeState::Capture(TCustomMEnvelope& Envelope) {
  try {
    Stream_ = Save(Envelope);
  } catch (const std::bad_alloc&) {
    Stream_.reset();
  }
  return Stream_ != nullptr;
}

bool TEnvelopeState::Swap(TCustomMEnvelope& Envelope) {
  if (!Stream_) return false;
  try {
    // The current state is saved before anything is loaded, so a failure here returns with the
    // envelope and Stream_ untouched.
    auto before = Save(Envelope);
    if (!before) return false;
    Stream_->SetPosition(0);
    // A refused load leaves the envelope as it was.
    if (Envelope.SaveRestore(*Stream_, false) != TFnvResult::Ok) return false;
    Stream_ = std::move(before);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace orv
