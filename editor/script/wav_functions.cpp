// The sample routines of scripts: length, channels, rate, and one value read or written. They
// neither drop the peak cache nor notify: the tool prepares the sample before a run and announces
// the change after it.
#include <cmath>
#include <cstdint>

#include "audio/sample/wav_sample.h"
#include "editor/script/script_manager.h"

namespace orv {
namespace {

// What a script is told of a missing sample.
constexpr int NilSampleRate = 44100;
constexpr float Int16Scale = 32768.0f;

struct TWavRoutine {
  const char* Name;
  int Result;
  std::initializer_list<int> Params;  // the sample first
};

constexpr int P = PaxTypePointer, I = PaxTypeInteger;
const TWavRoutine WavRoutines[] = {
    {"Sample_GetLength", PaxTypeInteger, {P}},
    {"Sample_GetNumChans", PaxTypeInteger, {P}},
    {"Sample_GetSamplerate", PaxTypeInteger, {P}},
    {"Sample_GetSampleAt", PaxTypeSingle, {P, I, I}},
    {"Sample_SetSampleAt", PaxTypeVoid, {P, I, I, PaxTypeSingle}},
};

// The value index of (Frame clamped, Channel), or -1 when there is no such value.
int ValueIndex(const TWAVSample* Sample, int Frame, int Channel) {
  if (!Sample || Sample->Length() <= 0 || Channel < 0 || Channel >= Sample->NumChans()) return -1;
  Frame = Frame < 0 ? 0 : Frame >= Sample->Length() ? Sample->Length() - 1 : Frame;
  return Channel + Sample->NumChans() * Frame;
}

float GetSampleAt(TPaxPointer Sample, int Frame, int Channel) {
  const TWAVSample* s = Sample.As<TWAVSample>();
  const int index = ValueIndex(s, Frame, Channel);
  if (index < 0) return 0.0f;
  if (s->Format() == sfInt16) return s->Values<std::int16_t>()[index] * Int16ToFloatGain;
  return s->Values<float>()[index];
}

// Written through `WritableValues`: once the tool has made the data writable that is a check and no
// more, and a script run on a sample still mapped from its file copies it rather than write the file.
void SetSampleAt(TPaxPointer Sample, int Frame, int Channel, float Value) {
  TWAVSample* s = Sample.As<TWAVSample>();
  const int index = ValueIndex(s, Frame, Channel);
  if (index < 0) return;
  if (s->Format() == sfInt16) {
    // Ties to even under the standard rounding mode; NaN reads as silence.
    const float scaled = std::nearbyint(Value * Int16Scale);
    const float clamped = scaled >= 32767.0f ? 32767.0f : scaled <= -32768.0f ? -32768.0f : scaled;
    s->WritableValues<std::int16_t>()[index] = std::isnan(clamped) ? 0 : static_cast<std::int16_t>(clamped);
    return;
  }
  s->WritableValues<float>()[index] = Value;
}

}  // namespace

void RegisterWavFunctions(TScriptManager& M) {
  TPaxCompiler& c = M.Compiler();
  for (const TWavRoutine& r : WavRoutines) {
    const int h = c.RegisterRoutine(0, r.Name, r.Result, PaxCallRegister);
    for (const int type : r.Params) c.RegisterParameter(h, type, {}, false);
    M.AddName(r.Name, h);
  }
}

void BindWavFunctions(TScriptManager& M) {
  TPaxProgram& p = M.Program();
  p.SetAddress(M.OffsetOf("Sample_GetLength"), TPaxHostRoutine([](TPaxPointer S) {
                 const TWAVSample* s = S.As<TWAVSample>();
                 return s ? s->Length() : 0;
               }));
  p.SetAddress(M.OffsetOf("Sample_GetNumChans"), TPaxHostRoutine([](TPaxPointer S) {
                 const TWAVSample* s = S.As<TWAVSample>();
                 return s ? static_cast<int>(s->NumChans()) : 0;
               }));
  p.SetAddress(M.OffsetOf("Sample_GetSamplerate"), TPaxHostRoutine([](TPaxPointer S) {
                 const TWAVSample* s = S.As<TWAVSample>();
                 return s ? s->SampleRate() : NilSampleRate;
               }));
  // Lambdas rather than function pointers, so that each call is one indirect call, not two.
  p.SetAddress(M.OffsetOf("Sample_GetSampleAt"), TPaxHostRoutine([](TPaxPointer S, int Frame, int Channel) {
                 return GetSampleAt(S, Frame, Channel);
               }));
  p.SetAddress(M.OffsetOf("Sample_SetSampleAt"),
               TPaxHostRoutine([](TPaxPointer S, int Frame, int Channel, float Value) {
                 SetSampleAt(S, Frame, Channel, Value);
               }));
}

}  // namespace orv
