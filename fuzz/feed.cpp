// The cross-promotion feed reader over arbitrary bytes: it never crashes, and whatever it reads
// survives being written back and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads/Game.hpp"
#include "ads/JsonHelper.hpp"
#include "ads/StoreLink.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto games = JsonHelper::FromJson<Game>(text);
    if (!games) return 0;
    for (const Game& g : *games)
        if (!StoreLink::refusal(g.GameLink)) StoreLink::withParameter(g.GameLink, "referrer=utm_source=Zembrook");
    auto again = JsonHelper::FromJson<Game>(JsonHelper::ToJson(*games));
    if (!again || *again != *games) std::abort();
    return 0;
}
