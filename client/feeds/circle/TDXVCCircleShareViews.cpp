// The share screen's table header (text input with the link card, picture or template) and
// its two footers (the shared picture, the study mode of a study paper).
#include <string>
#include <vector>

#include "client/core/TDXDataEntity.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/feeds/circle/TDXVCCircleShare.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/URLHelper.h"
#include "client/media/PhotoListCellModel.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr double kShareLinkBox = 45;
constexpr double kSharePictureSide = 170;
// A party organisation scores its study papers and gives no fish.
constexpr uint8_t kShareComParty = 7;
constexpr int64_t kSharePortalPaper = 0;

double shareWidth() {
    return TDXBundle::mainScreenBounds().width;
}
}  // namespace

std::shared_ptr<pf::UIView> TDXVCCircleShare::createHeader() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = shareWidth();
    auto root = std::make_shared<pf::UIView>();
    root->setBackgroundColor(theme.color_Bg_VC());
    auto panel = std::make_shared<pf::UIView>();
    panel->setBackgroundColor(pf::UIColor::whiteColor());
    root->addSubview(panel);

    auto in = TDXVTextLimitInput::initWithFrame(pf::CGRect{}, 1);
    in->setPlaceholder(isPoolShare ? "加鱼啦,我为鱼塘加鱼..." : "说说此刻的心情...");
    in->setMaxLength(isPoolShare ? kPondMaxLength : kMaxLength);
    in->setDelegate(std::static_pointer_cast<TDXVCCircleShare>(sharedController()));
    const std::string prepared = msgCircle ? msgCircle->media()->text : std::string();
    if (!prepared.empty()) {
        in->setText(prepared);
        if (in->textView()) in->textView()->editable = false;
    }
    panel->addSubview(in);
    limitInput = in;

    const pf::CGRect lineFrame{{12, 100}, {w - 24, lineHeightUsed(theme.font_13())}};
    if (isPoolShare) {
        auto count = std::make_shared<pf::UILabel>(lineFrame);
        count->setFont(theme.font_13());
        count->setTextColor(theme.color_999999());
        count->setTextAlignment(pf::NSTextAlignment::Right);
        count->setText("0/30");
        root->addSubview(count);
        labCount = count;
    }
    if (poolRoomCode != 0) {
        auto text = TDXDataText::initWithText("分享至");
        text->addCode(poolRoomCode, "", tdxColorFromColor(theme.color_Btn_Blue()));
        auto group = TDXRichTextView::initWithTDXDataText(nullptr, nullptr, lineFrame);
        group->font = theme.font_13();
        group->textColor = theme.color_999999();
        group->redrawViewWithTDXDataText(text);
        root->addSubview(group);
    }

    auto picture = std::make_shared<pf::UIImageView>();
    picture->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    imgV = picture;

    switch (shareType) {
        case kShareLink: {
            panel->setFrame(pf::CGRect{{0, 15}, {w, 155}});
            root->setFrame(pf::CGRect{{0, 0}, {w, 185}});
            in->setFrame(pf::CGRect{{15, 0}, {w - 30, 95}});
            auto box = std::make_shared<pf::UIView>(
                pf::CGRect{{15, 95}, {panel->frame().size.width - 30, kShareLinkBox}});
            box->setBackgroundColor(theme.color_Bg_VC());
            panel->addSubview(box);
            picture->setFrame(pf::CGRect{{0, 0}, {kShareLinkBox, kShareLinkBox}});
            box->addSubview(picture);
            auto title = std::make_shared<pf::UILabel>(pf::CGRect{
                {55, (box->frame().size.height - 16) / 2}, {box->frame().size.width - 65, 16}});
            title->setFont(theme.font_12());
            box->addSubview(title);
            if (msgCircle) {
                const auto& media = msgCircle->media();
                if (media->mediaData && !media->mediaData->empty()) {
                    picture->setImage(pf::UIImage::imageWithData(*media->mediaData));
                } else if (URLHelper::getWebType(media->urlLink) == kSharePortalPaper) {
                    setImageDataText(*picture, TDXDataText::initWithCode(
                                                   URLHelper::getPaperCode(media->urlLink), ""));
                }
                title->setText(media->urlTitle.empty() ? media->urlLink : media->urlTitle);
            }
            break;
        }
        case kSharePicture:
            panel->setFrame(pf::CGRect{{0, 15}, {w, 80}});
            root->setFrame(pf::CGRect{{0, 0}, {w, 120}});
            in->setFrame(pf::CGRect{{0, 0}, {w, 80}});
            break;
        case kShareTallPicture:
            panel->setFrame(pf::CGRect{{0, 15}, {w, 100}});
            root->setFrame(pf::CGRect{{0, 0}, {w, 130}});
            in->setFrame(pf::CGRect{{15, 0}, {w - 30, 100}});
            break;
        case kShareTemplate: {
            panel->setFrame(pf::CGRect{{0, 15}, {w, 213}});
            root->setFrame(pf::CGRect{{0, 0}, {w, 228}});
            in->setFrame(pf::CGRect{{15, 0}, {w - 30, 80}});
            auto box = std::make_shared<pf::UIView>(
                pf::CGRect{{15, 80}, {panel->frame().size.width - 30, 118}});
            box->setBackgroundColor(theme.color_Bg_VC());
            panel->addSubview(box);
            picture->setFrame(pf::CGRect{{15, 8}, {57, box->frame().size.height - 16}});
            picture->setImage(imageWithFileName("ic_circle_temp1"));
            box->addSubview(picture);
            break;
        }
        default:
            break;
    }
    return root;
}

std::shared_ptr<pf::UIView> TDXVCCircleShare::createFooter() {
    const double w = shareWidth();
    auto root = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, kSharePictureSide}});
    root->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    auto picture = std::make_shared<pf::UIImageView>(
        pf::CGRect{{(w - kSharePictureSide) / 2, 15}, {kSharePictureSide, kSharePictureSide}});
    picture->setImage(image);
    picture->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    picture->setUserInteractionEnabled(true);
    root->addSubview(picture);
    imgV = picture;
    std::weak_ptr<pf::UIImageView> weakPicture = picture;
    std::weak_ptr<TDXVCCircleShare> weak = me();
    picture->addGestureRecognizer(
        std::make_shared<pf::UITapGestureRecognizer>([weakPicture, weak](pf::UIGestureRecognizer&) {
            auto p = weakPicture.lock();
            auto s = weak.lock();
            if (!p || !s || !p->image()) return;
            auto browser = TDXScreenRegistry::create("TDXVCImageBrowser");
            if (auto base = std::dynamic_pointer_cast<TDXViewController>(browser)) {
                base->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(
                    std::vector<std::shared_ptr<TDXData>>{
                        PhotoListCellModel::withImage(p->image())});
                base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
                    std::map<std::string, std::any>{{"currentPhotoIndex", int64_t{0}}});
            }
            s->presentViewController(browser, true);
        }));
    if (shareType == kShareTallPicture) {
        picture->setFrame(pf::CGRect{{(w - kSharePictureSide) / 2, 15}, {160, 239}});
        root->setFrame(pf::CGRect{{0, 0}, {w, 330}});
    }
    return root;
}

std::shared_ptr<pf::UIView> TDXVCCircleShare::createStudyFooter(bool on) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = shareWidth();
    const bool party = entity && entity->comType() == kShareComParty;
    std::vector<std::string> titles = {"学习模式"};
    if (on && party) titles.push_back("答对问题可得分");
    if (on && !party) titles = {"学习模式", "答对问题可得鱼", "答对问题可得分"};
    const double rootH = !on ? 47 : party ? 107 : 150;
    const double whiteH = !on ? 47 : party ? 92 : 135;
    auto root = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, rootH}});
    auto white = std::make_shared<pf::UIView>(pf::CGRect{{0, 15}, {w, whiteH}});
    white->setBackgroundColor(theme.color_ffffff());
    root->addSubview(white);
    double y = 15;
    for (size_t i = 0; i < titles.size(); ++i) {
        auto title = std::make_shared<pf::UILabel>(pf::CGRect{{15, y}, {100, 20}});
        title->setFont(theme.font_Content());
        title->setTextColor(theme.color_Title());
        title->setText(titles[i]);
        white->addSubview(title);
        if (i == 0) {
            auto sw = std::make_shared<pf::UISwitch>(pf::CGRect{{w - 65, 8}, {40, 10}});
            sw->setTag(kTagStudySwitch);
            sw->setOn(on);
            sw->addTarget(me(), &TDXVCCircleShare::studyClick, pf::UIControlEventTouchUpInside);
            white->addSubview(sw);
        } else {
            const bool fishRow = titles[i] == "答对问题可得鱼";
            auto unit = std::make_shared<pf::UILabel>(pf::CGRect{{w - 35, y}, {20, 20}});
            unit->setFont(theme.font_Text());
            unit->setTextColor(theme.color_Title());
            unit->setText(fishRow ? "g" : "分");
            white->addSubview(unit);
            auto field = std::make_shared<pf::UITextField>(
                pf::CGRect{{unit->frame().origin.x - 118, y - 5}, {115, 30}});
            field->keyboardType = pf::UIKeyboardType::NumberPad;
            field->delegate = std::static_pointer_cast<pf::UITextFieldDelegate>(me());
            field->textAlignment = pf::NSTextAlignment::Right;
            field->setFont(theme.font_Text());
            field->setTag(static_cast<int64_t>(i) + 1);
            field->setPlaceholder(fishRow ? "请输入数字0-100" : "请输入数字0-10");
            white->addSubview(field);
        }
        auto line = pf::CALayer::layer();
        line->frame = pf::CGRect{{0, y + 20 + 12}, {w, 0.5}};
        line->backgroundColor = theme.color_Separate();
        white->layer().addSublayer(line);
        y += 20 + 12 + 12;
    }
    return root;
}
