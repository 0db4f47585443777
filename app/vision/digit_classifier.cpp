// SPDX-License-Identifier: GPL-3.0-or-later
#include "digit_classifier.h"

#include "digit_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quendle::vision {

// Scores a batch of glyph images with one locked network, loaded from ONNX bytes, and turns each
// row of nine scores into a digit and its lead over the runner-up.
DigitClassifier::DigitClassifier(const std::string &onnx)
    : network_(cv::dnn::readNetFromONNX(onnx.data(), onnx.size()))
{
    network_.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    network_.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
}

const DigitClassifier &DigitClassifier::built_in()
{
    // Built in place, since its mutex cannot be moved; if the lambda throws, the next call tries
    // again.
    static const DigitClassifier classifier = [] {
        const std::string model = digit_model();
        if (model.empty())
            throw std::runtime_error("数字を読む学習済みモデルがありません");
        return DigitClassifier(model);
    }();
    return classifier;
}

std::vector<DigitGuess> DigitClassifier::classify(const std::vector<cv::Mat> &glyphs) const
{
    if (glyphs.empty())
        return {};
    // Ink from 0 to 1, as the network learnt it.
    const cv::Mat batch = cv::dnn::blobFromImages(glyphs, 1.0 / 255);
    cv::Mat scores;
    {
        const std::lock_guard lock(running_);
        network_.setInput(batch);
        // Copied while the lock is held, as the next batch may overwrite the network's own output.
        scores = network_.forward().clone();
    }
    std::vector<DigitGuess> guesses;
    for (int g = 0; g < scores.rows; ++g) {
        // The network's scores as chances that add up to 1.
        const float *s = scores.ptr<float>(g);
        // Taking off the top score keeps every exp at 1 or less, so none overflows.
        const float top = *std::max_element(s, s + 9);
        float chances[9], sum = 0;
        for (int i = 0; i < 9; ++i)
            sum += chances[i] = std::exp(s[i] - top);
        int best = 0;
        for (int i = 1; i < 9; ++i)
            if (chances[i] > chances[best])
                best = i;
        float second = 0;
        for (int i = 0; i < 9; ++i)
            if (i != best)
                second = std::max(second, chances[i]);
        // Index 0 is digit 1. Chances of 1 and 0.5 in a sum of 2 give confidence 0.25; a tie gives
        // 0.
        guesses.push_back({best + 1, (chances[best] - second) / sum});
    }
    return guesses;
}

}  // namespace quendle::vision
