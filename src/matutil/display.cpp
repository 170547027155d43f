#include <xcb/xcb.h>

#include <iostream>
#include <utility>

#include <opencv2/highgui.hpp>

#include "matutil/matutil.h"

namespace grainprop {
namespace {

/// The toolkit under highgui aborts the process when it cannot reach the X server, and `DISPLAY`
/// can outlive the server that it names, so the only safe test is to connect.
bool displayAnswers() {
  int screen = 0;
  xcb_connection_t* const connection = xcb_connect(nullptr, &screen);
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return connected;
}

}  // namespace

void display(const std::string& handle, const cv::Mat& img) {
  if (!displayAnswers()) {
    static bool warned = false;
    if (!std::exchange(warned, true)) {
      std::cerr << ":can't open a display: not showing window " << handle << std::endl;
    }
    return;
  }
  cv::namedWindow(handle, cv::WINDOW_AUTOSIZE);
  cv::imshow(handle, img);
  cv::waitKey(0);
}

}  // namespace grainprop
