// The document explorer: download title and progress, showing a text file, the bars.
#include "client/messages/chat/TDXVCDocumentExplorer.h"

#include <filesystem>
#include <fstream>

#include "CellsFixture.h"
#include "client/messages/chat/TDXVChatCell.h"
#include "client/messages/chat/TDXVDocumentButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

class ExplorerTest : public CellsTest {
protected:
    void TearDown() override {
        UIApplication::sharedApplication().setStatusBarHidden(false);
        CellsTest::TearDown();
    }
    TDXMsg document(const std::string& name, uint32_t size, uint64_t code = 900) {
        auto m = mediaMsg(kOther, TDXDataMedia::kDocument);
        m->msgCode = code;
        m->media()->msgCode = code;
        m->media()->documentName = name;
        m->media()->documentType = name.substr(name.rfind('.') + 1);
        m->media()->mediaMD5 = std::string(32, 'b');
        m->media()->dataSize = size;
        return m;
    }
    void writeFile(const TDXMsg& m, const std::string& bytes) {
        auto path = m->media()->fileName();
        ASSERT_TRUE(path);
        std::filesystem::create_directories(std::filesystem::path(*path).parent_path());
        std::ofstream(*path, std::ios::binary) << bytes;
    }
    std::shared_ptr<TDXVCDocumentExplorer> open(const TDXMsg& m) {
        auto e = std::make_shared<TDXVCDocumentExplorer>();
        e->setMsg(m);
        driver->showRoot(e);
        driver->settle();
        return e;
    }
    void progress(uint64_t code, uint32_t percent) {
        auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kDocument, 0);
        media->msgCode = code;
        media->progress = percent;
        NotificationCenter::defaultCenter().post(TDXVChatCell::kProgressChanged, nullptr,
                                                 {{"object", media}});
    }
};

}  // namespace

TEST_F(ExplorerTest, DownloadTitleShowsTheFileSize) {
    for (auto [size, title] :
         std::vector<std::pair<uint32_t, std::string>>{{300, "下载(300B)"}, {1536, "下载(1KB)"}}) {
        auto e = open(document("渔获.xlsx", size));
        EXPECT_TRUE(e->needDownload);
        EXPECT_EQ(e->btnDownload.lock()->titleLayer->string, title);
    }
}

TEST_F(ExplorerTest, ProgressOfItsOwnDocumentFillsTheButtonFromTheLeft) {
    auto e = open(document("渔获.xlsx", 4096, 900));
    auto button = e->btnDownload.lock();
    ASSERT_DOUBLE_EQ(button->frame().size.width, 351);
    progress(901, 37);  // another message's file
    EXPECT_DOUBLE_EQ(button->maskLayer->path->bounds().origin.x, 0);
    progress(900, 37);
    const CGRect grey = button->maskLayer->path->bounds();
    EXPECT_NEAR(grey.origin.x, 129.87, 1e-9);
    EXPECT_NEAR(grey.size.width, 221.13, 1e-9);
}

TEST_F(ExplorerTest, AFileThatCannotBeShownOpensInOtherApps) {
    std::vector<std::string> opened;
    TDXVCDocumentExplorer::openInHandler() = [&](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    auto zip = document("照片.zip", 2048);
    writeFile(zip, "PK");
    auto e = open(zip);
    EXPECT_FALSE(e->needDownload);
    auto button = e->btnDownload.lock();
    EXPECT_EQ(button->titleLayer->string, "其它应用打开");
    EXPECT_FALSE(button->isHidden());
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], *zip->media()->fileName());
    TDXVCDocumentExplorer::openInHandler() = nullptr;
}

TEST_F(ExplorerTest, GbkTextIsShownAsTextAndTheBarsHideOnATap) {
    auto txt = document("notes.txt", 64);
    // "鱼 <b>&" in GBK: markup characters stay as they are.
    writeFile(txt, std::string("\xD3\xE3 <b>&", 7));
    auto e = open(txt);
    auto label = e->docText.lock();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "鱼 <b>&");
    EXPECT_FALSE(e->webView.lock()->isHidden());
    EXPECT_TRUE(e->btnDownload.lock()->isHidden());
    auto bar = e->btnView.lock();
    EXPECT_FALSE(bar->isHidden());
    e->handleTap();
    driver->advance(0.3);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(UIApplication::sharedApplication().isStatusBarHidden());
    e->swipeTap();  // hidden already: nothing
    EXPECT_TRUE(e->isNeedHidden);
    e->handleTap();
    driver->advance(0.3);
    EXPECT_FALSE(bar->isHidden());

    TDXMsg forwarded;
    e->onForward = [&](const TDXMsg& m) { forwarded = m; };
    auto* forward = bar->viewWithTag(TDXVCDocumentExplorer::kForwardTag);
    ASSERT_TRUE(forward);
    static_cast<UIControl*>(forward)->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(forwarded, txt);
}
