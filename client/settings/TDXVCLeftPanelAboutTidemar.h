// The about page: the app's icon and running version, rows for the welcome pages, the version
// check (in-house builds), rating and customer service, and the agreement link with the legal
// notice. A tap on the icon opens the friendly links; five taps on the version line open the
// log list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/settings/TDXVCLeftPanelRoot.h"
#include "client/shell/pages/TDXVFeatureWindow.h"

class TDXDataCell;
class TDXDataVersion;

class TDXVCLeftPanelAboutTidemar : public TDXVCLeftPanelRoot, public TDXVFeatureWindowDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelAboutTidemar";
    static constexpr const char* kRowWelcome = "欢迎页";
    static constexpr const char* kRowVersion = "版本更新";
    static constexpr const char* kRowRate = "去评分";
    static constexpr const char* kRowFeedback = "意见反馈";
    static constexpr const char* kLatest = "已是最新版本";

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    std::shared_ptr<pf::UIView> tableHeaderView();
    std::shared_ptr<pf::UIView> tableFooterView();
    void setupEng();
    void updateUI();
    void checkNewVersion();
    void readAboutTidemar();
    void friendLike();
    void actionToLog();
    void featureWindowDidClosed(TDXVFeatureWindow& window) override;
    // What the prompt's choice does: 1 opens the download address, 2 ignores the version.
    void versionChosen(uint8_t choice);

    // The newest version's text once a newer one than the running version is known.
    std::string strVersion;
    std::vector<std::shared_ptr<TDXDataCell>> rows;
    std::shared_ptr<TDXVFeatureWindow> featureWindow;
    pf::UIButton* iconButton() const { return icon_.lock().get(); }
    pf::UILabel* versionLabel() const { return versionLine_.lock().get(); }

    int64_t numberOfRows(pf::UITableView&, int64_t) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 0; }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    std::shared_ptr<TDXVCLeftPanelAboutTidemar> me();
    std::weak_ptr<pf::UIButton> icon_;
    std::weak_ptr<pf::UILabel> versionLine_;
};
