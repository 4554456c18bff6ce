// The INI core over any text: what a parse holds survives format and parse unchanged, and
// a value set from any bytes is read back exactly, never turning into keys or sections.
#include "fuzz/fuzz_input.h"
#include "platform/ini_file.h"

namespace {

using platform::TIniData;

// Everything a parse holds, in order, as one text to compare.
std::string Dump(const TIniData& data) {
  std::string out;
  for (const auto& section : data.SectionNames()) {
    out += "[" + section + "]\n";
    for (const auto& key : data.KeyNames(section)) {
      const auto* value = data.Find(section, key);
      fuzzing::Check(value != nullptr, "a listed key is found", key);
      out += key + "\x01" + *value + "\n";
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzzing::FuzzInput in(bytes, size);
  const bool with_change = in.Bool();
  // Like the profile functions, the text form keeps no blanks or control bytes at either
  // end of a name or value, and a line that starts with ";" is a comment: a change is made
  // of what the form can hold.
  auto held = [&in] { return std::string(platform::TrimControlChars(in.Piece('\0'))); };
  const std::string section = with_change ? held() : std::string();
  std::string key = with_change ? held() : std::string();
  while (!key.empty() && key.front() == ';') key = std::string(platform::TrimControlChars(key.substr(1)));
  const std::string value = with_change ? held() : std::string();
  const std::string text = in.Rest();

  TIniData data;
  data.Parse(text);
  if (with_change) data.Set(section, key, value);
  const std::string formatted = data.Format();
  TIniData again;
  again.Parse(formatted);
  fuzzing::Check(Dump(again) == Dump(data), "parse, format and parse keep the data", Dump(data) + "\n----\n" + Dump(again));
  fuzzing::Check(again.Format() == formatted, "format is stable", formatted);
  if (with_change) {
    const auto* read = again.Find(section, key);
    fuzzing::Check(read && *read == value, "a set value reads back", formatted);
  }
  for (const std::string& s : {section, key, value})
    fuzzing::Check(TIniData::Unquote(TIniData::Quote(s)) == s, "quote and unquote", s);
  return 0;
}
