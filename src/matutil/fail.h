#pragma once

#include <cstdlib>
#include <iostream>

namespace grainprop {

/// Prints the `parts` as one line on `stream` and ends the process with status 1.
template <typename... Parts>
[[noreturn]] void failOn(std::ostream& stream, const Parts&... parts) {
  (stream << ... << parts) << std::endl;
  std::exit(EXIT_FAILURE);
}

/// Prints the `parts` as one line on standard error and ends the process with status 1.
template <typename... Parts>
[[noreturn]] void fail(const Parts&... parts) {
  failOn(std::cerr, parts...);
}

}  // namespace grainprop
