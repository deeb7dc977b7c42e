#include "platform/services/Web.hpp"

namespace zb {

struct Web::Impl {};
Web::Web(Trace&) : impl_(std::make_unique<Impl>()) {}
Web::~Web() = default;
std::shared_ptr<WebRequest> Web::get(const std::string& url) {
    auto r = std::make_shared<WebRequest>();
    r->url_ = url;
    r->error_ = "web requests are not available yet";
    r->done_ = true;
    return r;
}

}  // namespace zb
