// A row of the personal page: one post as a white card with its text (cut to five lines), up
// to four picture thumbnails (the first badged with the count from five pictures on) or, for a
// link post without pictures, the link board, and a line with the time and the place. The
// row height is measured once per post and cached on the post.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UICollectionView.h"

namespace pf {
class UIImageView;
class UILabel;
}  // namespace pf
class TDXRichTextView;

class TDXVCirclePersonalCellDelegate {
public:
    virtual ~TDXVCirclePersonalCellDelegate() = default;
    virtual void scanDetailMsg(const TDXCircle& post) {}
    virtual void scanAllThumb(const TDXCircle& post) {}
    virtual void scanImg(uint32_t index, const pf::CGRect& frame, const TDXCircle& post) {}
};

class TDXVCirclePersonalCell : public TDXSwipeTableCell {
public:
    static constexpr int64_t kThumbTagBase = 110;
    static constexpr int kThumbs = 4;
    static constexpr double kLinkBoardHeight = 55;

    TDXVCirclePersonalCell(pf::UITableViewCellStyle style, const std::string& reuseIdentifier);
    ~TDXVCirclePersonalCell() override;

    // The row height for a post (its mDicCache must exist); also kept in contentHeight.
    static double getCellHeight(TDXDataMsgCircle& post);
    // Whether the post shows the link board (it never does with pictures).
    static bool isLinkPost(TDXDataMsgCircle& post);
    // The thumbnail side and the picture row's step for the current screen.
    static double thumbSide();

    void setupData(const TDXCircle& post);
    void setNew();
    void drawImagesV(const std::vector<TDXCircle>& pictures, double y);
    void pullMedia(const TDXCircle& picture, size_t slot);
    void drawUrl(const pf::CGRect& rect);
    void btnClicked();
    void handleSingleTap(int64_t tag);
    void prepareForReuse() override;

    std::weak_ptr<TDXVCirclePersonalCellDelegate> delegate1;
    std::weak_ptr<TDXDataMsgCircle> msgCircle;
    int64_t msgCode = 0;
    std::shared_ptr<pf::UIView> viewBg;
    std::shared_ptr<TDXRichTextView> txtVDesc;
    std::shared_ptr<TDXRichTextView> txtVAddress;
    std::shared_ptr<pf::UILabel> labTime;
    std::array<std::shared_ptr<pf::UIImageView>, kThumbs> mArrImageV;
    std::shared_ptr<pf::UIImageView> imgVURL;

private:
    void placeTimeAndPlace(double y);
    // The picture each thumbnail was last given: a late pull fills only the thumbnail that
    // still shows it.
    std::array<std::weak_ptr<TDXDataMsgCircle>, kThumbs> shown_;
    uint64_t progressToken_ = 0;
};

// A square picture of the all-pictures screen; it pulls the picture once when it is missing.
class TDXVCircleAlIThumbCell : public pf::UICollectionViewCell {
public:
    TDXVCircleAlIThumbCell();
    explicit TDXVCircleAlIThumbCell(const pf::CGRect& frame);
    void updateWithMsg(const TDXCircle& item);
    void pullMedia(const TDXCircle& item);
    void prepareForReuse() override;

    std::shared_ptr<pf::UIImageView> imgVThumb;

private:
    void setup();
    std::weak_ptr<TDXDataMsgCircle> shown_;
};
