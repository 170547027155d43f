/// Puts two pictures of the same height next to each other.
#include <opencv2/imgcodecs.hpp>

#include "matutil/fail.h"

int main(int argc, char* argv[]) {
  using grainprop::fail;
  if (argc != 4) fail("Usage: side-by-side LEFT RIGHT RESULT");
  try {
    constexpr int kGap = 8;
    const cv::Mat left = cv::imread(argv[1]);
    // hconcat needs equal heights and types, so the white gap takes its height from the left
    // picture and the three 8-bit channels that imread gives by default.
    const cv::Mat gap(left.rows, kGap, CV_8UC3, cv::Scalar::all(255));
    cv::Mat both;
    cv::hconcat(std::vector{left, gap, cv::imread(argv[2])}, both);
    // imwrite can report failure by returning false, which the assertion turns into an exception
    // for the handler.
    CV_Assert(cv::imwrite(argv[3], both));
  } catch (const std::exception& error) {
    fail(":can't make ", argv[3], ": ", error.what());
  }
  return 0;
}
