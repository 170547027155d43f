/// One run: reads a slice and the labels of the slice before, and writes this slice's labels.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <new>

#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>

#include "matutil/fail.h"
#include "matutil/replace_file.h"
#include "pipeline/grainprop.h"
#include "pipeline/grey_image.h"
#include "pipeline/options.h"

namespace grainprop {
namespace {

constexpr float kSliceShareOfBlend = 0.5f;

struct CorrectionStage {
  char letter;
  cv::Mat (*process)(const cv::Mat& img, const cv::Mat& seedimg);
};

// Stages run in the order of this table, whatever the order of the letters in `postfix`. The
// global stage has no entry, since it runs regardless of the letters.
constexpr CorrectionStage kCorrectionStages[] = {
    {'d', processDelete},
    {'j', processJunctions},
    {'e', processEdges},
};

// The file that one frame writes is the seed file of the next, so frames have to be run in
// ascending order and with the same `postfix`.
std::string labelFileName(int framenum) {
  return outputpath + "labels/image" + zpnum(framenum, 4) + postfix + ".labels";
}

cv::Mat readSlice(int framenum) {
  const std::string filenew = datapath + "stfl" + zpnum(framenum, 2) + "alss1.tif";
  cv::Mat img = readGreyImage(filenew);
  // The optimizer's grid needs at least two pixels each way, so a thinner slice is turned down
  // here, before any work is done on it.
  if (img.cols < 2 || img.rows < 2) {
    fail(":slice ", filenew, " is ", img.cols, "x", img.rows, ", but must be at least 2x2");
  }
  return img;
}

cv::Mat readMap(int framenum, const cv::Mat& img) {
  const std::string filemap = outputpath + "maps/image" + zpnum(framenum, 4) + ".tif";
  cv::Mat map = readGreyImage(filemap);
  // Only a map that is too small on either side ends the run; a larger one is accepted.
  if (map.cols < img.cols || map.rows < img.rows) {
    fail(":map ", filemap, " is ", map.cols, "x", map.rows, ", but the slice is ", img.cols, "x",
         img.rows);
  }
  return map;
}

/// The picture is only for the eye, so whatever goes wrong here is just a warning.
void writeOverlay(const std::filesystem::path& filename, const cv::Mat& seedimg,
                  const cv::Mat& img) {
  try {
    std::vector<uchar> png;
    // Encoded in memory first, so a picture that cannot be encoded fails before the file on disk
    // is touched.
    CV_Assert(cv::imencode(".png", labelPicture(seedimg, img), png));
    std::filesystem::create_directories(filename.parent_path());
    const auto error = replaceFile(filename, std::string(png.begin(), png.end()));
    if (error) std::cerr << *error << std::endl;
  } catch (const std::exception& error) {
    std::cerr << ":can't write file: " << filename.string() << ": " << error.what() << std::endl;
  }
}

// The global cut sees the slice blended with its map, while the correction stages get the plain
// slice. Each result passes through `regionClean` before the next stage, which expects labels
// without negative values.
void segmentSlice(const Options& options) {
  const auto [framenum, dilate_amount] = options;
  std::cout << "input\n-frame: \t" << framenum << "\n-dilate: \t" << dilate_amount << std::endl;

  const cv::Mat img = readSlice(framenum);
  const cv::Mat imgblend = combine(img, readMap(framenum, img), kSliceShareOfBlend);
  const double meanVal = cv::mean(img)[0];
  std::cout << "-mean: \t" << meanVal << std::endl;
  // A shared variable, set before the first stage runs. The mean is cut to an integer before it is
  // doubled: 90.7 gives 180, not 181.
  meanthresh = 2 * static_cast<int>(meanVal);

  // The labels of the frame before are the starting point, so its label file must already exist.
  const std::string seedfile = labelFileName(framenum - 1);
  cv::Mat seedimg = regionClean(loadMat(seedfile, img.cols, img.rows));
  seedimg = regionClean(globalGraphCut(imgblend, seedimg, dilate_amount));
  for (const auto& [letter, process] : kCorrectionStages) {
    if (postfix.find(letter) != std::string::npos) seedimg = regionClean(process(img, seedimg));
  }

  // The labels reach the disk first: the picture must not use up their room, nor outlive their
  // failure.
  const std::string fileoverlay = outputpath + "overlay/image" + zpnum(framenum, 4) + ".png";
  std::cout << ">writing \t" << fileoverlay << std::endl;
  writeMat(labelFileName(framenum), seedimg);
  writeOverlay(fileoverlay, seedimg, img);
}

}  // namespace
}  // namespace grainprop

int main(int argc, char* argv[]) {
  using namespace grainprop;
  const Options options = parseOptions(argc, argv);
  std::signal(SIGXFSZ, SIG_IGN);  // A file-size limit then fails a write, as a full disk does.
  try {
    // With 0, OpenCV runs its functions one after the other, without threads of its own.
    cv::setNumThreads(0);
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR);
    segmentSlice(options);
  } catch (const std::bad_alloc&) {
    // `std::bad_alloc` is itself a `std::exception`, so this handler has to come first to be
    // reached.
    fail(":not enough memory for slice ", options.framenum);
  } catch (const std::exception& error) {
    // OpenCV's exceptions derive from `std::exception` and end up here too, so a failed check
    // inside a stage is reported with its slice number.
    fail(":can't segment slice ", options.framenum, ": ", error.what());
  }
  return 0;
}
