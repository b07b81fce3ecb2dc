// The blessings pictures (type 256): one round chart per blessing record, five rings of marks
// over grey discs, the earthly branches on a red band and the blessing in the middle.
#include <algorithm>
#include <cstdio>
#include <numbers>
#include <string>

#include "client/foundation/TDXColorExt.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "client/widgets/TDXHUD.h"
#include "platform/dispatch/queue.h"
#include "platform/graphics/font.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr size_t kRecordSize = 240;  // five rows of twelve values

// One picture per blessing: a record past the last blessing has no picture of its own.
const char* const kBlessings[] = {"ic_picture_baifu_fu", "ic_picture_baifu_lu",
                                  "ic_picture_baifu_shou", "ic_picture_baifu_xi",
                                  "ic_picture_baifu_cai"};
constexpr size_t kBlessingCount = std::size(kBlessings);

struct Disc {
    double o, d;
    const char* colour;
};
constexpr Disc kDiscs[] = {{30, 260, "#E6E6ED"},  {45, 230, "#DFDFE6"}, {60, 200, "#D9D9DF"},
                           {75, 170, "#D3D3D8"},  {90, 140, "#CDCDD8"}, {105, 110, "#D35D35"},
                           {107, 106, "#CDCDD8"}, {112, 96, "#D35D35"}, {127, 66, "#CDCDD8"},
                           {132, 56, "#D35D35"}};

const char* const kBranches[] = {"子", "丑", "寅", "卯", "辰", "已",
                                 "午", "未", "申", "酉", "戌", "亥"};

void showDataError() {
    auto show = [] { TDXHUD::showWithText(std::string("数据错误")); };
    if (pf::isMainThread()) {
        show();
    } else {
        pf::mainQueue()->async(show);
    }
}

}  // namespace

std::optional<std::vector<TDXPictureImage>> TDXPictureDrawer::drawBaifu() const {
    std::vector<Image> pictures;
    auto records = recordsWithTag(dataOmen(), TDXOmenTag::Blessing);
    if (records.size() > kBlessingCount) records.resize(kBlessingCount);
    if (records.empty()) return pictures;

    const pf::CGPoint centre{160, 160};
    auto fish = imageNamed("ic_picture_baifu_fish");
    pf::TextAttributes branch;
    branch.font = pf::UIFont::systemFontOfSize(11);
    branch.foregroundColor = pf::UIColor::whiteColor();
    pf::NSParagraphStyle centred;
    centred.alignment = pf::NSTextAlignment::Center;
    branch.paragraphStyle = centred;

    // Runs draw(p) with the canvas turned to ring position p, one position after another.
    auto aroundTheRing = [&](const auto& draw) {
        rotateCanvasWithPoint(centre, -kPi);
        for (int p = 0; p < 12; ++p) {
            draw(p);
            rotateCanvasWithPoint(centre, kPi / 6);
        }
        rotateCanvasWithPoint(centre, kPi);
    };

    for (size_t n = 0; n < records.size(); ++n) {
        if (records[n].size() < kRecordSize) {
            showDataError();
            return std::nullopt;
        }
        TDXOmenRecord record(std::move(records[n]));
        pf::UIGraphicsImageContextScope canvas({320, 340}, false, 0);
        pf::CGContext& ctx = canvas.context();
        for (size_t disc = 0; disc < std::size(kDiscs); ++disc) {
            const Disc& d = kDiscs[disc];
            if (disc == 8) {
                aroundTheRing([&](int p) {
                    drawString(ctx, kBranches[p], branch, {150, kDiscs[7].o + 2, 20, 15});
                });
            }
            ctx.setFillColor(colorWithARGBString(d.colour));
            pf::UIBezierPath::bezierPathWithOvalInRect({d.o, d.o, d.d, d.d}).fill(ctx);
            if (disc < 5) {
                aroundTheRing([&](int p) {
                    const uint32_t v = record.u32(48 * disc + 4 * p);
                    if (v == 0) return;
                    char name[40];
                    std::snprintf(name, sizeof name, "ic_picture_baifu_word%02u",
                                  std::min<uint32_t>(v / 10, 11));
                    if (auto mark = imageNamed(name)) mark->drawInRect(ctx, {152.5, d.o, 15, 15});
                });
            }
        }
        if (auto blessing = imageNamed(kBlessings[n]))
            blessing->drawInRect(ctx, {135, 135, 50, 50});
        for (int corner = 0; corner < 4; ++corner) {
            rotateCanvasWithPoint(centre, kPi / 2);
            ctx.saveGState();
            ctx.clipToRect({8, 8, 74, 59});
            if (fish) fish->drawInRect(ctx, {8, 8, 74, 59});
            ctx.restoreGState();
        }
        ctx.setFillColor(pf::UIColor::blackColor());
        ctx.fillRect({0, 338, 320, 2});
        pictures.push_back(canvas.image());
    }
    return pictures;
}
