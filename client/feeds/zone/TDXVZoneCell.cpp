#include "client/feeds/zone/TDXVZoneCell.h"

#include <any>
#include <utility>

#include "client/foundation/TDXThemeConfig.h"
#include "client/widgets/TDXImageView.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

namespace {

constexpr const char* kHeightKeys[TDXVZoneCell::RowCount] = {
    "height_header", "height_text",   "height_image",   "height_loc",    "height_time",
    "height_expand", "height_action", "height_comment", "height_notify",
};

// Heights are stored as doubles and read back as floats, as the post's cache always held them.
double cachedHeight(const TDXDataMsgCircle& msg, TDXVZoneCell::Row r) {
    auto it = msg.mDicCache.find(kHeightKeys[r]);
    if (it == msg.mDicCache.end()) return 0;
    if (const auto* d = std::any_cast<double>(&it->second)) return static_cast<float>(*d);
    return 0;
}

void storeHeight(TDXDataMsgCircle& msg, TDXVZoneCell::Row r, double h) {
    msg.mDicCache[kHeightKeys[r]] = h;
}

void removeSublayers(UIView& v) {
    auto subs = v.layer().sublayers();
    for (auto& l : subs) l->removeFromSuperlayer();
}

void removeSubviews(UIView& v) {
    auto subs = v.subviews();
    for (auto& s : subs) s->removeFromSuperview();
}

// The post a notification's object names, whichever record pointer it was posted as.
TDXCircle circleOf(const Notification& n) {
    if (const auto* c = n.info<TDXCircle>("object")) return *c;
    if (const auto* m = n.info<std::shared_ptr<TDXDataMsg>>("object"))
        return std::dynamic_pointer_cast<TDXDataMsgCircle>(*m);
    if (const auto* d = n.info<std::shared_ptr<TDXData>>("object"))
        return std::dynamic_pointer_cast<TDXDataMsgCircle>(*d);
    return nullptr;
}

bool samePost(const TDXDataMsgCircle& a, const TDXDataMsgCircle& b) {
    return &a == &b || a.isEqualMsg(b);
}

}  // namespace

// --- Class-level operations. ---

double TDXVZoneCellKind::getCellH_Header(TDXDataMsgCircle&) const {
    return TDXTableViewCellTwo::getCellHeight();
}

double TDXVZoneCellKind::getCellHeight(TDXDataMsgCircle& msg) const {
    if (msg.isClean) return static_cast<float>(msg.cellHeight);
    if (msg.zoneType == TDXDataMsgCircle::kZonePart && msg.tideSecret) {
        msg.cellHeight = 0;
        return 0;
    }
    using R = TDXVZoneCell;
    double h = TDXVZoneCell::kBand;
    auto add = [&](R::Row r, double rowH) {
        storeHeight(msg, r, rowH);
        h += rowH;
    };
    add(R::Header, getCellH_Header(msg));
    add(R::Text, getCellH_Text(msg));
    add(R::Image, getCellH_Image(msg));
    add(R::Loc, getCellH_Loc(msg));
    add(R::Time, getCellH_Time(msg));
    add(R::Expand, getCellH_Expand(msg));
    if (msg.isDetailPage || msg.isExpand_Circle_AC || msg.isTide) {
        add(R::Action, getCellH_Action(msg));
        add(R::Notify, getCellH_Notify(msg));
        add(R::Comment, getCellH_Comment(msg));
    }
    msg.cellHeight = h;
    msg.isClean = true;
    return static_cast<float>(h);
}

const TDXVZoneCellKind& TDXVZoneCell::kind() {
    static const TDXVZoneCellKind k;
    return k;
}

const char* TDXVZoneCell::heightKey(Row row) {
    return kHeightKeys[row];
}

// --- Creation. ---

TDXVZoneCell::TDXVZoneCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : TDXTableViewCell(style, reuseIdentifier) {}

void TDXVZoneCell::setupCell() {
    auto& theme = TDXThemeConfig::sharedInstance();
    setBackgroundColor(UIColor::whiteColor());
    contentView()->setBackgroundColor(UIColor::whiteColor());
    selectionStyle = UITableViewCellSelectionStyle::None;
    double w = tdxw::screenWidth();
    band_ = std::make_shared<UIView>(CGRect{0, 0, w, kBand});
    band_->setBackgroundColor(theme.color_Bg_VC());
    contentView()->addSubview(band_);

    std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();
    for (int i = 0; i < RowCount; ++i) {
        auto r = static_cast<Row>(i);
        CGRect f{0, 0, w, 0};
        // Wide screens keep the pictures in a phone-wide column.
        if (r == Image && w > 414) f = CGRect{w - 414, 0, w - 2 * (w - 414), 0};
        rows_[r] = std::make_shared<UIView>(f);
        contentView()->addSubview(rows_[r]);
        if (r == Header || r == Text || r == Image || r == Expand || r == Action) {
            rows_[r]->setUserInteractionEnabled(true);
            rows_[r]->addGestureRecognizer(
                std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
                    if (auto c = weak.lock()) c->handleSingleTap(g);
                }));
        }
    }
    canExpand_ = true;

    auto& center = NotificationCenter::defaultCenter();
    tokens_.push_back(center.addObserver(kProgressChanged, nullptr, [weak](const Notification& n) {
        if (auto c = weak.lock()) c->handleMSGProgressChanged(n);
    }));
    tokens_.push_back(center.addObserver(kMessageChanged, nullptr, [weak](const Notification& n) {
        if (auto c = weak.lock()) c->handleMSGChanged(n);
    }));
    tokens_.push_back(center.addObserver(kStatusChanged, nullptr, [weak](const Notification& n) {
        if (auto c = weak.lock()) c->handleMSGStatusChanged(n);
    }));
}

TDXVZoneCell::~TDXVZoneCell() {
    auto& center = NotificationCenter::defaultCenter();
    for (auto t : tokens_) center.removeObserver(t);
    for (auto& r : rows_) {
        if (r) r->removeFromSuperview();
        r.reset();
    }
    msg.reset();
}

// --- Binding. ---

bool TDXVZoneCell::showsReactions(const TDXDataMsgCircle& m) {
    return m.isDetailPage || m.isExpand_Circle_AC || m.isTide;
}

bool& TDXVZoneCell::changeFlag(TDXDataMsgCircle& m, Row r) {
    switch (r) {
        case Header:
            return m.isChangedHeader;
        case Text:
            return m.isChangedText;
        case Image:
            return m.isChangedImage;
        case Loc:
            return m.isChangedLoc;
        case Time:
            return m.isChangedTime;
        case Expand:
            return m.isChangedExpand;
        case Action:
            return m.isChangedAction;
        case Comment:
            return m.isChangedComment;
        case Notify:
        case RowCount:
            break;
    }
    return m.isChangedNotify;
}

void TDXVZoneCell::drawRow(Row r, TDXDataMsgCircle& m) {
    UIView& v = *rows_[r];
    switch (r) {
        case Header:
            updateView_Header(v, m);
            break;
        case Text:
            updateView_Text(v, m);
            break;
        case Image:
            updateView_Image(v, m);
            break;
        case Loc:
            updateView_Loc(v, m);
            break;
        case Time:
            updateView_Time(v, m);
            break;
        case Expand:
            updateView_Expand(v, m);
            break;
        case Action:
            updateView_Action(v, m);
            break;
        case Comment:
            updateView_Comment(v, m);
            break;
        case Notify:
            updateView_Notify(v, m);
            break;
        case RowCount:
            break;
    }
}

void TDXVZoneCell::setupData(const TDXCircle& post) {
    msg = post;
    isChanged = false;
    if (!post) return;
    TDXDataMsgCircle& m = *post;
    double y = kBand;
    auto place = [&](Row r, bool dropLayers, bool advance) {
        UIView& v = *rows_[r];
        double h = cachedHeight(m, r);
        if (h > 0) {
            CGRect f = v.frame();
            v.setFrame(CGRect{f.origin.x, y, f.size.width, h});
            if (advance) y += h;
            if (changeFlag(m, r)) {
                removeSubviews(v);
                if (dropLayers) removeSublayers(v);
                drawRow(r, m);
            }
        }
        v.setHidden(h == 0);
    };
    for (Row r : {Header, Text, Image, Loc, Time, Expand}) place(r, false, true);
    if (!showsReactions(m)) {
        for (Row r : {Action, Comment, Notify}) {
            UIView& v = *rows_[r];
            CGRect f = v.frame();
            v.setFrame(CGRect{f.origin.x, f.origin.y, f.size.width, 0});
            removeSublayers(v);
        }
    } else {
        place(Action, true, true);
        place(Notify, true, true);
        place(Comment, true, false);
    }
    for (int i = 0; i < RowCount; ++i) changeFlag(m, static_cast<Row>(i)) = false;
}

void TDXVZoneCell::update() {
    setupData(msg);
}

void TDXVZoneCell::prepareForReuse() {
    TDXTableViewCell::prepareForReuse();
    if (msg) msg->prepareForReuse();
    for (Row r : {Action, Comment, Notify}) removeSubviews(*rows_[r]);
}

void TDXVZoneCell::setCanExpand(bool on) {
    if (canExpand_ == on) return;
    canExpand_ = on;
    rows_[Expand]->setUserInteractionEnabled(on);
}

void TDXVZoneCell::sendAction(const std::shared_ptr<TDXData>& post, int64_t type,
                              const TDXZoneConfig& config) {
    if (auto zone = delegateZone.lock()) zone->actionZoneCell(post, type, config);
}

// --- Notifications. ---

namespace {
const char kPictureKey = 0;
}

TDXCircle TDXVZoneCell::pictureOf(const UIView& view) {
    return std::static_pointer_cast<TDXDataMsgCircle>(view.associatedObject(&kPictureKey));
}

void TDXVZoneCell::setPictureOf(UIView& view, const TDXCircle& picture) {
    view.setAssociatedObject(&kPictureKey, picture);
}

void TDXVZoneCell::handleMSGProgressChanged(const Notification& n) {
    const auto* pair = n.info<std::vector<std::shared_ptr<TDXData>>>("object");
    if (!pair || pair->size() < 2 || !msg) return;
    auto post = std::dynamic_pointer_cast<TDXDataMsgCircle>((*pair)[0]);
    auto picture = std::dynamic_pointer_cast<TDXDataMsgCircle>((*pair)[1]);
    if (!post || !picture || !samePost(*post, *msg)) return;
    for (auto& sub : rows_[Image]->subviews()) {
        auto iv = std::dynamic_pointer_cast<UIImageView>(sub);
        if (!iv) continue;
        auto shown = pictureOf(*iv);
        if (shown && samePost(*shown, *picture) &&
            shown->msgCircleIndex == picture->msgCircleIndex) {
            pullMedia(picture, iv);
            return;
        }
    }
}

void TDXVZoneCell::handleMSGChanged(const Notification& n) {
    auto post = circleOf(n);
    if (post && msg && samePost(*post, *msg)) update();
}

void TDXVZoneCell::handleMSGStatusChanged(const Notification& n) {
    auto post = circleOf(n);
    if (post && msg && samePost(*post, *msg)) adaptStatus();
}
