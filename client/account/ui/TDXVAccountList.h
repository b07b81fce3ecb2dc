// The older login screen's full-screen list of the logins saved on the device: rows fly in from
// the right over a blurred picture of the screen; a row is chosen, or deleted with its saved
// login, and a tap beside the rows or a left swipe closes the list.
#pragma once

#include <memory>
#include <vector>

#include "client/foundation/TDXDataAccount.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

class TDXVAccountListCell;

class TDXVAccountListCellDelegate {
public:
    virtual ~TDXVAccountListCellDelegate() = default;
    virtual void cellBtnClickedToDeleteAccount(TDXVAccountListCell& cell) {}
    virtual void cellClickedToSeleteAccount(TDXVAccountListCell& cell) {}
};

class TDXVAccountListCell : public pf::UITableViewCell {
public:
    static constexpr double kHeight = 70;
    static std::shared_ptr<TDXVAccountListCell> cellWithReuseIdentifier(const std::string& id);
    explicit TDXVAccountListCell(const std::string& id);

    void setupData(const std::shared_ptr<TDXDataAccount>& account);
    void resetFrameStatus();
    void startAnimationDelay(double delay);
    void stopAnimation(double seconds);
    void deleteAnimation(double seconds, std::function<void()> complete);
    // The avatar's frame in window coordinates.
    pf::CGRect getIconFrame() const;

    std::weak_ptr<TDXVAccountListCellDelegate> delegate;
    const std::shared_ptr<TDXDataAccount>& modeAccount() const { return account_; }
    pf::UIView* viewBg() const { return viewBg_.get(); }
    pf::UIButton* btnDelete() const { return btnDelete_.get(); }
    pf::UILabel* labAccount() const { return labAccount_.get(); }

private:
    void build();
    std::shared_ptr<TDXDataAccount> account_;
    std::shared_ptr<pf::UIView> viewBg_;
    std::shared_ptr<pf::UIImageView> imgVIcon_;
    std::shared_ptr<pf::UILabel> labAccount_;
    std::shared_ptr<pf::UIButton> btnDelete_;
};

class TDXVAccountListDelegate {
public:
    virtual ~TDXVAccountListDelegate() = default;
    virtual void accountListDidSelectAccount(const std::shared_ptr<TDXDataAccount>& account,
                                             pf::CGRect iconFrame) {}
    virtual void accountListDidDeleteAccount(const std::shared_ptr<TDXDataAccount>& account) {}
    virtual void accountListDidDisappear() {}
};

class TDXVAccountList : public pf::UIView,
                        public pf::UITableViewDataSource,
                        public pf::UITableViewDelegate,
                        public TDXVAccountListCellDelegate {
public:
    static constexpr double kStrip = 70;
    static std::shared_ptr<TDXVAccountList> initWithFrame(const pf::CGRect& frame);
    ~TDXVAccountList() override;

    void setupData(const std::vector<std::shared_ptr<TDXDataAccount>>& accounts);
    void setImgBlurBg(std::shared_ptr<pf::UIImage> image);
    void reloadTableView();
    void layoutHeaderAndFooter();
    void didAppearWithAnimation();
    void didDisAppearWithAniamtion();
    static std::shared_ptr<pf::UIImage> cutImageFromImage(const pf::UIImage& image,
                                                          const pf::CGRect& range);
    // Fades the picture out towards its bottom edge (false) or its top edge (true).
    static std::shared_ptr<pf::UIImage> imageAddAlphaGradientEffect(const pf::UIImage& image,
                                                                    bool down);

    std::weak_ptr<TDXVAccountListDelegate> delegate;
    const std::vector<std::shared_ptr<TDXDataAccount>>& mArrAccountList() const {
        return accounts_;
    }
    pf::UITableView* tableView() const { return tableView_.get(); }
    pf::UIImageView* imgVHeader() const { return imgVHeader_.get(); }
    pf::UIImageView* imgVFooter() const { return imgVFooter_.get(); }
    pf::UIImageView* imgVBlurBg() const { return imgVBlurBg_.get(); }

    // UIView.
    void willMoveToSuperview(pf::UIView* newSuperview) override;
    // Table.
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override {
        return TDXVAccountListCell::kHeight;
    }
    // Rows.
    void cellBtnClickedToDeleteAccount(TDXVAccountListCell& cell) override;
    void cellClickedToSeleteAccount(TDXVAccountListCell& cell) override;

private:
    void build();
    std::vector<TDXVAccountListCell*> visibleCells() const;

    std::vector<std::shared_ptr<TDXDataAccount>> accounts_;
    std::shared_ptr<pf::UIImage> imgBlurBg_;
    std::shared_ptr<pf::UITableView> tableView_;
    std::shared_ptr<pf::UIImageView> imgVBlurBg_, imgVHeader_, imgVFooter_;
    bool closing_ = false;
};
