/*
 * Turns a scene or prefab document into detached object trees in two passes. The first pass walks
 * the nodes recursively, makes objects and components, splices in prefab files, and queues each
 * component with its JSON node. The second pass, run once all roots exist, fills the components'
 * fields, so a reference may name an object that stands later in the file. The queue holds raw
 * pointers to nodes, so the caller's document and the merged prefab nodes must stay alive and
 * unmoved until that pass ends. A bad node is reported and skipped, and its siblings are still
 * built.
 */
#include "engine/scene/ContentLoader.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// An object placed from a prefab file: references inside that file name objects from the prefab's own
// root, which here stands at `placed`.
struct PrefabScope {
    // The name written in the prefab file, even when the placing node renames the object, because
    // references inside the file were written against it.
    std::string rootName;
    GameObject* placed;
};

// A component that is attached but whose fields are still unread. The node pointer leads either
// into the caller's document or into one of the builder's kept prefab nodes.
struct Pending {
    Component* component;
    const TypeInfo* type;
    const nlohmann::json* node;
    std::vector<PrefabScope> scopes;  // innermost first
};

// Stops endless recursion when prefabs place each other: sixteen may be nested, and the
// seventeenth is refused.
constexpr int kMaxPrefabDepth = 16;

// Where a message points: the file, and the object's path in it; put into words only for a message.
struct Place {
    // Both members refer to strings owned elsewhere, so a Place must not outlive the call that
    // made it.
    const std::string& source;
    const std::string* path;  // null for the file itself
    std::string Text() const { return path ? source + ": " + *path : source; }
};

// Holds the state of one Build call. Object and Plain recurse through the tree, Placed re-enters
// Plain with a merged node, and Component fills the pending list that ReadFields works through at
// the end. Call ReadFields after the last Object call, since it handles just what is pending by
// then.
class Builder {
public:
    Builder(Platform& platform, const std::string& source, ContentProblemList* strict)
        : platform_(platform), source_(source), strict_(strict) {}
    ~Builder() {
        for (auto& node : placedNodes_) ReleaseJson(*node);
    }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    std::unique_ptr<GameObject> Object(const nlohmann::json& node, const std::string& parentPath) {
        if (!node.is_object()) {
            Report(LogLevel::Error, fmt::format("{}: an object must be a JSON object", source_));
            return nullptr;
        }
        // The mere presence of "prefab" decides the route; a value that is not a text is reported
        // by Placed and does not fall back to a plain object.
        if (auto prefab = node.find("prefab"); prefab != node.end()) return Placed(node, *prefab, parentPath);
        return Plain(node, parentPath);
    }

    std::unique_ptr<GameObject> Plain(const nlohmann::json& node, const std::string& parentPath) {
        std::string name = "GameObject";
        // The object's path is built from its name, so a problem with the name itself can point
        // only to the file.
        ReadValue(node, "name", name, Place{source_, nullptr});
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const Place where{source_, &path};
        auto rect = node.find("rect");
        bool isRect = rect != node.end() && rect->is_object();
        // The kind of transform is fixed at creation, so "rect" is looked up first. A "rect" that
        // is not a JSON object gives a plain transform.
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
        // Starting from the new transform's own values means that a key left out of the node keeps
        // them.
        Vec3 position = t.LocalPosition(), scale = t.LocalScale();
        float rotation = 0;
        ReadValue(node, "position", position, where);
        ReadValue(node, "rotation", rotation, where);
        ReadValue(node, "scale", scale, where);
        t.SetLocalEulerAngles({0, 0, rotation});
        t.SetLocalScale(scale);
        if (isRect) {
            // A key the rectangle does not take would leave the object where its other keys put it.
            static constexpr std::array<std::string_view, 5> kRectKeys{"anchorMin", "anchorMax", "pivot",
                                                                       "anchoredPosition", "sizeDelta"};
            for (const auto& [key, value] : rect->items())
                if (std::find(kRectKeys.begin(), kRectKeys.end(), key) == kRectKeys.end())
                    Report(LogLevel::Warning,
                           fmt::format("{}: the rect has no key \"{}\" (it takes anchorMin, anchorMax, pivot, "
                                       "anchoredPosition and sizeDelta)",
                                       where.Text(), key));
            auto& rt = static_cast<RectTransform&>(t);
            Vec2 anchorMin = rt.AnchorMin(), anchorMax = rt.AnchorMax(), pivot = rt.Pivot();
            // "position" serves as the default for "anchoredPosition": with position [10, 20, 5]
            // and no "anchoredPosition", the anchored position is (10, 20) and z becomes 5 below.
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
            // The anchored position covers x and y only. The local position is read back after the
            // setters so that x and y stay as they left them while z comes from "position".
            Vec3 local = rt.LocalPosition();
            rt.SetLocalPosition({local.x, local.y, position.z});
        } else {
            t.SetLocalPosition(position);
        }

        if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
            for (const auto& c : *comps) Component(*object, c, where);
        }
        if (auto children = node.find("children"); children != node.end() && children->is_array()) {
            // A child is complete with its own subtree before it is attached, and one that could
            // not be built is left out.
            for (const auto& c : *children)
                if (auto child = Object(c, path)) platform_.GetLifecycle().AttachChild(*object, std::move(child));
        }
        return object;
    }

    // { "prefab": "Prefabs/UI/Map/UpgradeNodePanel", "name": ..., "active": ..., "rect": ..., ... }: the
    // prefab file's root object built in place. The placing node's members other than "prefab" replace
    // the root's ("components" and "children" are added to the root's own).
    std::unique_ptr<GameObject> Placed(const nlohmann::json& node, const nlohmann::json& prefab,
                                       const std::string& parentPath) {
        const std::string where = source_ + ": " + (parentPath.empty() ? "" : parentPath + "/") + "(prefab)";
        if (!prefab.is_string()) {
            Report(LogLevel::Error, fmt::format("{}: \"prefab\" must be a resource path", where));
            return nullptr;
        }
        const std::string path = prefab.get<std::string>();
        if (static_cast<int>(scopes_.size()) >= kMaxPrefabDepth) {
            Report(LogLevel::Error, fmt::format("{}: prefab \"{}\" is placed more than {} deep (a prefab that "
                                                "places itself?)", where, path, kMaxPrefabDepth));
            return nullptr;
        }
        // A file that cannot be read leaves a null document, so a missing file, bad JSON and a
        // wrong number of roots all end in the one message below.
        auto text = platform_.GetResources().ReadFile(path + ".json");
        auto document = text ? ParseJson(*text) : nlohmann::json();
        auto objects = document.is_object() ? document.find("objects") : document.end();
        if (!text || objects == document.end() || !objects->is_array() || objects->size() != 1 ||
            !(*objects)[0].is_object()) {
            Report(LogLevel::Error, fmt::format("{}: prefab \"{}\" is not a prefab file with one root object",
                                                where, path));
            return nullptr;
        }
        nlohmann::json root = std::move((*objects)[0]);  // the document is this call's own
        // Taken before the merge, which may overwrite "name".
        const std::string rootName = root.value("name", std::string("GameObject"));
        // The merge is one level deep: a placing node with "rect": {"sizeDelta": [50, 50]}
        // replaces the root's whole "rect", so anchors given there are lost. Only "components" and
        // "children" are appended, and only when both sides hold lists; otherwise the placing
        // node's value wins.
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "prefab") continue;
            if ((it.key() == "components" || it.key() == "children") && it->is_array() && root.contains(it.key()) &&
                root[it.key()].is_array()) {
                for (const auto& item : *it) root[it.key()].push_back(item);
            } else {
                root[it.key()] = *it;
            }
        }
        // The nodes must outlive the builder's pending list, which keeps pointers into them.
        placedNodes_.push_back(std::make_unique<nlohmann::json>(std::move(root)));
        // Each node has its own heap allocation, so this reference stays valid when nested prefabs
        // make the vector grow.
        const nlohmann::json& kept = *placedNodes_.back();
        const std::size_t firstPending = pending_.size();
        // The object does not exist yet, hence the null; this stack is read for its size alone,
        // and the scopes used for references are added below.
        scopes_.push_back({rootName, nullptr});
        std::unique_ptr<GameObject> object = Plain(kept, parentPath);
        scopes_.pop_back();
        if (!object) return nullptr;
        // Everything queued since firstPending belongs to this prefab, nested ones included. An
        // inner prefab returns first and adds its scope first, so a component of B placed inside A
        // ends with the scopes B, A: innermost first.
        for (std::size_t i = firstPending; i < pending_.size(); ++i)
            pending_[i].scopes.push_back({rootName, object.get()});
        return object;
    }

    void Component(GameObject& object, const nlohmann::json& node, const Place& where) {
        auto type = node.find("type");
        if (!node.is_object() || type == node.end() || !type->is_string()) {
            Report(LogLevel::Error, fmt::format("{}: a component needs a \"type\"", where.Text()));
            return;
        }
        const TypeInfo* info = platform_.GetTypes().Find(type->get<std::string>());
        if (!info) {
            Report(LogLevel::Error, fmt::format("{}: unknown component type \"{}\"", where.Text(), type->get<std::string>()));
            return;
        }
        // The component is attached now, with its fields unread, so that later references can find
        // it on its object.
        auto& component = platform_.GetLifecycle().Attach(object, info->create());
        if (auto enabled = node.find("enabled"); enabled != node.end()) {
            // "enabled" has an effect only on a Behaviour and only as true or false; other cases
            // are passed over without a message.
            auto* b = component.As<Behaviour>();
            if (b && enabled->is_boolean()) b->SetEnabled(enabled->get<bool>());
        }
        pending_.push_back({&component, info, &node, {}});
    }

    // Fills the queued components in the order they were made, a parent's before its children's.
    // The roots must be the finished list, as references are searched in it.
    void ReadFields(const std::vector<std::unique_ptr<GameObject>>& roots) {
        ReadContext ctx;
        ctx.problems = strict_;
        // Both lambdas capture this pointer by reference, so moving it in the loop below switches
        // their scopes and message text to the next component. It must be set before Read is
        // called.
        const Pending* current = nullptr;
        // A reference inside a placed prefab names its objects from the prefab's root; one that names no
        // such object is looked for from the file's roots.
        ctx.resolve = [&roots, &current](std::string_view path) -> GameObject* {
            // For "Panel/Icon" the first part is "Panel"; a scope with that root name is asked for
            // the child "Icon", and plain "Panel" gives the placed root itself. A scope that lacks
            // the child does not end the search: outer scopes follow, then the file's roots.
            const std::string_view first = path.substr(0, path.find('/'));
            for (const PrefabScope& scope : current->scopes) {
                if (scope.rootName != first) continue;
                if (first.size() == path.size()) return scope.placed;
                if (GameObject* found = scope.placed->FindChild(path.substr(first.size() + 1))) return found;
            }
            return ContentLoader::Find(roots, path);
        };
        ctx.where = [this, &current] {
            return source_ + ": " + current->component->GetGameObject().Path() + " " + current->type->name;
        };
        for (const Pending& p : pending_) {
            current = &p;
            // "type" and "enabled" were taken when the component was made.
            p.type->record.Read(p.type->self(*p.component), *p.node, ctx, {"type", "enabled"});
        }
    }

private:
    void Report(LogLevel level, std::string text) { ReportContentProblem(strict_, level, std::move(text)); }

    template <class T>
    void ReadValue(const nlohmann::json& node, const char* key, T& out, const Place& where) {
        auto it = node.find(key);
        // An absent key is normal and leaves the caller's default in place; only a value that
        // cannot be read is reported, as a warning, and building goes on.
        if (it == node.end()) return;
        if (!FieldTraits<T>::Read(*it, out, ReadContext{}))
            Report(LogLevel::Warning, fmt::format("{}: \"{}\" cannot take the value {}", where.Text(), key, it->dump()));
    }

    Platform& platform_;
    const std::string& source_;
    ContentProblemList* strict_;
    std::vector<Pending> pending_;
    std::vector<PrefabScope> scopes_;  // the prefabs being placed, outermost first (for their depth)
    std::vector<std::unique_ptr<nlohmann::json>> placedNodes_;
};

}  // namespace

// Roots may share a name. For "WorldRoot/Board" each root called "WorldRoot" is tried in order
// until one has the child "Board", while plain "WorldRoot" gives the first match.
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
        // A document of the wrong shape gives an empty list, the same result as an empty "objects"
        // list, so the reported problem is what tells them apart.
        ReportContentProblem(strict_, LogLevel::Error,
                             fmt::format("{}: expected an object with an \"objects\" list", source));
        return roots;
    }
    Builder builder(platform_, source, strict_);
    for (const auto& node : *objects)
        if (auto root = builder.Object(node, "")) roots.push_back(std::move(root));
    // Must run while the builder and the document are alive, and after the loop, so that a
    // component in the first root can refer to an object in the last.
    builder.ReadFields(roots);
    return roots;
}

}  // namespace engine
