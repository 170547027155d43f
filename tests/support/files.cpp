/*
 * Gives tests a folder of their own and reads and writes whole files as bytes. The folder exists
 * from construction to destruction of its object, and its contents can be taken as a map from name
 * to bytes for comparison.
 */
#include "support/files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace grainprop {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  // mkdtemp overwrites the six X in place, so the name must be a writable string.
  std::string name = fs::temp_directory_path() / "grainprop-test-XXXXXX";
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make " + name);
  m_path = name;
}

ScratchFolder::~ScratchFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  fs::remove_all(m_path, ignored);
}

std::map<std::string, std::string> ScratchFolder::contents() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(m_path)) {
    if (entry.is_regular_file()) files[entry.path().lexically_relative(m_path)] = readFile(entry);
  }
  return files;
}

std::string readFile(const fs::path& path) {
  std::ostringstream bytes;
  // A file that cannot be opened gives an empty string, just as an empty file does.
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace grainprop
