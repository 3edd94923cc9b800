// Level, pitch and pan conversions shared by the tools and the playback. Pure functions: any thread.
#pragma once

namespace orv {

// 20 log10(gain); a gain of 0 gives minus infinity.
float GainToDB(float gain);
float DBToGain(float db);

// Frequency of a note number: note 57 is 440 Hz, note 60 (the default root, "C5") 523.25 Hz.
float NoteToHz(float note);

// Pan runs from -1 (left) to 1 (right). The equal-power law gives each side vol x 0.7071 at the
// centre (callers scale vol by Sqrt2 for unity); the linear law gives both sides vol there.
void PanEqualPower(float& left, float& right, float pan, float vol);
// A pan with its sign bit set, -0.0 included, takes the left branch.
void PanLinear(float& left, float& right, float pan, float vol);

}  // namespace orv
