/*
 * Checks how TWAVSample sorts, adds, deletes, validates and looks up its regions and loop.
 * ReferenceSort and ReferenceValidate carry out the rules with slow neighbour swaps and nested
 * loops, and the randomised tests give the same lists to them and to the sample. Describe turns a
 * list into text with names, so the order among equal starts is compared as well. The later tests
 * pin single rules with fixed positions, and the last one runs a list too long for pairwise work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

TWAVRegion Region(int start, int end, std::string name = {}) {
  TWAVRegion r;
  r.Start = start;
  r.End = end;
  r.Name = std::move(name);
  return r;
}

// The rules with their pairwise loops, as a yardstick for the fast ones.
void ReferenceSort(TWAVRegions& r, int& index) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < static_cast<int>(r.size()); ++i) {
      // Equal starts are not swapped. That keeps the sort stable, and it also lets the loop end,
      // since equal neighbours would trade places for ever.
      if (r[i].Start <= r[i + 1].Start) continue;
      std::swap(r[i], r[i + 1]);
      if (index == i) {
        // The index follows its region through each swap. The second test must be an else, or the
        // new value i + 1 would at once be turned back into i. An index of -1 matches neither and
        // stays.
        index = i + 1;
      } else if (index == i + 1) {
        index = i;
      }
      swapped = true;
    }
  }
}

void ReferenceValidate(TWAVRegions& r, int length, bool resolveMarkerEnds, bool dropDuplicates) {
  std::size_t i = 0;
  while (i < r.size()) {
    if (dropDuplicates) {
      // The earlier of two equal regions is marked with a negative start, so the check below
      // removes it and the later one survives.
      for (std::size_t j = i + 1; j < r.size(); ++j) {
        if (r[j].Start == r[i].Start && r[j].End == r[i].End) {
          r[i].Start = -1;
          break;
        }
      }
    }
    // Markers pass Start < End because MarkerEnd compares above their starts. Ends are cut only
    // later, so a region from the last frame to beyond the data stays and shrinks to one frame.
    if (r[i].Start >= 0 && r[i].Start < r[i].End && r[i].Start < length) {
      ++i;
    } else {
      // The last region fills the gap and i stays put, so that region is checked next. This
      // changes the order of ties: a bad region followed by B and C, both starting at 5, leaves C
      // before B, and the stable sort keeps it so.
      r[i] = r.back();
      r.pop_back();
    }
  }
  int none = -1;
  ReferenceSort(r, none);
  // Sorting has to come first, as an open end is resolved from the next larger start further on in
  // the list.
  for (std::size_t k = 0; k < r.size(); ++k) {
    if (r[k].End < length) continue;
    if (r[k].End != MarkerEnd) {
      r[k].End = length - 1;
    } else if (resolveMarkerEnds) {
      int end = length - 1;
      // Regions sharing the start are skipped: markers at 3, 3 and 8 in 20 frames get the ends 7,
      // 7 and 19.
      for (std::size_t j = k + 1; j < r.size(); ++j) {
        if (r[j].Start > r[k].Start) {
          end = r[j].Start - 1;
          break;
        }
      }
      r[k].End = end;
    }
  }
}

std::vector<std::string> Describe(const TWAVRegions& regions) {
  std::vector<std::string> out;
  for (const TWAVRegion& r : regions)
    out.push_back(r.Name + "@" + std::to_string(r.Start) + ".." + std::to_string(r.End));
  return out;
}

TWAVRegions RandomRegions(std::mt19937& rng) {
  // Ends reach from below 0 to past the longest sample of 25 frames, and starts can be negative or
  // past the data of a shorter one, so the different grounds for removal turn up. About a quarter
  // of the regions are markers.
  std::uniform_int_distribution<int> count(0, 60), start(-3, 20), end(-2, 26), marker(0, 3);
  TWAVRegions regions;
  const int n = count(rng);
  for (int k = 0; k < n; ++k) {
    // Few distinct positions, so equal starts and exact duplicates are common.
    regions.push_back(Region(start(rng), marker(rng) == 0 ? MarkerEnd : end(rng), "r" + std::to_string(k)));
  }
  return regions;
}

TEST(Regions, ValidationMatchesThePairwiseRules) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> length(0, 25);
  for (int round = 0; round < 2000; ++round) {
    // The low three bits of round walk through the eight combinations, 250 rounds each.
    const bool resolve = round & 1, drop = round & 2, rising = round & 4;
    TWAVSample s(1, sfInt16, length(rng), true);
    s.Regions = RandomRegions(rng);
    if (rising) {
      // Positions that rise, as most files give them; some still start or end past the data.
      std::erase_if(s.Regions, [](const TWAVRegion& r) { return r.Start < 0 || r.Start >= r.End; });
      const auto key = [](const TWAVRegion& r) { return std::pair(r.Start, static_cast<unsigned>(r.End)); };
      std::sort(s.Regions.begin(), s.Regions.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
      // std::unique drops equal neighbours only, so the sort must come before it.
      s.Regions.erase(
          std::unique(s.Regions.begin(), s.Regions.end(), [&](auto& a, auto& b) { return key(a) == key(b); }),
          s.Regions.end());
    }
    // Copied after the list has its final shape and before ValidateRegions changes it in place.
    TWAVRegions expected = s.Regions;
    ReferenceValidate(expected, s.Length(), resolve, drop);
    s.ValidateRegions(resolve, drop, rkRegions);
    ASSERT_EQ(Describe(s.Regions), Describe(expected)) << "round " << round;
  }
}

TEST(Regions, SortingMatchesNeighbourSwapsAndTracksTheIndex) {
  std::mt19937 rng(11);
  for (int round = 0; round < 1000; ++round) {
    TWAVSample s;
    s.Regions = RandomRegions(rng);
    // An empty list has no index to track, and rng() % 0 would be undefined.
    if (s.Regions.empty()) continue;
    int index = static_cast<int>(rng() % s.Regions.size());
    int expectedIndex = index;
    TWAVRegions expected = s.Regions;
    ReferenceSort(expected, expectedIndex);
    s.SortRegions(index);
    ASSERT_EQ(Describe(s.Regions), Describe(expected));
    ASSERT_EQ(index, expectedIndex);
  }
}

TEST(Regions, AddAndDeleteKeepTheStableOrder) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> start(0, 15);
  TWAVSample s(1, sfInt16, 20, true);
  TWAVRegions expected;
  for (int k = 0; k < 300; ++k) {
    // Adding is forced below ten regions, so a deletion always has one to pick; otherwise it
    // happens about two times in three.
    const bool add = expected.size() < 10 || rng() % 3 != 0;
    if (add) {
      const std::string name = "r" + std::to_string(k);
      const int at = start(rng);
      const int index = s.AddRegion(name, at, at + 3);
      expected.push_back(Region(at, at + 3, name));
      // The new region enters at the back and moves ahead of larger starts only, so it lands
      // behind those equal to it.
      int expectedIndex = static_cast<int>(expected.size()) - 1;
      ReferenceSort(expected, expectedIndex);
      ASSERT_EQ(index, expectedIndex);
    } else {
      const int index = static_cast<int>(rng() % expected.size());
      s.DeleteRegion(index);
      // As in validation, the last region fills the gap. With starts 1, 2 and 2, deleting the
      // first leaves the other two in swapped order, and DeleteRegion must match that.
      expected[index] = expected.back();
      expected.pop_back();
      int none = -1;
      ReferenceSort(expected, none);
    }
    ASSERT_EQ(Describe(s.Regions), Describe(expected));
  }
}

TEST(Regions, NamesAndEnds) {
  TWAVSample s(1, sfInt16, 1000, true);
  EXPECT_EQ(s.RegionName(LoopIndex), "Loop");
  EXPECT_EQ(s.RegionEnd(LoopIndex), MarkerEnd);
  const int marker = s.AddRegion("", 10, MarkerEnd);
  EXPECT_EQ(s.Regions[marker].End, MarkerEnd);
  EXPECT_EQ(s.RegionName(marker), "Marker #" + std::to_string(marker + 1));
  s.AddRegion("", 300, 400);
  // This one lands at the front and moves the marker to index 1, so 300..400 is now index 2 and,
  // counted from 1, number 3.
  s.AddRegion("", 5, 6);
  EXPECT_EQ(s.RegionName(2), "Region #3");
  s.Regions[0].Name = "named";
  EXPECT_EQ(s.RegionName(0), "named");
  EXPECT_THROW(s.RegionName(3), EWAVError);  // a stale index names nothing
  EXPECT_THROW(s.DeleteRegion(3), EWAVError);

  TWAVSample t(1, sfInt16, 1000, true);
  t.Regions = {Region(100, MarkerEnd), Region(100, 200), Region(300, 400)};
  // The region with the same start does not end the marker; the next larger start, 300, does.
  EXPECT_EQ(t.RegionEnd(0), 299);
  t.Regions = {Region(100, MarkerEnd)};
  // With nothing behind it, the marker runs to the last frame.
  EXPECT_EQ(t.RegionEnd(0), 999);
}

TEST(Regions, AddRegionCutsItsEnd) {
  TWAVSample s(1, sfInt16, 1000, true);
  // The start is pulled down to the end, and the region is added all the same.
  int index = s.AddRegion("back", 500, 100);
  EXPECT_EQ(s.Regions[index].Start, 100);
  EXPECT_EQ(s.Regions[index].End, 100);
  index = s.AddRegion("long", 900, 5000);
  EXPECT_EQ(s.Regions[index].End, 999);
  s.Validate();
  ASSERT_EQ(s.Regions.size(), 1u);  // the one with start not below its end is gone
  EXPECT_EQ(s.Regions[0].Name, "long");
}

TEST(Regions, DuplicatesKeepTheLaterOne) {
  TWAVSample s(1, sfInt16, 1000, true);
  s.Regions = {Region(0, 99, "first"), Region(0, 99, "second")};
  s.ValidateRegions(false, true, rkRegions);
  ASSERT_EQ(s.Regions.size(), 1u);
  EXPECT_EQ(s.Regions[0].Name, "second");
}

TEST(Regions, FindRegion) {
  TWAVSample s(1, sfInt16, 1000, true);
  s.SetLoop(100, 200);
  s.Regions = {Region(50, 60, "a"), Region(100, MarkerEnd, "m")};
  std::string name;
  // A marker is found by its start alone, so the end of 5 does not matter.
  EXPECT_EQ(s.FindRegion(100, 5, rkRegionBit, name), 1);
  EXPECT_EQ(name, "m");
  // The marker at 100 fits this start too, yet the loop is returned.
  EXPECT_EQ(s.FindRegion(100, 200, rkAll, name), LoopIndex);
  EXPECT_EQ(name, "Loop");
  // The start matches region a, but its end is 60. A miss also clears the name left by the search
  // before.
  EXPECT_EQ(s.FindRegion(50, 61, rkAll, name), NoRegion);
  EXPECT_TRUE(name.empty());
}

TEST(Regions, DeleteRegionsInRange) {
  TWAVSample s(1, sfInt16, 1000, true);
  s.Regions = {Region(0, 0, "zero"), Region(50, 500, "starts inside"), Region(99, MarkerEnd, "marker"),
               Region(100, 200, "kept")};
  s.SetLoop(10, 20);
  // The start alone decides: 50..500 goes though it ends outside, and 100..200 stays because it
  // starts just past the range.
  s.DeleteRegionsInRange(0, 99, rkRegions);
  ASSERT_EQ(s.Regions.size(), 1u);
  EXPECT_EQ(s.Regions[0].Name, "kept");
  EXPECT_EQ(s.Loop.Start, 10);  // the loop needs bit 0
  s.DeleteAllRegions(rkAll);
  EXPECT_TRUE(s.Regions.empty());
  EXPECT_EQ(s.Loop.Start, -1);
}

TEST(Regions, LoopIsCutToTheData) {
  TWAVSample s(1, sfInt16, 100, true);
  // Both positions lie past the data and are pulled to the last frame; the loop is not dropped.
  s.SetLoop(150, 300);
  s.Validate();
  EXPECT_EQ(s.Loop.End, 99);
  EXPECT_EQ(s.Loop.Start, 99);
}

TEST(Regions, ManyCuePointsValidateQuickly) {
  // 200000 markers with duplicates: pairwise loops would take minutes.
  TWAVSample s(1, sfInt16, 1 << 20, true);
  // 7919 shares no factor with 100000, so each start from 0 to 99999 comes up exactly twice. The
  // largest product, 199999 x 7919, is about 1.58 billion and fits a 32-bit int.
  for (int k = 0; k < 200000; ++k) s.Regions.push_back(Region((k * 7919) % 100000, MarkerEnd));
  s.ValidateRegions(true, true, rkRegions);
  EXPECT_EQ(s.Regions.size(), 100000u);
  EXPECT_EQ(s.Regions.back().End, (1 << 20) - 1);
  EXPECT_EQ(s.Regions.front().End, 0);  // up to the next start
}

}  // namespace
}  // namespace orv
