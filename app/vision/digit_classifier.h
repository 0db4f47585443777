// SPDX-License-Identifier: GPL-3.0-or-later
// Which digit a cell's glyph is: a small convolutional network, trained by
// scripts/digit_network.py and run by OpenCV's dnn module. The trained
// network is built into the program and loaded the first time it is used.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace quendle::vision {

struct DigitGuess {
    int digit = 0;         // 1 to 9
    float confidence = 0;  // from 0 to 1: how far the best answer stands above the next
};

class DigitClassifier {
public:
    // The network built into the program; throws when it has none.
    static const DigitClassifier &built_in();

    // A network from the bytes of its ONNX file; throws cv::Exception when
    // they hold none.
    explicit DigitClassifier(const std::string &onnx);

    // One guess for each glyph (GLYPH_PX square, ink white on black).
    std::vector<DigitGuess> classify(const std::vector<cv::Mat> &glyphs) const;

private:
    mutable cv::dnn::Net network_;
    mutable std::mutex running_;  // a network runs one batch at a time
};

}  // namespace quendle::vision
