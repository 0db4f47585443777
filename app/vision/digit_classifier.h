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
    float confidence = 0;  // from 0 to 1: how far the best digit stands above the next
    // A network that learnt empty cells' ink beside digits: the chance
    // that the glyph is no digit at all, and the chance of the best digit,
    // each from 0 to 1 (a network of digits alone: 0, and 1).
    float blank = 0;
    float chance = 1;
};

class DigitClassifier {
public:
    // The network built into the program for photos; throws when it has none.
    static const DigitClassifier &built_in();
    // The one for screens' digits and candidate marks, which sees the
    // glyph alone.
    static const DigitClassifier &built_in_for_screens();

    // A network from the bytes of its ONNX file, which takes each glyph
    // with its cell's view (2 channels) or alone (1); throws cv::Exception
    // when they hold none.
    explicit DigitClassifier(const std::string &onnx, int channels = 2);

    // One guess for each glyph (GLYPH_PX square, ink white on black), with
    // its cell's whole view beside it (cell_view(); none: a mark's glyph,
    // or a digit's known to be one).
    std::vector<DigitGuess> classify(const std::vector<cv::Mat> &glyphs, const std::vector<cv::Mat> &cells = {}) const;

private:
    mutable cv::dnn::Net network_;
    mutable std::mutex running_;  // a network runs one batch at a time
    int channels_;
};

}  // namespace quendle::vision
