#include "client/contacts/players/ui/TDXPlayerScreens.h"

#include "client/contacts/players/TDXPlayerRecords.h"
#include "client/contacts/players/ui/TDXVCDetailPlayer.h"
#include "client/contacts/players/ui/TDXVCDetailPlayerMore.h"
#include "client/contacts/players/ui/TDXVCPlayerInfo.h"
#include "client/contacts/players/ui/TDXVCPlayerInfoCard.h"
#include "client/contacts/players/ui/TDXVCPlayerInfoEditors.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UIWindow.h"

namespace TDXPlayerScreens {

void install() {
    TDXScreenRegistry::registerClass(TDXVCDetailPlayer::kClassName,
                                     [] { return std::make_shared<TDXVCDetailPlayer>(); });
    TDXScreenRegistry::registerClass(TDXVCDetailPlayerMore::kClassName,
                                     [] { return std::make_shared<TDXVCDetailPlayerMore>(); });
    TDXScreenRegistry::registerClass(TDXVCPlayerInfo::kClassName,
                                     [] { return std::make_shared<TDXVCPlayerInfo>(); });
    TDXScreenRegistry::registerClass(TDXVCPlayerInfoSign::kClassName,
                                     [] { return std::make_shared<TDXVCPlayerInfoSign>(); });
    TDXScreenRegistry::registerClass(TDXVCPlayerInfoName::kClassName,
                                     [] { return std::make_shared<TDXVCPlayerInfoName>(); });
    TDXScreenRegistry::registerClass(TDXVCPlayerInfoNumber::kClassName,
                                     [] { return std::make_shared<TDXVCPlayerInfoNumber>(); });
    TDXScreenRegistry::registerClass(TDXVCPlayerInfoCard::kClassName,
                                     [] { return std::make_shared<TDXVCPlayerInfoCard>(); });
    // Display texts show an element's picture in the size their style asks for; without this
    // source every header and cell keeps its stand-in icon.
    TDXDataText::sources().elementImage = [](uint64_t code, uint8_t getType, uint32_t dlType,
                                             bool sign, uint8_t style, auto done) {
        TDXLAPIPublic::getElementImage(
            code, getType, dlType, sign, style,
            [style, done](std::shared_ptr<const TDXBytes> answer, const TDXDataErrorPtr& e) {
                if (!done) return;
                if (!answer || answer->empty()) return done(std::nullopt, e);
                TDXTLV tlv{std::span<const uint8_t>(*answer)};
                auto photo = TDXData::initWithTlv<TDXDataPhoto>(&tlv);
                TDXSharedBytes bytes;
                if (photo) {
                    const TDXSharedBytes bySize[] = {photo->thumbData, photo->mediaData,
                                                     photo->rawData};
                    bytes = style < 3 ? bySize[style] : nullptr;
                    for (const auto& b : bySize)
                        if (!bytes) bytes = b;
                }
                if (!bytes) return done(std::nullopt, e);
                done(TDXNameSources::Image{photo, std::string(), bytes}, e);
            });
    };
}

std::optional<std::string> signatureOf(const TDXBytes& answer) {
    if (answer.empty()) return std::nullopt;
    TDXTLV tlv{std::span<const uint8_t>(answer)};
    if (!tlv.seekTag(259)) return std::nullopt;
    auto photo = TDXData::initWithTlv<TDXDataPhoto>(&tlv);
    if (!photo) return std::nullopt;
    return photo->sign;
}

std::shared_ptr<TDXDataPlayer> paramPlayer(const pf::UIViewController& vc) {
    auto* base = dynamic_cast<const TDXViewController*>(&vc);
    if (!base) return nullptr;
    if (base->mDicParam)
        if (auto it = base->mDicParam->find(kParamData); it != base->mDicParam->end()) {
            if (auto p = std::any_cast<std::shared_ptr<TDXDataPlayer>>(&it->second)) return *p;
        }
    return std::dynamic_pointer_cast<TDXDataPlayer>(base->aData);
}

std::shared_ptr<pf::UIViewController> push(pf::UIViewController& from, const std::string& name,
                                           std::map<std::string, std::any> params,
                                           std::shared_ptr<TDXData> data) {
    auto vc = TDXScreenRegistry::create(name);
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
        if (data) base->aData = std::move(data);
    }
    if (auto* nav = aNavigationController(from)) nav->pushViewController(vc, true);
    return vc;
}

void showLargePicture(const std::shared_ptr<TDXDataPlayer>& player) {
    auto* window = pf::UIApplication::sharedApplication().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root || !player) return;
    auto browser = TDXScreenRegistry::create("TDXVCImageBrowser");
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(browser)) {
        base->aData = player;
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"currentPhotoIndex", int64_t{0}}});
    }
    root->presentViewController(browser, true, nullptr);
}

void popIfTop(const std::shared_ptr<pf::UIViewController>& vc) {
    if (!vc) return;
    if (auto* nav = vc->navigationController())
        if (nav->topViewController() == vc) nav->popViewController(true);
}

}  // namespace TDXPlayerScreens
