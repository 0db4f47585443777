// SPDX-License-Identifier: GPL-3.0-or-later
#include "digit_classifier.h"

#include "cell_glyphs.h"
#include "digit_model.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quendle::vision {

namespace {

constexpr int HIDDEN = 96;

// The strokes' directions: for each of 4 x 4 parts of the glyph, how much
// edge runs each of 8 ways, the whole scaled to unit length.
void add_gradient_histograms(const cv::Mat &glyph, float *out)
{
    cv::Mat g, gx, gy, magnitude, angle;
    glyph.convertTo(g, CV_32F, 1.0 / 255);
    cv::Sobel(g, gx, CV_32F, 1, 0);
    cv::Sobel(g, gy, CV_32F, 0, 1);
    cv::cartToPolar(gx, gy, magnitude, angle, true);
    constexpr int PARTS = 4, BINS = 8, PART_PX = GLYPH_PX / PARTS;
    std::fill(out, out + PARTS * PARTS * BINS, 0.0f);
    for (int y = 0; y < GLYPH_PX; ++y)
        for (int x = 0; x < GLYPH_PX; ++x) {
            const int bin = int(angle.at<float>(y, x) / (360.0f / BINS)) % BINS;
            out[((y / PART_PX) * PARTS + x / PART_PX) * BINS + bin] += magnitude.at<float>(y, x);
        }
    double sum = 0;
    for (int i = 0; i < PARTS * PARTS * BINS; ++i)
        sum += double(out[i]) * out[i];
    const float scale = sum > 0 ? float(1.0 / std::sqrt(sum)) : 0.0f;
    for (int i = 0; i < PARTS * PARTS * BINS; ++i)
        out[i] = std::sqrt(out[i] * scale);
}

constexpr int GRADIENT_FEATURES = 4 * 4 * 8;
constexpr int COARSE_PX = 14;

}  // namespace

cv::Mat glyph_features(const cv::Mat &glyph)
{
    cv::Mat row(1, GRADIENT_FEATURES + COARSE_PX * COARSE_PX, CV_32F);
    add_gradient_histograms(glyph, row.ptr<float>());
    cv::Mat coarse;
    cv::resize(glyph, coarse, cv::Size(COARSE_PX, COARSE_PX), 0, 0, cv::INTER_AREA);
    coarse.convertTo(coarse, CV_32F, 1.0 / 255);
    std::copy(coarse.begin<float>(), coarse.end<float>(), row.ptr<float>() + GRADIENT_FEATURES);
    return row;
}

const DigitClassifier &DigitClassifier::built_in()
{
    static const DigitClassifier classifier = [] {
        const std::string model = digit_model();
        if (model.empty())
            throw std::runtime_error("数字を読む学習済みモデルがありません");
        return DigitClassifier(cv::Algorithm::loadFromString<cv::ml::ANN_MLP>(model));
    }();
    return classifier;
}

DigitClassifier DigitClassifier::train(const std::vector<cv::Mat> &glyphs, const std::vector<int> &digits)
{
    cv::Mat samples, responses(int(glyphs.size()), 9, CV_32F, cv::Scalar(-1));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        samples.push_back(glyph_features(glyphs[i]));
        responses.at<float>(int(i), digits[i] - 1) = 1;
    }
    cv::Ptr<cv::ml::ANN_MLP> network = cv::ml::ANN_MLP::create();
    network->setLayerSizes(std::vector<int>{samples.cols, HIDDEN, 9});
    network->setActivationFunction(cv::ml::ANN_MLP::SIGMOID_SYM);
    network->setTrainMethod(cv::ml::ANN_MLP::RPROP, 0.1);
    network->setTermCriteria(cv::TermCriteria(cv::TermCriteria::MAX_ITER + cv::TermCriteria::EPS, 1000, 1e-6));
    cv::theRNG().state = 20261216;  // the same network from the same data
    network->train(cv::ml::TrainData::create(samples, cv::ml::ROW_SAMPLE, responses));
    return DigitClassifier(network);
}

DigitGuess DigitClassifier::classify(const cv::Mat &glyph) const
{
    cv::Mat out;
    network_->predict(glyph_features(glyph), out);
    const float *o = out.ptr<float>();
    int best = 0;
    for (int i = 1; i < 9; ++i)
        if (o[i] > o[best])
            best = i;
    float second = -2;
    for (int i = 0; i < 9; ++i)
        if (i != best)
            second = std::max(second, o[i]);
    // Answers of +1 against -1 everywhere else are a margin of 2.
    return {best + 1, std::clamp((o[best] - second) / 2.0f, 0.0f, 1.0f)};
}

std::string DigitClassifier::saved() const
{
    cv::FileStorage fs(".yml", cv::FileStorage::WRITE | cv::FileStorage::MEMORY);
    fs << network_->getDefaultName() << "{";
    network_->write(fs);
    fs << "}";
    return fs.releaseAndGetString();
}

}  // namespace quendle::vision
