// The browser's sheet of options: a top row of sharing destinations and a bottom row of page
// tools, each a square icon button with a caption. The panel only reports which entry was
// tapped, by the entry's id; captions are for people.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"

enum class TDXWebOptionId {
    SendToFriend,
    ShareFriendZone,
    SharePartZone,
    ShareWorkZone,
    WeChatChat,
    WeChatMoments,
    CopyLink,
    Refresh,
    OpenInBrowser,
};

struct TDXWebOptionEntry {
    TDXWebOptionId id;
    std::string title;
    std::string imageName;
};

class TDXVWebOption : public pf::UIView {
public:
    // isTop, the entry's id and caption; no entry (nullopt) for a tag outside the row.
    using Block = std::function<void(bool isTop, std::optional<TDXWebOptionId> id,
                                     const std::optional<std::string>& title)>;

    // Builds both rows for the page kind once; changing webType later changes nothing.
    TDXVWebOption(const pf::CGRect& frame, uint8_t webType);
    // The frame the browser shows the panel in, for the screen's width.
    static pf::CGRect browserFrame();

    uint8_t webType = 0;
    Block block;
    const std::vector<TDXWebOptionEntry>& arrTop() const { return arrTop_; }
    const std::vector<TDXWebOptionEntry>& arrBottom() const { return arrBottom_; }
    const std::shared_ptr<pf::UIScrollView>& topRow() const { return topRow_; }
    const std::shared_ptr<pf::UIScrollView>& bottomRow() const { return bottomRow_; }

    void topBtnClick(pf::UIControl& button);
    void bottomBtnClick(pf::UIControl& button);

private:
    void setup();
    std::shared_ptr<pf::UIScrollView> makeRow(const pf::CGRect& frame,
                                              const std::vector<TDXWebOptionEntry>& entries,
                                              bool top);

    std::vector<TDXWebOptionEntry> arrTop_, arrBottom_;
    std::shared_ptr<pf::UIScrollView> topRow_, bottomRow_;
};

// An image-and-caption cell for an option.
class TDXVWebOptionCell : public pf::UICollectionViewCell {
public:
    explicit TDXVWebOptionCell(const pf::CGRect& frame);
    void refreshCell(const std::string& title, const std::string& imageName);
    const std::shared_ptr<pf::UIImageView>& imgV() const { return imgV_; }
    const std::shared_ptr<pf::UILabel>& lblTitle() const { return lblTitle_; }

private:
    std::shared_ptr<pf::UIImageView> imgV_;
    std::shared_ptr<pf::UILabel> lblTitle_;
};

// A long press the page's own recognizers can never prevent.
class UnpreventableUILongPressGestureRecognizer : public pf::UILongPressGestureRecognizer {
public:
    using pf::UILongPressGestureRecognizer::UILongPressGestureRecognizer;
    bool canBePreventedByGestureRecognizer(const pf::UIGestureRecognizer&) const { return false; }
};
