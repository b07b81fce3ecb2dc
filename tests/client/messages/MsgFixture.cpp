#include "MsgFixture.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/approot.h"

namespace fs = std::filesystem;

TDXTLV messageTlv(const RecordFields& f, const TDXTLV& ext) {
    TDXBytes rec;
    for (uint64_t v : {f.code, f.flags, f.receiver, f.sender, f.related, f.from, f.sendID})
        for (int k = 0; k < 8; ++k) rec.push_back(static_cast<uint8_t>(v >> (8 * k)));
    rec.insert(rec.end(), ext.data().begin(), ext.data().end());
    TDXTLV t;
    t.addTagWithData(0x28B, rec);
    return t;
}

TDXBytes mediaRecord(uint64_t mediaCode, uint32_t mediaClass, uint32_t subType, uint32_t span,
                     uint32_t size, uint8_t heightTens, uint8_t widthTens, uint32_t states) {
    TDXBytes r;
    const uint32_t bits = states | (mediaClass << 6) | (subType << 11) | (span << 16);
    for (int k = 0; k < 8; ++k) r.push_back(static_cast<uint8_t>(mediaCode >> (8 * k)));
    for (int k = 0; k < 4; ++k) r.push_back(static_cast<uint8_t>(bits >> (8 * k)));
    for (int k = 0; k < 4; ++k) r.push_back(static_cast<uint8_t>(size >> (8 * k)));
    r.push_back(heightTens);
    r.push_back(widthTens);
    return r;
}

void MsgTest::SetUp() {
    static std::atomic<int> n{0};
    root = (fs::temp_directory_path() /
            ("tdx_msg_" + std::to_string(getpid()) + "_" + std::to_string(n++)))
               .string();
    fs::remove_all(root);
    fs::create_directories(root);
    pf::setAppRoot(root);
    TDXBundle::reset();
    TDXBundle::setMainScreenScale(2);
    TDXThemeConfig::sharedInstance().initStatic();
    TDXClientEnv::setGlobalQueue(TDXClientEnv::mainQueue());
    TDXLoginAccount a;
    a.accountCode = kSelf;
    TDXClientEnv::setLoginAccount(a);
    TDXClientEnv::setOffline(false);
}

void MsgTest::TearDown() {
    TDXBundle::reset();
    std::error_code ec;
    fs::remove_all(root, ec);
}

TDXTLV MsgTest::lastPosted() const {
    return world.posted.empty() ? TDXTLV() : TDXTLV(world.posted.back().tlv);
}
