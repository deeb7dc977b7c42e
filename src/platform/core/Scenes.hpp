#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zb {

class World;

// A scene being loaded in the background: progress runs 0..0.9 until activation, then 1.
class SceneLoad {
public:
    float progress() const { return progress_; }
    bool done() const { return done_; }
    bool activateWhenReady = true;

private:
    friend class Scenes;
    std::string name_;
    double startedAt_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

// Scene builders by name, and loading them (at the end of the frame, or in the background).
class Scenes {
public:
    using Builder = std::function<void(World&)>;
    // Process-wide builders (the game's scenes register here); every world starts with them.
    static void registerGlobal(const std::string& name, Builder builder);
    struct Registrar {
        Registrar(const std::string& name, Builder builder) { registerGlobal(name, std::move(builder)); }
    };

    explicit Scenes(World& world);
    void add(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    bool has(const std::string& name) const { return builders_.count(name) > 0; }
    std::vector<std::string> names() const;

    // Takes effect at the end of the frame. An unknown name writes a log line and changes nothing.
    void load(const std::string& name);
    // Null (and a log line) for an unknown name.
    std::shared_ptr<SceneLoad> loadAsync(const std::string& name);
    // At once; for the first scene of a run and for tests.
    bool loadNow(const std::string& name);

    const std::string& activeName() const { return active_; }
    // Called with the scene's name once it is built; the number given back forgets it again.
    int onLoaded(std::function<void(const std::string&)> listener);
    void forgetLoaded(int listener);

    // Called by the world at the end of each frame.
    void endOfFrame();
    // Real seconds a background load takes to reach 0.9.
    static constexpr double kBackgroundLoadSeconds = 0.5;

private:
    bool known(const std::string& name) const;
    void activate(const std::string& name);
    static std::map<std::string, Builder>& globals();

    World& world_;
    std::map<std::string, Builder> builders_;
    std::string active_;
    std::optional<std::string> requested_;
    std::vector<std::shared_ptr<SceneLoad>> background_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
    int nextListener_ = 0;
};

}  // namespace zb
