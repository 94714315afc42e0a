#include "platform/asset_bundles.h"

#include <nlohmann/json.hpp>

#include "platform/field.h"
#include "platform/fileio.h"
#include "platform/scene.h"

namespace ju {

struct AssetBundleManager::Request {
    int64_t frame = 0;  ///< the frame it was made in; completed in a later one
    std::string bundleName;
    std::string assetName;
    std::shared_ptr<AssetBundleInitOperation> init;
    std::shared_ptr<AssetLoadOperation> load;
};

namespace {

/// Sets plain fields from JSON members of the same names; lists and references are left to the
/// type's own builder.
class JsonFieldReader final : public FieldVisitor {
public:
    explicit JsonFieldReader(const nlohmann::json& fields) : m_fields(fields) {}

    void field(std::string_view name, bool& value) override {
        if (const auto* j = find(name)) {
            if (j->is_boolean()) value = j->get<bool>();
            else fail(name, "a bool");
        }
    }
    void field(std::string_view name, int32_t& value) override {
        if (const auto* j = find(name)) {
            if (j->is_number_integer() && j->get<int64_t>() >= INT32_MIN && j->get<int64_t>() <= INT32_MAX)
                value = static_cast<int32_t>(j->get<int64_t>());
            else fail(name, "a whole number");
        }
    }
    void field(std::string_view name, float& value) override {
        if (const auto* j = find(name)) {
            if (j->is_number()) value = j->get<float>();
            else fail(name, "a number");
        }
    }
    void field(std::string_view name, std::string& value) override {
        if (const auto* j = find(name)) {
            if (j->is_string()) value = j->get<std::string>();
            else fail(name, "a string");
        }
    }
    void field(std::string_view name, Vec3& value) override {
        if (const auto* j = find(name)) {
            if (numbers(*j, 3)) value = Vec3((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>());
            else fail(name, "[x, y, z]");
        }
    }
    void field(std::string_view name, Vec4& value) override {
        if (const auto* j = find(name)) {
            if (numbers(*j, 4))
                value = Vec4((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), (*j)[3].get<float>());
            else fail(name, "[r, g, b, a]");
        }
    }
    void reference(std::string_view, const RefSlot&) override {}
    void beginList(std::string_view, size_t) override { ++m_listDepth; }
    void endList() override { --m_listDepth; }

    const std::string& error() const { return m_error; }

private:
    const nlohmann::json* find(std::string_view name) const {
        if (m_listDepth > 0 || name.empty() || !m_error.empty()) return nullptr;
        auto it = m_fields.find(name);
        return it == m_fields.end() ? nullptr : &*it;
    }
    static bool numbers(const nlohmann::json& j, size_t count) {
        if (!j.is_array() || j.size() != count) return false;
        for (const auto& e : j)
            if (!e.is_number()) return false;
        return true;
    }
    void fail(std::string_view name, std::string_view expected) {
        m_error = "field '" + std::string(name) + "' should be " + std::string(expected);
    }

    const nlohmann::json& m_fields;
    std::string m_error;
    int m_listDepth = 0;
};

}  // namespace

AssetBundleManager::AssetBundleManager(Engine& engine) : m_engine(engine) { m_engine.addSubsystem(this); }

AssetBundleManager::~AssetBundleManager() { m_engine.removeSubsystem(this); }

std::string AssetBundleManager::platformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "OSX";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Linux";
#endif
}

bool AssetBundleManager::isSafeBundleName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<AssetBundleInitOperation> AssetBundleManager::initialize() {
    auto request = std::make_unique<Request>();
    request->frame = m_engine.time().frameCount();
    request->init = std::make_shared<AssetBundleInitOperation>();
    auto op = request->init;
    m_requests.push_back(std::move(request));
    return op;
}

std::shared_ptr<AssetLoadOperation> AssetBundleManager::loadAssetAsync(std::string bundleName, std::string assetName) {
    auto request = std::make_unique<Request>();
    request->frame = m_engine.time().frameCount();
    request->bundleName = std::move(bundleName);
    request->assetName = std::move(assetName);
    request->load = std::make_shared<AssetLoadOperation>();
    auto op = request->load;
    m_requests.push_back(std::move(request));
    return op;
}

void AssetBundleManager::registerComponent(std::string type, AssetComponentBuilder builder) {
    m_builders[std::move(type)] = std::move(builder);
}

bool AssetBundleManager::readFieldsFromJson(Component& component, const nlohmann::json& fields, std::string& error) {
    if (fields.is_null()) return true;
    if (!fields.is_object()) {
        error = "the fields of " + std::string(component.className()) + " should be an object";
        return false;
    }
    JsonFieldReader reader(fields);
    component.visitFields(reader);
    if (reader.error().empty()) return true;
    error = std::string(component.className()) + ": " + reader.error();
    return false;
}

void AssetBundleManager::onInput() {
    const int64_t frame = m_engine.time().frameCount();
    // Requests made while completing others wait for the next frame.
    std::vector<std::unique_ptr<Request>> due;
    std::erase_if(m_requests, [&](std::unique_ptr<Request>& r) {
        if (r->frame >= frame) return false;
        due.push_back(std::move(r));
        return true;
    });
    for (auto& request : due) complete(*request);
}

void AssetBundleManager::complete(Request& request) {
    if (request.init) {
        completeInitialize(*request.init);
        request.init->progress = 1.0f;
        request.init->isDone = true;
    } else {
        completeLoad(request.bundleName, request.assetName, *request.load);
        request.load->progress = 1.0f;
        request.load->isDone = true;
    }
}

void AssetBundleManager::completeInitialize(AssetBundleInitOperation& op) {
    const std::filesystem::path manifest = m_base / "manifest.json";
    auto fail = [&](const std::string& what) {
        op.error = "Asset bundles: the manifest '" + manifest.string() + "' " + what;
        m_engine.log().error(op.error);
    };
    m_bundleNames.clear();
    const auto text = readWholeFile(manifest);
    if (!text) return fail("cannot be read");
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) return fail("is not valid JSON");
    auto bundles = json.find("bundles");
    if (!json.is_object() || bundles == json.end() || !bundles->is_array()) return fail("has no list \"bundles\"");
    for (const auto& name : *bundles) {
        if (!name.is_string()) return fail("lists a bundle name that is not a string");
        const auto& text = name.get_ref<const std::string&>();
        if (!isSafeBundleName(text)) {
            m_engine.log().error("Asset bundles: the manifest '" + manifest.string() + "' names the bundle '" + text +
                                 "', which leads outside the bundle folder; it is ignored");
            continue;
        }
        m_bundleNames.push_back(text);
    }
    op.ok = true;
}

const nlohmann::json* AssetBundleManager::bundle(const std::string& name, std::string& error) {
    if (auto it = m_bundles.find(name); it != m_bundles.end()) return it->second.get();
    const std::filesystem::path file = m_base / (name + ".json");
    const auto text = readWholeFile(file);
    if (!text) {
        error = "the file '" + file.string() + "' cannot be read";
        return nullptr;
    }
    auto json = std::make_unique<nlohmann::json>(nlohmann::json::parse(*text, nullptr, false));
    if (json->is_discarded() || !json->is_object() || !json->contains("assets") || !(*json)["assets"].is_object()) {
        error = "the file '" + file.string() + "' is not a bundle (JSON with an object \"assets\")";
        return nullptr;
    }
    return m_bundles.emplace(name, std::move(json)).first->second.get();
}

void AssetBundleManager::completeLoad(const std::string& bundleName, const std::string& assetName, AssetLoadOperation& op) {
    auto fail = [&](const std::string& what) {
        op.error = "Asset bundles: cannot load '" + assetName + "' from the bundle '" + bundleName + "': " + what;
        m_engine.log().error(op.error);
    };
    if (!isSafeBundleName(bundleName)) return fail("the name leads outside the bundle folder");
    std::string error;
    const nlohmann::json* content = bundle(bundleName, error);
    if (!content) return fail(error);
    const auto& assets = (*content)["assets"];
    auto it = assets.find(assetName);
    if (it == assets.end()) return fail("the bundle has no such asset");
    Scene* scene = m_engine.activeScene();
    if (!scene) return fail("no scene is loaded to hold it");
    Object* root = build(*it, nullptr, error);
    if (!root) return fail(error);
    m_engine.keepAlive(*root);
    op.asset = root;
}

Object* AssetBundleManager::build(const nlohmann::json& description, Object* parent, std::string& error) {
    if (!description.is_object()) {
        error = "an object should be a JSON object";
        return nullptr;
    }
    const auto name = description.value("name", std::string("Asset"));
    Scene& scene = parent ? parent->scene() : *m_engine.activeScene();
    Object& object = scene.createObject(name, parent);
    // Templates stay dormant: only their copies come to life.
    if (!parent) object.setActive(false);
    auto destroyOnFailure = [&]() {
        if (!parent) object.destroy();
        return nullptr;
    };
    if (auto children = description.find("children"); children != description.end()) {
        if (!children->is_array()) {
            error = "the children of '" + name + "' should be a list";
            return destroyOnFailure();
        }
        for (const auto& child : *children)
            if (!build(child, &object, error)) return destroyOnFailure();
    }
    // Components come after the children, so a builder can gather what its children carry.
    if (auto components = description.find("components"); components != description.end()) {
        if (!components->is_array()) {
            error = "the components of '" + name + "' should be a list";
            return destroyOnFailure();
        }
        for (const auto& component : *components) {
            const auto type = component.is_object() ? component.value("type", std::string()) : std::string();
            auto builder = m_builders.find(type);
            if (builder == m_builders.end()) {
                error = "'" + name + "' has a component of the unknown type '" + type + "'";
                return destroyOnFailure();
            }
            static const nlohmann::json k_noFields;
            auto fields = component.find("fields");
            std::string what;
            if (!builder->second(object, fields == component.end() ? k_noFields : *fields, what)) {
                error = "'" + name + "': " + what;
                return destroyOnFailure();
            }
        }
    }
    return &object;
}

}  // namespace ju
