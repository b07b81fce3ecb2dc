#include "client/feeds/circle/TDXVCCenterPublish.h"

#include <utility>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/feeds/circle/TDXCirclePicture.h"
#include "client/feeds/circle/TDXFishLetter.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/picker/TDXVCPhotoList.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/media/photos/ALAssetsLibrary.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace {
constexpr double kLetterBars = 64;
constexpr double kLetterPicture = 150;

std::string chosenText(size_t n) {
    return "共选择" + std::to_string(n) + "人";
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The page.

std::shared_ptr<TDXVCenterPublishPage> TDXVCenterPublishPage::initWithFrame(
    const pf::CGRect& frame) {
    auto page = std::make_shared<TDXVCenterPublishPage>(frame);
    page->setupUI();
    return page;
}

TDXVCenterPublishPage::TDXVCenterPublishPage(const pf::CGRect& frame) : pf::UIView(frame) {}

void TDXVCenterPublishPage::setupUI() {
    auto tv = std::make_shared<pf::UITableView>(bounds(), pf::UITableViewStyle::Grouped);
    tv->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(me());
    tv->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(me()));
    tv->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    tv->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    addSubview(tv);
    tableView = tv;
    buildFooter();
    tv->setTableFooterView(viewFooter);
}

void TDXVCenterPublishPage::buildFooter() {
    const double w = bounds().size.width;
    viewFooter = std::make_shared<pf::UIView>(pf::CGRect{{0, 0}, {w, kFooterHeight}});
    std::weak_ptr<TDXVCenterPublishPage> weak = me();
    auto add = std::make_shared<pf::UIButton>(pf::CGRect{{12, 12}, {50, 50}});
    add->setTag(kTagAdd);
    add->setBackgroundImage(imageWithFileName("ic_circle_publish_add"), pf::UIControlStateNormal);
    add->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->actionChoosePicture();
    });
    viewFooter->addSubview(add);
    auto picture = std::make_shared<pf::UIImageView>(
        pf::CGRect{{(w - kLetterPicture) / 2, 12}, {kLetterPicture, kLetterPicture}});
    picture->setTag(kTagPicture);
    picture->setHidden(true);
    picture->setUserInteractionEnabled(true);
    picture->setContentMode(pf::UIViewContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    auto press =
        std::make_shared<pf::UILongPressGestureRecognizer>([weak](pf::UIGestureRecognizer& g) {
            auto s = weak.lock();
            if (s && g.state() == pf::UIGestureRecognizerState::Began) s->actionDeletePicture();
        });
    press->minimumPressDuration = 1.0;
    picture->addGestureRecognizer(press);
    viewFooter->addSubview(picture);
    const pf::CGRect pf_ = picture->frame();
    auto del = std::make_shared<pf::UIButton>(
        pf::CGRect{{pf_.origin.x + pf_.size.width - 10, pf_.origin.y - 10}, {20, 20}});
    del->setImage(imageWithFileName("ic_circle_publish_del"), pf::UIControlStateNormal);
    del->setHidden(true);
    del->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->actionDidDeletePicture();
    });
    viewFooter->addSubview(del);
    btnDelete = del;
    // A tap beside the picture ends editing and takes the delete button away.
    viewFooter->addGestureRecognizer(
        std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
            auto s = weak.lock();
            if (!s) return;
            s->selfEndEditing();
            if (auto d = s->btnDelete.lock()) d->setHidden(true);
        }));
}

void TDXVCenterPublishPage::setPublishType(int32_t type) {
    publishType_ = type;
    const double w = bounds().size.width;
    auto& theme = TDXThemeConfig::sharedInstance();
    if (!weightCell) {
        weightCell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, "weight");
        weightCell->setFrame(pf::CGRect{{0, 0}, {w, TDXTableViewCellOne::getCellHeight()}});
        weightCell->setHideLeftIcon(true);
        weightCell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText("鱼数："));
        const double h = TDXTableViewCellOne::getCellHeight();
        auto field = std::make_shared<pf::UITextField>(pf::CGRect{{w - 200, 0}, {140, h}});
        field->keyboardType = pf::UIKeyboardType::NumberPad;
        field->textAlignment = pf::NSTextAlignment::Right;
        field->setFont(theme.font_Text());
        field->setPlaceholder("默认为每人10g");
        weightCell->contentView()->addSubview(field);
        weightField = field;
        auto unit = std::make_shared<pf::UILabel>(pf::CGRect{{w - 58, 0}, {50, h}});
        unit->setFont(theme.font_Text());
        unit->setText(" g/人");
        weightCell->contentView()->addSubview(unit);
    }
    if (!chooseCell) {
        chooseCell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            pf::UITableViewCellStyle::Default, "uses");
        chooseCell->setFrame(pf::CGRect{{0, 0}, {w, TDXTableViewCellOne::getCellHeight()}});
        chooseCell->setHideLeftIcon(true);
        chooseCell->setSeparateBottomX(0.01);
        chooseCell->setWidthRightLabDesc(150);
        chooseCell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText("选择接收人"));
    }
    mArrCell.clear();
    if (type == kText) {
        if (!editCell) {
            editCell = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
                pf::UITableViewCellStyle::Default, "edit");
            editCell->setFrame(pf::CGRect{{0, 0}, {w, kTextRowHeight}});
            editCell->setHeightCell(kTextRowHeight);
            editCell->setHideLeftIcon(true);
            if (auto t = editCell->titleIfAny()) t->setHidden(true);
            auto in = TDXVTextLimitInput::initWithFrame(
                pf::CGRect{{15, 4}, {w - 30, kTextRowHeight - 8}}, 1);
            in->setMaxLength(kTextMax);
            in->setPlaceholder("说说此刻的心情");
            editCell->contentView()->addSubview(in);
            textInput = in;
        }
        mArrCell = {{editCell}, {weightCell, chooseCell}};
    } else {
        mArrCell = {{weightCell, chooseCell}};
        if (!recordView.lock()) {
            // The recorder hands its clip to `dataMedia`.
            auto rec = std::make_shared<pf::UIView>(
                pf::CGRect{{0, bounds().size.height - kRecordHeight}, {w, kRecordHeight}});
            rec->setBackgroundColor(pf::UIColor::whiteColor());
            addSubview(rec);
            recordView = rec;
        }
    }
    if (auto tv = tableView.lock()) tv->reloadData();
}

std::string TDXVCenterPublishPage::strPublish() const {
    auto in = textInput.lock();
    return in ? in->currentText() : std::string();
}

std::string TDXVCenterPublishPage::weightText() const {
    auto f = weightField.lock();
    return f ? f->text() : std::string();
}

int64_t TDXVCenterPublishPage::numberOfSections(pf::UITableView&) {
    return static_cast<int64_t>(mArrCell.size());
}

int64_t TDXVCenterPublishPage::numberOfRows(pf::UITableView&, int64_t section) {
    return section >= 0 && section < static_cast<int64_t>(mArrCell.size())
               ? static_cast<int64_t>(mArrCell[static_cast<size_t>(section)].size())
               : 0;
}

std::shared_ptr<pf::UITableViewCell> TDXVCenterPublishPage::cellForRow(pf::UITableView&,
                                                                       pf::NSIndexPath ip) {
    if (ip.section < 0 || ip.section >= static_cast<int64_t>(mArrCell.size()))
        return std::make_shared<pf::UITableViewCell>();
    const auto& row = mArrCell[static_cast<size_t>(ip.section)];
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(row.size()))
        return std::make_shared<pf::UITableViewCell>();
    return row[static_cast<size_t>(ip.row)];
}

pf::CGFloat TDXVCenterPublishPage::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    if (publishType_ == kText && ip.section == 0) return kTextRowHeight;
    return TDXTableViewCellOne::getCellHeight();
}

void TDXVCenterPublishPage::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    auto cell = cellForRow(tv, ip);
    if (cell == weightCell) {
        if (auto f = weightField.lock()) f->becomeFirstResponder();
        return;
    }
    if (cell != chooseCell) return;
    tv.deselectRow(ip, true);
    selfEndEditing();
    chooseReceivers();
}

void TDXVCenterPublishPage::chooseReceivers() {
    auto issuer = TDXThemeConfig::sharedInstance().issuer();
    const std::string work = issuer ? issuer->issuerNameFrame : std::string();
    TDXAlertView::specActionSheetTitleColor(TDXThemeConfig::sharedInstance().color_333333());
    std::weak_ptr<TDXVCenterPublishPage> weak = me();
    TDXAlertView::actionSheetWithTitle("", {"好友", work, "取消"},
                                       [weak](int64_t index, bool isCancel) {
                                           TDXAlertView::dismiss();
                                           auto s = weak.lock();
                                           if (!s || isCancel) return;
                                           if (index == 0) s->turnToFriend();
                                           if (index == 1) s->turnToWork();
                                       });
}

void TDXVCenterPublishPage::turnToFriend() {
    auto vc = viewController.lock();
    auto* nav = vc ? aNavigationController(*vc) : nullptr;
    if (!nav) return;
    auto picker = TDXScreenRegistry::create("TDXVCSelectPlayer");
    std::vector<std::shared_ptr<TDXDataPlayer>> selected;
    for (const auto& p : mArrPlayer)
        if (auto player = std::dynamic_pointer_cast<TDXDataPlayer>(p)) selected.push_back(player);
    std::weak_ptr<TDXVCenterPublishPage> weak = me();
    std::weak_ptr<pf::UIViewController> weakPicker = picker;
    // A cancel clears the choice; a confirmation replaces it.
    std::function<void(bool, const std::vector<std::shared_ptr<TDXData>>&)> block =
        [weak, weakPicker](bool cancelled, const std::vector<std::shared_ptr<TDXData>>& players) {
            auto p = weakPicker.lock();
            if (!cancelled && p)
                if (auto* n = aNavigationController(*p)) n->popViewController(true);
            if (auto s = weak.lock())
                s->setReceivers(cancelled ? std::vector<std::shared_ptr<TDXData>>{} : players);
        };
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(picker))
        base->mDicParam =
            std::make_shared<std::map<std::string, std::any>>(std::map<std::string, std::any>{
                {"isMulti", true}, {"mArrSelected", selected}, {"block", block}});
    nav->pushViewController(picker, true);
}

void TDXVCenterPublishPage::turnToWork() {
    // Colleagues are picked in the work organisation screens.
    auto vc = viewController.lock();
    auto* nav = vc ? aNavigationController(*vc) : nullptr;
    if (!nav) return;
    auto screen = TDXScreenRegistry::create("TDXVCWorkSelCompany");
    std::weak_ptr<TDXVCenterPublishPage> weak = me();
    // The colleagues come back with the code of the organisation they were picked in.
    std::function<void(std::vector<std::shared_ptr<TDXData>>, uint64_t)> picked =
        [weak](std::vector<std::shared_ptr<TDXData>> workers, uint64_t entity) {
            if (auto s = weak.lock(); s && !workers.empty())
                s->setReceivers(std::move(workers), entity);
        };
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(screen))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"isSelect", true}, {"workersPicked", picked}});
    nav->pushViewController(screen, true);
}

void TDXVCenterPublishPage::setReceivers(std::vector<std::shared_ptr<TDXData>> players,
                                         uint64_t entity) {
    mArrPlayer = std::move(players);
    entityCode = entity;
    if (chooseCell) chooseCell->labRightDesc()->setText(chosenText(mArrPlayer.size()));
}

void TDXVCenterPublishPage::actionChoosePicture() {
    selfEndEditing();
    lib = std::make_shared<pf::ALAssetsLibrary>();
    auto vc = viewController.lock();
    if (!vc) return;
    vc->presentViewController(
        TDXVCPhotoList::albumStack(lib, true, 1, 0,
                                   std::static_pointer_cast<TDXPhotoListDelegate>(me())),
        true);
}

void TDXVCenterPublishPage::sendImages(const PhotoList& images) {
    auto* add = viewFooter->viewWithTag(kTagAdd);
    auto* picture = dynamic_cast<pf::UIImageView*>(viewFooter->viewWithTag(kTagPicture));
    if (!add || !picture) return;
    if (images.empty() || !images.front()) {
        imagePublish.reset();
        picture->setImage(nullptr);
        picture->setHidden(true);
        add->setHidden(false);
        return;
    }
    imagePublish = images.front();
    auto rep = imagePublish->asset ? imagePublish->asset->defaultRepresentation() : nullptr;
    auto shown = rep ? rep->fullResolutionImage() : nullptr;
    picture->setImage(shown ? shown : imagePublish->image);
    picture->setHidden(false);
    add->setHidden(true);
}

void TDXVCenterPublishPage::actionDeletePicture() {
    if (!imagePublish) return;
    if (auto d = btnDelete.lock()) d->setHidden(false);
}

void TDXVCenterPublishPage::actionDidDeletePicture() {
    if (auto d = btnDelete.lock()) d->setHidden(true);
    sendImages({});
}

void TDXVCenterPublishPage::selfEndEditing() {
    TDXViewController::resignKeyboard(this);
}

void TDXVCenterPublishPage::scrollViewWillBeginDragging(pf::UIScrollView&) {
    selfEndEditing();
}

// ---------------------------------------------------------------------------------------------
// The screen.

void TDXVCCenterPublish::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCCenterPublish>(); });
}

void TDXVCCenterPublish::viewDidLoad() {
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    TDXViewController::viewDidLoad();
    setupNav();
    setupUI();
}

void TDXVCCenterPublish::setupNav() {
    std::weak_ptr<TDXVCCenterPublish> weak = me();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->actionPublish();
        },
        std::nullopt, std::string("ic_navi_finish"));
    TDXNavigationItem::setBackItemWithTarget(
        navigationItem(),
        [weak] {
            if (auto s = weak.lock()) s->pullBack();
        },
        std::nullopt);
    showPageTitle(0);
}

void TDXVCCenterPublish::showPageTitle(double progress) {
    // The pages change only by swiping; the title names the page in view.
    navTitle = progress < 0.5 ? "文字" : "语音";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
}

void TDXVCCenterPublish::setupUI() {
    const auto screen = TDXBundle::mainScreenBounds();
    const double w = screen.width, h = screen.height - kLetterBars;
    auto sv = std::make_shared<pf::UIScrollView>(pf::CGRect{{0, 0}, {w, h}});
    sv->pagingEnabled = true;
    sv->bounces = false;
    sv->showsHorizontalScrollIndicator = false;
    sv->delegate = std::static_pointer_cast<pf::UIScrollViewDelegate>(me());
    sv->setContentSize(pf::CGSize{2 * w, h});
    view()->addSubview(sv);
    scrollView = sv;
    auto text = TDXVCenterPublishPage::initWithFrame(sv->bounds());
    text->setPublishType(TDXVCenterPublishPage::kText);
    text->viewController = sharedController();
    sv->addSubview(text);
    publishText = text;
    curPublish = text;
    auto voice = TDXVCenterPublishPage::initWithFrame(pf::CGRect{{w, 0}, {w, h}});
    voice->setPublishType(TDXVCenterPublishPage::kVoice);
    voice->viewController = sharedController();
    sv->addSubview(voice);
    publishVoice = voice;
}

void TDXVCCenterPublish::viewWillDisappear(bool animated) {
    TDXViewController::viewWillDisappear(animated);
    resignKeyboard(view().get());
}

void TDXVCCenterPublish::scrollViewDidScroll(pf::UIScrollView& sv) {
    const double width = sv.frame().size.width;
    const double p = width > 0 ? sv.contentOffset().x / width : 0;
    if (p == 0)
        curPublish = publishText.lock();
    else if (p == 1)
        curPublish = publishVoice.lock();
    else
        curPublish.reset();
    showPageTitle(p);
}

void TDXVCCenterPublish::scrollViewWillBeginDecelerating(pf::UIScrollView&) {
    resignKeyboard(view().get());
}

TDXCircle TDXVCCenterPublish::letterOf(TDXVCenterPublishPage& page) {
    auto letter = TDXFishLetter::letter(TDXClientEnv::loginAccountCode());
    auto& media = letter->media();
    std::vector<std::shared_ptr<TDXDataMsg>> items;
    if (page.publishType() == TDXVCenterPublishPage::kText) {
        const std::string text = page.strPublish();
        if (text.empty()) {
            TDXHUD::showWithText(std::string("心情不能为空"));
            return nullptr;
        }
        media->text = text;
    } else {
        if (!page.dataMedia) {
            TDXHUD::showWithText(std::string("还没有录制语音"));
            return nullptr;
        }
        items.push_back(TDXFishLetter::voiceItem(*page.dataMedia));
    }
    // The field is checked as typed, so a number past 32 bits never wraps into the range.
    auto weight = TDXFishLetter::weightOf(page.weightText());
    if (!weight) {
        TDXHUD::showWithText(std::string(TDXFishLetter::kWeightRangeText));
        return nullptr;
    }
    media->fishWeight = *weight;
    media->mArrObj = std::move(items);
    if (page.mArrPlayer.empty()) {
        TDXHUD::showWithText(std::string("还没有选择任何发送对象"));
        return nullptr;
    }
    if (page.entityCode != 0) media->setEntityCode(page.entityCode);
    std::vector<uint64_t> codes;
    for (const auto& p : page.mArrPlayer)
        if (auto player = std::dynamic_pointer_cast<TDXDataPlayer>(p))
            codes.push_back(player->playerCode);
    TDXFishLetter::setReceivers(*letter, codes);
    return letter;
}

void TDXVCCenterPublish::actionPublish() {
    if (!curPublish) return;
    resignKeyboard(view().get());
    if (auto letter = letterOf(*curPublish)) sendMsg(letter);
}

TDXCircle TDXVCCenterPublish::getImageData() {
    if (!curPublish || !curPublish->imagePublish) return nullptr;
    auto item = TDXFishLetter::item(nullptr);
    if (!TDXCirclePicture::fill(*item, *curPublish->imagePublish)) return nullptr;
    return item;
}

void TDXVCCenterPublish::sendMsg(const TDXCircle& letter) {
    if (isPublishing) return;
    isPublishing = true;
    if (auto picture = getImageData()) letter->media()->mArrObj.push_back(picture);
    std::weak_ptr<TDXVCCenterPublish> weak = me();
    // Sent here on the main queue, before the screen goes, so nothing is left to a worker that
    // outlives it.
    TDXFishLetter::send(letter, [weak](const TDXDataErrorPtr& e) {
        if (auto s = weak.lock()) s->isPublishing = false;
        if (!e->succeed()) TDXHUD::showWithText(e->errDesc());
    });
    TDXViewController::pullBack();
}

void TDXVCCenterPublish::pullBack() {
    resignKeyboard(view().get());
    auto page = curPublish;
    if (!page || (page->strPublish().empty() && !page->imagePublish && !page->dataMedia)) {
        TDXViewController::pullBack();
        return;
    }
    std::weak_ptr<TDXVCCenterPublish> weak = me();
    TDXAlertView::alertWithTitle(TDXAlertView::Title(std::string("确定退出此次发布？")),
                                 std::vector<std::string>{"取消", "确定"},
                                 [weak](int64_t index, bool) {
                                     if (auto s = weak.lock(); s && index != 0)
                                         s->TDXViewController::pullBack();
                                     TDXAlertView::dismiss();
                                 });
}
