/*
 * Runs the real window code in child processes, first where no display server can be reached and
 * then against a private Xvfb server. In the second test the server's output names the display,
 * xdotool finds the window and types into it, and the viewer's own output tells when it has
 * returned.
 */
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <gtest/gtest.h>

#include "matutil/matutil.h"
#include "support/process.h"

namespace grainprop {
namespace {

void showPicture() { display("picture", cv::Mat3b(200, 200, cv::Vec3b(0, 128, 255))); }

// Each case runs in a child, so the changed DISPLAY does not reach the next one. Two calls must
// yield a single message.
TEST(Display, WithoutAServerSaysSoOnceAndReturns) {
  for (const char* name : {static_cast<const char*>(nullptr), "", ":4711", "nonsense"}) {
    const Outcome outcome = outcomeOf([&] {
      if (name) setenv("DISPLAY", name, 1);
      showPicture();
      showPicture();
    });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, ":can't open a display: not showing window picture\n");
  }
}

TEST(Display, ShowsAWindowUntilAKeyIsPressed) {
  // The server picks a free display and prints its number when it is ready.
  const Process server([] { execute({"Xvfb", "-displayfd", "1", "-noreset"}); });
  // The newline shows that the whole number has arrived, so stoi cannot read half of it.
  ASSERT_TRUE(eventually([&] { return server.output().ends_with('\n'); }));
  const std::string name = cv::format(":%d", std::stoi(server.output()));
  const auto onWindow = [&](const std::string& actions) {
    const std::string command = "xdotool search --onlyvisible --name '^picture$' " + actions;
    return outcomeOf([&] { execute({"env", "DISPLAY=" + name, "sh", "-c", command}); }).status == 0;
  };

  Process viewer([&] {
    setenv("DISPLAY", name.c_str(), 1);
    showPicture();
    std::cout << "returned" << std::endl;
  });
  ASSERT_TRUE(eventually([&] { return onWindow(""); }));
  // Gives a viewer that does not wait for a key time to print, which the next check would catch.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(viewer.output(), "");

  // Every attempt sends the key again, so one lost press does not fail the test.
  EXPECT_TRUE(eventually([&] {
    onWindow("windowfocus key space");
    return viewer.output() == "returned\n";
  }));
  EXPECT_EQ(viewer.wait().status, 0);
}

}  // namespace
}  // namespace grainprop
