// The Windows icon file: a directory of images, each here a 32-bit bitmap with its alpha
// channel and the 1-bit mask older readers use, as the shell expects up to 48 pixels.
#pragma once

#include <string>
#include <vector>

#include "tools/icons/icon_raster.h"

namespace icons {

// The file's bytes for the images (each square, 1 to 256 pixels), in the order given.
std::string WriteIco(const std::vector<Image>& images);

// Reads back what WriteIco writes (32-bit bitmap entries); false for anything else.
bool ReadIco(const std::string& data, std::vector<Image>& images);

}  // namespace icons
