#pragma once
// A private temporary folder for one test: made with mkdtemp, filled from a list of relative
// paths, removed with everything below it (permissions restored first) when the object goes.

#include <initializer_list>
#include <string>
#include <vector>

namespace testsupport {

class TempTree {
 public:
  // Under base, or $TMPDIR or /tmp when base is empty; an empty root() when it cannot be made.
  explicit TempTree(const std::string& base = std::string());
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The folder's full path, without a trailing '/'.
  const std::string& root() const { return root_; }
  // root() + "/" + relative.
  std::string Path(const std::string& relative) const;

  // Makes each path below the root: one ending in '/' is a folder, any other a file holding its
  // own relative path as text; missing parent folders are made. False when one cannot be made.
  bool Make(std::initializer_list<std::string> paths) const;
  // Makes (or replaces) the file with the given content and its missing parent folders.
  bool MakeFile(const std::string& relative, const std::string& content) const;
  // The file's content, empty when it cannot be read.
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // The sorted names directly in a folder of the tree (the root for ""), so a test can see that
  // no temporary file stayed behind; empty when it cannot be read.
  std::vector<std::string> Names(const std::string& relative = std::string()) const;

 private:
  std::string root_;
};

}  // namespace testsupport
