#include "client/feeds/circle/TDXVCCircleEdit.h"

#include <algorithm>
#include <utility>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPI.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/feeds/circle/TDXCirclePicture.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/picker/TDXVCPhotoList.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/image.h"
#include "platform/media/photos/ALAssetsLibrary.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr uint8_t kEditPictureItem = 2;
constexpr uint8_t kEditPictureType = 37;
constexpr double kEditGridLeft = 8;
constexpr double kEditBars = 64;

std::shared_ptr<pf::NSAttributedString> editStyled(const std::string& text, const pf::UIFont& font,
                                                   const pf::UIColor& color) {
    pf::TextAttributes a;
    a.font = font;
    a.foregroundColor = color;
    return std::make_shared<pf::NSAttributedString>(text, a);
}
}  // namespace

std::shared_ptr<PhotoListCellModel> TDXVCCircleEditModel::photoModel() {
    if (!photoModel_) photoModel_ = TDXData::init<PhotoListCellModel>();
    return photoModel_;
}

TDXVCCircleEditCell::TDXVCCircleEditCell(const pf::CGRect& frame)
    : pf::UICollectionViewCell(frame) {}

void TDXVCCircleEditCell::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = bounds().size.width, h = bounds().size.height;
    auto picture = std::make_shared<pf::UIImageView>(pf::CGRect{{0, 5}, {w - 5, h - 5}});
    picture->setContentMode(pf::UIViewContentMode::ScaleToFill);
    picture->setClipsToBounds(true);
    addSubview(picture);
    imageView = picture;
    const double right = w - 5;
    auto badge = std::make_shared<pf::UIImageView>(pf::CGRect{{right - 30, h - 30}, {30, 30}});
    badge->setImage(imageWithFileName("ic_circle_publish_new"));
    addSubview(badge);
    imageViewNew = badge;
    auto t = std::make_shared<pf::UILabel>(pf::CGRect{{right - 25, 5 + 2}, {15, 15}});
    t->setText("T");
    t->setTextAlignment(pf::NSTextAlignment::Center);
    t->setFont(pf::UIFont::boldSystemFontOfSize(15));
    t->setTextColor(theme.color_999999());
    t->setBackgroundColor(pf::UIColor::blackColor().colorWithAlphaComponent(0.6));
    addSubview(t);
    lblText = t;
    auto del = std::make_shared<pf::UIButton>(pf::CGRect{{w - 15, 0}, {15, 15}});
    del->setImage(imageWithFileName("ic_circle_publish_del"), pf::UIControlStateNormal);
    del->setHidden(true);
    addSubview(del);
    btnDelete = del;
}

void TDXVCCircleEdit::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCCircleEdit>(); });
}

int64_t TDXVCCircleEdit::columns() {
    return TDXBundle::mainScreenBounds().width > 414 ? 7 : 4;
}

double TDXVCCircleEdit::side() {
    return (TDXBundle::mainScreenBounds().width - kEditGridLeft) / static_cast<double>(columns());
}

void TDXVCCircleEdit::viewDidLoad() {
    if (mDicParam) {
        auto it = mDicParam->find("msgCircle");
        if (it != mDicParam->end())
            if (const auto* p = std::any_cast<TDXCircle>(&it->second)) msgCircle = *p;
    }
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    TDXViewController::viewDidLoad();
    setupData();
    setup();
    showEmptyView = true;
    reload();
}

void TDXVCCircleEdit::setupData() {
    models.clear();
}

void TDXVCCircleEdit::setup() {
    navTitle = "编辑";
    TDXNavigationItem::setNewTitle(navigationItem(), navTitle);
    std::weak_ptr<TDXVCCircleEdit> weak = me();
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock()) s->publishClick();
        },
        std::nullopt, std::string("ic_navi_finish"));

    const auto screen = TDXBundle::mainScreenBounds();
    auto layout = std::make_shared<pf::UICollectionViewReorderableFlowLayout>();
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    auto cv = std::make_shared<pf::UICollectionView>(
        pf::CGRect{{kEditGridLeft, 0}, {screen.width - kEditGridLeft, screen.height - kEditBars}},
        layout);
    cv->dataSource = std::static_pointer_cast<pf::UICollectionViewDataSource>(me());
    cv->setDelegate(std::static_pointer_cast<pf::UICollectionViewDelegate>(me()));
    cv->alwaysBounceVertical = true;
    cv->setContentInset(pf::UIEdgeInsets{3, 0, 0, 0});
    cv->setBackgroundColor(TDXThemeConfig::sharedInstance().color_Bg_VC());
    cv->registerCell(TDXVCCircleEditCell::kReuse, [] {
        const double s = side();
        auto c = std::make_shared<TDXVCCircleEditCell>(pf::CGRect{{0, 0}, {s, s}});
        c->setup();
        return c;
    });
    view()->addSubview(cv);
    collectionView = cv;
    attachEmptyDataSet(*cv);

    auto add = std::make_shared<pf::UIButton>(pf::CGRect{{0, 0}, {side(), side()}});
    add->setImage(imageWithFileName("ic_circle_publish_add"), pf::UIControlStateNormal);
    add->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock()) s->addPic();
    });
    cv->addSubview(add);
    btnAdd = add;
    add->setHidden(models.empty());
}

void TDXVCCircleEdit::reload() {
    if (auto cv = collectionView.lock()) cv->reloadData();
    updateBtnFrame();
}

int64_t TDXVCCircleEdit::numberOfItems(pf::UICollectionView&, int64_t) {
    if (auto add = btnAdd.lock()) add->setHidden(models.empty());
    return static_cast<int64_t>(models.size());
}

std::optional<pf::CGSize> TDXVCCircleEdit::sizeForItem(pf::UICollectionView&,
                                                       pf::UICollectionViewLayout&,
                                                       pf::NSIndexPath) {
    return pf::CGSize{side(), side()};
}

std::optional<pf::UIEdgeInsets> TDXVCCircleEdit::insetForSection(pf::UICollectionView&,
                                                                 pf::UICollectionViewLayout&,
                                                                 int64_t) {
    return pf::UIEdgeInsets{0, 0, 0, 0};
}

std::shared_ptr<pf::UICollectionViewCell> TDXVCCircleEdit::cellForItem(pf::UICollectionView& cv,
                                                                       pf::NSIndexPath ip) {
    auto cell = cv.dequeue<TDXVCCircleEditCell>(TDXVCCircleEditCell::kReuse, ip);
    if (!cell) return std::make_shared<pf::UICollectionViewCell>();
    const auto index = static_cast<size_t>(ip.item());
    auto model = index < models.size() ? models[index] : nullptr;
    auto picture = cell->imageView.lock();
    if (picture) picture->setImage(model ? model->photoModel()->image : nullptr);
    if (auto badge = cell->imageViewNew.lock()) badge->setHidden(!model || !model->isNewAdd);
    if (auto t = cell->lblText.lock()) t->setHidden(!model || model->strDes.empty());
    cell->setTag(ip.item());
    if (auto del = cell->btnDelete.lock()) {
        del->removeAllActions(pf::UIControlEventTouchUpInside);
        std::weak_ptr<TDXVCCircleEdit> weak = me();
        del->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl& c) {
            auto s = weak.lock();
            if (s && c.superview()) s->deleteModel(static_cast<size_t>(c.superview()->tag()));
        });
        del->setHidden(!isEditable);
    }
    if (index + 1 == models.size()) updateBtnFrame();
    return cell;
}

void TDXVCCircleEdit::updateBtnFrame() {
    auto add = btnAdd.lock();
    if (!add) return;
    const size_t c = models.size();
    add->setHidden(c == 0 || c >= kMaxPictures);
    const auto n = static_cast<size_t>(columns());
    pf::CGRect f = add->frame();
    f.origin =
        pf::CGPoint{static_cast<double>(c % n) * side(), static_cast<double>(c / n) * side()};
    add->setFrame(f);
}

bool TDXVCCircleEdit::moveItemAtIndexPath(pf::UICollectionView&, pf::NSIndexPath from,
                                          pf::NSIndexPath to) {
    const auto a = static_cast<size_t>(from.item()), b = static_cast<size_t>(to.item());
    if (a < models.size() && b < models.size() && a != b) {
        auto m = models[a];
        models.erase(models.begin() + static_cast<std::ptrdiff_t>(a));
        models.insert(models.begin() + static_cast<std::ptrdiff_t>(b), m);
    }
    isEditable = !isEditable;
    reload();
    return true;
}

void TDXVCCircleEdit::addPic() {
    lib = std::make_shared<pf::ALAssetsLibrary>();
    const auto room = static_cast<int64_t>(kMaxPictures) - static_cast<int64_t>(models.size());
    if (room <= 0) return;
    auto stack = TDXVCPhotoList::albumStack(lib, true, room, 0,
                                            std::static_pointer_cast<TDXPhotoListDelegate>(me()));
    presentViewController(stack, true);
}

void TDXVCCircleEdit::sendImages(const PhotoList& images) {
    for (const auto& picked : images) {
        if (!picked) continue;
        if (models.size() >= kMaxPictures) break;
        auto m = std::make_shared<TDXVCCircleEditModel>();
        auto photo = m->photoModel();
        photo->asset = picked->asset;
        photo->image = picked->asset && picked->asset->defaultRepresentation()
                           ? picked->asset->defaultRepresentation()->fullScreenImage()
                           : picked->image;
        m->isNewAdd = true;
        models.push_back(m);
    }
    reload();
}

void TDXVCCircleEdit::deleteModel(size_t index) {
    if (index >= models.size()) return;
    models.erase(models.begin() + static_cast<std::ptrdiff_t>(index));
    reload();
}

void TDXVCCircleEdit::publishClick() {
    TDXHUD::showWithText(std::string("编辑提交"));
    prepareToSendImage(models);
}

TDXCircle TDXVCCircleEdit::getSendMsg() {
    auto m = TDXDataMsgCircle::init();
    m->msgReceiver = 0;
    m->msgFrom = TDXClientEnv::loginAccountCode();
    return m;
}

TDXCircle TDXVCCircleEdit::pictureItem(TDXVCCircleEditModel& model) {
    auto item = getSendMsg();
    item->setCircleType(kEditPictureItem);
    item->msgType = kEditPictureType;
    item->msgRelated = msgCircle->msgCode;
    if (!TDXCirclePicture::fill(*item, *model.photoModel())) return nullptr;
    return item;
}

void TDXVCCircleEdit::prepareToSendImage(
    const std::vector<std::shared_ptr<TDXVCCircleEditModel>>& list) {
    if (list.empty()) return;
    // A picture item belongs to its post: with no post to attach to, nothing leaves.
    if (!msgCircle || msgCircle->msgCode == 0) {
        TDXHUD::showWithText(std::string("未找到要编辑的动态"));
        return;
    }
    for (const auto& model : list) {
        // Finishing again sends only what has not gone out yet.
        if (!model || model->sendState != TDXVCCircleEditModel::Send::None) continue;
        auto item = pictureItem(*model);
        if (!item) continue;
        sendMsg(item, model);
    }
}

void TDXVCCircleEdit::sendMsg(const TDXCircle& item,
                              const std::shared_ptr<TDXVCCircleEditModel>& model) {
    model->sendState = TDXVCCircleEditModel::Send::Sending;
    std::weak_ptr<TDXVCCircleEditModel> weakModel = model;
    TDXLAPIMsg::msgSend(item, [weakModel](const TDXDataErrorPtr& e) {
        auto m = weakModel.lock();
        if (!e->succeed()) {
            // A failed picture may be sent again with the next finish.
            if (m) m->sendState = TDXVCCircleEditModel::Send::None;
            TDXHUD::showWithText(e->errDesc());
            return;
        }
        if (m) m->sendState = TDXVCCircleEditModel::Send::Sent;
        TDXLAPI::cmdMonitor("发送成功");
    });
}

std::shared_ptr<pf::NSAttributedString> TDXVCCircleEdit::titleForEmptyDataSet(pf::UIScrollView&) {
    auto& t = TDXThemeConfig::sharedInstance();
    return editStyled("当前无图片，请添加图片...", t.font_15(), t.color_666666());
}

std::shared_ptr<pf::UIImage> TDXVCCircleEdit::imageForEmptyDataSet(pf::UIScrollView&) {
    return imageWithFileName("ic_error_no_data");
}

std::shared_ptr<pf::NSAttributedString> TDXVCCircleEdit::buttonTitleForEmptyDataSet(
    pf::UIScrollView&) {
    auto& t = TDXThemeConfig::sharedInstance();
    return editStyled("添加图片", t.font_15(), t.color_16a8ef());
}

void TDXVCCircleEdit::emptyDataSetDidTapButton(pf::UIScrollView&, pf::UIButton&) {
    addPic();
}

void TDXVCCircleEdit::cleanSelf() {
    if (hadCleaned()) return;
    if (auto cv = collectionView.lock()) {
        cv->dataSource.reset();
        cv->setDelegate(nullptr);
    }
    models.clear();
    TDXViewController::cleanSelf();
}
