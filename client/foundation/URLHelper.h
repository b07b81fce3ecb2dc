// Link previews: the title, a short description and one picture of a shared web page, cached
// per address; and the classification of the service's portal addresses with their query
// codes. Pages are fetched and parsed off the main queue, only from public http(s) addresses,
// with capped sizes, and their HTML is read as text: no script ever runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class TDXDataError;

// The link record a preview fills (the message model's media record maps onto it).
struct TDXLinkPreview {
    std::string urlLink;
    bool isPullMedia = false;  // already previewed: never again
    std::string urlTitle, urlDesc, text;
    std::optional<std::string> mediaData;  // PNG bytes of the picture
    int progress = 0;                      // 1 while loading
};

class URLHelper : public std::enable_shared_from_this<URLHelper> {
public:
    using Block = std::function<void(const std::shared_ptr<TDXLinkPreview>&,
                                     const std::shared_ptr<TDXDataError>&)>;

    // A new previewer each time; the caller keeps it until the completion.
    static std::shared_ptr<URLHelper> shareInstatance();
    // Previews the link; the completion runs once on the main queue (at once for a cached
    // link) with status 0, or kStatusNotSent when the page could not be had.
    void getUrlInfo(const std::shared_ptr<TDXLinkPreview>& record, Block block);

    // Portal address type: 1 gift, 0 paper, 2 family, 3 other portal page, 4 not the portal.
    static int64_t getWebType(const std::string& address);
    static uint64_t getPaperCode(const std::string& address);
    static uint64_t getElementCode(const std::string& address);
    static std::map<std::string, std::string> dictionaryFromQuery(const std::string& query);

    // Whether a page or picture may be fetched: http or https to a host that is not loopback,
    // private, link-local or otherwise internal (names are resolved first). Blocks on DNS.
    static bool isFetchableAddress(const std::string& address);
    // Replaces the host test (tests serve pages from 127.0.0.1); empty restores the default.
    static std::function<bool(const std::string& host)>& hostPolicy();

    // HTML readings, exposed for tests.
    struct PageFacts {
        std::string title, description, imageSource, iconHref;
    };
    static PageFacts readPage(const std::string& html);
    // The description found by text search after a start marker.
    static std::optional<std::string> descriptionByMarker(const std::string& page,
                                                          const std::string& marker);
    static std::string decodePage(const std::string& bytes);

private:
    struct Fetched;
    void finish(const std::shared_ptr<TDXLinkPreview>& rec, uint64_t generation);
    std::shared_ptr<TDXLinkPreview> record_;
    Block block_;
    bool hasBlock_ = false;
    uint64_t generation_ = 0;
};
