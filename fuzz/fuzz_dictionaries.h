// The dictionaries the engine-level fuzz targets run on: files the build made with lexc
// (a main dictionary of a few thousand common words and the shipped thesaurus), read from
// disk once and then served from the in-memory file services.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_input.h"

namespace fuzzing {

inline std::string ReadBuildFile(const char* name) {
  const std::string path = std::string(QS_FUZZ_DICT_DIR) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  Check(static_cast<bool>(in), "the fuzz dictionaries are built", path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzzing
