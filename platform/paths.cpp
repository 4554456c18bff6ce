#include "platform/paths.h"

#include <vector>

namespace platform {
namespace {

std::size_t NameStart(std::string_view path) {
  const auto pos = path.find_last_of("\\:");
  return pos == std::string_view::npos ? 0 : pos + 1;
}

bool Match(std::string_view s, std::string_view m) {
  std::size_t si = 0, mi = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (mi < m.size() && (m[mi] == '?' || AnsiLowerChar(m[mi]) == AnsiLowerChar(s[si]))) {
      ++si;
      ++mi;
    } else if (mi < m.size() && m[mi] == '*') {
      star = mi++;
      mark = si;
    } else if (star != std::string_view::npos) {
      // The latest star takes one more character and the rest is tried again: "aab" against "*ab"
      // fails at the second "a", restarts there and matches.
      mi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == '*') ++mi;
  return mi == m.size();
}

}  // namespace

AnsiString ExtractFilePath(std::string_view path) {
  return AnsiString(path.substr(0, NameStart(path)));
}

AnsiString ExtractFileDir(std::string_view path) {
  std::size_t n = NameStart(path);
  // The backslash stays when it marks a root: "c:\a.txt" gives "c:\", while "a\b.txt" gives "a".
  if (n > 0 && path[n - 1] == '\\' && n > 1 && path[n - 2] != ':' && path[n - 2] != '\\') --n;
  return AnsiString(path.substr(0, n));
}

AnsiString ExtractFileName(std::string_view path) { return AnsiString(path.substr(NameStart(path))); }

AnsiString ExtractFileExt(std::string_view path) {
  const std::size_t start = NameStart(path);
  const auto dot = path.rfind('.');
  // A dot before the name belongs to a folder, so "a.b\c" has no extension.
  if (dot == std::string_view::npos || dot < start) return AnsiString();
  return AnsiString(path.substr(dot));
}

AnsiString ChangeFileExt(std::string_view path, std::string_view ext) {
  const std::size_t start = NameStart(path);
  auto dot = path.rfind('.');
  // With no extension to replace, the new one is appended; ext must bring its own dot.
  if (dot == std::string_view::npos || dot < start) dot = path.size();
  AnsiString r(path.substr(0, dot));
  r += ext;
  return r;
}

AnsiString IncludeTrailingBackslash(std::string_view path) {
  AnsiString r(path);
  if (r.empty() || r.back() != '\\') r += '\\';
  return r;
}

AnsiString ExcludeTrailingBackslash(std::string_view path) {
  AnsiString r(path);
  if (!r.empty() && r.back() == '\\') r.pop_back();
  return r;
}

bool MatchesMask(std::string_view name, std::string_view mask) { return Match(name, mask); }

AnsiString TypedPath(std::string_view typed) {
  AnsiString r(typed);
  for (char& c : r)
    if (c == '/') c = '\\';
  return r;
}

AnsiString NormalisedFolder(std::string_view path) {
  AnsiString p(path);
  if (p.empty() || p[0] == '%') return p;
  const bool unc = p.size() > 1 && p[0] == '\\' && p[1] == '\\';
  const bool drive = p.size() > 1 && p[1] == ':';
  if (!unc && !drive && p[0] != '\\') p = IncludeTrailingBackslash(CurrentFolder()) + p;
  // The root part stays: "C:\", "\\server\share\" or "\".
  std::size_t root = 1;
  if (p.size() > 1 && p[1] == ':') root = p.size() > 2 && p[2] == '\\' ? 3 : 2;
  if (unc) {
    const std::size_t server = p.find('\\', 2);
    const std::size_t share = server == AnsiString::npos ? AnsiString::npos : p.find('\\', server + 1);
    root = share == AnsiString::npos ? p.size() : share + 1;
  }
  std::vector<std::string_view> parts;
  const std::string_view rest = std::string_view(p).substr(root);
  for (std::size_t at = 0; at <= rest.size();) {
    std::size_t end = rest.find('\\', at);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view part = rest.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  AnsiString r = p.substr(0, root);
  if (r.size() > 1 && r.back() != '\\' && !parts.empty()) r += '\\';
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) r += '\\';
    r += parts[i];
  }
  return r;
}

}  // namespace platform
