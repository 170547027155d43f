/*
 * Splits a mask into connected pieces, each an outline with its holes, and copies one out by its
 * rank in area. The constructor traces the mask once, and ranking works on the stored outlines.
 * Holes lessen the area, but drawing uses the outer outline alone and so fills them.
 */
#include "pipeline/blobs.h"

#include <algorithm>
#include <tuple>

#include <opencv2/imgproc.hpp>

namespace grainprop {

void CBlob::FillBlob(cv::Mat& picture, const cv::Scalar& colour) const {
  if (m_outline.size() < 2) return;
  cv::drawContours(picture, std::vector<Outline>{m_outline}, 0, colour, cv::FILLED);
}

double CBlobGetArea::operator()(const CBlob& blob) const {
  if (blob.m_outline.empty()) return 0;
  double area = cv::contourArea(blob.m_outline);
  for (const CBlob::Outline& hole : blob.m_holes) area -= cv::contourArea(hole);
  return area;
}

CBlobResult::CBlobResult(const cv::Mat& mask) {
  // Two levels, pieces and their holes, so that an island in a hole is a piece like any other.
  enum Link { kNext, kPrevious, kFirstChild, kParent };
  std::vector<CBlob::Outline> outlines;
  std::vector<cv::Vec4i> links;
  cv::findContours(mask, outlines, links, cv::RETR_CCOMP, cv::CHAIN_APPROX_NONE);

  for (std::size_t i = 0; i < outlines.size(); ++i) {
    if (links[i][kParent] >= 0) continue;
    CBlob& blob = m_blobs.emplace_back();
    blob.m_outline = std::move(outlines[i]);
    for (int hole = links[i][kFirstChild]; hole >= 0; hole = links[hole][kNext]) {
      blob.m_holes.push_back(std::move(outlines[hole]));
    }
  }
}

void CBlobResult::GetNthBlob(CBlobGetArea criterion, int rank, CBlob& blob) const {
  std::vector<std::tuple<double, int, int, const CBlob*>> ranking;
  for (const CBlob& piece : m_blobs) {
    const cv::Point first = piece.m_outline.front();
    ranking.emplace_back(-criterion(piece), first.y, first.x, &piece);
  }
  // Negated areas put the largest first: 9, 4 and 4 sort as -9, -4 and -4, the equal ones by row,
  // then column. Two pieces never share a first pixel, so the pointers decide nothing.
  std::ranges::sort(ranking);
  blob = rank < std::ssize(ranking) ? *std::get<const CBlob*>(ranking[rank]) : CBlob();
}

}  // namespace grainprop
