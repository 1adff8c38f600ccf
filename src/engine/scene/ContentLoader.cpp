#include "engine/scene/ContentLoader.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <string_view>
#include <utility>

namespace engine {

namespace {

struct Pending {
    Component* component;
    const TypeInfo* type;
    const nlohmann::json* node;
};

class Builder {
public:
    Builder(Platform& platform, const std::string& source, ContentProblemList* strict)
        : platform_(platform), source_(source), strict_(strict) {}

    std::unique_ptr<GameObject> Object(const nlohmann::json& node, const std::string& parentPath) {
        std::string name = "GameObject";
        if (!node.is_object()) {
            Report(LogLevel::Error, fmt::format("{}: an object must be a JSON object", source_));
            return nullptr;
        }
        ReadValue(node, "name", name, source_);
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        std::string where = source_ + ": " + path;
        auto rect = node.find("rect");
        bool isRect = rect != node.end() && rect->is_object();
        auto object = GameObject::CreateDetached(platform_, name, isRect ? TransformKind::Rect : TransformKind::Plain);

        std::string tag;
        int layer = 0;
        bool active = true;
        ReadValue(node, "tag", tag, where);
        ReadValue(node, "layer", layer, where);
        ReadValue(node, "active", active, where);
        object->SetTag(tag);
        object->SetLayer(layer);
        object->SetActive(active);

        Transform& t = object->GetTransform();
        Vec3 position = t.LocalPosition(), scale = t.LocalScale();
        float rotation = 0;
        ReadValue(node, "position", position, where);
        ReadValue(node, "rotation", rotation, where);
        ReadValue(node, "scale", scale, where);
        t.SetLocalEulerAngles({0, 0, rotation});
        t.SetLocalScale(scale);
        if (isRect) {
            auto& rt = static_cast<RectTransform&>(t);
            Vec2 anchorMin = rt.AnchorMin(), anchorMax = rt.AnchorMax(), pivot = rt.Pivot();
            Vec2 anchored = {position.x, position.y}, size = rt.SizeDelta();
            ReadValue(*rect, "anchorMin", anchorMin, where);
            ReadValue(*rect, "anchorMax", anchorMax, where);
            ReadValue(*rect, "pivot", pivot, where);
            ReadValue(*rect, "anchoredPosition", anchored, where);
            ReadValue(*rect, "sizeDelta", size, where);
            rt.SetAnchorMin(anchorMin);
            rt.SetAnchorMax(anchorMax);
            rt.SetPivot(pivot);
            rt.SetAnchoredPosition(anchored);
            rt.SetSizeDelta(size);
            Vec3 local = rt.LocalPosition();
            rt.SetLocalPosition({local.x, local.y, position.z});
        } else {
            t.SetLocalPosition(position);
        }

        if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
            for (const auto& c : *comps) Component(*object, c, where);
        }
        if (auto children = node.find("children"); children != node.end() && children->is_array()) {
            for (const auto& c : *children)
                if (auto child = Object(c, path)) platform_.GetLifecycle().AttachChild(*object, std::move(child));
        }
        return object;
    }

    void Component(GameObject& object, const nlohmann::json& node, const std::string& where) {
        auto type = node.find("type");
        if (!node.is_object() || type == node.end() || !type->is_string()) {
            Report(LogLevel::Error, fmt::format("{}: a component needs a \"type\"", where));
            return;
        }
        const TypeInfo* info = platform_.GetTypes().Find(type->get<std::string>());
        if (!info) {
            Report(LogLevel::Error, fmt::format("{}: unknown component type \"{}\"", where, type->get<std::string>()));
            return;
        }
        auto& component = platform_.GetLifecycle().Attach(object, info->create());
        if (auto enabled = node.find("enabled"); enabled != node.end()) {
            auto* b = component.As<Behaviour>();
            if (b && enabled->is_boolean()) b->SetEnabled(enabled->get<bool>());
        }
        pending_.push_back({&component, info, &node});
    }

    void ReadFields(const std::vector<std::unique_ptr<GameObject>>& roots) {
        ReadContext ctx;
        ctx.problems = strict_;
        ctx.resolve = [&roots](std::string_view path) { return ContentLoader::Find(roots, path); };
        for (const Pending& p : pending_) {
            nlohmann::json fields = *p.node;
            fields.erase("type");
            fields.erase("enabled");
            ctx.where = source_ + ": " + p.component->GetGameObject().Path() + " " + p.type->name;
            p.type->record.Read(p.type->self(*p.component), fields, ctx);
        }
    }

private:
    void Report(LogLevel level, std::string text) { ReportContentProblem(strict_, level, std::move(text)); }

    template <class T>
    void ReadValue(const nlohmann::json& node, const char* key, T& out, const std::string& where) {
        auto it = node.find(key);
        if (it == node.end()) return;
        if (!FieldTraits<T>::Read(*it, out, ReadContext{}))
            Report(LogLevel::Warning, fmt::format("{}: \"{}\" cannot take the value {}", where, key, it->dump()));
    }

    Platform& platform_;
    const std::string& source_;
    ContentProblemList* strict_;
    std::vector<Pending> pending_;
};

}  // namespace

GameObject* ContentLoader::Find(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path) {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* found = r->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<std::unique_ptr<GameObject>> ContentLoader::Build(const nlohmann::json& document,
                                                              const std::string& source) {
    std::vector<std::unique_ptr<GameObject>> roots;
    auto objects = document.is_object() ? document.find("objects") : document.end();
    if (!document.is_object() || objects == document.end() || !objects->is_array()) {
        ReportContentProblem(strict_, LogLevel::Error,
                             fmt::format("{}: expected an object with an \"objects\" list", source));
        return roots;
    }
    Builder builder(platform_, source, strict_);
    for (const auto& node : *objects)
        if (auto root = builder.Object(node, "")) roots.push_back(std::move(root));
    builder.ReadFields(roots);
    return roots;
}

}  // namespace engine
