// Without a system clipboard, one block per format kept for this process.
#include <map>
#include <vector>

#include "platform/os/clipboard.h"

namespace orv {
namespace {

std::map<unsigned, std::vector<std::byte>>& Held() {
  static std::map<unsigned, std::vector<std::byte>> held;
  return held;
}

}  // namespace

bool ClipboardHasFormat(unsigned format) { return Held().contains(format); }

bool PutClipboardData(unsigned format, std::span<const std::byte> bytes) {
  try {
    std::vector<std::byte> copy(bytes.begin(), bytes.end());
    Held().clear();
    Held()[format] = std::move(copy);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

int UseClipboardData(unsigned format, const std::function<int(std::span<const std::byte>)>& use, int noData) {
  const auto found = Held().find(format);
  if (found == Held().end()) return noData;
  const std::vector<std::byte> bytes = found->second;  // what Use does to the clipboard cannot pull it away
  return use(bytes);
}

}  // namespace orv
