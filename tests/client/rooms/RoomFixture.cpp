#include "RoomFixture.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/approot.h"

namespace fs = std::filesystem;

std::vector<uint16_t> tagsOf(const TDXBytes& bytes) {
    std::vector<uint16_t> out;
    TDXTLV t(bytes);
    for (size_t pos = 0; pos + 3 <= bytes.size();) {
        uint32_t len = 0;
        const uint32_t field = t.getLength(static_cast<uint32_t>(pos + 2), &len);
        if (field == 0) break;
        out.push_back(static_cast<uint16_t>(bytes[pos] | (bytes[pos + 1] << 8)));
        pos += 2 + field + len;
    }
    return out;
}

std::vector<TDXBytes> valuesOf(const TDXBytes& bytes, uint16_t tag) {
    std::vector<TDXBytes> out;
    TDXTLV t(bytes);
    for (bool ok = t.seekTag(tag); ok; ok = t.nextTLV())
        out.emplace_back(t.currentValue().begin(), t.currentValue().end());
    return out;
}

uint64_t roomCodeOf(uint32_t number, uint16_t kind) {
    TDXCodeRoom c(0);
    c.setType(5);
    c.setServer(641);
    c.setRoomType(kind);
    c.setNumber(static_cast<int32_t>(number));
    return static_cast<uint64_t>(c.data());
}

void RoomTest::SetUp() {
    static std::atomic<int> n{0};
    root = (fs::temp_directory_path() /
            ("tdx_room_" + std::to_string(getpid()) + "_" + std::to_string(n++)))
               .string();
    fs::remove_all(root);
    fs::create_directories(root);
    pf::setAppRoot(root);
    TDXBundle::reset();
    TDXBundle::setMainScreenScale(2);
    TDXThemeConfig::sharedInstance().initStatic();
    TDXLoginAccount a;
    a.accountCode = kSelf;
    TDXClientEnv::setLoginAccount(a);
    TDXClientEnv::setOffline(false);
}

void RoomTest::TearDown() {
    TDXBundle::reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

TDXTLV RoomTest::lastPosted() const {
    return world.posted.empty() ? TDXTLV() : TDXTLV(world.posted.back().tlv);
}
