/*
 * Keeps the list of living plug-in instances and shares the application's hint and progress hooks
 * among them. The first instance added saves the previous handlers and installs its own, which
 * forward to the newest instance; removing the last one puts the saved handlers back.
 */
#include "plugin/plug_instances.h"

#include <algorithm>
#include <vector>

#include "audio/base/progress.h"
#include "platform/forms/application.h"
#include "plugin/vcl_plug.h"

namespace orv {
namespace {

struct TInstances {
  // In order of creation, newest last; the pointers are not owned.
  std::vector<TVclPellixPlug*> Living;
  TNotifyEvent SavedOnHint;
  TProgressEvent SavedProgressHook;
};

TInstances& Instances() {
  static TInstances instances;
  return instances;
}

}  // namespace

void AddPlugInstance(TVclPellixPlug& Plug) {
  TInstances& instances = Instances();
  // Saving again for a second instance would overwrite the previous handlers with the ones
  // installed here.
  if (instances.Living.empty()) {
    instances.SavedOnHint = Application().OnHint;
    instances.SavedProgressHook = ProgressHook;
    Application().OnHint = [](TObject&) {
      if (TVclPellixPlug* plug = NewestPlugInstance()) plug->AppHint();
    };
    ProgressHook = [](const void* Sender, int Position, int Total) {
      if (TVclPellixPlug* plug = NewestPlugInstance()) plug->ShowProgress(Sender, Position, Total);
    };
  }
  instances.Living.push_back(&Plug);
}

void RemovePlugInstance(TVclPellixPlug& Plug) {
  TInstances& instances = Instances();
  std::erase(instances.Living, &Plug);
  if (!instances.Living.empty()) return;
  Application().OnHint = std::move(instances.SavedOnHint);
  ProgressHook = std::move(instances.SavedProgressHook);
  // A moved-from handler has an unspecified value, so both are emptied explicitly.
  instances.SavedOnHint = nullptr;
  instances.SavedProgressHook = nullptr;
}

TVclPellixPlug* NewestPlugInstance() {
  const auto& living = Instances().Living;
  return living.empty() ? nullptr : living.back();
}

int PlugInstanceCount() { return static_cast<int>(Instances().Living.size()); }

}  // namespace orv
