// The URL opener port: hands a link to the system (browser, store). Links come from the
// network, so implementations accept only the schemes below and never go through a shell.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;

    // Traces a "url" event, then refuses (one log line, false) any scheme but http, https
    // and market, and any link holding a space, a control character or DEL; otherwise the
    // backend opens it.
    bool open(std::string_view url);

    static bool isAllowedScheme(std::string_view url);
    static bool hasUnsafeByte(std::string_view url);
    // What a browser is given for a link: "market://details?id=X" becomes the store's web
    // page for X, other market links the store's site with the same path; anything else is
    // returned unchanged.
    static std::string browserUrl(std::string_view url);

  protected:
    virtual bool openAllowed(const std::string& url) = 0;
};

// Opens nothing; the trace shows what was asked.
class RecordingUrlOpener final : public UrlOpener {
  protected:
    bool openAllowed(const std::string&) override { return true; }
};

}  // namespace engine
