// The table the system calls its primitives through, and the binding of an outside library that
// offers them under the same names. The table starts with our own entries, before any code runs; a
// library replaces them only when it offers every bound name, and they come back when it goes.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/os/library.h"
#include "platform/sigprims/binding_names.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

constexpr const char* DefaultPath = "sigprims.dll";
constexpr std::size_t BoundCount = SigPrimsBoundNames.size();
static_assert(BoundCount == 233);

// Our own entries: the table holds them until a library is bound, and again once it is released.

constexpr TSigPrimsProcs OwnProcs = {
#define ORV_SIGPRIMS_OWN(name, params) &sigprims::name,
    ORV_SIGPRIMS_CALLED(ORV_SIGPRIMS_OWN)
#undef ORV_SIGPRIMS_OWN
        nullptr};

// Where a name stands in the binding order; BoundCount when it is not bound.
consteval std::size_t BoundIndex(std::string_view name) {
  for (std::size_t i = 0; i < BoundCount; ++i) {
    if (name == SigPrimsBoundNames[i]) return i;
  }
  return BoundCount;
}

consteval bool SameName(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

consteval bool NamesAreDistinct() {
  for (std::size_t i = 0; i < BoundCount; ++i) {
    for (std::size_t j = i + 1; j < BoundCount; ++j) {
      if (SameName(SigPrimsBoundNames[i], SigPrimsBoundNames[j])) return false;
    }
  }
  return true;
}

// The list and the table agree: every entry of the table is bound, and what the list marks as called
// is exactly the table's entries.
#define ORV_SIGPRIMS_IS_BOUND(name, params) \
  static_assert(BoundIndex(#name) < BoundCount, #name " is missing from the bound names");
ORV_SIGPRIMS_CALLED(ORV_SIGPRIMS_IS_BOUND)
#undef ORV_SIGPRIMS_IS_BOUND
#define ORV_SIGPRIMS_NOTHING(name)
#define ORV_SIGPRIMS_IS_ENTRY(name) \
  static_assert(std::is_member_object_pointer_v<decltype(&TSigPrimsProcs::name)>);
ORV_SIGPRIMS_BOUND(ORV_SIGPRIMS_NOTHING, ORV_SIGPRIMS_IS_ENTRY)
#undef ORV_SIGPRIMS_IS_ENTRY
#define ORV_SIGPRIMS_ONE(name, ...) +1
static_assert(0 ORV_SIGPRIMS_CALLED(ORV_SIGPRIMS_ONE) ==
              0 ORV_SIGPRIMS_BOUND(ORV_SIGPRIMS_NOTHING, ORV_SIGPRIMS_ONE));
#undef ORV_SIGPRIMS_ONE
#undef ORV_SIGPRIMS_NOTHING
static_assert(NamesAreDistinct());

struct TBinding {
  std::string Path = DefaultPath;
  TLibrary Library;
  // At the end of the process our entries come back before the library goes.
  ~TBinding() { SigPrimsProcs = OwnProcs; }
};

TBinding& Binding() {
  static TBinding binding;
  return binding;
}

bool BindSigPrimsProc(const TLibrary& library, TLibraryProc& proc, const char* name) {
  proc = library.Symbol(name);
  return proc != nullptr;
}

}  // namespace

constinit TSigPrimsProcs SigPrimsProcs = OwnProcs;

void SetSigPrimsPath(const char* path) { Binding().Path = path ? path : ""; }

bool LoadSigPrims() {
  TBinding& binding = Binding();
  if (binding.Library) return true;
  TLibrary library = TLibrary::Open(binding.Path);
  if (!library) return false;
  std::array<TLibraryProc, BoundCount> procs{};
  for (std::size_t i = 0; i < BoundCount; ++i) {
    // The first missing name ends the binding; leaving the scope releases the library.
    if (!BindSigPrimsProc(library, procs[i], SigPrimsBoundNames[i])) return false;
  }
  // The whole table is built first and copied in at once. Each entry is one aligned word, so a
  // thread calling meanwhile finds either our entry or the library's, never half of one.
  const TSigPrimsProcs bound = {
#define ORV_SIGPRIMS_LIBRARY(name, params) \
  reinterpret_cast<decltype(TSigPrimsProcs::name)>(procs[BoundIndex(#name)]),
      ORV_SIGPRIMS_CALLED(ORV_SIGPRIMS_LIBRARY)
#undef ORV_SIGPRIMS_LIBRARY
          library.Handle()};
  binding.Library = std::move(library);
  SigPrimsProcs = bound;
  return true;
}

void UnloadSigPrims() {
  TBinding& binding = Binding();
  SigPrimsProcs = OwnProcs;
  binding.Library.Release();
}

}  // namespace orv
