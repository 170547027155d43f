#pragma once

#include <cstddef>
#include <string>

namespace grainprop {

/// The frames of the spinner.
inline constexpr char bar[4] = {'\\', '|', '/', '-'};

/// One line of progress on standard output, whose last character turns once for every item.
class Spinner {
 public:
  explicit Spinner(const std::string& title);

  void advance();

  /// Replaces the spinner by `result` and ends the line.
  static void finish(const std::string& result);

 private:
  std::size_t m_items = 0;
};

}  // namespace grainprop
