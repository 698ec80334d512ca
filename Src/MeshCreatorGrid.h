// A uniform grid over points in plan, for the terrain mesh creator's searches
// among many points: which collected points may lie near a position.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

// Points are kept by cell in a hashed table. A search by position and distance
// yields every point of the cells that the square of that distance around the
// position touches: every point within the distance in x and y, whatever the
// comparison (strict or not), and some more. The caller applies its own test
// to each. A cell of a few times the distance keeps the cells of one search
// to one to four.
class PlanGrid {
public:
  explicit PlanGrid(double cell = 1.0) { Reset(cell); }

  // Empties the grid and sets the cell size.
  void Reset(double cell)
  {
    cell_ = cell;
    inverse_ = 1.0 / cell;
    entries_.clear();
    heads_.assign(kFirstBuckets, kNone);
  }

  double CellSize() const { return cell_; }
  std::size_t Size() const { return entries_.size(); }

  // The cell of a coordinate. Coordinates beyond a vast range, and those that
  // are not numbers, share the cells at the range's ends.
  std::int64_t Cell(double v) const
  {
    double q = v * inverse_;
    if (!(q > -kLimit))
      q = -kLimit;
    else if (q > kLimit)
      q = kLimit;
    return static_cast<std::int64_t>(std::floor(q));
  }

  void Add(double x, double y, std::uint32_t id) { AddToCell(Cell(x), Cell(y), id); }

  void AddToCell(std::int64_t cx, std::int64_t cy, std::uint32_t id)
  {
    if (entries_.size() >= heads_.size())
      Grow();
    const std::size_t bucket = Bucket(cx, cy);
    entries_.push_back(Entry{cx, cy, id, heads_[bucket]});
    heads_[bucket] = static_cast<std::uint32_t>(entries_.size() - 1);
  }

  // Calls visit(id) for each point of the cell; stops at the first call that
  // answers true, and answers whether one did.
  template <typename Visit>
  bool VisitCell(std::int64_t cx, std::int64_t cy, Visit&& visit) const
  {
    for (std::uint32_t e = heads_[Bucket(cx, cy)]; e != kNone; e = entries_[e].next) {
      const Entry& entry = entries_[e];
      if (entry.cx == cx && entry.cy == cy && visit(entry.id))
        return true;
    }
    return false;
  }

  // The same for the cells that points within d of (x, y) in x and y can lie
  // in, strict comparison or not: the cells of the square widened by a margin
  // far beyond the rounding of a coordinate. Answers false when none answered
  // true.
  template <typename Visit>
  bool VisitNear(double x, double y, double d, Visit&& visit) const
  {
    const double mx = d + 1e-9 * (1.0 + d + std::fabs(x));
    const double my = d + 1e-9 * (1.0 + d + std::fabs(y));
    const std::int64_t x1 = Cell(x + mx);
    const std::int64_t y0 = Cell(y - my);
    const std::int64_t y1 = Cell(y + my);
    for (std::int64_t i = Cell(x - mx); i <= x1; ++i)
      for (std::int64_t j = y0; j <= y1; ++j)
        if (VisitCell(i, j, visit))
          return true;
    return false;
  }

private:
  static constexpr double kLimit = 1e14;
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  static constexpr std::size_t kFirstBuckets = 64;

  struct Entry {
    std::int64_t cx;
    std::int64_t cy;
    std::uint32_t id;
    std::uint32_t next;
  };

  std::size_t Bucket(std::int64_t cx, std::int64_t cy) const
  {
    std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(cy) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & (heads_.size() - 1);
  }

  void Grow()
  {
    heads_.assign(heads_.size() * 2, kNone);
    for (std::uint32_t e = 0; e < entries_.size(); ++e) {
      const std::size_t bucket = Bucket(entries_[e].cx, entries_[e].cy);
      entries_[e].next = heads_[bucket];
      heads_[bucket] = e;
    }
  }

  double cell_ = 1.0;
  double inverse_ = 1.0;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> heads_;
};
