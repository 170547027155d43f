#include "pipeline/grey_image.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "matutil/fail.h"

namespace grainprop {
namespace {

/// Set by `noteWarning`, to which libtiff passes no data of the caller's.
bool corrupt_jpeg_reported = false;

/// The JPEG decoder makes up the pixels that it cannot decode, and merely warns. Only the text
/// tells that from a harmless warning, such as one about an unknown tag or JFIF version.
void noteWarning(const char* /*module*/, const char* format, std::va_list arguments) {
  char buffer[64];
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  const std::string_view text = buffer;
  if (text.starts_with("Corrupt JPEG data") || text.starts_with("Premature end of JPEG")) {
    corrupt_jpeg_reported = true;
  }
}

/// OpenCV takes whatever comes of a TIFF strip that fails to decompress and reports no error, so
/// the strips are tried again here.
bool hasDamagedStrips(const std::string& filename) {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(noteWarning);
  corrupt_jpeg_reported = false;
  const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(filename.c_str(), "r"), TIFFClose);
  if (!tiff) return false;  // An image in another format.

  // Decode JPEG to RGB, as OpenCV does: libtiff's raw mode fails on some sound subsampled tiles.
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetField(tiff.get(), TIFFTAG_COMPRESSION, &compression);
  if (compression == COMPRESSION_JPEG) {
    TIFFSetField(tiff.get(), TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  }

  const bool tiled = TIFFIsTiled(tiff.get()) != 0;
  const auto decode = tiled ? TIFFReadEncodedTile : TIFFReadEncodedStrip;
  const std::uint32_t count = (tiled ? TIFFNumberOfTiles : TIFFNumberOfStrips)(tiff.get());
  std::vector<char> buffer((tiled ? TIFFTileSize : TIFFStripSize)(tiff.get()));
  for (std::uint32_t i = 0; i < count; ++i) {
    if (decode(tiff.get(), i, buffer.data(), std::ssize(buffer)) < 0) return true;
  }
  return corrupt_jpeg_reported;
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
