// Loop, regions and markers. The array stays sorted by start with equal starts in their order; files
// with many thousands of cue points must stay cheap, so nothing here compares every pair.
#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "audio/base/int_math.h"
#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

bool StartsBefore(const TWAVRegion& a, const TWAVRegion& b) { return a.Start < b.Start; }

bool Sorted(TWAVRegions::const_iterator first, TWAVRegions::const_iterator last) {
  return std::is_sorted(first, last, StartsBefore);
}

// Moves the entry at Index to where a stable sort puts it, when all the others are in order: past
// greater starts before it, or past smaller starts after it. False when the others are not in order.
bool SettleRegion(TWAVRegions& regions, int& index) {
  const auto at = regions.begin() + index;
  if (!Sorted(regions.begin(), at) || !Sorted(at + 1, regions.end())) return false;
  if (index > 0 && at + 1 != regions.end() && (at + 1)->Start < (at - 1)->Start) return false;
  const int start = at->Start;
  if (index > 0 && (at - 1)->Start > start) {
    const auto to =
        std::upper_bound(regions.begin(), at, start, [](int s, const TWAVRegion& r) { return s < r.Start; });
    std::rotate(to, at, at + 1);
    index = static_cast<int>(to - regions.begin());
  } else if (at + 1 != regions.end() && (at + 1)->Start < start) {
    const auto to = std::lower_bound(at + 1, regions.end(), start,
                                     [](const TWAVRegion& r, int s) { return r.Start < s; });
    std::rotate(at, at + 1, to);
    index = static_cast<int>(to - regions.begin()) - 1;
  }
  return true;
}

std::uint64_t PositionKey(const TWAVRegion& region) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(region.Start)) << 32) |
         static_cast<std::uint32_t>(region.End);
}

// Whether two entries have the same start and end. Most lists have none, and come sorted, which makes
// this one pass over their positions.
bool SharePositions(const TWAVRegions& regions) {
  std::vector<std::uint64_t> keys(regions.size());
  std::transform(regions.begin(), regions.end(), keys.begin(), PositionKey);
  if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// An entry that can exist in a sample of Length frames: its start inside the frames, before its end.
bool CanStay(const TWAVRegion& region, int length) {
  return region.Start >= 0 && region.Start < region.End && region.Start < length;
}

// Whether every entry can stay and their positions rise strictly, as files and the editor mostly give
// them: then nothing is dropped or moved.
bool KeptInOrder(const TWAVRegions& regions, int length) {
  std::uint64_t last = 0;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const std::uint64_t key = PositionKey(regions[i]);
    if (!CanStay(regions[i], length) || (i > 0 && key <= last)) return false;
    last = key;
  }
  return true;
}

}  // namespace

void TWAVSample::SetLoop(int start, int end) {
  Loop.Start = start;
  Loop.End = end;
}

TWAVRegion& TWAVSample::GetRegion(int index) {
  return const_cast<TWAVRegion&>(static_cast<const TWAVSample&>(*this).GetRegion(index));
}

const TWAVRegion& TWAVSample::GetRegion(int index) const {
  if (index < 0) return Loop;
  if (index >= static_cast<int>(Regions.size())) throw EWAVError("no region " + std::to_string(index));
  return Regions[static_cast<std::size_t>(index)];
}

std::string TWAVSample::RegionName(int index) const {
  const TWAVRegion& region = GetRegion(index);
  if (!region.Name.empty()) return region.Name;
  if (index < 0) return "Loop";
  return std::string(region.IsMarker() ? "Marker" : "Region") + " #" + std::to_string(index + 1);
}

int TWAVSample::RegionEnd(int index) const {
  const TWAVRegion& region = GetRegion(index);
  if (index < 0 || !region.IsMarker()) return region.End;
  // The array is sorted, so the first later start beyond the marker's follows the run of equal ones.
  const auto next = std::upper_bound(Regions.begin() + index + 1, Regions.end(), region.Start,
                                     [](int s, const TWAVRegion& r) { return s < r.Start; });
  return next == Regions.end() ? Length_ - 1 : next->Start - 1;
}

int TWAVSample::AddRegion(const std::string& name, int start, int end) {
  TWAVRegion region;
  region.Name = name;
  region.End = end == MarkerEnd ? MarkerEnd : Min(end, Length_ - 1);
  region.Start = Min(start, region.End);
  Regions.push_back(std::move(region));
  int index = static_cast<int>(Regions.size()) - 1;
  SortRegions(index);
  return index;
}

void TWAVSample::DeleteRegion(int index) {
  if (index < 0) {
    InitRegion(Loop);
    return;
  }
  TWAVRegion& region = GetRegion(index);
  if (&region != &Regions.back()) region = std::move(Regions.back());
  Regions.pop_back();
  if (index < static_cast<int>(Regions.size())) SortRegions(index);
}

void TWAVSample::DeleteRegionsInRange(int first, int last, TWAVRegionKinds kinds) {
  const auto touched = [first, last](const TWAVRegion& region) {
    const int endPoint = region.IsMarker() ? region.Start : region.End;
    return InRange(region.Start, first, last) || InRange(endPoint, first, last);
  };
  if ((kinds & rkLoop) && Loop.Start >= 0 && touched(Loop)) InitRegion(Loop);
  if (kinds & rkRegionBit) {
    for (TWAVRegion& region : Regions) {
      if (region.Start >= 0 && touched(region)) InitRegion(region);
    }
  }
  ValidateRegions(false, false, rkAll);
}

void TWAVSample::DeleteAllRegions(TWAVRegionKinds kinds) { DeleteRegionsInRange(0, Length_ - 1, kinds); }

int TWAVSample::FindRegion(int start, int end, TWAVRegionKinds kinds, std::string& name) const {
  const auto matches = [start, end](const TWAVRegion& region) {
    return region.Start == start && (region.End == end || region.IsMarker());
  };
  int found = NoRegion;
  if ((kinds & rkLoop) && matches(Loop)) {
    found = LoopIndex;
  } else if (kinds & rkRegionBit) {
    const auto it = std::find_if(Regions.begin(), Regions.end(), matches);
    if (it != Regions.end()) found = static_cast<int>(it - Regions.begin());
  }
  name = found == NoRegion ? std::string() : RegionName(found);
  return found;
}

void TWAVSample::SortRegions() {
  int index = -1;
  SortRegions(index);
}

void TWAVSample::SortRegions(int& index) {
  const int count = static_cast<int>(Regions.size());
  if (index >= 0 && index < count && SettleRegion(Regions, index)) return;
  if (Sorted(Regions.begin(), Regions.end())) return;
  // A stable sort gives exactly what neighbour swaps of strictly greater starts give.
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return Regions[a].Start < Regions[b].Start; });
  TWAVRegions sorted;
  sorted.reserve(Regions.size());
  int moved = index;
  for (int i = 0; i < count; ++i) {
    sorted.push_back(std::move(Regions[order[i]]));
    if (order[i] == index) moved = i;
  }
  Regions = std::move(sorted);
  index = moved;
}

void TWAVSample::ValidateRegions(bool resolveMarkerEnds, bool dropDuplicates, TWAVRegionKinds kinds) {
  if ((kinds & rkLoop) && Loop.Start >= 0) {
    Loop.End = Min(Loop.End, Length_ - 1);
    Loop.Start = Min(Loop.Start, Loop.End);
  }
  if (!(kinds & rkRegions)) return;
  if (!KeptInOrder(Regions, Length_)) DropAndSortRegions(dropDuplicates);
  for (std::size_t k = 0; k < Regions.size(); ++k) {
    TWAVRegion& region = Regions[k];
    if (region.End < Length_) continue;
    if (!region.IsMarker()) {
      region.End = Length_ - 1;
    } else if (resolveMarkerEnds) {
      region.End = RegionEnd(static_cast<int>(k));
    }
  }
}

void TWAVSample::DropAndSortRegions(bool dropDuplicates) {
  // The walk drops an entry by moving the last one into its place and looking at that place again,
  // so the entries after the current one are always the ones not yet seen. Counting their positions
  // answers "does a later entry have the same start and end" without a second loop.
  std::unordered_map<std::uint64_t, int> unseen;
  dropDuplicates = dropDuplicates && SharePositions(Regions);
  if (dropDuplicates) {
    unseen.reserve(Regions.size());
    for (const TWAVRegion& region : Regions) ++unseen[PositionKey(region)];
  }
  std::size_t i = 0;
  while (i < Regions.size()) {
    TWAVRegion& region = Regions[i];
    bool keep = CanStay(region, Length_);
    if (dropDuplicates) {
      int& left = unseen[PositionKey(region)];
      if (left > 1) keep = false;  // a later entry with the same start and end stays instead
      --left;
    }
    if (keep) {
      ++i;
    } else {
      if (i + 1 != Regions.size()) region = std::move(Regions.back());
      Regions.pop_back();
    }
  }

  SortRegions();
}

void TWAVSample::Validate() { ValidateRegions(false, false, rkAll); }

}  // namespace orv
