// Who reacted to a post: the counts bar, the likes row (names, or avatars in the detail page)
// and the notice and comment lines, with replies to and copies of comments.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextLayout.h"
#include "client/feeds/zone/TDXVCircleHelper.h"
#include "client/feeds/zone/TDXVZoneCell.h"
#include "client/feeds/zone/TDXVZoneCellMetrics.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/TDXViewExt.h"
#include "client/widgets/TDXPageControl.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

constexpr double kAvatar = 30;
constexpr double kAvatarLine = 35;

double separatorWidth() {
    return zonem::isWide() ? 390 : zonem::W() - 24;
}

void addSeparator(UIView& row) {
    row.layer().addSublayer(lineWithFrame(CGRect{zonem::kMargin, 0, separatorWidth(), 0.5}));
}

bool isWorkAssist(uint8_t t) {
    return t == TDXDataMsgCircle::kCircleClockIn || t == TDXDataMsgCircle::kCircleDiary ||
           t == TDXDataMsgCircle::kCirclePaper;
}

uint32_t likesOf(const TDXCircle& r) {
    if (auto action = std::dynamic_pointer_cast<TDXDataMsgCircleAction>(r)) return action->actCount;
    return 1;
}

double cachedDouble(const TDXDataMsgCircle& m, const char* key) {
    auto it = m.mDicCache.find(key);
    if (it == m.mDicCache.end()) return 0;
    const auto* d = std::any_cast<double>(&it->second);
    return d ? static_cast<float>(*d) : 0;
}

const char kLikeRecordKey = 0;

}  // namespace

std::string TDXVZoneCell::getExpImg(const TDXDataMsgCircle& m, bool isNoti) {
    const unsigned cls = m.msgClass, type = m.msgType;
    if (isNoti) {
        if (cls == 18 && type == 43) return "ic_extend_mission";
        if (cls == 30 && type == 37) return "ic_extend_interest";
        return "ic_extend_notify";
    }
    if (cls == 18 && type == 33) return "ic_extend_assitw";
    if (cls == 18 && type == 31) return "ic_extend_clockin";
    if (cls == 18 && type == 41) return "ic_work_stydy";
    if (cls == 18 && type == 38) return "ic_extend_diary";
    if (cls == 10) return "ic_extend_feed";
    if (cls == 30 && type == 37) return "ic_extend_joined";
    if (cls == 30 && type == 38) return "ic_extend_vote";
    return "ic_extend_assit";
}

void TDXVZoneCell::updateView_Expand(UIView&, TDXDataMsgCircle& m) {
    drawExpand(m);
}
void TDXVZoneCell::updateView_Action(UIView&, TDXDataMsgCircle& m) {
    drawAssist(m);
}
void TDXVZoneCell::updateView_Notify(UIView&, TDXDataMsgCircle& m) {
    drawNotify(m);
}
void TDXVZoneCell::updateView_Comment(UIView&, TDXDataMsgCircle& m) {
    drawComment(m);
}

// --- Counts bar. ---

void TDXVZoneCell::drawExpand(TDXDataMsgCircle& m) {
    auto& theme = TDXThemeConfig::sharedInstance();
    UIView& row = *viewExpand();
    addSeparator(row);

    int64_t likes = 0;
    if (auto all = m.getSubAssit()) {
        for (const auto& r : *all) {
            const uint8_t t = r->circleType;
            if (t == 20 || t == 22 || t == 23) {
                likes += r->workAssistCount >= 2 ? r->workAssistCount : 1;
            } else if (t == 10 || t == 11 || t == 12) {
                likes += likesOf(r);
            } else {
                likes = static_cast<int64_t>(all->size());
            }
        }
    }
    const int64_t notices = static_cast<int64_t>(m.getSubNotice().size());
    auto comments = m.getSubArrayWithType(TDXDataMsgCircle::kCircleComment);
    const int64_t commentCount = comments ? static_cast<int64_t>(comments->size()) : 0;

    struct Pair {
        std::string icon;
        int64_t count;
    } pairs[] = {{getExpImg(m, false), likes},
                 {getExpImg(m, true), notices},
                 {"ic_extend_comment", commentCount}};
    double x = zonem::kMargin;
    for (const auto& p : pairs) {
        auto icon = std::make_shared<UIImageView>(CGRect{x, 12.5, 15, 15});
        icon->setImage(imageWithFileName(p.icon));
        auto label = std::make_shared<UILabel>(CGRect{x + 20, 12.5, 50, 15});
        label->setTextColor(theme.color_666666());
        label->setFont(theme.font_Content());
        label->setText(std::to_string(p.count));
        const bool shown = p.count > 0;
        icon->setHidden(!shown);
        label->setHidden(!shown);
        row.addSubview(icon);
        row.addSubview(label);
        if (shown) x = x + 20 + 55;
    }
    if (!m.isDetailPage) {
        auto arrow = std::make_shared<UIImageView>(CGRect{zonem::W() - 29.5, 12.5, 15, 15});
        arrow->setImage(
            imageWithFileName(m.isExpand_Circle_AC ? "ic_circle_dropUp" : "ic_circle_dropDown"));
        row.addSubview(arrow);
    }
}

// --- Likes row. ---

void TDXVZoneCell::drawAssist(TDXDataMsgCircle& m) {
    UIView& row = *viewAction();
    addSeparator(row);
    const uint8_t type = m.getAssitType();
    auto likers = m.getSubAssit(false);
    auto icon =
        std::make_shared<UIImageView>(CGRect{zonem::kMargin, m.isDetailPage ? 10.0 : 5.0, 15, 15});
    icon->setImage(imageWithFileName(getExpImg(m, false)));
    row.addSubview(icon);
    if (zonem::avatarLines(m)) {
        drawAssistDetail(likers, type);
        return;
    }
    icon->setFrame(CGRect{zonem::kMargin, 5, 15, 15});
    auto text = TDXVCircleHelper::analyzeTextObj(
        likers, type, type == TDXDataMsgCircle::kCircleBarb ? false : m.isDetailPage);
    text->numberOfline = 0;
    TDXRichTextLayout::sizeOfTDXDataText(*text, zonem::likesWidth());
    if (text->needPullText()) {
        std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();
        text->pullDataWithConfig([weak](bool, const std::shared_ptr<TDXDataText>&) {
            auto cell = weak.lock();
            if (!cell || !cell->msg) return;
            cell->msg->isChangedAction = true;
            cell->sendAction(cell->msg, TDXVZoneCellDelegate::kActionLayout);
        });
    }
    auto self = std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXVZoneCell>());
    auto view = TDXRichTextView::initWithTDXDataText(
        text, self, CGRect{32, 5, zonem::likesWidth(), text->heightUsed});
    view->setUserInteractionEnabled(true);
    view->circleType = type;
    row.addSubview(view);
}

void TDXVZoneCell::drawAssistDetail(const std::vector<TDXCircle>& likers, uint8_t t) {
    if (!msg) return;
    UIView& row = *viewAction();
    const double w = zonem::W();
    const size_t n = likers.size();
    const size_t r = static_cast<size_t>(zonem::likesWidth() / kAvatarLine);
    const size_t p = 4 * r;
    const double g = (w - 48 - kAvatar * static_cast<double>(r)) / static_cast<double>(r + 1);
    const double h = cachedDouble(*msg, "height_action");
    const bool unfolded = zonem::assistExpanded(*msg);
    std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();

    auto avatar = [&](const TDXCircle& like, double x, double y, UIView& into) {
        const bool work = isWorkAssist(t);
        auto face = std::make_shared<UIImageView>(CGRect{x, y, kAvatar, kAvatar});
        setImageDataText(*face, work ? TDXDataText::initWithCode(like->workerCode, std::string())
                                     : like->msgSenderName());
        face->setBackgroundColor(UIColor::clearColor());
        face->layer().cornerRadius = kAvatar / 2;
        face->setClipsToBounds(true);
        face->setAssociatedObject(&kLikeRecordKey, like);
        face->setUserInteractionEnabled(true);
        face->addGestureRecognizer(
            std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
                if (auto c = weak.lock()) c->tap_handle_Icon(g);
            }));
        into.addSubview(face);
        auto shade = std::make_shared<UIView>(CGRect{x, y, kAvatar, kAvatar});
        shade->setBackgroundColor(UIColor::blackColor());
        shade->setAlpha(0.3);
        shade->layer().cornerRadius = kAvatar / 2;
        shade->setUserInteractionEnabled(false);
        into.addSubview(shade);
        auto count = std::make_shared<UILabel>(CGRect{x, y, kAvatar, kAvatar});
        count->setText(std::to_string(work ? like->workAssistCount : likesOf(like)));
        count->setTextColor(UIColor::whiteColor());
        count->setFont(UIFont::boldSystemFontOfSize(12));
        count->setTextAlignment(NSTextAlignment::Center);
        count->setUserInteractionEnabled(false);
        into.addSubview(count);
    };
    auto foldButton = [&](CGRect frame, int64_t tag, const char* image) {
        auto b = UIButton::buttonWithType(UIButtonType::Custom);
        b->setFrame(frame);
        b->setTag(tag);
        b->setImage(imageWithFileName(image), UIControlStateNormal);
        b->addTarget(sharedAs<TDXVZoneCell>(), &TDXVZoneCell::btnMoreAssistClicked,
                     UIControlEventTouchUpInside);
        row.addSubview(b);
    };

    if (!unfolded) {
        if (r >= 1 && n > 0)
            for (size_t i = 0; i < std::min(r, n); ++i)
                avatar(likers[i], 29 + static_cast<double>(i) * (g + kAvatar), 5, row);
        if (n > r)
            foldButton(CGRect{w - 29.5, (h - 15) / 2 + 2.5, 15, 15}, 1, "ic_circle_dropDown");
        return;
    }
    if (r == 0) return;
    const double pageW = std::min(w, 414.0) - 36;
    std::shared_ptr<UIScrollView> pages;
    if (n > p) {
        const size_t count = (n + p - 1) / p;
        pages = std::make_shared<UIScrollView>(CGRect{24, 2.5, pageW, h});
        pages->setContentSize(CGSize{pageW * static_cast<double>(count), h});
        pages->pagingEnabled = true;
        pages->showsHorizontalScrollIndicator = false;
        pages->setBackgroundColor(UIColor::clearColor());
        row.addSubview(pages);
        auto& theme = TDXThemeConfig::sharedInstance();
        pageControl = std::make_shared<TDXPageControl>(CGRect{24, h + 2.5 - 12, pageW, 10});
        pageControl->setNumberOfPages(static_cast<int64_t>(count));
        pageControl->hidesForSinglePage = true;
        pageControl->colorSel = theme.color_16a8ef();
        pageControl->colorNor = theme.color_999999();
        pageControl->setCurrentPage(0);
        row.addSubview(pageControl);
    }
    const double x0 = n > p ? g : 29;
    const double y0 = n > p ? 0 : 2.5;
    for (size_t i = 0; i < n; ++i) {
        const size_t page = i / p, k = i - page * p;
        const double x =
            x0 + static_cast<double>(k % r) * (g + kAvatar) + static_cast<double>(page) * pageW;
        const double y = y0 + static_cast<double>(k / r) * kAvatarLine + 2.5;
        avatar(likers[i], x, y, pages ? static_cast<UIView&>(*pages) : row);
    }
    foldButton(CGRect{w - 29.5, h - 24, 15, 15}, 2, "ic_circle_dropUp");
}

void TDXVZoneCell::btnMoreAssistClicked(UIControl&) {
    if (!msg) return;
    msg->mDicCache["isAssistExpend"] = !zonem::assistExpanded(*msg);
    msg->isChangedAction = true;
    sendAction(msg, TDXVZoneCellDelegate::kActionLayout);
}

void TDXVZoneCell::tap_handle_Icon(UIGestureRecognizer& g) {
    UIView* v = g.view();
    if (!v) return;
    auto like = std::static_pointer_cast<TDXDataMsgCircle>(v->associatedObject(&kLikeRecordKey));
    if (!like) return;
    sendAction(like, TDXVZoneCellDelegate::kActionElement, {{"code", like->msgSender}});
}

// --- Notice and comment lines. ---

namespace {

// Draws one notice or comment list into its row; the names still missing are pulled once for
// the whole row.
void drawReactions(TDXVZoneCell& cell, UIView& row, TDXDataMsgCircle& m,
                   const std::vector<TDXCircle>& items, bool comment) {
    addSeparator(row);
    if (items.empty()) return;
    auto icon = std::make_shared<UIImageView>(CGRect{zonem::kMargin, 5, 15, 15});
    icon->setImage(
        imageWithFileName(comment ? "ic_extend_comment" : TDXVZoneCell::getExpImg(m, true)));
    row.addSubview(icon);

    auto pulls = TDXDataText::init();
    const bool detail = zonem::avatarLines(m);
    const double line = zonem::minLine(m);
    const double width = zonem::reactionWidth(m);
    auto self = std::static_pointer_cast<TDXRichTextViewDelegate>(cell.sharedAs<TDXVZoneCell>());
    std::weak_ptr<TDXVZoneCell> weak = cell.sharedAs<TDXVZoneCell>();
    double y = 5;
    size_t count = 0;
    for (const auto& item : items) {
        double x = 32;
        if (comment ? detail : m.isDetailPage) {
            auto face = std::make_shared<UIImageView>(CGRect{32, y, kAvatar, kAvatar});
            setImageDataText(*face, item->msgSenderName());
            face->setUserInteractionEnabled(true);
            face->setAssociatedObject(&kLikeRecordKey, item);
            face->addGestureRecognizer(
                std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
                    if (auto c = weak.lock()) c->tap_handle_Icon(g);
                }));
            row.addSubview(face);
            x = 67;
        }
        auto text = zonem::reactionText(m, item, comment);
        text->numberOfline = 0;
        if (text->needPullText()) pulls->addDataText(text);
        if (!comment && item->media() && item->media()->fishDesc &&
            item->media()->fishDesc->needPullText())
            pulls->addDataText(item->media()->fishDesc);
        TDXRichTextLayout::sizeOfTDXDataText(*text, width);
        auto view =
            TDXRichTextView::initWithTDXDataText(text, self, CGRect{x, y, width, text->heightUsed});
        view->relatedMsgCode = static_cast<int64_t>(item->msgCode);
        if (comment) {
            view->replyTo = static_cast<int64_t>(item->msgSender);
            view->setHandleLongPress(true);
            view->longPressType = 0;
            view->circleType = TDXDataMsgCircle::kCircleComment;
            view->setUserInteractionEnabled(true);
        } else {
            view->circleType = item->circleType;
            view->setUserInteractionEnabled(false);
        }
        row.addSubview(view);
        y += std::max(line, text->heightUsed + 5);
        if (!m.isDetailPage && ++count == (comment ? zonem::kFeedComments : zonem::kFeedNotices)) {
            auto& theme = TDXThemeConfig::sharedInstance();
            const double bw = std::min(zonem::W(), 414.0) - 24;
            auto more = UIButton::buttonWithType(UIButtonType::Custom);
            more->setFrame(CGRect{(zonem::W() - bw) / 2, y, bw, zonem::kMoreButton});
            more->setTitle(std::string("查看更多"), UIControlStateNormal);
            more->setTitleColor(theme.color_16a8ef(), UIControlStateNormal);
            more->setTitleFont(theme.font_12());
            more->setTag(TDXVZoneCellDelegate::kActionDetail);
            more->addTarget(cell.sharedAs<TDXVZoneCell>(), &TDXVZoneCell::actionClicked,
                            UIControlEventTouchUpInside);
            row.addSubview(more);
            break;
        }
    }
    if (!pulls->needPullText()) return;
    pulls->pullDataWithConfig([weak, comment](bool, const std::shared_ptr<TDXDataText>&) {
        auto c = weak.lock();
        if (!c || !c->msg) return;
        (comment ? c->msg->isChangedComment : c->msg->isChangedNotify) = true;
        c->sendAction(c->msg, TDXVZoneCellDelegate::kActionLayout);
    });
}

}  // namespace

void TDXVZoneCell::drawNotify(TDXDataMsgCircle& m) {
    drawReactions(*this, *viewNotify(), m, m.getSubNotice(), false);
}

void TDXVZoneCell::drawComment(TDXDataMsgCircle& m) {
    auto comments = m.getSubArrayWithType(TDXDataMsgCircle::kCircleComment);
    drawReactions(*this, *viewComment(), m, comments ? *comments : std::vector<TDXCircle>{}, true);
}

bool TDXVZoneCell::richTextViewReplyTo(TDXRichTextView& view, int64_t replyTo) {
    if (!delegateZone.lock() || !msg) return false;
    CGRect f = view.frame();
    const double y =
        getPointFromMainView(*contentView()).y + viewComment()->frame().origin.y + f.origin.y;
    std::string name;
    if (const auto& text = view.originalMsgText(); text && !text->array.empty() && text->array[0])
        name = text->array[0]->textShow();
    sendAction(msg, TDXVZoneCellDelegate::kActionReply,
               {{"frame", CGRect{f.origin.x, y, f.size.width, f.size.height}},
                {"replyToCode", replyTo},
                {"relatedMsgCode", view.relatedMsgCode},
                {"replyToName", name}});
    return true;
}

bool TDXVZoneCell::richTextViewLongPressCopy(TDXRichTextView& view) {
    const auto& text = view.originalMsgText();
    if (text && !text->array.empty() && text->array.back())
        UIPasteboard::generalPasteboard().setString(text->array.back()->textAnalyze());
    resignFirstResponder();
    return true;
}
