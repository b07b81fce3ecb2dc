#include "client/foundation/URLHelper.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPIPublic.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXImageThumb.h"
#include "client/foundation/TDXLModeBase.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/crypto.h"
#include "platform/base/http.h"
#include "platform/base/number.h"
#include "platform/base/strings.h"
#include "platform/base/utf16.h"
#include "platform/dispatch/queue.h"

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Url {
    std::string scheme, host, hostPort, rest, query;
    bool ok = false;
};

Url parseUrl(const std::string& text) {
    Url u;
    size_t p = text.find("://");
    if (p == std::string::npos) return u;
    u.scheme = lower(text.substr(0, p));
    size_t start = p + 3;
    size_t end = text.find_first_of("/?#", start);
    std::string authority =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    u.hostPort = authority;
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return u;
        u.host = authority.substr(1, close - 1);
    } else {
        u.host = authority.substr(0, authority.find(':'));
    }
    u.rest = end == std::string::npos ? "" : text.substr(end);
    if (size_t q = u.rest.find('?'); q != std::string::npos) {
        u.query = u.rest.substr(q + 1);
        if (size_t h = u.query.find('#'); h != std::string::npos) u.query.resize(h);
    }
    u.ok = !u.host.empty();
    return u;
}

bool isInternalV4(uint32_t a) {
    uint8_t b0 = uint8_t(a >> 24), b1 = uint8_t(a >> 16);
    return b0 == 0 || b0 == 10 || b0 == 127 || (b0 == 169 && b1 == 254) ||
           (b0 == 172 && (b1 & 0xF0) == 16) || (b0 == 192 && b1 == 168) ||
           (b0 == 100 && (b1 & 0xC0) == 64) || b0 >= 224;
}

bool isInternalAddress(const sockaddr* sa) {
    if (sa->sa_family == AF_INET) {
        auto* in = reinterpret_cast<const sockaddr_in*>(sa);
        return isInternalV4(ntohl(in->sin_addr.s_addr));
    }
    if (sa->sa_family == AF_INET6) {
        auto* in6 = reinterpret_cast<const sockaddr_in6*>(sa);
        const uint8_t* b = in6->sin6_addr.s6_addr;
        static const uint8_t zero[16] = {};
        if (std::memcmp(b, zero, 15) == 0 && (b[15] == 0 || b[15] == 1)) return true;  // :: and ::1
        if ((b[0] & 0xFE) == 0xFC) return true;                  // unique local
        if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) return true;  // link-local
        if (b[0] == 0xFF) return true;                           // multicast
        static const uint8_t mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
        if (std::memcmp(b, mapped, 12) == 0)
            return isInternalV4(uint32_t(b[12]) << 24 | uint32_t(b[13]) << 16 |
                                uint32_t(b[14]) << 8 | b[15]);
        return false;
    }
    return true;
}

bool isPublicHost(const std::string& host) {
    std::string h = lower(host);
    if (h.empty() || h == "localhost" || h.ends_with(".localhost") || h.ends_with(".local"))
        return false;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(h.c_str(), nullptr, &hints, &res) != 0 || !res) return false;
    bool ok = true;
    for (addrinfo* r = res; r; r = r->ai_next)
        if (isInternalAddress(r->ai_addr)) ok = false;
    freeaddrinfo(res);
    return ok;
}

// Fetches an address, following at most three redirects, each checked again.
pf::HttpResponse fetchChecked(std::string address, size_t maxBytes, double timeout) {
    for (int hop = 0; hop < 4; ++hop) {
        if (!URLHelper::isFetchableAddress(address)) {
            pf::HttpResponse refused;
            refused.error = "address refused";
            return refused;
        }
        pf::HttpRequest req;
        req.url = address;
        req.timeoutSeconds = timeout;
        req.connectTimeoutSeconds = std::min(timeout, 5.0);
        req.followRedirects = false;
        req.maxResponseBytes = maxBytes;
        pf::HttpResponse res = pf::httpPerform(req);
        if (!res.ok() || res.status < 300 || res.status >= 400) return res;
        std::string loc = res.header("Location");
        if (loc.empty()) return res;
        if (loc.find("://") == std::string::npos) {
            Url u = parseUrl(address);
            if (!loc.starts_with("/")) return res;
            loc = u.scheme + "://" + u.hostPort + loc;
        }
        address = loc;
    }
    pf::HttpResponse tooMany;
    tooMany.error = "too many redirects";
    return tooMany;
}

// Tags of an HTML text in order, skipping comments and the content of script and style.
struct Tag {
    std::string name;                          // lower case
    std::map<std::string, std::string> attrs;  // names lower case
    size_t end = 0;                            // offset after '>'
};

std::vector<Tag> scanTags(const std::string& html, size_t limit = 4000) {
    std::vector<Tag> tags;
    size_t i = 0;
    while (i < html.size() && tags.size() < limit) {
        size_t lt = html.find('<', i);
        if (lt == std::string::npos) break;
        if (html.compare(lt, 4, "<!--") == 0) {
            size_t e = html.find("-->", lt + 4);
            i = e == std::string::npos ? html.size() : e + 3;
            continue;
        }
        size_t p = lt + 1;
        size_t ns = p;
        while (p < html.size() &&
               (std::isalnum(static_cast<unsigned char>(html[p])) || html[p] == '/'))
            ++p;
        Tag t;
        t.name = lower(html.substr(ns, p - ns));
        // Attributes: name, optional = and a quoted or bare value.
        while (p < html.size() && html[p] != '>') {
            while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
            size_t as = p;
            while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) &&
                   html[p] != '=' && html[p] != '>' &&
                   !(html[p] == '/' && p + 1 < html.size() && html[p + 1] == '>'))
                ++p;
            std::string an = lower(html.substr(as, p - as));
            std::string av;
            while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
            if (p < html.size() && html[p] == '=') {
                ++p;
                while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
                if (p < html.size() && (html[p] == '"' || html[p] == '\'')) {
                    char q = html[p++];
                    size_t e = html.find(q, p);
                    if (e == std::string::npos) e = html.size();
                    av = html.substr(p, e - p);
                    p = e + 1;
                } else {
                    size_t vs = p;
                    while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) &&
                           html[p] != '>')
                        ++p;
                    av = html.substr(vs, p - vs);
                }
            }
            if (!an.empty() && !t.attrs.count(an)) t.attrs[an] = av;
            if (as == p && p < html.size() && html[p] != '>') ++p;
        }
        t.end = std::min(html.size(), p + 1);
        i = t.end;
        if (t.name == "script" || t.name == "style") {
            std::string close = "</" + t.name;
            std::string lowRest =
                lower(html.substr(i, std::min<size_t>(html.size() - i, 1u << 20)));
            size_t e = lowRest.find(close);
            i = e == std::string::npos ? html.size() : i + e;
        }
        tags.push_back(std::move(t));
    }
    return tags;
}

std::string decodeEntities(std::string s) {
    static const std::pair<const char*, const char*> k[] = {{"&amp;", "&"}, {"&lt;", "<"},
                                                            {"&gt;", ">"},  {"&quot;", "\""},
                                                            {"&#39;", "'"}, {"&nbsp;", " "}};
    for (auto& [from, to] : k) {
        size_t p = 0;
        while ((p = s.find(from, p)) != std::string::npos) {
            s.replace(p, std::strlen(from), to);
            p += std::strlen(to);
        }
    }
    return s;
}

std::string attr(const Tag& t, const char* name) {
    auto it = t.attrs.find(name);
    return it == t.attrs.end() ? std::string() : decodeEntities(it->second);
}

std::mutex gCacheLock;

}  // namespace

std::function<bool(const std::string&)>& URLHelper::hostPolicy() {
    static std::function<bool(const std::string&)> policy;
    return policy;
}

bool URLHelper::isFetchableAddress(const std::string& address) {
    Url u = parseUrl(address);
    if (!u.ok || (u.scheme != "http" && u.scheme != "https")) return false;
    if (auto& p = hostPolicy()) return p(u.host);
    return isPublicHost(u.host);
}

std::string URLHelper::decodePage(const std::string& bytes) {
    if (!bytes.empty() && pf::isValidUtf8(bytes)) return bytes;
    UErrorCode err = U_ZERO_ERROR;
    std::string out(bytes.size() * 3 + 4, '\0');
    int32_t n = ucnv_convert("UTF-8", "GB18030", out.data(), int32_t(out.size()), bytes.data(),
                             int32_t(bytes.size()), &err);
    if (U_FAILURE(err)) return {};
    out.resize(size_t(n));
    return out;
}

URLHelper::PageFacts URLHelper::readPage(const std::string& html) {
    PageFacts f;
    auto tags = scanTags(html);
    bool inHead = true;
    std::string keyword;
    bool haveDesc = false;
    for (size_t k = 0; k < tags.size(); ++k) {
        const Tag& t = tags[k];
        if (t.name == "/head" || t.name == "body") inHead = false;
        if (t.name == "title" && f.title.empty()) {
            size_t e = lower(html).find("</title", t.end);
            if (e != std::string::npos)
                f.title = pf::trim(decodeEntities(html.substr(t.end, e - t.end)));
        } else if (t.name == "meta" && !haveDesc) {
            std::string name = lower(attr(t, "name"));
            std::string content = attr(t, "content");
            if (name.find("desc") != std::string::npos && !content.empty()) {
                f.description = content;
                haveDesc = true;
            } else if (name.find("keyword") != std::string::npos) {
                keyword = content;
            }
        } else if (t.name == "img" && f.imageSource.empty()) {
            f.imageSource = attr(t, "src");
            if (f.imageSource.empty())
                f.imageSource = " ";  // the first image decides, even without a source
        } else if (t.name == "link" && inHead && f.iconHref.empty() && !attr(t, "rel").empty()) {
            f.iconHref = attr(t, "href");
            if (f.iconHref.empty()) f.iconHref = " ";
        }
    }
    if (!haveDesc) f.description = keyword;
    f.imageSource = pf::trim(f.imageSource);
    f.iconHref = pf::trim(f.iconHref);
    return f;
}

std::optional<std::string> URLHelper::descriptionByMarker(const std::string& page,
                                                          const std::string& marker) {
    size_t m = lower(page).find(marker);
    if (m == std::string::npos) return std::nullopt;
    std::string after = page.substr(m + marker.size());
    size_t v = after.find("content=\"");
    if (v == std::string::npos) return std::nullopt;
    after = after.substr(v + 9);
    size_t e = after.find("\"/>");
    if (e == std::string::npos) e = after.find("\" />");
    if (e == std::string::npos) return std::string();
    return after.substr(0, e);
}

std::shared_ptr<URLHelper> URLHelper::shareInstatance() {
    return std::make_shared<URLHelper>();
}

struct URLHelper::Fetched {
    bool loaded = false;
    std::string finalUrl;
    PageFacts facts;
    std::string text;
    std::optional<std::string> descFromText;
    std::optional<std::string> picture;
};

void URLHelper::getUrlInfo(const std::shared_ptr<TDXLinkPreview>& rec, Block block) {
    if (!rec || rec->isPullMedia) return;
    TDXLModeUrl entry;
    entry.urlLink = rec->urlLink;
    auto cachedPicture = entry.getImage();
    if (!pf::trim(entry.urlTitle).empty()) {
        rec->urlDesc = entry.desc;
        rec->urlTitle = entry.urlTitle;
        rec->mediaData = cachedPicture;
        if (block) block(rec, TDXDataError::errWithStatus(0, nullptr));
        return;
    }
    rec->progress = 1;
    hasBlock_ = false;
    record_ = rec;
    block_ = std::move(block);
    uint64_t gen = ++generation_;
    const size_t maxPage = TDXBuildSettings::shared().previewMaxPageBytes;
    const size_t maxImage = TDXBuildSettings::shared().previewMaxImageBytes;
    std::weak_ptr<URLHelper> weak = weak_from_this();
    std::string link = rec->urlLink;
    std::string knownText = rec->text;
    pf::globalQueue()->async([weak, gen, link, knownText, maxPage, maxImage] {
        auto f = std::make_shared<Fetched>();
        pf::HttpResponse page = fetchChecked(link, maxPage, 10.0);
        if (page.ok() && page.status >= 200 && page.status < 300) {
            f->loaded = true;
            f->finalUrl = link;
            f->text = decodePage(page.body);
            f->facts = readPage(f->text);
            std::string pictureUrl;
            if (getWebType(link) != 0) {
                if (!f->facts.imageSource.empty()) {
                    pictureUrl = f->facts.imageSource;
                } else if (f->facts.iconHref.ends_with(".ico")) {
                    pictureUrl = f->facts.iconHref;
                } else {
                    pictureUrl = parseUrl(link).hostPort + "/favicon.ico";
                }
                if (pictureUrl.starts_with("//"))
                    pictureUrl = parseUrl(link).scheme + ":" + pictureUrl;
                if (pictureUrl.starts_with("/"))
                    pictureUrl =
                        parseUrl(link).scheme + "://" + parseUrl(link).hostPort + pictureUrl;
                if (!pictureUrl.starts_with("http://") && !pictureUrl.starts_with("https://"))
                    pictureUrl = "http://" + pictureUrl;
                if (pictureUrl.find("icon_edit23b1e9.png") == std::string::npos) {
                    pf::HttpResponse img = fetchChecked(pictureUrl, maxImage, 2.0);
                    if (img.ok() && img.status == 200 && !img.body.empty()) {
                        auto decoded = pf::UIImage::imageWithData(pf::asBytes(img.body));
                        auto thumb = decoded ? TDXImageThumb::getThumbImageByType(*decoded, 7, true)
                                             : nullptr;
                        if (thumb) {
                            auto png = thumb->pngData();
                            f->picture = std::string(png.begin(), png.end());
                        }
                    }
                }
            }
        }
        pf::mainQueue()->async([weak, gen, f, knownText] {
            auto self = weak.lock();
            if (!self || gen != self->generation_ || !self->record_) return;
            auto rec = self->record_;
            if (!f->loaded) {
                rec->progress = 0;
                if (self->block_ && !self->hasBlock_) {
                    self->hasBlock_ = true;
                    self->block_(rec, TDXDataError::errWithStatus(kStatusNotSent, nullptr));
                }
                return;
            }
            rec->urlTitle = f->facts.title;
            rec->urlDesc = f->facts.description;
            if (rec->text.empty()) {
                std::string low = lower(f->text);
                size_t t = low.find("<title>");
                if (t != std::string::npos) {
                    std::string after = f->text.substr(t + 7);
                    size_t e = after.find("</title>");
                    if (e != std::string::npos) rec->text = after.substr(0, e);
                }
            }
            if (rec->urlDesc.empty())
                if (auto d = descriptionByMarker(f->text, "<meta name=\"desc")) rec->urlDesc = *d;
            if (rec->urlDesc.empty())
                if (auto d = descriptionByMarker(f->text, "<meta name=\"keyword"))
                    rec->urlDesc = *d;
            if (f->picture) rec->mediaData = f->picture;
            if (getWebType(f->finalUrl) == 0) {
                uint64_t paper = getPaperCode(f->finalUrl);
                uint64_t owner = TDXCode::getCodeWithVeltoType(2, paper);
                std::weak_ptr<URLHelper> w2 = self;
                TDXLAPIPublic::getPaperWithType(
                    4, owner, paper,
                    [w2, gen](std::shared_ptr<TDXDataPaper> p,
                              const std::shared_ptr<TDXDataError>& err) {
                        auto me = w2.lock();
                        if (!me || gen != me->generation_ || !me->record_) return;
                        if (err && err->succeed() && p && p->dataImg) {
                            auto img = pf::UIImage::imageWithData(*p->dataImg);
                            auto thumb =
                                img ? TDXImageThumb::getThumbImageByType(*img, 7, true) : nullptr;
                            if (thumb) {
                                auto png = thumb->pngData();
                                me->record_->mediaData = std::string(png.begin(), png.end());
                            }
                        }
                        me->finish(me->record_, gen);
                    });
                return;
            }
            self->finish(rec, gen);
        });
    });
}

void URLHelper::finish(const std::shared_ptr<TDXLinkPreview>& rec, uint64_t) {
    if (hasBlock_) return;
    rec->progress = 0;
    if (block_) {
        if (pf::utf16Length(rec->urlDesc) >= 31)
            rec->urlDesc = pf::cutUtf16(rec->urlDesc, 30) + "...";
        hasBlock_ = true;
        block_(rec, TDXDataError::errWithStatus(0, nullptr));
    }
    std::string link = rec->urlLink, title = rec->urlTitle, desc = rec->urlDesc;
    auto picture = rec->mediaData;
    pf::globalQueue()->async([link, title, desc, picture] {
        std::lock_guard g(gCacheLock);
        TDXLModeUrl::addPreview(link, title, desc, picture);
    });
}

int64_t URLHelper::getWebType(const std::string& address) {
    const auto& bs = TDXBuildSettings::shared();
    auto acc = TDXClientEnv::loginAccount();
    const std::string& s =
        acc && acc->accountMode != 0 ? bs.portalServerTest : bs.portalServerProduction;
    if (address.starts_with(s + "/portal/mobile/gift")) return 1;
    if (address.starts_with(s + "/portal/paper")) return 0;
    if (address.starts_with(s + "/family")) return 2;
    if (address.starts_with(s)) return 3;
    return 4;
}

namespace {
uint64_t queryCode(const std::string& address, const char* key) {
    if (URLHelper::getWebType(address) != 0) return 0;
    auto d = URLHelper::dictionaryFromQuery(parseUrl(address).query);
    auto it = d.find(key);
    return it == d.end() ? 0 : uint64_t(pf::longLongValue(it->second));
}
}  // namespace

uint64_t URLHelper::getPaperCode(const std::string& address) {
    return queryCode(address, "paperCode");
}
uint64_t URLHelper::getElementCode(const std::string& address) {
    return queryCode(address, "elementCode");
}

std::map<std::string, std::string> URLHelper::dictionaryFromQuery(const std::string& query) {
    std::map<std::string, std::string> out;
    size_t i = 0;
    while (i < query.size()) {
        size_t e = query.find_first_of("&;", i);
        std::string piece = query.substr(i, e == std::string::npos ? std::string::npos : e - i);
        i = e == std::string::npos ? query.size() : e + 1;
        if (piece.empty()) continue;
        size_t eq = piece.find('=');
        if (eq == std::string::npos || piece.find('=', eq + 1) != std::string::npos) continue;
        auto k = pf::percentDecode(piece.substr(0, eq));
        auto v = pf::percentDecode(piece.substr(eq + 1));
        if (!k || !v) continue;
        out[*k] = *v;
    }
    return out;
}
