// Paints an icon source (icon_source.h) into a square image of any size, each shape
// antialiased by sampling every pixel on a fine grid.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/icons/icon_source.h"

namespace icons {

// Straight (not premultiplied) RGBA pixels, rows from the top.
struct Image {
  int size = 0;
  std::vector<std::uint8_t> rgba;  // size * size * 4
  const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * size + x) * 4]; }
};

Image Render(const IconSource& icon, int size);

// Whether a point of the grid lies inside the shape.
bool Inside(const Shape& shape, Point p);

}  // namespace icons
