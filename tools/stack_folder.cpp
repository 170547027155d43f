/*
 * Builds the paths of a slice's files from one root folder and the slice number, and writes the
 * slice and its map there.
 */
#include "stack_folder.h"

#include <utility>

#include <opencv2/imgcodecs.hpp>

namespace grainprop {

namespace fs = std::filesystem;

StackFolder::StackFolder(fs::path root) : m_root(std::move(root)) {
  // Only the parent folders are used, so the number makes no difference. The overlay folder is not
  // made here.
  for (const fs::path file : {slice(0), map(0), labels(0, "")}) {
    fs::create_directories(file.parent_path());
  }
}

std::string StackFolder::slice(int n) const {
  return m_root / cv::format("data/old/scaled/stfl%02dalss1.tif", n);
}

std::string StackFolder::map(int n) const {
  return m_root / cv::format("output2/maps/image%04d.tif", n);
}

std::string StackFolder::labels(int n, const std::string& stage_list) const {
  return m_root / cv::format("output2/labels/image%04d%s.labels", n, stage_list.c_str());
}

std::string StackFolder::overlay(int n) const {
  return m_root / cv::format("output2/overlay/image%04d.png", n);
}

void StackFolder::writeImages(int n, const cv::Mat& slice_image, const cv::Mat& map_image) const {
  // CV_Assert also runs in release builds and throws if a write fails; after a failed slice the
  // map is not tried.
  CV_Assert(cv::imwrite(slice(n), slice_image) && cv::imwrite(map(n), map_image));
}

}  // namespace grainprop
