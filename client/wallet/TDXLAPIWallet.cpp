#include "client/wallet/TDXLAPIWallet.h"

#include <chrono>
#include <utility>

#include "client/core/TDXAnswerRead.h"
#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXDate.h"
#include "client/wallet/TDXWalletTags.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/dispatch/dispatch.h"

using namespace wallet_tags;

namespace {

using TDXAnswerRead::answerOf;
using TDXAnswerRead::recordsOf;

std::shared_ptr<TDXTLV> request(uint32_t cmd) {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(cmd);
    return t;
}

template <class R>
std::optional<std::vector<std::shared_ptr<R>>> listOf(const TDXDataErrorPtr& e, uint16_t tag) {
    if (!e->succeed()) return std::nullopt;
    TDXTLV t = answerOf(e);
    return recordsOf<R>(t, tag);
}

constexpr int64_t kMinMoneyMicro = static_cast<int64_t>(TDXLAPIWallet::kMinMoneySeconds * 1e6);

// Every wallet answer first passes the wallet's error rule, which may turn it into a failure.
void post(const std::shared_ptr<TDXTLV>& t, std::function<void(const TDXDataErrorPtr&)> parse) {
    TDXLAPIWallet::cmdPost(t, TDXClientEnv::mainQueue(),
                           [parse = std::move(parse)](const TDXDataErrorPtr& e) {
                               TDXLAPIWallet::parseMoreError(*e);
                               parse(e);
                           });
}

// Runs `fn` on the main queue no earlier than `kMinMoneySeconds` after `sent` (microseconds);
// whole microseconds, so the wait ends exactly then.
void notBefore(int64_t sent, std::function<void()> fn) {
    int64_t left = sent + kMinMoneyMicro - TDXClientEnv::deviceTimeMicro();
    if (left <= 0) {
        fn();
        return;
    }
    pf::mainQueue()->after(std::chrono::microseconds(left), std::move(fn));
}

// A money command: the trade record from the whole answer, success or not, after 1.5 s.
void postMoney(const std::shared_ptr<TDXTLV>& t, TDXLAPIWallet::TradeBlock block) {
    int64_t sent = TDXClientEnv::deviceTimeMicro();
    post(t, [block = std::move(block), sent](const TDXDataErrorPtr& e) {
        TDXWalletTradePtr trade;
        if (e->succeed()) {
            TDXTLV a = answerOf(e);
            trade = TDXData::initWithTlv<TDXDataWalletTrade>(&a);
        }
        if (!block) return;
        notBefore(sent, [block, trade, e] { block(trade, e); });
    });
}

void postPlain(const std::shared_ptr<TDXTLV>& t, TDXResultBlock block) {
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (block) block(e);
    });
}

void addCard(TDXTLV& t, const TDXWalletCardPtr& card) {
    if (card) t.addTagWithData(kTagBankCard, card->getTlvData());
}

}  // namespace

std::optional<std::string> TDXLAPIWallet::parseMoreError(TDXDataError& e) {
    if (e.errStatus == kWalletStatusUnreachable) return "支付系统暂时无法访问";
    TDXTLV a = answerOf(std::shared_ptr<TDXDataError>(&e, [](TDXDataError*) {}));
    if (int32_t code = static_cast<int32_t>(a.seekInt(kTagPartnerError)); code != 0) {
        e.errStatus = code;
        e.setErrDesc(a.seekString(kTagPartnerText));
    }
    if (e.errCMD() == _Cmd_Weel_Payment_SetPasswd) return pareseSetPasswd(e);
    return std::string();
}

std::string TDXLAPIWallet::pareseSetPasswd(const TDXDataError& e) {
    return e.errStatus == kWalletStatusPasswordSet ? "已设置过支付密码" : "";
}

void TDXLAPIWallet::walletInit(uint8_t mode, InitBlock block) {
    auto t = request(_Cmd_Weel_Payment_Entry);
    t->addTagWithInt(kTagMode, mode);
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed()) {
            block(nullptr, nullptr, e);
            return;
        }
        TDXTLV a = answerOf(e);
        auto info = TDXData::initWithTlv<TDXDataWalletInfo>(&a);
        // Without a nested record the real-name record still exists, empty and in state 0.
        TDXTLV nested(a.seekData(kTagRealName).value_or(TDXBytes{}));
        auto auth = TDXData::initWithTlv<TDXDataWalletRNAuthInfo>(&nested);
        block(info, auth, e);
    });
}

void TDXLAPIWallet::walletGetFriendInfo(uint64_t playerCode, FriendInfoBlock block) {
    auto t = request(_Cmd_Weel_Payment_FriendInfo);
    t->addTagWithLargeInt(kTagFriendCode, playerCode);
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed()) {
            block(false, "", 0, "", e);
            return;
        }
        TDXTLV a = answerOf(e);
        block(a.seekByte(kTagOpened) != 0, a.seekString(kTagWalletCardNo),
              a.seekByte(kTagAuthState), a.seekString(kTagName), e);
    });
}

void TDXLAPIWallet::walletSetPassWord(const std::string& oldPw, const std::string& newPw,
                                      TDXResultBlock block) {
    auto t = request(_Cmd_Weel_Payment_SetPasswd);
    t->addTagWithString(kTagNewPassword, newPw);
    if (!oldPw.empty()) t->addTagWithString(kTagPassword, oldPw);
    postPlain(t, std::move(block));
}

void TDXLAPIWallet::walletForgetPassWord(const std::string& newPw, const std::string& waterNo,
                                         const std::string& verty, TDXResultBlock block) {
    auto t = request(_Cmd_Weel_Payment_ForgotPasswd);
    t->addTagWithString(kTagNewPassword, newPw);
    t->addTagWithString(kTagSmsSerial, waterNo);
    t->addTagWithString(kTagSmsCode, verty);
    postPlain(t, std::move(block));
}

void TDXLAPIWallet::walletSmsCheck(const std::string& purpose, const std::string& passWd,
                                   const TDXWalletCardPtr& bankInfo, SmsBlock block) {
    auto t = request(_Cmd_Weel_Payment_VerifySms);
    t->addTagWithString(kTagSmsPurpose, purpose);
    if (purpose == "B01") {
        addCard(*t, bankInfo);
        t->addTagWithString(kTagPassword, passWd);
    }
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed()) {
            block("", "", e);
            return;
        }
        TDXTLV a = answerOf(e);
        block(a.seekString(kTagSmsSerial), a.seekString(kTagPartnerText), e);
    });
}

void TDXLAPIWallet::walletBindBankCard(const std::string& passWd, const TDXWalletCardPtr& card,
                                       TDXResultBlock block) {
    auto t = request(_Cmd_Weel_Payment_SignBankAcc);
    t->addTagWithString(kTagPassword, passWd);
    if (card) {
        t->addTagWithString(kTagSmsSerial, card->strVerifyWaterNo);
        t->addTagWithString(kTagSmsCode, card->vertyCode);
    }
    addCard(*t, card);
    postPlain(t, std::move(block));
}

void TDXLAPIWallet::walletUnBindBankCard(const std::string& passWd, const TDXWalletCardPtr& card,
                                         TDXResultBlock block) {
    auto t = request(_Cmd_Weel_Payment_UnSignBankAcc);
    t->addTagWithString(kTagPassword, passWd);
    addCard(*t, card);
    postPlain(t, std::move(block));
}

void TDXLAPIWallet::walletRecharge(const std::string& passWd, const std::string& bankCardNo,
                                   const std::string& bankName, int32_t amount, TradeBlock block) {
    auto t = request(_Cmd_Weel_Payment_AccountRecharge);
    t->addTagWithString(kTagPassword, passWd);
    t->addTagWithString(kTagCardNo, bankCardNo);
    t->addTagWithString(kTagBankName, bankName);
    t->addTagWithInt(kTagAmount, static_cast<uint32_t>(amount));
    postMoney(t, std::move(block));
}

void TDXLAPIWallet::walletWithdraw(const std::string& passWd, const TDXWalletCardPtr& card,
                                   int32_t amount, TradeBlock block) {
    auto t = request(_Cmd_Weel_Payment_AccountToBank);
    t->addTagWithString(kTagPassword, passWd);
    addCard(*t, card);
    t->addTagWithInt(kTagAmount, static_cast<uint32_t>(amount));
    postMoney(t, std::move(block));
}

void TDXLAPIWallet::walletTransfer(const std::string& recevCardNo, const std::string& passWd,
                                   const std::string& payBankCardNo, const std::string& bankName,
                                   int32_t amount, uint64_t tidemarCode,
                                   const std::string& realName, const std::string& des,
                                   TradeBlock block) {
    auto t = request(_Cmd_Weel_Payment_AccountTransfer);
    t->addTagWithString(kTagToCardNo, recevCardNo);
    t->addTagWithString(kTagPassword, passWd);
    if (!payBankCardNo.empty()) t->addTagWithString(kTagCardNo, payBankCardNo);
    if (!bankName.empty()) t->addTagWithString(kTagBankName, bankName);
    t->addTagWithInt(kTagAmount, static_cast<uint32_t>(amount));
    t->addTagWithLargeInt(kTagToPlayer, tidemarCode);
    t->addTagWithString(kTagName, realName);
    t->addTagWithString(kTagNote, des);
    postMoney(t, std::move(block));
}

void TDXLAPIWallet::walletConsume(const std::string& passWd, uint64_t order,
                                  const std::string& payBankCardNo, const std::string& bankName,
                                  int32_t amount, TradeBlock block) {
    auto t = request(_Cmd_Weel_Payment_AccountConsumer);
    t->addTagWithString(kTagPassword, passWd);
    if (!payBankCardNo.empty()) t->addTagWithString(kTagCardNo, payBankCardNo);
    if (!bankName.empty()) t->addTagWithString(kTagBankName, bankName);
    t->addTagWithInt(kTagAmount, static_cast<uint32_t>(amount));
    t->addTagWithLargeInt(kTagOrderNo, order);
    postMoney(t, std::move(block));
}

void TDXLAPIWallet::walletAuth(const TDXWalletAuthPtr& info, TDXResultBlock block) {
    auto t = request(_Cmd_Weel_Payment_RealName);
    if (info) t->addTagWithData(kTagRealName, info->getTlvData());
    int64_t sent = TDXClientEnv::deviceTimeMicro();
    post(t, [block = std::move(block), sent](const TDXDataErrorPtr& e) {
        if (!block) return;
        // Only a success waits: the review notice should not flash by.
        if (!e->succeed()) {
            block(e);
            return;
        }
        notBefore(sent, [block, e] { block(e); });
    });
}

void TDXLAPIWallet::walletBankList(long credit, CardListBlock block) {
    auto t = request(_Cmd_Weel_Payment_QueryBank);
    t->addTagWithString(kTagListKind, credit ? "02" : "00");
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (block) block(listOf<TDXDataWalletBankCardInfo>(e, kTagListItem), e);
    });
}

void TDXLAPIWallet::walletBankBranchList(const std::string& provinceName,
                                         const std::string& cityName, const std::string& bankCode,
                                         const std::string& keyWord, CardListBlock block) {
    auto t = request(_Cmd_Weel_Payment_QueryBranch);
    t->addTagWithString(kTagProvince, provinceName);
    t->addTagWithString(kTagCity, cityName);
    t->addTagWithString(kTagKeyword, keyWord);
    t->addTagWithString(kTagBankNo, bankCode);
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (block) block(listOf<TDXDataWalletBankCardInfo>(e, kTagListItem), e);
    });
}

void TDXLAPIWallet::walletArea(bool provinces, const std::string& areaCode, AreaListBlock block) {
    auto t = request(_Cmd_Weel_Payment_QueryArea);
    if (provinces) {
        t->addTagWithString(kTagListKind, "P");
    } else {
        t->addTagWithString(kTagListKind, "C");
        t->addTagWithString(kTagAreaCode, areaCode);
    }
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (block) block(listOf<TDXDataWalletBankArea>(e, kTagListItem), e);
    });
}

void TDXLAPIWallet::walletBankCardList(uint8_t mode, CardListBlock block) {
    auto t = request(_Cmd_Weel_Payment_QuerySignBankAcct);
    t->addTagWithInt(kTagMode, mode);
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (block) block(listOf<TDXDataWalletBankCardInfo>(e, kTagBankCard), e);
    });
}

void TDXLAPIWallet::walletUploadImg(const std::shared_ptr<pf::UIImage>& image, long kind,
                                    TDXResultBlock block) {
    auto t = request(_Cmd_Weel_Payment_Upload);
    t->addTagWithString(kTagUploadParam, "1");
    const char* name = kind == TDXDataAuthImage::kFront    ? "iczmFile"
                       : kind == TDXDataAuthImage::kBack   ? "icfmFile"
                       : kind == TDXDataAuthImage::kInHand ? "hczmFile"
                                                           : "";
    t->addTagWithString(kTagFileName, name);
    TDXBytes jpeg = image ? image->jpegData(1.0) : TDXBytes{};
    t->addTagWithData(kTagFile, jpeg);
    postPlain(t, std::move(block));
}

void TDXLAPIWallet::walletTradeList(long page, TradeListBlock block) {
    auto t = request(_Cmd_Weel_Payment_QueryTradeList);
    t->addTagWithString(kTagTradeFrom, "1970-01-01 00:00:00");
    t->addTagWithString(kTagTradeTo, TDXDate::currentTimeString(3));
    t->addTagWithInt(kTagPageSize, kTradePageSize);
    t->addTagWithInt(kTagPage, static_cast<uint32_t>(page));
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXTLV a = answerOf(e);
        uint32_t countA = a.seekInt(kTagTradeCountA);
        uint32_t countB = a.seekInt(kTagTradeCountB);
        uint32_t total = a.seekInt(kTagTradeTotal);
        block(countA, countB, total, listOf<TDXDataTradeInfo>(e, kTagListItem), e);
    });
}

void TDXLAPIWallet::walletTradeDetail(const std::string& tradeNo, TradeDetailBlock block) {
    auto t = request(_Cmd_Weel_Payment_QueryTradeDetail);
    t->addTagWithString(kTagTradeNo, tradeNo);
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (!block) return;
        TDXTradeInfoPtr trade;
        if (e->succeed()) {
            TDXTLV a = answerOf(e);
            if (auto bytes = a.seekData(kTagListItem)) {
                TDXTLV element(*bytes);
                trade = TDXData::initWithTlv<TDXDataTradeInfo>(&element);
            }
        }
        block(trade, e);
    });
}

void TDXLAPIWallet::walletOrder(uint64_t receiver, uint32_t amount, uint32_t discountPrice,
                                bool isShare, OrderBlock block) {
    auto t = request(_Cmd_Weel_Cash_SetOrder);
    t->addTagWithInt(kTagOrderKind, kOrderKindFish);
    t->addTagWithLargeInt(kTagOrderPlayer, receiver);
    t->addTagWithInt(kTagCount, amount);
    if (discountPrice) t->addTagWithInt(kTagDiscount, discountPrice);
    t->addTagWithByte(kTagShare, isShare ? 1 : 0);
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (!block) return;
        uint64_t order = 0;
        if (e->succeed()) order = answerOf(e).seekLargeInt(kTagOrderNo);
        block(order, e);
    });
}

void TDXLAPIWallet::wallletPassWordValidate(const std::string& passWd, TDXResultBlock block) {
    auto t = request(_Cmd_Weel_Payment_ValidatePasswd);
    t->addTagWithString(kTagPassword, passWd);
    postPlain(t, std::move(block));
}

void TDXLAPIWallet::walletGestureIsOpen(uint8_t mode, GestureOpenBlock block) {
    auto t = request(_Cmd_Weel_Payment_GesturePasswd);
    t->addTagWithInt(kTagGestureOp, kGestureQuery);
    t->addTagWithInt(kTagMode, mode);
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed()) {
            block(false, false, e);
            return;
        }
        TDXTLV a = answerOf(e);
        block(a.seekByte(kTagGestureOn) != 0, a.seekInt(kTagFlag) != 0, e);
    });
}

void TDXLAPIWallet::walletValidateGesture(const std::string& gesture, GestureCheckBlock block) {
    auto t = request(_Cmd_Weel_Payment_GesturePasswd);
    t->addTagWithInt(kTagGestureOp, kGestureCheck);
    t->addTagWithString(kTagPassword, gesture);
    t->addTagWithInt(kTagFlag, 0);
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (!block) return;
        // The tries and the lock time matter most on a refusal.
        TDXTLV a = answerOf(e);
        block(a.seekInt(kTagCount), a.seekInt(kTagLockTime), a.seekInt(kTagFlag) != 0, e);
    });
}

void TDXLAPIWallet::walletGesture(uint32_t operation, const std::string& oldPw,
                                  const std::string& newPw, GestureBlock block) {
    auto t = request(_Cmd_Weel_Payment_GesturePasswd);
    t->addTagWithInt(kTagGestureOp, operation);
    if (operation != kGestureOff) t->addTagWithString(kTagPassword, oldPw);
    if (operation == kGestureChange) t->addTagWithString(kTagNewPassword, newPw);
    post(t, [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (block) block(answerOf(e).seekInt(kTagFlag) != 0, e);
    });
}

void TDXLAPIWallet::walletAuthImage(AuthImageBlock block) {
    auto t = request(_Cmd_Weel_Payment_GetFile);
    // The image answer keeps the engine's own status: no partner rule applies to it.
    cmdPost(t, TDXClientEnv::mainQueue(), [block = std::move(block)](const TDXDataErrorPtr& e) {
        if (!block) return;
        if (!e->succeed()) {
            block(std::nullopt, e);
            return;
        }
        std::vector<TDXAuthImagePtr> images;
        TDXTLV a = answerOf(e);
        for (bool ok = a.seekTag(kTagImage); ok; ok = a.nextTLV()) {
            TDXTLV element(a.currentValue());
            auto img = TDXData::init<TDXDataAuthImage>();
            std::string name = element.seekString(kTagFileName);
            if (name == "iczmFile") img->type = TDXDataAuthImage::kFront;
            if (name == "icfmFile") img->type = TDXDataAuthImage::kBack;
            if (name == "hczmFile") img->type = TDXDataAuthImage::kInHand;
            if (auto bytes = element.seekData(kTagFile); bytes && !bytes->empty())
                img->img = pf::UIImage::imageWithData(*bytes);
            images.push_back(img);
        }
        block(images, e);
    });
}
