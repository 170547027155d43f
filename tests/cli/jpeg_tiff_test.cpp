/*
 * Checks which JPEG-compressed TIFF maps the program accepts. writeJpegTiff makes a sound file
 * with libtiff, then the test overwrites a few bytes near a JPEG marker and runs the program on
 * the result. Each case is tried with a tile and with a strip, and either passes without a message
 * or is refused as damaged.
 */
#include <tiffio.h>

#include <memory>

#include <gmock/gmock.h>

#include "cli/workspace.h"

namespace grainprop {
namespace {

// TIFF wants tile sides that are multiples of 16.
constexpr int kSide = 32;

/// Writes colour noise as one JPEG tile or strip in YCbCr 4:2:2, with a tag that no reader knows.
void writeJpegTiff(const std::string& filename, bool tiled) {
  // TIFFClose writes what is still pending, so the file is complete only once this function has
  // returned.
  const std::unique_ptr<TIFF, void (*)(TIFF*)> file(TIFFOpen(filename.c_str(), "w"), TIFFClose);
  TIFF* const tiff = file.get();
  static char name[] = "Private";
  const TIFFFieldInfo private_tag{65000, 1, 1, TIFF_SHORT, FIELD_CUSTOM, 1, 0, name};
  // libtiff must know the private tag before TIFFSetField can set it.
  TIFFMergeFieldInfo(tiff, &private_tag, 1);

  // The order matters: JPEGCOLORMODE belongs to the JPEG codec and is known only after COMPRESSION
  // has chosen it.
  const std::pair<ttag_t, int> fields[] = {
      {private_tag.field_tag, 7},
      {TIFFTAG_IMAGEWIDTH, kSide},
      {TIFFTAG_IMAGELENGTH, kSide},
      {TIFFTAG_BITSPERSAMPLE, 8},
      {TIFFTAG_SAMPLESPERPIXEL, 3},
      {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
      {TIFFTAG_COMPRESSION, COMPRESSION_JPEG},
      {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR},
      {TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB},
  };
  for (const auto& [tag, value] : fields) TIFFSetField(tiff, tag, value);
  TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 2, 1);
  TIFFSetField(tiff, tiled ? TIFFTAG_TILELENGTH : TIFFTAG_ROWSPERSTRIP, kSide);
  if (tiled) TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kSide);

  cv::Mat3b pixels(kSide, kSide);
  cv::RNG(1).fill(pixels, cv::RNG::UNIFORM, 0, 256);
  const auto encode = tiled ? TIFFWriteEncodedTile : TIFFWriteEncodedStrip;
  ASSERT_GT(encode(tiff, 0, pixels.data, pixels.dataend - pixels.data), 0);
}

TEST(JpegInTiff, IsReadUnlessTheDecoderFindsItCorrupt) {
  const std::string start_of_scan = "\xff\xda";
  const std::string end_of_image = "\xff\xd9";
  const struct {
    const char* what;
    std::string marker;  ///< `patch` overwrites the bytes that lie `offset` after this.
    std::size_t offset;
    std::string patch;
    bool refused;
  } cases[] = {
      {"sound", start_of_scan, 0, "", false},
      {"a scan parameter that is only warned of", start_of_scan, 12, "\x01", false},
      {"a marker amid the pixels", start_of_scan, 100, end_of_image, true},
      {"no end", end_of_image, 0, "ab", true},
  };
  for (const bool tiled : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(tiled ? "tile: " : "strip: ") + c.what);
      const Workspace work;
      work.prepareTiny();
      const std::string map = work.stack.map(1);
      writeJpegTiff(map, tiled);
      std::string bytes = readFile(map);
      // The patch replaces as many bytes as it has, so the offsets in the TIFF stay valid.
      // `offset` counts from the marker's first byte: with 0 the marker itself is overwritten.
      writeFile(map, bytes.replace(bytes.find(c.marker) + c.offset, c.patch.size(), c.patch));

      const Outcome outcome = work.run({});
      EXPECT_EQ(outcome.status, c.refused ? 1 : 0);
      EXPECT_EQ(
          outcome.err,
          c.refused ? ":can't read image: output2/maps/image0001.tif: damaged pixel data\n" : "");
    }
  }
}

}  // namespace
}  // namespace grainprop
