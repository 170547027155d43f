#pragma once

#include <filesystem>
#include <string>

#include <opencv2/core.hpp>

namespace grainprop {

/// The folder that the programs run in, and the names of slice `n`'s files in it.
class StackFolder {
 public:
  /// Makes the folders that a run reads from.
  explicit StackFolder(std::filesystem::path root);

  std::string slice(int n) const;
  std::string map(int n) const;
  std::string labels(int n, const std::string& stage_list) const;
  std::string overlay(int n) const;

  void writeImages(int n, const cv::Mat& slice_image, const cv::Mat& map_image) const;

 private:
  std::filesystem::path m_root;
};

}  // namespace grainprop
