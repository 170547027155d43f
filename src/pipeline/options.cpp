/*
 * Turns the command line into Options in two steps. The loop only remembers the last dilation
 * text, and numbers are converted after it, so a value that a later one replaces goes unchecked,
 * and help or an unknown option ends the process first.
 */
#include "pipeline/options.h"

#include <getopt.h>

#include <cstdlib>
#include <iostream>
#include <utility>

#include "matutil/fail.h"

namespace grainprop {
namespace {

constexpr const char* kUsage =
    "Usage: grainprop [OPTION] framenumber\n"
    "Label propagation for material science image segmentation\n"
    "\n"
    "Options\n"
    "  -d, --dilate\t global dilation amount\n"
    " (-h) --help\t show this help (-h works with no other options\n";

constexpr option long_options[] = {
    {"dilate", required_argument, nullptr, 'd'},
    {"help", no_argument, nullptr, 'h'},
    {},
};

/// The number that `text` starts with, so "5x" is 5 and "abc" is 0.
int positiveNumber(const char* name, const char* text) {
  const long long number = std::strtoll(text, nullptr, 10);
  // strtoll stops at the limits of long long, so still longer numbers fail here too.
  if (!std::in_range<int>(number)) fail(":", name, " does not fit in 32 bits: ", text);
  if (number <= 0) failOn(std::cout, ":", name, " must be > 0");
  return static_cast<int>(number);
}

}  // namespace

Options parseOptions(int argc, char* argv[]) {
  const char* dilate_text = nullptr;
  for (int letter = 0; (letter = getopt_long(argc, argv, "d:h", long_options, nullptr)) != -1;) {
    switch (letter) {
      case 'd':
        dilate_text = optarg;
        break;
      case 'h':
        std::cout << kUsage;
        std::exit(EXIT_SUCCESS);
      default:
        std::exit(EXIT_FAILURE);  // The parser has said why.
    }
  }

  Options options;
  // GNU getopt_long has moved the operands behind the options by now, so the last argument is the
  // last operand: "3 5" gives 5.
  if (optind < argc) options.framenum = positiveNumber("frame", argv[argc - 1]);
  if (dilate_text) options.dilate_amount = positiveNumber("dilate", dilate_text);
  return options;
}

}  // namespace grainprop
