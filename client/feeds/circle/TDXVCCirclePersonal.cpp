#include "client/feeds/circle/TDXVCCirclePersonal.h"

#include <any>
#include <map>
#include <string>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/feeds/zone/TDXZoneFeed.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXImageThumb.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/media/browser/TDXVCImageBrowser.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/notification.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr uint32_t kCoverDownload = 512;
constexpr uint8_t kRelationNotFriend = 2;

double personalScreenWidth() {
    return pf::UIScreen::mainScreen().bounds().size.width;
}

}  // namespace

void TDXVCCirclePersonal::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCCirclePersonal>(); });
}

std::weak_ptr<TDXVCCirclePersonal> TDXVCCirclePersonal::weakPage() {
    return std::static_pointer_cast<TDXVCCirclePersonal>(sharedController());
}

void TDXVCCirclePersonal::viewDidLoad() {
    if (mDicParam) {
        if (auto it = mDicParam->find("code"); it != mDicParam->end())
            if (auto* c = std::any_cast<uint64_t>(&it->second)) code = *c;
        if (auto it = mDicParam->find("msgCircle"); it != mDicParam->end())
            if (auto* p = std::any_cast<TDXCircle>(&it->second)) msgCircle = *p;
    }
    zoneType = TDXDataMsgCircle::kZonePerson;
    TDXVCZone::viewDidLoad();
}

bool TDXVCCirclePersonal::isOwnPage() const {
    return fromCode != 0 && fromCode == TDXClientEnv::loginAccountCode();
}

void TDXVCCirclePersonal::setNavigation() {
    const uint64_t me = TDXClientEnv::loginAccountCode();
    if (auto post = msgCircle.lock()) {
        fromCode = code = post->msgSender;
        TDXNavigationItem::setNewTitleWithDataText(navigationItem(), post->msgSenderName());
        return;
    }
    fromCode = code != 0 ? code : me;
    if (code == 0) code = me;
    TDXNavigationItem::setNewTitleWithDataText(navigationItem(),
                                               TDXDataText::initWithCode(fromCode, ""));
}

std::shared_ptr<pf::UIView> TDXVCCirclePersonal::zoneHeaderView() {
    const double w = personalScreenWidth();
    const double coverH = w * 236 / 320;
    auto header = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, coverH + 40});
    auto cover = std::make_shared<pf::UIImageView>(pf::CGRect{0, 0, w, coverH});
    cover->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
    cover->setClipsToBounds(true);
    cover->setImage(imageWithFileNameIssuer("ic_friend_rank_bg"));
    cover->setUserInteractionEnabled(true);
    header->addSubview(cover);
    coverView = cover;
    auto avatar = std::make_shared<pf::UIImageView>(pf::CGRect{12, coverH - 40, 70, 70});
    avatar->layer().cornerRadius = 35;
    avatar->setClipsToBounds(true);
    avatar->setUserInteractionEnabled(true);
    auto name = msgCircle.lock() ? msgCircle.lock()->msgSenderName()
                                 : TDXDataText::initWithCode(fromCode, "");
    setImageDataText(*avatar, name);
    if (!avatar->image()) avatar->setImage(imageWithFileName("ic_default_player"));
    header->addSubview(avatar);
    avatarView = avatar;
    headerView = header;

    auto weak = weakPage();
    if (isOwnPage())
        cover->addGestureRecognizer(
            std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
                if (auto s = weak.lock()) s->tapCircleBackground();
            }));
    avatar->addGestureRecognizer(
        std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
            if (auto s = weak.lock()) s->tapCircleIcon();
        }));
    std::weak_ptr<pf::UIImageView> weakCover = cover;
    TDXLAPIPublic::getElementImage(
        fromCode, 4, kCoverDownload, false, 1,
        [weakCover](std::shared_ptr<const TDXBytes> bytes, const TDXDataErrorPtr& err) {
            auto v = weakCover.lock();
            if (!v || !bytes || !err || !err->succeed()) return;
            if (auto image = pf::UIImage::imageWithData(*bytes)) v->setImage(image);
        });
    return header;
}

void TDXVCCirclePersonal::setup() {
    TDXVCZone::setup();
    if (code == TDXClientEnv::loginAccountCode()) return;
    auto weak = weakPage();
    TDXLAPIFriends::playerIsMyFriend(code, [weak](uint8_t relation, const TDXDataErrorPtr& err) {
        auto s = weak.lock();
        if (!s || s->hadCleaned() || !err || !err->succeed()) return;
        if (relation != kRelationNotFriend) return;
        auto tv = s->tableView.lock();
        if (!tv) return;
        auto& t = TDXThemeConfig::sharedInstance();
        const double w = personalScreenWidth();
        auto foot = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 40});
        foot->setBackgroundColor(pf::UIColor::clearColor());
        auto label = std::make_shared<pf::UILabel>(pf::CGRect{0, 0, w, 20});
        label->setBackgroundColor(pf::UIColor::clearColor());
        label->setTextAlignment(pf::NSTextAlignment::Center);
        label->setFont(t.font_12());
        label->setTextColor(t.color_666666());
        label->setText(kNonFriendNote);
        foot->addSubview(label);
        tv->setTableFooterView(foot);
    });
}

void TDXVCCirclePersonal::loadMsg(bool isOld) {
    if (feed) feed->fromCode = fromCode;
    TDXVCZone::loadMsg(isOld);
}

int64_t TDXVCCirclePersonal::numberOfRows(pf::UITableView&, int64_t) {
    return feed ? feed->withList([](std::vector<TDXCircle>& l) { return int64_t(l.size()); }) : 0;
}

std::shared_ptr<pf::UITableViewCell> TDXVCCirclePersonal::cellForRow(pf::UITableView& tv,
                                                                     pf::NSIndexPath ip) {
    auto cell =
        std::dynamic_pointer_cast<TDXVCirclePersonalCell>(tv.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = std::make_shared<TDXVCirclePersonalCell>(pf::UITableViewCellStyle::Subtitle,
                                                        kCellIdentifier);
        cell->delegate1 = std::static_pointer_cast<TDXVCirclePersonalCellDelegate>(
            std::static_pointer_cast<TDXVCCirclePersonal>(sharedController()));
        if (isOwnPage()) {
            cell->delegate = std::static_pointer_cast<TDXSwipeTableCellDelegate>(
                std::static_pointer_cast<TDXVCCirclePersonal>(sharedController()));
            cell->setRightButtons({TDXSwipeTableCell::buttonWithTitle(
                "", imageWithFileName("ic_circle_left_delete"), std::nullopt, 60)});
        }
    }
    cell->setTag(ip.row);
    cell->selectionStyle = pf::UITableViewCellSelectionStyle::None;
    cell->setupData(postAt(ip.row));
    return cell;
}

pf::CGFloat TDXVCCirclePersonal::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    auto post = postAt(ip.row);
    if (!post) return 0;
    if (post->contentHeight > 0) return post->contentHeight;
    return TDXVCirclePersonalCell::getCellHeight(*post);
}

void TDXVCCirclePersonal::didSelectRow(pf::UITableView&, pf::NSIndexPath ip) {
    if (auto post = postAt(ip.row)) scanDetailMsg(post);
}

void TDXVCCirclePersonal::willDisplayCell(pf::UITableView&, pf::UITableViewCell& cell,
                                          pf::NSIndexPath) {
    cell.setBackgroundColor(pf::UIColor::clearColor());
}

void TDXVCCirclePersonal::openScreen(const std::string& name,
                                     std::map<std::string, std::any> params) {
    auto* nav = navigationController();
    if (!nav) return;
    auto vc = TDXScreenRegistry::create(name);
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
    nav->pushViewController(vc, true);
}

void TDXVCCirclePersonal::scanDetailMsg(const TDXCircle& post) {
    post->prepareUpdate();
    openScreen("TDXVCCircleDetail", {{"msgDetail", post}});
}

void TDXVCCirclePersonal::scanAllThumb(const TDXCircle& post) {
    openScreen("TDXVCCircleAlIThumb", {{"msgCircle", post}});
}

void TDXVCCirclePersonal::scanImg(uint32_t index, const pf::CGRect&, const TDXCircle& post) {
    auto pictures = post->getMediaArrayWithClass(TDXDataMedia::kPicture);
    if (!pictures) return;
    auto browser = std::make_shared<TDXVCImageBrowser>();
    browser->mArrData =
        std::make_shared<std::vector<std::shared_ptr<TDXData>>>(pictures->begin(), pictures->end());
    browser->currentPhotoIndex = index;
    browser->show();
}

void TDXVCCirclePersonal::tapCircleIcon() {
    openScreen("TDXVCDetailPlayer", {{"playerCode", code}});
}

void TDXVCCirclePersonal::tapCircleBackground() {
    photoWindow = TDXVSPhotoWindow::initWithCutType(4, false, 1, "", false, true);
    photoWindow->setDelegate(std::static_pointer_cast<TDXVSPhotoWindowDelegate>(
        std::static_pointer_cast<TDXVCCirclePersonal>(sharedController())));
    photoWindow->makeKeyAndVisible();
}

void TDXVCCirclePersonal::photoWindowSendImages(
    TDXVSPhotoWindow& window,
    const std::optional<std::vector<std::shared_ptr<TDXDataPhotoInfo>>>& images) {
    if (images && !images->empty() && images->front() && images->front()->thumb)
        updateHeaderImage(images->front()->thumb);
    window.dismiss();
    photoWindow.reset();
}

void TDXVCCirclePersonal::updateHeaderImage(const std::shared_ptr<pf::UIImage>& image) {
    if (!image) return;
    TDXUploadImage medium{1, 1, TDXImageThumb::getMediumImageData(*image)};
    auto thumb = TDXImageThumb::getThumbImageBySize(*image, {100, 100}, true, 100);
    TDXUploadImage small{1, 0, thumb ? thumb->jpegData(1.0) : TDXBytes{}};
    TDXHUD::showWithType(3, std::string("正在上传图片..."));
    const uint64_t request = ++coverRequest_;
    auto weak = weakPage();
    TDXLAPIPublic::setElementImage(
        TDXClientEnv::loginAccountCode(), kCoverDownload, "", "", {medium, small},
        [weak, image, request](uint64_t, const TDXDataErrorPtr& err) {
            TDXHUD::dismiss();
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (!err || !err->succeed()) {
                TDXHUD::showWithType(2, err ? err->errDesc() : std::string());
                return;
            }
            if (request != s->coverRequest_) return;
            if (auto cover = s->coverView.lock()) cover->setImage(image);
            // Other screens hear of the new cover only once it is the stored one.
            pf::NotificationCenter::defaultCenter().post("kNotification_CircleBgChanged", nullptr,
                                                         {{kNotificationObject, std::any(image)}});
        });
}

bool TDXVCCirclePersonal::swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                                     Direction direction) {
    if (direction != RightToLeft) return true;
    if (index == 0) deletePost(postAt(cell.tag()));
    return false;
}

void TDXVCCirclePersonal::deletePost(const TDXCircle& post) {
    if (!post) return;
    auto weak = weakPage();
    TDXAlertView::alertWithTitle(
        std::string("删除该信息,后续将不再收到与此条信息有关的任何消息"),
        std::vector<std::string>{"取消", "确定"}, [weak, post](int64_t i, bool) {
            if (i != 1) return;
            TDXAlertView::dismissWhileComfirm(true);
            TDXLAPIMsg::msgDelete(post, true, [weak, post](const TDXDataErrorPtr& err) {
                if (!err || !err->succeed()) {
                    TDXHUD::showWithText(err ? err->errDesc() : std::string());
                    return;
                }
                TDXHUD::showWithText(std::string("删除成功"));
                pf::NotificationCenter::defaultCenter().post(
                    "kNotification_CircleDelete", nullptr, {{kNotificationObject, std::any(post)}});
                // The feed drops the post itself when its zone handles the notice; the own
                // page does not wait for that.
                auto s = weak.lock();
                if (!s || !s->feed) return;
                s->feed->withList([&](std::vector<TDXCircle>& list) {
                    std::erase(list, post);
                    return 0;
                });
                s->reloadTable();
            });
        });
}

void TDXVCCirclePersonal::cleanSelf() {
    if (hadCleaned()) return;
    headerView.reset();
    photoWindow.reset();
    TDXVCZone::cleanSelf();
}
