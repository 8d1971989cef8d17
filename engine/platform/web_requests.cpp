// What both download implementations (libcurl natively, the browser's fetch) share: the two
// kinds of download and the refusals made before a request starts.
#include "engine/platform/web.hpp"

namespace engine {

WebAwaiter Web::download_text(std::string url) { return download(std::move(url), text_limits_); }
WebAwaiter Web::download_bytes(std::string url) { return download(std::move(url), bytes_limits_); }

std::string Web::refusal(const std::string& url) const {
  if (!fetchable(url)) return "only http and https addresses are fetched: \"" + url + "\"";
  if (offline_) return "offline play: nothing is fetched (" + url + ")";
  return {};
}

}  // namespace engine
