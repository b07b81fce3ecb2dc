#include "client/feeds/circle/TDXVCirclePersonalCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/URLHelper.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/base/files.h"
#include "platform/base/notification.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr const char* kLineCount = "lineCount";

double rowScreenWidth() {
    return pf::UIScreen::mainScreen().bounds().size.width;
}

std::vector<TDXCircle> picturesOf(TDXDataMsgCircle& post) {
    auto list = post.getMediaArrayWithClass(TDXDataMedia::kPicture);
    return list ? *list : std::vector<TDXCircle>{};
}

bool hasText(TDXDataMsgCircle& post) {
    auto t = post.text();
    return t && !t->showText().empty();
}

std::shared_ptr<pf::UIImage> imageOfMedia(const TDXDataMedia& media) {
    if (media.mediaData && !media.mediaData->empty())
        return pf::UIImage::imageWithData(*media.mediaData);
    return nullptr;
}

}  // namespace

// --- Height. ---

double TDXVCirclePersonalCell::thumbSide() {
    return (std::min(rowScreenWidth(), 414.0) - 24 - 15) * 0.25;
}

bool TDXVCirclePersonalCell::isLinkPost(TDXDataMsgCircle& post) {
    if (!picturesOf(post).empty()) return false;
    if ((post.msgClass == 100 && post.msgType == 34) ||
        (post.msgClass == 7 && post.msgType == 32) || post.isURL)
        return true;
    // A composite post carrying a link and no pictures shows the board as well.
    return post.hasMediaObject() && !post.media()->urlLink.empty();
}

double TDXVCirclePersonalCell::getCellHeight(TDXDataMsgCircle& post) {
    post.textWidth = rowScreenWidth() - 24;
    double h = 5;
    if (hasText(post)) {
        auto text = post.text();
        text->numberOfline = 0;
        TDXRichTextView::sizeOfTDXDataText(*text, post.textWidth);
        const int64_t lines = text->numberOflineDrawed;
        post.mDicCache[kLineCount] = lines;
        text->numberOfline = lines < 6 ? 0 : 5;
        TDXRichTextView::sizeOfTDXDataText(*text, post.textWidth);
        post.textHeight = std::ceil(text->heightUsed);
        h = post.textHeight + 5 + 5;
    }
    if (!picturesOf(post).empty())
        h += thumbSide() + 5;
    else if (isLinkPost(post))
        h += 60;
    post.contentHeight = h + 26;
    return post.contentHeight;
}

// --- The row. ---

TDXVCirclePersonalCell::TDXVCirclePersonalCell(pf::UITableViewCellStyle style,
                                               const std::string& reuseIdentifier)
    : TDXSwipeTableCell(style, reuseIdentifier) {
    auto& t = TDXThemeConfig::sharedInstance();
    const double w = rowScreenWidth();
    viewBg = std::make_shared<pf::UIView>(pf::CGRect{0, 5, w, 0});
    viewBg->setBackgroundColor(pf::UIColor::whiteColor());
    contentView()->addSubview(viewBg);
    txtVDesc = TDXRichTextView::initWithTDXDataText(nullptr, nullptr, {12, 5, w - 24, 0});
    txtVDesc->setUserInteractionEnabled(false);
    txtVDesc->setHidden(true);
    viewBg->addSubview(txtVDesc);
    const double s = thumbSide();
    for (int i = 0; i < kThumbs; ++i) {
        auto v = std::make_shared<pf::UIImageView>(pf::CGRect{12 + i * (s + 5), 25, s, s});
        v->setBackgroundColor(pf::UIColor::colorWithHex("#eeeeee", pf::UIColor::lightGrayColor()));
        v->setTag(kThumbTagBase + i);
        v->setUserInteractionEnabled(true);
        pf::UIView* self = this;
        const int64_t tag = kThumbTagBase + i;
        v->addGestureRecognizer(
            std::make_shared<pf::UITapGestureRecognizer>([self, tag](pf::UIGestureRecognizer&) {
                static_cast<TDXVCirclePersonalCell*>(self)->handleSingleTap(tag);
            }));
        mArrImageV[size_t(i)] = v;
    }
    txtVAddress = TDXRichTextView::initWithTDXDataText(nullptr, nullptr, {12, 25, w - 24, 20});
    txtVAddress->textColor = t.color_666666();
    txtVAddress->setUserInteractionEnabled(false);
    txtVAddress->setHidden(true);
    viewBg->addSubview(txtVAddress);
    labTime = std::make_shared<pf::UILabel>(pf::CGRect{w - 112, 25, 100, 20});
    labTime->setTextAlignment(pf::NSTextAlignment::Right);
    labTime->setTextColor(t.color_666666());
    labTime->setFont(t.font_11());
    labTime->setUserInteractionEnabled(false);
    viewBg->addSubview(labTime);
    pf::UIView* self = this;
    progressToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        "Notification_Message_Progress_Changed", nullptr,
        [self](const pf::Notification&) {
            auto* row = static_cast<TDXVCirclePersonalCell*>(self);
            if (auto post = row->msgCircle.lock()) row->setupData(post);
        },
        this);
}

TDXVCirclePersonalCell::~TDXVCirclePersonalCell() {
    pf::NotificationCenter::defaultCenter().removeObserver(progressToken_);
}

void TDXVCirclePersonalCell::placeTimeAndPlace(double y) {
    auto post = msgCircle.lock();
    if (!post) return;
    auto& t = TDXThemeConfig::sharedInstance();
    const double w = rowScreenWidth();
    const std::string time = TDXDate::date2StringWithInterval(int64_t(post->msgTime()), false);
    const double tw =
        std::ceil(TDXRichTextView::sizeOfText(time, TDXFontSpec{{}, 11, false}, 1e6).width);
    labTime->setText(time);
    labTime->setFrame({w - 12 - tw, y, tw, labTime->frame().size.height});
    (void)t;
    const std::string loc = post->hasMediaObject() ? post->media()->locDesc : std::string();
    if (loc.empty()) {
        txtVAddress->setHidden(true);
        return;
    }
    txtVAddress->setHidden(false);
    txtVAddress->setFrame({12, y, w - 24 - 5 - tw, 16});
    txtVAddress->redrawViewWithTDXDataText(TDXDataText::initWithText("[位置]" + loc));
}

void TDXVCirclePersonalCell::setNew() {
    auto post = msgCircle.lock();
    if (!post) return;
    auto children = viewBg->subviews();
    for (auto& sub : children)
        if (std::dynamic_pointer_cast<pf::UIImageView>(sub)) sub->removeFromSuperview();
    imgVURL.reset();
    const double w = rowScreenWidth();
    viewBg->setFrame({0, 5, w, post->contentHeight - 5});
    double y = 5;
    if (hasText(*post)) {
        txtVDesc->setHidden(false);
        auto f = txtVDesc->frame();
        txtVDesc->setFrame({f.origin.x, 5, f.size.width, post->textHeight});
        auto it = post->mDicCache.find(kLineCount);
        const int64_t lines = it == post->mDicCache.end() ? 0 : std::any_cast<int64_t>(it->second);
        post->text()->numberOfline = lines > 5 ? 5 : 0;
        txtVDesc->redrawViewWithTDXDataText(post->text());
        y = post->textHeight + 5 + 5;
    }
    auto pictures = picturesOf(*post);
    if (!pictures.empty()) {
        drawImagesV(pictures, y + 5);
        y += thumbSide() + 5;
    } else if (isLinkPost(*post)) {
        drawUrl({12, y, w - 24, kLinkBoardHeight});
        y += 60;
    }
    placeTimeAndPlace(y);
}

void TDXVCirclePersonalCell::setupData(const TDXCircle& post) {
    txtVDesc->setHidden(true);
    txtVAddress->setHidden(true);
    for (auto& v : mArrImageV) v->setHidden(true);
    if (!post) return;
    if (post->contentHeight <= 0) getCellHeight(*post);
    if (int64_t(post->msgCode) != msgCode || msgCircle.lock() != post) {
        msgCircle = post;
        setNew();
        msgCode = int64_t(post->msgCode);
        post->isClean = true;
        return;
    }
    post->isClean = true;
    double y = 5;
    if (hasText(*post)) {
        txtVDesc->setHidden(false);
        y = post->textHeight + 5 + 5;
    }
    auto pictures = picturesOf(*post);
    if (!pictures.empty()) {
        drawImagesV(pictures, y + 5);
        y += thumbSide() + 5;
    } else if (isLinkPost(*post)) {
        if (imgVURL) imgVURL->removeFromSuperview();
        drawUrl({12, y, rowScreenWidth() - 24, kLinkBoardHeight});
        y += 60;
    }
    placeTimeAndPlace(y);
}

void TDXVCirclePersonalCell::drawImagesV(const std::vector<TDXCircle>& pictures, double y) {
    auto& t = TDXThemeConfig::sharedInstance();
    const size_t n = std::min<size_t>(pictures.size(), kThumbs);
    for (size_t i = 0; i < n; ++i) {
        auto& v = mArrImageV[i];
        if (!v->superview()) contentView()->addSubview(v);
        v->setHidden(false);
        auto f = v->frame();
        v->setFrame({f.origin.x, y, f.size.width, f.size.height});
        v->setClipsToBounds(true);
        if (i == 0) {
            auto badges = v->subviews();
            for (auto& sub : badges) sub->removeFromSuperview();
            if (pictures.size() >= 5) {
                auto shade = std::make_shared<pf::UIView>(pf::CGRect{5, 5, 29, 15});
                shade->setBackgroundColor(pf::UIColor::blackColor());
                shade->setAlpha(0.5);
                shade->setUserInteractionEnabled(false);
                v->addSubview(shade);
                auto badge = std::make_shared<pf::UIButton>(pf::CGRect{5, 5, 29, 15});
                badge->setTitle(std::to_string(pictures.size()) + "张", pf::UIControlStateNormal);
                badge->setTitleColor(t.color_ffffff(), pf::UIControlStateNormal);
                badge->setTitleFont(pf::UIFont::systemFontOfSize(8));
                pf::UIView* self = this;
                badge->addAction(pf::UIControlEventTouchUpInside, [self](pf::UIControl&) {
                    static_cast<TDXVCirclePersonalCell*>(self)->btnClicked();
                });
                v->addSubview(badge);
            }
        }
        pullMedia(pictures[i], i);
    }
}

void TDXVCirclePersonalCell::pullMedia(const TDXCircle& picture, size_t slot) {
    if (!picture || slot >= mArrImageV.size()) return;
    auto& v = mArrImageV[slot];
    shown_[slot] = picture;
    v->setHidden(false);
    v->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
    if (!picture->hasMediaObject()) return;
    const auto& media = picture->media();
    if (media->mediaData) {
        if (v->superview()) v->setImage(imageOfMedia(*media));
        return;
    }
    auto file = media->fileName();
    if (file && FileHelper::isFileExist(*file)) {
        v->setImage(imageWithFileNameOutBundle(*file));
        return;
    }
    v->setContentMode(pf::UIViewContentMode::Center);
    if (media->receiveStatus != 0) {
        v->setImage(imageWithFileName("ic_default_imgf"));
        return;
    }
    v->setImage(imageWithFileName("ic_default_imgp"));
    if (media->isPullMedia()) return;
    std::weak_ptr<TDXVCirclePersonalCell> weak = sharedAs<TDXVCirclePersonalCell>();
    TDXLAPIMsg::msgMediaPull(picture, media, 0,
                             [weak, picture, media, slot](const TDXDataErrorPtr&) {
                                 auto row = weak.lock();
                                 // The row may show another post by now: only the thumbnail still
                                 // showing this picture is filled.
                                 if (!row || row->shown_[slot].lock() != picture) return;
                                 auto file = media->fileName();
                                 if (media->mediaData || (file && FileHelper::isFileExist(*file)))
                                     row->pullMedia(picture, slot);
                             });
}

void TDXVCirclePersonalCell::drawUrl(const pf::CGRect& rect) {
    auto post = msgCircle.lock();
    if (!post || !post->hasMediaObject()) return;
    auto& t = TDXThemeConfig::sharedInstance();
    const double w = rowScreenWidth();
    const double b = w > 414 ? 390 : w - 24;
    auto board = std::make_shared<pf::UIImageView>(pf::CGRect{rect.origin.x, rect.origin.y, b, 55});
    board->setBackgroundColor(pf::UIColor::colorWithHex("#f0f4f7", pf::UIColor::whiteColor()));
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect{0, 0, 55, 55});
    icon->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
    icon->setClipsToBounds(true);
    board->addSubview(icon);
    auto label = std::make_shared<pf::UILabel>(pf::CGRect{57.5, 0, b - 60, 55});
    label->setFont(t.font_12());
    label->setTextColor(t.color_333333());
    label->setBackgroundColor(pf::UIColor::clearColor());
    label->setNumberOfLines(1);
    board->addSubview(label);
    imgVURL = board;
    viewBg->addSubview(board);

    auto& media = post->media();
    auto showPaper = [&] {
        auto text = media->dataText;
        if (!text) return;
        setImageDataText(*icon, text);
        setDataText(*label, text);
        if (text->needPullText()) {
            std::weak_ptr<pf::UILabel> weakLabel = label;
            text->pullDataWithConfig([weakLabel](bool, const std::shared_ptr<TDXDataText>& full) {
                if (auto l = weakLabel.lock(); l && full) setDataText(*l, full);
            });
        }
    };
    if (media->urlLink.empty()) {
        if (media->paperCode() == 0) {
            double ix = 82.5, lx = 110;
            const auto mode = pf::UIScreen::mainScreen().currentMode().size;
            if (mode.width == 1242 && mode.height == 2208) ix += 30;
            if (w <= 320) {
                ix -= 20;
                lx += 10;
            }
            icon->setFrame({ix, 13, 42, 29});
            label->setFrame({lx, 0, w > 414 ? 225 : w - 189, 55});
            label->setTextAlignment(pf::NSTextAlignment::Center);
            label->setNumberOfLines(2);
            icon->setImage(imageWithFileName("ic_tide_nopaper"));
            auto issuer = t.issuer();
            label->setText("哎 呀 ~~\n该商户还未设置" +
                           (issuer ? issuer->issuerNamePaper : std::string()) + "哦！！");
            board->setBackgroundColor(
                pf::UIColor::colorWithHex("#f3f3f3", pf::UIColor::whiteColor()));
            label->setTextColor(pf::UIColor::colorWithHex("#b7b7b7", pf::UIColor::grayColor()));
            return;
        }
        showPaper();
        return;
    }
    if (URLHelper::getWebType(media->urlLink) != 0) {
        auto image = imageOfMedia(*media);
        icon->setImage(image ? image : imageWithFileName("ic_board_url"));
        label->setText(!media->urlTitle.empty() ? media->urlTitle : media->urlLink);
        return;
    }
    if (const uint64_t paper = URLHelper::getPaperCode(media->urlLink)) media->setPaperCode(paper);
    media->dataText = TDXDataText::initWithCode(media->paperCode(), std::string());
    showPaper();
}

void TDXVCirclePersonalCell::btnClicked() {
    auto d = delegate1.lock();
    auto post = msgCircle.lock();
    if (d && post) d->scanAllThumb(post);
}

void TDXVCirclePersonalCell::handleSingleTap(int64_t tag) {
    if (tag < kThumbTagBase) return;
    const size_t index = size_t(tag - kThumbTagBase);
    auto d = delegate1.lock();
    auto post = msgCircle.lock();
    if (!d || !post || index >= mArrImageV.size()) return;
    const pf::CGRect f = mArrImageV[index]->frame();
    const pf::CGPoint p = mArrImageV[index]->convertPointToView({f.origin.x, f.origin.y}, nullptr);
    d->scanImg(uint32_t(index), {f.origin.x, f.origin.y + p.y, f.size.width, f.size.height}, post);
}

void TDXVCirclePersonalCell::prepareForReuse() {
    TDXSwipeTableCell::prepareForReuse();
    if (auto post = msgCircle.lock()) post->prepareForReuse();
    for (auto& v : mArrImageV) v->setHidden(true);
}

// --- The all-pictures cell. ---

TDXVCircleAlIThumbCell::TDXVCircleAlIThumbCell() : pf::UICollectionViewCell() {
    setup();
}

TDXVCircleAlIThumbCell::TDXVCircleAlIThumbCell(const pf::CGRect& frame)
    : pf::UICollectionViewCell(frame) {
    setup();
}

void TDXVCircleAlIThumbCell::setup() {
    imgVThumb = std::make_shared<pf::UIImageView>(bounds());
    imgVThumb->layer().cornerRadius = 3;
    imgVThumb->setClipsToBounds(true);
    imgVThumb->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
    addSubview(imgVThumb);
}

void TDXVCircleAlIThumbCell::updateWithMsg(const TDXCircle& item) {
    pullMedia(item);
}

void TDXVCircleAlIThumbCell::pullMedia(const TDXCircle& item) {
    shown_ = item;
    if (!item || !item->hasMediaObject()) return;
    const auto& media = item->media();
    if (media->mediaData) {
        imgVThumb->setImage(imageOfMedia(*media));
        return;
    }
    if (media->isPullMedia()) return;
    std::weak_ptr<TDXVCircleAlIThumbCell> weak = sharedAs<TDXVCircleAlIThumbCell>();
    TDXLAPIMsg::msgMediaPull(item, media, 0, [weak, item, media](const TDXDataErrorPtr&) {
        if (!media->mediaData) {
            auto file = media->fileName();
            if (file && FileHelper::isFileExist(*file))
                if (auto bytes = pf::readFile(*file))
                    media->mediaData =
                        std::make_shared<const TDXBytes>(bytes->begin(), bytes->end());
        }
        auto cell = weak.lock();
        // A reused cell shows another picture by now and keeps it.
        if (!cell || cell->shown_.lock() != item || !media->mediaData) return;
        cell->imgVThumb->setImage(imageOfMedia(*media));
    });
}

void TDXVCircleAlIThumbCell::prepareForReuse() {
    shown_.reset();
    imgVThumb->setImage(nullptr);
}
