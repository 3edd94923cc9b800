// The binary interface between a host program and the plug-in: the plug-in object as the host sees it
// (`TPellixPlug`), the host object as the plug-in sees it (`TPellixPlugHost`), the description record,
// the parameters, the command numbers of both dispatchers, the flags of `ProcessParam` and the codes of
// the hint-bar mark-up.
//
// Both objects are C++ classes whose first word points to their table of operations: the table holds
// exactly the declared virtual functions, in declaration order, because neither class declares a
// virtual destructor. In 32 bits every operation is stdcall with the object as the first argument; in
// 64 bits there is one convention, and every word of both objects (and every integer that can carry a
// pointer or a handle: tags, the dispatchers' arguments and results) is 8 bytes. The layout is checked
// at compile time below.
//
// The host calls `RenderEffect` on its audio thread and every other operation on its user-interface
// thread; the plug-in calls the host's operations on its user-interface thread only.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

struct IStream;

namespace orv {

#if defined(__i386__)
#define ORV_PLUGCALL __attribute__((stdcall))
#else
#define ORV_PLUGCALL
#endif

// One word of the interface: 4 bytes in x86, 8 in x64.
using TPlugWord = std::intptr_t;

inline constexpr int PlugTableSize = 18;  // operations in the plug-in object's table

// The description record (`PlugInfo` of the plug-in object).
struct TPellixPlugInfo {
  std::int32_t Version;
  const char* LongName;
  const char* ShortName;
  std::int32_t Flags;  // read by the host only
  std::int32_t NumParams;
  std::int32_t Reserved[33];
};

// What the host answers to `HD_GetParamMenuEntry`.
struct TParamMenuEntry {
  const char* Caption;
  std::int32_t Flags;
};
inline constexpr std::int32_t pmeDisabled = 1;
inline constexpr std::int32_t pmeChecked = 2;

// Parameters: each has one control on the editor window whose `Tag` is its index.
inline constexpr int prmPlay = 0;    // 0 stopped, 1 playing
inline constexpr int prmRecord = 1;  // 0 not recording, 1 recording
inline constexpr int PlugNumParams = 2;

// Flags of `ProcessParam`, tested in this order: scaled, store, get, update the control.
inline constexpr int ppScaled = 0x20;  // Value is a fraction of 65536 of the control's range
inline constexpr int ppStore = 0x01;
inline constexpr int ppGet = 0x02;  // only when ppStore is clear
inline constexpr int ppUpdateControl = 0x10;
inline constexpr int ppFromEditor = 0x04;  // with ppStore: the user changed it on the editor window
inline constexpr int ppScaleRange = 65536;

// Commands of the plug-in's dispatcher; every other number does nothing. The result is always 0.
inline constexpr int PD_ShowEditor = 0;           // Value: parent window, 0 = hide
inline constexpr int PD_SetHostFlags = 1;         // Value: flags; PD_HostFlagNoMeters switches metering off
inline constexpr int PD_SetSampleRate = 4;        // Value: mix rate in Hz
inline constexpr int PD_GetEditorSizeLimits = 5;  // Index: TRect* to fill; Value: TPoint* to fill
inline constexpr int PD_SetMeterEnable = 11;      // Value: 1 = metering wanted
inline constexpr int PD_SetSongPlaying = 12;      // Value: 1 = the song plays
inline constexpr int PD_SongPosJump = 13;         //
inline constexpr int PD_SetTimeSignature = 14;  // Value: three int32: steps per bar, per beat, ticks per beat
inline constexpr int PD_LoadSample = 18;        // Value: zero-ended file name
inline constexpr int PD_SetTickInterval = 21;   // Value: the host's tick in ms
inline constexpr int PD_SetFocus = 22;          // Value: 1 = the editor has the focus
inline constexpr int PD_HostFlagNoMeters = 0x10;

// Commands of the host's dispatcher.
inline constexpr int HD_ParamMenuClick = 0;  // Index: parameter; Value: entry chosen
inline constexpr int HD_GetParamMenuEntry =
    18;  // Index: parameter; Value: entry 0, 1, ...; result TParamMenuEntry*
inline constexpr int HD_ShowHintMsg = 22;    // Value: zero-ended text
inline constexpr int HD_GetHostFolder = 29;  // result: zero-ended folder ending in a separator

// Codes at the start of a long hint, interpreted by the host's hint bar.
namespace hint {
inline constexpr const char* RightClick = "^d";  // also acts on a right click
inline constexpr const char* Param = "^b^a";     // a parameter's control
inline constexpr char Code = '^';                // "^^" keys "^" text: a shortcut before the text
inline constexpr const char* Waiting = "^h";
inline constexpr const char* ScrubForward = "^g";  // followed by the speed
inline constexpr const char* ScrubBackward = "^j";
inline constexpr const char* Progress = "^.";  // a letter from 'a' (nothing) to 'u' (all), the caption
inline constexpr char ProgressFirst = 'a';
inline constexpr int ProgressSteps = 20;
}  // namespace hint

// The host object. The plug-in calls operations 0 to 2, 7 and 8 and reads `AppHandle` and the two
// scratch buffers; the other words belong to the host.
class TPellixPlugHost {
 public:
  TPellixPlugHost(const TPellixPlugHost&) = delete;
  TPellixPlugHost& operator=(const TPellixPlugHost&) = delete;
  virtual TPlugWord ORV_PLUGCALL Dispatcher(TPlugWord Sender, TPlugWord ID, TPlugWord Index,
                                            TPlugWord Value) = 0;
  virtual void ORV_PLUGCALL OnParamChanged(TPlugWord Sender, int Index, int Value) = 0;
  virtual void ORV_PLUGCALL OnHint(TPlugWord Sender, const char* Text) = 0;
  virtual void ORV_PLUGCALL Reserved3() = 0;
  virtual void ORV_PLUGCALL Reserved4() = 0;
  virtual void ORV_PLUGCALL Reserved5() = 0;
  virtual void ORV_PLUGCALL Reserved6() = 0;
  // Blocks until no render of this instance runs and keeps the next from starting until the matching
  // unlock; re-entrant for the user-interface thread, which nests it up to four deep.
  virtual void ORV_PLUGCALL LockMix() = 0;
  virtual void ORV_PLUGCALL UnlockMix() = 0;

  TPlugWord HostWords1[2] = {};
  HWND AppHandle = nullptr;
  TPlugWord HostWords4[10] = {};
  // Scratch stereo float frames, free for the plug-in during each render and at least as long.
  float* TempBuffer0 = nullptr;
  float* TempBuffer1 = nullptr;

 protected:
  TPellixPlugHost() = default;
  ~TPellixPlugHost() = default;
};

// The plug-in object. Operations 8 to 17 exist only to fill the table: their arguments are unknown,
// so each raises `AbstractCallException` and never returns.
class TPellixPlug {
 public:
  TPellixPlug(const TPellixPlug&) = delete;
  TPellixPlug& operator=(const TPellixPlug&) = delete;
  virtual void ORV_PLUGCALL DestroyPlug() = 0;
  virtual TPlugWord ORV_PLUGCALL Dispatcher(TPlugWord ID, TPlugWord Index, TPlugWord Value) = 0;
  virtual void ORV_PLUGCALL Idle() = 0;
  virtual void ORV_PLUGCALL SaveRestoreState(IStream* Stream, BOOL Save) = 0;
  virtual void ORV_PLUGCALL GetName(int Section, int Index, int Value, char* Name) = 0;
  virtual int ORV_PLUGCALL ProcessEvent(int EventID, int EventValue, int Flags) = 0;
  virtual int ORV_PLUGCALL ProcessParam(int Index, int Value, int Flags) = 0;
  virtual void ORV_PLUGCALL RenderEffect(const float* Source, float* Dest, int Length) = 0;
  virtual void ORV_PLUGCALL Abstract8();
  virtual void ORV_PLUGCALL Abstract9();
  virtual void ORV_PLUGCALL Abstract10();
  virtual void ORV_PLUGCALL Abstract11();
  virtual void ORV_PLUGCALL Abstract12();
  virtual void ORV_PLUGCALL Abstract13();
  virtual void ORV_PLUGCALL Abstract14();
  virtual void ORV_PLUGCALL Abstract15();
  virtual void ORV_PLUGCALL Abstract16();
  virtual void ORV_PLUGCALL Abstract17();

  TPlugWord Tag = 0;  // the host's tag, passed back as Sender on every host call
  const TPellixPlugInfo* Info = nullptr;
  HWND EditorHandle = nullptr;  // the editor panel, written after every PD_ShowEditor
  TPlugWord Reserved[33] = {};  // never written by the plug-in

 protected:
  TPellixPlug() = default;
  ~TPellixPlug() = default;
};

// The code of the structured exception that operations 8 to 17 raise.
inline constexpr DWORD AbstractCallException = 0xE0A0D210;

// The library's one export.
using TCreatePlugInstance = TPellixPlug* ORV_PLUGCALL (*)(TPellixPlugHost* Host, TPlugWord Tag);
inline constexpr const char* CreatePlugInstanceName = "CreatePlugInstance";

// The layout, in words of the build: the table at word 0, then tag, description, editor window and
// the reserved words; the plug-in's own fields start at 148 bytes in x86.
namespace layout {
inline constexpr std::size_t W = sizeof(TPlugWord);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(TPellixPlug, Tag) == 1 * W);
static_assert(offsetof(TPellixPlug, Info) == 2 * W);
static_assert(offsetof(TPellixPlug, EditorHandle) == 3 * W);
static_assert(offsetof(TPellixPlug, Reserved) == 4 * W);
static_assert(sizeof(TPellixPlug) == 37 * W);
static_assert(offsetof(TPellixPlugHost, AppHandle) == 3 * W);
static_assert(offsetof(TPellixPlugHost, TempBuffer0) == 14 * W);
static_assert(offsetof(TPellixPlugHost, TempBuffer1) == 15 * W);
static_assert(offsetof(TParamMenuEntry, Caption) == 0 && offsetof(TParamMenuEntry, Flags) == W);
#if defined(__i386__)
static_assert(sizeof(TPellixPlug) == 148);
static_assert(offsetof(TPellixPlugHost, TempBuffer0) == 56 && offsetof(TPellixPlugHost, TempBuffer1) == 60);
static_assert(sizeof(TPellixPlugInfo) == 152);
static_assert(offsetof(TPellixPlugInfo, Flags) == 12 && offsetof(TPellixPlugInfo, NumParams) == 16);
#else
static_assert(offsetof(TPellixPlugInfo, LongName) == 8 && offsetof(TPellixPlugInfo, ShortName) == 16);
static_assert(offsetof(TPellixPlugInfo, Flags) == 24 && offsetof(TPellixPlugInfo, NumParams) == 28);
static_assert(sizeof(TPellixPlugInfo) == 168);
#endif
#pragma GCC diagnostic pop
}  // namespace layout

}  // namespace orv
