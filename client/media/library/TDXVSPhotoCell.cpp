#include "client/media/library/TDXVSPhotoCell.h"

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/shell/TDXShellNotifications.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

TDXVSPhotoCell::TDXVSPhotoCell(const CGRect& frame) : UICollectionViewCell(frame) {
    setupUI();
}

TDXVSPhotoCell::~TDXVSPhotoCell() {
    if (token_) NotificationCenter::defaultCenter().removeObserver(token_);
}

double TDXVSPhotoCell::itemWidth() {
    const double W = UIScreen::mainScreen().bounds().size.width;
    return W > 414 ? (W - 14) / 7 : (W - 6) / 4;
}

void TDXVSPhotoCell::setupUI() {
    const double W = frame().size.width, H = frame().size.height;
    auto& theme = TDXThemeConfig::sharedInstance();
    imgV_ = std::make_shared<UIImageView>(bounds());
    imgV_->setContentMode(UIViewContentMode::ScaleAspectFill);
    imgV_->setClipsToBounds(true);
    addSubview(imgV_);
    btnSelect_ = std::make_shared<UIButton>(CGRect(W - 27, 0, 27, 27));
    btnSelect_->setImage(imageWithFileName("ic_check_alpha_nor"), UIControlStateNormal);
    btnSelect_->setImage(imageWithFileName("ic_check_blue_sel"), UIControlStateSelected);
    btnSelect_->addAction(UIControlEventTouchUpInside, [this](UIControl&) { btnClick(); });
    addSubview(btnSelect_);
    bottomView_ = std::make_shared<UIView>(CGRect(0, H - 20, W, 20));
    bottomView_->setBackgroundColor(UIColor(0, 0, 0, 0.5));
    addSubview(bottomView_);
    const CGRect bar = bottomView_->bounds();
    lblBytes_ = std::make_shared<UILabel>(bar);
    lblBytes_->setTextColor(theme.color_ffffff());
    lblBytes_->setTextAlignment(NSTextAlignment::Right);
    lblBytes_->setFont(theme.font_12());
    bottomView_->addSubview(lblBytes_);
    lblDuration_ = std::make_shared<UILabel>(CGRect(0, 0, bar.size.width / 2, bar.size.height));
    lblDuration_->setTextColor(theme.color_ffffff());
    lblDuration_->setTextAlignment(NSTextAlignment::Left);
    lblDuration_->setFont(theme.font_12());
    bottomView_->addSubview(lblDuration_);
    imgVVideo_ = std::make_shared<UIImageView>(
        CGRect(bar.size.width - 20, (bar.size.height - 9) / 2, 15, 9));
    imgVVideo_->setContentMode(UIViewContentMode::ScaleAspectFit);
    imgVVideo_->setImage(imageWithFileName("ic_chat_video_sign"));
    bottomView_->addSubview(imgVVideo_);
    token_ = NotificationCenter::defaultCenter().addObserver(
        kOffsetNotification, nullptr, [this](const Notification& n) {
            if (auto* x = notificationObject<float>(n)) floatEffect(*x);
        });
}

void TDXVSPhotoCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const double W = bounds().size.width, H = bounds().size.height;
    imgV_->setFrame(bounds());
    const double s = btnSelect_->frame().size.width;
    btnSelect_->setFrame(CGRect(W - s, 0, s, s));
    bottomView_->setFrame(CGRect(0, H - 20, W, 20));
    imgVVideo_->setFrame(CGRect(W - 20, (20 - 9) / 2.0, 15, 9));
}

void TDXVSPhotoCell::hideVideoView() {
    lblDuration_->setHidden(true);
    imgVVideo_->setHidden(true);
    lblBytes_->setHidden(false);
}

void TDXVSPhotoCell::hideImageView() {
    lblDuration_->setHidden(false);
    imgVVideo_->setHidden(false);
    lblBytes_->setHidden(true);
}

void TDXVSPhotoCell::refreshCell(const std::shared_ptr<TDXPhotoModel>& model, bool isFormPicker) {
    layoutSubviews();
    model_ = model;
    if (!model) return;
    btnSelect_->setSelected(model->selected);
    auto& manager = TDXPhotoPickerManager::shareManager();
    const uint64_t kind = TDXPhotoPickerManager::getAssetType(model->asset);
    if (kind == TDXPhotoModel::kPicture) {
        hideVideoView();
        if (model->isRaw && model->selected) {
            bottomView_->setHidden(false);
            std::weak_ptr<TDXVSPhotoCell> weak = sharedAs<TDXVSPhotoCell>();
            manager.getAssetLength(model, [weak](std::shared_ptr<TDXPhotoModel> m) {
                if (auto c = weak.lock())
                    c->lblBytes_->setText(
                        TDXPhotoPickerManager::getBytesFromDataLength(m->byteLen));
            });
        } else {
            bottomView_->setHidden(true);
        }
    } else if (kind == TDXPhotoModel::kVideo) {
        hideImageView();
        bottomView_->setHidden(false);
        if (model->selected)
            lblDuration_->setText(model->timeLength);
        else
            lblDuration_->setHidden(true);
    }
    imgV_->setImage(nullptr);
    std::weak_ptr<TDXVSPhotoCell> weak = sharedAs<TDXVSPhotoCell>();
    // Only the latest record's picture lands: a reused cell drops what its old record asked.
    auto deliver = [weak, model](std::shared_ptr<UIImage> image, bool) {
        auto c = weak.lock();
        if (c && c->model_ == model) c->imgV_->setImage(std::move(image));
    };
    const double w = itemWidth();
    if (isFormPicker)
        manager.getPhotoWithAsset(model->asset, 2 * w, deliver);
    else
        manager.getThumbWithAsset(model->asset, w, deliver);
}

void TDXVSPhotoCell::setBtnClick(bool selected, const std::shared_ptr<TDXPhotoModel>& model) {
    if (selected) {
        btnSelect_->setTransform(CGAffineTransform::makeScale(0.1, 0.1));
        UIView::animateSpring(0.5, 0, 0.4, 1.0, 0,
                              [b = btnSelect_] { b->setTransform(CGAffineTransform()); });
        if (model && model->type == TDXPhotoModel::kVideo) {
            bottomView_->setHidden(false);
            lblDuration_->setHidden(false);
            lblDuration_->setText(model->timeLength);
        } else if (model && model->type == TDXPhotoModel::kPicture) {
            bottomView_->setHidden(!model->isRaw);
            lblBytes_->setHidden(!model->isRaw);
        }
    } else if (model && model->type == TDXPhotoModel::kVideo) {
        bottomView_->setHidden(false);
        lblDuration_->setHidden(true);
    } else {
        bottomView_->setHidden(true);
    }
    btnSelect_->setSelected(selected);
}

void TDXVSPhotoCell::hideBtn() {
    btnSelect_->setHidden(true);
}

void TDXVSPhotoCell::btnClick() {
    if (btnSelectBlock) btnSelectBlock(model_, *this);
}

void TDXVSPhotoCell::floatEffect(double x) {
    const CGRect f = frame();
    const double s = btnSelect_->frame().size.width;
    if (f.minX() < x && x < f.maxX() && superview()) {
        const double p = superview()->convertPointToView(f.origin, nullptr).x;
        const double n = UIScreen::mainScreen().bounds().size.width - p - s;
        CGRect b = btnSelect_->frame();
        if (n >= 0)
            btnSelect_->setFrame(CGRect(n, b.origin.y, b.size.width, b.size.height));
        else
            btnSelect_->setFrame(CGRect(0, 0, s, s));
        return;
    }
    btnSelect_->setFrame(CGRect(f.size.width - 27, 0, 27, 27));
}
