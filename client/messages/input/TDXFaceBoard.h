// The panel that takes the keyboard's place under a text input: the emoji board with its sticker
// packs (type 0), the "more" panel (1), the fish-sticker board (54), the scene board (55) and the
// game board (56). One board per type is kept for the whole app and reused while it stays valid.
// The board pages across its categories and tells its delegate what was chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/messages/input/TDXFaceBoardController.h"
#include "client/messages/input/TDXFaceBoardPage.h"
#include "client/messages/input/TDXVChatInput.h"
#include "client/widgets/TDXPageControl.h"
#include "client/widgets/TDXPageScrollView.h"
#include "platform/base/notification.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

class TDXData;
class TDXDataPlayer;
class TDXLModeChatMoreFish;

extern const char* const kNotification_FaceBoardData_Changed;  // user info "Type": int8_t

class TDXFaceBoardDelagate {
public:
    virtual ~TDXFaceBoardDelagate() = default;
    // A scene entry arrives with eType 103.
    virtual void faceBoardItemClicked(const TDXChatMorePtr& mode) = 0;
    // Asked only when the delegate answers it (canSendTextAnswers() true).
    virtual bool faceBoardCanSendText() { return false; }
    virtual bool canSendTextAnswers() const { return false; }
    // 0 send the typed text (emoji board); 1 open the sticker library settings (fish board).
    virtual void faceBoardOprWithType(int8_t type) {}
};

// Where the fish-sticker board gets the fish of its categories. Each request's completion may
// run more than once (the stored list first, then the server's); `succeed` false, or no list,
// leaves the category out.
struct TDXFaceBoardFishSource {
    using Items = std::vector<std::shared_ptr<TDXLModeChatMoreFish>>;
    using Done = std::function<void(std::optional<Items> items, bool succeed)>;
    std::function<void(Done)> favourites;  // the user's favourite fish
    std::function<void(Done)> cateFood;    // the catering game's fish
};

class TDXFaceBoard : public pf::UIView,
                     public TDXChatInputBoard,
                     public TDXPageScrollViewDatasource,
                     public TDXFaceBoardControllerDelegate,
                     public TDXFaceBoardPageDelegate {
public:
    static constexpr double kHeight = 216;

    // The board of a type, reused or new; nullptr for a type without a board.
    static std::shared_ptr<TDXFaceBoard> faceBoardWithType(
        int8_t type, const std::shared_ptr<TDXFaceBoardDelagate>& target, double offsety,
        int64_t input, const std::shared_ptr<TDXData>& receiver, bool isFamily);
    static std::shared_ptr<TDXFaceBoard> faceBoardWithType(
        int8_t type, const std::shared_ptr<TDXFaceBoardDelagate>& target, double offsety,
        int64_t input);
    // Releases the cached boards (boards still shown elsewhere live on with their owners).
    static void cleanSelf();
    // Makes the input bar's boards these boards, with the bar as their delegate.
    static void installForInputBar();
    // The fish lists of every fish-sticker board; unset requests count as failed.
    static TDXFaceBoardFishSource& fishSource();
    // A fish sticker item (kind 102) of a fish record.
    static std::shared_ptr<TDXLModeChatMoreFish> fishItem(uint32_t fishType,
                                                          const std::string& name, uint32_t weight,
                                                          uint32_t weightMax = 0,
                                                          uint32_t version = 0);

    static std::shared_ptr<TDXFaceBoard> initWithFrame(
        const pf::CGRect& frame, const std::shared_ptr<TDXFaceBoardDelagate>& target,
        const std::shared_ptr<TDXLModeChatMore>& mode, int64_t input,
        const std::shared_ptr<TDXData>& receiver, bool isFamily);
    explicit TDXFaceBoard(const pf::CGRect& frame);
    ~TDXFaceBoard() override;

    void setInputType(int64_t input);
    int64_t inputType() const { return inputType_; }
    bool hasLoadedData() const { return !mArrPage_.empty(); }
    void dispose();
    void updateBoardWithMode(const std::shared_ptr<TDXLModeChatMore>&) {}
    // The owner's text changed.
    void inputTextChanged(bool changed) override;

    // Pager data source.
    int64_t numberOfPage(TDXPageScrollView& pager) override;
    std::shared_ptr<pf::UIView> viewForPage(TDXPageScrollView& pager, int64_t page) override;
    void pageChangeToIndex(TDXPageScrollView& pager, int64_t page) override;
    // Tab strip.
    void fbcItemClicked(const TDXFaceBoardConfigPtr& config) override;
    void fbcOprWithType(int8_t type) override;
    // Pages.
    void pageItemClicked(const TDXChatMorePtr& mode) override;
    void pageControlClicked();
    void faceBoardChanged(const pf::Notification& note);

    std::weak_ptr<TDXFaceBoardDelagate> delegate;
    // A delegate the board keeps alive, for owners that are not delegates themselves.
    std::shared_ptr<TDXFaceBoardDelagate> retainedDelegate;
    std::weak_ptr<TDXData> receiver;
    bool isFamily = false;
    bool hasChanged = false;
    const std::shared_ptr<TDXLModeChatMore>& mode() const { return mode_; }
    int8_t boardType() const;

    TDXFaceBoardController* viewBoardController() const { return controller_.get(); }
    TDXPageScrollView* viewPageScroll() const { return pager_.get(); }
    TDXPageControl* viewPageControl() const { return dots_.get(); }
    pf::UILabel* labDesc() const { return labDesc_.get(); }
    const std::vector<TDXChatMoreList>& mArrPage() const { return mArrPage_; }
    const std::vector<TDXFaceBoardConfigPtr>& mArrItem() const { return mArrItem_; }
    const TDXFaceBoardConfigPtr& dicCurentPageData() const { return current_; }
    int64_t curTypeIndex() const { return curTypeIndex_; }
    int64_t curTypePageCount() const { return curTypePageCount_; }
    int64_t curTypePageIndex() const { return curTypePageIndex_; }

    // The type of a room receiver as far as the board can tell (0 when unknown).
    static uint8_t roomTypeOf(const TDXData& receiver);

private:
    enum class ReadClass { More, Sub, Animate, Fish };

    void setupUI();
    void setupData();
    void setupFish();
    void pullFinish(int64_t pass);
    int64_t getPageCount(const TDXChatMoreList& items);
    void updateCurrentPageConfig(int64_t page);
    void pageChanged(int64_t index);
    bool hasTabStrip() const;
    TDXChatMoreList filterMore(TDXChatMoreList list) const;
    static std::optional<TDXChatMoreList> readList(const std::string& path, ReadClass cls);
    bool delegateAnswersCanSend() const;

    // One fish category being loaded: its entry, its items once answered, and whether its first
    // answer has been counted.
    struct Pulled {
        std::shared_ptr<TDXLModeChatMoreFish> main;
        std::optional<TDXChatMoreList> sub;
        bool counted = false;
    };

    std::shared_ptr<TDXLModeChatMore> mode_;
    ReadClass subClassType_ = ReadClass::More;
    int64_t inputType_ = 0;
    std::shared_ptr<TDXDataPlayer> player_;
    bool hasRoom_ = false;
    uint8_t roomType_ = 0;

    std::shared_ptr<TDXFaceBoardController> controller_;
    std::shared_ptr<TDXPageScrollView> pager_;
    std::shared_ptr<TDXPageControl> dots_;
    std::shared_ptr<pf::UILabel> labDesc_;
    std::vector<std::shared_ptr<pf::UIView>> chrome_;

    std::vector<TDXChatMoreList> mArrPage_;
    std::vector<TDXFaceBoardConfigPtr> mArrItem_;
    TDXFaceBoardConfigPtr current_;
    int64_t curTypeIndex_ = 0, curTypePageCount_ = 0, curTypePageIndex_ = 0;
    std::vector<Pulled> mArrPulled_;
    int64_t outstanding_ = 0;
    int64_t pass_ = 0;
    bool pulling_ = false;
    pf::ObserverToken observer_ = 0;
};
