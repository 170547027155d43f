#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>

#include <gmock/gmock.h>

#include "matutil/matutil.h"
#include "support/images.h"
#include "support/process.h"

namespace grainprop {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::Pair;

class LabelFile : public testing::Test {
 protected:
  ScratchFolder folder;
  const std::string file = folder / "a.labels";
  const cv::Mat labels = labelsFrom({"123", "456"});
  const std::string text = "1 2 3\n4 5 6";
};

TEST_F(LabelFile, SeparatorsStandOnlyBetweenValues) {
  const std::pair<cv::Mat, std::string> cases[] = {
      {labels, text},           {labels.col(1), "2\n5"},
      {labels.row(1), "4 5 6"}, {cv::Mat1i(1, 1, INT_MIN), "-2147483648"},
      {cv::Mat1i(), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(printedBy([&] { writeMat(file, c.first); }), ">writingMat \t" + file + "\n");
    EXPECT_THAT(folder.contents(), ElementsAre(Pair("a.labels", c.second)));
  }
}

TEST_F(LabelFile, ReaderIgnoresLayoutAndWhatFollowsTheLastValue) {
  for (const char* variant : {"1 2 3\n4 5 6", " \n1\t2\r\n3\v4\f5  6\n", "1 2 3 4 5 6 7 junk",
                              "1 2 3 4 5 6;", "+1 02 3 4 5 000000000000000000000000000000000006"}) {
    writeFile(file, variant);
    cv::Mat loaded;
    EXPECT_EQ(printedBy([&] { loaded = loadMat(file, 3, 2); }), "<readingMat \t" + file + "\n");
    EXPECT_TRUE(cmpMat(loaded, labels)) << variant;
  }
}

TEST_F(LabelFile, RawFileRoundTrip) {
  const int values[] = {7, -2, INT_MAX, INT_MIN};
  std::unique_ptr<int[]> loaded;
  const std::string printed = printedBy([&] {
    writeRaw(file, values, 4);
    loaded = loadRaw(file, 4);
  });
  EXPECT_EQ(printed, ">writingRaw \t" + file + "\n<readingRaw \t" + file + "\n");
  EXPECT_EQ(readFile(file), "7 -2 2147483647 -2147483648 ");
  EXPECT_THAT(values, testing::ElementsAreArray(loaded.get(), 4));
}

TEST_F(LabelFile, ReadersSayWhatIsWrongAndWhere) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "value 1 of 4: the file ends too early"},
      {"1 2 3\n", "value 4 of 4: the file ends too early"},
      {"1 x 3 4", "value 2 of 4: \"x\" is not a decimal integer"},
      {"1 2 3 4.5", "value 4 of 4: \"4.5\" is not a decimal integer"},
      {"1 +-2 3 4", "value 2 of 4: \"+-2\" is not a decimal integer"},
      {"1 2 + 4", "value 3 of 4: \"+\" is not a decimal integer"},
      {"2147483648 2 3 4", "value 1 of 4: \"2147483648\" does not fit in 32 bits"},
      {"1 -2147483649 3 4", "value 2 of 4: \"-2147483649\" does not fit in 32 bits"},
      {std::string(99, '\0'),
       "value 1 of 4: \"" + std::string(24, '?') + "...\" is not a decimal integer"},
  };
  for (const auto& [contents, reason] : cases) {
    writeFile(file, contents);
    for (const Outcome& outcome :
         {outcomeOf([&] { loadMat(file, 2, 2); }), outcomeOf([&] { loadRaw(file, 4); })}) {
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.err, ":can't read file: " + file + ": " + reason + "\n");
    }
  }
}

TEST_F(LabelFile, UnusableFilesEndTheProcess) {
  const std::string nowhere = folder / "missing/a.labels";
  const std::string cannot_open = ":can't open file: " + nowhere + "\n";
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { loadMat(nowhere, 1, 1); }, cannot_open},
      {[&] { loadRaw(nowhere, 1); }, cannot_open},
      {[&] { writeMat(nowhere, labels); }, cannot_open},
      {[&] { writeRaw(nowhere, nullptr, 0); }, cannot_open},
      {[&] { loadMat("/", 1, 1); }, ":can't read file: /: value 1 of 1: Is a directory\n"},
      {[&] { writeMat("/dev/full", labels); },
       ":can't write file: /dev/full: No space left on device\n"},
  };
  for (const auto& [action, message] : cases) {
    const Outcome outcome = outcomeOf(action);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, message);
  }
}

TEST_F(LabelFile, FullDiskLeavesTheOldFileAndNothingElse) {
  writeFile(file, "old");
  const Outcome outcome = outcomeOf([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    limitFileSize(1000);
    writeMat(file, cv::Mat1i(100, 100, 7));
  });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, ":can't write file: " + file + ": File too large\n");
  EXPECT_THAT(folder.contents(), ElementsAre(Pair("a.labels", "old")));
}

TEST_F(LabelFile, ReadOnlyFileIsRefusedEvenInAWritableFolder) {
  writeFile(file, "old");
  fs::permissions(file, fs::perms{0444});
  fs::permissions(folder.path(), fs::perms::all);
  const Outcome outcome = outcomeOf([&] {
    constexpr uid_t kNobody = 65534;
    if (geteuid() != 0 || seteuid(kNobody) == 0) writeMat(file, labels);
  });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, testing::StartsWith(":can't open file: " + file + "\n"));
  EXPECT_EQ(readFile(file), "old");
}

TEST_F(LabelFile, PermissionsComeFromTheMaskAndAreThenKept) {
  const auto permissionsAfterWriting = [&] {
    outcomeOf([&] {
      umask(0027);
      writeMat(file, labels);
    });
    return fs::status(file).permissions();
  };
  EXPECT_EQ(permissionsAfterWriting(), fs::perms{0640});
  fs::permissions(file, fs::perms{0606});
  EXPECT_EQ(permissionsAfterWriting(), fs::perms{0606});
}

TEST_F(LabelFile, LinksAndDevicesAreWrittenThrough) {
  const std::string link = folder / "link";
  fs::create_symlink("a.labels", link);
  writeMat(link, labels.row(0));  // The link's target does not exist yet.
  writeMat(link, labels);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readFile(file), text);

  writeMat("/dev/null", labels);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(Zpnum, PadsButNeverCuts) {
  EXPECT_EQ(zpnum(3, 2), "03");
  EXPECT_EQ(zpnum(0, 4), "0000");
  EXPECT_EQ(zpnum(123, 2), "123");
  EXPECT_EQ(zpnum(-1, 4), "00-1");
  EXPECT_EQ(zpnum(5, -3), "5");
}

}  // namespace
}  // namespace grainprop
