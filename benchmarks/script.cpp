// ./bench script: the script tool's default script (amplify every value of the sample by a) over a
// minute of float stereo through the script host, against the same loop in Lua 5.4 with the same
// host calls (numeric for loops, locals, the sample routines as C functions). Both sides scale their
// own copy of the sample by 0.5 first and must agree on every value; the timed runs use a = 1, so
// the data stays the same from round to round. The sides run by turns and the median round counts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <lua.hpp>
#include <random>
#include <string>
#include <vector>

#include "audio/base/fpu.h"
#include "audio/base/progress.h"
#include "audio/sample/wav_sample.h"
#include "bench.h"
#include "editor/script/script_manager.h"

namespace orv {
namespace {

// A minute of stereo is 2,646,000 frames, or 5,292,000 interleaved floats, so frame and value
// indices both fit in an int.
constexpr int Frames = 60 * 44100;
// Odd, so that the sorted times have a single middle element: index 7 / 2 = 3.
constexpr int Rounds = 7;
constexpr double Target = 1.0;
// A power of two: halving a float of this size is exact, so the byte comparison of the two results
// does not hinge on how either side rounds.
constexpr double CheckGain = 0.5;

// ProgressMsg, a and EditorSample are not built in; TScriptSide must register them under these
// names before compiling. The progress call runs for i = 0, 10000, ... 2640000, which is 265 times
// a pass.
const char* const DefaultScript =
    "// amplify by the a knob\n"
    "var   \n"
    "   i, j : integer;\n"
    "   s    : single;\n"
    "begin\n"
    "  for i := 0 to Sample_GetLength(EditorSample)-1 do \n"
    "  begin\n"
    "    if i mod 10000=0 then ProgressMsg('Testing', i, Sample_GetLength(EditorSample));\n"
    "    for j := 0 to Sample_GetNumChans(EditorSample)-1 do\n"
    "    begin\n"
    "      s := Sample_GetSampleAt(EditorSample, i, j);\n"
    "      s := s * a;\n"
    "      Sample_SetSampleAt(EditorSample, i, j, s);\n"
    "    end;\n"
    "  end;\n"
    "end.\n";

// Copying the globals into locals spares the inner loop a global table lookup for every call. The
// copies are made anew on each run of the chunk, so a must be set before the run starts.
const char* const LuaScript = R"(
local EditorSample, a = EditorSample, a
local Sample_GetLength, Sample_GetNumChans = Sample_GetLength, Sample_GetNumChans
local Sample_GetSampleAt, Sample_SetSampleAt = Sample_GetSampleAt, Sample_SetSampleAt
local ProgressMsg = ProgressMsg
for i = 0, Sample_GetLength(EditorSample) - 1 do
  if i % 10000 == 0 then ProgressMsg('Testing', i, Sample_GetLength(EditorSample)) end
  for j = 0, Sample_GetNumChans(EditorSample) - 1 do
    local s = Sample_GetSampleAt(EditorSample, i, j)
    s = s * a
    Sample_SetSampleAt(EditorSample, i, j, s)
  end
end
)";

// The script tool's host side, as far as the default script reaches.
class TScriptSide {
 public:
  // Names are registered before Compile, which has to resolve them, and are given their addresses
  // afterwards through OffsetOf. The program then holds the addresses of A and Sample_, so the
  // object must stay where it was constructed.
  explicit TScriptSide(TWAVSample& Sample) : Sample_(TPaxPointer::To(&Sample)) {
    M_.BeginCompile();
    RegisterBuiltinFunctions(M_);
    RegisterWavFunctions(M_);
    TPaxCompiler& c = M_.Compiler();
    const int progress = c.RegisterRoutine(0, "ProgressMsg", PaxTypeVoid, PaxCallRegister);
    c.RegisterParameter(progress, PaxTypeString, {}, false);
    c.RegisterParameter(progress, PaxTypeInteger, {}, false);
    c.RegisterParameter(progress, PaxTypeInteger, {}, false);
    M_.AddName("ProgressMsg", progress);
    M_.AddName("a", c.RegisterVariable(0, "a", PaxTypeDouble));
    M_.AddName("EditorSample", c.RegisterVariable(0, "EditorSample", PaxTypePointer));
    if (!M_.Compile(DefaultScript)) std::printf("compile error: %s\n", c.ErrorMessage(0).c_str());
    BindBuiltinFunctions(M_);
    BindWavFunctions(M_);
    M_.Program().SetAddress(M_.OffsetOf("ProgressMsg"),
                            TPaxHostRoutine([](const std::string& Caption, int Position, int Total) {
                              ProgressMsg(nullptr, Caption, Position, Total);
                            }));
    M_.Program().SetAddress(M_.OffsetOf("a"), TPaxHostVariable(&A));
    M_.Program().SetAddress(M_.OffsetOf("EditorSample"), TPaxHostVariable(&Sample_));
  }
  bool Run() { return M_.Run(); }
  // The script's variable a is bound to this field, so assigning it between runs changes the gain
  // without compiling again.
  double A = 1.0;

 private:
  TScriptManager M_;
  TPaxPointer Sample_;
};

// The same host calls for Lua; the sample is a light userdata.
TWAVSample* LuaSample(lua_State* L) { return static_cast<TWAVSample*>(lua_touserdata(L, 1)); }

// Index of a value in the interleaved data, or -1 for a null or empty sample or a channel out of
// range. A frame out of range is clamped instead: in stereo, frame 3 of channel 1 gives 1 + 2 * 3
// = 7, and frame -5 reads as frame 0.
int LuaValueIndex(const TWAVSample* S, lua_Integer Frame, lua_Integer Channel) {
  if (!S || S->Length() <= 0 || Channel < 0 || Channel >= S->NumChans()) return -1;
  Frame = std::clamp<lua_Integer>(Frame, 0, S->Length() - 1);
  return static_cast<int>(Channel + S->NumChans() * Frame);
}

int LuaGetLength(lua_State* L) {
  const TWAVSample* s = LuaSample(L);
  lua_pushinteger(L, s ? s->Length() : 0);
  return 1;
}
int LuaGetNumChans(lua_State* L) {
  const TWAVSample* s = LuaSample(L);
  lua_pushinteger(L, s ? s->NumChans() : 0);
  return 1;
}
// An index of -1 yields 0.0 rather than a Lua error; 16-bit values are scaled to float first.
int LuaGetSampleAt(lua_State* L) {
  const TWAVSample* s = LuaSample(L);
  const int index = LuaValueIndex(s, lua_tointeger(L, 2), lua_tointeger(L, 3));
  float v = 0.0f;
  if (index >= 0)
    v = s->Format() == sfInt16 ? s->Values<std::int16_t>()[index] * Int16ToFloatGain
                               : s->Values<float>()[index];
  lua_pushnumber(L, v);
  return 1;
}
// Writes float data only: a 16-bit sample or an index of -1 leaves the data as it was. Lua's
// double is narrowed to float here.
int LuaSetSampleAt(lua_State* L) {
  TWAVSample* s = LuaSample(L);
  const int index = LuaValueIndex(s, lua_tointeger(L, 2), lua_tointeger(L, 3));
  if (index >= 0 && s->Format() != sfInt16)
    s->WritableValues<float>()[index] = static_cast<float>(lua_tonumber(L, 4));
  return 0;
}
int LuaProgressMsg(lua_State* L) {
  ProgressMsg(nullptr, lua_tostring(L, 1), static_cast<int>(lua_tointeger(L, 2)),
              static_cast<int>(lua_tointeger(L, 3)));
  return 0;
}

class TLuaSide {
 public:
  // Loading only compiles the chunk; its globals are looked up when it runs. The state keeps the
  // bare address of the sample, which must therefore outlive this object.
  explicit TLuaSide(TWAVSample& Sample) : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    const struct {
      const char* Name;
      lua_CFunction Function;
    } routines[] = {{"Sample_GetLength", LuaGetLength},
                    {"Sample_GetNumChans", LuaGetNumChans},
                    {"Sample_GetSampleAt", LuaGetSampleAt},
                    {"Sample_SetSampleAt", LuaSetSampleAt},
                    {"ProgressMsg", LuaProgressMsg}};
    for (const auto& r : routines) lua_register(L_, r.Name, r.Function);
    lua_pushlightuserdata(L_, &Sample);
    lua_setglobal(L_, "EditorSample");
    if (luaL_loadstring(L_, LuaScript) != LUA_OK) std::printf("lua: %s\n", lua_tostring(L_, -1));
    // Takes the chunk off the stack and keeps it in the registry, so that each run can fetch it
    // without parsing it again.
    Chunk_ = luaL_ref(L_, LUA_REGISTRYINDEX);
  }
  ~TLuaSide() { lua_close(L_); }
  // The call consumes the function pushed before it and asks for no results, so a successful run
  // leaves the stack as it found it.
  bool Run(double A) {
    lua_pushnumber(L_, A);
    lua_setglobal(L_, "a");
    lua_rawgeti(L_, LUA_REGISTRYINDEX, Chunk_);
    return lua_pcall(L_, 0, 0, 0) == LUA_OK;
  }

 private:
  lua_State* L_;
  int Chunk_;
};

// The generator is seeded afresh on each call, so both samples start out bit for bit the same.
void Fill(TWAVSample& Sample) {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> noise(-0.9f, 0.9f);
  for (float& v : Sample.WritableValues<float>()) v = noise(random);
}

int Run() {
  InitFloatingPoint();
  bench::Table table;
  TWAVSample ours(2, sfFloat32, Frames, true), theirs(2, sfFloat32, Frames, true);
  Fill(ours);
  Fill(theirs);
  TScriptSide script(ours);
  TLuaSide lua(theirs);

  script.A = CheckGain;
  bool agrees = script.Run() && lua.Run(CheckGain);
  agrees = agrees && std::memcmp(ours.Data(), theirs.Data(), ours.DataSize()) == 0;
  // The field keeps its value between runs; left at 0.5, seven rounds would shrink the data to
  // 1/128.
  script.A = 1.0;

  std::vector<double> mine, yardstick;
  for (int round = 0; round < Rounds; ++round) {
    // The run stands before agrees in the condition: the other way round, one failure would skip
    // every later run and time nothing.
    mine.push_back(bench::Seconds([&] { agrees = script.Run() && agrees; }));
    yardstick.push_back(bench::Seconds([&] { agrees = lua.Run(1.0) && agrees; }));
  }
  std::sort(mine.begin(), mine.end());
  std::sort(yardstick.begin(), yardstick.end());
  table.Row("default script, 60 s", mine[Rounds / 2], yardstick[Rounds / 2], Target, agrees);
  return table.ExitCode();
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
