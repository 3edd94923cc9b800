#include <gtest/gtest.h>
#include <objidl.h>
#include <windows.h>

#include <array>
#include <vector>

#include "platform/os/istream_stream.h"
#include "platform/os/library.h"

namespace orv {
namespace {

using CreateStreamOnHGlobalProc = HRESULT(WINAPI*)(HGLOBAL, BOOL, IStream**);

// A real memory stream of the system's own.
IStream* NewMemoryStream() {
  static const TLibrary ole = TLibrary::Open("ole32.dll");
  const auto create = reinterpret_cast<CreateStreamOnHGlobalProc>(ole.Symbol("CreateStreamOnHGlobal"));
  IStream* stream = nullptr;
  if (!create || FAILED(create(nullptr, TRUE, &stream))) return nullptr;
  return stream;
}

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
  std::vector<std::byte> v;
  for (int x : values) v.push_back(static_cast<std::byte>(x));
  return v;
}

TEST(IStreamToStream, ReadsWritesAndSeeksARealStream) {
  IStream* stream = NewMemoryStream();
  ASSERT_NE(stream, nullptr);
  {
    TIStreamToStream s(stream);
    const std::vector<std::byte> data = Bytes({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(s.Write(data), 7u);
    EXPECT_EQ(s.Position(), 7);
    EXPECT_EQ(s.Seek(-3, TSeekOrigin::soCurrent), 4);
    std::array<std::byte, 10> buf{};
    EXPECT_EQ(s.Read(buf), 3u);  // only what is left
    EXPECT_EQ(buf[0], std::byte{5});
    EXPECT_EQ(s.Seek(0, TSeekOrigin::soEnd), 7);
    EXPECT_EQ(s.Size(), 7);
    EXPECT_EQ(s.Seek(2, TSeekOrigin::soBeginning), 2);
    EXPECT_EQ(s.Read(std::span(buf).first(2)), 2u);
    EXPECT_EQ(buf[1], std::byte{4});
    EXPECT_EQ(s.Seek(-100, TSeekOrigin::soBeginning), -1);  // refused, reported
  }
  // The adapter gave its reference back: ours is the last one.
  EXPECT_EQ(stream->Release(), 0u);
}

// A stream whose every transfer fails after moving Partial bytes.
class TFailingStream final : public IStream {
 public:
  ULONG Partial = 0;
  ULONG Refs = 1;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++Refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --Refs; }
  HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG* read) override {
    if (read) *read = Partial;
    return STG_E_READFAULT;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG* written) override {
    if (written) *written = Partial;
    return STG_E_MEDIUMFULL;
  }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }
};

TEST(IStreamToStream, AFailedCallIsNotAFullTransfer) {
  TFailingStream failing;
  for (const ULONG partial : {0u, 3u}) {
    failing.Partial = partial;
    TIStreamToStream s(&failing);
    EXPECT_EQ(failing.Refs, 2u);
    std::array<std::byte, 16> buf{};
    EXPECT_EQ(s.Read(buf), partial);
    EXPECT_EQ(s.Write(buf), partial);
    EXPECT_EQ(s.Seek(0, TSeekOrigin::soCurrent), -1);
    EXPECT_EQ(s.Size(), -1);
  }
  EXPECT_EQ(failing.Refs, 1u);
}

}  // namespace
}  // namespace orv
