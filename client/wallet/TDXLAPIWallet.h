// The wallet's command class: every wallet operation of the engine's wallet module (module 0x10)
// encoded as TLV, posted through the engine, and its answer turned into wallet records. A
// payment partner's failure inside an answer (0x1400, 0x1401) becomes the result's own status
// and text. Money commands and a successful real-name submission complete no earlier than 1.5 s
// after sending. Completions run on the main queue, get the result last and may be null.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXLAPI.h"
#include "client/wallet/TDXDataWallet.h"

class TDXLAPIWallet : public TDXLAPI {
public:
    static const char* className() { return "TDXLAPIWallet"; }
    static void cmdPost(const std::shared_ptr<TDXTLV>& tlv, TDXQueue q, TDXResultBlock b) {
        cmdPostAs(apiClassOf<TDXLAPIWallet>(), tlv, std::move(q), std::move(b));
    }
    // Makes a partner failure the result's status and text (in place); returns the wallet's
    // own display text for the result, "" when it has none.
    static std::optional<std::string> parseMoreError(TDXDataError& e);
    // "已设置过支付密码" for status 3074, else "".
    static std::string pareseSetPasswd(const TDXDataError& e);
    // Seconds a money command's completion waits at least after sending.
    static constexpr double kMinMoneySeconds = 1.5;

    using InitBlock = std::function<void(const TDXWalletInfoPtr&, const TDXWalletAuthPtr&,
                                         const TDXDataErrorPtr&)>;
    using FriendInfoBlock =
        std::function<void(bool opened, const std::string& cardNo, uint8_t authState,
                           const std::string& realName, const TDXDataErrorPtr&)>;
    using SmsBlock = std::function<void(const std::string& serialNo, const std::string& text,
                                        const TDXDataErrorPtr&)>;
    using TradeBlock = std::function<void(const TDXWalletTradePtr&, const TDXDataErrorPtr&)>;
    // Lists are unset (nullopt) on failure and possibly empty on success.
    using CardListBlock =
        std::function<void(const std::optional<TDXWalletCardList>&, const TDXDataErrorPtr&)>;
    using AreaListBlock = std::function<void(const std::optional<std::vector<TDXWalletAreaPtr>>&,
                                             const TDXDataErrorPtr&)>;
    using TradeListBlock = std::function<void(uint32_t countA, uint32_t countB, uint32_t total,
                                              const std::optional<std::vector<TDXTradeInfoPtr>>&,
                                              const TDXDataErrorPtr&)>;
    using TradeDetailBlock = std::function<void(const TDXTradeInfoPtr&, const TDXDataErrorPtr&)>;
    using OrderBlock = std::function<void(uint64_t orderNo, const TDXDataErrorPtr&)>;
    using GestureOpenBlock = std::function<void(bool gestureOn, bool flag, const TDXDataErrorPtr&)>;
    using GestureCheckBlock = std::function<void(uint32_t wrongTries, uint32_t lockTime, bool flag,
                                                 const TDXDataErrorPtr&)>;
    using GestureBlock = std::function<void(bool flag, const TDXDataErrorPtr&)>;
    using AuthImageBlock = std::function<void(const std::optional<std::vector<TDXAuthImagePtr>>&,
                                              const TDXDataErrorPtr&)>;

    // Wallet state and real-name record; mode 4 from the stored record when usable, 2 from the
    // server.
    static void walletInit(uint8_t mode, InitBlock block);
    static void walletGetFriendInfo(uint64_t playerCode, FriendInfoBlock block);
    // The old password is sent only when not empty (a first setting has none).
    static void walletSetPassWord(const std::string& oldPw, const std::string& newPw,
                                  TDXResultBlock block);
    static void walletForgetPassWord(const std::string& newPw, const std::string& waterNo,
                                     const std::string& verty, TDXResultBlock block);
    // "B01" (binding a card) sends the card and the password; any other purpose only itself.
    static void walletSmsCheck(const std::string& purpose, const std::string& passWd,
                               const TDXWalletCardPtr& bankInfo, SmsBlock block);
    static void walletBindBankCard(const std::string& passWd, const TDXWalletCardPtr& card,
                                   TDXResultBlock block);
    static void walletUnBindBankCard(const std::string& passWd, const TDXWalletCardPtr& card,
                                     TDXResultBlock block);
    static void walletRecharge(const std::string& passWd, const std::string& bankCardNo,
                               const std::string& bankName, int32_t amount, TradeBlock block);
    static void walletWithdraw(const std::string& passWd, const TDXWalletCardPtr& card,
                               int32_t amount, TradeBlock block);
    // An empty paying card number means the change balance; it and an empty bank name are left
    // out of the request.
    static void walletTransfer(const std::string& recevCardNo, const std::string& passWd,
                               const std::string& payBankCardNo, const std::string& bankName,
                               int32_t amount, uint64_t tidemarCode, const std::string& realName,
                               const std::string& des, TradeBlock block);
    static void walletConsume(const std::string& passWd, uint64_t order,
                              const std::string& payBankCardNo, const std::string& bankName,
                              int32_t amount, TradeBlock block);
    static void walletAuth(const TDXWalletAuthPtr& info, TDXResultBlock block);
    // Debit banks ("00"), or credit banks ("02") when `credit` is nonzero.
    static void walletBankList(long credit, CardListBlock block);
    static void walletBankBranchList(const std::string& provinceName, const std::string& cityName,
                                     const std::string& bankCode, const std::string& keyWord,
                                     CardListBlock block);
    // Provinces, or the cities of a province.
    static void walletArea(bool provinces, const std::string& areaCode, AreaListBlock block);
    static void walletBankCardList(uint8_t mode, CardListBlock block);
    // Kind 0 front of the certificate, 1 back, 2 held in the hand.
    static void walletUploadImg(const std::shared_ptr<pf::UIImage>& image, long kind,
                                TDXResultBlock block);
    static void walletTradeList(long page, TradeListBlock block);
    static void walletTradeDetail(const std::string& tradeNo, TradeDetailBlock block);
    static void walletOrder(uint64_t receiver, uint32_t amount, uint32_t discountPrice,
                            bool isShare, OrderBlock block);
    static void wallletPassWordValidate(const std::string& passWd, TDXResultBlock block);
    static void walletGestureIsOpen(uint8_t mode, GestureOpenBlock block);
    static void walletValidateGesture(const std::string& gesture, GestureCheckBlock block);
    // Operation 1 set (old = the new gesture), 3 change, 4 switch off (no passwords).
    static void walletGesture(uint32_t operation, const std::string& oldPw,
                              const std::string& newPw, GestureBlock block);
    static void walletAuthImage(AuthImageBlock block);
};
