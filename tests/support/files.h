#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace grainprop {

/// A new, empty folder that is removed with all that it holds.
class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  const std::filesystem::path& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path / name; }

  /// The bytes of every regular file below the folder, by relative name.
  std::map<std::string, std::string> contents() const;

 private:
  std::filesystem::path m_path;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace grainprop
