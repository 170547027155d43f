/*
 * Checks how label matrices are written to text files and read back, down to the exact bytes,
 * messages and permissions. Each test gets its own scratch folder, and anything that ends the
 * process, changes its rights or sets its limits runs in a child whose output and exit status are
 * compared. Several tests compare the contents of the whole folder, so a leftover temporary file
 * fails them too.
 */
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>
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

/// Turns a child process of root into one of nobody. False if it is still root.
bool dropRights() {
  constexpr uid_t kNobody = 65534;
  // The order matters: once setuid has succeeded, the process may no longer change its groups. A
  // process that was not root to begin with counts as a success and stays as it is.
  return geteuid() != 0 ||
         (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
}

/// Whether `condition` holds in a child process, whose changes to itself do not last.
bool holdsInAChild(const std::function<bool()>& condition) {
  // _Exit ends the child at once, without running the exit handlers and static destructors it
  // inherited from the test program.
  return outcomeOf([&] { std::_Exit(condition() ? EXIT_SUCCESS : EXIT_FAILURE); }).status == 0;
}

class LabelFile : public testing::Test {
 protected:
  ScratchFolder folder;
  // Built from the folder, which must therefore be declared first.
  const std::string file = folder / "a.labels";
  const cv::Mat labels = labelsFrom({"123", "456"});
  const std::string text = "1 2 3\n4 5 6";
};

TEST_F(LabelFile, SeparatorsStandOnlyBetweenValues) {
  // The column is a view whose elements are not adjacent in memory, so a writer that ignored the
  // row step would fail here. An empty matrix gives an empty file.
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
  // Any white space separates values, and a plus sign or leading zeros are accepted: the last
  // value has 36 digits but is still 6. Text after the sixth value is not an error.
  for (const char* variant : {"1 2 3\n4 5 6", " \n1\t2\r\n3\v4\f5  6\n", "1 2 3 4 5 6 7 junk",
                              "1 2 3 4 5 6;", "+1 02 3 4 5 000000000000000000000000000000000006"}) {
    writeFile(file, variant);
    cv::Mat loaded;
    // The width comes first: 3 columns and 2 rows.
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
  // Unlike the matrix form, the raw form puts a space after each value, the last one included.
  EXPECT_EQ(readFile(file), "7 -2 2147483647 -2147483648 ");
  EXPECT_THAT(values, testing::ElementsAreArray(loaded.get(), 4));
}

TEST_F(LabelFile, ReadersSayWhatIsWrongAndWhere) {
  // Both readers are asked for four values, so the same message fits both. The 99 zero bytes show
  // that a quoted word is cut after 24 characters and that unprintable ones appear as question
  // marks.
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
  // A folder can be opened for reading and fails only at the first read, so "/" gives a read error
  // that names a value, while a missing folder fails on opening.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { loadMat(nowhere, 1, 1); }, cannot_open},
      {[&] { loadRaw(nowhere, 1); }, cannot_open},
      {[&] { writeMat(nowhere, labels); }, cannot_open},
      {[&] { writeRaw(nowhere, nullptr, 0); }, cannot_open},
      {[&] { loadMat("/", 1, 1); }, ":can't read file: /: value 1 of 1: Is a directory\n"},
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
    // By default this signal would kill the child at the limit. Ignored, it lets the write fail
    // with an error that the writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    limitFileSize(1000);
    // Needs 10000 digits and 9999 separators, 19999 bytes, far beyond the limit.
    writeMat(file, cv::Mat1i(100, 100, 7));
  });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, ":can't write file: " + file + ": File too large\n");
  // The old text can only survive if the writer does not empty the file before the new contents
  // are complete.
  EXPECT_THAT(folder.contents(), ElementsAre(Pair("a.labels", "old")));
}

TEST_F(LabelFile, ReadOnlyFileIsRefusedEvenInAWritableFolder) {
  if (!holdsInAChild(dropRights))
    GTEST_SKIP() << "root may write any file, and cannot become nobody here";
  writeFile(file, "old");
  fs::permissions(file, fs::perms{0444});
  // With the folder open to everyone, the refusal can only come from the file's own mode. A writer
  // that merely put a new file in the old one's place would succeed here.
  fs::permissions(folder.path(), fs::perms::all);
  const Outcome outcome = outcomeOf([&] {
    // If the rights cannot be dropped, nothing is written and the expected status and message are
    // absent.
    if (dropRights()) writeMat(file, labels);
  });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, ":can't open file: " + file + "\n");
  EXPECT_EQ(readFile(file), "old");
}

TEST_F(LabelFile, PermissionsComeFromTheMaskAndAreThenKept) {
  const auto permissionsAfterWriting = [&] {
    outcomeOf([&] {
      // The mask is set in the child, so the test program keeps its own.
      umask(0027);
      writeMat(file, labels);
    });
    return fs::status(file).permissions();
  };
  // A new file gets 0666 without the bits of 0027, which is 0640. The second write must keep 0606;
  // applying the mask again would give 0600.
  EXPECT_EQ(permissionsAfterWriting(), fs::perms{0640});
  fs::permissions(file, fs::perms{0606});
  EXPECT_EQ(permissionsAfterWriting(), fs::perms{0606});
}

TEST_F(LabelFile, AnAccessListIsKeptAndNoneIsGained) {
  constexpr const char* kOfFile = "system.posix_acl_access";
  constexpr const char* kForNewFiles = "system.posix_acl_default";
  // The kernel's form: a version, then the tag, the rights and the id of each entry.
  constexpr unsigned char kList[] = {
      2,  0, 0, 0,                      //
      1,  0, 6, 0, 255, 255, 255, 255,  // user::rw-
      2,  0, 6, 0, 210, 4,   0,   0,    // user:1234:rw-
      4,  0, 0, 0, 255, 255, 255, 255,  // group::---
      16, 0, 6, 0, 255, 255, 255, 255,  // mask::rw-
      32, 0, 0, 0, 255, 255, 255, 255,  // other::---
  };
  const auto listAfterWriting = [&] {
    writeMat(file, labels);
    // Twice the expected size leaves room to see a list that has grown. getxattr returns -1 when
    // there is no list, which the clamp turns into an empty one.
    std::vector<unsigned char> list(2 * sizeof kList);
    list.resize(std::max<ssize_t>(0, getxattr(file.c_str(), kOfFile, list.data(), list.size())));
    return list;
  };

  writeFile(file, "old");
  if (setxattr(file.c_str(), kOfFile, kList, sizeof kList, 0) != 0) {
    GTEST_SKIP() << "cannot set an access list on " << file << ": " << std::strerror(errno);
  }
  EXPECT_THAT(listAfterWriting(), testing::ElementsAreArray(kList));

  removexattr(file.c_str(), kOfFile);
  // Files created in this folder now inherit a list, so a writer that works through a new file
  // must not pass that list on to the existing one.
  ASSERT_EQ(setxattr(folder.path().c_str(), kForNewFiles, kList, sizeof kList, 0), 0);
  EXPECT_THAT(listAfterWriting(), testing::IsEmpty());
}

TEST_F(LabelFile, LinksAreWrittenThrough) {
  const std::string link = folder / "link";
  // The target is relative to the link's own folder, so it names the fixture's file.
  fs::create_symlink("a.labels", link);
  writeMat(link, labels.row(0));  // The link's target does not exist yet.
  writeMat(link, labels);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readFile(file), text);
}

TEST_F(LabelFile, DevicesAreWrittenThrough) {
  // With the right to change /dev, a faulty writer would put a plain file in a device's place.
  const auto disarm = [] { return dropRights() && eaccess("/dev", W_OK) != 0; };
  if (!holdsInAChild(disarm)) GTEST_SKIP() << "cannot give up the right to change /dev here";

  const std::pair<const char*, std::string> cases[] = {
      {"/dev/null", ""},
      {"/dev/full", ":can't write file: /dev/full: No space left on device\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = outcomeOf([&] {
      // Checked again because each case runs in a new child, which starts with the parent's
      // rights.
      if (!disarm()) std::abort();
      writeMat(c.first, labels);
    });
    EXPECT_EQ(outcome.status, c.second.empty() ? 0 : 1);
    EXPECT_EQ(outcome.err, c.second);
    EXPECT_TRUE(fs::is_character_file(c.first));
  }
}

// The sign counts toward the width and the zeros go before it. A number that is already wide
// enough, or a negative width, gets no padding.
TEST(Zpnum, PadsButNeverCuts) {
  EXPECT_EQ(zpnum(3, 2), "03");
  EXPECT_EQ(zpnum(0, 4), "0000");
  EXPECT_EQ(zpnum(123, 2), "123");
  EXPECT_EQ(zpnum(-1, 4), "00-1");
  EXPECT_EQ(zpnum(5, -3), "5");
}

}  // namespace
}  // namespace grainprop
