// The page of one player's circle posts, the user's own or another player's: a zone feed of the
// personal zone under a cover with the player's avatar. On the own page the cover can be
// changed and a post deleted by swiping its row; another player who is no friend shows at most
// ten posts, which a note under the list says.
#pragma once

#include <cstdint>
#include <memory>

#include "client/feeds/circle/TDXVCirclePersonalCell.h"
#include "client/feeds/zone/TDXVCZone.h"
#include "client/media/window/TDXVSPhotoWindow.h"

namespace pf {
class UIImage;
class UIImageView;
}  // namespace pf

class TDXVCCirclePersonal : public TDXVCZone,
                            public TDXVCirclePersonalCellDelegate,
                            public TDXVSPhotoWindowDelegate,
                            public TDXSwipeTableCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCirclePersonal";
    static constexpr const char* kNonFriendNote = "----- 非对方好友,最多显示10条动态 -----";
    static constexpr const char* kCellIdentifier = "cellIdentifier";

    static void registerScreens();

    void viewDidLoad() override;
    void setNavigation() override;
    std::shared_ptr<pf::UIView> zoneHeaderView() override;
    std::shared_ptr<pf::UIView> zoneFooterView() override { return nullptr; }
    void addPullViewNew() override {}
    void setup() override;
    void loadMsg(bool isOld) override;
    void cleanSelf() override;

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void willDisplayCell(pf::UITableView& tv, pf::UITableViewCell& cell,
                         pf::NSIndexPath ip) override;

    // Whose page: the own one when fromCode is the logged-in account.
    bool isOwnPage() const;
    void tapCircleIcon();
    void tapCircleBackground();
    void updateHeaderImage(const std::shared_ptr<pf::UIImage>& image);
    // Asks, then deletes the post of an own row.
    void deletePost(const TDXCircle& post);

    void scanDetailMsg(const TDXCircle& post) override;
    void scanAllThumb(const TDXCircle& post) override;
    void scanImg(uint32_t index, const pf::CGRect& frame, const TDXCircle& post) override;
    void photoWindowSendImages(
        TDXVSPhotoWindow& window,
        const std::optional<std::vector<std::shared_ptr<TDXDataPhotoInfo>>>& images) override;
    bool swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                    Direction direction) override;

    uint64_t code = 0;
    uint64_t fromCode = 0;
    std::weak_ptr<TDXDataMsgCircle> msgCircle;
    std::shared_ptr<TDXVSPhotoWindow> photoWindow;
    std::weak_ptr<pf::UIImageView> coverView;
    std::weak_ptr<pf::UIImageView> avatarView;

private:
    std::weak_ptr<TDXVCCirclePersonal> weakPage();
    void openScreen(const std::string& name, std::map<std::string, std::any> params);
    // Each cover upload carries its number; an older upload's answer never replaces a newer
    // cover.
    uint64_t coverRequest_ = 0;
};
