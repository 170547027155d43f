#include "pipeline/grey_image.h"

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "matutil/fail.h"

namespace grainprop {
namespace {

/// OpenCV takes whatever comes of a TIFF strip that fails to decompress and reports no error, so
/// the strips are tried again here.
bool hasDamagedStrips(const std::string& filename) {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(filename.c_str(), "r"), TIFFClose);
  if (!tiff) return false;  // An image in another format.

  const bool tiled = TIFFIsTiled(tiff.get()) != 0;
  const auto decode = tiled ? TIFFReadEncodedTile : TIFFReadEncodedStrip;
  const std::uint32_t count = (tiled ? TIFFNumberOfTiles : TIFFNumberOfStrips)(tiff.get());
  std::vector<char> buffer((tiled ? TIFFTileSize : TIFFStripSize)(tiff.get()));
  for (std::uint32_t i = 0; i < count; ++i) {
    if (decode(tiff.get(), i, buffer.data(), std::ssize(buffer)) < 0) return true;
  }
  return false;
}

}  // namespace

cv::Mat readGreyImage(const std::string& filename) {
  try {
    cv::Mat image = cv::imread(filename, cv::IMREAD_GRAYSCALE);
    if (image.empty()) fail(":can't read image: ", filename);
    if (hasDamagedStrips(filename)) fail(":can't read image: ", filename, ": damaged pixel data");
    return image;
  } catch (const cv::Exception& error) {
    fail(":can't read image: ", filename, ": ", error.err);
  }
}

}  // namespace grainprop
