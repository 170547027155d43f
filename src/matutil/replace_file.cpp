#include "matutil/replace_file.h"

#include <fcntl.h>
#include <linux/limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <utility>

namespace grainprop {
namespace {

namespace fs = std::filesystem;

/// An open file. An operation that gives false leaves the reason in `errno`.
class Descriptor {
 public:
  Descriptor(const fs::path& path, int flags) : m_fd(::open(path.c_str(), flags, 0666)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (isOpen()) close();
  }

  bool isOpen() const { return m_fd >= 0; }
  bool describe(struct stat& status) const { return ::fstat(m_fd, &status) == 0; }
  bool sync() const { return ::fsync(m_fd) == 0; }
  bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

  bool write(std::string_view bytes) const {
    while (!bytes.empty()) {
      const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
      if (written < 0 && errno != EINTR) return false;
      if (written > 0) bytes.remove_prefix(written);
    }
    return true;
  }

  /// Takes over group, owner and permissions, as far as the user's rights and the file system let.
  /// An access list must carry over, since without it the same permissions admit other people.
  bool takeRightsOf(const Descriptor& other) const {
    struct stat status {};
    if (!other.describe(status) || !takeAccessListOf(other)) return false;
    std::ignore = ::fchown(m_fd, -1, status.st_gid);
    std::ignore = ::fchown(m_fd, status.st_uid, -1);
    std::ignore = ::fchmod(m_fd, status.st_mode & ALLPERMS);
    return true;
  }

 private:
  bool takeAccessListOf(const Descriptor& other) const {
    constexpr const char* kAttribute = "system.posix_acl_access";
    std::string list(XATTR_SIZE_MAX, '\0');
    const ssize_t size = ::fgetxattr(other.m_fd, kAttribute, list.data(), list.size());
    if (size >= 0) return ::fsetxattr(m_fd, kAttribute, list.data(), size, 0) == 0;
    if (errno != ENODATA && errno != ENOTSUP) return false;
    std::ignore = ::fremovexattr(m_fd, kAttribute);  // A new file may inherit one from its folder.
    return true;
  }

  int m_fd;
};

std::string cannotOpen(const std::string& filename) { return ":can't open file: " + filename; }

std::string cannotWrite(const std::string& filename, int error) {
  return ":can't write file: " + filename + ": " + std::strerror(error);
}

/// Where a chain of symbolic links ends, whether or not a file is there yet.
fs::path followLinks(fs::path path) {
  std::error_code error;
  while (fs::is_symlink(path, error)) {
    const fs::path next = fs::read_symlink(path, error);
    if (error) break;
    path = path.parent_path() / next;
  }
  return path;
}

/// A free name in `folder`. A run that was killed may have left one with this process number.
fs::path temporaryName(const fs::path& folder) {
  const std::string stem = ".grainprop-" + std::to_string(::getpid()) + "-";
  std::error_code ignored;
  for (int attempt = 0;; ++attempt) {
    fs::path name = folder / (stem + std::to_string(attempt));
    if (!fs::exists(fs::symlink_status(name, ignored))) return name;
  }
}

/// Writes a new file beside `filename` and renames it. `old` is the file there, if any.
std::optional<std::string> writeAndRename(const std::string& filename, std::string_view bytes,
                                          const Descriptor* old) {
  const fs::path target = followLinks(filename);
  const fs::path folder = target.parent_path() / ".";
  const fs::path temporary = temporaryName(folder);

  Descriptor file(temporary, O_WRONLY | O_CREAT | O_EXCL);
  if (!file.isOpen()) return cannotOpen(filename);
  if ((old && !file.takeRightsOf(*old)) || !file.write(bytes) || !file.sync() || !file.close() ||
      ::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return cannotWrite(filename, error);
  }
  // Lets the new name survive a power cut. Not every file system can, and the file is complete.
  Descriptor(folder, O_RDONLY).sync();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> replaceFile(const std::string& filename, std::string_view bytes) {
  // Renaming would replace even a read-only file, so ask first whether this one may be written.
  Descriptor existing(filename, O_WRONLY);
  if (!existing.isOpen() && errno == ENOENT && !filename.empty()) {
    return writeAndRename(filename, bytes, nullptr);
  }

  struct stat status {};
  if (!existing.describe(status)) return cannotOpen(filename);
  if (S_ISREG(status.st_mode)) return writeAndRename(filename, bytes, &existing);
  if (!existing.write(bytes) || !existing.close()) return cannotWrite(filename, errno);
  return std::nullopt;
}

}  // namespace grainprop
