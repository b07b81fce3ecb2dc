#include "client/feeds/zone/TDXVImageZoneCell.h"

#include "client/core/TDXDataEntity.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/feeds/zone/TDXVZoneCellMetrics.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataCircleRecords.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {
constexpr double kBand = 27;
constexpr uint32_t kEntityPicture = 1536;

std::shared_ptr<TDXDataText> whiteText(const std::shared_ptr<TDXDataText>& t) {
    t->color = tdxColorFromColor(UIColor::whiteColor());
    for (auto& p : t->array)
        if (p) p->color = t->color;
    return t;
}
}  // namespace

TDXVImageZoneCell::TDXVImageZoneCell(const CGRect& frame) : UICollectionViewCell(frame) {}

std::shared_ptr<TDXVImageZoneCell> TDXVImageZoneCell::initWithFrame(const CGRect& frame) {
    auto c = std::make_shared<TDXVImageZoneCell>(frame);
    c->setupUI();
    return c;
}

void TDXVImageZoneCell::setupUI() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = zonem::W();
    imgV_ = std::make_shared<UIImageView>(bounds());
    imgV_->setContentMode(UIViewContentMode::ScaleAspectFill);
    imgV_->setClipsToBounds(true);
    addSubview(imgV_);
    band_ = std::make_shared<UIView>(CGRect{0, 0, w, kBand});
    band_->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    addSubview(band_);
    labCom_ = std::make_shared<UILabel>(CGRect{zonem::kMargin, 0, w - 24, kBand});
    labCom_->setFont(theme.font_13());
    labCom_->setTextColor(theme.color_ffffff());
    band_->addSubview(labCom_);
    const double m = w * 15 / 320;
    labDesc_ = std::make_shared<UILabel>(CGRect{m, m, bounds().size.width - 2 * m, 80});
    labDesc_->setTextAlignment(NSTextAlignment::Center);
    labDesc_->setFont(theme.font_14());
    labDesc_->setTextColor(theme.color_ffffff());
    labDesc_->setNumberOfLines(2);
    addSubview(labDesc_);
}

void TDXVImageZoneCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    if (!imgV_) return;
    imgV_->setFrame(bounds());
    const double m = zonem::W() * 15 / 320;
    labDesc_->setFrame(CGRect{m, m, bounds().size.width - 2 * m, 80});
}

void TDXVImageZoneCell::setupData(const std::any& page) {
    dataPage = page;
    labDesc_->setHidden(true);
    band_->setHidden(false);
    std::weak_ptr<UIImageView> weakImage = imgV_;
    if (const auto* dic = std::any_cast<TDXBannerPage>(&page)) {
        auto text = [&](const char* key) -> std::string {
            auto it = dic->find(key);
            const auto* s = it == dic->end() ? nullptr : std::any_cast<std::string>(&it->second);
            return s ? *s : std::string();
        };
        band_->setHidden(true);
        imgV_->setImage(imageWithFileNameFullScreen(text("image")));
        setDataText(*labCom_, whiteText(TDXDataText::initWithText(text("title"))));
        const std::string desc = text("desc");
        if (!desc.empty()) {
            labDesc_->setHidden(false);
            TextAttributes a;
            a.font = TDXThemeConfig::sharedInstance().font_14();
            a.foregroundColor = UIColor::whiteColor();
            if (auto it = dic->find("color"); it != dic->end())
                if (const auto* c = std::any_cast<UIColor>(&it->second)) a.foregroundColor = *c;
            a.kern = 5;
            NSParagraphStyle para;
            para.lineSpacing = 10;
            para.alignment = NSTextAlignment::Center;
            a.paragraphStyle = para;
            labDesc_->setAttributedText(std::make_shared<NSAttributedString>(desc, a));
        }
        return;
    }
    if (const auto* entity = std::any_cast<std::shared_ptr<TDXDataEntity>>(&page)) {
        if (!*entity) return;
        setDataText(*labCom_, whiteText(TDXDataText::initWithCode((*entity)->entityCode, "")));
        imgV_->setImage(imageWithFileNameIssuer("ic_work_entity_banner"));
        TDXLAPIPublic::getElementImage(
            (*entity)->entityCode, 4, kEntityPicture, false, 1,
            [weakImage](std::shared_ptr<const TDXBytes> bytes, const TDXDataErrorPtr& err) {
                auto v = weakImage.lock();
                if (!v || !bytes || !err || !TDXDataError::isSuccessStatus(err->errStatus)) return;
                if (auto image = UIImage::imageWithData(*bytes)) v->setImage(image);
            });
        return;
    }
    if (const auto* act = std::any_cast<std::shared_ptr<TDXDataLiveActivity>>(&page)) {
        if (!*act) return;
        setDataText(*labCom_, whiteText(TDXDataText::initWithText((*act)->title)));
        auto photo = (*act)->mArrPhoto.empty()
                         ? nullptr
                         : std::dynamic_pointer_cast<TDXDataMediaTag>((*act)->mArrPhoto[0]);
        if (photo && photo->mediaData) {
            imgV_->setImage(UIImage::imageWithData(*photo->mediaData));
            return;
        }
        imgV_->setImage(imageWithFileNameFullScreen("ic_barb_rank_bg"));
        if (!photo) return;
        TDXLAPIMsg::mediaPull(
            photo, 1, [weakImage](std::shared_ptr<TDXDataMediaTag> pulled, const TDXDataErrorPtr&) {
                auto v = weakImage.lock();
                if (!v || !pulled || !pulled->mediaData) return;
                if (auto image = UIImage::imageWithData(*pulled->mediaData)) v->setImage(image);
            });
    }
}
