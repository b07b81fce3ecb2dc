#include "client/rooms/ui/TDXVCRoomManager.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/notification.h"
#include "platform/graphics/color.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr double kTileWidth = 75, kTileHeight = 90, kHeader = 36;

bool sameMember(const std::shared_ptr<TDXDataRoomMember>& a,
                const std::shared_ptr<TDXDataRoomMember>& b) {
    return a && b && a->playerCode == b->playerCode;
}

}  // namespace

void TDXVCRoomManager::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCRoomManager>(); });
}

int TDXVCRoomManager::columns(double pixelWidth, double pixelHeight) {
    return pixelWidth == 1242 && pixelHeight == 2208 ? 6 : 5;
}

double TDXVCRoomManager::gridHeight() const {
    const double scale = TDXBundle::mainScreenScale();
    const pf::CGSize size = gridSize_;
    const int cols = columns(size.width * scale, size.height * scale);
    const auto rows = (tiles_.size() + cols - 1) / cols;
    return static_cast<double>(rows) * kTileHeight + kHeader;
}

void TDXVCRoomManager::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    navTitle = "设置管理员";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    if (!dataRoom) dataRoom = std::dynamic_pointer_cast<TDXDataRoom>(aData);
    const double width = view()->bounds().size.width;
    gridSize_ = view()->bounds().size;
    grid_ = std::make_shared<pf::UIView>(pf::CGRect(0, 0, width, kHeader));
    grid_->setBackgroundColor(pf::UIColor::whiteColor());
    grid_->setTag(1002);
    auto band = std::make_shared<pf::UILabel>(pf::CGRect(0, 0, width, kHeader));
    band->setBackgroundColor(view()->backgroundColor());
    band->setText("   最多可设置5名管理员");
    band->setTextColor(TDXThemeConfig::sharedInstance().color_Content());
    grid_->addSubview(band);
    view()->addSubview(grid_);
    updateOpr();
}

void TDXVCRoomManager::updateOpr() {
    tiles_ = adminTiles(admins, deleting_);
    drawTiles();
}

void TDXVCRoomManager::drawTiles() {
    if (!grid_) return;
    for (auto& v : views_) v->removeFromSuperview();
    views_.clear();
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double width = view()->bounds().size.width;
    const double scale = TDXBundle::mainScreenScale();
    const int cols = columns(width * scale, view()->bounds().size.height * scale);
    const double step = width / cols;
    std::weak_ptr<TDXVCRoomManager> weak = me();
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const auto& tile = tiles_[i];
        const double x = static_cast<double>(i % cols) * step + (step - 50) / 2;
        const double y = kHeader + static_cast<double>(i / cols) * kTileHeight + 10;
        auto pic = std::make_shared<pf::UILabel>(pf::CGRect(x, y, 50, 50));
        pic->setTextAlignment(pf::NSTextAlignment::Center);
        pic->layer().cornerRadius = 25;
        pic->layer().masksToBounds = true;
        std::string name;
        switch (tile.kind) {
            case TDXMemberTile::Kind::Add:
            case TDXMemberTile::Kind::Remove:
            case TDXMemberTile::Kind::Back:
                pic->setText(tile.kind == TDXMemberTile::Kind::Add
                                 ? "+"
                                 : (tile.kind == TDXMemberTile::Kind::Remove ? "−" : "←"));
                pic->setTextColor(theme.color_Content());
                pic->layer().borderWidth = 1;
                pic->layer().borderColor = theme.color_Content();
                break;
            default:
                pic->setBackgroundColor(pf::UIColor::colorWithRGB255(200, 210, 220));
                name = tile.member ? tile.member->memberNameText()->showText() : "";
                break;
        }
        pic->setUserInteractionEnabled(true);
        pic->addGestureRecognizer(
            std::make_shared<pf::UITapGestureRecognizer>([weak, i](pf::UIGestureRecognizer&) {
                if (auto s = weak.lock()) s->tileTapped(i);
            }));
        grid_->addSubview(pic);
        views_.push_back(pic);
        if (deleting_ && tile.kind == TDXMemberTile::Kind::Member) {
            auto badge = std::make_shared<pf::UILabel>(pf::CGRect(x + 38, y - 4, 16, 16));
            badge->setText("×");
            badge->setTextAlignment(pf::NSTextAlignment::Center);
            badge->setTextColor(pf::UIColor::whiteColor());
            badge->setBackgroundColor(theme.color_Btn_Red());
            badge->layer().cornerRadius = 8;
            badge->layer().masksToBounds = true;
            grid_->addSubview(badge);
            views_.push_back(badge);
        }
        if (!name.empty()) {
            auto label = std::make_shared<pf::UILabel>(pf::CGRect(x - 10, y + 54, 70, 18));
            label->setText(name);
            label->setTextAlignment(pf::NSTextAlignment::Center);
            label->setTextColor(theme.color_Content());
            grid_->addSubview(label);
            views_.push_back(label);
        }
    }
    pf::CGRect f = grid_->frame();
    f.size.height = gridHeight();
    grid_->setFrame(f);
}

void TDXVCRoomManager::tileTapped(size_t index) {
    if (index >= tiles_.size()) return;
    const auto tile = tiles_[index];
    switch (tile.kind) {
        case TDXMemberTile::Kind::Add: {
            // One member chosen among the candidates becomes an administrator after the user
            // confirms; the picker closes first.
            auto vc = TDXScreenRegistry::create("TDXVCSelectPlayer");
            if (auto* base = dynamic_cast<TDXViewController*>(vc.get())) {
                base->aData = dataRoom;
                std::vector<std::shared_ptr<TDXDataPlayer>> options(candidates.begin(),
                                                                    candidates.end());
                std::weak_ptr<TDXVCRoomManager> weak = me();
                std::weak_ptr<pf::UIViewController> weakPicker = vc;
                using Picked =
                    std::function<void(bool, const std::vector<std::shared_ptr<TDXData>>&)>;
                Picked block = [weak, weakPicker](bool cancelled,
                                                  const std::vector<std::shared_ptr<TDXData>>& r) {
                    auto s = weak.lock();
                    if (!s || s->hadCleaned() || cancelled || r.empty()) return;
                    auto member = std::dynamic_pointer_cast<TDXDataRoomMember>(r.front());
                    if (auto picker = weakPicker.lock())
                        if (auto* nav = aNavigationController(*s)) {
                            ::cleanSelf(*picker);
                            nav->popViewController(true);
                        }
                    if (member) s->appoint(member);
                };
                base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
                    std::map<std::string, std::any>{{"mArrOptions", options}, {"block", block}});
            }
            if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
            break;
        }
        case TDXMemberTile::Kind::Remove:
            deleting_ = true;
            updateOpr();
            break;
        case TDXMemberTile::Kind::Back:
            deleting_ = false;
            updateOpr();
            break;
        default:
            if (deleting_) {
                dismiss(tile.member);
            } else {
                auto vc = TDXScreenRegistry::create("TDXVCDetailPlayer");
                if (auto* base = dynamic_cast<TDXViewController*>(vc.get()))
                    base->aData = tile.member;
                if (auto* nav = aNavigationController(*this)) nav->pushViewController(vc, true);
            }
            break;
    }
}

void TDXVCRoomManager::appoint(const std::shared_ptr<TDXDataRoomMember>& member) {
    if (!member || !dataRoom) return;
    std::weak_ptr<TDXVCRoomManager> weak = me();
    TDXAlertView::alertWithTitle(
        "确定将该成员设置成管理员吗?", std::vector<std::string>{"取消", "确定"},
        [weak, member](int64_t index, bool isCancel) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || isCancel || index != 1) return;
            TDXAlertView::dismiss();
            if (std::any_of(s->admins.begin(), s->admins.end(),
                            [&](const auto& a) { return sameMember(a, member); }))
                return;
            TDXHUD::showWithType(TDXHUD::TypeSpinner, std::nullopt);
            TDXLAPIRoom::roomSettingAdmin(
                s->dataRoom->code, member->playerCode, false,
                [weak, member](const TDXDataErrorPtr& e) {
                    auto s2 = weak.lock();
                    if (!s2 || s2->hadCleaned()) return;
                    if (!e->succeed()) {
                        TDXHUD::showWithText(e->errDesc());
                        return;
                    }
                    TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("设置管理员成功"));
                    s2->changed_ = true;
                    s2->admins.push_back(member);
                    std::erase_if(s2->candidates,
                                  [&](const auto& c) { return sameMember(c, member); });
                    s2->deleting_ = false;
                    s2->updateOpr();
                });
        });
}

void TDXVCRoomManager::dismiss(const std::shared_ptr<TDXDataRoomMember>& member) {
    if (!member || !dataRoom) return;
    TDXHUD::showWithType(TDXHUD::TypeSpinner, std::nullopt);
    std::weak_ptr<TDXVCRoomManager> weak = me();
    TDXLAPIRoom::roomSettingAdmin(
        dataRoom->code, member->playerCode, true, [weak, member](const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (!e->succeed()) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            s->changed_ = true;
            member->roleType = kRoomRoleMember;
            std::erase_if(s->admins, [&](const auto& a) { return sameMember(a, member); });
            s->candidates.push_back(member);
            TDXHUD::showWithType(TDXHUD::TypeSuccess, std::string("取消管理成功"));
            s->updateOpr();
        });
}

void TDXVCRoomManager::pullBackAndNotify() {
    if (changed_ && !notified_) {
        notified_ = true;
        pf::NotificationCenter::defaultCenter().post("Notification_ChatSetting_Changed", this,
                                                     {{"object", 1}});
    }
    pullBack();
}

void TDXVCRoomManager::cleanSelf() {
    if (hadCleaned()) return;
    if (changed_ && !notified_) {
        notified_ = true;
        pf::NotificationCenter::defaultCenter().post("Notification_ChatSetting_Changed", this,
                                                     {{"object", 1}});
    }
    views_.clear();
    if (grid_) grid_->removeFromSuperview();
    grid_.reset();
    dataRoom.reset();
    TDXViewController::cleanSelf();
}
