// The chat screen's fish gifts: giving fish to the peer or to a message's sender, with the
// weights asked for first when the item does not know them, the amount and the payment
// question; and dropping fish into a room for its members to grab.
#include <cstdlib>
#include <string>

#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UITextField.h"

namespace {

constexpr uint32_t kFishSafe = 50013;
constexpr uint32_t kFishAward = 175;

// The integer a field holds, as the user typed it; 0 for no number.
int64_t chatFishValue(pf::UIView& view, int64_t tag) {
    auto* field = dynamic_cast<pf::UITextField*>(view.viewWithTag(tag));
    if (!field) return 0;
    return std::strtoll(field->text().c_str(), nullptr, 10);
}

}  // namespace

void TDXVCChat::sendFish(const std::vector<std::shared_ptr<TDXDataPlayer>>& receivers,
                         const std::shared_ptr<TDXLModeChatMoreFish>& fish) {
    if (!fish || receivers.empty()) return;
    if (fish->fishWeight >= 10) {
        sendFishEx(receivers, fish);
        return;
    }
    std::weak_ptr<TDXVCChat> weak = self();
    TDXLAPIPublic::getFishWeight(
        fish->fishType,
        [weak, receivers, fish](std::shared_ptr<TDXDataFishMap> map, const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned()) return;
            if (e->succeed() && map) {
                fish->fishWeight = map->fishWeight;
                fish->fishWeightMax = map->fishWeightMax;
                fish->fishVersion = map->version;
                s->sendFishEx(receivers, fish);
            } else {
                TDXHUD::showWithText(e->errDesc());
            }
            s->alertOprChanged(false);
        });
}

void TDXVCChat::sendFishEx(const std::vector<std::shared_ptr<TDXDataPlayer>>& receivers,
                           const std::shared_ptr<TDXLModeChatMoreFish>& fish) {
    if (!fish || receivers.empty()) return;
    const bool safe = fish->fishType == kFishSafe;
    auto view = alertSendFish(fish);
    std::weak_ptr<TDXVCChat> weak = self();
    TDXAlertView::alertWithView(
        view, std::nullopt, [weak, view, receivers, fish, safe](int64_t, bool c) {
            auto s = weak.lock();
            if (!s) return;
            if (c) {
                s->alertOprChanged(false);
                return;
            }
            const int64_t v = chatFishValue(*view, 1001);
            std::string refusal;
            if (v < 0)
                refusal = "输入有误，请重新输入";
            else if (v == 0)
                refusal = safe ? "请输入送平安份数" : "请输入送鱼克数";
            else if (!safe && (v < fish->fishWeight || v > fish->fishWeightMax))
                refusal = "一次可送鱼" + std::to_string(fish->fishWeight) + "~" +
                          std::to_string(fish->fishWeightMax) + "克";
            else if (safe && v > fish->fishWeightMax)
                refusal = "一次最多可送平安" + std::to_string(fish->fishWeightMax) + "份";
            if (!refusal.empty()) {
                TDXHUD::showWithText(refusal);
                return;
            }
            TDXAlertView::dismiss();
            auto msg = s->getSendMsg();
            if (s->dataPlayer) msg->msgFrom = s->dataPlayer->playerCode;
            msg->msgClass = 16;
            msg->msgType = 32;
            auto media = TDXDataMedia::init();
            for (auto& r : receivers) {
                TDXMsgMention at;
                at.code = r->playerCode;
                media->mentions.push_back(at);
            }
            media->fishType = fish->fishType;
            media->fishNameText = fish->title;
            media->fishCount = uint32_t(receivers.size());
            media->fishWeight = uint32_t(safe ? v * 10 : v);
            msg->setMedia(media);
            const int64_t total = int64_t(receivers.size()) * v * (safe ? 10 : 1);
            TDXAlertView::alertWithTitle("发送此信息需支付" + std::to_string(total) + "克鱼",
                                         std::nullopt, [weak, msg](int64_t, bool cancel) {
                                             auto c2 = weak.lock();
                                             if (!c2) return;
                                             if (!cancel) {
                                                 c2->sendMsg(msg);
                                                 TDXAlertView::dismiss();
                                             }
                                             c2->alertOprChanged(false);
                                         });
        });
}

void TDXVCChat::dropFish(const std::shared_ptr<TDXLModeChatMoreFish>& fish) {
    if (!fish) return;
    if (chatInput_) chatInput_->keyboardNotifierRemove(true);
    switch (fish->fishType) {
        case 173:
            fish->fishWeight = 20;
            fish->modeDesc = "土豪任性，送鱼了";
            break;
        case 174:
            fish->fishWeight = 10;
            fish->modeDesc = "有福同享，送鱼了";
            break;
        default:
            fish->fishWeight = 0;
            fish->modeDesc = "活动结束，可向报名者颁奖";
            break;
    }
    auto view = alertSendSence(fish);
    auto message = std::dynamic_pointer_cast<TDXVTextLimitInput>(
        view->viewWithTag(1001) ? view->viewWithTag(1001)->sharedAs<pf::UIView>() : nullptr);
    std::weak_ptr<TDXVCChat> weak = self();
    TDXAlertView::alertWithView(view, std::nullopt, [weak, view, fish, message](int64_t, bool c) {
        auto s = weak.lock();
        if (!s) return;
        if (c) {
            s->alertOprChanged(false);
            return;
        }
        // A negative entry counts as very large, so the member check refuses it too.
        const uint32_t n = uint32_t(chatFishValue(*view, 1002));
        const bool award = fish->fishType == kFishAward;
        // Room chats know their member count; a one-to-one chat has two members.
        auto room = std::dynamic_pointer_cast<TDXDataRoom>(s->receiver);
        const uint32_t members = room ? room->memberCount() : 2;
        std::string refusal;
        if (!award && n == 0)
            refusal = "请输入条数";
        else if (!award && n > members)
            refusal = "最多可以发送" + std::to_string(members) + "条";
        else if (award && n >= 100)
            refusal = "您可以邀请：1~99人";
        else if (award && n == 0)
            refusal = "请输入颁奖人数";
        if (!refusal.empty()) {
            TDXHUD::showWithText(refusal);
            return;
        }
        TDXAlertView::dismiss();
        auto msg = s->getSendMsg();
        msg->msgClass = 16;
        msg->msgType = award ? 36 : 35;
        auto media = TDXDataMedia::init();
        media->fishType = fish->fishType;
        media->fishCount = n;
        media->fishWeight = fish->fishWeight;
        media->text = message ? message->currentText() : std::string();
        media->fishNameText = fish->title;
        msg->setMedia(media);
        if (award) {
            s->sendMsg(msg);
            s->alertOprChanged(false);
            return;
        }
        TDXAlertView::alertWithTitle(
            "发送此信息需支付" + std::to_string(uint64_t(fish->fishWeight) * n) + "克鱼",
            std::nullopt, [weak, msg](int64_t, bool cancel) {
                auto c2 = weak.lock();
                if (!c2) return;
                if (!cancel) {
                    c2->sendMsg(msg);
                    TDXAlertView::dismiss();
                }
                c2->alertOprChanged(false);
            });
    });
}

void TDXVCChat::faceBoardItemClicked(const std::shared_ptr<TDXLModeChatMoreFish>& fish) {
    TDXAlertView::dismiss();
    if (!msgSend || !fish) return;
    auto player = TDXData::init<TDXDataPlayer>();
    player->playerCode = msgSend->msgSender;
    sendFish({player}, fish);
}
