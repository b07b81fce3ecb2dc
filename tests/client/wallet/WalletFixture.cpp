#include "WalletFixture.h"

#include <unistd.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "platform/base/approot.h"
#include "platform/dispatch/dispatch.h"

namespace wallet_test {

void ScriptedEngine::EngineCmd(int32_t cmd, const uint8_t* tlv, int32_t length, uint64_t, uint64_t,
                               uint32_t, TDXQueue queue, TDEngineBlock answer) {
    posted.push_back({cmd, TDXBytes(tlv, tlv + (tlv ? length : 0))});
    Answer a{0x10067, {}, 0};
    if (auto it = answers.find(cmd); it != answers.end() && !it->second.empty()) {
        a = it->second.front();
        if (it->second.size() > 1) it->second.erase(it->second.begin());
    }
    pf::mainQueue()->after(pf::fromSeconds(a.delay), [cmd, queue, answer, a] {
        queue([cmd, answer, a] { answer({uint32_t(cmd), 0, 0, 0, uint32_t(a.status), a.tlv}); });
    });
}

std::vector<uint16_t> tagsOf(const TDXBytes& bytes) {
    std::vector<uint16_t> out;
    size_t p = 0;
    while (p + 3 <= bytes.size()) {
        uint16_t tag = static_cast<uint16_t>(bytes[p] | (bytes[p + 1] << 8));
        size_t len = bytes[p + 2], head = 3;
        if (len >= 0x80) {
            size_t n = len - 0x80;
            len = 0;
            for (size_t k = 0; k < n && p + 3 + k < bytes.size(); ++k)
                len |= size_t(bytes[p + 3 + k]) << (8 * k);
            head += n;
        }
        out.push_back(tag);
        p += head + len;
    }
    return out;
}

void WalletTest::SetUp() {
    root = (std::filesystem::temp_directory_path() / ("tdx_wallet_" + std::to_string(getpid())))
               .string();
    std::filesystem::create_directories(root);
    pf::setAppRoot(root);
    TDXClientEnv::reset();
    TDXClientEnv::setPathException(root + "/Exception");
    TDXEngine::setPort(engine);
    TDXClientEnv::setOffline(false);
}

void WalletTest::TearDown() {
    TDXEngine::useBridge();
    TDXClientEnv::reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

size_t WalletTest::sent(int32_t cmd) const {
    size_t n = 0;
    for (auto& p : engine->posted) n += p.first == cmd;
    return n;
}

}  // namespace wallet_test
