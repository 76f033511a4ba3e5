#pragma once

#include <vector>

#include "arcade/Vector2Int.h"

// An X × Y array of cells, indexed [x, y]; a pattern or a combined wall. Cells hold 1 (filled)
// or 0 (empty).
class CellGrid {
  public:
    CellGrid() = default;
    CellGrid(int x, int y, int fill = 0)
        : _size{x, y}, _cells(static_cast<std::size_t>(x * y), fill) {}

    Vector2Int Size() const { return _size; }
    int X() const { return _size.x; }
    int Y() const { return _size.y; }
    int& At(int x, int y) { return _cells[Index(x, y)]; }
    int At(int x, int y) const { return _cells[Index(x, y)]; }
    // Cells that are not 0.
    int Filled() const {
        int n = 0;
        for (int v : _cells) {
            n += v != 0 ? 1 : 0;
        }
        return n;
    }

    bool operator==(const CellGrid&) const = default;

  private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x * _size.y + y); }

    Vector2Int _size;
    std::vector<int> _cells;
};
