// Compiles any text with the script tool's names and, when it compiles, runs it over a small stereo
// sample with a step limit. A run may end with an error text, but must never touch memory it does
// not own, hang, or leave the sample's shape changed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "audio/sample/wav_sample.h"
#include "editor/script/script_manager.h"

namespace orv {
namespace {

constexpr int Frames = 64;
constexpr std::int64_t StepLimit = 20000;

void Require(bool Condition) {
  if (!Condition) std::abort();
}

}  // namespace
}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  using namespace orv;
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  TScriptManager m;
  m.BeginCompile();
  RegisterBuiltinFunctions(m);
  RegisterWavFunctions(m);
  TPaxCompiler& c = m.Compiler();
  for (const char* name : {"ShowMessage", "RunningMsg"}) {
    const int h = c.RegisterRoutine(0, name, PaxTypeVoid, PaxCallRegister);
    c.RegisterParameter(h, PaxTypeString, {}, false);
    m.AddName(name, h);
  }
  const int progress = c.RegisterRoutine(0, "ProgressMsg", PaxTypeVoid, PaxCallRegister);
  for (const int type : {PaxTypeString, PaxTypeInteger, PaxTypeInteger})
    c.RegisterParameter(progress, type, {}, false);
  m.AddName("ProgressMsg", progress);
  for (const char* name : {"a", "b", "c"}) m.AddName(name, c.RegisterVariable(0, name, PaxTypeDouble));
  m.AddName("EditorSample", c.RegisterVariable(0, "EditorSample", PaxTypePointer));
  if (!m.Compile(text)) return 0;

  TWAVSample sample(2, sfFloat32, Frames, true);
  TPaxPointer editorSample = TPaxPointer::To(&sample);
  double vars[3] = {0.5, -1, 1e300};
  std::size_t messages = 0;
  BindBuiltinFunctions(m);
  BindWavFunctions(m);
  TPaxProgram& p = m.Program();
  const TPaxHostRoutine message([&messages](const std::string& S) { messages += S.size(); });
  Require(p.SetAddress(m.OffsetOf("ShowMessage"), message));
  Require(p.SetAddress(m.OffsetOf("RunningMsg"), message));
  Require(p.SetAddress(m.OffsetOf("ProgressMsg"), TPaxHostRoutine([](const std::string&, int, int) {})));
  for (int k = 0; k < 3; ++k)
    Require(p.SetAddress(m.OffsetOf(std::string(1, static_cast<char>('a' + k))), TPaxHostVariable(&vars[k])));
  Require(p.SetAddress(m.OffsetOf("EditorSample"), TPaxHostVariable(&editorSample)));
  p.SetStepLimit(StepLimit);
  const bool ok = m.Run();
  Require(ok == m.ErrorText.empty());
  Require(sample.Length() == Frames && sample.NumChans() == 2 && sample.Format() == sfFloat32);
  // The script may have set its pointer to nil, but never to anything but the sample.
  Require(editorSample.IsNil() || editorSample.As<TWAVSample>() == &sample);
  return 0;
}
