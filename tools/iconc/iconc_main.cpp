// iconc: builds a Windows icon file from an icon source (tools/icons/icon_source.h), with
// one 32-bit image per size. The build makes the plug-in's icons with it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/icons/ico_file.h"
#include "tools/icons/icon_raster.h"
#include "tools/icons/icon_source.h"

namespace {

int Usage() {
  std::cerr << "usage: iconc SOURCE -o FILE.ico [--sizes 16,24,32,48]\n";
  return 2;
}

bool ParseSizes(const std::string& text, std::vector<int>& sizes) {
  sizes.clear();
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    try {
      std::size_t used = 0;
      const int n = std::stoi(part, &used);
      if (used != part.size() || n < 1 || n > 256) return false;
      sizes.push_back(n);
    } catch (const std::exception&) {
      return false;
    }
  }
  return !sizes.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, output;
  std::vector<int> sizes = {16, 24, 32, 48};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "--sizes" && i + 1 < argc) {
      if (!ParseSizes(argv[++i], sizes)) return Usage();
    } else if (source.empty() && a.rfind("-", 0) != 0) {
      source = a;
    } else {
      return Usage();
    }
  }
  if (source.empty() || output.empty()) return Usage();
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << "iconc: cannot read " << source << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  icons::IconSource icon;
  std::string error;
  if (!icons::ParseIconSource(text.str(), icon, error)) {
    std::cerr << "iconc: " << source << ": " << error << "\n";
    return 1;
  }
  std::vector<icons::Image> images;
  for (int size : sizes) images.push_back(icons::Render(icon, size));
  const std::string data = icons::WriteIco(images);
  // Written beside the target and renamed over it, so a stopped build leaves no half icon.
  const std::string tmp = output + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!(out << data) || !out.flush()) {
      std::cerr << "iconc: cannot write " << tmp << "\n";
      std::remove(tmp.c_str());
      return 1;
    }
  }
  // std::filesystem::rename replaces the old icon on Windows too, where std::rename refuses.
  std::error_code renamed;
  std::filesystem::rename(tmp, output, renamed);
  if (renamed) {
    std::cerr << "iconc: cannot write " << output << "\n";
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
