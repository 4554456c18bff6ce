/*
 * Turns square RGBA images into the bytes of an icon file and back, all in memory. Writing builds
 * the bitmaps first, because the directory that precedes them must state their sizes and offsets.
 * Reading follows those offsets, checks each entry against the layout the writer uses, and takes
 * transparency from the alpha bytes without looking at the mask. Both directions share the size
 * constants, so a change to the layout has to be made on both sides.
 */
#include "tools/icons/ico_file.h"

#include <cstdint>

namespace icons {
namespace {

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Reads low byte first, so the bytes 28 00 00 00 give 40. It does no range check: callers compare
// the sizes first.
std::uint32_t Get(const std::string& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
  return v;
}

constexpr std::size_t kDirHeader = 6, kDirEntry = 16, kInfoHeader = 40;

// One bit a pixel, rounded up to whole 32-bit words as bitmap rows must be: 4 bytes for 16 or 32
// pixels, 8 for 48.
std::size_t MaskRowBytes(int size) { return static_cast<std::size_t>((size + 31) / 32 * 4); }

// BITMAPINFOHEADER with the doubled height of an icon, the colour rows from the bottom
// (BGRA), then the mask rows (a set bit: transparent).
std::string Bitmap(const Image& image) {
  const int n = image.size;
  const std::size_t mask_row = MaskRowBytes(n);
  std::string out;
  Put32(out, kInfoHeader);
  Put32(out, static_cast<std::uint32_t>(n));
  Put32(out, static_cast<std::uint32_t>(n * 2));
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, 0);   // no compression
  // Colour and mask bytes together, without the header: 1024 + 64 = 1088 for 16 pixels.
  Put32(out, static_cast<std::uint32_t>(n * n * 4 + mask_row * n));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = n - 1; y >= 0; --y)
    for (int x = 0; x < n; ++x) {
      const std::uint8_t* p = image.Pixel(x, y);
      out += static_cast<char>(p[2]);
      out += static_cast<char>(p[1]);
      out += static_cast<char>(p[0]);
      out += static_cast<char>(p[3]);
    }
  for (int y = n - 1; y >= 0; --y) {
    std::string row(mask_row, '\0');
    for (int x = 0; x < n; ++x)
      if (image.Pixel(x, y)[3] == 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    out += row;
  }
  return out;
}

}  // namespace

std::string WriteIco(const std::vector<Image>& images) {
  std::string out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon
  Put16(out, static_cast<unsigned>(images.size()));
  std::vector<std::string> bitmaps;
  for (const Image& image : images) bitmaps.push_back(Bitmap(image));
  // The first bitmap follows the whole directory: with four images, at 6 + 4 * 16 = 70.
  std::size_t offset = kDirHeader + kDirEntry * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    // The directory has one byte for a side, so 256 is stored as 0; ReadIco turns it back.
    const unsigned side = images[i].size >= 256 ? 0 : static_cast<unsigned>(images[i].size);
    out += static_cast<char>(side);
    out += static_cast<char>(side);
    out += '\0';  // no palette
    out += '\0';  // reserved
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<std::uint32_t>(bitmaps[i].size()));
    Put32(out, static_cast<std::uint32_t>(offset));
    offset += bitmaps[i].size();
  }
  for (const std::string& b : bitmaps) out += b;
  return out;
}

bool ReadIco(const std::string& d, std::vector<Image>& images) {
  images.clear();
  if (d.size() < kDirHeader || Get(d, 0, 2) != 0 || Get(d, 2, 2) != 1) return false;
  const std::size_t count = Get(d, 4, 2);
  if (d.size() < kDirHeader + kDirEntry * count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t e = kDirHeader + kDirEntry * i;
    const int n = d[e] ? static_cast<unsigned char>(d[e]) : 256;
    // Held in 64 bits so that the sum of two large 32-bit fields cannot wrap round and pass the
    // size test below.
    const std::uint64_t length = Get(d, e + 8, 4), at = Get(d, e + 12, 4);
    const std::size_t mask_row = MaskRowBytes(n);
    const std::uint64_t needed = kInfoHeader + static_cast<std::uint64_t>(n) * n * 4 + mask_row * n;
    if (Get(d, e + 6, 2) != 32 || length < needed || at + length > d.size()) return false;
    const std::size_t b = static_cast<std::size_t>(at);
    if (Get(d, b, 4) != kInfoHeader || Get(d, b + 4, 4) != static_cast<std::uint32_t>(n) ||
        Get(d, b + 8, 4) != static_cast<std::uint32_t>(2 * n) || Get(d, b + 14, 2) != 32)
      return false;
    Image image;
    image.size = n;
    image.rgba.resize(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Stored rows run upwards, so row 0 of the image comes from stored row n - 1.
        const std::size_t src = b + kInfoHeader + (static_cast<std::size_t>(n - 1 - y) * n + x) * 4;
        std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * n + x) * 4];
        p[0] = static_cast<std::uint8_t>(d[src + 2]);
        p[1] = static_cast<std::uint8_t>(d[src + 1]);
        p[2] = static_cast<std::uint8_t>(d[src]);
        p[3] = static_cast<std::uint8_t>(d[src + 3]);
      }
    images.push_back(std::move(image));
  }
  return true;
}

}  // namespace icons
