// SPDX-License-Identifier: GPL-3.0-or-later
// Which digit a cell's glyph is: a small neural network (OpenCV's ml
// module) over the glyph's gradients and its coarse shape. The trained
// network is built into the program and loaded the first time it is used.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/ml.hpp>

#include <string>
#include <vector>

namespace quendle::vision {

struct DigitGuess {
    int digit = 0;         // 1 to 9
    float confidence = 0;  // from 0 to 1: how far the best answer stands above the next
};

// One row of features for a glyph (CV_32F).
cv::Mat glyph_features(const cv::Mat &glyph);

class DigitClassifier {
public:
    // The network built into the program; throws when it has none.
    static const DigitClassifier &built_in();

    explicit DigitClassifier(cv::Ptr<cv::ml::ANN_MLP> network) : network_(std::move(network)) {}

    // Trains a network on glyphs and their digits (1 to 9).
    static DigitClassifier train(const std::vector<cv::Mat> &glyphs, const std::vector<int> &digits);

    DigitGuess classify(const cv::Mat &glyph) const;
    std::string saved() const;

private:
    cv::Ptr<cv::ml::ANN_MLP> network_;
};

}  // namespace quendle::vision
