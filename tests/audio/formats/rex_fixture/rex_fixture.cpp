// A stand-in for the outside REX decoder that reads the tests' toy container: every entry that the
// binding resolves, in the C calling convention. It reports what the file says, lies included, and
// a slice that fails to render leaves noise in the buffers first. FixtureLiveObjects tells a test
// whether every object made was deleted again.
#include <cstring>
#include <memory>
#include <vector>

#include "audio/formats/rex.h"
#include "rex_toy.h"

// C linkage keeps the exported names undecorated by C++, so that GetProcAddress finds them by
// their plain spelling.
#define ORV_FIXTURE_EXPORT extern "C" __declspec(dllexport)

namespace orv {
namespace {

struct TToyObject {
  test::TToyHeader Header;
  std::vector<test::TToySliceRecord> Slices;
};

// A handle is the address of one of these objects. Holding them by pointer keeps that address
// valid when the vector grows or another object is erased.
std::vector<std::unique_ptr<TToyObject>> Objects;
// Opens less closes. REXCreate works only while this is exactly 1, so a binding that forgets to
// open, or opens twice, gets no object.
int Opened = 0;

// The handle is only compared, not dereferenced, so null or a handle already deleted gives
// nullptr.
TToyObject* Object(REXHandle handle) {
  for (const auto& object : Objects)
    if (object.get() == handle) return object.get();
  return nullptr;
}

// The limit is the number of records read from the file, not the reported SliceCount: with one
// record and a claim of 0x7FFFFFFF, index 1 already gives nullptr.
const test::TToySliceRecord* Slice(REXHandle handle, std::int32_t index) {
  TToyObject* object = Object(handle);
  if (!object || index < 0 || static_cast<std::size_t>(index) >= object->Slices.size()) return nullptr;
  return &object->Slices[static_cast<std::size_t>(index)];
}

// A text has to be shorter than REXCreatorTextBytes for strncpy to end it with a zero; it fills
// the rest of the field with zeros too.
void CopyText(char* target, const char* text) { std::strncpy(target, text, REXCreatorTextBytes); }

}  // namespace
}  // namespace orv

using namespace orv;

ORV_FIXTURE_EXPORT int Open() { return ++Opened, REXSuccess; }
ORV_FIXTURE_EXPORT int Close() { return --Opened, REXSuccess; }
ORV_FIXTURE_EXPORT int FixtureLiveObjects() { return static_cast<int>(Objects.size()); }

// The size test comes before the comparison and the copy, which between them read 24 bytes: the
// magic and five values of four. A refusal leaves the caller's handle untouched.
ORV_FIXTURE_EXPORT int REXCreate(REXHandle* handle, const char* buffer, std::int32_t size, void*, void*) {
  const std::size_t header = sizeof(test::ToyMagic) + sizeof(test::TToyHeader);
  if (Opened != 1 || size < static_cast<std::int32_t>(header) || std::memcmp(buffer, test::ToyMagic, 4) != 0)
    return 0;
  auto object = std::make_unique<TToyObject>();
  std::memcpy(&object->Header, buffer + 4, sizeof(test::TToyHeader));
  // Only whole records of 16 bytes count: 40 bytes after the header give two slices, and the last
  // 8 are ignored.
  const std::size_t slices = (static_cast<std::size_t>(size) - header) / sizeof(test::TToySliceRecord);
  object->Slices.resize(slices);
  // With no slices, data() may be null, which memcpy does not allow even for zero bytes.
  if (slices) std::memcpy(object->Slices.data(), buffer + header, slices * sizeof(test::TToySliceRecord));
  *handle = object.get();
  // The move empties the local pointer, so the handle has to be taken before it.
  Objects.push_back(std::move(object));
  return REXSuccess;
}

ORV_FIXTURE_EXPORT int REXDelete(REXHandle* handle) {
  for (auto it = Objects.begin(); it != Objects.end(); ++it)
    if (it->get() == *handle) {
      // Erasing frees the object and invalidates the iterator, hence the return from inside the
      // loop.
      Objects.erase(it);
      *handle = nullptr;
      return REXSuccess;
    }
  return 0;
}

ORV_FIXTURE_EXPORT int REXGetInfo(REXHandle handle, std::int32_t infoSize, REXInfo* info) {
  TToyObject* object = Object(handle);
  // The size must match the structure exactly, so a binding that passes another layout is refused
  // before anything is written.
  if (!object || infoSize != sizeof(REXInfo)) return 0;
  *info = REXInfo{object->Header.Channels,
                  object->Header.SampleRate,
                  object->Header.SliceCount,
                  120000,
                  120000,
                  object->Header.PPQLength,
                  4,
                  4,
                  16};
  return REXSuccess;
}

ORV_FIXTURE_EXPORT int REXGetInfoFromBuffer(std::int32_t, const char*, std::int32_t, REXInfo*) { return 0; }

ORV_FIXTURE_EXPORT int REXGetCreatorInfo(REXHandle handle, std::int32_t infoSize, REXCreatorInfo* info) {
  TToyObject* object = Object(handle);
  // A file without creator texts answers as a failure, which the import has to take as an empty
  // comment and not as a broken file.
  if (!object || infoSize != sizeof(REXCreatorInfo) || !object->Header.HasCreator) return 0;
  CopyText(info->Name, "Toy maker");
  CopyText(info->Copyright, "none");
  CopyText(info->URL, "http://example.org/");
  CopyText(info->Email, "toy@example.org");
  CopyText(info->FreeText, "Made for tests");
  return REXSuccess;
}

ORV_FIXTURE_EXPORT int REXGetSliceInfo(REXHandle handle, std::int32_t index, std::int32_t infoSize,
                                       REXSliceInfo* info) {
  const test::TToySliceRecord* slice = Slice(handle, index);
  if (!slice || infoSize != sizeof(REXSliceInfo) || slice->Behaviour == test::toyInfoFails) return 0;
  *info = REXSliceInfo{slice->PPQPos, slice->Length};
  return REXSuccess;
}

// The rate is accepted but has no effect, as a slice renders to one constant level.
ORV_FIXTURE_EXPORT int REXSetOutputSampleRate(REXHandle, std::int32_t) { return REXSuccess; }

ORV_FIXTURE_EXPORT int REXRenderSlice(REXHandle handle, std::int32_t index, std::int32_t length,
                                      float* buffers[2]) {
  const test::TToySliceRecord* slice = Slice(handle, index);
  // The caller has to ask for exactly the length that REXGetSliceInfo reported.
  if (!slice || length != slice->Length) return 0;
  const bool fails = slice->Behaviour == test::toyRenderFails;
  // The noise goes in before the failure is returned, so an import that keeps the buffers of a
  // failed slice shows loud values where silence is expected.
  for (std::int32_t k = 0; k < length; ++k) {
    buffers[0][k] = fails ? 12345.0f : slice->Level;
    // A null second buffer means mono; only the left level is written then.
    if (buffers[1]) buffers[1][k] = fails ? -777.0f : -slice->Level;
  }
  return fails ? 0 : REXSuccess;
}

ORV_FIXTURE_EXPORT int REXStartPreview(REXHandle) { return REXSuccess; }
ORV_FIXTURE_EXPORT int REXStopPreview(REXHandle) { return REXSuccess; }
ORV_FIXTURE_EXPORT int REXRenderPreviewBatch(REXHandle, std::int32_t, float* [2]) { return REXSuccess; }
ORV_FIXTURE_EXPORT int REXSetPreviewTempo(REXHandle, std::int32_t) { return REXSuccess; }
