#include "client/settings/log/TDXVCException.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewExt.h"
#include "client/settings/log/TDXVCExceptionDetail.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/approot.h"
#include "platform/base/strings.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCellId = "cell";
constexpr int32_t kMenuTopRight = 2;
// Date format of the cell and of the day compared by the clean-up.
constexpr int8_t kFormatSeconds = 3;
constexpr int8_t kFormatDay = 1;

double modificationSeconds(const fs::path& p, std::error_code& ec) {
    auto t = fs::last_write_time(p, ec);
    if (ec) return 0;
    auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration<double>(sys.time_since_epoch()).count();
}

bool isWithin(const fs::path& canonicalPath, const fs::path& canonicalFolder) {
    auto f = canonicalFolder.begin();
    auto p = canonicalPath.begin();
    for (; f != canonicalFolder.end(); ++f, ++p)
        if (p == canonicalPath.end() || *p != *f) return false;
    return p != canonicalPath.end();
}

// Names are matched case-insensitively on their ASCII letters; other bytes stay as they are.
std::string asciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string dayOf(double seconds) {
    return TDXDate::date2String(seconds, kFormatDay).value_or("");
}

}  // namespace

// ---- files ----

std::vector<std::string> TDXLogFiles::folders() {
    return {pf::engineFolder() + "/data/log/engine", TDXThemeConfig::path_Exception()};
}

bool TDXLogFiles::isLogFile(const std::string& path, const std::vector<std::string>& folders) {
    std::error_code ec;
    fs::path real = fs::canonical(path, ec);
    if (ec || !fs::is_regular_file(real, ec)) return false;
    for (const auto& f : folders) {
        fs::path folder = fs::canonical(f, ec);
        if (!ec && isWithin(real, folder)) return true;
    }
    return false;
}

std::vector<TDXLogEntry> TDXLogFiles::list(const std::vector<std::string>& folders) {
    std::vector<TDXLogEntry> shown;
    for (const auto& folder : folders) {
        std::error_code ec;
        std::vector<std::string> names;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        for (auto n = names.rbegin(); n != names.rend(); ++n) {
            TDXLogEntry e;
            e.name = *n;
            e.fileName = folder + "/" + *n;
            if (!isLogFile(e.fileName, folders)) continue;
            std::error_code aec;
            e.modificationDate = modificationSeconds(e.fileName, aec);
            e.size = fs::file_size(e.fileName, aec);
            if (aec) continue;
            auto at = std::find_if(shown.begin(), shown.end(), [&](const TDXLogEntry& x) {
                return x.modificationDate <= e.modificationDate;
            });
            shown.insert(at, std::move(e));
        }
    }
    return shown;
}

std::optional<std::string> TDXLogFiles::readText(const std::string& path,
                                                 const std::vector<std::string>& folders) {
    if (!isLogFile(path, folders)) return std::nullopt;
    std::error_code ec;
    std::ifstream in(fs::canonical(path, ec), std::ios::binary);
    if (ec || !in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    if (!pf::isValidUtf8(text)) return std::nullopt;
    return text;
}

std::string TDXLogFiles::sizeText(uint64_t bytes) {
    const double k = static_cast<double>(bytes) / 1024.0;
    char buf[64];
    if (k > 1024)
        std::snprintf(buf, sizeof buf, "%.2fM", k / 1024.0);
    else
        std::snprintf(buf, sizeof buf, "%.2fk", k);
    return buf;
}

// ---- cell ----

TDXVExceptionCell::TDXVExceptionCell(pf::UITableViewCellStyle style, std::string reuseIdentifier)
    : pf::UITableViewCell(style, std::move(reuseIdentifier)) {
    setup();
}

double TDXVExceptionCell::getCellHeight() {
    return pf::UIScreen::mainScreen().scale() > 2 ? 68 : 65;
}

void TDXVExceptionCell::setup() {
    const double w = TDXBundle::mainScreenBounds().width;
    auto& theme = TDXThemeConfig::sharedInstance();
    auto label = [&](pf::CGRect frame, const pf::UIFont& font) {
        auto l = std::make_shared<pf::UILabel>(frame);
        l->setFont(font);
        l->setBackgroundColor(pf::UIColor::clearColor());
        l->setTextAlignment(pf::NSTextAlignment::Left);
        contentView()->addSubview(l);
        return l;
    };
    auto name = label({{12, 12}, {w, 15}}, theme.font_Title());
    name->setLineBreakMode(pf::NSLineBreakMode::ByTruncatingMiddle);
    labName_ = name;
    labUpData_ = label({{12, 42}, {w * 7 / 9, 13}}, theme.font_Content());
    labSize_ = label({{12 + w * 7 / 9, 42}, {w * 2 / 9 - 17, 13}}, theme.font_Content());
    const double y = pf::UIScreen::mainScreen().scale() > 2 ? 67.5 : 64.5;
    contentView()->layer().addSublayer(lineWithFrame({{0, y}, {w, 0.5}}));
}

void TDXVExceptionCell::setData(const TDXLogEntry& entry) {
    if (auto l = labName_.lock()) l->setText(entry.name);
    if (auto l = labUpData_.lock())
        l->setText(TDXDate::date2String(entry.modificationDate, kFormatSeconds).value_or(""));
    if (auto l = labSize_.lock()) l->setText(TDXLogFiles::sizeText(entry.size));
}

// ---- screen ----

std::optional<std::string> TDXVCException::categoryKeyword(int64_t index) {
    static const char* const kKeywords[] = {nullptr, "exception", "engine", "ui", "trace", "step"};
    if (index < 0 || index >= static_cast<int64_t>(std::size(kKeywords)) || !kKeywords[index])
        return std::nullopt;
    return std::string(kKeywords[index]);
}

void TDXVCException::viewDidLoad() {
    shownEntries_.clear();
    TDXViewController::viewDidLoad();
    std::weak_ptr<TDXVCException> weak =
        std::static_pointer_cast<TDXVCException>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto s = weak.lock(); s && !s->hadCleaned()) s->rightBtnClick();
        },
        std::nullopt, std::string("ic_navi_more"));
    TDXNavigationItem::setNewTitle(navigationItem(), std::string("崩溃日志"));
    setup();
    setupData();
}

void TDXVCException::setup() {
    const auto screen = TDXBundle::mainScreenBounds();
    auto table =
        std::make_shared<pf::UITableView>(pf::CGRect{{0, 0}, {screen.width, screen.height}});
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    auto me = std::static_pointer_cast<TDXVCException>(sharedController());
    table->dataSource = std::static_pointer_cast<pf::UITableViewDataSource>(me);
    table->setDelegate(std::static_pointer_cast<pf::UITableViewDelegate>(me));
    view()->addSubview(table);
    tableViewLog_ = table;
}

void TDXVCException::setupData() {
    if (logFolders.empty()) logFolders = TDXLogFiles::folders();
    shownEntries_ = TDXLogFiles::list(logFolders);
    allEntries_ = shownEntries_;
    if (auto t = tableViewLog_.lock()) t->reloadData();
}

void TDXVCException::cleanSelf() {
    if (hadCleaned()) return;
    if (auto t = tableViewLog_.lock()) {
        t->dataSource.reset();
        t->setDelegate(nullptr);
        t->removeFromSuperview();
    }
    tableViewLog_.reset();
    TDXViewController::cleanSelf();
}

void TDXVCException::rightBtnClick() {
    auto items = TDXMenuDropItem::itemsWithTitles(
        {"日志分类", "删除历史"}, std::vector<std::string>{"ic_drop_browser", "ic_drop_delete"});
    TDXHUD::menuDropWithItems(items, kMenuTopRight,
                              std::static_pointer_cast<TDXVCException>(sharedController()));
}

void TDXVCException::menuDropDidSelectItemAtIndex(TDXMenuDrop&, int64_t row) {
    std::weak_ptr<TDXVCException> weak =
        std::static_pointer_cast<TDXVCException>(sharedController());
    if (row == 0) {
        TDXAlertView::actionSheetWithTitle("选择分类",
                                           {"所有", "崩溃", "引擎", "UI", "轨迹", "记步", "取消"},
                                           [weak](int64_t index, bool isCancel) {
                                               if (isCancel) TDXAlertView::dismiss();
                                               if (auto s = weak.lock(); s && !s->hadCleaned())
                                                   s->applyCategory(index);
                                           });
    } else if (row == 1) {
        cleanOldRecord();
    }
}

void TDXVCException::applyCategory(int64_t index) {
    const auto keyword = categoryKeyword(index);
    shownEntries_.clear();
    for (const auto& e : allEntries_)
        if (!keyword || asciiLower(e.name).find(*keyword) != std::string::npos)
            shownEntries_.push_back(e);
    if (auto t = tableViewLog_.lock()) t->reloadData();
}

void TDXVCException::cleanOldRecord() {
    std::weak_ptr<TDXVCException> weak =
        std::static_pointer_cast<TDXVCException>(sharedController());
    TDXAlertView::alertWithTitle(
        "是否删以往日志（不包括今天）", std::vector<std::string>{"取消", "确定"},
        [weak](int64_t index, bool isCancel) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || isCancel || index != 1) return;
            const std::string today = dayOf(TDXDate::dateLocal());
            std::vector<TDXLogEntry> kept;
            for (auto& e : s->shownEntries_) {
                if (dayOf(e.modificationDate) == today) {
                    kept.push_back(std::move(e));
                } else if (TDXLogFiles::isLogFile(e.fileName, s->logFolders)) {
                    std::error_code ec;
                    fs::remove(e.fileName, ec);
                }
            }
            s->shownEntries_ = std::move(kept);
            if (auto t = s->tableViewLog_.lock()) t->reloadData();
        });
}

int64_t TDXVCException::numberOfRows(pf::UITableView&, int64_t) {
    return static_cast<int64_t>(shownEntries_.size());
}

pf::CGFloat TDXVCException::heightForRow(pf::UITableView&, pf::NSIndexPath) {
    return TDXVExceptionCell::getCellHeight();
}

std::shared_ptr<pf::UITableViewCell> TDXVCException::cellForRow(pf::UITableView& tv,
                                                                pf::NSIndexPath ip) {
    auto cell = std::dynamic_pointer_cast<TDXVExceptionCell>(tv.dequeueReusableCell(kCellId));
    if (!cell)
        cell = std::make_shared<TDXVExceptionCell>(pf::UITableViewCellStyle::Default, kCellId);
    if (ip.row >= 0 && ip.row < static_cast<int64_t>(shownEntries_.size()))
        cell->setData(shownEntries_[static_cast<size_t>(ip.row)]);
    return cell;
}

void TDXVCException::didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) {
    tv.deselectRow(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<int64_t>(shownEntries_.size())) return;
    const auto& e = shownEntries_[static_cast<size_t>(ip.row)];
    auto detail = std::make_shared<TDXVCExceptionDetail>();
    detail->name = e.name;
    detail->fileName = e.fileName;
    detail->dic = e;
    detail->logFolders = logFolders;
    if (auto* nav = navigationController()) nav->pushViewController(detail, true);
}
