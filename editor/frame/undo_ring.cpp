/*
 * Keeps the editor's undo history in a ring of reusable slots and moves the editor along it.
 * UndoNewest is the slot written last, UndoCount the items in use, and UndoPos how many steps
 * before the newest state the editor stands. SaveUndo stores an item first and then has
 * NewUndoItem claim a slot, which drops the undone steps; UndoTo restores items one by one, moving
 * UndoPos with each. An empty ring means undo is off and must be ruled out before NewUndoItem,
 * which divides by the ring's length.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "audio/base/progress.h"
#include "editor/frame/env_editor_core.h"
#include "editor/frame/undo_item.h"
#include "editor/undo/undo_folder.h"
#include "platform/os/wait_cursor.h"

namespace orv {
namespace {

// With "Disable undo for large samples", audio above this many bytes starts the history over.
constexpr std::uint64_t LargeAudioBytes = 0x100000;
constexpr const char* LastResetName = "Last reset";
// Said after an edit whose audio the undo folder could not take: nothing is lost, but memory fills.
constexpr const char* UndoInMemoryHint = "The undo folder cannot be written: undo steps are kept in memory";

}  // namespace

void TMEnvEditorCore::SetUndoLevels(int Count) {
  // A Count of zero leaves the ring empty; ResetUndo then just zeroes the counters, so GetUndoItem
  // returns null.
  UndoRing.clear();
  for (int i = 0; i < Count; ++i) UndoRing.push_back(std::make_unique<TUndoItem>());
  ResetUndo();
}

void TMEnvEditorCore::ResetUndo() {
  UndoPos = UndoCount = UndoNewest = 0;
  if (!UndoRing.empty()) NewUndoItem().Reset(this, LastResetName, ufBase);
}

TUndoItem& TMEnvEditorCore::NewUndoItem() {
  const int length = static_cast<int>(UndoRing.size());
  // Slots of undone steps are reused: with 10 slots, newest 4, five items and position 2, the new
  // item takes slot (10 + 4 + 1 - 2) % 10 = 3 and the count becomes 4.
  UndoNewest = (length + UndoNewest + 1 - UndoPos) % length;
  UndoCount = std::min(UndoCount + 1 - UndoPos, length);
  UndoPos = 0;
  return *UndoRing[static_cast<std::size_t>(UndoNewest)];
}

TUndoItem* TMEnvEditorCore::GetUndoItem(int Back) const {
  if (Back < 0 || Back >= UndoCount) return nullptr;
  const int length = static_cast<int>(UndoRing.size());
  // Adding the length keeps the index from going negative: three back from slot 1 of 10 is slot 8.
  return UndoRing[static_cast<std::size_t>((UndoNewest - Back + length) % length)].get();
}

bool TMEnvEditorCore::SaveAudioUndo(const std::string& Name, int Flags) {
  return SaveUndo(Name, Flags | ufAudio | ufSelection);
}

bool TMEnvEditorCore::SaveStateUndo(const std::string& Name, int Flags) {
  return SaveUndo(Name, Flags | ufEnvState | ufSelection | ufNoMixdown);
}

bool TMEnvEditorCore::SaveUndo(const std::string& Name, int Flags) {
  if (!(Flags & ufKeepRecording)) DoDispatch(MEDispatch_StopRecording, 0, 0);
  if (Flags == ufSelection) {
    // Repeated selection steps of one selection do not fill the history.
    const TUndoItem* newest = GetUndoItem(0);
    if (newest && newest->Flags == ufSelection && newest->SelStart == SelStart && newest->SelEnd == SelEnd)
      return true;
  }
  const bool audio = Flags & ufAudio;
  // Runs even with undo off; a failed mixdown ends the save before the history is touched.
  if (audio && !(Flags & ufNoMixdown) && !MixdownVolMaps()) return false;
  if (UndoRing.empty()) return true;
  std::unique_ptr<WaitCursor> wait;
  if (audio) {
    wait = std::make_unique<WaitCursor>();
    DoShowHint("Saving undo...");
  }
  bool stored = true;
  bool inMemory = false;
  // A sample of exactly 1048576 bytes still gets its item. Above that the save reports success
  // with nothing to step back to.
  if (audio && NoAudioUndo && Sample && Sample->DataSize() > LargeAudioBytes) {
    ResetUndo();
  } else {
    // The item is made whole before it takes its place in the ring, so a refusal leaves the history
    // as it was.
    auto item = std::make_unique<TUndoItem>();
    std::string error;
    stored = item->Store(*this, Name, Flags, error);
    if (stored) {
      inMemory = item->Audio.Place() == TUndoAudio::TPlace::Memory && !UndoFolder().empty() && Sample &&
                 Sample->Length() > 0;
      // The indices move first, because UndoNewest must already name the slot that receives the
      // item.
      NewUndoItem();
      UndoRing[static_cast<std::size_t>(UndoNewest)] = std::move(item);
    } else {
      ShowError(error);
    }
  }
  if (audio) DoShowHint(inMemory ? UndoInMemoryHint : "");
  return stored;
}

void TMEnvEditorCore::GetUndoCaptions(std::string& UndoText, std::string& BackText) const {
  UndoText.clear();
  BackText.clear();
  auto caption = [](const TUndoItem& item) {
    return (item.Kind == UndoKindUndo ? "Undo " : "Redo ") + item.Name;
  };
  const TUndoItem* item = GetUndoItem(std::max(UndoPos - 1, 0));
  if (!item) return;
  if (!(item->Flags & ufBase)) UndoText = caption(*item);
  // At position 0 both captions would come from item 0, so an undo item is named once.
  if (UndoPos == 0 && item->Kind == UndoKindUndo) return;
  if (UndoPos < UndoCount - 1) BackText = caption(*GetUndoItem(UndoPos));
}

std::vector<TMEnvEditorCore::TUndoHistoryEntry> TMEnvEditorCore::GetUndoHistory() const {
  std::vector<TUndoHistoryEntry> entries;
  for (int back = UndoCount - 1; back >= 0; --back) {
    const TUndoItem& item = *GetUndoItem(back);
    if (item.Flags == 0) continue;
    TUndoHistoryEntry entry;
    entry.Caption = item.Name;
    if (!entry.Caption.empty())
      entry.Caption[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(entry.Caption[0])));
    entry.Back = back;
    entry.Time = item.Time;
    entry.Default = back == UndoPos;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// One step back from the newest state, one step forward from an older one.
void TMEnvEditorCore::Undo() { UndoTo(UndoPos > 0 ? UndoPos - 1 : 1); }

void TMEnvEditorCore::UndoTo(int Position) {
  const WaitCursor wait;
  std::string error;
  {
    TUpdateScope update(*this, true, MEUpdate_All, true);
    {
      const THideWindow hide(*this);
      if (Position != UndoPos && Position >= 0 && Position < UndoCount) {
        const int start = UndoPos;
        const int direction = Position > UndoPos ? 1 : -1;
        // Back from 0 to 3 restores items 0, 1 and 2. Forward from 3 to 1 restores items 2 and 1,
        // leaving UndoPos at 0 until the closing increment makes it 1.
        int target = Position;
        // Going forward restores the items after the target, down to it.
        if (direction < 0) {
          --UndoPos;
          target = Position - 1;
        }
        int done = 0;
        // Going forward to position 0 the target is -1, where GetUndoItem returns null and ends
        // the loop.
        for (TUndoItem* item = GetUndoItem(UndoPos); item && UndoPos != target; item = GetUndoItem(UndoPos)) {
          if (ProgressHook) {
            ProgressCaption = "Restoring " + item->Name + "...";
            DoProgress(this, done, std::abs(Position - start) - 1);
          }
          // A step that cannot be restored ends the walk: the editor stays at the state before it.
          if (!item->Restore(error)) break;
          UndoPos += direction;
          ++done;
        }
        if (direction < 0) ++UndoPos;
      }
    }
    update.End();
  }
  DoShowHint("");
  if (!error.empty()) ShowError(error);
}

}  // namespace orv
