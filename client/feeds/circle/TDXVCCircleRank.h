// The ranking pages: one ranking per horizontal page, the current ranking's name as the title
// button that opens a grid of all names. The friends' circle rankings load each page from the
// engine; a finished pond game's fishing rankings come inside its message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXPageScrollView.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITableView.h"

class TDXDataMsg;
class TDXDataRank;
class TDXDataPoolGameRank;
namespace pf {
class UIButton;
class UILabel;
}  // namespace pf

// The pager, title button, dim view and drop-down grid both ranking screens share.
class TDXVCCircleRankPager : public TDXViewController,
                             public TDXPageScrollViewDatasource,
                             public pf::UICollectionViewDataSource,
                             public pf::UICollectionViewDelegate {
public:
    static constexpr double kAnimation = 0.25;
    static constexpr double kMenuHidden = -235;

    void viewDidLoad() override;
    void cleanSelf() override;

    // The names and descriptions of the pages, in page order.
    virtual std::vector<std::string> titles() const = 0;
    virtual std::vector<std::string> descriptions() const = 0;
    // The page shown first.
    virtual int64_t firstPage() const = 0;
    virtual double menuHeight() const = 0;
    virtual int64_t numberOfMenuItems() const { return static_cast<int64_t>(titles().size()); }

    int64_t numberOfPage(TDXPageScrollView&) override {
        return static_cast<int64_t>(titles().size());
    }
    void pageScrollViewDidEndDecelerating(TDXPageScrollView& pager) override;
    int64_t numberOfItems(pf::UICollectionView&, int64_t) override { return numberOfMenuItems(); }
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;

    void showOrHideMenu();
    void tapClick(pf::UIGestureRecognizer& g);
    // The title button shows the name of the pager's current page.
    void updateTitle();
    bool isMenuOpen() const;

    std::weak_ptr<TDXPageScrollView> pageScrollView;
    std::weak_ptr<pf::UIView> blackView;
    std::weak_ptr<pf::UIView> dropMenu;
    std::weak_ptr<pf::UICollectionView> collectionView;
    std::weak_ptr<pf::UIButton> btnNav;

protected:
    virtual double titleWidth() const { return 130; }
    void setup();
};

// One page of the circle rankings: the description over at most ten ranked players.
class TDXVCircleRankView : public pf::UIView,
                           public pf::UITableViewDataSource,
                           public pf::UITableViewDelegate {
public:
    static std::shared_ptr<TDXVCircleRankView> initWithFrame(const pf::CGRect& frame);
    explicit TDXVCircleRankView(const pf::CGRect& frame) : pf::UIView(frame) {}

    // Shows the description (an empty one leaves the header as it was) and the picture switch.
    void updateTableView(const std::string& description, bool hideRightHead);
    // Asks for the ranking of rankType; only the answer to the latest request fills the rows,
    // so a view handed out again for another page never shows an older page's answer.
    void setupData();

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;

    uint8_t rankType = 0;
    int64_t curIndex = 0;
    std::vector<std::shared_ptr<TDXDataRank>> section1;
    bool isHideRightHead = false;
    std::weak_ptr<pf::UITableView> tableView;
    std::weak_ptr<pf::UIView> headerView;
    std::weak_ptr<pf::UILabel> lblSectionTitle;

private:
    void setup();
    uint64_t request_ = 0;
};

class TDXVCCircleRank : public TDXVCCircleRankPager {
public:
    static constexpr const char* kClassName = "TDXVCCircleRank";
    struct Kind {
        const char* name;
        const char* description;
        uint8_t rankType;
        bool showsRightPicture;
    };
    static const std::vector<Kind>& kinds();
    static std::string getNameByType(uint8_t rankType);
    // The page of a rank type; the first page for a type that is not one of the rankings.
    static int64_t pageOfType(uint8_t rankType);

    void setRankType(uint8_t type) { rankType = type; }
    void viewDidLoad() override;
    std::vector<std::string> titles() const override;
    std::vector<std::string> descriptions() const override;
    int64_t firstPage() const override { return pageOfType(rankType); }
    double menuHeight() const override { return 235; }
    std::shared_ptr<pf::UIView> viewForPage(TDXPageScrollView& pager, int64_t page) override;

    uint8_t rankType = 0;
};

// One page of the fishing rankings: the kind's entries, largest first.
class TDXVCCircleFishingRankView : public pf::UIView,
                                   public pf::UITableViewDataSource,
                                   public pf::UITableViewDelegate {
public:
    static std::shared_ptr<TDXVCCircleFishingRankView> initWithFrame(const pf::CGRect& frame);
    explicit TDXVCCircleFishingRankView(const pf::CGRect& frame) : pf::UIView(frame) {}

    // Keeps the list, sorts it by sum, largest first, and reloads.
    void setArray(std::vector<std::shared_ptr<TDXDataPoolGameRank>> entries);
    void setSectionTitle(const std::string& title);
    // The entries that name a player.
    int64_t getCount() const;

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override { return getCount(); }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 36; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;

    std::vector<std::shared_ptr<TDXDataPoolGameRank>> array;
    std::string sectionTitle;
    std::weak_ptr<pf::UITableView> tableView;

private:
    void setup();
    void reload();
};

class TDXVCCircleFishingRank : public TDXVCCircleRankPager {
public:
    static constexpr const char* kClassName = "TDXVCCircleFishingRank";
    static const std::vector<std::pair<const char*, const char*>>& kinds();

    void setMsg(std::shared_ptr<TDXDataMsg> m) { msg = std::move(m); }
    void viewDidLoad() override;
    std::vector<std::string> titles() const override;
    std::vector<std::string> descriptions() const override;
    int64_t firstPage() const override;
    double menuHeight() const override { return 100; }
    int64_t numberOfMenuItems() const override;
    std::shared_ptr<pf::UIView> viewForPage(TDXPageScrollView& pager, int64_t page) override;
    // The entries of a kind; empty for a kind the message carries no list for.
    std::vector<std::shared_ptr<TDXDataPoolGameRank>> entriesOf(int64_t page) const;

    std::shared_ptr<TDXDataMsg> msg;
    int64_t rankType = 0;
};
