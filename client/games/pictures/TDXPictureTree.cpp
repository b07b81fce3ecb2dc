// The tree picture: a crown of rings, a trunk and branch levels that grow with the player's
// record, the two lowest levels carrying leaves.
#include <cstdio>
#include <string>
#include <vector>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/games/pictures/TDXPictureDrawer.h"

namespace {

constexpr double kCanvasHeight = 736;
constexpr double kGround = 656;  // the line the trunk stands on
constexpr int kWords = 7;
constexpr int kLeaves = 20;

// The platform's standard brown.
constexpr pf::UIColor kBrown{0.6, 0.4, 0.2, 1};

constexpr const char* kRingColors[] = {"#6fc2a4", "#7ec7aa", "#8bcbb1", "#97d0b7",
                                       "#a3d4be", "#aad9c5", "#b9ddcb", "#c3e1d1"};

double treeWidth() {
    return TDXPictureDrawer::isSmallScreen() ? 490 : 414;
}

// 1 + the index of the last set word, 0 when none is set; only zero or not counts.
int growthStage(const TDXOmenRecord& record) {
    int stage = 0;
    for (int i = 0; i < kWords; ++i)
        if (record.u32(4 * static_cast<size_t>(i)) != 0) stage = i + 1;
    return stage;
}

// A polygon given by its right-hand half, x relative to the centre line; an attachment point
// on the trunk is written as an x of kOnTrunk.
constexpr double kOnTrunk = 1e9;
struct Point {
    double x, y;
};

// Pictures: ic_picture_tree_000 ic_picture_tree_001 ic_picture_tree_002 ic_picture_tree_010
// Pictures: ic_picture_tree_011 ic_picture_tree_012 ic_picture_tree_100 ic_picture_tree_101
// Pictures: ic_picture_tree_102 ic_picture_tree_110 ic_picture_tree_111 ic_picture_tree_112
TDXPictureImage leafImage(int side, int row, int variant) {
    auto image = imageWithFileName("ic_picture_tree_" + std::to_string(side) + std::to_string(row) +
                                   std::to_string(variant));
    return image ? image : imageWithFileName("ic_picture_tree_200");
}

}  // namespace

TDXPictureImage TDXPictureDrawer::drawTreeDiagram() const {
    auto bytes = recordWithTag(dataOmen_, TDXOmenTag::Tree);
    if (!bytes) {
        std::fprintf(stderr, "没有数据。。。\n");
        return nullptr;
    }
    const int stage = growthStage(TDXOmenRecord(std::move(*bytes)));
    const double width = treeWidth();
    const double cx = width / 2;
    const double trunk = 290 + 33 * ((stage + 1) / 2);
    auto onTrunk = [&](double y) { return (cx + 14) - ((kGround - y) / trunk) * 11; };

    pf::UIGraphicsImageContextScope canvas(pf::CGSize{width, kCanvasHeight}, false, 0);
    pf::CGContext& ctx = canvas.context();
    ctx.addRect(pf::CGRect{0, 0, width, kCanvasHeight});
    ctx.setFillColor(colorWithARGBString("#fef9ed"));
    ctx.fillPath();
    if (auto ground = imageWithFileName("ic_picture_tree_bg"))
        ground->drawInRect(ctx, pf::CGRect{0, 546, width + 10, 190});
    if (auto shadow = imageWithFileName("ic_picture_tree_shadow"))
        shadow->drawInRect(ctx, pf::CGRect{cx - 55, 611, 90, 90});

    for (int i = stage; i >= 0; --i) {
        ctx.setFillColor(colorWithARGBString(kRingColors[i]));
        ctx.addEllipseInRect(
            pf::CGRect{cx - 103 - 10.0 * i, 225 - 10.0 * i, 206 + 20.0 * i, 206 + 20.0 * i});
        ctx.fillPath();
    }

    // Each polygon gets a fresh array: the branch drawing mirrors the points in place.
    auto branch = [&](std::initializer_list<Point> half) {
        std::vector<pf::CGPoint> points;
        for (const Point& p : half)
            points.push_back(p.x == kOnTrunk ? pf::CGPoint{onTrunk(p.y), p.y}
                                             : pf::CGPoint{cx + p.x, p.y});
        drawBranchWithPoints(points.data(), static_cast<int32_t>(points.size()));
    };
    auto leaves = [&](int level) {
        for (int j = 0; j < kLeaves; ++j) {
            const int m = j / 4, side = (j % 4) / 2, row = j % 2;
            double x, y;
            int variant;
            if (level == 1) {
                x = side == 0 ? cx - 55 - 22.0 * m : cx + 45 + 22.0 * m;
                y = row == 0 ? 456 : 442;
                variant = (j % 5) % 3;
            } else {
                x = side == 0 ? cx - 50 - 27.0 * m : cx + 40 + 27.0 * m;
                y = row == 0 ? 396 - 0.5 * m : 382 + 0.5 * m;
                variant = static_cast<int>(random() % 3);
            }
            if (auto leaf = leafImage(side, row, variant))
                leaf->drawInRect(ctx, pf::CGRect{x, y, 10, 10});
        }
    };

    const double top = kGround - trunk;
    branch({{15, kGround}, {4, top}, {-4, top}, {-15, kGround}});
    for (int level = 0; level <= stage; ++level) {
        switch (level) {
            case 0:
                if (stage == 0) branch({{kOnTrunk, 456}, {15, 446}, {12, 441}, {kOnTrunk, 446}});
                break;
            case 1:
                branch({{kOnTrunk, 426},
                        {12, 421},
                        {45, 456},
                        {135, 456},
                        {160, 441},
                        {135, 452},
                        {48, 452},
                        {12, 411},
                        {kOnTrunk, 411}});
                leaves(1);
                break;
            case 2:
                branch({{kOnTrunk, 426}, {40, 396}, {155, 394}, {38, 392}, {kOnTrunk, 411}});
                leaves(2);
                break;
            case 3:
                branch({{kOnTrunk, 376},
                        {25, 366},
                        {90, 366},
                        {100, 356},
                        {145, 356},
                        {170, 336},
                        {142, 352},
                        {98, 352},
                        {88, 361},
                        {20, 361},
                        {kOnTrunk, 368}});
                break;
            case 4:
                branch({{25, 361},
                        {25, 346},
                        {40, 331},
                        {140, 331},
                        {155, 321},
                        {140, 328},
                        {38, 328},
                        {20, 346},
                        {20, 361}});
                break;
            case 5:
                branch({{kOnTrunk, 316},
                        {25, 316},
                        {35, 296},
                        {135, 293},
                        {32, 293},
                        {22, 311},
                        {kOnTrunk, 311}});
                break;
            case 6:
                branch({{kOnTrunk, 296}, {22, 271}, {105, 268}, {20, 268}, {kOnTrunk, 291}});
                break;
            case 7:
                branch({{kOnTrunk, 266},
                        {25, 234},
                        {25, 214},
                        {50, 212.5},
                        {25, 211},
                        {2, 183},
                        {0, 155},
                        {0, 185},
                        {22, 211},
                        {22, 232},
                        {kOnTrunk, 256}});
                break;
        }
    }
    return canvas.image();
}

void TDXPictureDrawer::drawBranchWithPoints(pf::CGPoint* points, int32_t pointsCount) const {
    pf::CGContext* ctx = pf::UIGraphicsGetCurrentContext();
    if (!ctx || !points || pointsCount < 1) return;
    pf::UIBezierPath path;
    path.moveToPoint(points[0]);
    for (int32_t i = 0; i < pointsCount; ++i) path.addLineToPoint(points[i]);
    path.closePath();
    ctx->setFillColor(kBrown);
    path.lineCapStyle = pf::CGLineCap::Round;
    path.lineJoinStyle = pf::CGLineJoin::Round;
    path.fill(*ctx);
    path.lineWidth = 0.5;
    ctx->setStrokeColor(kBrown);
    path.stroke(*ctx);

    const double cx = treeWidth() / 2;
    if (points[0].x <= cx) return;
    for (int32_t i = 0; i < pointsCount; ++i) points[i].x = 2 * cx - points[i].x;
    drawBranchWithPoints(points, pointsCount);
}
