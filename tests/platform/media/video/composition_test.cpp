#include <gtest/gtest.h>

#include "platform/media/video/AVAsset.h"
#include "platform/media/video/AVComposition.h"
#include "platform/media/video/av_internal.h"
#include "tests/platform/media/video/film_fixture.h"

namespace pf {
namespace {

// The grey level of each picture of a film, in order.
std::vector<int> greysOf(const std::string& path) {
    std::vector<int> out;
    av::VideoReader reader;
    std::string error;
    if (!reader.open(path, error)) return out;
    av::SwsPtr cache;
    while (AVFrame* f = reader.next())
        if (auto image = av::imageFromFrame(f, 0, cache))
            out.push_back(test::indexOfGrey(image->pixelColor(4, 4)));
    return out;
}

TEST(AVComposition, JoinsFilmsEndToEndInTheGivenOrder) {
    test::ScratchFolder dir;
    // Each film paints grey levels of its own range: film k shows 4k .. 4k+3.
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(test::writeFilm(
            dir.file(std::to_string(k) + ".mp4"), 64, 48, 4, 10,
            [k](CGContext& ctx, int i, CGSize s) { test::paintGrey(ctx, 4 * k + i, s); }));
    std::string error;
    ASSERT_TRUE(AVComposition::joinFilms({dir.file("0.mp4"), dir.file("1.mp4"), dir.file("2.mp4")},
                                         dir.file("all.mp4"), error))
        << error;
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(greysOf(dir.file("all.mp4")), expected);
    EXPECT_NEAR(AVURLAsset::assetWithPath(dir.file("all.mp4"))->duration(), 1.2, 0.15);

    // A damaged film fails the join and leaves nothing under the output's name.
    test::ScratchFolder out;
    std::FILE* f = std::fopen(dir.file("bad.mp4").c_str(), "w");
    std::fputs("not a film", f);
    std::fclose(f);
    EXPECT_FALSE(AVComposition::joinFilms({dir.file("0.mp4"), dir.file("bad.mp4")},
                                          out.file("all.mp4"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fileExists(out.file("all.mp4")));
    EXPECT_FALSE(AVComposition::joinFilms({}, out.file("none.mp4"), error));
}

}  // namespace
}  // namespace pf
