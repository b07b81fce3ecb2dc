// The chat screen's sending of voice, stickers, locations and name cards, the "more" panel and
// the player picker the name card and the forward choose with.
#include <cmath>
#include <map>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"

namespace {

// Items of the "more" panel.
enum : int8_t {
    kMorePictures = 50,
    kMoreVideo = 51,
    kMoreCard = 52,
    kMoreLocation = 53,
    kMoreMissionMap = 58,
    kMoreSticker = 101,
    kMorePoker = 104,
    kMoreGiveFish = 102,
    kMoreDropFish = 103,
};

// Degrees to the millionths the record carries, truncated toward zero.
int32_t chatMicroDegrees(double degrees) {
    const double v = std::trunc(degrees * 1000000.0);
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return 0;
    return int32_t(v);
}

}  // namespace

void TDXVCChat::chatInputSendAudio(const std::string& path, double durationMs) {
    auto bytes = pf::readFile(path);
    if (!bytes) {
        TDXHUD::showWithText(std::string("没有找到音频文件"));
        return;
    }
    auto msg = getSendMsg();
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kVoice, 8);
    std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    media->mediaMD5 = TDXDataMedia::getMediaMD5(data);
    const double seconds = std::trunc(durationMs / 1000.0);
    media->timeSpan = seconds > 0 && seconds < 4294967295.0 ? uint32_t(seconds) : 0;
    media->dataSize = uint32_t(bytes->size());
    media->mediaData = std::make_shared<const TDXBytes>(data.begin(), data.end());
    msg->setMedia(media);
    sendMsg(msg);
}

void TDXVCChat::locationSendWithLatitude(double latitude, double longitude,
                                         const std::string& desc) {
    if (desc.empty()) {
        TDXHUD::showWithText(std::string("未获取到位置描述"));
        return;
    }
    auto msg = getSendMsg();
    msg->msgType = 33;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kLocation, 0);
    media->latitude = chatMicroDegrees(latitude);
    media->longitude = chatMicroDegrees(longitude);
    media->locDesc = desc;
    msg->setMedia(media);
    sendMsg(msg);
}

void TDXVCChat::sendSticker(const std::string& title) {
    auto msg = getSendMsg();
    msg->msgType = 35;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kSticker, 0);
    media->text = title;
    msg->setMedia(media);
    sendMsg(msg);
}

void TDXVCChat::sendNameCard(uint64_t playerCode, const std::string& name) {
    auto msg = getSendMsg();
    msg->msgType = 38;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kCard, 0);
    media->setCardCode(playerCode);
    media->text = name;
    msg->setMedia(media);
    sendMsg(msg);
}

std::shared_ptr<pf::UIViewController> TDXVCChat::presentPlayerPicker(
    std::map<std::string, std::any> options, PickerBlock block) {
    auto vc = TDXScreenRegistry::create("TDXVCSelectPlayer");
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
        options[kPickerBlock] = std::move(block);
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(options));
    }
    picker_ = vc;
    presentViewController(vc, true);
    return vc;
}

void TDXVCChat::dismissPicker() {
    if (auto vc = picker_.lock(); vc && vc->presentingViewController())
        vc->dismissViewController(true);
    picker_.reset();
}

void TDXVCChat::chatInputSendMode(const std::shared_ptr<TDXLModeChatMore>& item) {
    if (!item) return;
    std::weak_ptr<TDXVCChat> weak = self();
    switch (item->eType) {
        case kMorePictures:
        case kMoreVideo:
            openPhotoPicker(item->eType == kMorePictures);
            return;
        case kMoreCard: {
            if (chatInput_) chatInput_->keyboardNotifierRemove(true);
            presentPlayerPicker(
                {{"isSelfConsider", true}, {"selectType", 0}, {"isPresent", true}},
                [weak](bool cancel, const std::vector<std::shared_ptr<TDXData>>& picked) {
                    auto s = weak.lock();
                    if (!s || s->hadCleaned()) return;
                    auto player = picked.empty()
                                      ? nullptr
                                      : std::dynamic_pointer_cast<TDXDataPlayer>(picked.front());
                    if (cancel || !player) {
                        s->dismissPicker();
                        s->alertOprChanged(false);
                        return;
                    }
                    // The picker stays open under the question: a cancel lets the user pick
                    // again.
                    std::string name = player->textDesc ? player->textDesc->showText() : "";
                    if (name.empty()) name = std::to_string(player->playerCode);
                    auto text = TDXDataText::init();
                    text->addText("发送“" + name + "“到当前聊天室");
                    const uint64_t code = player->playerCode;
                    TDXAlertView::alertWithDataText(text, std::nullopt,
                                                    [weak, code, name](int64_t, bool isCancel) {
                                                        auto c = weak.lock();
                                                        if (!c) return;
                                                        if (!isCancel) {
                                                            c->sendNameCard(code, name);
                                                            TDXAlertView::dismiss();
                                                            c->dismissPicker();
                                                        }
                                                        c->alertOprChanged(false);
                                                    });
                });
            return;
        }
        case kMoreLocation:
            if (chatInput_) chatInput_->keyboardNotifierRemove(true);
            openScreen("TDXVCLocation", {});
            return;
        case kMoreMissionMap:
            openScreen("TDXMissionMap", {{"playerCode", TDXClientEnv::loginAccountCode()}});
            return;
        case kMoreSticker:
            sendSticker(item->title);
            return;
        case kMorePoker:
            pokerStart(item);
            return;
        case kMoreGiveFish:
        case kMoreDropFish: {
            auto fish = std::dynamic_pointer_cast<TDXLModeChatMoreFish>(item);
            if (!fish) return;
            if (item->eType == kMoreDropFish) {
                dropFish(fish);
                return;
            }
            if (fish->fishType == 0xFFFFFFFFu) {
                openScreen("TDXVCChatFishSetting", {{"isFish", true}});
                return;
            }
            if (fish->fishType >= 50018 && fish->fishType <= 50125) {
                auto text = TDXDataText::init();
                text->addText("您与被分享者各获得一半\n每次最多可分享20g\n");
                text->addText("当前剩余" + std::to_string(fish->fishWeight) + "g",
                              TDXColor{0xFFF44336u});
                TDXAlertView::alertWithDataText(text, std::nullopt,
                                                [weak, fish](int64_t, bool isCancel) {
                                                    auto s = weak.lock();
                                                    if (!s || isCancel) return;
                                                    TDXAlertView::dismiss();
                                                    auto msg = s->getSendMsg();
                                                    msg->msgClass = 16;
                                                    msg->msgType = 45;
                                                    auto media = TDXDataMedia::init();
                                                    media->fishType = fish->fishType;
                                                    msg->setMedia(media);
                                                    s->sendMsg(msg);
                                                });
                return;
            }
            if (chatInput_) chatInput_->keyboardNotifierRemove(true);
            // Room chats choose members first; they come with the room records.
            if (dataPlayer) sendFish({dataPlayer}, fish);
            return;
        }
        default:
            return;
    }
}

void TDXVCChat::openVideoPlayer(const TDXMsg& msg, const std::string& file) {
    auto vc = TDXScreenRegistry::create("TDXVCVideoPlayer");
    auto* overlay = dynamic_cast<TDXWindowScreen*>(vc.get());
    if (!overlay) {
        openScreen("TDXVCVideoPlayer", {{"fileName", file}}, msg);
        return;
    }
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) base->aData = msg;
    overlay->showInWindow(std::static_pointer_cast<TDXViewController>(self()));
}

void TDXVCChat::openScreen(const std::string& name, std::map<std::string, std::any> params,
                           std::shared_ptr<TDXData> data) {
    auto vc = TDXScreenRegistry::create(name);
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
        if (!params.empty())
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
        if (data) base->aData = std::move(data);
    }
    if (auto nav = navigationController()) nav->pushViewController(vc, true);
}
