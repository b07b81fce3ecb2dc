// The daily diary book behind the diary session of the message tab: a head with the date, the
// weather, the join days and the day's fortune; the news of the user's issuer and related
// entities; and one harvest row. It loads once and keeps current from system messages and
// today's papers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/players/TDXPlayerRecords.h"
#include "client/core/TDXSmallRecords.h"
#include "client/feeds/centre/TDXDiaryCells.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/shell/TDXViewController.h"
#include "platform/base/notification.h"
#include "platform/ui/UITableView.h"

class TDXVCDiary : public TDXViewController,
                   public pf::UITableViewDataSource,
                   public pf::UITableViewDelegate,
                   public TDXTableViewCellDiaryGetDelegate {
public:
    static constexpr const char* kClassName = "TDXVCDiary";
    static void registerScreens();

    // Row titles; rows are told apart by them.
    static constexpr const char* kTitlePaper = "新鲜鱼报新鲜出~";
    static constexpr const char* kTitleMember = "新成员投入俺的怀抱~";
    static constexpr const char* kTitleScan = "今天我第一次扫了鱼票~";
    static constexpr const char* kTitleIssuer = "我的发行方,我的家~";
    static constexpr size_t kMaxNewsRows = 6;

    // One news row: a paper of the user's issuer or an entity, or an entity that joined,
    // was scanned or is the issuer.
    struct Row {
        std::string title;
        std::shared_ptr<TDXDataPaper> paper;         // paper rows
        std::shared_ptr<TDXDataFishRankEx> content;  // the other rows
        bool red = false;
        std::shared_ptr<TDXDataPaper> issuerPaper;  // the first-time issuer row only
    };

    // The diary session (read from aData when the message tab opened the screen).
    std::shared_ptr<TDXDataSession> session;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    // Loading.
    void methodUpdataPaper();
    void updataTableView();
    void methodUpDataDays(uint32_t days);
    void methodUpDataFortune();
    // Keeping current.
    void handlePaper(const std::shared_ptr<TDXDataPaper>& paper);
    void handleMessage(const pf::Notification& n);
    void updateMsg(const TDXMsg& msg);
    void viewLuckClick();

    // The fortune line of the omen values: strongest and weakest element, animal, sign.
    static std::string fortuneLine(const std::vector<uint32_t>& element,
                                   const std::vector<uint32_t>& zodiac,
                                   const std::vector<uint32_t>& solar);

    // Table.
    int64_t numberOfSections(pf::UITableView& tv) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override { return 36; }
    pf::CGFloat heightForFooter(pf::UITableView& tv, int64_t section) override { return 0.1; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    void diaryViewSealClick() override;
    void diaryTankImgClick() override;
    void diarylabDescClick() override;
    void diaryFishImgClick() override;

    // State, read by tests and the head.
    std::vector<Row> rows;
    std::vector<TDXDiarySeal> seals;
    std::vector<std::shared_ptr<TDXDataFishRankEx>> mArrImage;
    std::vector<uint32_t> mArrZodiac, mArrSolar, mArrElement, mArrSex;
    std::shared_ptr<TDXDataFishRankEx> defaultEntity;
    uint32_t fishRoomGet = 0, fishTankAdd = 0;
    bool isAdded = false;
    // Paper answers the refresh still waits for; never below 0.
    int32_t paperPullCount = 0;
    bool isLoading() const { return loading_; }

    pf::UITableView* tableview() const { return tableview_.lock().get(); }
    pf::UILabel* labJoinDate() const { return labJoinDate_.lock().get(); }
    pf::UILabel* labLuckDesc() const { return labLuckDesc_.lock().get(); }

private:
    std::shared_ptr<pf::UIView> tableviewHead();
    void setLoading(bool on);
    void paperAnswered();
    void askTodaysPaper(uint64_t code);
    std::weak_ptr<TDXVCDiary> me();

    std::weak_ptr<pf::UITableView> tableview_;
    std::weak_ptr<pf::UILabel> labJoinDate_, labLuckDesc_;
    std::weak_ptr<pf::UILabel> labCity_, labTemperature_;
    std::weak_ptr<pf::UIImageView> imgWeather_;
    std::vector<pf::ObserverToken> observers_;
    bool loading_ = false;
};
