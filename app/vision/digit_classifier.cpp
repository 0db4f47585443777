// SPDX-License-Identifier: GPL-3.0-or-later
#include "digit_classifier.h"

#include "cell_glyphs.h"
#include "digit_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quendle::vision {

DigitClassifier::DigitClassifier(const std::string &onnx, int channels)
    : network_(cv::dnn::readNetFromONNX(onnx.data(), onnx.size())), channels_(channels)
{
    network_.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    network_.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
}

namespace {

// A network built into the reader, made ready to run.
DigitClassifier built_in_network(const std::string &model, int channels)
{
    if (model.empty())
        throw std::runtime_error("数字を読む学習済みモデルがありません");
    return DigitClassifier(model, channels);
}

}  // namespace

const DigitClassifier &DigitClassifier::built_in()
{
    static const DigitClassifier classifier = built_in_network(digit_model(), 2);
    return classifier;
}

const DigitClassifier &DigitClassifier::built_in_for_screens()
{
    static const DigitClassifier classifier = built_in_network(screen_digit_model(), 1);
    return classifier;
}

std::vector<DigitGuess> DigitClassifier::classify(const std::vector<cv::Mat> &glyphs, const std::vector<cv::Mat> &cells) const
{
    if (glyphs.empty())
        return {};
    // Each glyph and (a network of two channels) its cell's view, ink from
    // 0 to 1, as the network learnt them; a glyph without a view has a
    // black one.
    const int n = int(glyphs.size());
    cv::Mat batch(std::vector<int>{n, channels_, GLYPH_PX, GLYPH_PX}, CV_32F, cv::Scalar(0));
    for (int g = 0; g < n; ++g)
        for (int c = 0; c < channels_; ++c) {
            const cv::Mat &ink = c == 0 ? glyphs[std::size_t(g)]
                                 : std::size_t(g) < cells.size() ? cells[std::size_t(g)] : cv::Mat();
            if (ink.empty())
                continue;
            cv::Mat plane(GLYPH_PX, GLYPH_PX, CV_32F, batch.ptr<float>(g, c));
            ink.convertTo(plane, CV_32F, 1.0 / 255);
        }
    cv::Mat scores;
    {
        const std::lock_guard lock(running_);
        network_.setInput(batch);
        scores = network_.forward().clone();
    }
    // Nine digits' scores, and where the network learnt them, a tenth for
    // no digit.
    const int classes = scores.cols;
    std::vector<DigitGuess> guesses;
    for (int g = 0; g < scores.rows; ++g) {
        // The network's scores as chances that add up to 1.
        const float *s = scores.ptr<float>(g);
        const float top = *std::max_element(s, s + classes);
        float chances[10] = {}, digits = 0, all = 0;
        for (int i = 0; i < classes && i < 10; ++i) {
            all += chances[i] = std::exp(s[i] - top);
            if (i < 9)
                digits += chances[i];
        }
        int best = 0;
        for (int i = 1; i < 9; ++i)
            if (chances[i] > chances[best])
                best = i;
        float second = 0;
        for (int i = 0; i < 9; ++i)
            if (i != best)
                second = std::max(second, chances[i]);
        // How far the best digit stands above the next, among the digits.
        guesses.push_back({best + 1, (chances[best] - second) / digits, chances[9] / all, chances[best] / all});
    }
    return guesses;
}

}  // namespace quendle::vision
