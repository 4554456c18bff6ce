// Colours and font styles of the class library, as the dialogs' settings store them.
#pragma once

#include <cstdint>

namespace platform {

// A colour: 0x00BBGGRR, or a system colour (0x80000000 plus its index).
using TColor = std::int32_t;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);

// A set of font styles, bit n for member n (the Style of TFont).
enum TFontStyle : unsigned {
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
  fsStrikeOut = 1u << 3
};
using TFontStyles = unsigned;

}  // namespace platform
