#include "client/wallet/TDXVCWalletAuth.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXImageThumb.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/media/browser/TDXVCImageBrowser.h"
#include "client/media/picker/TDXVCPhotoList.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVWalletInfoCells.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/graphics/image.h"
#include "platform/media/photos/ALAssetsLibrary.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

namespace {

constexpr uint8_t kRejected[] = {2, 21, 23};

bool isRejected(uint8_t s) {
    return std::find(std::begin(kRejected), std::end(kRejected), s) != std::end(kRejected);
}

bool authContains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

std::shared_ptr<pf::UIImage> slotPlaceholder() {
    return imageWithFileName(TDXVCWalletAuth::kEmptySlot);
}

}  // namespace

void TDXVCWalletAuth::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName,
                                     [] { return std::make_shared<TDXVCWalletAuth>(); });
    TDXScreenRegistry::registerClass(TDXVCWalletIntro::kClassName,
                                     [] { return std::make_shared<TDXVCWalletIntro>(); });
}

// Photos.

std::shared_ptr<pf::UIImage> TDXVCWalletAuth::getImage(const std::shared_ptr<pf::UIImage>& image) {
    if (!image) return nullptr;
    const pf::CGSize s = image->size();
    const double w = s.width, h = s.height;
    if (w <= 400 && h <= 400) return image;
    pf::CGSize to{w / 2, h / 2};
    if (w >= h && h >= 400)
        to = pf::CGSize{w * 400 / h, 400};
    else if (w < h && w >= 400)
        to = pf::CGSize{400, h * 400 / w};
    return TDXImageThumb::scaleToSize(*image, to);
}

std::shared_ptr<pf::UIImage> TDXVCWalletAuth::getCompressImage(
    const std::shared_ptr<pf::UIImage>& image) {
    auto current = getImage(image);
    if (!current) return nullptr;
    for (int i = 0; i < 20 && current->jpegData(1.0).size() >= 76801; ++i) {
        auto data = current->jpegData(0.6);
        auto next = pf::UIImage::imageWithData(data);
        if (!next) break;
        current = next;
    }
    return current;
}

std::string TDXVCWalletAuth::photoDigest(const std::shared_ptr<pf::UIImage>& image) {
    if (!image) return {};
    auto data = image->jpegData(1.0);
    return TDXDataMedia::getMediaMD5(data);
}

bool TDXVCWalletAuth::isSlotEmpty(size_t slot) const {
    return slot >= slots.size() || !slots[slot] || photoDigest(slots[slot]) == emptyDigest_;
}

bool TDXVCWalletAuth::isValidIdentityNo(const std::string& no) {
    if (no.size() != 15 && no.size() != 18) return false;
    for (size_t i = 0; i + 1 < no.size(); ++i)
        if (no[i] < '0' || no[i] > '9') return false;
    const char last = no.back();
    return (last >= '0' && last <= '9') || last == 'X' || last == 'x';
}

std::string TDXVCWalletAuth::formatDate(const std::string& compact) {
    if (compact.size() != 8) return {};
    return compact.substr(0, 4) + "-" + compact.substr(4, 2) + "-" + compact.substr(6, 2);
}

// Screen.

uint8_t TDXVCWalletAuth::status() const {
    return authInfo ? authInfo->status : uint8_t{TDXDataWalletRNAuthInfo::kReview};
}

bool TDXVCWalletAuth::editable() const {
    return !authInfo || authInfo->status == TDXDataWalletRNAuthInfo::kNothing ||
           isRejected(authInfo->status);
}

void TDXVCWalletAuth::viewDidLoad() {
    TDXViewController::viewDidLoad();
    // The content starts below the navigation bar.
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setupData();
    setup();
}

void TDXVCWalletAuth::setCells() {
    auto info = [](bool input, const std::string& title) {
        auto c = TDXVWalletInfoCell::init(input);
        c->lblTitle()->setText(title);
        return c;
    };
    cellName = info(true, "姓名");
    cellName->textFeild()->setPlaceholder("请输入姓名");
    cellName->textFeild()->setMaxLength(10);
    cellCerType = info(false, "证件类型");
    cellCerType->lblContent()->setText("请选择证件类型");
    cellCerID = info(true, "证件号");
    cellCerID->textFeild()->setPlaceholder("请输入证件号");
    cellCerID->textFeild()->setMaxLength(20);
    cellCerStartDate = info(false, "证件起始日期");
    cellCerStartDate->lblContent()->setText("请选择证件起始日期");
    cellCerEndDate = info(false, "证件结束日期");
    cellCerEndDate->lblContent()->setText("请选择证件结束日期");
    cellAddr = TDXVWalletAuthCellWithTextView::initWithFrame(
        pf::CGRect{0, 0, TDXBundle::mainScreenBounds().width,
                   TDXVWalletAuthCellWithTextView::getCellHeight()});
    auto title = TDXDataText::initWithText("通讯地址");
    cellAddr->txtVTitle()->redrawViewWithTDXDataText(title);
    cellAddr->textView()->setPlaceholder("请输入详细的通讯地址");
    cellAddr->textView()->setMaxLength(100);
    cells = {cellName, cellCerType, cellCerID, cellCerStartDate, cellCerEndDate, cellAddr};
}

void TDXVCWalletAuth::setupData() {
    setCells();
    authInfo = TDXWalletHelper::shareManager()->authInfo;
    const uint8_t s = status();
    photoRows = s != TDXDataWalletRNAuthInfo::kReview && s != TDXDataWalletRNAuthInfo::kApproved;
    photoTitles = {"证件正面照", "证件背面照", "手持证件正面照"};
    headerText = "   请填写实名认证信息";
    emptyDigest_ = photoDigest(slotPlaceholder());
    slots = {slotPlaceholder(), slotPlaceholder(), slotPlaceholder()};
    // Pictures: ic_wallet_small_id0 ic_wallet_small_id1 ic_wallet_small_id2
    arrImg.clear();
    for (int i = 0; i < 3; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ic_wallet_small_id%d", i);
        arrImg.push_back(imageWithFileName(name));
    }
    images.assign(3, nullptr);
    if (authInfo && authInfo->status != TDXDataWalletRNAuthInfo::kNothing) fillForm();
    if (authInfo && isRejected(authInfo->status)) {
        for (auto* in : {cellName->textFeild(), cellCerID->textFeild(), cellAddr->textView()})
            in->setUserInteractionEnabled(true);
        headerText.clear();
        TDXNavigationItem::setLoading(navigationItem(), true);
        std::weak_ptr<TDXVCWalletAuth> weak = me();
        TDXLAPIWallet::walletAuthImage(
            [weak](const std::optional<std::vector<TDXAuthImagePtr>>& list,
                   const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s || s->hadCleaned()) return;
                TDXNavigationItem::setLoading(s->navigationItem(), false);
                if (!e || !e->succeed() || !list) return;
                for (const auto& img : *list) {
                    if (!img || !img->img || img->type < 0 || img->type > 2) continue;
                    s->images[static_cast<size_t>(img->type)] = img->img;
                    s->slots[static_cast<size_t>(img->type)] = img->img;
                }
                if (auto t = s->tableView()) t->reloadData();
            });
    }
    updateStatus();
    if (auto t = tableView_.lock()) t->reloadData();
}

void TDXVCWalletAuth::fillForm() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    cellName->textFeild()->setText(walletText(authInfo->name));
    cellCerID->textFeild()->setText(walletText(authInfo->certificateNo));
    cellAddr->textView()->setText(walletText(authInfo->address));
    for (auto* in : {cellName->textFeild(), cellCerID->textFeild(), cellAddr->textView()})
        in->setUserInteractionEnabled(false);
    cellCerType->lblContent()->setText(authInfo->getCertificateTypeByName());
    cellCerType->lblContent()->setTextColor(theme.color_16a8ef());
    const std::string due = walletText(authInfo->duetime);
    if (due.size() == 16) {
        cellCerStartDate->lblContent()->setText(formatDate(due.substr(0, 8)));
        cellCerEndDate->lblContent()->setText(formatDate(due.substr(8)));
        cellCerStartDate->lblContent()->setTextColor(theme.color_666666());
        cellCerEndDate->lblContent()->setTextColor(theme.color_666666());
    }
}

void TDXVCWalletAuth::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    authInfo = TDXWalletHelper::shareManager()->authInfo;
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("实名认证"));
    auto table = std::make_shared<pf::UITableView>(view()->bounds());
    table->dataSource = me();
    table->setDelegate(me());
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table->setBackgroundColor(theme.color_Bg_VC());
    table->setTableFooterView(createFooter());
    view()->addSubview(table);
    tableView_ = table;

    auto banner =
        std::make_shared<pf::UILabel>(pf::CGRect{0, 0, TDXBundle::mainScreenBounds().width, 40});
    banner->setBackgroundColor(pf::UIColor::blackColor().colorWithAlphaComponent(0.5));
    banner->setTextColor(theme.color_ffffff());
    banner->setFont(theme.font_Text());
    banner->setNumberOfLines(0);
    banner->setTextAlignment(pf::NSTextAlignment::Center);
    view()->addSubview(banner);
    lblAuthInfo_ = banner;

    if (!authInfo || authInfo->status == TDXDataWalletRNAuthInfo::kNothing) {
        std::weak_ptr<TDXVCWalletAuth> weak = me();
        TDXNavigationItem::setItemWithTarget(
            navigationItem(), false,
            [weak] {
                if (auto s = weak.lock(); s && !s->hadCleaned()) s->submitClick();
            },
            std::nullopt, std::string("ic_navi_finish"));
    }
    updateStatus();
    table->reloadData();
}

void TDXVCWalletAuth::updateStatus() {
    auto banner = lblAuthInfo_.lock();
    if (!banner) return;
    if (!authInfo || authInfo->status == TDXDataWalletRNAuthInfo::kNothing) {
        banner->setHidden(true);
        return;
    }
    banner->setHidden(false);
    const uint8_t s = authInfo->status;
    if (s == TDXDataWalletRNAuthInfo::kReview)
        banner->setText("您已提交实名信息，我们将在2-3工作日完成审核，请耐心等待");
    else if (s == TDXDataWalletRNAuthInfo::kApproved)
        banner->setText("恭喜你，你的实名认证已通过");
    else if (isRejected(s))
        banner->setText(walletText(authInfo->authInfo).empty() ? "你的实名认证申请没有通过审核"
                                                               : walletText(authInfo->authInfo));
}

std::shared_ptr<pf::UIView> TDXVCWalletAuth::createFooter() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    auto auth = TDXWalletHelper::shareManager()->authInfo;
    if (!auth) return nullptr;
    if (auth->status == TDXDataWalletRNAuthInfo::kNothing) {
        auto label = std::make_shared<pf::UILabel>(pf::CGRect{0, 0, w, 36});
        label->setBackgroundColor(theme.color_Bg_VC());
        label->setFont(theme.font_Section());
        label->setTextColor(theme.color_999999());
        label->setText("   实名认证提交后不可修改");
        return label;
    }
    if (!isRejected(auth->status)) return nullptr;
    auto footer = std::make_shared<pf::UIView>(pf::CGRect{0, 0, w, 70});
    auto button = std::make_shared<pf::UIButton>(pf::CGRect{15, 15, w - 30, 40});
    customStyleWithColor(*button, theme.color_16a8ef(), 3);
    button->setTitleFont(theme.font_Title());
    button->setTitle(std::string("更新认证资料"), pf::UIControlStateNormal);
    std::weak_ptr<TDXVCWalletAuth> weak = me();
    button->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->submitClick();
    });
    footer->addSubview(button);
    return footer;
}

int64_t TDXVCWalletAuth::numberOfRows(pf::UITableView&, int64_t section) {
    return static_cast<int64_t>(section == 0 ? cells.size() : photoTitles.size());
}

pf::CGFloat TDXVCWalletAuth::heightForRow(pf::UITableView&, pf::NSIndexPath ip) {
    return ip.section == 1 || ip.row == 5 ? 65 : 44;
}

std::shared_ptr<pf::UIView> TDXVCWalletAuth::viewForHeader(pf::UITableView&, int64_t section) {
    if (section != 0) return nullptr;
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto label =
        std::make_shared<pf::UILabel>(pf::CGRect{0, 0, TDXBundle::mainScreenBounds().width, 36});
    label->setBackgroundColor(theme.color_Bg_VC());
    label->setFont(theme.font_Section());
    label->setTextColor(theme.color_999999());
    label->setText(headerText);
    return label;
}

std::shared_ptr<pf::UITableViewCell> TDXVCWalletAuth::cellForRow(pf::UITableView& tv,
                                                                 pf::NSIndexPath ip) {
    if (ip.section == 0) return cells[static_cast<size_t>(ip.row)];
    auto cell = tv.dequeue<TDXVWalletAuthCellWithImage>("cellIdentifierThree");
    if (!cell) {
        cell = TDXTableViewCellBase::initWithStyle<TDXVWalletAuthCellWithImage>(
            pf::UITableViewCellStyle::Default, "cellIdentifierThree");
        cell->authCellDelegate = me();
    }
    const auto row = static_cast<size_t>(ip.row);
    cell->setTag(ip.row);
    cell->txtVTitle()->redrawViewWithTDXDataText(TDXDataText::initWithText(photoTitles[row]));
    cell->imgVFirst()->setImage(arrImg[row]);
    cell->imgVSecond()->setImage(slots[row]);
    cell->setHideTopSeparate(ip.row != 0);
    cell->setSeparateBottomX(ip.row == 2 ? 1 : 0);
    return cell;
}

void TDXVCWalletAuth::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    view()->endEditing(true);
    tv.deselectRow(ip, true);
    const uint8_t s = status();
    if (s == TDXDataWalletRNAuthInfo::kReview || s == TDXDataWalletRNAuthInfo::kApproved ||
        ip.section != 0)
        return;
    if (ip.row == 1) chooseCertificateType();
    if (ip.row == 3 || ip.row == 4) chooseDate(ip.row);
}

void TDXVCWalletAuth::chooseCertificateType() {
    std::weak_ptr<TDXVCWalletAuth> weak = me();
    TDXAlertView::actionSheetWithTitle(
        std::string(), std::vector<std::string>{"身份证", "护照", "取消"},
        [weak](int64_t index, bool) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || index < 0 || index > 1) return;
            auto* l = s->cellCerType->lblContent();
            l->setText(index == 0 ? "身份证" : "护照");
            l->setTextColor(TDXThemeConfig::sharedInstance().color_16a8ef());
        });
}

void TDXVCWalletAuth::chooseDate(int64_t row) {
    auto sheet = TDXVWalletAuthCellDataPickerView::initWithFrame(
        pf::CGRect{0, 0, TDXBundle::mainScreenBounds().width, 220});
    std::weak_ptr<TDXVCWalletAuth> weak = me();
    sheet->block = [weak, row](double date) {
        auto s = weak.lock();
        if (s && !s->hadCleaned()) {
            auto& cell = row == 3 ? s->cellCerStartDate : s->cellCerEndDate;
            cell->lblContent()->setText(TDXDate::date2String(std::optional<double>(date), int8_t{0})
                                            .value_or(std::string()));
            cell->lblContent()->setTextColor(TDXThemeConfig::sharedInstance().color_666666());
        }
        TDXAlertView::dismiss();
    };
    TDXAlertView::actionSheetWithView(sheet, [](int64_t, bool) {});
}

void TDXVCWalletAuth::scrollViewWillBeginDragging(pf::UIScrollView&) {
    view()->endEditing(true);
}

void TDXVCWalletAuth::didSelect(TDXVWalletAuthCellWithImage& cell, bool isRightImgV) {
    const int64_t slot = cell.tag();
    if (slot < 0 || slot > 2) return;
    auto* nav = aNavigationController(*this);
    if (!isRightImgV) {
        auto intro = std::make_shared<TDXVCWalletIntro>();
        intro->index = slot;
        if (nav) nav->pushViewController(intro, true);
        return;
    }
    const uint8_t s = status();
    if (!(authInfo && (s == TDXDataWalletRNAuthInfo::kNothing || isRejected(s)))) return;
    if (isSlotEmpty(static_cast<size_t>(slot))) {
        picker = TDXCPhotoPicker::photoPicker();
        picker->delegate = me();
        picker->lib = std::make_shared<pf::ALAssetsLibrary>();
        picker->isPickImage = true;
        picker->cropType = 5;
        picker->maxSelectCount = 1;
        picker->showInController(me());
        clickCellTitle = photoTitles[static_cast<size_t>(slot)];
        return;
    }
    auto browser = std::make_shared<TDXVCImageBrowser>();
    std::vector<size_t> shown;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (isSlotEmpty(i)) continue;
        if (i == static_cast<size_t>(slot))
            browser->currentPhotoIndex = static_cast<int64_t>(shown.size());
        shown.push_back(i);
        browser->images.push_back(slots[i]);
    }
    browser->isCanBeDeleted = true;
    std::weak_ptr<TDXVCWalletAuth> weak = me();
    browser->deleteBlock = [weak, shown](int64_t index) {
        auto s = weak.lock();
        if (!s || s->hadCleaned() || index < 0 || index >= static_cast<int64_t>(shown.size()))
            return;
        s->slots[shown[static_cast<size_t>(index)]] = slotPlaceholder();
        if (auto t = s->tableView()) t->reloadData();
    };
    browser->show();
}

void TDXVCWalletAuth::didSelectMenu(TDXCPhotoPicker& p, int64_t index, const PhotoList&) {
    if (index == 0) {
        // The camera is a screen of its own, reached by name.
        if (auto vc = TDXScreenRegistry::create("TDXImagePickerController"))
            presentViewController(vc, true);
    } else if (index == 1) {
        auto stack =
            TDXVCPhotoList::albumStack(std::make_shared<pf::ALAssetsLibrary>(), true, 1, 5, me());
        presentViewController(stack, true);
    }
}

void TDXVCWalletAuth::didPhotoPickerSendImage(const std::shared_ptr<pf::UIImage>& image) {
    setImageForCell(image);
}

void TDXVCWalletAuth::sendImage(const std::shared_ptr<pf::UIImage>& image) {
    setImageForCell(image);
}

void TDXVCWalletAuth::setImageForCell(const std::shared_ptr<pf::UIImage>& image) {
    if (picker) picker->dismiss();
    auto it = std::find(photoTitles.begin(), photoTitles.end(), clickCellTitle);
    if (image && it != photoTitles.end())
        slots[static_cast<size_t>(it - photoTitles.begin())] = getCompressImage(image);
    if (auto t = tableView_.lock()) t->reloadData();
}

void TDXVCWalletAuth::submitClick() {
    auto fail = [](const char* text) { TDXHUD::showWithText(std::string(text)); };
    auto info = TDXData::init<TDXDataWalletRNAuthInfo>();
    const std::string name = cellName->text();
    if (name.empty()) return fail("请输入姓名");
    info->name = name;
    const std::string type = cellCerType->text();
    if (type.empty() || (!authContains(type, "身份证") && !authContains(type, "护照")))
        return fail("请填选择证件类型");
    info->setCertificateType(type);
    const std::string number = cellCerID->text();
    if (number.empty()) return fail("请输入证件号");
    if (walletText(info->certificateType) == "00" && !isValidIdentityNo(number))
        return fail("无效的身份证号码");
    info->certificateNo = number;
    const std::string start = cellCerStartDate->text(), end = cellCerEndDate->text();
    if (start.empty() || authContains(start, "起始")) return fail("请选择证件起始日期");
    if (end.empty() || authContains(end, "结束")) return fail("请选择证件结束日期");
    auto from = TDXDate::string2Date(start, 0);
    auto to = TDXDate::string2Date(end, 0);
    if (!from || !to || *from >= *to) return fail("证件结束日期必须大于起始日期");
    std::string due = start + end;
    std::erase(due, '-');
    info->duetime = due;
    const std::string address = cellAddr->textView()->currentText();
    if (address.empty()) return fail("请填写通信地址");
    info->address = address;
    for (size_t i = 0; i < slots.size(); ++i)
        if (isSlotEmpty(i)) return fail("请上传身份证照片");

    TDXHUD::showWithType(3, std::string("正在提交..."));
    submitting_ = info;
    pending_ = 3;
    std::weak_ptr<TDXVCWalletAuth> weak = me();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (images[i] && photoDigest(images[i]) == photoDigest(slots[i])) {
            uploadDone();
            continue;
        }
        TDXLAPIWallet::walletUploadImg(
            slots[i], static_cast<long>(i), [weak](const TDXDataErrorPtr& e) {
                auto s = weak.lock();
                if (!s || s->hadCleaned()) return;
                if (e && e->succeed())
                    s->uploadDone();
                else
                    TDXHUD::showWithType(2, e ? e->errDesc() : std::string());
            });
    }
}

void TDXVCWalletAuth::uploadDone() {
    if (--pending_ == 0 && submitting_) submitAuthInfo(submitting_);
}

void TDXVCWalletAuth::submitAuthInfo(const TDXWalletAuthPtr& info) {
    std::weak_ptr<TDXVCWalletAuth> weak = me();
    TDXLAPIWallet::walletAuth(info, [weak](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (e && e->succeed())
            s->refreshData();
        else
            TDXHUD::showWithType(2, e ? e->errDesc() : std::string());
    });
}

void TDXVCWalletAuth::refreshData() {
    std::weak_ptr<TDXVCWalletAuth> weak = me();
    TDXLAPIWallet::walletInit(4, [weak](const TDXWalletInfoPtr& info, const TDXWalletAuthPtr& auth,
                                        const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        // The record was accepted either way; a failed read only leaves the helper's old state.
        TDXHUD::dismiss();
        if (e && e->succeed()) {
            auto helper = TDXWalletHelper::shareManager();
            helper->walletInfo = info;
            helper->authInfo = auth;
        }
        TDXAlertView::alertWithTitle(
            std::string("恭喜你提交成功！我们将在两到三个工作日内完成审核，请耐心等待。"),
            std::vector<std::string>{"确定"}, [weak](int64_t, bool) {
                TDXAlertView::dismiss();
                auto t = weak.lock();
                if (!t) return;
                auto* nav = aNavigationController(*t);
                t->cleanSelf();
                if (nav) nav->popViewController(true);
            });
    });
}

void TDXVCWalletAuth::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableView_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
    }
    tableView_.reset();
    picker.reset();
    arrImg.clear();
    cells.clear();
    cellName.reset();
    cellCerType.reset();
    cellCerID.reset();
    cellCerStartDate.reset();
    cellCerEndDate.reset();
    cellAddr.reset();
    submitting_.reset();
    TDXViewController::cleanSelf();
}

// Instructions.

void TDXVCWalletIntro::viewDidLoad() {
    TDXViewController::viewDidLoad();
    edgesForExtendedLayout = pf::UIRectEdgeNone;
    setui();
}

void TDXVCWalletIntro::setui() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("查看说明"));
    const auto screen = TDXBundle::mainScreenBounds();
    auto white = std::make_shared<pf::UIView>(pf::CGRect{0, 0, screen.width, screen.height + 30});
    white->setBackgroundColor(theme.color_ffffff());
    view()->addSubview(white);
    auto label = std::make_shared<pf::UILabel>(pf::CGRect{15, 15, screen.width - 30, 50});
    label->setFont(theme.font_Text());
    label->setNumberOfLines(0);
    label->setText(index > 1 ? "证件正面头部照，把证件放在下巴处拍摄请确保证件上的姓名，号码清晰！"
                             : "请上传清晰彩色原件电子版，可以是扫描或者数码拍摄照片");
    view()->addSubview(label);
    lblIntro_ = label;
    auto img = std::make_shared<pf::UIImageView>(
        pf::CGRect{15, 15 + 50 + 15, screen.width - 30, screen.height - 100});
    img->setContentMode(pf::UIViewContentMode::ScaleAspectFit);
    // Pictures: ic_wallet_big_id0 ic_wallet_big_id1
    char name[32];
    std::snprintf(name, sizeof name, "ic_wallet_big_id%d", index > 1 ? 1 : 0);
    img->setImage(imageWithFileName(name));
    view()->addSubview(img);
    imgIntro_ = img;
}
