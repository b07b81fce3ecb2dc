#include "client/messages/input/TDXFaceBoard.h"

#include <algorithm>
#include <map>

#include "client/core/TDXDataPlayer.h"
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXLModeBase.h"
#include "client/foundation/TDXLModeBase.inl"
#include "client/foundation/TDXLModeChatMore.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataSession.h"

const char* const kNotification_FaceBoardData_Changed = "Notification_FaceBoardData_Changed";

namespace {

constexpr double kTopArea = 25, kDotsHeight = 20;

// One board per type for the whole app.
std::map<int8_t, std::shared_ptr<TDXFaceBoard>>& slots() {
    static std::map<int8_t, std::shared_ptr<TDXFaceBoard>> s;
    return s;
}

template <class T>
std::optional<TDXChatMoreList> readAs(const std::string& path) {
    auto list = readModeList<T>(path);
    if (!list) return std::nullopt;
    return TDXChatMoreList(list->begin(), list->end());
}

// Hands what a board tells to the input bar that shows it.
class BarBoardDelegate : public TDXFaceBoardDelagate {
public:
    explicit BarBoardDelegate(std::weak_ptr<TDXVChatInput> bar) : bar_(std::move(bar)) {}
    void faceBoardItemClicked(const TDXChatMorePtr& mode) override {
        if (auto b = bar_.lock()) b->faceBoardItemClicked(mode);
    }
    bool faceBoardCanSendText() override {
        auto b = bar_.lock();
        return b && b->faceBoardCanSendText();
    }
    bool canSendTextAnswers() const override { return true; }
    void faceBoardOprWithType(int8_t type) override {
        if (auto b = bar_.lock()) b->faceBoardOprWithType(type);
    }

private:
    std::weak_ptr<TDXVChatInput> bar_;
};

}  // namespace

void TDXFaceBoard::installForInputBar() {
    TDXVChatInput::boardMaker() = [](int8_t type,
                                     TDXVChatInput& bar) -> std::shared_ptr<pf::UIView> {
        auto d = std::make_shared<BarBoardDelegate>(bar.sharedAs<TDXVChatInput>());
        auto board = faceBoardWithType(type, d, 0, bar.type(), bar.receiver, bar.isFamily);
        if (board) board->retainedDelegate = d;
        return board;
    };
}

TDXFaceBoardFishSource& TDXFaceBoard::fishSource() {
    static TDXFaceBoardFishSource s;
    return s;
}

std::shared_ptr<TDXLModeChatMoreFish> TDXFaceBoard::fishItem(uint32_t fishType,
                                                             const std::string& name,
                                                             uint32_t weight, uint32_t weightMax,
                                                             uint32_t version) {
    auto f = std::make_shared<TDXLModeChatMoreFish>();
    f->eType = 102;
    f->fishType = fishType;
    f->title = name;
    f->fishWeight = weight;
    f->fishWeightMax = weightMax;
    f->fishVersion = version;
    return f;
}

uint8_t TDXFaceBoard::roomTypeOf(const TDXData& receiver) {
    if (auto* s = dynamic_cast<const TDXDataSession*>(&receiver)) return s->roomType.value_or(0);
    return 0;
}

std::shared_ptr<TDXFaceBoard> TDXFaceBoard::faceBoardWithType(
    int8_t type, const std::shared_ptr<TDXFaceBoardDelagate>& target, double offsety,
    int64_t input) {
    return faceBoardWithType(type, target, offsety, input, nullptr, false);
}

std::shared_ptr<TDXFaceBoard> TDXFaceBoard::faceBoardWithType(
    int8_t type, const std::shared_ptr<TDXFaceBoardDelagate>& target, double offsety, int64_t input,
    const std::shared_ptr<TDXData>& receiver, bool isFamily) {
    if (type != 0 && type != 1 && type != 54 && type != 55 && type != 56) return nullptr;
    pf::CGRect frame(0, offsety, TDXBundle::mainScreenBounds().width, kHeight);
    auto& slot = slots()[type];
    auto reusable = [&] { return slot && slot->hasLoadedData() && !slot->hasChanged; };
    std::shared_ptr<TDXFaceBoard> board;
    auto make = [&](const std::shared_ptr<TDXData>& r, bool family) {
        auto mode = FileHelper::getModeWithChatExpType(type);
        if (slot) slot->dispose();
        slot = initWithFrame(frame, target, mode, input, r, family);
        return slot;
    };
    switch (type) {
        case 0:
            if (reusable()) {
                board = slot;
                board->setInputType(input);
            } else {
                board = make(nullptr, false);
            }
            break;
        case 1: {
            auto old = slot ? slot->receiver.lock() : nullptr;
            bool same = old && receiver && old->isEqual(receiver.get());
            board = same && reusable() ? slot : make(receiver, isFamily);
            break;
        }
        case 54:
            board = make(receiver, isFamily);
            break;
        default:
            board = reusable() ? slot : make(nullptr, false);
            break;
    }
    board->delegate = target;
    return board;
}

void TDXFaceBoard::cleanSelf() {
    slots().clear();
}

std::shared_ptr<TDXFaceBoard> TDXFaceBoard::initWithFrame(
    const pf::CGRect& frame, const std::shared_ptr<TDXFaceBoardDelagate>& target,
    const std::shared_ptr<TDXLModeChatMore>& mode, int64_t input,
    const std::shared_ptr<TDXData>& receiver, bool isFamily) {
    auto b = std::make_shared<TDXFaceBoard>(frame);
    b->delegate = target;
    b->mode_ = mode ? mode : std::make_shared<TDXLModeChatMore>();
    b->inputType_ = input;
    b->receiver = receiver;
    b->isFamily = isFamily;
    switch (b->mode_->eType) {
        case 0:
        case 56:
            b->subClassType_ = ReadClass::Sub;
            break;
        case 54:
        case 55:
            b->subClassType_ = ReadClass::Fish;
            break;
        default:
            b->subClassType_ = ReadClass::More;
    }
    b->player_ = std::dynamic_pointer_cast<TDXDataPlayer>(receiver);
    b->hasRoom_ = receiver && !b->player_;
    b->roomType_ = b->hasRoom_ ? roomTypeOf(*receiver) : 0;
    b->setUserInteractionEnabled(true);
    b->setupUI();
    b->setupData();
    return b;
}

TDXFaceBoard::TDXFaceBoard(const pf::CGRect& frame) : pf::UIView(frame) {}

TDXFaceBoard::~TDXFaceBoard() {
    if (observer_) pf::NotificationCenter::defaultCenter().removeObserver(observer_);
}

int8_t TDXFaceBoard::boardType() const {
    return mode_ ? mode_->eType : -1;
}

bool TDXFaceBoard::hasTabStrip() const {
    int8_t t = boardType();
    return t != 1 && t != 55 && t != 56;
}

bool TDXFaceBoard::delegateAnswersCanSend() const {
    auto d = delegate.lock();
    return d && d->canSendTextAnswers();
}

void TDXFaceBoard::setupUI() {
    auto& theme = TDXThemeConfig::sharedInstance();
    double w = TDXBundle::mainScreenBounds().width;
    setBackgroundColor(pf::UIColor::whiteColor());
    bool strip = hasTabStrip();
    double top = 0;
    if (strip) {
        auto line =
            std::make_shared<pf::UIView>(pf::CGRect(w / 4, 12.5, w / 2, theme.height_Separate()));
        line->setBackgroundColor(theme.color_Separate());
        addSubview(line);
        chrome_.push_back(line);
        labDesc_ = std::make_shared<pf::UILabel>(pf::CGRect(3 * w / 8, 0, w / 4, kTopArea));
        labDesc_->setBackgroundColor(theme.color_ffffff());
        labDesc_->setTextAlignment(pf::NSTextAlignment::Center);
        labDesc_->setTextColor(theme.color_Content());
        labDesc_->setFont(theme.font_Text());
        addSubview(labDesc_);
        top = kTopArea;
    }
    double pagerH = kHeight - top - kDotsHeight - (strip ? TDXFaceBoardController::kHeight : 0);
    pager_ = TDXPageScrollView::initWithFrame(pf::CGRect(0, top, w, pagerH));
    pager_->setBackgroundColor(pf::UIColor::clearColor());
    pager_->datasource =
        std::static_pointer_cast<TDXPageScrollViewDatasource>(sharedAs<TDXFaceBoard>());
    addSubview(pager_);

    dots_ = std::make_shared<TDXPageControl>(pf::CGRect(0, top + pagerH, w, kDotsHeight));
    dots_->hidesForSinglePage = true;
    dots_->colorNor = theme.color_Separate();
    dots_->colorSel = theme.color_Content();
    std::weak_ptr<TDXFaceBoard> self = sharedAs<TDXFaceBoard>();
    dots_->addAction(pf::UIControlEventTouchUpInside, [self](pf::UIControl&) {
        if (auto me = self.lock()) me->pageControlClicked();
    });
    addSubview(dots_);

    if (strip) {
        controller_ = TDXFaceBoardController::initWithOffsetY(
            top + pagerH + kDotsHeight,
            std::static_pointer_cast<TDXFaceBoardControllerDelegate>(sharedAs<TDXFaceBoard>()));
        addSubview(controller_);
    }
    if (!observer_) {
        observer_ = pf::NotificationCenter::defaultCenter().addObserver(
            kNotification_FaceBoardData_Changed, nullptr, [self](const pf::Notification& n) {
                if (auto me = self.lock()) me->faceBoardChanged(n);
            });
    }
}

void TDXFaceBoard::dispose() {
    for (auto& v : chrome_) v->removeFromSuperview();
    chrome_.clear();
    for (pf::UIView* v :
         {static_cast<pf::UIView*>(pager_.get()), static_cast<pf::UIView*>(controller_.get()),
          static_cast<pf::UIView*>(dots_.get()), static_cast<pf::UIView*>(labDesc_.get())})
        if (v) v->removeFromSuperview();
    pager_.reset();
    controller_.reset();
    dots_.reset();
    labDesc_.reset();
    current_.reset();
    mArrPage_.clear();
    mArrItem_.clear();
    mArrPulled_.clear();
    ++pass_;  // answers of the pass under way now fall on nothing
    if (observer_) pf::NotificationCenter::defaultCenter().removeObserver(observer_);
    observer_ = 0;
}

void TDXFaceBoard::setInputType(int64_t input) {
    if (input == inputType_) return;
    inputType_ = input;
    dispose();
    setupUI();
    setupData();
}

void TDXFaceBoard::inputTextChanged(bool) {
    if (boardType() != 0 || !delegateAnswersCanSend() || !controller_) return;
    auto d = delegate.lock();
    bool emoji = current_ && current_->mode && current_->mode->fileName == "Tidemar";
    controller_->sendStatusChanged(d->faceBoardCanSendText(), !emoji);
}

// ---- pages ----

int64_t TDXFaceBoard::numberOfPage(TDXPageScrollView&) {
    return int64_t(mArrPage_.size());
}

std::shared_ptr<pf::UIView> TDXFaceBoard::viewForPage(TDXPageScrollView& pager, int64_t page) {
    auto view = pager.dequeueReusableView<TDXFaceBoardPage>();
    if (!view) {
        view = TDXFaceBoardPage::initWithFrame(
            pager.bounds(),
            std::static_pointer_cast<TDXFaceBoardPageDelegate>(sharedAs<TDXFaceBoard>()));
    }
    auto at = [&](int64_t i) -> TDXFaceBoardConfigPtr {
        return i >= 0 && i < int64_t(mArrItem_.size()) ? mArrItem_[size_t(i)] : nullptr;
    };
    auto cur = at(curTypeIndex_);
    int64_t start = cur ? cur->start : 0, end = cur ? cur->end : 0;
    TDXChatMoreList items;
    if (page >= 0 && page < int64_t(mArrPage_.size())) items = mArrPage_[size_t(page)];
    TDXFaceBoardConfigPtr owner = cur;
    if (page < start || page > end)
        owner = at(start > page ? curTypeIndex_ - 1 : curTypeIndex_ + 1);
    view->updateWithArray(items, owner ? owner->mode : nullptr);
    return view;
}

void TDXFaceBoard::pageChangeToIndex(TDXPageScrollView&, int64_t page) {
    updateCurrentPageConfig(page);
}

void TDXFaceBoard::updateCurrentPageConfig(int64_t page) {
    if (mArrItem_.empty()) {
        pageChanged(page);
        return;
    }
    auto it = std::find_if(mArrItem_.begin(), mArrItem_.end(),
                           [page](const auto& c) { return c->start <= page && page <= c->end; });
    if (it == mArrItem_.end()) return;
    auto config = *it;
    curTypePageCount_ = config->pageCount;
    curTypeIndex_ = int64_t(it - mArrItem_.begin());
    config->curIndex = page - config->start;
    current_ = config;
    if (dots_) dots_->setNumberOfPages(config->pageCount);
    pageChanged(page - config->start);
    if (controller_) controller_->jumpToSubMode(config);
    if (delegateAnswersCanSend()) inputTextChanged(true);
    if (labDesc_) labDesc_->setText(config->mode ? config->mode->title : std::string());
}

void TDXFaceBoard::pageChanged(int64_t index) {
    curTypePageIndex_ = index;
    if (dots_) dots_->setCurrentPage(index);
}

void TDXFaceBoard::pageControlClicked() {
    if (!pager_ || !dots_) return;
    int64_t start = current_ ? current_->start : 0;
    pager_->setCurrentPage(start + dots_->currentPage());
}

void TDXFaceBoard::fbcItemClicked(const TDXFaceBoardConfigPtr& config) {
    if (!config || !pager_) return;
    if (boardType() == 0 && delegateAnswersCanSend() && controller_) {
        bool emoji = config->mode && config->mode->fileName == "Tidemar";
        controller_->sendStatusChanged(delegate.lock()->faceBoardCanSendText(), !emoji);
    }
    pager_->setCurrentPage(config->start + config->curIndex);
}

void TDXFaceBoard::fbcOprWithType(int8_t type) {
    if (auto d = delegate.lock()) d->faceBoardOprWithType(type);
}

void TDXFaceBoard::pageItemClicked(const TDXChatMorePtr& mode) {
    if (!mode) return;
    if (boardType() == 55) mode->eType = 103;
    if (auto d = delegate.lock()) d->faceBoardItemClicked(mode);
}

void TDXFaceBoard::faceBoardChanged(const pf::Notification& note) {
    const int8_t* type = note.info<int8_t>("Type");
    if (!type || *type != boardType()) return;
    if (*type == 54) {
        setupData();
    } else if (*type == 0 || *type == 1 || *type == 56) {
        auto it = slots().find(*type);
        if (it != slots().end() && it->second) {
            auto cached = it->second;
            slots().erase(it);
            cached->dispose();
        }
    }
}

// ---- data ----

std::optional<TDXChatMoreList> TDXFaceBoard::readList(const std::string& path, ReadClass cls) {
    if (path.empty()) return std::nullopt;
    switch (cls) {
        case ReadClass::Sub:
            return readAs<TDXLModeChatMoreSub>(path);
        case ReadClass::Animate:
            return readAs<TDXLModeChatMoreAnimate>(path);
        case ReadClass::Fish:
            return readAs<TDXLModeChatMoreFish>(path);
        case ReadClass::More:
            break;
    }
    return readAs<TDXLModeChatMore>(path);
}

int64_t TDXFaceBoard::getPageCount(const TDXChatMoreList& items) {
    if (items.empty()) {
        mArrPage_.emplace_back();
        return 1;
    }
    int64_t rows = 1, columns = 1;
    TDXFaceBoardPage::getPageRowColumnWithType(items.front() ? items.front()->eType : 0,
                                               [&](int64_t r, int64_t c) {
                                                   rows = r;
                                                   columns = c;
                                               });
    size_t per = size_t(rows * columns);
    for (size_t i = 0; i < items.size(); i += per)
        mArrPage_.emplace_back(items.begin() + long(i),
                               items.begin() + long(std::min(items.size(), i + per)));
    return int64_t((items.size() + per - 1) / per);
}

TDXChatMoreList TDXFaceBoard::filterMore(TDXChatMoreList list) const {
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    bool hidePath = issuer && issuer->hideChatPath, hideSence = issuer && issuer->hideChatSence;
    bool hideFish = issuer && issuer->hideChatFish, hideGame = issuer && issuer->hideChatGame;
    bool room = hasRoom_, player = player_ != nullptr;
    std::erase_if(list, [&](const TDXChatMorePtr& m) {
        if (!m || m->isHide) return true;
        int8_t k = m->eType;
        if (k == 56 && room && roomType_ == 7) return true;
        if (k == 58 && hidePath && room && roomType_ != 7) return true;
        if (player && (k == 57 || k == 55 || k == 56 || k == 58)) return true;
        if (player && isFamily && (k == 54 || k == 51 || k == 52 || k == 53)) return true;
        if (k == 57) return true;
        if (k == 55 && hideSence) return true;
        if (k == 54 && hideFish) return true;
        if (k == 56 && hideGame) return true;
        return false;
    });
    return list;
}

void TDXFaceBoard::setupData() {
    if (boardType() == 54) {
        setupFish();
        return;
    }
    auto list = readList(mode_->fileNameConfig_Full(), subClassType_);
    if (!list || list->empty()) return;
    mArrItem_.clear();
    mArrPage_.clear();
    current_.reset();
    curTypeIndex_ = 0;
    if (hasTabStrip()) {
        std::string animit = TDXBundle::localizedString("strExpAnimit", "Localizable_Mirel");
        int64_t s = 0;
        for (const auto& entry : *list) {
            if (!entry || entry->isHide) continue;
            ReadClass cls = entry->eType == 54   ? ReadClass::Fish
                            : entry->eType == 10 ? ReadClass::Animate
                                                 : subClassType_;
            if (entry->eType == 10 && inputType_ != 1 && inputType_ != 4 && entry->title == animit)
                continue;
            TDXChatMoreList items;
            if (auto sub = readList(entry->fileNameConfig_Full(), cls))
                for (auto& i : *sub)
                    if (i && !i->isHide) items.push_back(i);
            int64_t n = getPageCount(items);
            auto c = std::make_shared<TDXFaceBoardPageConfig>();
            c->mode = entry;
            c->pageCount = n;
            c->start = s;
            c->end = s + n - 1;
            mArrItem_.push_back(c);
            s += n;
        }
    } else {
        TDXChatMoreList items = boardType() == 1 ? filterMore(*list) : *list;
        int64_t n = getPageCount(items);
        dots_->setNumberOfPages(n);
    }
    pager_->reloadData();
    if (hasTabStrip()) {
        controller_->updateWithMode(mode_, mArrItem_);
        if (!mArrItem_.empty()) fbcItemClicked(mArrItem_.front());
    } else {
        pager_->setCurrentPage(0);
    }
}

void TDXFaceBoard::setupFish() {
    mArrItem_.clear();
    mArrPage_.clear();
    current_.reset();
    mArrPulled_.clear();
    int64_t pass = ++pass_;
    auto list = readList(mode_->fileNameConfig_Full(), ReadClass::Fish);
    if (!list || list->empty()) return;
    outstanding_ = int64_t(list->size());
    std::weak_ptr<TDXFaceBoard> self = sharedAs<TDXFaceBoard>();
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    // Answers may come at once (a stored list) or much later; the build waits for the pass's
    // set-up to end as well as for every category.
    pulling_ = true;
    for (const auto& e : *list) {
        auto entry = std::dynamic_pointer_cast<TDXLModeChatMoreFish>(e);
        if (!entry || ((entry->fishType != 1001) && (!hasRoom_))) {
            --outstanding_;
            continue;
        }
        size_t idx = mArrPulled_.size();
        mArrPulled_.push_back({entry, std::nullopt, false});
        auto answer = [self, pass, idx](std::optional<TDXFaceBoardFishSource::Items> items,
                                        bool succeed, bool keepEmpty) {
            auto me = self.lock();
            if (!me || pass != me->pass_ || idx >= me->mArrPulled_.size()) return;
            auto& p = me->mArrPulled_[idx];
            // Each category counts once; a later answer only replaces its items.
            if (!p.counted) {
                p.counted = true;
                --me->outstanding_;
            }
            if (succeed && items && (keepEmpty || !items->empty()))
                p.sub = TDXChatMoreList(items->begin(), items->end());
            me->pullFinish(pass);
        };
        auto& src = fishSource();
        switch (entry->fishType) {
            case 1001:
                if (src.favourites)
                    src.favourites([answer](auto items, bool ok) { answer(items, ok, false); });
                else
                    answer(std::nullopt, false, false);
                break;
            case 1002:
                if (issuer && issuer->hideCate)
                    answer(std::nullopt, false, true);
                else if (src.cateFood)
                    src.cateFood([answer](auto items, bool ok) { answer(items, ok, true); });
                else
                    answer(std::nullopt, false, true);
                break;
            default:
                // Customer fish, and kinds the board does not know, finish at once without items.
                answer(std::nullopt, false, false);
                break;
        }
    }
    pulling_ = false;
    pullFinish(pass);
}

void TDXFaceBoard::pullFinish(int64_t pass) {
    if (pass != pass_ || pulling_ || outstanding_ != 0) return;
    mArrItem_.clear();
    mArrPage_.clear();
    current_.reset();
    curTypeIndex_ = 0;
    int64_t s = 0;
    for (auto& p : mArrPulled_) {
        if (!p.sub) continue;
        int64_t n = getPageCount(*p.sub);
        auto c = std::make_shared<TDXFaceBoardPageConfig>();
        c->mode = p.main;
        c->pageCount = n;
        c->start = s;
        c->end = s + n - 1;
        mArrItem_.push_back(c);
        s += n;
    }
    if (!pager_) return;
    pager_->reloadData();
    controller_->updateWithMode(mode_, mArrItem_);
    if (!mArrItem_.empty()) fbcItemClicked(mArrItem_.front());
}
