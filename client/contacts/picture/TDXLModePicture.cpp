#include "client/contacts/picture/TDXLModePicture.h"

#include <utility>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXData.h"
#include "client/core/TDXLAPI.h"
#include "client/core/TDXTLV.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

constexpr uint16_t kTagType = 739;
constexpr uint16_t kTagPlayer = 51;
constexpr uint16_t kTagSurname = 651;
constexpr size_t kSurnameRecord = 68;  // index, then 64 bytes of NUL-terminated UTF-8

std::mutex& requestsLock() {
    static std::mutex m;
    return m;
}
TDXLModePicture::Requests& installed() {
    static TDXLModePicture::Requests r;
    return r;
}

// The names of an answer's surname records. A record without a name repeats the last name
// read, as the surname record keeps its name across entries.
TDXLModePicture::Surnames surnamesOf(const TDXTLV& answer) {
    TDXLModePicture::Surnames out;
    TDXTLV t(answer.data());
    std::optional<std::string> last;
    for (bool ok = t.seekTag(kTagSurname); ok; ok = t.nextTLV()) {
        auto value = t.currentValue();
        std::string name =
            TDXPacked(value.first(std::min(value.size(), kSurnameRecord))).text(4, 64);
        if (!name.empty()) last = name;
        out.push_back(last);
    }
    return out;
}

}  // namespace

TDXLModePicture::Requests TDXLModePicture::defaultRequests() {
    Requests r;
    r.fishPicture = [](int32_t type, uint64_t code, Requests::PictureDone done) {
        auto t = std::make_shared<TDXTLV>();
        t->setCmd(_Cmd_Player_Get_Omen);
        t->addTagWithInt(kTagType, static_cast<uint32_t>(type));
        if (code) t->addTagWithLargeInt(kTagPlayer, code);
        TDXLAPI::cmdPost(t, TDXClientEnv::globalQueue(), [done](const TDXDataErrorPtr& e) {
            std::shared_ptr<const TDXTLV> answer =
                e && e->tlvResult ? std::make_shared<const TDXTLV>(e->tlvResult->data())
                                  : std::make_shared<const TDXTLV>();
            done(answer, e && e->succeed());
        });
    };
    r.surnames = [](Requests::SurnameDone done) {
        auto t = std::make_shared<TDXTLV>();
        t->setCmd(_Cmd_Public_Down_Surname_Name);
        t->addTagWithInt(kTagType, 0);
        TDXLAPI::cmdPost(t, TDXClientEnv::mainQueue(), [done](const TDXDataErrorPtr& e) {
            if (!e || !e->succeed() || !e->tlvResult) return done(std::nullopt);
            done(surnamesOf(*e->tlvResult));
        });
    };
    return r;
}

void TDXLModePicture::setRequests(Requests requests) {
    std::lock_guard<std::mutex> g(requestsLock());
    installed() = std::move(requests);
}

namespace {

TDXLModePicture::Requests currentRequests() {
    TDXLModePicture::Requests r;
    {
        std::lock_guard<std::mutex> g(requestsLock());
        r = installed();
    }
    auto d = TDXLModePicture::defaultRequests();
    if (!r.fishPicture) r.fishPicture = std::move(d.fishPicture);
    if (!r.surnames) r.surnames = std::move(d.surnames);
    return r;
}

}  // namespace

std::shared_ptr<TDXLModePicture> TDXLModePicture::make(uint64_t playerCode, int32_t pictureType) {
    return std::make_shared<TDXLModePicture>(playerCode, pictureType);
}

TDXLModePicture::TDXLModePicture(uint64_t playerCode, int32_t pictureType)
    : playerCode_(playerCode), pictureType_(pictureType), requests_(currentRequests()) {}

TDXLModePicture::TLVPtr TDXLModePicture::dataOmen() const {
    std::lock_guard<std::mutex> g(lock_);
    return dataOmen_;
}
TDXLModePicture::TLVPtr TDXLModePicture::dataWuxing() const {
    std::lock_guard<std::mutex> g(lock_);
    return dataWuxing_;
}
bool TDXLModePicture::hadLoad() const {
    std::lock_guard<std::mutex> g(lock_);
    return hadLoad_;
}

void TDXLModePicture::drawLocked() {
    auto result =
        TDXPictureDrawer::imageWithPictureType(pictureType_, dataOmen_, dataWuxing_, mArrSurnames_);
    imgOmenMain_ = result.image(TDXPictureResult::kMain);
    imgOmenOther_ = result.image(TDXPictureResult::kOther);
    images_ = result.array ? *result.array : std::vector<std::shared_ptr<pf::UIImage>>{};
    hadLoad_ = true;
}

void TDXLModePicture::reDrawImg() {
    std::lock_guard<std::mutex> g(lock_);
    drawLocked();
}

std::shared_ptr<pf::UIImage> TDXLModePicture::imgOmenMain() {
    std::lock_guard<std::mutex> g(lock_);
    if (!imgOmenMain_ && !hadLoad_) drawLocked();
    return imgOmenMain_;
}
std::shared_ptr<pf::UIImage> TDXLModePicture::imgOmenOther() {
    std::lock_guard<std::mutex> g(lock_);
    if (!imgOmenOther_ && !hadLoad_) drawLocked();
    return imgOmenOther_;
}
std::vector<std::shared_ptr<pf::UIImage>> TDXLModePicture::images() {
    std::lock_guard<std::mutex> g(lock_);
    if (images_.empty() && !hadLoad_) drawLocked();
    return images_;
}

bool TDXLModePicture::isError() {
    if (pictureType_ == TDXPictureType::Baifu) return images().empty();
    return imgOmenMain() == nullptr;
}

// One answer of a load: its record is kept, the load's count goes up, and the answer that
// completes the load draws and reports success; a failed answer reports failure as well.
void TDXLModePicture::answered(const std::shared_ptr<int>& count, bool drawOnSecond, TLVPtr* slot,
                               TLVPtr tlv, bool ok, const std::function<void(bool)>& report) {
    bool drew = false;
    {
        std::lock_guard<std::mutex> g(lock_);
        if (slot) *slot = std::move(tlv);
        ++*count;
        if (*count == 2 || !drawOnSecond) {
            drawLocked();
            drew = true;
        }
    }
    if (drew) report(true);
    if (!ok) report(false);
}

void TDXLModePicture::loadData(std::function<void(bool success)> completion) {
    auto report = [completion](bool success) {
        TDXClientEnv::mainQueue()([completion, success] {
            if (completion) completion(success);
        });
    };
    {
        std::unique_lock<std::mutex> g(lock_);
        const bool drawn =
            pictureType_ == TDXPictureType::Baifu ? !images_.empty() : imgOmenMain_ != nullptr;
        if (hadLoad_ && drawn) {
            g.unlock();
            if (completion) completion(true);
            return;
        }
    }
    // The count is shared by the answers of this load only; it is read and written under the
    // model's lock, so exactly one of two answers sees 2.
    auto count = std::make_shared<int>(0);
    const bool pair =
        pictureType_ == TDXPictureType::Tidemar || pictureType_ == TDXPictureType::Surname;
    std::weak_ptr<TDXLModePicture> weak = weak_from_this();
    requests_.fishPicture(
        pictureType_, playerCode_, [weak, count, pair, report](TLVPtr answer, bool ok) {
            if (auto self = weak.lock())
                self->answered(count, pair, &self->dataOmen_, std::move(answer), ok, report);
        });
    if (pictureType_ == TDXPictureType::Tidemar) {
        requests_.fishPicture(
            TDXPictureType::Wuxing, playerCode_, [weak, count, report](TLVPtr answer, bool ok) {
                if (auto self = weak.lock())
                    self->answered(count, true, &self->dataWuxing_, std::move(answer), ok, report);
            });
    }
    if (pictureType_ == TDXPictureType::Surname) {
        requests_.surnames([weak, count, report](std::optional<Surnames> names) {
            auto self = weak.lock();
            if (!self) return;
            bool drew = false;
            {
                std::lock_guard<std::mutex> g(self->lock_);
                ++*count;
                if (names) {
                    self->mArrSurnames_ = std::move(*names);
                    if (*count == 2) {
                        self->drawLocked();
                        drew = true;
                    }
                }
            }
            if (!names)
                report(false);
            else if (drew)
                report(true);
        });
    }
}
