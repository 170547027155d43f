#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace grainprop {

/// Makes `bytes` the contents of `filename`, completely or not at all: on failure an existing file
/// is untouched and nothing is left beside it.
///
/// An existing file must be writable. It keeps its permissions and its POSIX access control list,
/// and its owner and group as far as the user's rights allow. It does not keep other extended
/// attributes, and its other hard links keep the old contents. A symbolic link is followed, and a
/// device or pipe is written to directly.
///
/// A process that is killed meanwhile can leave a hidden file `.grainprop-*` in the same folder,
/// which nothing reads and which may be deleted.
///
/// Returns the message for the user if it failed.
[[nodiscard]] std::optional<std::string> replaceFile(const std::string& filename,
                                                     std::string_view bytes);

}  // namespace grainprop
