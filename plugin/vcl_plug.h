// `TVclPellixPlug`: the base of the plug-in object that connects the host to the window layer. It
// adopts the host's window as the application's, keeps the playback lock, routes hints and progress to
// the host, tracks the control under the pointer when the host says the plug-in is idle, fills the
// controls' pop-up menus with the host's entries and re-applies parameter values.
//
// The host's table slots are final here: each one catches whatever its body lets out, so that no C++
// exception reaches the host, and calls the `Do…` function that a descendant overrides. Several
// instances may live at once and go in any order: hints and progress always reach a living instance.
// `RenderEffect` runs on the host's audio thread, everything else on its user-interface thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/form.h"
#include "platform/forms/menus.h"
#include "plugin/host_interface.h"
#include "plugin/play_lock.h"

namespace orv {

// The hint-bar text of progress: "^." with a letter from 'a' (nothing done) to 'u' (all done) and the
// caption, or the caption alone when Total is below 1.
std::string ProgressHintText(int Position, int Total, std::string_view Caption);

class TVclPellixPlug : public TPellixPlug {
 public:
  TVclPellixPlug(TPlugWord Tag, TPellixPlugHost& Host);
  // Declared after the host's slots, so the table the host reads keeps its eighteen entries first.
  virtual ~TVclPellixPlug();

  void ORV_PLUGCALL DestroyPlug() final;
  TPlugWord ORV_PLUGCALL Dispatcher(TPlugWord ID, TPlugWord Index, TPlugWord Value) final;
  void ORV_PLUGCALL Idle() final;
  void ORV_PLUGCALL SaveRestoreState(IStream* Stream, BOOL Save) final;
  void ORV_PLUGCALL GetName(int Section, int Index, int Value, char* Name) final;
  int ORV_PLUGCALL ProcessEvent(int EventID, int EventValue, int Flags) final;
  int ORV_PLUGCALL ProcessParam(int Index, int Value, int Flags) final;
  void ORV_PLUGCALL RenderEffect(const float* Source, float* Dest, int Length) final;

  TPellixPlugHost& Host() const { return Host_; }
  const std::string& HostFolder() const { return HostFolder_; }
  TPlayLock& PlayLock() { return PlayLock_; }

  // The window's own status texts, through the host's hint.
  void SendHint(std::string_view Msg);
  // Progress and the editor's status texts, through the host's dispatcher.
  void SendHintMsg(const char* Text);
  // The handler of `ProgressHook` while this instance owns it.
  void ShowProgress(const void* Sender, int Position, int Total);
  // Keeps the first Keep entries of Items and adds the host's entries of the parameter after them.
  void FillParamMenu(TMenuItem& Items, int ParamIndex, const TNotifyEvent& OnClick, int Keep);
  // Sends the long part of the application's hint to the host.
  void AppHint();
  // Re-applies every stored parameter value to its control and acts on it again.
  void ProcessAllParams();
  // Copies Length stereo frames when Dest is not Source.
  static void PassThrough(const float* Source, float* Dest, int Length);

 protected:
  virtual TPlugWord DoDispatcher(TPlugWord ID, TPlugWord Index, TPlugWord Value);
  virtual void DoIdle();
  virtual void DoSaveRestoreState(IStream* Stream, bool Save);
  virtual void DoGetName(int Section, int Index, int Value, char* Name);
  virtual int DoProcessEvent(int EventID, int EventValue, int Flags);
  virtual int DoProcessParam(int Index, int Value, int Flags);
  virtual void DoRenderEffect(const float* Source, float* Dest, int Length);
  // Reports the exception that an operation let out (called inside the catch): the application's
  // handler. Never throws.
  virtual void HandleOperationError() noexcept;

 private:
  // Runs an operation's body; whatever it lets out is reported and Fallback returned instead.
  template <class Result, class Body>
  Result Guard(Result Fallback, Body&& Run);
  // Hint of the control under the pointer and its enter and leave, as the host says when.
  void TrackPointer();

  TPellixPlugHost& Host_;
  std::string HostFolder_;
  // The hint that the control under the pointer had at the last tick: a control such as a selector
  // may put a finer hint of its own into the application's, which stands until the pointer leaves it
  // or its hint changes.
  std::string PointerControlHint_;
  // The descendant's editor window goes before the base's members, so the lock outlives it: closing
  // the editor may still take it.
  TPlayLock PlayLock_;
};

}  // namespace orv
