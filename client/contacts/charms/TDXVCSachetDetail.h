// The charm detail with one friend ("鱼符详情"): both avatars either side of the relation badge,
// the heat value, the heat still needed, the links to the charms exchanged and the charms the
// friend shows, and, for a friend at heat 10 or more, the round button that gives a charm.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITableView.h"

class TDXRichTextView;

// The give-a-charm button: an image over a small title in a white circle.
class TDXVGrantBtn : public pf::UIButton {
public:
    static std::shared_ptr<TDXVGrantBtn> initWithFrame(const pf::CGRect& frame);
    void layoutSubviews() override;
};

class TDXVSachetDetailCell : public TDXTableViewCell {
public:
    using TDXTableViewCell::TDXTableViewCell;
    static std::shared_ptr<TDXVSachetDetailCell> initHeaderSection();
    void setupHeaderData(const TDXFriendPtr& aFriend);

    int8_t cellType = 0;
    pf::UIButton* btnYuyuan() const { return btnYuyuan_.lock().get(); }
    pf::UIImageView* imgVLeft() const { return imgVLeft_.lock().get(); }
    pf::UIImageView* imgVRight() const { return imgVRight_.lock().get(); }
    TDXRichTextView* txtVLeft() const { return txtVLeft_.lock().get(); }
    TDXRichTextView* txtVRight() const { return txtVRight_.lock().get(); }

private:
    void setupHeader();
    std::weak_ptr<pf::UIButton> btnYuyuan_;
    std::weak_ptr<pf::UIImageView> imgVLeft_, imgVRight_;
    std::weak_ptr<TDXRichTextView> txtVLeft_, txtVRight_;
};

class TDXVCSachetDetail : public TDXViewController,
                          public pf::UITableViewDataSource,
                          public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCSachetDetail";
    struct Row {
        std::string title, img;
    };
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void setTabFooter();
    void clickBtn();

    // Read while unset: an empty friend record carrying playerCode.
    TDXFriendPtr dataFriend();
    void setDataFriend(TDXFriendPtr f) { dataFriend_ = std::move(f); }
    // Read while 0: the friend record's code.
    uint64_t playerCode();
    void setPlayerCode(uint64_t code) { playerCode_ = code; }
    uint16_t heatValue();

    int64_t numberOfSections(pf::UITableView& tv) override { return 2; }
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    const std::vector<Row>& rows() const { return rows_; }
    pf::UITableView* tableView() const { return tableView_.lock().get(); }
    TDXVGrantBtn* btnGrant() const { return btnGrant_.lock().get(); }

private:
    bool isSelf();
    TDXFriendPtr dataFriend_;
    uint64_t playerCode_ = 0;
    std::vector<Row> rows_;
    std::weak_ptr<pf::UITableView> tableView_;
    std::weak_ptr<TDXVGrantBtn> btnGrant_;
};
