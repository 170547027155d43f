#pragma once

namespace grainprop {

struct Options {
  int framenum = 1;        ///< The number of the slice to segment.
  int dilate_amount = 20;  ///< The width of the global stage's kernel.
};

/// Reads the command line. Ends the process after printing the usage text or what is wrong.
Options parseOptions(int argc, char* argv[]);

}  // namespace grainprop
