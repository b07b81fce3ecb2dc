// The diagnostics screen: every log file the app keeps (the engine's log folder and the client's
// Exception folder), newest first, narrowed by kind of log, each opening in the log detail.
// Only the app's own files are listed: a link that leads out of its folder is left out.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXMenuDrop.h"
#include "platform/ui/UITableView.h"

namespace pf {
class UILabel;
}

// One log file as listed: its name, full path, and the attributes the log screens show.
struct TDXLogEntry {
    std::string name;
    std::string fileName;
    double modificationDate = 0;  // seconds since 1970
    uint64_t size = 0;
};

namespace TDXLogFiles {
// The engine's log folder and the Exception folder, in listing order.
std::vector<std::string> folders();
// The entries of the folders newest first, both folders merged; an entry goes before an
// older-or-equal one. Unreadable folders and items add nothing.
std::vector<TDXLogEntry> list(const std::vector<std::string>& folders);
// True when `path` is a regular file that lies, links resolved, inside one of `folders`.
bool isLogFile(const std::string& path, const std::vector<std::string>& folders);
// The file's whole text; none when it is missing, not a log file or not UTF-8.
std::optional<std::string> readText(const std::string& path,
                                    const std::vector<std::string>& folders);
// "%.2fk" of the size in kilobytes, or "%.2fM" above 1024 k.
std::string sizeText(uint64_t bytes);
}  // namespace TDXLogFiles

class TDXVExceptionCell : public pf::UITableViewCell {
public:
    TDXVExceptionCell(pf::UITableViewCellStyle style, std::string reuseIdentifier);
    static double getCellHeight();
    void setup();
    void setData(const TDXLogEntry& entry);

    pf::UILabel* labName() const { return labName_.lock().get(); }
    pf::UILabel* labUpData() const { return labUpData_.lock().get(); }
    pf::UILabel* labSize() const { return labSize_.lock().get(); }

private:
    std::weak_ptr<pf::UILabel> labName_, labUpData_, labSize_;
};

class TDXVCException : public TDXViewController,
                       public pf::UITableViewDataSource,
                       public pf::UITableViewDelegate,
                       public TDXMenuDropDelegate {
public:
    static constexpr const char* kClassName = "TDXVCException";
    // Keywords of the category sheet by button index; none shows every file.
    static std::optional<std::string> categoryKeyword(int64_t index);

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void rightBtnClick();
    void menuDropDidSelectItemAtIndex(TDXMenuDrop& menu, int64_t row) override;
    // Shows the entries whose lower-cased name holds the category's keyword.
    void applyCategory(int64_t index);
    // Deletes the shown files not changed today, after the user confirms.
    void cleanOldRecord();

    // Folders to read; the app's two log folders unless a test sets others before load.
    std::vector<std::string> logFolders;
    const std::vector<TDXLogEntry>& allEntries() const { return allEntries_; }
    const std::vector<TDXLogEntry>& shownEntries() const { return shownEntries_; }
    pf::UITableView* tableViewLog() const { return tableViewLog_.lock().get(); }

    int64_t numberOfRows(pf::UITableView&, int64_t) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    std::weak_ptr<pf::UITableView> tableViewLog_;
    std::vector<TDXLogEntry> allEntries_;
    std::vector<TDXLogEntry> shownEntries_;
};
