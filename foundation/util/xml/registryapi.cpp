#include "util/xml/registryapi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "file/TLFileCopy.h"
#include "util/xml/TLRegistryFolder.h"

namespace pendrel {

struct CTLRegistry::Key {
  std::string path;
  std::map<std::string, unsigned int> values;
  bool modified = false;
};

namespace {

constexpr long kLargestKeyFile = 1 << 20;
constexpr std::size_t kLongestFileName = 255;
constexpr char kHex[] = "0123456789ABCDEF";

const char* RootName(void* root) {
  const std::uintptr_t handle = reinterpret_cast<std::uintptr_t>(root);
  if (handle > 0xFFFFFFFFu || (handle & 0x80000000u) == 0 || (handle & 0x7FFFFFFFu) > 0xFFF)
    return nullptr;
  static const char* const kNames[] = {"root", "curuser", "machine", "users"};
  const std::uintptr_t index = handle & 0x7FFFFFFFu;
  return index < 4 ? kNames[index] : kNames[0];
}

void AppendEscaped(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

// The key's file name: every byte but letters, digits, '_' and '-' escaped, so no path leaves
// the folder and different paths never share a file.
std::string FileNameOf(const char* rootName, const char* path) {
  std::string name = std::string(rootName) + '.';
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(path); *p != 0; ++p) {
    const bool plain = (*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') ||
                       (*p >= 'a' && *p <= 'z') || *p == '_' || *p == '-';
    if (plain)
      name += static_cast<char>(*p);
    else
      AppendEscaped(name, *p);
  }
  return name + ".dw";
}

// A value name in a line: '%', '=' and control bytes escaped.
std::string EscapeName(const std::string& name) {
  std::string out;
  for (const unsigned char c : name) {
    if (c == '%' || c == '=' || c < 0x20 || c == 0x7F)
      AppendEscaped(out, c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool UnescapeName(const std::string& text, std::string& name) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      name += text[i];
      continue;
    }
    const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low < 0) return false;
    name += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

bool ParseNumber(const std::string& text, unsigned int& value) {
  if (text.empty() || text.size() > 10) return false;
  unsigned long long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  if (number > 0xFFFFFFFFull) return false;
  value = static_cast<unsigned int>(number);
  return true;
}

// Lines "name=value\n"; anything else (a cut last line, a repeated name) refuses the whole file.
bool ParseValues(const std::string& text, std::map<std::string, unsigned int>& values) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return false;
    const std::string line = text.substr(start, end - start);
    const std::size_t equals = line.find('=');
    std::string name;
    unsigned int value = 0;
    if (equals == std::string::npos || !UnescapeName(line.substr(0, equals), name) ||
        !ParseNumber(line.substr(equals + 1), value) || !values.emplace(name, value).second)
      return false;
    start = end + 1;
  }
  return true;
}

std::string RenderValues(const std::map<std::string, unsigned int>& values) {
  std::string text;
  for (const auto& [name, value] : values) text += EscapeName(name) + '=' + std::to_string(value) + '\n';
  return text;
}

// 0 with the file's text, ENOENT for a missing file, EFBIG for one too large, else an errno.
int ReadKeyFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat status;
  int error = fstat(fd, &status) != 0 ? errno : 0;
  if (error == 0 && !S_ISREG(status.st_mode)) error = EINVAL;
  if (error == 0 && status.st_size > kLargestKeyFile) error = EFBIG;
  char buffer[4096];
  while (error == 0) {
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (static_cast<long>(text.size()) > kLargestKeyFile) error = EFBIG;
  }
  close(fd);
  return error;
}

}  // namespace

CTLRegistry::CTLRegistry() = default;

CTLRegistry::~CTLRegistry() { CloseKey(); }

void CTLRegistry::CloseKey() {
  delete m_key;
  m_key = nullptr;
}

int CTLRegistry::OpenKey(void* root, const char* path, unsigned int flags) {
  CloseKey();
  const char* rootName = RootName(root);
  if (rootName == nullptr) return TL_REG_NOT_FOUND;
  if (path == nullptr || *path == '\0') return TL_REG_FAILED;
  const bool create = (flags & 1) != 0;
  const std::string folder = create ? TL_MakeRegistryFolder() : TL_GetRegistryFolder();
  const std::string fileName = FileNameOf(rootName, path);
  if (fileName.size() > kLongestFileName) return TL_REG_FAILED;
  if (folder.empty()) return create ? TL_REG_FAILED : TL_REG_NOT_FOUND;

  Key* key = new Key;
  key->path = folder + fileName;
  std::string text;
  const int error = ReadKeyFile(key->path, text);
  int result = 0;
  if (error == ENOENT)
    result = create ? 0 : TL_REG_NOT_FOUND;
  else if (error != 0 || !ParseValues(text, key->values))
    result = TL_REG_FAILED;
  if (result != 0) {
    delete key;
    return result;
  }
  key->modified = error == ENOENT;
  m_key = key;
  return 0;
}

int CTLRegistry::GetDWORD(const char* name, unsigned int& value) const {
  if (m_key == nullptr) return TL_REG_NOT_FOUND;
  const auto found = m_key->values.find(name != nullptr ? name : "");
  if (found == m_key->values.end()) return TL_REG_FAILED;
  value = found->second;
  return 0;
}

int CTLRegistry::SetDWORD(const char* name, unsigned int value) const {
  if (m_key == nullptr) return TL_REG_NOT_FOUND;
  m_key->values[name != nullptr ? name : ""] = value;
  m_key->modified = true;
  return 0;
}

int CTLRegistry::FlushKey() {
  if (m_key == nullptr || !m_key->modified) return 0;
  const std::string text = RenderValues(m_key->values);
  if (TL_ReplaceFileContent(m_key->path, text.data(), text.size()) != 0) return TL_REG_FAILED;
  m_key->modified = false;
  return 0;
}

}  // namespace pendrel
