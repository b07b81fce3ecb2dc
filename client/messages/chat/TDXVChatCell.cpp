#include "client/messages/chat/TDXVChatCell.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXBoardMedia.h"
#include "client/messages/chat/TDXBoardPlayer.h"
#include "client/messages/chat/TDXBoardRoom.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UITableView.h"

using namespace TDXChatMetrics;

namespace {

template <class T>
TDXBoardClass boardClassOf(const char* name) {
    return {
        name, &T::needHeightForBoard, &T::needWidthForBoard,
        [](const pf::CGRect& frame, const std::shared_ptr<TDXBoardBaseDelegate>& target,
           const TDXMsg& m, const std::shared_ptr<TDXData>& r) -> std::shared_ptr<TDXBoardBase> {
            return TDXBoardBase::initWithFrame<T>(frame, target, m, r);
        }};
}

}  // namespace

std::shared_ptr<TDXVChatCell> TDXVChatCell::initWithStyle(
    pf::UITableViewCellStyle style, const std::string& reuseIdentifier,
    const std::shared_ptr<TDXVChatCellDelegate>& target) {
    auto c = std::make_shared<TDXVChatCell>(style, reuseIdentifier);
    c->setup(target);
    return c;
}

void TDXVChatCell::setup(const std::shared_ptr<TDXVChatCellDelegate>& target) {
    delegate = target;
    setBackgroundColor(pf::UIColor::clearColor());
    contentView()->setBackgroundColor(pf::UIColor::clearColor());
    selectionStyle = pf::UITableViewCellSelectionStyle::None;
    auto self = sharedAs<TDXVChatCell>();
    vBubble_ =
        TDXVChatBubble::initWithTarget(std::static_pointer_cast<TDXVChatBubbleDelegate>(self));
    vBubble_->setUserInteractionEnabled(true);
    addSubview(vBubble_);
    vIcon_ = TDXVChatIcon::initWithTarget(std::static_pointer_cast<TDXVChatIconDelegate>(self));
    vIcon_->setUserInteractionEnabled(true);
    addSubview(vIcon_);
    vTimestamp_ = std::make_shared<TDXVChatTimestamp>(
        pf::CGRect((screenWidth() - 120) / 2, 10, 120, lineText()));
    vTimestamp_->setHidden(true);
    addSubview(vTimestamp_);
    vInfo_ = TDXVChatInfo::initWithTarget(std::static_pointer_cast<TDXVChatInfoDelegate>(self));
    vInfo_->setUserInteractionEnabled(true);
    addSubview(vInfo_);
    imgVInfo_ = std::make_shared<pf::UIImageView>(pf::CGRect(0, 0, 15, 15));
    imgVInfo_->setClipsToBounds(true);
    imgVInfo_->setHidden(true);
    std::weak_ptr<TDXVChatCell> weak = self;
    auto tap = std::make_shared<pf::UITapGestureRecognizer>([weak](auto&) {
        if (auto c = weak.lock()) c->actionMenuOpr(kMenuResendMark);
    });
    imgVInfo_->addGestureRecognizer(tap);
    addSubview(imgVInfo_);
    activity_ =
        std::make_shared<pf::UIActivityIndicatorView>(pf::UIActivityIndicatorViewStyle::Gray);
    activity_->setFrame({0, 0, 15, 15});
    activity_->setHidden(true);
    addSubview(activity_);
    btnFrom_ = std::make_shared<pf::UIButton>(pf::CGRect(0, 0, 100, 20));
    btnFrom_->setHidden(true);
    btnFrom_->addTarget(self, &TDXVChatCell::fromTapped, pf::UIControlEventTouchUpInside);

    auto& center = pf::NotificationCenter::defaultCenter();
    progressToken_ =
        center.addObserver(kProgressChanged, nullptr, [weak](const pf::Notification& n) {
            if (auto c = weak.lock()) c->handleMSGProgressChanged(n);
        });
    changedToken_ = center.addObserver(kMessageChanged, nullptr, [weak](const pf::Notification& n) {
        if (auto c = weak.lock()) c->handleMSGChanged(n);
    });
}

TDXVChatCell::~TDXVChatCell() {
    auto& center = pf::NotificationCenter::defaultCenter();
    if (progressToken_) center.removeObserver(progressToken_);
    if (changedToken_) center.removeObserver(changedToken_);
    if (vBoard_) vBoard_->removeFromSuperview();
}

const TDXBoardClass& TDXVChatCell::getBoardClass(TDXDataMsg& m, const std::shared_ptr<TDXData>& r) {
    static const TDXBoardClass media = boardClassOf<TDXBoardMedia>("TDXBoardMedia");
    static const TDXBoardClass player = boardClassOf<TDXBoardPlayer>("TDXBoardPlayer");
    static const TDXBoardClass room = boardClassOf<TDXBoardRoom>("TDXBoardRoom");
    static const TDXBoardClass base = boardClassOf<TDXBoardBase>("TDXBoardBase");
    if (m.dispType() == 0) return media;
    if (isPlayerReceiver(r)) return player;
    if (typeid(m) == typeid(TDXDataMsgRoom)) return room;
    return base;
}

double TDXVChatCell::getCellHeight(TDXDataMsg& m, const std::shared_ptr<TDXData>& r) {
    if (m.cellHeight > 0) return m.cellHeight;
    const double T = m.isShowTimestamp ? lineText() + 5 : 0;
    const double N = (isRoomReceiver(r) && !m.direction() && m.drawIcon()) ? lineText() : 0;
    m.topHeight = T + N + 15;
    double H = 0;
    const TDXBoardClass& cls = getBoardClass(m, r);
    if (m.dispType() == 1) {
        const double B = TDXVChatInfo::needHeightForInfo(m, r);
        m.boardHeight = B;
        H = T + B + 20;
    } else {
        const double B = cls.needHeightForBoard(m, r);
        m.boardHeight = B;
        H = T + 20 + std::max(N + B, avatarColumn());
    }
    if (m.txtFrom && !m.txtFrom->isEmpty()) {
        TDXRichTextView::sizeOfTDXDataText(*m.txtFrom, cls.needWidthForBoard(m, r));
        H += m.txtFrom->heightUsed + 5;
    }
    m.contentHeight = m.cellHeight = static_cast<float>(H);
    return m.cellHeight;
}

pf::CGSize TDXVChatCell::getBubbleSize(const TDXDataMsg& m) const {
    return {m.contentWidth < 0 ? 45 : m.contentWidth, m.boardHeight < 0 ? 40 : m.boardHeight};
}

void TDXVChatCell::updateWidthMsg(const TDXMsg& m, const std::shared_ptr<TDXData>& r, bool inform) {
    btnFrom_->setHidden(true);
    if (!m) return;
    rowHeight_ = getCellHeight(*m, r);
    msg = m;
    receiver = r;
    isInform = inform;
    if (activity_->isAnimating()) activity_->stopAnimating();
    imgVInfo_->setUserInteractionEnabled(false);
    imgVInfo_->setBackgroundColor(pf::UIColor::clearColor());
    imgVInfo_->layer().cornerRadius = 0;
    for (pf::UIView* v : std::initializer_list<pf::UIView*>{
             activity_.get(), imgVInfo_.get(), vInfo_.get(), vIcon_.get(), vTimestamp_.get(),
             vBubble_.get(), vBoard_.get(), txtName_.get()})
        if (v) v->setHidden(true);

    const double W = screenWidth(), S = avatarColumn(), L = lineText();
    double y0 = 10;
    if (m->isShowTimestamp) {
        vTimestamp_->setHidden(false);
        vTimestamp_->updateWidthMsg(m, r);
        y0 = vTimestamp_->frame().maxY() + 5;
    }
    if (m->dispType() == 1) {
        const double w = m->contentWidth, x = (W - w) / 2;
        double h = m->boardHeight;
        if (auto companion = cacheMsg(*m)) h -= companion->boardHeight;
        vBubble_->setHidden(false);
        vBubble_->setFrame({x, y0, w, h});
        vBubble_->updateWidthMsg(m, r);
        vInfo_->setHidden(false);
        vInfo_->setFrame({x, y0, w, m->boardHeight});
        vInfo_->updateWidthMsg(m, r);
        return;
    }
    const bool own = m->direction() != 0;
    if (m->drawIcon()) {
        if (isRoomReceiver(r) && !txtName_) {
            txtName_ = TDXRichTextView::initWithTDXDataText(
                m->msgSenderName(), nullptr,
                {isLargeScreen() ? 67.0 : 64.0, y0 - 4, W - S - 15, L});
            auto& t = TDXThemeConfig::sharedInstance();
            txtName_->font = t.font_Text();
            txtName_->textColor = t.color_666666();
            addSubview(txtName_);
        }
        vIcon_->setHidden(false);
        vIcon_->setFrame({own ? W - S : 0, y0, S, S});
        vIcon_->updateWidthMsg(m, r);
        if (!own && txtName_ && isRoomReceiver(r)) {
            auto name = m->msgSenderName();
            if (name) name->setRFrame(0, 0, 0, 0);
            txtName_->setHidden(false);
            txtName_->setRFrame({isLargeScreen() ? 67.0 : 64.0, y0 - 4, W - S - 15, L});
            txtName_->redrawViewWithTDXDataText(name);
            y0 += L;
        }
    }
    const pf::CGSize size = getBubbleSize(*m);
    const bool arrow = m->isBubbleArrow();
    const double Wb = (m->drawBubble() && arrow) ? size.width + 5 : size.width;
    double x = arrow ? (own ? W - S - 3 - Wb : (isLargeScreen() ? 62 : 59)) : (W - Wb) / 2;
    double xc = x;
    if (m->drawBubble()) {
        vBubble_->setHidden(false);
        vBubble_->setFrame({x, y0, std::floor(Wb), std::floor(size.height)});
        vBubble_->updateWidthMsg(m, r);
        if (!own && arrow) xc = x + 5;
    } else {
        xc = own ? x - 12 : x + 12;
    }
    updateBoard({xc, y0, m->contentWidth, m->boardHeight});

    if (own) {
        const pf::CGRect mark(xc - 20, y0 + (m->boardHeight - 15) / 2, 15, 15);
        const int8_t mc = m->mediaClass();
        const bool pictureSend =
            m->dispType() == 0 && (mc == TDXDataMedia::kPicture || mc == TDXDataMedia::kVideo);
        if (m->isSending()) {
            if (!pictureSend) {
                activity_->setFrame(mark);
                activity_->setHidden(false);
                activity_->startAnimating();
            }
        } else if (m->msgStatus & TDXDataMsg::kStatusFailed) {
            imgVInfo_->setFrame(mark);
            imgVInfo_->setImage(TDXChatArt::imageNamed("ic_info_re_done"));
            imgVInfo_->setUserInteractionEnabled(true);
            imgVInfo_->setHidden(false);
        } else if (m->statusWord != 0) {
            imgVInfo_->setFrame(mark);
            imgVInfo_->setImage(TDXChatArt::imageNamed("ic_info_exception"));
            imgVInfo_->setHidden(false);
        }
    } else if (m->flagOperated == 0 && m->dispType() == 0 &&
               m->mediaClass() == TDXDataMedia::kVoice) {
        imgVInfo_->setFrame({xc + m->contentWidth + 5, y0, 6, 6});
        imgVInfo_->layer().cornerRadius = 3;
        imgVInfo_->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Badge());
        imgVInfo_->setImage(nullptr);
        imgVInfo_->setHidden(false);
    }
    msgShowFrom(*m, xc);
}

void TDXVChatCell::updateBoard(const pf::CGRect& frame) {
    if (vBoard_) {
        vBoard_->dispose();
        vBoard_->removeFromSuperview();
        vBoard_.reset();
    }
    auto m = msg.lock();
    if (!m) return;
    auto r = receiver.lock();
    const TDXBoardClass& cls = getBoardClass(*m, r);
    vBoard_ = cls.make(
        frame, std::static_pointer_cast<TDXBoardBaseDelegate>(sharedAs<TDXVChatCell>()), m, r);
    addSubview(vBoard_);
}

void TDXVChatCell::msgShowFrom(TDXDataMsg& m, double x) {
    if (!m.txtFrom || m.txtFrom->isEmpty()) return;
    btnFrom_->setHidden(false);
    if (btnFrom_->superview() != this || !vBoard_) {
        btnFrom_->removeFromSuperview();
        addSubview(btnFrom_);
    }
    if (vBoard_) {
        btnFrom_->removeFromSuperview();
        insertSubviewAbove(btnFrom_, vBoard_.get());
    }
    auto text = m.txtFrom;
    TDXRichTextView::sizeOfTDXDataText(*text, m.contentWidth);
    btnFrom_->setFrame({x, m.topHeight + m.boardHeight, text->widthUsed, text->heightUsed});
    if (auto* old = btnFrom_->viewWithTag(kFromTextTag); old && old != btnFrom_.get())
        old->removeFromSuperview();
    text->numberOfline = 0;
    auto view = TDXRichTextView::initWithTDXDataText(text, nullptr, btnFrom_->bounds());
    view->numberOfline = 0;
    view->setTag(kFromTextTag);
    btnFrom_->addSubview(view);
    if (text->needPullText()) {
        std::weak_ptr<TDXRichTextView> w = view;
        text->pullDataWithConfig([w](bool, const std::shared_ptr<TDXDataText>& pulled) {
            if (auto v = w.lock()) v->redrawViewWithTDXDataText(pulled);
        });
    }
}

void TDXVChatCell::fromTapped(pf::UIControl&) {
    actionBoard(39, {});
}

void TDXVChatCell::update() {
    updateWidthMsg(msg.lock(), receiver.lock(), isInform);
}

void TDXVChatCell::playAudio(bool on) {
    if (auto media = std::dynamic_pointer_cast<TDXBoardMedia>(vBoard_)) media->audioPlay(on);
}

pf::UITableView* TDXVChatCell::parentTableView() const {
    for (pf::UIView* v = superview(); v; v = v->superview())
        if (auto* t = dynamic_cast<pf::UITableView*>(v)) return t;
    return nullptr;
}

void TDXVChatCell::prepareForReuse() {
    TDXTableViewCell::prepareForReuse();
    if (auto m = msg.lock()) m->prepareForReuse();
}

void TDXVChatCell::actionBoard(int64_t actionType, const std::any& config) {
    if (auto d = delegate.lock()) d->actionBoard(msg.lock(), actionType, config);
}

void TDXVChatCell::actionMenuOpr(int8_t menuType) {
    if (auto d = delegate.lock()) d->actionMenuOpr(msg.lock(), menuType);
}

void TDXVChatCell::actionWithCode(uint64_t code) {
    if (auto d = delegate.lock()) d->actionWithCode(code);
}

void TDXVChatCell::chatSpecial(bool isPrivate) {
    if (auto d = delegate.lock()) d->chatSpecial(msg.lock(), isPrivate);
}

void TDXVChatCell::actionRichRun(const TDXRun& run) {
    if (auto d = delegate.lock()) d->actionRichRun(msg.lock(), run);
}

void TDXVChatCell::actionWithFullBoard() {
    auto m = msg.lock();
    if (!m) return;
    if (m->dispType() == 0 && m->mediaClass() == TDXDataMedia::kPicture) {
        pf::UIView* host = parentTableView() ? parentTableView()->superview() : nullptr;
        pf::CGPoint p = contentView()->frame().origin;
        if (host) p = contentView()->convertPointToView(p, host);
        const pf::CGRect b = vBubble_->frame();
        m->mDicCache["imgFrame"] =
            pf::CGRect(b.origin.x, b.origin.y + p.y, b.size.width, b.size.height);
    }
    if (auto d = delegate.lock()) d->actionWithFullBoard(m);
}

void TDXVChatCell::boardHighLightChanged(bool on) {
    auto m = msg.lock();
    if (m && m->isResponseHighLightBg() && !vBubble_->isHidden()) vBubble_->setIsHLight(on);
    if (auto d = delegate.lock()) d->boardHighLightChanged(on);
}

void TDXVChatCell::needUpdate() {
    auto m = msg.lock();
    if (!m) return;
    if (m->hasMediaObject() && m->media()->isMediaLoaded) {
        m->media()->isMediaLoaded = false;
        update();
        return;
    }
    isChanged = true;
    if (auto d = delegate.lock()) d->needUpdate(m);
}

void TDXVChatCell::handleMSGProgressChanged(const pf::Notification& n) {
    const auto* media = n.info<std::shared_ptr<TDXDataMedia>>("object");
    auto m = msg.lock();
    if (!media || !*media || !m || !vBoard_ || (*media)->msgCode != m->msgCode) return;
    if ((*media)->isPullMedia())
        vBoard_->setProgress((*media)->progress);
    else
        update();
}

void TDXVChatCell::handleMSGChanged(const pf::Notification& n) {
    const auto* other = n.info<TDXMsg>("object");
    auto m = msg.lock();
    if (!other || !*other || !m || !vBoard_) return;
    if (*other == m || m->isEqualMsg(**other)) update();
}
