#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace grainprop {

/// Makes `bytes` the contents of `filename`, completely or not at all: on failure an existing file
/// is untouched and nothing is left beside it.
///
/// An existing file must be writable and keeps its permissions. A symbolic link is followed, and a
/// device or pipe is written to directly.
///
/// Returns the message for the user if it failed.
[[nodiscard]] std::optional<std::string> replaceFile(const std::string& filename,
                                                     std::string_view bytes);

}  // namespace grainprop
