#include "client/contacts/install/TDXFriendHooks.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/contacts/addfriends/TDXDataAddFriend.h"
#include "client/contacts/addfriends/TDXLAPIAddFriend.h"
#include "client/contacts/addfriends/TDXVCAddFriends.h"
#include "client/contacts/picker/TDXVCSelectPlayer.h"
#include "client/contacts/picture/TDXLModePicture.h"
#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/contacts/qr/TDXQRCode.h"
#include "client/contacts/qr/TDXVCQRCard.h"
#include "client/contacts/qr/TDXVCScan.h"
#include "client/contacts/recommend/TDXVCRecommendation.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/tab/TDXMessageSearch.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/messages/tab/TDXVCMsgApplication.h"
#include "client/messages/tab/TDXVCNoticeList.h"
#include "client/messages/tab/TDXVMessageCell.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXVShowSelected.h"

namespace {

constexpr uint32_t kTagNickName = 256;
// Brief records from the device, else from the server.
constexpr uint8_t kBriefLocalElseServer = 4;

bool isIntermediate(int32_t status) {
    return status >= 0x10000 && status <= 0x10065;
}

std::shared_ptr<TDXDataFriend> friendWithCode(uint64_t code) {
    auto f = TDXData::init<TDXDataFriend>();
    f->playerCode = code;
    return f;
}

void installMessageTab() {
    TDXVCMessage::sources().friends =
        [](std::function<void(std::vector<TDXSearchFriend>, bool ok)> done) {
            TDXLAPIFriends::friendGetListWithSign(
                0, [done](const TDXFriendList& list, const TDXDataErrorPtr& e) {
                    std::vector<TDXSearchFriend> out;
                    for (const auto& f : list) {
                        TDXSearchFriend s;
                        s.playerCode = f->playerCode;
                        s.name = f->nickName();
                        if (f->tlvData)
                            s.nick = TDXTLV(f->tlvData->data()).seekString(kTagNickName);
                        s.nameText = f->noteNameText();
                        out.push_back(std::move(s));
                    }
                    if (done) done(std::move(out), e->succeed());
                });
        };
    TDXVMessageCell::sources().friendNotice =
        [](uint64_t player, std::function<void(uint64_t, std::optional<bool>)> done) {
            TDXLAPIFriends::friendInfo(
                friendWithCode(player),
                [player, done](const TDXFriendPtr& f, const TDXDataErrorPtr& e) {
                    if (!done) return;
                    if (e->succeed())
                        done(player, f->settings && f->settings->hideWarningMsg != 0);
                    else if (!isIntermediate(e->errStatus))
                        done(player, std::nullopt);
                });
        };
}

void installApplications() {
    auto& app = TDXVCMsgApplication::sources();
    app.isMyFriend = [](uint64_t player, std::function<void(uint8_t, bool)> done) {
        TDXLAPIFriends::playerIsMyFriend(player, [done](uint8_t v, const TDXDataErrorPtr& e) {
            if (done) done(v, e->succeed());
        });
    };
    app.friendConfirm = [](uint64_t player, uint64_t session, uint64_t msgCode,
                           TDXApplicationSources::Done done) {
        TDXLAPIFriends::friendRequestConfirm(player, session, msgCode,
                                             [done](const TDXDataErrorPtr& e) {
                                                 if (done) done(e->succeed(), e->errDesc());
                                             });
    };
    app.friendChatTemp = [](uint64_t player, uint64_t session, uint64_t msgCode, uint64_t other,
                            const std::string& text, TDXApplicationSources::Done done) {
        TDXLAPIFriends::friendChatTemp(player, session, msgCode, other, text,
                                       [done](const TDXDataErrorPtr& e) {
                                           if (done) done(e->succeed(), e->errDesc());
                                       });
    };
    app.playerBasic = [](uint64_t player,
                         std::function<void(std::optional<TDXApplicationSources::Player>, bool,
                                            const std::string&)>
                             done) {
        TDXLAPIPublic::get5ElementInfo(
            {player}, kBriefLocalElseServer,
            [player, done](TDXList<TDXData5Element> list, const TDXDataErrorPtr& e) {
                if (!done) return;
                if (!e->succeed() || !list || list->empty()) {
                    done(std::nullopt, false, e->errDesc());
                    return;
                }
                TDXApplicationSources::Player p;
                p.playerCode = player;
                p.nickName = list->front()->name;
                done(p, true, std::string());
            });
    };

    auto& notices = TDXVCNoticeList::sources();
    notices.friendConfirm = [](uint64_t player, uint64_t session, uint64_t msgCode,
                               TDXNoticeSources::Answer done) {
        TDXLAPIFriends::friendRequestConfirm(
            player, session, msgCode, [done](const TDXDataErrorPtr& e) {
                if (done) done(static_cast<uint32_t>(e->errStatus), e->errDesc());
            });
    };
    notices.isMyFriend = [](uint64_t player, std::function<void(uint8_t)> done) {
        TDXLAPIFriends::playerIsMyFriend(player, [done](uint8_t v, const TDXDataErrorPtr&) {
            if (done) done(v);
        });
    };
}

// The add-friends screen's own record: the ID (else the own phone number) and the region name.
// A failed record read answers nothing, so the screen keeps the account text; a failed region
// read still answers with the ID.
void installOwnRecord() {
    TDXVCAddFriends::ownRecordSource() =
        [](uint64_t account, std::function<void(std::optional<TDXAddFriendsOwnRecord>)> done) {
            auto finish = [done](std::shared_ptr<TDXAddFriendsOwnRecord> own, uint64_t region) {
                TDXLAPIPlayer::getGeographyRegion(
                    region, [own, done](const TDXRegionPtr& r, const TDXDataErrorPtr& e) {
                        if (r && e && e->succeed()) own->regionName = r->reginName;
                        if (done) done(*own);
                    });
            };
            TDXLAPIPlayer::getPlayerBasic(
                account, kPlayerPartAccount, kPlayerGetLocalElseServer,
                [done, finish](const TDXPlayerPtr& p, const TDXDataErrorPtr& e) {
                    if (!p || !(e && e->succeed())) {
                        if (done) done(std::nullopt);
                        return;
                    }
                    auto own = std::make_shared<TDXAddFriendsOwnRecord>();
                    own->tidemarID = p->tidemarID;
                    const uint64_t region = p->city()->regionCode;
                    if (!own->tidemarID.empty()) return finish(own, region);
                    TDXLAPIPlayer::getPlayerPhone(
                        kPlayerGetLocalElseServer,
                        [own, region, finish](const TDXPlayerPtr& ph, const TDXDataErrorPtr& e2) {
                            if (ph && e2 && e2->succeed()) own->phone = ph->phone;
                            finish(own, region);
                        });
                });
        };
}

// Recommended friends are named after the phone-book entry of their number.
void installRecommendations() {
    TDXVCRecommendation::addressBookSource() =
        [](std::function<void(std::vector<TDXVCRecommendation::Contact>)> done) {
            TDXLAPIAddFriend::getAddressBook(
                [done](const TDXAddFriendList& entries, const TDXDataErrorPtr&) {
                    std::vector<TDXVCRecommendation::Contact> book;
                    for (const auto& e : entries)
                        if (e) book.push_back({e->name, e->phone});
                    if (done) done(std::move(book));
                });
        };
}

// The friends picture reads its records through the player commands.
void installPicture() {
    TDXLModePicture::Requests r;
    r.fishPicture = [](int32_t type, uint64_t code, TDXLModePicture::Requests::PictureDone done) {
        TDXLAPIPlayer::getFishPictureWithType(
            static_cast<uint32_t>(type), code, [done](const TDXDataErrorPtr& e) {
                auto answer = e && e->tlvResult
                                  ? std::make_shared<const TDXTLV>(e->tlvResult->data())
                                  : std::make_shared<const TDXTLV>();
                if (done) done(answer, e && e->succeed());
            });
    };
    TDXLModePicture::setRequests(std::move(r));
}

}  // namespace

void TDXFriendHooks::install() {
    TDXVCSelectPlayer::registerScreens();
    TDXVCScan::registerScreens();
    TDXVCQRCard::registerScreens();
    TDXVCAddFriends::registerScreens();
    // QR texts carry the logged-in account's edition address, the edition's before a login.
    TDXQRCode::downloadAddressSource() = []() -> std::string {
        auto app = AppDelegate::shared();
        auto acc = app ? app->loginAccount() : nullptr;
        if (acc && acc->issuer && !acc->issuer->urlDownload.empty())
            return acc->issuer->urlDownload;
        auto is = TDXThemeConfig::sharedInstance().issuer();
        return is ? is->urlDownload : std::string();
    };
    TDXVShowSelected::iconText() = [](const TDXData& record) -> std::shared_ptr<TDXDataText> {
        auto* p = dynamic_cast<const TDXDataPlayer*>(&record);
        if (!p) return nullptr;
        auto* player = const_cast<TDXDataPlayer*>(p);
        if (auto* m = dynamic_cast<TDXDataRoomMember*>(player)) return m->memberNameText();
        return player->nickNameText();
    };
    installMessageTab();
    installApplications();
    installOwnRecord();
    installRecommendations();
    installPicture();
}
