// The chat screen's picture and video sending.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/TDXNavigationController.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/dispatch/dispatch.h"
#include "platform/graphics/image.h"
#include "platform/media/video/AVAsset.h"
#include "platform/media/video/AVAssetExportSession.h"

namespace {

// Longest side, in pixels, of the picture every receiver downloads.
constexpr double kNormalSide = 1280;
constexpr double kThumbQuality = 0.6;
constexpr double kNormalQuality = 0.75;
constexpr double kRawQuality = 0.92;

std::shared_ptr<const TDXBytes> jpegOf(const pf::UIImage& image, double quality) {
    return std::make_shared<const TDXBytes>(image.jpegData(quality));
}

// The picture at most `side` pixels on its longer side, at scale 1.
std::shared_ptr<pf::UIImage> fitted(const pf::UIImage& image, double side) {
    auto size = image.size();
    const double pw = size.width * image.scale(), ph = size.height * image.scale();
    const double k = std::min(1.0, side / std::max({pw, ph, 1.0}));
    return image.scaledToSize(
        {std::max(1.0, std::floor(pw * k)), std::max(1.0, std::floor(ph * k))}, 1);
}

}  // namespace

TDXMsg TDXVCChat::pictureMsg(const pf::UIImage& image, bool isOrigin) const {
    auto msg = getSendMsg();
    msg->msgType = 32;
    auto normalImage = fitted(image, kNormalSide);
    auto normal = jpegOf(*normalImage, kNormalQuality);
    const std::string md5 = TDXDataMedia::getMediaMD5(*normal);

    double w = normalImage->size().width, h = normalImage->size().height;
    TDXDataMedia::fitChat(w, h);
    auto thumbImage = normalImage->scaledToSize({std::round(w), std::round(h)}, 2);

    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
    media->mediaMD5 = md5;
    media->width = w;
    media->height = h;
    media->dataSize = uint32_t(normal->size());
    media->mediaData = jpegOf(*thumbImage, kThumbQuality);
    media->hasThumb = true;
    media->hasNormal = true;
    msg->setMedia(media);
    msg->mediaNormal()->mediaData = normal;
    if (isOrigin) {
        auto raw = jpegOf(image, kRawQuality);
        if (*raw != *normal) {
            media->hasRaw = true;
            msg->mediaRaw()->mediaData = raw;
        }
    }
    return msg;
}

void TDXVCChat::sendImages(const std::vector<std::shared_ptr<pf::UIImage>>& images, bool isOrigin) {
    for (auto& image : images)
        if (image) sendMsg(pictureMsg(*image, isOrigin));
}

uint8_t TDXVCChat::getVideoType(const std::string& path) {
    const auto at = path.rfind("&ext=");
    std::string ext = at == std::string::npos ? path : path.substr(at + 5);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    static const std::pair<const char*, uint8_t> kinds[] = {
        {"ogg", 1}, {"h264", 2}, {"mpeg4", 3}, {"mp4", 3}, {"webm", 4}, {"mov", 5}, {"wmf", 6}};
    for (auto& [name, kind] : kinds)
        if (ext == name) return kind;
    return 0;
}

uint32_t TDXVCChat::getFileSize(const std::string& path) {
    auto size = pf::fileSize(path);
    if (!size || *size >= kUnknownSize) return kUnknownSize;
    return uint32_t(*size);
}

void TDXVCChat::videoConverter(const std::string& source, const std::string& output,
                               std::function<void(VideoExport)> done) {
    auto finish = [done](VideoExport status) {
        pf::mainQueue()->async([done, status] {
            if (done) done(status);
        });
    };
    if (pf::fileExists(output)) {
        finish(VideoExport::Completed);
        return;
    }
    auto asset = pf::AVURLAsset::assetWithPath(source);
    auto presets = pf::AVAssetExportSession::exportPresetsCompatibleWithAsset(*asset);
    const bool exportable = std::find(presets.begin(), presets.end(),
                                      pf::AVAssetExportPreset::LowQuality) != presets.end();
    auto session = exportable ? pf::AVAssetExportSession::exportSessionWithAsset(
                                    asset, pf::AVAssetExportPreset::MediumQuality)
                              : nullptr;
    if (!session) {
        finish(VideoExport::Failed);
        return;
    }
    const std::string part = output + ".part";
    std::error_code ec;
    std::filesystem::remove(part, ec);
    session->outputURL = part;
    session->exportAsynchronously([session, part, output, finish] {
        std::error_code rc;
        bool ok = session->status() == pf::AVAssetExportSessionStatus::Completed;
        if (ok) std::filesystem::rename(part, output, rc);
        if (!ok || rc) std::filesystem::remove(part, rc);
        finish(ok && pf::fileExists(output) ? VideoExport::Completed : VideoExport::Failed);
    });
}

void TDXVCChat::sendVideoFile(const std::string& path, const std::string& name) {
    const std::string folder = TDXThemeConfig::path_TempVideo();
    pf::makeDirectories(folder);
    const std::string output = folder + "/" + name + ".mp4";
    // A library film names its kind after "&ext="; the file is what comes before.
    const std::string file = path.substr(0, path.find("&ext="));
    std::weak_ptr<TDXVCChat> weak = self();
    if (getVideoType(path) == 3) {
        std::error_code ec;
        if (!pf::fileExists(output))
            std::filesystem::copy_file(file, output + ".part",
                                       std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec && !pf::fileExists(output)) std::filesystem::rename(output + ".part", output, ec);
        if (ec) {
            TDXHUD::showWithText(std::string("视频处理失败"));
            return;
        }
        sendVideo(output, false);
        return;
    }
    TDXHUD::showWithType(3, std::string("处理中..."));
    videoConverter(file, output, [weak, output](VideoExport status) {
        auto s = weak.lock();
        if (status != VideoExport::Completed) {
            // The spinner must not outlive a conversion that produced nothing to send.
            TDXHUD::showWithText(std::string("视频处理失败"));
            return;
        }
        if (s && !s->hadCleaned()) s->sendVideo(output, false);
    });
}

void TDXVCChat::sendVideo(const std::string& path, bool isAV) {
    const uint32_t size = getFileSize(path);
    auto bytes = size == kUnknownSize ? std::nullopt : pf::readFile(path, size_t(size) + 1);
    if (!bytes) {
        // A film whose size is unknown cannot be announced to the receiver correctly.
        TDXHUD::showWithText(std::string("视频文件无法读取"));
        return;
    }
    auto msg = getSendMsg();
    msg->msgType = 32;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kVideo, 3);
    std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    media->mediaMD5 = TDXDataMedia::getMediaMD5(data);
    auto asset = pf::AVURLAsset::assetWithPath(path);
    media->timeSpan = uint32_t(std::max(0.0, asset->duration()));
    media->dataSize = size;
    if (auto frame = pf::AVAssetImageGenerator::firstFrame(path)) {
        double w = frame->size().width, h = frame->size().height;
        TDXDataMedia::fitChat(w, h);
        auto thumb = frame->scaledToSize({std::round(w), std::round(h)}, 2);
        media->width = w;
        media->height = h;
        media->mediaData = std::make_shared<const TDXBytes>(thumb->jpegData(1.0));
    }
    media->isVideoAV = false;
    (void)isAV;
    msg->setMedia(media);
    auto& raw = msg->mediaRaw();
    if (auto folder = raw->filePath()) pf::makeDirectories(*folder);
    if (auto name = raw->fileName(); name && !pf::fileExists(*name))
        pf::writeFileAtomic(*name, *bytes);
    sendMsg(msg);
}

void TDXVCChat::openPhotoPicker(bool isPickImage) {
    std::weak_ptr<TDXVCChat> weak = self();
    // The permission may answer more than once; one request opens one picker.
    auto asked = std::make_shared<bool>(false);
    TDXAppSettings::isPhotosAvailable([weak, asked, isPickImage](bool granted) {
        auto s = weak.lock();
        if (!s || s->hadCleaned() || !granted || *asked) return;
        *asked = true;
        auto vc = TDXScreenRegistry::create("TDXCPhotoPicker");
        if (auto base = std::dynamic_pointer_cast<TDXViewController>(vc)) {
            PhotoBlock block = [weak](const std::vector<TDXChatPicked>& picked) {
                auto c = weak.lock();
                if (!c || c->hadCleaned()) return;
                if (c->chatInput_) c->chatInput_->keyboardNotifierRemove(false);
                c->dismissPicker();
                c->prepareToSendImage(picked);
            };
            std::function<void()> takeVideo = [weak] {
                auto c = weak.lock();
                if (!c || c->hadCleaned()) return;
                c->dismissPicker();
                c->openVideoRecorder();
            };
            base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
                std::map<std::string, std::any>{{"isPickImage", isPickImage},
                                                {"maxSelectCount", isPickImage ? 9 : 1},
                                                {kPickerBlock, block},
                                                {kTakeVideo, takeVideo}});
        }
        s->picker_ = vc;
        s->presentViewController(vc, true);
    });
}

void TDXVCChat::openVideoRecorder() {
    std::weak_ptr<TDXVCChat> weak = self();
    RecordedVideoBlock block = [weak](const std::string& path, std::shared_ptr<pf::UIImage>, double,
                                      uint64_t) {
        auto c = weak.lock();
        if (!c || c->hadCleaned()) return;
        c->dismissPicker();
        c->sendVideo(path, true);
    };
    auto recorder = TDXScreenRegistry::create("TDXVCTakeVideo");
    if (auto base = std::dynamic_pointer_cast<TDXViewController>(recorder))
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{kPickerBlock, block}});
    auto nav = std::make_shared<TDXNavigationController>(recorder);
    picker_ = nav;
    presentViewController(nav, true);
}

void TDXVCChat::prepareToSendImage(const std::vector<TDXChatPicked>& picked) {
    for (auto& item : picked) {
        if (item.image) {
            sendMsg(pictureMsg(*item.image, item.isOrigin));
            continue;
        }
        if (item.videoPath.empty()) continue;
        // The library film is named by its bytes, so sending it again reuses its export.
        const auto at = item.videoPath.find("&ext=");
        const std::string file =
            at == std::string::npos ? item.videoPath : item.videoPath.substr(0, at);
        auto bytes = pf::readFile(file);
        if (!bytes) {
            TDXHUD::showWithText(std::string("视频文件无法读取"));
            continue;
        }
        std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()),
                                      bytes->size());
        sendVideoFile(item.videoPath, TDXDataMedia::getMediaMD5(data));
    }
}
