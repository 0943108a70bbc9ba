#include "support/TempTree.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Gives the owner full rights on every folder below root, so removal cannot be refused.
void OpenUp(const std::string& root) {
  std::error_code ec;
  fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
}

}  // namespace

TempTree::TempTree(const std::string& base) {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string folder = !base.empty() ? base : tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  const std::string pattern = folder + "/pendrel-test-XXXXXX";
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  if (mkdtemp(text.data()) != nullptr) root_ = text.data();
}

TempTree::~TempTree() {
  if (root_.empty()) return;
  OpenUp(root_);
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string TempTree::Path(const std::string& relative) const { return root_ + "/" + relative; }

std::vector<std::string> TempTree::Names(const std::string& relative) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(relative.empty() ? root_ : Path(relative), ec), end; !ec && it != end;
       it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool TempTree::Make(std::initializer_list<std::string> paths) const {
  for (const std::string& relative : paths) {
    std::error_code ec;
    const bool made = !relative.empty() && relative.back() == '/'
                          ? (fs::create_directories(Path(relative), ec), !ec)
                          : MakeFile(relative, relative);
    if (!made) return false;
  }
  return true;
}

bool TempTree::MakeFile(const std::string& relative, const std::string& content) const {
  const fs::path path = Path(relative);
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out.flush());
}

std::string TempTree::Read(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempTree::Exists(const std::string& relative) const {
  struct stat status;
  return lstat(Path(relative).c_str(), &status) == 0;
}

}  // namespace testsupport
